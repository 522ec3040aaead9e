// The substitute shell's dropped files: a window accepts them, a drop posts
// WM_DROPFILES with a handle that names the files until DragFinish.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "host/win32.h"
#include "sim/core/world.h"
#include "sim/platform/control.h"
#include "sim/substitute/internal.h"

namespace sim::win {
namespace {

struct Drops {
  std::map<uintptr_t, std::vector<std::string>> live;  // by handle
  std::vector<HWND> accepting;
  uintptr_t next = 0x70010;
};

Drops& ds() {
  static Drops& d = *new Drops();  // outlives static destruction
  return d;
}

[[maybe_unused]] const bool registered = (onReset([] { ds() = Drops(); }), true);

}  // namespace

bool dropFiles(HWND hwnd, const std::vector<std::string>& paths) {
  Drops& d = ds();
  bool accepts = false;
  for (HWND h : d.accepting) accepts = accepts || h == hwnd;
  if (!IsWindow(hwnd) || !accepts || paths.empty()) return false;
  uintptr_t handle = d.next;
  d.next += 2;
  d.live[handle] = paths;
  return PostMessageA(hwnd, WM_DROPFILES, WPARAM(handle), 0) != 0;
}

}  // namespace sim::win

using namespace sim::win;

extern "C" {

void WINAPI DragAcceptFiles(HWND hwnd, BOOL accept) {
  auto& a = ds().accepting;
  a.erase(std::remove(a.begin(), a.end(), hwnd), a.end());
  if (accept && IsWindow(hwnd)) a.push_back(hwnd);
}

// 0xFFFFFFFF asks how many files there are; a null buffer how long a name is.
UINT WINAPI DragQueryFileA(HDROP drop, UINT index, LPSTR out, UINT size) {
  auto it = ds().live.find(uintptr_t(drop));
  if (it == ds().live.end()) return 0;
  const std::vector<std::string>& files = it->second;
  if (index == 0xFFFFFFFF) return UINT(files.size());
  if (index >= files.size()) return 0;
  const std::string& name = files[index];
  if (!out || size == 0) return UINT(name.size());
  size_t n = std::min<size_t>(name.size(), size - 1);
  name.copy(out, n);
  out[n] = 0;
  return UINT(n);
}

void WINAPI DragFinish(HDROP drop) { ds().live.erase(uintptr_t(drop)); }

}  // extern "C"
