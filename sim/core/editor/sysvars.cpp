// The editor's system variables as ads_getvar and ads_setvar see them: typed
// values, defaults of a new drawing, and the type checks of ads_setvar.
#include "sim/core/editor/sysvars.h"

#include <cctype>
#include <cstring>
#include <map>

#include "sim/core/codec/case_fold.h"
#include "sim/core/codec/codepage.h"
#include "sim/core/editor/internal.h"
#include "sim/core/world.h"

namespace sim::editor {
namespace {

struct Var {
  short type = RTSHORT;
  short s = 0;
  double r = 0;
  double p[3] = {0, 0, 0};
  std::string str;
  bool unreadable = false;
  bool readOnly = false;
  int setCalls = 0;
};

std::string upper(const std::string& s) { return codec::foldUpper(codec::kAnsiCodePage, s); }

std::map<std::string, Var>& vars() {
  static std::map<std::string, Var>& v = *new std::map<std::string, Var>();  // outlives static destruction
  return v;
}

void defaults() {
  vars().clear();
  setVarShort("LUPREC", 4);
  setVarShort("LUNITS", 2);
  setVarShort("AUNITS", 0);
  setVarShort("AUPREC", 0);
  setVarShort("GRIPS", 1);
  setVarShort("HIGHLIGHT", 1);
  setVarShort("PDMODE", 0);
  setVarShort("PICKBOX", 3);
  setVarShort("PICKFIRST", 1);
  setVarShort("INSUNITS", 0);
  setVarShort("ANGDIR", 0);
  setVarShort("UNITMODE", 0);
  setVarShort("DIMZIN", 0);
  setVarShort("CMDACTIVE", 0);
  setVarShort("TILEMODE", 1);
  setVarReal("ANGBASE", 0.0);
  setVarReal("VIEWSIZE", 9.0);
  setVarPoint("EXTMIN", 0, 0, 0);
  setVarPoint("EXTMAX", 12, 9, 0);
  setVarPoint("VIEWCTR", 6, 4.5, 0);
  setVarString("CLAYER", "0");
  setVarReadOnly("EXTMIN", true);
  setVarReadOnly("EXTMAX", true);
  setVarReadOnly("VIEWSIZE", true);
  setVarReadOnly("VIEWCTR", true);
  setVarReadOnly("CMDACTIVE", true);
}

[[maybe_unused]] const bool registered = (onReset(defaults), onDrawingReset(defaults), true);

}  // namespace

void setVarShort(const std::string& name, short value) {
  Var& v = vars()[upper(name)];
  v.type = RTSHORT;
  v.s = value;
}
void setVarReal(const std::string& name, double value) {
  Var& v = vars()[upper(name)];
  v.type = RTREAL;
  v.r = value;
}
void setVarPoint(const std::string& name, double x, double y, double z) {
  Var& v = vars()[upper(name)];
  v.type = RT3DPOINT;
  v.p[0] = x;
  v.p[1] = y;
  v.p[2] = z;
}
void setVarString(const std::string& name, const std::string& value) {
  Var& v = vars()[upper(name)];
  v.type = RTSTR;
  v.str = value;
}
void setVarUnreadable(const std::string& name, bool unreadable) { vars()[upper(name)].unreadable = unreadable; }
void setVarReadOnly(const std::string& name, bool readOnly) { vars()[upper(name)].readOnly = readOnly; }

bool getVar(const std::string& name, resbuf& out) {
  auto it = vars().find(upper(name));
  if (it == vars().end()) return false;
  std::memset(&out, 0, sizeof out);
  out.restype = it->second.type;
  switch (it->second.type) {
    case RTSHORT: out.resval.rint = it->second.s; break;
    case RTREAL: out.resval.rreal = it->second.r; break;
    case RT3DPOINT:
    case RTPOINT:
      for (int i = 0; i < 3; ++i) out.resval.rpoint[i] = it->second.p[i];
      break;
    default: break;
  }
  return true;
}

std::string varString(const std::string& name) {
  auto it = vars().find(upper(name));
  return it == vars().end() ? std::string() : it->second.str;
}

std::vector<std::string> varNames() {
  std::vector<std::string> names;
  for (const auto& [name, var] : vars()) names.push_back(name);
  return names;
}

bool varReadOnly(const std::string& name) {
  auto it = vars().find(upper(name));
  return it != vars().end() && it->second.readOnly;
}

short varShort(const std::string& name, short fallback) {
  auto it = vars().find(upper(name));
  if (it == vars().end() || it->second.type != RTSHORT) return fallback;
  return it->second.s;
}

int setVarCalls(const std::string& name) {
  auto it = vars().find(upper(name));
  return it == vars().end() ? 0 : it->second.setCalls;
}

}  // namespace sim::editor

using namespace sim;
using namespace sim::editor;

extern "C" {

// A text variable comes back as a copy the caller frees (free()).
int ads_getvar(const char* sym, resbuf* result) {
  if (!sym || !result) return RTERROR;
  logCall(std::string("ads_getvar ") + sym);
  auto it = vars().find(upper(sym));
  if (it == vars().end() || it->second.unreadable || shouldFail(std::string("ads_getvar:") + upper(sym)))
    return RTERROR;
  if (it->second.type == RTSTR) {
    result->restype = RTSTR;
    result->rbnext = nullptr;
    result->resval.rstring = strdup(it->second.str.c_str());
    return RTNORM;
  }
  getVar(sym, *result);
  return RTNORM;
}

int ads_setvar(const char* sym, const resbuf* val) {
  if (!sym || !val) return RTERROR;
  logCall(std::string("ads_setvar ") + sym);
  auto it = vars().find(upper(sym));
  if (it == vars().end()) return RTERROR;
  Var& v = it->second;
  ++v.setCalls;
  if (v.readOnly || shouldFail(std::string("ads_setvar:") + upper(sym))) return RTERROR;
  switch (v.type) {
    case RTSHORT:
      if (val->restype == RTSHORT)
        v.s = val->resval.rint;
      else if (val->restype == RTLONG)
        v.s = short(val->resval.rlong);
      else
        return RTERROR;
      return RTNORM;
    case RTREAL:
      if (val->restype == RTREAL || val->restype == RTANG)
        v.r = val->resval.rreal;
      else if (val->restype == RTSHORT)
        v.r = val->resval.rint;
      else
        return RTERROR;
      return RTNORM;
    case RT3DPOINT:
    case RTPOINT:
      if (val->restype != RT3DPOINT && val->restype != RTPOINT) return RTERROR;
      for (int i = 0; i < 3; ++i) v.p[i] = val->resval.rpoint[i];
      return RTNORM;
    case RTSTR:
      if (val->restype != RTSTR || !val->resval.rstring) return RTERROR;
      v.str = val->resval.rstring;
      return RTNORM;
    default: return RTERROR;
  }
}

}  // extern "C"
