// What the template fuzz target holds its input to, shared with the
// regression test that replays the inputs it once broke: the bytes as a
// tip template file, read, then evaluated for a few entities against a
// source that knows every field. Answers false where the target would stop
// with a crash.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "templates/tip_template.h"
#include "tests/support/template_source.h"

namespace vistrel::fuzz {

// Counts what a read says and checks its shape: the file's name, a line
// from 1, a message.
class CheckedDiagnostics final : public TemplateDiagnosticSink {
 public:
  void report(const TemplateDiagnostic& d) override {
    ++count;
    std::string text = d.text();
    if (d.line < 1 || d.message.empty() || text.rfind("fuzz.tip:", 0) != 0) wellFormed = false;
  }
  size_t count = 0;
  bool wellFormed = true;
};

// A source that answers every field, with texts that hold what a drawing
// may: line feeds, DIESEL, printf directives; and variables that evaluate
// themselves.
inline FakeTemplateSource everyFieldSource() {
  FakeTemplateSource s;
  size_t count = 0;
  const TemplateFieldInfo* fields = templateFields(count);
  for (size_t i = 0; i < count; ++i) {
    TemplateFieldId id = fields[i].id;
    std::string text = std::string(fields[i].name) + " %s %n $(getvar,SELF)";
    s.set(id, text, static_cast<double>(i) * 1.25);
    s.set(id, "parent " + text, static_cast<double>(i), "", 0, true);
  }
  s.set(TemplateFieldId::kDefault, "LINE: Layer 0, ByLayer, Color ByLayer\n  Length: 1.00\n");
  s.set(TemplateFieldId::kAttr, "120 FT", 0, "DEPTH");
  s.set(TemplateFieldId::kXdata, "https://example.org", 0, "PE_URL", 1);
  s.setVariable("SELF", "$(eval,$(getvar,SELF))$(eval,$(getvar,SELF))");
  s.setVariable("COUNT", "$(strlen,$(eval,$(getvar,COUNT))$(eval,$(getvar,COUNT)))");
  s.setVariable("LUPREC", "2");
  return s;
}

// A tip as the integration would show it: lines within their bounds, none
// when hidden or built in.
inline bool resultHolds(const TipResult& r) {
  if (r.kind != TipResult::Kind::kLines) return r.lines.empty();
  if (r.lines.empty() || r.lines.size() > kTemplateMaxTipLines) return false;
  for (const std::string& line : r.lines)
    if (line.size() > kDieselMaxExpansion + 2 * std::string_view("$(++)").size()) return false;
  return true;
}

inline bool sameResult(const TipResult& a, const TipResult& b) { return a.kind == b.kind && a.lines == b.lines; }

// The bytes as they are, and as the lines of one [*] section.
inline bool templateHolds(const std::string& text) {
  const struct {
    const char* type;
    const char* block;
  } entities[] = {{"LINE", ""}, {"INSERT", "WELL"}, {"TEXT", ""}};
  FakeTemplateSource source = everyFieldSource();
  for (const std::string& file : {text, "[*]\n" + text}) {
    TipTemplate t;
    CheckedDiagnostics said;
    bool clean = t.read("fuzz.tip", file, said);
    if (!said.wellFormed || clean != (said.count == 0) || said.count != t.problemCount()) return false;
    for (const auto& e : entities) {
      source.asked.clear();
      TipResult r = t.evaluate(e.type, e.block, source);
      if (!resultHolds(r)) return false;
      // Nothing of one evaluation leaks into the next.
      if (!sameResult(r, t.evaluate(e.type, e.block, source))) return false;
    }
  }
  return true;
}

}  // namespace vistrel::fuzz
