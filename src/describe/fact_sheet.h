// The facts one description found, kept by the name a tip template gives
// them. A description keeps them only when a template will ask: without
// one, the family operations write their lines and nothing else.
#pragma once

#include <string>

#include "templates/fields.h"

// One description's facts of the entity itself ($(length), $(layer)...).
class FactSheet {
 public:
  // How a fact's text is made: given, or from its number when a template
  // asks for it (a distance or an angle in the editor's units).
  enum class Format : unsigned char { kGiven, kDistance, kAngle };
  struct Entry {
    bool known = false;
    Format format = Format::kGiven;
    int angleUnits = -1;  // an angle's units (-1: the current ones)
    std::string text;     // as the tip shows it, when given
    double number = 0;    // for raw, and for a mode and precision
  };
  // The facts a sheet holds: every field up to the block's attributes.
  static constexpr size_t kSize = static_cast<size_t>(TemplateFieldId::kAttr);

  void note(TemplateFieldId id, std::string text, double number) {
    size_t i = static_cast<size_t>(id);
    if (i >= kSize) return;
    entries[i].known = true;
    entries[i].format = Format::kGiven;
    entries[i].text = std::move(text);
    entries[i].number = number;
  }
  // A number whose text is made only when asked for.
  void noteFormatted(TemplateFieldId id, Format format, double number, int angleUnits = -1) {
    size_t i = static_cast<size_t>(id);
    if (i >= kSize) return;
    entries[i].known = true;
    entries[i].format = format;
    entries[i].angleUnits = angleUnits;
    entries[i].number = number;
  }
  // The fact, or null when the description found none.
  const Entry* find(TemplateFieldId id) const {
    size_t i = static_cast<size_t>(id);
    return i < kSize && entries[i].known ? &entries[i] : nullptr;
  }

 private:
  Entry entries[kSize];
};
