// DIESEL, the editor's string expression language of the status line and
// menu macros, as tip templates use it: text with $(function,arg,...) calls
// in it, compiled once into a tree and evaluated against a field source.
// Besides DIESEL's functions a call may name a field of the tip
// (fields.h). Errors found when a text is compiled come back with a
// message; errors found while it is evaluated show in the output as DIESEL
// shows them: $? (syntax), $(func,??) (wrong arguments, and an unknown
// function or field, whose name then stands in the marker) and $(++) (the
// output too long, or the work too much).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "templates/fields.h"

// How deep $( ... ) may nest, $(eval) included.
constexpr int kDieselMaxNesting = 32;
// The longest text one template line may expand to, and any value in it.
constexpr size_t kDieselMaxExpansion = 4096;
// The work one tip may take, in evaluation steps (a piece of text, a call,
// a field, or 8 bytes of a text $(eval) compiles).
constexpr long kDieselMaxWork = 20000;

// DIESEL's functions.
enum class DieselFunction : unsigned char {
  kAdd,
  kSubtract,
  kMultiply,
  kDivide,
  kEqual,
  kLess,
  kGreater,
  kNotEqual,
  kLessEqual,
  kGreaterEqual,
  kAnd,
  kOr,
  kXor,
  kAngtos,
  kEq,
  kEval,
  kFix,
  kGetvar,
  kIf,
  kIndex,
  kNth,
  kRtos,
  kStrlen,
  kSubstr,
  kUpper,
};

// How a field's value is put in the text.
enum class FieldFormat : unsigned char {
  kShown,     // as the tip shows it
  kRaw,       // the number, as DIESEL writes numbers
  kUnitMode,  // through rtos or angtos with a mode and a precision
};

// A field as a template names it, its arguments decoded when compiled.
struct DieselFieldRef {
  TemplateFieldId id = TemplateFieldId::kDefault;
  bool ofParent = false;
  std::string key;  // $(attr,TAG), $(xdata,APP,n)
  int index = 0;    // $(xdata,APP,n)
  FieldFormat format = FieldFormat::kShown;
  int mode = -1;       // kUnitMode
  int precision = -1;  // kUnitMode; -1 for the current precision
};

struct DieselPiece;
// A compiled text: its pieces in order.
struct DieselExpr {
  std::vector<DieselPiece> pieces;
  // True when it is plain text (or nothing): its value is known already.
  bool isConstant() const;
  // Its text when isConstant().
  std::string_view constantText() const;
};

// One piece of a compiled text.
struct DieselPiece {
  enum class Kind : unsigned char { kText, kCall, kField, kHide };
  Kind kind = Kind::kText;
  std::string text;  // kText
  DieselFunction function = DieselFunction::kAdd;
  std::vector<DieselExpr> args;  // kCall
  DieselFieldRef field;          // kField
};

// A text that does not compile: why, and the marker DIESEL shows for it.
struct DieselError {
  std::string message;
  std::string marker;
};

// Compiles `text` as a template line (or the text of an $(eval)) inside
// `depth` levels of $( already. Calls whose arguments are all known are
// worked out now, $(eval) of a written text included.
bool compileDiesel(std::string_view text, int depth, DieselExpr& out, DieselError& error);

// The evaluation of one tip: its work, and what the lines found. A source
// may be missing only while constant calls are worked out at compile time.
class DieselEvaluation {
 public:
  explicit DieselEvaluation(TemplateFieldSource* source) : source(source) {}

  // Appends the value of `expr`, at most kDieselMaxExpansion bytes of it.
  void evaluate(const DieselExpr& expr, std::string& out);
  // Makes ready for the next line: the counts and the overflow start anew.
  void startLine();

  // Fields the line asked for, and how many of them gave text.
  int fieldsAsked = 0;
  int fieldsGivingText = 0;
  bool hidden = false;      // $(hide) was reached
  bool overflowed = false;  // the line's text, or a value in it, ran over its bound
  bool exhausted = false;   // the tip's work ran out
  // Why the last call failed (for compile-time messages).
  std::string failure;

 private:
  bool stopped() const { return hidden || overflowed || exhausted; }
  bool step(long cost = 1);
  void append(std::string& out, std::string_view text);
  void evaluateAt(const DieselExpr& expr, std::string& out, int depth);
  void evaluateCall(const DieselPiece& call, std::string& out, int depth);
  void evaluateField(const DieselFieldRef& field, std::string& out);
  bool apply(const DieselPiece& call, const std::string* values, size_t count, std::string& result, int depth);

  TemplateFieldSource* source;
  long work = 0;
  TemplateFact fact;  // reused, so that a tip does not allocate one per field
};

// DIESEL's marker of a call with wrong arguments: $(name,??).
std::string dieselArgumentMarker(std::string_view name);
// A number as DIESEL writes it: up to 12 decimals, no trailing zeros.
bool formatDieselNumber(double value, std::string& out);
// A number as DIESEL reads it: blanks around it allowed, nothing else.
bool parseDieselNumber(std::string_view text, double& value);
