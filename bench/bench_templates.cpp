// The cost of a templated tip without the facts: a template compiled once,
// evaluated for a line against a source whose facts are ready, timed
// beside the same lines built with plain string appends from the same
// source, and beside reading the file again for every tip; and the most a
// tip may cost, when a template runs into the bound of its work. Prints the
// ratios of the medians.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/median_reporter.h"
#include "templates/tip_template.h"

namespace {

// Facts from an array by field id, as cheap as a source can be: what is
// timed is the template, not the facts.
class ReadySource final : public TemplateFieldSource {
 public:
  ReadySource() {
    set(TemplateFieldId::kHeader, "LINE: Layer Property, ByLayer, Color ByLayer");
    set(TemplateFieldId::kLength, "120.93", 120.93);
    set(TemplateFieldId::kBearing, "N 82d52' E", 1.4463);
    set(TemplateFieldId::kStation, "47.25", 47.25);
    set(TemplateFieldId::kSelCount, "3", 3);
    set(TemplateFieldId::kSelLength, "416.03", 416.03);
  }
  bool fact(const TemplateFactQuery& q, TemplateFact& out) override {
    const Slot& s = slots[static_cast<size_t>(q.field)];
    if (!s.present) return false;
    out.text = s.fact.text;
    out.number = s.fact.number;
    return true;
  }
  bool rtos(double, int, int, std::string& text) override { return text.assign("0"), true; }
  bool angtos(double, int, int, std::string& text) override { return text.assign("0"), true; }
  // One variable, which evaluates itself twice over at every level.
  bool getvar(const std::string& name, std::string& text) override {
    if (name != "TWICE") return false;
    text = "$(strlen,$(eval,$(getvar,TWICE))$(eval,$(getvar,TWICE)))";
    return true;
  }

 private:
  struct Slot {
    bool present = false;
    TemplateFact fact;
  };
  void set(TemplateFieldId id, const char* text, double number = 0) {
    slots[static_cast<size_t>(id)] = Slot{true, TemplateFact{text, number}};
  }
  std::array<Slot, static_cast<size_t>(TemplateFieldId::kSelArea) + 1> slots;
};

// The site plan's template: the line's section comes after two others.
const char* const kTemplate =
    "; the site plan\n"
    "[INSERT:WELL*]\n"
    "$(header)\n"
    "  Well $(block): depth $(attr,DEPTH)\n"
    "[LWPOLYLINE]\n"
    "$(header)\n"
    "  Segment $(seg,number): $(seg,length) at $(seg,bearing)\n"
    "[LINE]\n"
    "$(header)\n"
    "  Length: $(length)  Bearing: $(bearing)\n"
    "  Station: $(station)  Radius: $(radius)\n"
    "$(if,$(>,$(sel,count,raw),1),  Selection: $(sel,count) entities $(sel,length) long)\n"
    "[*]\n"
    "$(default)\n";

class QuietSink final : public TemplateDiagnosticSink {
 public:
  void report(const TemplateDiagnostic&) override {}
};

// A fact's text appended, as the plain builder asks for it.
bool appendFact(TemplateFieldSource& source, TemplateFieldId id, TemplateFact& fact, std::string& out) {
  TemplateFactQuery q{id, nullptr, 0, false};
  if (!source.fact(q, fact)) return false;
  out += fact.text;
  return !fact.text.empty();
}

// The same lines as the template's [LINE] section, written out by hand.
std::vector<std::string> plainLines(std::string_view type, TemplateFieldSource& source) {
  std::vector<std::string> lines;
  if (type != "LINE") return lines;
  TemplateFact fact;
  std::string line;
  if (appendFact(source, TemplateFieldId::kHeader, fact, line)) lines.push_back(line);
  line = "  Length: ";
  bool any = appendFact(source, TemplateFieldId::kLength, fact, line);
  line += "  Bearing: ";
  any = appendFact(source, TemplateFieldId::kBearing, fact, line) || any;
  if (any) lines.push_back(line);
  line = "  Station: ";
  any = appendFact(source, TemplateFieldId::kStation, fact, line);
  line += "  Radius: ";
  any = appendFact(source, TemplateFieldId::kRadius, fact, line) || any;
  if (any) lines.push_back(line);
  TemplateFactQuery q{TemplateFieldId::kSelCount, nullptr, 0, false};
  if (source.fact(q, fact) && fact.number > 1) {
    line = "  Selection: " + fact.text + " entities ";
    appendFact(source, TemplateFieldId::kSelLength, fact, line);
    lines.push_back(line + " long");
  }
  return lines;
}

void BM_PlainStrings(benchmark::State& state) {
  ReadySource source;
  for (auto _ : state) benchmark::DoNotOptimize(plainLines("LINE", source));
}

void BM_CompiledTemplate(benchmark::State& state) {
  ReadySource source;
  QuietSink sink;
  TipTemplate t;
  t.read("VISTREL.TIP", kTemplate, sink);
  if (t.evaluate("LINE", "", source).lines != plainLines("LINE", source)) {
    state.SkipWithError("the template and the plain strings give different lines");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(t.evaluate("LINE", "", source));
}

void BM_ReadEveryTime(benchmark::State& state) {
  ReadySource source;
  QuietSink sink;
  for (auto _ : state) {
    TipTemplate t;
    t.read("VISTREL.TIP", kTemplate, sink);
    benchmark::DoNotOptimize(t.evaluate("LINE", "", source));
  }
}

// The most a tip may cost: a template that runs until its work is spent.
void BM_WorkBoundReached(benchmark::State& state) {
  ReadySource source;
  QuietSink sink;
  TipTemplate t;
  t.read("VISTREL.TIP", "[*]\n$(eval,$(getvar,TWICE))\n", sink);
  for (auto _ : state) benchmark::DoNotOptimize(t.evaluate("LINE", "", source));
}

BENCHMARK(BM_PlainStrings)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_CompiledTemplate)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_ReadEveryTime)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_WorkBoundReached)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  MedianReporter reporter;
  if (!runBenchmarks(argc, argv, reporter)) return 1;
  double plain = reporter.median("BM_PlainStrings"), compiled = reporter.median("BM_CompiledTemplate"),
         reread = reporter.median("BM_ReadEveryTime");
  if (plain > 0 && compiled > 0)
    std::printf("compiled template: %.2fx the plain strings (%.0f ns against %.0f ns)\n", compiled / plain, compiled,
                plain);
  if (compiled > 0 && reread > 0)
    std::printf("reading the file for every tip: %.1fx the compiled template (%.0f ns)\n", reread / compiled, reread);
  benchmark::Shutdown();
  return 0;
}
