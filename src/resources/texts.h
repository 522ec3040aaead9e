// The module's texts: loading by string id, the slots filled at start-up,
// and the texts that their users load once on first use.
#pragma once

#include <string>

#include "host/win32.h"
#include "resources/text_ids.h"

// The string with that id from the module's own string table, whatever
// resources are current; empty when missing.
std::string loadText(TextId id);
// The string from `module`'s table, its block looked for in `language`
// first and then in any language; 0 stands for the thread's UI language.
std::string loadTextForLanguage(TextId id, HINSTANCE module, WORD language);

// A whole number in decimal, as printf's "%ld" writes it.
std::string decimalText(long value);

// The slots: one global text per id that has one, empty until
// fillStringSlots; every other id reads as the empty text.
bool hasSlot(TextId id);
const std::string& slot(TextId id);
void fillStringSlots();
// Empties the slots again, as a fresh load of the module has them (for
// tests that start the module more than once in one process).
void clearStringSlots();

// Prefix of the editor's configuration keys, set at module load.
extern std::string configPrefix;

// The ids first to last, loaded together on first use and kept until unload.
class FirstUseTexts {
 public:
  FirstUseTexts(TextId first, TextId last);
  // Loads the set unless it was loaded before.
  void ensureLoaded();
  bool isLoaded() const { return loaded; }
  // The text of an id of the set; empty for any other id.
  const std::string& get(TextId id) const;

 private:
  static constexpr unsigned kCapacity = 32;
  unsigned first;
  unsigned last;
  bool loaded;
  std::string texts[kCapacity];
};
