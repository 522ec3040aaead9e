// The substitute's menus: menu bars and their pop-up menus of command items,
// as a window's frame shows them and as their owner asks about them.
// The Win32 backend has no file of this: the real user32 keeps its menus.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/win32.h"
#include "sim/core/world.h"
#include "sim/substitute/internal.h"

namespace sim::win {
namespace {

struct Item {
  UINT flags;
  UINT_PTR id;  // a command, or the pop-up menu for MF_POPUP
  std::string text;
};

struct Menu {
  bool popup;
  std::vector<Item> items;
};

struct Menus {
  std::map<uintptr_t, std::unique_ptr<Menu>> menus;
  uintptr_t next = 0x60010;
};

Menus& ms() {
  static Menus& m = *new Menus();  // outlives static destruction
  return m;
}

[[maybe_unused]] const bool registered = (onReset([] { ms() = Menus(); }), true);

Menu* find(HMENU h) {
  auto it = ms().menus.find(uintptr_t(h));
  return it == ms().menus.end() ? nullptr : it->second.get();
}

HMENU make(bool popup) {
  HMENU h = reinterpret_cast<HMENU>(ms().next);
  ms().next += 2;
  ms().menus[uintptr_t(h)] = std::make_unique<Menu>(Menu{popup, {}});
  return h;
}

// The item a command or a position names.
const Item* itemOf(const Menu* m, UINT which, UINT flags) {
  if (!m) return nullptr;
  if (flags & MF_BYPOSITION) return which < m->items.size() ? &m->items[which] : nullptr;
  for (const Item& i : m->items) {
    if (!(i.flags & MF_POPUP) && i.id == which) return &i;
    if (i.flags & MF_POPUP)
      if (const Item* inner = itemOf(find(reinterpret_cast<HMENU>(i.id)), which, flags)) return inner;
  }
  return nullptr;
}

}  // namespace

std::vector<std::string> menuBarItems(HMENU menu) {
  std::vector<std::string> out;
  if (Menu* m = find(menu))
    for (const Item& i : m->items)
      if (!(i.flags & MF_SEPARATOR)) out.push_back(i.text);
  return out;
}

}  // namespace sim::win

using namespace sim::win;

extern "C" {

HMENU WINAPI CreateMenu(void) { return make(false); }
HMENU WINAPI CreatePopupMenu(void) { return make(true); }

BOOL WINAPI AppendMenuA(HMENU menu, UINT flags, UINT_PTR id, LPCSTR text) {
  Menu* m = find(menu);
  if (!m || ((flags & MF_POPUP) && !find(reinterpret_cast<HMENU>(id)))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  m->items.push_back(Item{flags, id, (flags & MF_SEPARATOR) || !text ? std::string() : std::string(text)});
  return TRUE;
}

// A menu goes with the pop-up menus in it.
BOOL WINAPI DestroyMenu(HMENU menu) {
  Menu* m = find(menu);
  if (!m) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::vector<Item> items = m->items;
  ms().menus.erase(uintptr_t(menu));
  for (const Item& i : items)
    if (i.flags & MF_POPUP) DestroyMenu(reinterpret_cast<HMENU>(i.id));
  return TRUE;
}

int WINAPI GetMenuItemCount(HMENU menu) {
  Menu* m = find(menu);
  return m ? int(m->items.size()) : -1;
}

UINT WINAPI GetMenuItemID(HMENU menu, int pos) {
  Menu* m = find(menu);
  if (!m || pos < 0 || size_t(pos) >= m->items.size()) return UINT(-1);
  const Item& i = m->items[size_t(pos)];
  return (i.flags & MF_POPUP) ? UINT(-1) : UINT(i.id);
}

HMENU WINAPI GetSubMenu(HMENU menu, int pos) {
  Menu* m = find(menu);
  if (!m || pos < 0 || size_t(pos) >= m->items.size() || !(m->items[size_t(pos)].flags & MF_POPUP)) return nullptr;
  return reinterpret_cast<HMENU>(m->items[size_t(pos)].id);
}

int WINAPI GetMenuStringA(HMENU menu, UINT which, LPSTR out, int max, UINT flags) {
  const Item* i = itemOf(find(menu), which, flags);
  if (!i) return 0;
  if (!out || max <= 0) return int(i->text.size());
  size_t n = std::min(i->text.size(), size_t(max - 1));
  i->text.copy(out, n);
  out[n] = 0;
  return int(n);
}

}  // extern "C"
