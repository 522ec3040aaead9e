// Result buffers of the substitute editor: allocation, copies, release and
// the accounting of chains and texts handed to the module.
#include "sim/core/resbuf/resbuf.h"

#include <cstring>
#include <map>
#include <sstream>

#include "sim/core/world.h"

namespace sim::rb {
namespace {

enum class Origin { NewRb, Chain, Editor };

std::map<const resbuf*, Origin>& nodes() {
  static std::map<const resbuf*, Origin>& n = *new std::map<const resbuf*, Origin>();  // outlives static destruction
  return n;
}

}  // namespace

HOSTAPI bool isTextType(short t) {
  return t == RTSTR || (t >= 0 && t <= 9) || t == 100 || t == 102 || (t >= 300 && t <= 309) || (t >= 410 && t <= 419) ||
         t == 999 || (t >= 1000 && t <= 1003) || (t >= 1005 && t <= 1009);
}

resbuf* allocNode(short type) {
  auto* rb = new resbuf;
  std::memset(rb, 0, sizeof *rb);
  rb->restype = type;
  nodes()[rb] = Origin::Editor;
  return rb;
}

resbuf* copyChain(const resbuf* rb) {
  resbuf* head = nullptr;
  resbuf** tail = &head;
  for (; rb; rb = rb->rbnext) {
    resbuf* n = allocNode(rb->restype);
    n->resval = rb->resval;
    if (isTextType(rb->restype) && rb->resval.rstring) {
      size_t len = std::strlen(rb->resval.rstring);
      n->resval.rstring = new char[len + 1];
      std::memcpy(n->resval.rstring, rb->resval.rstring, len + 1);
    }
    *tail = n;
    tail = &n->rbnext;
  }
  return head;
}

void freeChain(resbuf* rb) {
  while (rb) {
    resbuf* next = rb->rbnext;
    auto it = nodes().find(rb);
    if (it != nodes().end()) {
      if (it->second == Origin::Chain || it->second == Origin::NewRb) release(Res::ResbufChain);
      nodes().erase(it);
    }
    if (isTextType(rb->restype)) delete[] rb->resval.rstring;
    delete rb;
    rb = next;
  }
}

resbuf* handOut(resbuf* rb) {
  if (rb) {
    nodes()[rb] = Origin::Chain;
    acquire(Res::ResbufChain);
  }
  return rb;
}

namespace {
void formatOne(std::ostringstream& os, const resbuf*& rb, int depth);

void formatList(std::ostringstream& os, const resbuf*& rb, int depth) {
  os << "(";
  bool first = true;
  while (rb && rb->restype != RTLE) {
    if (!first) os << " ";
    first = false;
    if (rb->restype == RTDOTE) {
      os << ".";
      rb = rb->rbnext;
      continue;
    }
    formatOne(os, rb, depth + 1);
  }
  if (rb) rb = rb->rbnext;  // RTLE
  os << ")";
}

std::string real(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.6g", v);
  std::string s = buf;
  if (s.find_first_of(".eE") == std::string::npos && s.find("inf") == std::string::npos &&
      s.find("nan") == std::string::npos)
    s += ".0";
  return s;
}

void formatOne(std::ostringstream& os, const resbuf*& rb, int depth) {
  switch (rb->restype) {
    case RTLB:
      rb = rb->rbnext;
      formatList(os, rb, depth);
      return;
    case RTSHORT: os << rb->resval.rint; break;
    case RTLONG: os << rb->resval.rlong; break;
    case RTREAL:
    case RTANG:
    case RTORINT: os << real(rb->resval.rreal); break;
    case RTPOINT: os << "(" << real(rb->resval.rpoint[0]) << " " << real(rb->resval.rpoint[1]) << ")"; break;
    case RT3DPOINT:
      os << "(" << real(rb->resval.rpoint[0]) << " " << real(rb->resval.rpoint[1]) << " " << real(rb->resval.rpoint[2])
         << ")";
      break;
    case RTSTR: {
      os << '"';
      for (const char* p = rb->resval.rstring ? rb->resval.rstring : ""; *p; ++p) {
        if (*p == '"' || *p == '\\') os << '\\';
        if (*p == '\n') {
          os << "\\n";
          continue;
        }
        os << *p;
      }
      os << '"';
      break;
    }
    case RTNIL: os << "nil"; break;
    case RTT: os << "T"; break;
    case RTENAME: os << "<Entity name: " << std::hex << rb->resval.rlname[0] << std::dec << ">"; break;
    case RTPICKS: os << "<Selection set: " << rb->resval.rlname[0] << ">"; break;
    case RTVOID:
    case RTNONE: break;
    default: os << "<" << rb->restype << ">"; break;
  }
  rb = rb->rbnext;
}
}  // namespace

std::string formatLisp(const resbuf* rb) {
  if (!rb) return "nil";
  std::ostringstream os;
  if (rb->rbnext == nullptr) {
    formatOne(os, rb, 0);
    return os.str();
  }
  // A chain of several values is a list.
  formatList(os, rb, 0);
  return os.str();
}

char* newHostText(const std::string& s) {
  char* p = new char[s.size() + 1];
  std::memcpy(p, s.c_str(), s.size() + 1);
  acquire(Res::HostText);
  return p;
}

}  // namespace sim::rb

using namespace sim;
using namespace sim::rb;

extern "C" {

int ads_relrb(resbuf* rb) {
  freeChain(rb);
  return RTNORM;
}

}  // extern "C"
