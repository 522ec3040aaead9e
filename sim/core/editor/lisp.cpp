// The editor's LISP reader, as far as the command line needs it: reads
// expressions such as (Vistrel 750 T nil), calls functions that modules
// defined with ads_defun (their arguments become a result-buffer chain and
// the module gets kInvkSubrMsg), and prints the value as LISP prints it.
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/ads.h"
#include "sim/core/codec/case_fold.h"
#include "sim/core/codec/codepage.h"
#include "sim/core/editor/cmdline.h"
#include "sim/core/editor/editor.h"
#include "sim/core/editor/internal.h"

namespace sim::editor {
namespace {

// One LISP datum.
struct Value {
  enum Kind { Nil, T, Int, Real, Str, Sym, List, Other } kind = Nil;
  long long integer = 0;
  double real = 0;
  std::string text;  // Str, Sym (upper case), Other (as printed)
  std::vector<Value> items;
};

Value nil() { return Value{}; }

// A fault that ends the evaluation; printed as "; error: what".
struct LispError {
  std::string what;
};

// ---- reading --------------------------------------------------------------

// Lists and quotes nested deeper than this are refused: the reader and the
// evaluator recurse once per level.
constexpr int kMaxNesting = 256;

class Reader {
 public:
  explicit Reader(const std::string& text) : s(text) {}

  // Every expression of the text; false with `error` on a malformed one.
  bool readAll(std::vector<Value>& out, std::string& error) {
    for (;;) {
      skipBlanks();
      if (pos >= s.size()) return true;
      if (s[pos] == ')') {
        error = "extra right paren on input";
        return false;
      }
      Value v;
      if (!read(v, error, 0)) return false;
      out.push_back(std::move(v));
    }
  }

 private:
  void skipBlanks() {
    while (pos < s.size()) {
      if (std::isspace(static_cast<unsigned char>(s[pos]))) {
        ++pos;
      } else if (s[pos] == ';') {
        while (pos < s.size() && s[pos] != '\n') ++pos;
      } else {
        break;
      }
    }
  }

  // Where an atom ends: a blank or one of ( ) ' " ; (a NUL byte is none).
  static bool endsAtom(char c) {
    return std::isspace(static_cast<unsigned char>(c)) || (c != 0 && std::strchr("()'\";", c) != nullptr);
  }

  bool read(Value& v, std::string& error, int depth) {
    skipBlanks();
    if (pos >= s.size()) {
      error = "malformed list on input";
      return false;
    }
    char c = s[pos];
    if ((c == '(' || c == '\'') && depth >= kMaxNesting) {
      error = "internal stack limit reached: lists nested deeper than " + std::to_string(kMaxNesting);
      return false;
    }
    if (c == '(') {
      ++pos;
      v = Value{Value::List, 0, 0, {}, {}};
      for (;;) {
        skipBlanks();
        if (pos >= s.size()) {
          error = "malformed list on input";
          return false;
        }
        if (s[pos] == ')') {
          ++pos;
          if (v.items.empty()) v = nil();
          return true;
        }
        Value item;
        if (!read(item, error, depth + 1)) return false;
        v.items.push_back(std::move(item));
      }
    }
    if (c == '\'') {
      ++pos;
      Value quoted;
      if (!read(quoted, error, depth + 1)) return false;
      Value q{Value::Sym, 0, 0, "QUOTE", {}};
      v = Value{Value::List, 0, 0, {}, {q, std::move(quoted)}};
      return true;
    }
    if (c == '"') return readString(v, error);
    return readAtom(v);
  }

  bool readString(Value& v, std::string& error) {
    std::string text;
    for (++pos; pos < s.size(); ++pos) {
      char c = s[pos];
      if (c == '"') {
        ++pos;
        v = Value{Value::Str, 0, 0, text, {}};
        return true;
      }
      if (c == '\\' && pos + 1 < s.size()) {
        char e = s[++pos];
        switch (e) {
          case 'n': c = '\n'; break;
          case 'r': c = '\r'; break;
          case 't': c = '\t'; break;
          case 'e': c = '\x1b'; break;
          default:
            if (e >= '0' && e <= '7') {  // up to three octal digits
              int n = 0, digits = 0;
              while (digits < 3 && pos < s.size() && s[pos] >= '0' && s[pos] <= '7')
                n = n * 8 + (s[pos++] - '0'), ++digits;
              --pos;
              c = char(n);
            } else {
              c = e;
            }
        }
      }
      text += c;
    }
    error = "malformed string on input";
    return false;
  }

  bool readAtom(Value& v) {
    size_t start = pos;
    while (pos < s.size() && !endsAtom(s[pos])) ++pos;
    std::string atom = s.substr(start, pos - start);
    v = classify(atom);
    return true;
  }

  static Value classify(const std::string& atom) {
    std::string u = codec::foldUpper(codec::kAnsiCodePage, atom);
    if (u == "NIL") return nil();
    if (u == "T") return Value{Value::T, 0, 0, {}, {}};
    size_t i = (atom[0] == '+' || atom[0] == '-') ? 1 : 0;
    bool digits = i < atom.size(), numeric = i < atom.size();
    bool sawDigit = false;
    for (size_t k = i; k < atom.size(); ++k) {
      char c = atom[k];
      if (std::isdigit(static_cast<unsigned char>(c)))
        sawDigit = true;
      else
        digits = false;
      if (!std::isdigit(static_cast<unsigned char>(c)) && !std::strchr(".eE+-", c)) numeric = false;
    }
    if (digits) {
      // Integers are 32 bits wide; a larger number is read as a real.
      errno = 0;
      long long n = std::strtoll(atom.c_str(), nullptr, 10);
      if (errno == 0 && n >= INT32_MIN && n <= INT32_MAX) return Value{Value::Int, n, 0, {}, {}};
      return Value{Value::Real, 0, std::strtod(atom.c_str(), nullptr), {}, {}};
    }
    if (numeric && sawDigit) {
      char* end = nullptr;
      double d = std::strtod(atom.c_str(), &end);
      if (end && *end == 0) return Value{Value::Real, 0, d, {}, {}};
    }
    return Value{Value::Sym, 0, 0, u, {}};
  }

  const std::string& s;
  size_t pos = 0;
};

// ---- printing -------------------------------------------------------------

std::string printReal(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.6g", v);
  std::string s = buf;
  if (s.find_first_of(".eEn") == std::string::npos) s += ".0";
  return s;
}

// The value as LISP prints it.
std::string lispText(const Value& v) {
  switch (v.kind) {
    case Value::Nil: return "nil";
    case Value::T: return "T";
    case Value::Int: return std::to_string(v.integer);
    case Value::Real: return printReal(v.real);
    case Value::Sym:
    case Value::Other: return v.text;
    case Value::Str: {
      std::string out = "\"";
      for (char c : v.text) {
        if (c == '"' || c == '\\') out += '\\';
        if (c == '\n') {
          out += "\\n";
          continue;
        }
        out += c;
      }
      return out + "\"";
    }
    case Value::List: {
      std::string out = "(";
      for (size_t i = 0; i < v.items.size(); ++i) out += (i ? " " : "") + lispText(v.items[i]);
      return out + ")";
    }
  }
  return "nil";
}

// ---- result buffers -------------------------------------------------------

// A chain built here for a call: its nodes and texts end with it.
class Chain {
 public:
  resbuf* head() const { return first; }
  void add(short type) {
    nodes.push_back(std::make_unique<resbuf>());
    resbuf* n = nodes.back().get();
    std::memset(n, 0, sizeof *n);
    n->restype = type;
    if (last)
      last->rbnext = n;
    else
      first = n;
    last = n;
  }
  resbuf& back() { return *last; }
  void addText(const std::string& text) {
    texts.push_back(std::make_unique<char[]>(text.size() + 1));
    std::memcpy(texts.back().get(), text.c_str(), text.size() + 1);
    add(RTSTR);
    last->resval.rstring = texts.back().get();
  }

 private:
  std::vector<std::unique_ptr<resbuf>> nodes;
  std::vector<std::unique_ptr<char[]>> texts;
  resbuf* first = nullptr;
  resbuf* last = nullptr;
};

// Integers that fit 16 bits pass as RTSHORT, larger ones as RTLONG; a list
// of two or three reals is a point.
void append(Chain& chain, const Value& v) {
  switch (v.kind) {
    case Value::Nil: chain.add(RTNIL); return;
    case Value::T: chain.add(RTT); return;
    case Value::Int:
      if (v.integer >= -32768 && v.integer <= 32767) {
        chain.add(RTSHORT);
        chain.back().resval.rint = short(v.integer);
      } else {
        chain.add(RTLONG);
        chain.back().resval.rlong = long(v.integer);
      }
      return;
    case Value::Real:
      chain.add(RTREAL);
      chain.back().resval.rreal = v.real;
      return;
    case Value::Str:
    case Value::Sym:
    case Value::Other: chain.addText(v.text); return;
    case Value::List: {
      bool point = v.items.size() >= 2 && v.items.size() <= 3;
      for (const auto& i : v.items) point = point && i.kind == Value::Real;
      if (point) {
        chain.add(v.items.size() == 2 ? RTPOINT : RT3DPOINT);
        for (size_t k = 0; k < v.items.size(); ++k) chain.back().resval.rpoint[k] = v.items[k].real;
        return;
      }
      chain.add(RTLB);
      for (const auto& i : v.items) append(chain, i);
      chain.add(RTLE);
      return;
    }
  }
}

Value fromChain(const resbuf*& rb);

// The elements of a list up to its RTLE, which is passed over.
Value listUntilEnd(const resbuf*& rb) {
  Value list{Value::List, 0, 0, {}, {}};
  while (rb && rb->restype != RTLE) list.items.push_back(fromChain(rb));
  if (rb) rb = rb->rbnext;
  if (list.items.empty()) return nil();
  return list;
}

// One value read from the chain; `rb` moves past it.
Value fromChain(const resbuf*& rb) {
  Value v;
  switch (rb->restype) {
    case RTLB: rb = rb->rbnext; return listUntilEnd(rb);
    case RTSHORT: v = Value{Value::Int, rb->resval.rint, 0, {}, {}}; break;
    case RTLONG: v = Value{Value::Int, rb->resval.rlong, 0, {}, {}}; break;
    case RTREAL:
    case RTANG:
    case RTORINT: v = Value{Value::Real, 0, rb->resval.rreal, {}, {}}; break;
    case RTSTR: v = Value{Value::Str, 0, 0, rb->resval.rstring ? rb->resval.rstring : "", {}}; break;
    case RTT: v = Value{Value::T, 0, 0, {}, {}}; break;
    case RTPOINT:
    case RT3DPOINT: {
      v = Value{Value::List, 0, 0, {}, {}};
      for (int k = 0; k < (rb->restype == RTPOINT ? 2 : 3); ++k)
        v.items.push_back(Value{Value::Real, 0, rb->resval.rpoint[k], {}, {}});
      break;
    }
    case RTNIL:
    case RTNONE:
    case RTVOID: break;
    default: v = Value{Value::Other, 0, 0, rb::formatLisp(rb), {}}; break;
  }
  rb = rb->rbnext;
  return v;
}

// A function's value: one element is that value, several are a list.
Value valueOf(const resbuf* rb) {
  if (!rb) return nil();
  if (!rb->rbnext && rb->restype != RTLB) return fromChain(rb);
  Value list{Value::List, 0, 0, {}, {}};
  while (rb) list.items.push_back(fromChain(rb));
  return list;
}

// ---- evaluation -----------------------------------------------------------

const Defun* findFunction(const std::string& name) {
  const auto& d = defuns();
  for (auto it = d.rbegin(); it != d.rend(); ++it) {
    std::string u = codec::foldUpper(codec::kAnsiCodePage, it->name);
    if (u == name && it->module && isLiveModule(it->module)) return &*it;
  }
  return nullptr;
}

Value evaluate(const Value& v);

// A function call: quote, or a function a module defined.
Value call(const Value& form) {
  const Value& head = form.items[0];
  if (head.kind != Value::Sym) throw LispError{"bad function: " + lispText(head)};
  if (head.text == "QUOTE") {
    if (form.items.size() != 2) throw LispError{form.items.size() < 2 ? "too few arguments" : "too many arguments"};
    return form.items[1];
  }
  const Defun* f = findFunction(head.text);
  if (!f) throw LispError{"no function definition: " + head.text};
  Chain args;
  for (size_t i = 1; i < form.items.size(); ++i) append(args, evaluate(form.items[i]));
  AcRx::AppRetCode status = AcRx::kRetOK;
  resbuf* result = f->module->invokeCode(f->code, args.head(), &status);
  Value value = valueOf(result);
  rb::freeChain(result);
  if (status != AcRx::kRetOK) throw LispError{"ADS request error"};
  return value;
}

// The value of an expression.
Value evaluate(const Value& v) {
  switch (v.kind) {
    case Value::Sym: return nil();  // a symbol nobody set is nil
    case Value::List: return call(v);
    default: return v;
  }
}

}  // namespace

std::string evaluateLisp(const std::string& text) {
  std::vector<Value> forms;
  std::string error;
  Reader reader(text);
  std::string out;
  if (!reader.readAll(forms, error)) {
    out = "; error: " + error;
  } else {
    try {
      Value last;
      for (const auto& f : forms) last = evaluate(f);
      out = lispText(last);
    } catch (const LispError& e) {
      out = "; error: " + e.what;
    }
  }
  print(out + "\n");
  return out;
}

}  // namespace sim::editor
