// Text loading, the string slots and the first-use text sets.
#include "resources/texts.h"

#include <cstdio>
#include <vector>

#include "shell/state.h"

namespace {

// Whether the id lies between first and last, both included.
bool inRange(TextId id, TextId first, TextId last) {
  return unsigned(id) >= unsigned(first) && unsigned(id) <= unsigned(last);
}

// One past the highest id that has a slot.
constexpr unsigned kSlotCount = unsigned(TextId::kElevation) + 1;

std::string* slotTable() {
  static std::string slots[kSlotCount];
  return slots;
}

const std::string kEmpty;

}  // namespace

std::string configPrefix;

std::string decimalText(long value) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "%ld", value);
  return buf;
}

std::string loadText(TextId id) {
  // Straight from the module's own instance: a search of the UI class
  // library's resource chain would try the current resources first, and
  // the LISP function runs while the editor's are current, whose table may
  // have a block of the same number.
  UINT number = UINT(id);
  // LoadStringA cannot tell the length in advance: grow until it fits.
  std::vector<char> buf(256);
  for (;;) {
    int n = LoadStringA(moduleInstance, number, buf.data(), int(buf.size()));
    if (n <= 0) return std::string();
    if (size_t(n) < buf.size() - 1) return std::string(buf.data(), size_t(n));
    buf.resize(buf.size() * 2);
  }
}

std::string loadTextForLanguage(TextId id, HINSTANCE module, WORD language) {
  std::string result;
  UINT number = UINT(id);
  LPCSTR block = MAKEINTRESOURCEA(number / 16 + 1);
  HRSRC found = FindResourceExA(module, RT_STRING, block, language);
  if (!found) found = FindResourceA(module, block, RT_STRING);
  if (!found) return result;
  DWORD size = SizeofResource(module, found);
  if (size == 0) return result;
  std::vector<char> buf(size_t(size), 0);
  int n = LoadStringA(module, number, buf.data(), int(buf.size()));
  if (n > 0) result.assign(buf.data(), size_t(n));
  return result;
}

bool hasSlot(TextId id) {
  return id == TextId::kLuprecVariable || id == TextId::kLunitsVariable || id == TextId::kAunitsVariable ||
         inRange(id, TextId::kColorWord, TextId::kByBlockLinetype) ||
         inRange(id, TextId::kComma, TextId::kCloseParenthesis) || inRange(id, TextId::kHeaderLine, TextId::kElevation);
}

const std::string& slot(TextId id) { return hasSlot(id) ? slotTable()[unsigned(id)] : kEmpty; }

void fillStringSlots() {
  for (unsigned n = 0; n < kSlotCount; ++n)
    if (hasSlot(TextId(n))) slotTable()[n] = loadText(TextId(n));
}

void clearStringSlots() {
  for (unsigned n = 0; n < kSlotCount; ++n) slotTable()[n].clear();
}

FirstUseTexts::FirstUseTexts(TextId firstId, TextId lastId)
    : first(unsigned(firstId)), last(unsigned(lastId)), loaded(false) {}

void FirstUseTexts::ensureLoaded() {
  if (loaded) return;
  for (unsigned n = first; n <= last && n - first < kCapacity; ++n) texts[n - first] = loadText(TextId(n));
  loaded = true;
}

const std::string& FirstUseTexts::get(TextId id) const {
  unsigned n = unsigned(id);
  if (n < first || n > last || n - first >= kCapacity) return kEmpty;
  return texts[n - first];
}
