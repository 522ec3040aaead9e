// The facts one description found, kept by the name a tip template gives
// them. A description keeps them only when a template will ask: without
// one, the family operations write their lines and nothing else.
#pragma once

#include <string>

#include "templates/fields.h"

// One description's facts of the entity itself ($(length), $(layer)...).
class FactSheet {
 public:
  struct Entry {
    bool known = false;
    std::string text;   // as the tip shows it
    double number = 0;  // for raw, and for a mode and precision
  };
  // The facts a sheet holds: every field up to the block's attributes.
  static constexpr size_t kSize = static_cast<size_t>(TemplateFieldId::kAttr);

  void note(TemplateFieldId id, std::string text, double number) {
    size_t i = static_cast<size_t>(id);
    if (i >= kSize) return;
    entries[i].known = true;
    entries[i].text = std::move(text);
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
