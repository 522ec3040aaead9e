// The reader of tip template files and the evaluation of a section's lines.
#include "templates/tip_template.h"

#include <algorithm>
#include <cstdio>

#include "templates/ascii_text.h"

namespace {

bool isBlankText(std::string_view s) { return trimmed(s).empty(); }

// Where a heading's type pattern ends and its block pattern starts: the
// first colon outside a set and not taken as it is; npos when none.
size_t headingColon(std::string_view heading) {
  bool inSet = false;
  for (size_t i = 0; i < heading.size(); ++i) {
    char c = heading[i];
    if (c == '`') {
      ++i;
    } else if (inSet) {
      if (c == ']') inSet = false;
    } else if (c == '[') {
      inSet = true;
      if (i + 1 < heading.size() && heading[i + 1] == '~') ++i;
      if (i + 1 < heading.size() && heading[i + 1] == ']') ++i;  // a ] first in a set is a member
    } else if (c == ':') {
      return i;
    }
  }
  return std::string_view::npos;
}

// True when every entity takes the section: its type pattern is `*` and
// its block pattern, when it has one, too.
bool takesEveryEntity(const TipSection& s) {
  return s.headingValid && s.typePattern.matchesEverything() &&
         (!s.hasBlockPattern || s.blockPattern.matchesEverything());
}

// The reading of one file: its position, its sink and what it found.
class Reader {
 public:
  Reader(const std::string& file, TemplateDiagnosticSink& sink, std::vector<TipSection>& sections)
      : file(file), sink(sink), sections(sections) {}

  size_t problems = 0;

  void say(int line, std::string message) {
    ++problems;
    TemplateDiagnostic d;
    d.file = file;
    d.line = line;
    d.message = std::move(message);
    sink.report(d);
  }

  void read(std::string_view text) {
    if (text.size() > kTemplateMaxFileBytes) {
      say(1, "the file is larger than " + std::to_string(kTemplateMaxFileBytes) + " bytes: it is not read");
      return;
    }
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    int number = 0;
    bool strayTextSaid = false;
    while (!text.empty()) {
      size_t end = text.find('\n');
      std::string_view line = text.substr(0, end);
      text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
      ++number;
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      TipSection* section = sections.empty() ? nullptr : &sections.back();
      if (line.size() > kTemplateMaxLineBytes) {
        problemInSection(section, number,
                         "the line is longer than " + std::to_string(kTemplateMaxLineBytes) + " bytes");
        continue;
      }
      if (int c = controlCharacter(line); c >= 0) {
        char code[16];
        std::snprintf(code, sizeof code, "0x%02X", static_cast<unsigned>(c));
        problemInSection(section, number, std::string("the line holds a control character (") + code + ")");
        continue;
      }
      while (!line.empty() && isBlank(line.back())) line.remove_suffix(1);
      std::string_view content = trimmed(line);
      if (content.empty() || content.front() == ';') continue;
      if (line.front() == '[') {
        finishSection();
        if (sections.size() == kTemplateMaxSections) {
          say(number, "more than " + std::to_string(kTemplateMaxSections) +
                          " sections: this one and the rest of the file are not read");
          return;
        }
        heading(line, number);
        continue;
      }
      if (!section) {
        if (!strayTextSaid) say(number, "text outside a section: a section starts with a line such as [LINE] or [*]");
        strayTextSaid = true;
        continue;
      }
      TipSection::Line compiled{number, DieselExpr()};
      DieselError error;
      if (!compileDiesel(line, 0, compiled.expr, error)) {
        problemInSection(section, number, error.message);
        continue;
      }
      section->lines.push_back(std::move(compiled));
    }
    finishSection();
  }

 private:
  // The first byte of the line below a blank that is not a tab, or -1.
  static int controlCharacter(std::string_view line) {
    for (char c : line) {
      unsigned char u = static_cast<unsigned char>(c);
      if ((u < 0x20 && u != '\t') || u == 0x7F) return u;
    }
    return -1;
  }

  void problemInSection(TipSection* section, int line, std::string message) {
    say(line, std::move(message));
    if (section) section->usable = false;
  }

  // A section with no lines would give an empty tip: it gives the built-in one.
  void finishSection() {
    if (sections.empty() || finished == sections.size()) return;
    finished = sections.size();
    TipSection& s = sections.back();
    if (s.lines.empty() && s.usable) {
      say(s.line, "the section [" + s.heading + "] has no lines: its entities get the built-in tip");
      s.usable = false;
    }
  }

  void heading(std::string_view line, int number) {
    sections.emplace_back();
    keys.emplace_back();
    TipSection& s = sections.back();
    s.line = number;
    if (line.back() != ']') {
      s.heading = std::string(line.substr(1));
      s.usable = false;
      say(number, "a section line ends with ]: [LINE], [INSERT:WELL*] or [*]");
      return;
    }
    std::string_view inside = line.substr(1, line.size() - 2);
    s.heading = std::string(inside);
    size_t colon = headingColon(inside);
    std::string_view type = trimmed(inside.substr(0, colon));
    std::string_view block = colon == std::string_view::npos ? std::string_view() : trimmed(inside.substr(colon + 1));
    s.usable = false;
    if (!headingPattern(type, s.typePattern, number, "the section names no entity type: [LINE], [INSERT:WELL*] or [*]"))
      return;
    s.hasBlockPattern = colon != std::string_view::npos;
    if (s.hasBlockPattern &&
        !headingPattern(block, s.blockPattern, number, "the section names no block after the colon: [INSERT:WELL*]"))
      return;
    s.usable = true;
    s.headingValid = true;
    keys.back() = upperAscii(type) + (s.hasBlockPattern ? ":" + upperAscii(block) : "");
    neverUsed(s);
  }

  // One pattern of a heading compiled; false, and said, when it is missing
  // or no pattern.
  bool headingPattern(std::string_view text, WildcardPattern& pattern, int number, const char* missing) {
    std::string error;
    if (text.empty()) {
      say(number, missing);
      return false;
    }
    if (!pattern.compile(text, error)) {
      say(number, error);
      return false;
    }
    return true;
  }

  // A section after one with the same heading, or after one that takes
  // every entity, is never used: said, though it breaks nothing.
  void neverUsed(const TipSection& s) {
    for (size_t i = 0; i + 1 < sections.size(); ++i) {
      const TipSection& earlier = sections[i];
      if (earlier.headingValid && keys[i] == keys.back()) {
        say(s.line, "the section [" + s.heading + "] repeats the one at line " + std::to_string(earlier.line) +
                        " and is never used");
        return;
      }
      if (takesEveryEntity(earlier)) {
        say(s.line, "the section [" + s.heading + "] is never used: [" + earlier.heading + "] at line " +
                        std::to_string(earlier.line) + " takes every entity first");
        return;
      }
    }
  }

  const std::string& file;
  TemplateDiagnosticSink& sink;
  std::vector<TipSection>& sections;
  std::vector<std::string> keys;  // each valid heading folded, to find repeats (empty for the others)
  size_t finished = 0;            // sections checked for lines
};

// The lines of a text with line feeds in it, each without its feed.
void addLinesOf(std::vector<std::string>& lines, std::string_view text) {
  while (true) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    if (end == std::string_view::npos) return;
    text.remove_prefix(end + 1);
  }
}

// Adds the lines of one evaluated template line to the tip: a value may
// hold line feeds of its own (the built-in tip has several lines).
void addLines(std::vector<std::string>& lines, std::string&& text) {
  if (text.find('\n') == std::string::npos && (text.empty() || text.back() != '\r')) {
    lines.push_back(std::move(text));
    return;
  }
  std::string_view rest = text;
  addLinesOf(lines, rest);
}

}  // namespace

std::string TemplateDiagnostic::text() const { return file + ":" + std::to_string(line) + ": " + message; }

bool TipSection::matches(std::string_view typeName, std::string_view blockName) const {
  if (!typePattern.matches(typeName)) return false;
  return !hasBlockPattern || blockPattern.matches(blockName);
}

bool TipTemplate::read(const std::string& fileName, std::string_view text, TemplateDiagnosticSink& sink) {
  file = fileName;
  sections.clear();
  Reader reader(file, sink, sections);
  reader.read(text);
  problems = reader.problems;
  return problems == 0;
}

const TipSection* TipTemplate::sectionFor(std::string_view typeName, std::string_view blockName) const {
  for (const TipSection& s : sections) {
    if (s.headingValid && s.matches(typeName, blockName)) return &s;
  }
  return nullptr;
}

size_t TipTemplate::unusableSectionCount() const {
  size_t n = 0;
  for (const TipSection& s : sections) n += s.usable ? 0 : 1;
  return n;
}

TipResult TipTemplate::evaluate(std::string_view typeName, std::string_view blockName,
                                TemplateFieldSource& source) const {
  const TipSection* s = sectionFor(typeName, blockName);
  return s ? evaluateSection(*s, source) : TipResult();
}

TipResult TipTemplate::evaluateSection(const TipSection& section, TemplateFieldSource& source) {
  TipResult result;
  if (!section.usable) return result;
  result.lines.reserve(std::min(section.lines.size(), kTemplateMaxTipLines));
  DieselEvaluation evaluation(&source);
  for (const TipSection::Line& line : section.lines) {
    evaluation.startLine();
    std::string text;
    text.reserve(96);  // a tip line's usual length: one allocation, not several
    evaluation.evaluate(line.expr, text);
    if (evaluation.hidden) {
      result.kind = TipResult::Kind::kHide;
      result.lines.clear();
      return result;
    }
    bool cut = evaluation.overflowed || evaluation.exhausted;
    if (cut) text += "$(++)";
    // A line whose fields all came out empty says nothing: left out.
    bool empty = isBlankText(text) || (evaluation.fieldsAsked > 0 && evaluation.fieldsGivingText == 0);
    if (!cut && empty) continue;
    addLines(result.lines, std::move(text));
    if (result.lines.size() > kTemplateMaxTipLines) {
      result.lines.resize(kTemplateMaxTipLines);
      result.lines.back() += "$(++)";
      break;
    }
    if (evaluation.exhausted) break;
  }
  if (!result.lines.empty()) result.kind = TipResult::Kind::kLines;
  return result;
}
