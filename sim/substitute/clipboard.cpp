// The substitute clipboard and the global memory a text reaches it in. As
// on Windows, the clipboard is opened by one window at a time, emptied to
// be owned, and takes a movable block that is then its own; a block not
// handed over is the program's until GlobalFree, and counted until then.
#include <cstdlib>
#include <cstring>
#include <map>

#include "host/win32.h"
#include "sim/core/world.h"
#include "sim/platform/clipboard.h"

namespace {

struct Block {
  std::string bytes;
  int locks = 0;
};

struct ClipboardState {
  std::map<void*, Block*> blocks;  // blocks of the program, by handle
  bool open = false;
  bool emptiedSinceOpen = false;
  bool hasText = false;
  std::string text;
};

ClipboardState& state() {
  static ClipboardState& s = *new ClipboardState();  // outlives static destruction
  return s;
}

Block* blockOf(HGLOBAL h) {
  auto it = state().blocks.find(h);
  return it == state().blocks.end() ? nullptr : it->second;
}

void forget() {
  ClipboardState& s = state();
  for (auto& [handle, block] : s.blocks) delete block;
  s.blocks.clear();
  s.open = s.emptiedSinceOpen = s.hasText = false;
  s.text.clear();
}

[[maybe_unused]] const bool registered = (sim::onReset(forget), true);

}  // namespace

HGLOBAL WINAPI GlobalAlloc(UINT /*flags*/, size_t size) {
  sim::logCall("GlobalAlloc");
  if (sim::shouldFail("GlobalAlloc")) return nullptr;
  auto* b = new Block();
  b->bytes.assign(size, '\0');
  state().blocks[b] = b;
  sim::acquire(sim::Res::GlobalMemory);
  return b;
}

LPVOID WINAPI GlobalLock(HGLOBAL h) {
  Block* b = blockOf(h);
  if (!b) return nullptr;
  ++b->locks;
  return b->bytes.empty() ? nullptr : &b->bytes[0];
}

BOOL WINAPI GlobalUnlock(HGLOBAL h) {
  Block* b = blockOf(h);
  if (!b || b->locks == 0) return FALSE;
  return --b->locks > 0;
}

HGLOBAL WINAPI GlobalFree(HGLOBAL h) {
  Block* b = blockOf(h);
  if (!b) return h;
  state().blocks.erase(h);
  delete b;
  sim::release(sim::Res::GlobalMemory);
  return nullptr;
}

BOOL WINAPI OpenClipboard(HWND /*owner*/) {
  sim::logCall("OpenClipboard");
  ClipboardState& s = state();
  if (s.open || sim::shouldFail("OpenClipboard")) return FALSE;
  s.open = true;
  s.emptiedSinceOpen = false;
  return TRUE;
}

BOOL WINAPI EmptyClipboard(void) {
  ClipboardState& s = state();
  if (!s.open) return FALSE;
  s.hasText = false;
  s.text.clear();
  s.emptiedSinceOpen = true;
  return TRUE;
}

HANDLE WINAPI SetClipboardData(UINT format, HANDLE memory) {
  sim::logCall("SetClipboardData");
  ClipboardState& s = state();
  Block* b = blockOf(memory);
  // Only the owner (who emptied it) puts data on an open clipboard.
  if (!s.open || !s.emptiedSinceOpen || format != CF_TEXT || !b || sim::shouldFail("SetClipboardData")) return nullptr;
  // The text ends at its first zero, within the block.
  s.text.assign(b->bytes.c_str(), strnlen(b->bytes.c_str(), b->bytes.size()));
  s.hasText = true;
  // The clipboard owns the block now.
  s.blocks.erase(memory);
  delete b;
  sim::release(sim::Res::GlobalMemory);
  return memory;
}

HANDLE WINAPI GetClipboardData(UINT format) {
  ClipboardState& s = state();
  if (!s.open || format != CF_TEXT || !s.hasText) return nullptr;
  return &s.text;
}

BOOL WINAPI CloseClipboard(void) {
  ClipboardState& s = state();
  if (!s.open) return FALSE;
  s.open = false;
  return TRUE;
}

namespace sim::win {

bool clipboardText(std::string& text) {
  ClipboardState& s = state();
  if (!s.hasText) return false;
  text = s.text;
  return true;
}

}  // namespace sim::win
