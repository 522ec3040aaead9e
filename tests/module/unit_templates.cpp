// Tip templates: the wildcard patterns of section headings, DIESEL's
// functions and markers, the fields and their formats, the reader's
// diagnostics, the choice of a section, and the bounds (white-box).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/template_source.h"
#include "templates/diesel.h"
#include "templates/tip_template.h"
#include "templates/wildcard.h"

namespace {

using Id = TemplateFieldId;

// Collects what a read says, as FILE:LINE: message texts.
class Diagnostics final : public TemplateDiagnosticSink {
 public:
  void report(const TemplateDiagnostic& d) override { texts.push_back(d.text()); }
  std::vector<std::string> texts;
};

// DIESEL's marker of wrong arguments, written without a trigraph.
std::string wrong(const std::string& name) { return dieselArgumentMarker(name); }

// One template line compiled and evaluated, or the compile error's message.
std::string evaluateLine(const std::string& line, TemplateFieldSource& source) {
  DieselExpr expr;
  DieselError error;
  if (!compileDiesel(line, 0, expr, error)) return "error: " + error.message;
  DieselEvaluation evaluation(&source);
  std::string out;
  evaluation.evaluate(expr, out);
  if (evaluation.overflowed || evaluation.exhausted) out += "$(++)";
  return out;
}

// A template read from a text, expecting no diagnostics.
TipTemplate readClean(const std::string& text) {
  TipTemplate t;
  Diagnostics d;
  EXPECT_TRUE(t.read("VISTREL.TIP", text, d)) << text;
  EXPECT_EQ(d.texts, std::vector<std::string>()) << text;
  return t;
}

std::vector<std::string> lines(std::initializer_list<const char*> l) {
  return std::vector<std::string>(l.begin(), l.end());
}

}  // namespace

// The editor's wildcard rules, letters matching either case.
TEST(TemplateWildcards, MatchAsTheEditorMatchesNames) {
  struct Case {
    const char* pattern;
    const char* name;
    bool matches;
  };
  for (const Case& c : {
           Case{"WELL*", "WELL", true},
           Case{"WELL*", "well-02", true},
           Case{"WELL*", "AWELL", false},
           Case{"*", "", true},
           Case{"*", "ANY", true},
           Case{"?", "", false},
           Case{"W?LL", "WALL", true},
           Case{"W?LL", "WLL", false},
           Case{"LOT-##", "LOT-11", true},
           Case{"LOT-##", "LOT-1A", false},
           Case{"@@", "aZ", true},
           Case{"@@", "a1", false},
           Case{"A.B", "A-B", true},
           Case{"A.B", "A1B", false},
           Case{"[ABC]*", "Bolt", true},
           Case{"[ABC]*", "DOOR", false},
           Case{"[~ABC]*", "DOOR", true},
           Case{"[~ABC]*", "bolt", false},
           Case{"[A-C]1", "b1", true},
           Case{"[A-C]1", "D1", false},
           Case{"[a-]", "-", true},
           Case{"[]]", "]", true},
           Case{"~WELL*", "PUMP", true},
           Case{"~WELL*", "WELL2", false},
           Case{"WELL,PUMP", "pump", true},
           Case{"WELL,PUMP", "PUMPS", false},
           Case{"~A*,B*", "BOX", true},
           Case{"`*", "*", true},
           Case{"`*", "A", false},
           Case{"A`,B", "A,B", true},
           Case{"*A*B*C*", "xxAyyBzzC", true},
           Case{"*A*B*C*", "xxAyyCzzB", false},
           Case{"*-*-*-*-*-*-*-*-*-*-*-*-*X", "---------------------------------------------------------------Y",
                false},
       }) {
    WildcardPattern p;
    std::string error;
    ASSERT_TRUE(p.compile(c.pattern, error)) << c.pattern << ": " << error;
    EXPECT_EQ(p.matches(c.name), c.matches) << c.pattern << " against " << c.name;
  }
}

TEST(TemplateWildcards, RefuseWhatIsNoPattern) {
  for (const char* bad : {"[AB", "WELL`", "[~", "[A`"}) {
    WildcardPattern p;
    std::string error;
    EXPECT_FALSE(p.compile(bad, error)) << bad;
    EXPECT_FALSE(error.empty()) << bad;
    EXPECT_FALSE(p.matches("A")) << bad << ": a refused pattern matches nothing";
  }
}

// DIESEL's functions, the markers it puts in place of what goes wrong while
// it evaluates, and quoting. Variables stand for values known only then.
TEST(TemplateDiesel, FunctionsGiveWhatDieselGives) {
  FakeTemplateSource source;
  source.setVariable("TEXT", "abc");
  source.setVariable("ZERO", "0");
  source.setVariable("HALF", "0.5");
  source.setVariable("BIG", "1e20");
  source.setVariable("DWGNAME", "site-plan.dwg");
  source.setVariable("SELF", "$(eval,$(getvar,SELF))");
  source.setVariable("CODE", "$(+,2,3)");
  source.setVariable("BROKEN", "$(+,2");
  source.setVariable("MISSPELT", "$(lenght)");
  source.setVariable("WRONG", "$(length,9)");
  struct Case {
    std::string line;
    std::string value;
  };
  const std::vector<Case> cases = {
      {"plain text, (parentheses) and \"quotes\" stay", "plain text, (parentheses) and \"quotes\" stay"},
      {"$(+,1,2)", "3"},
      {"$(+,-18.3,4,56)", "41.7"},
      {"$(-,10,2,3)", "5"},
      {"$(-,4)", "4"},
      {"$(*,1.41414,1.41414)", "1.9997919396"},
      {"$(/,1007,17)", "59.235294117647"},
      {"$(/,-126,3,-2)", "21"},
      {"$(+, 1 ,+2)", "3"},
      {"$(/,1,$(getvar,ZERO))", wrong("/")},
      {"$(+,$(getvar,TEXT))", wrong("+")},
      {"$(=,2,2.0)$(<,1,2)$(>,1,2)$(!=,1,2)$(<=,2,2)$(>=,1,2)", "110110"},
      {"$(and,12,10)/$(or,12,3)/$(xor,14,7)", "8/15/9"},
      {"$(and,$(getvar,BIG),1)", wrong("and")},
      {"$(eq,abc,abc)$(eq,abc,ABC)$(eq,a, a)", "100"},
      {"$(if,1,yes,no)/$(if,0,yes,no)/$(if,0,yes)/$(if,,yes,blank)", "yes/no//blank"},
      {"$(if,$(getvar,TEXT),yes)", wrong("if")},
      {"$(if,$(getvar,ZERO),$(/,1,$(getvar,ZERO)),untaken branch not evaluated)", "untaken branch not evaluated"},
      {"$(nth,1,a,b,c)/$(nth,3,a,b,c)/$(nth,$(getvar,TEXT),a)", "b//" + wrong("nth")},
      {"$(index,1,\"a,b,c\")/$(index,5,\"a,b\")/$(index,0,abc)", "b//abc"},
      {"$(fix,-1.9)/$(fix,2.5)", "-1/2"},
      {"$(strlen,hello)/$(strlen,)", "5/0"},
      {"$(substr,DieselFunction,7)/$(substr,DieselFunction,7,3)/$(substr,abc,9)", "Function/Fun/"},
      {"$(substr,abc,$(getvar,ZERO))", wrong("substr")},
      {"$(upper,site-plan)", "SITE-PLAN"},
      {"$(upper,\"a,b\")", "A,B"},
      {"$(upper,\"say \"\"hi\"\"\")", "SAY \"HI\""},
      {"$(eq,\"$(+,1,1)\",$(+,1,1))", "0"},
      {"$(getvar,DWGNAME)", "site-plan.dwg"},
      {"$(getvar, DWGNAME )", "site-plan.dwg"},
      {"$(getvar,NOSUCH)", wrong("getvar")},
      {"$(rtos,1.5)/$(rtos,1.5,4)/$(rtos,1.5,4,2)", "R-1.-1=1.5/R4.-1=1.5/R4.2=1.5"},
      {"$(angtos,$(getvar,HALF),1,3)", "A1.3=0.5"},
      {"$(rtos,1,9)", wrong("rtos")},
      {"$(angtos,1,0,9)", wrong("angtos")},
      {"$(eval,$(getvar,CODE))", "5"},
      {"$(eval,\"$(+,1,$(eval,$(getvar,CODE)))\")", "6"},
      {"$(+,1,$(getvar,CODE))", wrong("+")},
      {"$(eval,$(getvar,BROKEN))", "$?"},
      {"$(eval,$(getvar,MISSPELT))", "$(lenght,?\?)"},
      {"$(eval,$(getvar,WRONG))", wrong("length")},
      {"$(eval,$(getvar,SELF))", "$(++)"},
      {"$(IF,1,$(UPPER,x))", "X"},
  };
  for (const Case& c : cases) EXPECT_EQ(evaluateLine(c.line, source), c.value) << c.line;
}

// A text built from a field is never evaluated again unless $(eval) asks.
TEST(TemplateDiesel, FieldTextIsNotEvaluated) {
  FakeTemplateSource source;
  source.set(Id::kText, "$(getvar,DWGNAME) 100%s");
  source.setVariable("DWGNAME", "secret");
  EXPECT_EQ(evaluateLine("$(text)", source), "$(getvar,DWGNAME) 100%s");
  EXPECT_EQ(evaluateLine("$(upper,$(text))", source), "$(GETVAR,DWGNAME) 100%S");
}

// Numbers as DIESEL writes and reads them.
TEST(TemplateDiesel, NumbersAreWrittenAndReadAsDieselDoes) {
  struct Written {
    double value;
    const char* text;
  };
  for (const Written& w : {Written{0, "0"}, Written{-0.0, "0"}, Written{3, "3"}, Written{-2.5, "-2.5"},
                           Written{1e-13, "0"}, Written{-1e-13, "0"}, Written{0.1 + 0.2, "0.3"},
                           Written{1.0 / 3, "0.333333333333"}, Written{1e15, "1000000000000000"}}) {
    std::string out;
    ASSERT_TRUE(formatDieselNumber(w.value, out));
    EXPECT_EQ(out, w.text) << w.value;
  }
  std::string out;
  EXPECT_FALSE(formatDieselNumber(1.0 / 0.0, out));
  struct Read {
    const char* text;
    bool ok;
    double value;
  };
  for (const Read& r : {Read{"12", true, 12}, Read{" -1.5e2 ", true, -150}, Read{"+3", true, 3}, Read{"", false, 0},
                        Read{"12 FT", false, 0}, Read{"inf", false, 0}, Read{"nan", false, 0}, Read{"0x10", false, 0},
                        Read{"1e999", false, 0}, Read{"1,5", false, 0}}) {
    double v = 0;
    EXPECT_EQ(parseDieselNumber(r.text, v), r.ok) << r.text;
    if (r.ok) {
      EXPECT_EQ(v, r.value) << r.text;
    }
  }
}

// Calls whose arguments are all written out are worked out when the line is
// compiled: the compiled line is plain text, and a wrong argument is said.
TEST(TemplateDiesel, KnownCallsAreWorkedOutOnceWhenCompiled) {
  for (const char* line : {"Sum $(+,1,2) of $(upper,\"x\") and $(eval,\"$(*,2,3)\")", "$(if,1,a,b)$(substr,abc,2)"}) {
    DieselExpr expr;
    DieselError error;
    ASSERT_TRUE(compileDiesel(line, 0, expr, error)) << line << ": " << error.message;
    EXPECT_TRUE(expr.isConstant()) << line;
  }
  DieselExpr expr;
  DieselError error;
  ASSERT_TRUE(compileDiesel("Sum $(+,1,2) of $(upper,\"x\") and $(eval,\"$(*,2,3)\")", 0, expr, error));
  EXPECT_EQ(expr.constantText(), "Sum 3 of X and 6");
  // Fields, variables and the editor's formatting wait for the entity.
  for (const char* line : {"$(length)", "$(getvar,LUPREC)", "$(rtos,1)", "$(if,$(length,raw),a)"}) {
    ASSERT_TRUE(compileDiesel(line, 0, expr, error)) << line;
    EXPECT_FALSE(expr.isConstant()) << line;
  }
}

// Each field reaches the source with its id, key, item and parent, and its
// value comes out as shown, raw, or through rtos and angtos.
TEST(TemplateFields, FormatsAndQueries) {
  FakeTemplateSource source;
  source.set(Id::kLength, "120.93", 120.928);
  source.set(Id::kBearing, "N 82d52' E", 1.4463);
  source.set(Id::kClosed, "Closed", 1);
  source.set(Id::kAttr, "120 FT", 0, "DEPTH");
  source.set(Id::kBlock, "WELL", 0, "", 0, true);
  source.set(Id::kXdata, "second", 0, "APP", 2);
  source.set(Id::kSegLength, "30.00", 30);
  source.set(Id::kSelCount, "3", 3);
  struct Case {
    const char* line;
    const char* value;
  };
  for (const Case& c : {
           Case{"$(length)", "120.93"},
           Case{"$(length,raw)", "120.928"},
           Case{"$(LENGTH, RAW )", "120.928"},
           Case{"$(length,4,2)", "R4.2=120.928"},
           Case{"$(length,2)", "R2.-1=120.928"},
           Case{"$(bearing)/$(bearing,1,0)/$(bearing,raw)", "N 82d52' E/A1.0=1.4463/1.4463"},
           Case{"$(closed)/$(closed,raw)", "Closed/1"},
           Case{"$(attr,DEPTH)/$(attr, DEPTH )/$(attr,NONE)", "120 FT/120 FT/"},
           Case{"$(parent,block)/$(block)", "WELL/"},
           Case{"$(xdata,APP,2)/$(xdata,APP,1)/$(xdata,APP)", "second//"},
           Case{"$(seg,length)/$(seg,length,2,1)", "30.00/R2.1=30"},
           Case{"$(*,$(sel,count,raw),2)", "6"},
           Case{"$(radius)", ""},
       }) {
    EXPECT_EQ(evaluateLine(c.line, source), c.value) << c.line;
  }
}

// Sections are taken in the order of the file, by DXF name and block name.
TEST(TipTemplates, TheFirstMatchingSectionGivesTheTip) {
  TipTemplate t = readClean(
      "; site plan\n"
      "[INSERT:WELL*,PUMP]\n"
      "well\n"
      "[insert]\n"
      "block\n"
      "[*POLYLINE]\n"
      "polyline\n"
      "[LINE,ARC]\n"
      "  line or arc\n");
  FakeTemplateSource source;
  struct Case {
    const char* type;
    const char* block;
    std::vector<std::string> tip;  // empty: the built-in tip
  };
  for (const Case& c : {Case{"INSERT", "WELL", lines({"well"})}, Case{"INSERT", "well-2", lines({"well"})},
                        Case{"INSERT", "PUMP", lines({"well"})}, Case{"INSERT", "LOT-11", lines({"block"})},
                        Case{"LWPOLYLINE", "", lines({"polyline"})}, Case{"POLYLINE", "", lines({"polyline"})},
                        Case{"ARC", "", lines({"  line or arc"})}, Case{"CIRCLE", "", {}}}) {
    TipResult r = t.evaluate(c.type, c.block, source);
    EXPECT_EQ(r.kind, c.tip.empty() ? TipResult::Kind::kBuiltin : TipResult::Kind::kLines) << c.type;
    EXPECT_EQ(r.lines, c.tip) << c.type << " " << c.block;
  }
}

// What the lines become: fields that came out empty drop their line,
// $(hide) hides the tip, a value's own line breaks make lines, and a tip
// with no line left is the built-in one.
TEST(TipTemplates, LinesDropHideAndFallBack) {
  FakeTemplateSource source;
  source.set(Id::kHeader, "LINE: Layer Property, ByLayer, Color ByLayer");
  source.set(Id::kLength, "120.93", 120.93);
  source.set(Id::kDetails, "  first\n\n  third");
  source.set(Id::kLayer, "Defpoints");
  source.set(Id::kText, "");
  struct Case {
    const char* body;
    TipResult::Kind kind;
    std::vector<std::string> lines;
  };
  for (const Case& c : {
           Case{"$(header)\n  Length: $(length)\n  Radius: $(radius)\n  Area: $(area) Perimeter: $(perimeter)",
                TipResult::Kind::kLines, lines({"LINE: Layer Property, ByLayer, Color ByLayer", "  Length: 120.93"})},
           Case{"Text: $(text)\nfixed", TipResult::Kind::kLines, lines({"fixed"})},
           Case{">$(details)<", TipResult::Kind::kLines, lines({">  first", "", "  third<"})},
           Case{"$(if,$(eq,$(layer),Defpoints),$(hide))\n$(header)", TipResult::Kind::kHide, {}},
           Case{"$(if,$(eq,$(layer),Walls),$(hide))\n$(length)", TipResult::Kind::kLines, lines({"120.93"})},
           Case{"$(if,0,never)\n   \n$(radius)", TipResult::Kind::kBuiltin, {}},
       }) {
    TipTemplate t = readClean(std::string("[*]\n") + c.body + "\n");
    TipResult r = t.evaluate("LINE", "", source);
    EXPECT_EQ(r.kind, c.kind) << c.body;
    EXPECT_EQ(r.lines, c.lines) << c.body;
  }
}

// [*] with $(default) gives the built-in tip's lines exactly, whatever they hold.
TEST(TipTemplates, DefaultReproducesTheBuiltInTip) {
  TipTemplate t = readClean("[*]\r\n$(default)\r\n");
  for (const char* tip : {"CIRCLE: Layer Trees, ByLayer, Color ByLayer\n  Length: 37.70  Area: 113.10  Diameter: 12.00",
                          "IMAGE: Layer 0, ByLayer, White\n\n  Scale: 1.00  Rotation: 0\n  Brightness: 50, "
                          "Contrast: 50, Fade: 0",
                          "TEXT: Layer Anno, ByLayer, Color ByLayer\n  Text: 100% $(not a call) \"q\"  \n"}) {
    FakeTemplateSource source;
    source.set(Id::kDefault, tip);
    TipResult r = t.evaluate("ANY", "", source);
    ASSERT_EQ(r.kind, TipResult::Kind::kLines);
    std::string joined;
    for (size_t i = 0; i < r.lines.size(); ++i) joined += (i ? "\n" : "") + r.lines[i];
    EXPECT_EQ(joined, tip);
  }
}

// Only what a branch chosen reaches is asked of the source.
TEST(TipTemplates, TheBranchNotTakenAsksNothing) {
  FakeTemplateSource source;
  source.set(Id::kClosed, "Open", 0);
  TipTemplate t = readClean("[*]\n$(if,$(closed,raw),$(area),$(length))$(nth,0,$(layer),$(volume))\n");
  t.evaluate("LWPOLYLINE", "", source);
  EXPECT_EQ(source.asked, (std::vector<Id>{Id::kClosed, Id::kLength, Id::kLayer}));
}

// Every problem of a file, said once with its file and line. A section with
// a problem gives the built-in tip; the others still work.
TEST(TipTemplates, BadTemplatesSayEachProblemOnce) {
  struct Case {
    std::string text;
    std::vector<std::string> said;
  };
  const std::string f = "VISTREL.TIP:";
  const std::vector<Case> cases = {
      {"Length: $(length)\n[*]\nx\n",
       {f + "1: text outside a section: a section starts with a line such as [LINE] or [*]"}},
      {"a\nb\n[*]\nx\n", {f + "1: text outside a section: a section starts with a line such as [LINE] or [*]"}},
      {"[LINE\nx\n", {f + "1: a section line ends with ]: [LINE], [INSERT:WELL*] or [*]"}},
      {"[]\nx\n", {f + "1: the section names no entity type: [LINE], [INSERT:WELL*] or [*]"}},
      {"[INSERT:]\nx\n", {f + "1: the section names no block after the colon: [INSERT:WELL*]"}},
      {"[INSERT:[AB]\nx\n", {f + "1: the pattern [AB has a [ without its ]"}},
      {"[LINE`]\nx\n", {f + "1: the pattern LINE` ends with a lone `"}},
      {"[LINE]\n; only a comment\n[ARC]\nx\n",
       {f + "1: the section [LINE] has no lines: its entities get the built-in tip"}},
      {"[LINE]\nx\n[line]\ny\n", {f + "3: the section [line] repeats the one at line 1 and is never used"}},
      {"[*]\nx\n[LINE]\ny\n", {f + "3: the section [LINE] is never used: [*] at line 1 takes every entity first"}},
      {"[*]\n$(lenght)\n", {f + "2: unknown function or field $(lenght)"}},
      {"[*]\n$(length\n", {f + "2: $(length is not closed: a ) is missing"}},
      {"[*]\n$(upper,\"abc)\n", {f + "2: a quoted text is not closed: a \" is missing"}},
      {"[*]\n$()\n", {f + "2: $() names no function or field"}},
      {"[*]\n$($(getvar,x),1)\n", {f + "2: the name after $( must be written out, not computed"}},
      {"[*]\n$(if,1)\n", {f + "2: $(if) takes 2 or 3 arguments, not 1"}},
      {"[*]\n$(eq,1,2,3)\n", {f + "2: $(eq) takes 2 arguments, not 3"}},
      {"[*]\n$(strlen)\n", {f + "2: $(strlen) takes 1 argument, not 0"}},
      {"[*]\n$(+,1,2,3,4,5,6,7,8,9,10)\n", {f + "2: $(+) takes 1 to 9 arguments, not 10"}},
      {"[*]\n$(/,1,0)\n", {f + "2: $(/): division by zero"}},
      {"[*]\n$(+,12 FT)\n", {f + "2: $(+): \"12 FT\" is not a number"}},
      {"[*]\n$(if,yes,a)\n", {f + "2: $(if): the condition \"yes\" is not a number"}},
      {"[*]\n$(substr,abc,0)\n", {f + "2: $(substr): the start must be 1 or more and the length 0 or more"}},
      {"[*]\n$(layer,raw)\n", {f + "2: $(layer) takes no arguments"}},
      {"[*]\n$(closed,2)\n", {f + "2: $(closed) takes raw or nothing: not \"2\""}},
      {"[*]\n$(length,feet)\n", {f + "2: $(length) takes raw, a mode, or a mode and a precision: not \"feet\""}},
      {"[*]\n$(length,2,2,2)\n", {f + "2: $(length) takes raw, a mode, or a mode and a precision: not 3 arguments"}},
      {"[*]\n$(length,6)\n", {f + "2: $(length): the mode must be 1 to 5, not 6"}},
      {"[*]\n$(angle,5)\n", {f + "2: $(angle): the mode must be 0 to 4, not 5"}},
      {"[*]\n$(length,2,9)\n", {f + "2: $(length): the precision must be 0 to 8, not \"9\""}},
      {"[*]\n$(attr)\n", {f + "2: $(attr) needs one tag: $(attr,TAG)"}},
      {"[*]\n$(attr,$(getvar,x))\n", {f + "2: the arguments of $(attr) must be written out, not computed"}},
      {"[*]\n$(xdata)\n", {f + "2: $(xdata) needs an application and may take an item: $(xdata,APP,n)"}},
      {"[*]\n$(xdata,APP,0)\n", {f + "2: $(xdata): the item must be a number from 1, not \"0\""}},
      {"[*]\n$(seg)\n", {f + "2: $(seg) takes one of length, angle, bearing, number, radius: not \"\""}},
      {"[*]\n$(sel,volume)\n", {f + "2: $(sel) takes one of count, length, area: not \"volume\""}},
      {"[*]\n$(fromlast,dist,raw,2)\n", {f + "2: $(fromlast,dist): raw takes nothing after it"}},
      {"[*]\n$(parent)\n", {f + "2: $(parent) needs a field of the block reference: $(parent,block)"}},
      {"[*]\n$(parent,sel,count)\n", {f + "2: $(parent,sel) is not a field of the block reference"}},
      {"[*]\n$(parent,length,9)\n", {f + "2: $(parent,length): the mode must be 1 to 5, not 9"}},
      {"[*]\n$(hide,now)\n", {f + "2: $(hide) takes no arguments"}},
      {"[*]\n$(eval,\"$(nosuch)\")\n", {f + "2: in the text of $(eval): unknown function or field $(nosuch)"}},
      {"[*]\nok\n\x01\n", {f + "3: the line holds a control character (0x01)"}},
      {"[*]\n" + std::string(kTemplateMaxLineBytes + 1, 'x') + "\n", {f + "2: the line is longer than 4096 bytes"}},
      {std::string(kTemplateMaxFileBytes + 1, ';'), {f + "1: the file is larger than 262144 bytes: it is not read"}},
      {"[LINE]\n$(lenght)\n$(radius\n[ARC]\n$(radius)\n",
       {f + "2: unknown function or field $(lenght)", f + "3: $(radius is not closed: a ) is missing"}},
  };
  for (const Case& c : cases) {
    TipTemplate t;
    Diagnostics d;
    EXPECT_FALSE(t.read("VISTREL.TIP", c.text, d)) << c.text.substr(0, 80);
    EXPECT_EQ(d.texts, c.said) << c.text.substr(0, 80);
    EXPECT_EQ(t.problemCount(), c.said.size());
  }
}

// A section with a problem gives the built-in tip; the sections around it
// still give theirs.
TEST(TipTemplates, ABrokenSectionFallsBackAlone) {
  TipTemplate t;
  Diagnostics d;
  t.read("office.tip", "[LINE]\nLength $(lenght)\n[ARC]\nArc $(radius)\n", d);
  ASSERT_EQ(d.texts, lines({"office.tip:2: unknown function or field $(lenght)"}));
  EXPECT_EQ(t.sectionCount(), 2u);
  EXPECT_EQ(t.unusableSectionCount(), 1u);
  FakeTemplateSource source;
  source.set(Id::kRadius, "10.00", 10);
  EXPECT_EQ(t.evaluate("LINE", "", source).kind, TipResult::Kind::kBuiltin);
  EXPECT_EQ(t.evaluate("ARC", "", source).lines, lines({"Arc 10.00"}));
  EXPECT_TRUE(source.asked == std::vector<Id>{Id::kRadius}) << "a broken section asks nothing";
}

// Nesting, expansion and work are bounded: what would run on without end is
// refused when read, or cut with DIESEL's $(++) when it depends on values.
TEST(TipTemplates, NestingExpansionAndWorkAreBounded) {
  auto nested = [](int levels) {
    std::string s;
    for (int i = 0; i < levels; ++i) s += "$(upper,";
    s += "x";
    for (int i = 0; i < levels; ++i) s += ")";
    return s;
  };
  Diagnostics d;
  TipTemplate t;
  EXPECT_TRUE(t.read("T", "[*]\n" + nested(kDieselMaxNesting) + "\n", d));
  EXPECT_FALSE(t.read("T", "[*]\n" + nested(kDieselMaxNesting + 1) + "\n", d));
  EXPECT_EQ(d.texts.back(), "T:2: $( nests more than 32 levels deep");
  // $(eval) of a written text that holds itself again, deeper each time.
  std::string evals = "x";
  for (int i = 0; i < 8; ++i) {
    std::string quoted;
    for (char c : evals) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    evals = "$(eval,\"" + quoted + "\")";
  }
  EXPECT_TRUE(t.read("T", "[*]\n" + evals + "\n", d)) << "8 levels of $(eval)";
  // $(eval) counts as a level of its own.
  EXPECT_TRUE(t.read("T", "[*]\n$(eval,\"" + nested(kDieselMaxNesting - 1) + "\")\n", d));
  EXPECT_FALSE(t.read("T", "[*]\n$(eval,\"" + nested(kDieselMaxNesting) + "\")\n", d));
  EXPECT_EQ(d.texts.back(), "T:2: in the text of $(eval): $( nests more than 32 levels deep");

  FakeTemplateSource source;
  // Values known only at hover time: long texts, and a variable that
  // evaluates itself twice over at every level, each time to a short text.
  source.set(Id::kText, std::string(5000, 'a'));
  source.setVariable("LONG", std::string(3000, 'b'));
  source.setVariable("TWICE", "$(strlen,$(eval,$(getvar,TWICE))$(eval,$(getvar,TWICE)))");
  source.setVariable("ALL", "x\nx\nx\nx\nx\nx\nx\nx\nx\nx");
  ASSERT_TRUE(t.read("T", "[*]\n<$(text)>\nnext\n", d));
  TipResult r = t.evaluate("TEXT", "", source);
  ASSERT_EQ(r.lines.size(), 2u);
  EXPECT_EQ(r.lines[0], "<" + std::string(kDieselMaxExpansion - 1, 'a') + "$(++)");
  EXPECT_EQ(r.lines[1], "next");

  ASSERT_TRUE(t.read("T", "[*]\n$(upper,$(getvar,LONG)$(getvar,LONG))\nnext\n", d));
  EXPECT_EQ(t.evaluate("TEXT", "", source).lines, lines({"$(++)", "next"}));

  ASSERT_TRUE(t.read("T", "[*]\n$(eval,$(getvar,TWICE))\nnever reached\n", d));
  r = t.evaluate("TEXT", "", source);
  ASSERT_EQ(r.kind, TipResult::Kind::kLines);
  ASSERT_EQ(r.lines.size(), 1u) << "the work ran out: the tip ends there";
  EXPECT_NE(r.lines[0].find("$(++)"), std::string::npos);

  ASSERT_TRUE(t.read("T", "[*]\n$(getvar,ALL)\n$(getvar,ALL)\n$(getvar,ALL)\n$(getvar,ALL)\n$(getvar,ALL)\n", d));
  r = t.evaluate("TEXT", "", source);
  ASSERT_EQ(r.lines.size(), kTemplateMaxTipLines);
  EXPECT_EQ(r.lines.back(), "x$(++)");
}

// The example file of the site plan reads without a problem, and gives the
// well's depth, the segment under the cursor and the selection's totals.
TEST(TipTemplates, TheSitePlanExampleReadsAndEvaluates) {
  std::ifstream in(VISTREL_SOURCE_DIR "/examples/tips/VISTREL.TIP", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  ASSERT_FALSE(text.str().empty());
  TipTemplate t = readClean(text.str());

  FakeTemplateSource source;
  source.set(Id::kHeader, "INSERT: Layer Utilities, ByLayer, Color ByLayer");
  source.set(Id::kBlock, "WELL");
  source.set(Id::kAttr, "120 FT", 0, "DEPTH");
  source.set(Id::kRotation, "N 60d0' E", 1.047);
  EXPECT_EQ(t.evaluate("INSERT", "WELL", source).lines, lines({"INSERT: Layer Utilities, ByLayer, Color ByLayer",
                                                               "  Well WELL, depth 120 FT  Rotation: N 60d0' E"}));

  source.set(Id::kHeader, "LWPOLYLINE: Layer Building, ByLayer, Color ByLayer");
  source.set(Id::kClosed, "Closed", 1);
  source.set(Id::kSegments, "4", 4);
  source.set(Id::kArea, "1200.00", 1200);
  source.set(Id::kSegNumber, "2", 2);
  source.set(Id::kSegLength, "30.00", 30);
  source.set(Id::kSegBearing, "N 0d0' E", 1.5708);
  source.set(Id::kSelCount, "3", 3);
  source.set(Id::kSelLength, "416.03", 416.03);
  source.set(Id::kSelArea, "1200.00", 1200);
  EXPECT_EQ(t.evaluate("LWPOLYLINE", "", source).lines,
            lines({"LWPOLYLINE: Layer Building, ByLayer, Color ByLayer", "  Closed, 4 segments",
                   "  Area: 1200.00 sq ft, R2.3=0.027548209366 ac", "  Segment 2 of 4: 30.00 at N 0d0' E",
                   "  Selected: 3 entities, 416.03 of curves, 1200.00 enclosed"}));
  EXPECT_EQ(t.evaluate("VIEWPORT", "", source).kind, TipResult::Kind::kHide);
}
