// DIESEL for tip templates: the compiler of a text into pieces, and the
// evaluator of the pieces against a field source.
#include "templates/diesel.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "templates/ascii_text.h"

namespace {

// One row of the function table.
struct FunctionInfo {
  const char* name;
  DieselFunction function;
  int minArgs, maxArgs;
  bool pure;  // its value follows from its arguments alone
};

// In the order of DieselFunction.
constexpr FunctionInfo kFunctions[] = {
    {"+", DieselFunction::kAdd, 1, 9, true},         {"-", DieselFunction::kSubtract, 1, 9, true},
    {"*", DieselFunction::kMultiply, 1, 9, true},    {"/", DieselFunction::kDivide, 1, 9, true},
    {"=", DieselFunction::kEqual, 2, 2, true},       {"<", DieselFunction::kLess, 2, 2, true},
    {">", DieselFunction::kGreater, 2, 2, true},     {"!=", DieselFunction::kNotEqual, 2, 2, true},
    {"<=", DieselFunction::kLessEqual, 2, 2, true},  {">=", DieselFunction::kGreaterEqual, 2, 2, true},
    {"and", DieselFunction::kAnd, 1, 9, true},       {"or", DieselFunction::kOr, 1, 9, true},
    {"xor", DieselFunction::kXor, 1, 9, true},       {"angtos", DieselFunction::kAngtos, 1, 3, false},
    {"eq", DieselFunction::kEq, 2, 2, true},         {"eval", DieselFunction::kEval, 1, 1, true},
    {"fix", DieselFunction::kFix, 1, 1, true},       {"getvar", DieselFunction::kGetvar, 1, 1, false},
    {"if", DieselFunction::kIf, 2, 3, true},         {"index", DieselFunction::kIndex, 2, 2, true},
    {"nth", DieselFunction::kNth, 2, 9, true},       {"rtos", DieselFunction::kRtos, 1, 3, false},
    {"strlen", DieselFunction::kStrlen, 1, 1, true}, {"substr", DieselFunction::kSubstr, 2, 3, true},
    {"upper", DieselFunction::kUpper, 1, 1, true},
};
constexpr size_t kFunctionCount = sizeof kFunctions / sizeof kFunctions[0];

constexpr bool functionsInOrder() {
  for (size_t i = 0; i < kFunctionCount; ++i)
    if (static_cast<size_t>(kFunctions[i].function) != i) return false;
  return true;
}
static_assert(functionsInOrder(), "one row per function, in the order of DieselFunction");

const FunctionInfo& infoOf(DieselFunction f) { return kFunctions[static_cast<size_t>(f)]; }

// A name from the template for a message: the first 40 bytes of it.
std::string shownName(std::string_view name) {
  if (name.size() <= 40) return std::string(name);
  return std::string(name.substr(0, 40)) + "...";
}

const FunctionInfo* findFunction(std::string_view lowerName) {
  for (const FunctionInfo& f : kFunctions)
    if (lowerName == f.name) return &f;
  return nullptr;
}

const TemplateFieldInfo* findField(std::string_view lowerName) {
  size_t count = 0;
  const TemplateFieldInfo* fields = templateFields(count);
  for (size_t i = 0; i < count; ++i)
    if (lowerName == fields[i].name) return &fields[i];
  return nullptr;
}

// The sub-names of a field family ("seg" gives "length, angle, ..."), in
// the table's order; empty when `family` has none.
std::string subNamesOf(std::string_view family) {
  size_t count = 0;
  const TemplateFieldInfo* fields = templateFields(count);
  std::string names;
  for (size_t i = 0; i < count; ++i) {
    std::string_view n = fields[i].name;
    if (n.size() > family.size() && n.substr(0, family.size()) == family && n[family.size()] == ',') {
      if (!names.empty()) names += ", ";
      names += n.substr(family.size() + 1);
    }
  }
  return names;
}

bool wholeNumber(double v, long& out) {
  double t = std::trunc(v);
  if (!(t > -2147483648.0 - 1 && t < 2147483648.0)) return false;
  out = static_cast<long>(t);
  return true;
}

// An integer argument: a number, its fraction dropped, that fits 32 bits.
bool parseInteger(std::string_view text, long& out) {
  double v = 0;
  return parseDieselNumber(text, v) && wholeNumber(v, out);
}

// The compiler of one text. Every error stops it: a line says its first
// problem only.
class Compiler {
 public:
  Compiler(std::string_view text, int depth, DieselError& error) : text(text), depth(depth), error(error) {}

  bool compileLine(DieselExpr& out) { return sequence(out, false); }

 private:
  bool fail(std::string message, std::string marker) {
    error.message = std::move(message);
    error.marker = std::move(marker);
    return false;
  }

  static void addText(DieselExpr& e, std::string_view s) {
    if (s.empty()) return;
    if (!e.pieces.empty() && e.pieces.back().kind == DieselPiece::Kind::kText) {
      e.pieces.back().text.append(s.data(), s.size());
      return;
    }
    DieselPiece p;
    p.text.assign(s.data(), s.size());
    e.pieces.push_back(std::move(p));
  }

  static void addPieces(DieselExpr& e, DieselExpr&& more) {
    for (DieselPiece& p : more.pieces) {
      if (p.kind == DieselPiece::Kind::kText)
        addText(e, p.text);
      else
        e.pieces.push_back(std::move(p));
    }
  }

  bool startsCall(size_t at) const { return at + 1 < text.size() && text[at] == '$' && text[at + 1] == '('; }

  // A run of text and calls. At the top level only $( is special; in an
  // argument a comma or a ) outside parentheses ends it, and quotes hold
  // text as it is.
  bool sequence(DieselExpr& out, bool inArgument) {
    int parentheses = 0;
    size_t literal = pos;  // start of the plain text not yet added
    while (pos < text.size()) {
      char c = text[pos];
      if (startsCall(pos)) {
        addText(out, text.substr(literal, pos - literal));
        if (!call(out)) return false;
        literal = pos;
        continue;
      }
      if (inArgument) {
        if (c == '"') {
          addText(out, text.substr(literal, pos - literal));
          if (!quoted(out)) return false;
          literal = pos;
          continue;
        }
        if (c == '(') ++parentheses;
        if (c == ')') {
          if (parentheses == 0) break;
          --parentheses;
        }
        if (c == ',' && parentheses == 0) break;
      }
      ++pos;
    }
    addText(out, text.substr(literal, pos - literal));
    return true;
  }

  // "text", a doubled quote standing for one.
  bool quoted(DieselExpr& out) {
    ++pos;
    std::string s;
    while (pos < text.size()) {
      if (text[pos] == '"') {
        if (pos + 1 < text.size() && text[pos + 1] == '"') {
          s += '"';
          pos += 2;
          continue;
        }
        ++pos;
        addText(out, s);
        return true;
      }
      s += text[pos++];
    }
    return fail("a quoted text is not closed: a \" is missing", "$?");
  }

  // $(name,arg,...) from its $.
  bool call(DieselExpr& out) {
    pos += 2;
    if (depth + 1 > kDieselMaxNesting)
      return fail("$( nests more than " + std::to_string(kDieselMaxNesting) + " levels deep", "$(++)");
    size_t nameStart = pos;
    while (pos < text.size() && text[pos] != ',' && text[pos] != ')') {
      if (text[pos] == '"' || startsCall(pos)) return fail("the name after $( must be written out, not computed", "$?");
      ++pos;
    }
    std::string_view written = trimmed(text.substr(nameStart, pos - nameStart));
    if (pos >= text.size()) return fail("$(" + shownName(written) + " is not closed: a ) is missing", "$?");
    std::vector<DieselExpr> args;
    ++depth;
    while (text[pos] == ',') {
      ++pos;
      DieselExpr arg;
      if (!sequence(arg, true)) return false;
      args.push_back(std::move(arg));
      if (pos >= text.size()) return fail("$(" + shownName(written) + " is not closed: a ) is missing", "$?");
    }
    --depth;
    ++pos;  // the )
    if (written.empty()) return fail("$() names no function or field", "$()??");
    std::string name = lowerAscii(written);
    if (const FunctionInfo* f = findFunction(name)) return functionCall(*f, std::move(args), out);
    return fieldCall(name, written, args, out);
  }

  bool functionCall(const FunctionInfo& f, std::vector<DieselExpr>&& args, DieselExpr& out) {
    int n = static_cast<int>(args.size());
    if (n < f.minArgs || n > f.maxArgs) {
      std::string takes;
      if (f.minArgs == f.maxArgs)
        takes = std::to_string(f.minArgs) + (f.minArgs == 1 ? " argument" : " arguments");
      else
        takes = std::to_string(f.minArgs) + (f.maxArgs == f.minArgs + 1 ? " or " : " to ") + std::to_string(f.maxArgs) +
                " arguments";
      return fail("$(" + std::string(f.name) + ") takes " + takes + ", not " + std::to_string(n),
                  dieselArgumentMarker(f.name));
    }
    // $(eval) of a written text is compiled now, as if it stood in its place.
    if (f.function == DieselFunction::kEval && args[0].isConstant()) {
      DieselExpr inner;
      DieselError innerError;
      Compiler nested(args[0].constantText(), depth + 1, innerError);
      if (!nested.compileLine(inner)) return fail("in the text of $(eval): " + innerError.message, innerError.marker);
      addPieces(out, std::move(inner));
      return true;
    }
    DieselPiece p;
    p.kind = DieselPiece::Kind::kCall;
    p.function = f.function;
    p.args = std::move(args);
    bool known = f.pure;
    for (const DieselExpr& a : p.args) known = known && a.isConstant();
    if (!known) {
      out.pieces.push_back(std::move(p));
      return true;
    }
    // Its value is known now: worked out once, and a wrong argument said now.
    DieselExpr single;
    single.pieces.push_back(std::move(p));
    DieselEvaluation evaluation(nullptr);
    std::string value;
    evaluation.evaluate(single, value);
    if (!evaluation.failure.empty())
      return fail("$(" + std::string(f.name) + "): " + evaluation.failure, dieselArgumentMarker(f.name));
    if (evaluation.overflowed)
      return fail("the line expands to more than " + std::to_string(kDieselMaxExpansion) + " bytes", "$(++)");
    addText(out, value);
    return true;
  }

  // The arguments of a field, all written out.
  bool fieldCall(const std::string& name, std::string_view written, const std::vector<DieselExpr>& args,
                 DieselExpr& out) {
    std::vector<std::string_view> words;
    for (const DieselExpr& a : args) {
      if (!a.isConstant())
        return fail("the arguments of $(" + shownName(name) + ") must be written out, not computed",
                    dieselArgumentMarker(shownName(name)));
      words.push_back(trimmed(a.constantText()));
    }
    DieselPiece p;
    p.kind = DieselPiece::Kind::kField;
    if (name == "hide") {
      if (!words.empty()) return fail("$(hide) takes no arguments", dieselArgumentMarker("hide"));
      p.kind = DieselPiece::Kind::kHide;
      out.pieces.push_back(std::move(p));
      return true;
    }
    size_t used = 0;
    if (name == "parent") {
      if (words.empty() || words[0].empty())
        return fail("$(parent) needs a field of the block reference: $(parent,block)", dieselArgumentMarker("parent"));
      std::string inner = lowerAscii(words[0]);
      const TemplateFieldInfo* info = findField(inner);
      if (!info || !info->ofEntity)
        return fail("$(parent," + shownName(words[0]) + ") is not a field of the block reference",
                    dieselArgumentMarker("parent"));
      p.field.ofParent = true;
      used = 1;
      if (!fieldArguments(*info, "$(parent," + inner, words, used, p.field)) return false;
      out.pieces.push_back(std::move(p));
      return true;
    }
    const TemplateFieldInfo* info = findField(name);
    std::string shown = "$(" + name;
    if (!info) {
      std::string subNames = subNamesOf(name);
      if (subNames.empty())
        return fail("unknown function or field $(" + shownName(written) + ")", "$(" + shownName(written) + ",?\?)");
      std::string sub = words.empty() ? std::string() : lowerAscii(words[0]);
      info = findField(name + "," + sub);
      if (!info)
        return fail("$(" + name + ") takes one of " + subNames + ": not \"" +
                        shownName(words.empty() ? std::string_view() : words[0]) + "\"",
                    dieselArgumentMarker(name));
      shown += "," + sub;
      used = 1;
    }
    if (!fieldArguments(*info, shown, words, used, p.field)) return false;
    out.pieces.push_back(std::move(p));
    return true;
  }

  // The arguments after the field's name (and sub-name): a key, or a format.
  bool fieldArguments(const TemplateFieldInfo& info, const std::string& shown,
                      const std::vector<std::string_view>& words, size_t used, DieselFieldRef& field) {
    field.id = info.id;
    std::string marker = dieselArgumentMarker(shown.substr(2));
    size_t rest = words.size() - used;
    if (info.id == TemplateFieldId::kAttr) {
      if (rest != 1 || words[used].empty()) return fail(shown + ") needs one tag: $(attr,TAG)", marker);
      field.key = std::string(words[used]);
      return true;
    }
    if (info.id == TemplateFieldId::kXdata) {
      if (rest < 1 || rest > 2 || words[used].empty())
        return fail(shown + ") needs an application and may take an item: $(xdata,APP,n)", marker);
      field.key = std::string(words[used]);
      if (rest == 2) {
        long n = 0;
        if (!parseInteger(words[used + 1], n) || n < 1)
          return fail(shown + "): the item must be a number from 1, not \"" + shownName(words[used + 1]) + "\"",
                      marker);
        field.index = static_cast<int>(n);
      }
      return true;
    }
    if (rest == 0) return true;
    if (info.kind == TemplateFieldKind::kText) return fail(shown + ") takes no arguments", marker);
    if (rest == 1 && equalsNoCase(words[used], "raw")) {
      field.format = FieldFormat::kRaw;
      return true;
    }
    if (equalsNoCase(words[used], "raw")) return fail(shown + "): raw takes nothing after it", marker);
    if (info.kind == TemplateFieldKind::kCount)
      return fail(shown + ") takes raw or nothing: not \"" + shownName(words[used]) + "\"", marker);
    bool angle = info.kind == TemplateFieldKind::kAngle;
    if (rest > 2)
      return fail(shown + ") takes raw, a mode, or a mode and a precision: not " + std::to_string(rest) + " arguments",
                  marker);
    long mode = 0;
    if (!parseInteger(words[used], mode))
      return fail(shown + ") takes raw, a mode, or a mode and a precision: not \"" + shownName(words[used]) + "\"",
                  marker);
    long lowest = angle ? 0 : 1, highest = angle ? 4 : 5;
    if (mode < lowest || mode > highest)
      return fail(shown + "): the mode must be " + std::to_string(lowest) + " to " + std::to_string(highest) +
                      ", not " + std::to_string(mode),
                  marker);
    field.format = FieldFormat::kUnitMode;
    field.mode = static_cast<int>(mode);
    if (rest == 2) {
      long precision = 0;
      if (!parseInteger(words[used + 1], precision) || precision < 0 || precision > 8)
        return fail(shown + "): the precision must be 0 to 8, not \"" + shownName(words[used + 1]) + "\"", marker);
      field.precision = static_cast<int>(precision);
    }
    return true;
  }

  std::string_view text;
  size_t pos = 0;
  int depth;
  DieselError& error;
};

}  // namespace

bool DieselExpr::isConstant() const {
  return pieces.empty() || (pieces.size() == 1 && pieces[0].kind == DieselPiece::Kind::kText);
}

std::string_view DieselExpr::constantText() const {
  return pieces.empty() ? std::string_view() : std::string_view(pieces[0].text);
}

std::string dieselArgumentMarker(std::string_view name) { return "$(" + std::string(name) + ",?\?)"; }

bool formatDieselNumber(double value, std::string& out) {
  if (!std::isfinite(value)) return false;
  char buffer[400];
  auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 12);
  if (r.ec != std::errc()) return false;
  char* end = r.ptr;
  while (end > buffer && end[-1] == '0') --end;
  if (end > buffer && end[-1] == '.') --end;
  std::string_view s(buffer, static_cast<size_t>(end - buffer));
  if (s == "-0") s = "0";
  out.append(s.data(), s.size());
  return true;
}

bool parseDieselNumber(std::string_view text, double& value) {
  std::string_view s = trimmed(text);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return false;
  // Digits, a point, a sign and an exponent only: no inf, nan or hex.
  for (char c : s)
    if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E')) return false;
  // strtod on a terminated copy: the runtime of the editor's era has no
  // from_chars for reals. The characters were checked above, so the C
  // locale's reading is the only one that can apply.
  std::string copy(s);
  char* end = nullptr;
  value = std::strtod(copy.c_str(), &end);
  return end == copy.c_str() + copy.size() && std::isfinite(value);
}

bool compileDiesel(std::string_view text, int depth, DieselExpr& out, DieselError& error) {
  out.pieces.clear();
  Compiler compiler(text, depth, error);
  return compiler.compileLine(out);
}

void DieselEvaluation::startLine() {
  fieldsAsked = 0;
  fieldsGivingText = 0;
  overflowed = false;
}

bool DieselEvaluation::step(long cost) {
  work += cost;
  if (work > kDieselMaxWork) exhausted = true;
  return !stopped();
}

void DieselEvaluation::append(std::string& out, std::string_view text) {
  if (overflowed) return;
  if (out.size() + text.size() > kDieselMaxExpansion) {
    out.append(text.data(), kDieselMaxExpansion - out.size());
    overflowed = true;
    return;
  }
  out.append(text.data(), text.size());
}

void DieselEvaluation::evaluate(const DieselExpr& expr, std::string& out) { evaluateAt(expr, out, 0); }

void DieselEvaluation::evaluateAt(const DieselExpr& expr, std::string& out, int depth) {
  for (const DieselPiece& p : expr.pieces) {
    if (!step()) return;
    switch (p.kind) {
      case DieselPiece::Kind::kText: append(out, p.text); break;
      case DieselPiece::Kind::kCall: evaluateCall(p, out, depth + 1); break;
      case DieselPiece::Kind::kField: evaluateField(p.field, out); break;
      case DieselPiece::Kind::kHide: hidden = true; return;
    }
  }
}

void DieselEvaluation::evaluateField(const DieselFieldRef& field, std::string& out) {
  ++fieldsAsked;
  if (!source) return;
  TemplateFactQuery query{field.id, &field.key, field.index, field.ofParent};
  fact.text.clear();
  fact.number = 0;
  if (!source->fact(query, fact)) return;
  size_t before = out.size();
  switch (field.format) {
    case FieldFormat::kShown: append(out, fact.text); break;
    case FieldFormat::kRaw: {
      std::string number;
      if (formatDieselNumber(fact.number, number))
        append(out, number);
      else
        append(out, dieselArgumentMarker(templateFieldInfo(field.id).name));
      break;
    }
    case FieldFormat::kUnitMode: {
      std::string text;
      bool angle = templateFieldInfo(field.id).kind == TemplateFieldKind::kAngle;
      bool ok = angle ? source->angtos(fact.number, field.mode, field.precision, text)
                      : source->rtos(fact.number, field.mode, field.precision, text);
      append(out, ok ? text : dieselArgumentMarker(templateFieldInfo(field.id).name));
      break;
    }
  }
  if (out.size() > before) ++fieldsGivingText;
}

void DieselEvaluation::evaluateCall(const DieselPiece& call, std::string& out, int depth) {
  const FunctionInfo& f = infoOf(call.function);
  // The two that evaluate only the argument they choose.
  if (call.function == DieselFunction::kIf || call.function == DieselFunction::kNth) {
    std::string chooser;
    evaluateAt(call.args[0], chooser, depth);
    if (stopped()) return;
    std::string_view c = trimmed(chooser);
    double v = 0;
    long which = 0;
    if (call.function == DieselFunction::kIf) {
      if (!c.empty() && !parseDieselNumber(c, v)) {
        failure = "the condition \"" + shownName(c) + "\" is not a number";
        append(out, dieselArgumentMarker(f.name));
        return;
      }
      size_t chosen = v != 0 ? 1 : 2;
      if (chosen < call.args.size()) evaluateAt(call.args[chosen], out, depth);
      return;
    }
    if (!parseInteger(c, which) || which < 0) {
      failure = "the choice \"" + shownName(c) + "\" is not a number from 0";
      append(out, dieselArgumentMarker(f.name));
      return;
    }
    if (static_cast<size_t>(which) + 1 < call.args.size())
      evaluateAt(call.args[static_cast<size_t>(which) + 1], out, depth);
    return;
  }
  std::string values[9];
  size_t count = call.args.size();
  for (size_t i = 0; i < count; ++i) {
    evaluateAt(call.args[i], values[i], depth);
    if (stopped()) return;
  }
  std::string result;
  if (apply(call, values, count, result, depth))
    append(out, result);
  else if (!stopped())
    append(out, dieselArgumentMarker(f.name));
}

bool DieselEvaluation::apply(const DieselPiece& call, const std::string* values, size_t count, std::string& result,
                             int depth) {
  auto number = [&](size_t i, double& v) {
    if (parseDieselNumber(values[i], v)) return true;
    failure = "\"" + shownName(values[i]) + "\" is not a number";
    return false;
  };
  auto integer = [&](size_t i, long& v) {
    double d = 0;
    if (!number(i, d)) return false;
    if (wholeNumber(d, v)) return true;
    failure = "\"" + shownName(values[i]) + "\" does not fit a 32-bit integer";
    return false;
  };
  auto answer = [&](double v) {
    if (formatDieselNumber(v, result)) return true;
    failure = "the result is not a finite number";
    return false;
  };
  auto truth = [&](bool t) {
    result = t ? "1" : "0";
    return true;
  };
  switch (call.function) {
    case DieselFunction::kAdd:
    case DieselFunction::kSubtract:
    case DieselFunction::kMultiply:
    case DieselFunction::kDivide: {
      double total = 0;
      if (!number(0, total)) return false;
      for (size_t i = 1; i < count; ++i) {
        double v = 0;
        if (!number(i, v)) return false;
        switch (call.function) {
          case DieselFunction::kAdd: total += v; break;
          case DieselFunction::kSubtract: total -= v; break;
          case DieselFunction::kMultiply: total *= v; break;
          default:
            if (v == 0) {
              failure = "division by zero";
              return false;
            }
            total /= v;
            break;
        }
      }
      return answer(total);
    }
    case DieselFunction::kEqual:
    case DieselFunction::kLess:
    case DieselFunction::kGreater:
    case DieselFunction::kNotEqual:
    case DieselFunction::kLessEqual:
    case DieselFunction::kGreaterEqual: {
      double a = 0, b = 0;
      if (!number(0, a) || !number(1, b)) return false;
      switch (call.function) {
        case DieselFunction::kEqual: return truth(a == b);
        case DieselFunction::kLess: return truth(a < b);
        case DieselFunction::kGreater: return truth(a > b);
        case DieselFunction::kNotEqual: return truth(a != b);
        case DieselFunction::kLessEqual: return truth(a <= b);
        default: return truth(a >= b);
      }
    }
    case DieselFunction::kAnd:
    case DieselFunction::kOr:
    case DieselFunction::kXor: {
      long total = 0;
      if (!integer(0, total)) return false;
      for (size_t i = 1; i < count; ++i) {
        long v = 0;
        if (!integer(i, v)) return false;
        if (call.function == DieselFunction::kAnd) total &= v;
        if (call.function == DieselFunction::kOr) total |= v;
        if (call.function == DieselFunction::kXor) total ^= v;
      }
      result = std::to_string(total);
      return true;
    }
    case DieselFunction::kRtos:
    case DieselFunction::kAngtos: {
      bool angle = call.function == DieselFunction::kAngtos;
      double v = 0;
      long mode = -1, precision = -1;
      if (!number(0, v)) return false;
      if (count > 1 && !integer(1, mode)) return false;
      if (count > 2 && !integer(2, precision)) return false;
      long lowest = angle ? 0 : 1, highest = angle ? 4 : 5;
      if (count > 1 && (mode < lowest || mode > highest)) {
        failure = "the mode must be " + std::to_string(lowest) + " to " + std::to_string(highest);
        return false;
      }
      if (count > 2 && (precision < 0 || precision > 8)) {
        failure = "the precision must be 0 to 8";
        return false;
      }
      if (!source) return false;
      bool ok = angle ? source->angtos(v, static_cast<int>(mode), static_cast<int>(precision), result)
                      : source->rtos(v, static_cast<int>(mode), static_cast<int>(precision), result);
      if (!ok) failure = "the editor cannot format it";
      return ok;
    }
    case DieselFunction::kEq: return truth(values[0] == values[1]);
    case DieselFunction::kEval: {
      // The text is known only now: compiled now, within the nesting left.
      if (!step(1 + static_cast<long>(values[0].size() / 8))) return false;
      DieselExpr compiled;
      DieselError error;
      if (!compileDiesel(values[0], depth, compiled, error)) {
        failure = error.message;
        result = error.marker;
        return true;
      }
      evaluateAt(compiled, result, depth);
      return true;
    }
    case DieselFunction::kFix: {
      long v = 0;
      if (!integer(0, v)) return false;
      result = std::to_string(v);
      return true;
    }
    case DieselFunction::kGetvar: {
      std::string name(trimmed(values[0]));
      if (name.empty()) {
        failure = "no variable named";
        return false;
      }
      if (!source || !source->getvar(name, result)) {
        failure = "no variable " + shownName(name);
        return false;
      }
      return true;
    }
    case DieselFunction::kIndex: {
      long which = 0;
      if (!integer(0, which)) return false;
      if (which < 0) {
        failure = "the index must be 0 or more";
        return false;
      }
      std::string_view list = values[1];
      for (long i = 0; i < which; ++i) {
        size_t comma = list.find(',');
        if (comma == std::string_view::npos) return true;  // no such item: nothing
        list.remove_prefix(comma + 1);
      }
      result = std::string(list.substr(0, list.find(',')));
      return true;
    }
    case DieselFunction::kStrlen: result = std::to_string(values[0].size()); return true;
    case DieselFunction::kSubstr: {
      long start = 0, length = -1;
      if (!integer(1, start)) return false;
      if (count > 2 && !integer(2, length)) return false;
      if (start < 1 || (count > 2 && length < 0)) {
        failure = "the start must be 1 or more and the length 0 or more";
        return false;
      }
      const std::string& s = values[0];
      size_t from = static_cast<size_t>(start) - 1;
      if (from < s.size()) result = s.substr(from, length < 0 ? std::string::npos : static_cast<size_t>(length));
      return true;
    }
    case DieselFunction::kUpper: result = upperAscii(values[0]); return true;
    case DieselFunction::kIf:
    case DieselFunction::kNth: break;  // chosen in evaluateCall
  }
  return false;
}
