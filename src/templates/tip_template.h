// TipTemplate: a tip template file (VISTREL.TIP) read and compiled once,
// then evaluated for each entity described. The file holds sections, each
// a line such as [LINE], [INSERT:WELL*] (a block-name pattern after the
// colon) or [*], followed by the lines of its tip; `;` starts a comment
// line. The first section whose patterns match the entity gives its tip.
// Problems are said once, when the file is read, as FILE:LINE: message; a
// section with a problem gives the built-in tip instead.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "templates/diesel.h"
#include "templates/fields.h"
#include "templates/wildcard.h"

// The bounds of a template file.
constexpr size_t kTemplateMaxFileBytes = 262144;
constexpr size_t kTemplateMaxLineBytes = 4096;
constexpr size_t kTemplateMaxSections = 1000;
// The most lines one tip shows.
constexpr size_t kTemplateMaxTipLines = 40;

// One problem of a template file.
struct TemplateDiagnostic {
  std::string file;
  int line = 0;
  std::string message;
  // FILE:LINE: message
  std::string text() const;
};

// Where the problems of a file go as it is read.
class TemplateDiagnosticSink {
 public:
  virtual void report(const TemplateDiagnostic& diagnostic) = 0;

 protected:
  ~TemplateDiagnosticSink() = default;
};

// What a template makes of one entity.
struct TipResult {
  enum class Kind : unsigned char {
    kBuiltin,  // the module's own tip: no section matched, or it has a problem, or gave no line
    kHide,     // no tip at all: $(hide)
    kLines,    // the tip's lines
  };
  Kind kind = Kind::kBuiltin;
  std::vector<std::string> lines;
};

// One section of the file.
struct TipSection {
  int line = 0;         // of its [ ] line
  std::string heading;  // the text between [ and ]
  WildcardPattern typePattern;
  bool hasBlockPattern = false;
  WildcardPattern blockPattern;
  bool headingValid = false;  // its heading is a pattern: entities may take it
  bool usable = true;         // its heading is a pattern and its lines compiled
  struct Line {
    int line;
    DieselExpr expr;
  };
  std::vector<Line> lines;
  // True when an entity of that DXF type (and block name, for a block
  // reference; empty for others) takes this section.
  bool matches(std::string_view typeName, std::string_view blockName) const;
};

class TipTemplate {
 public:
  // Reads and compiles the text of a template file, the one before it
  // forgotten; each problem goes to `sink` once. True when there was none.
  bool read(const std::string& fileName, std::string_view text, TemplateDiagnosticSink& sink);
  // The section an entity takes, or none.
  const TipSection* sectionFor(std::string_view typeName, std::string_view blockName) const;
  // The tip of an entity: its section's lines evaluated against `source`.
  TipResult evaluate(std::string_view typeName, std::string_view blockName, TemplateFieldSource& source) const;
  // The same for a section already found.
  static TipResult evaluateSection(const TipSection& section, TemplateFieldSource& source);

  const std::string& fileName() const { return file; }
  size_t sectionCount() const { return sections.size(); }
  size_t unusableSectionCount() const;
  size_t problemCount() const { return problems; }

 private:
  std::string file;
  std::vector<TipSection> sections;
  size_t problems = 0;
};
