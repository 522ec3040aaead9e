// The editor's main frame as a person of its era meets it: a title naming
// the drawing, a small menu bar whose commands are typed into the command
// line as the editor's menus type theirs, drawings dropped on it opened the
// same way, and a status bar with the cursor's coordinates in the drawing's
// units.
#include <string>
#include <vector>

#include "host/win32.h"
#include "sim/core/editor/cmdline.h"
#include "sim/core/editor/editor.h"
#include "sim/core/editor/internal.h"
#include "sim/core/editor/view.h"
#include "sim/core/world.h"
#include "sim/platform/screen.h"

namespace sim::editor {
namespace {

struct FrameState {
  std::string drawing = "Drawing.dxf";  // the name in the title
  std::string coordinates;              // what the status bar shows
};

FrameState& fs() {
  static FrameState& s = *new FrameState();  // outlives static destruction
  return s;
}

[[maybe_unused]] const bool registered = (onReset([] { fs() = FrameState(); }), true);

// Types a menu's command: a question waiting is cancelled first, as the
// editor's menus cancel what runs before their command starts.
void typeCommand(const std::vector<std::string>& lines) {
  std::vector<std::string> typed(size_t(activeCommandDepth()), kEscape);
  typed.insert(typed.end(), lines.begin(), lines.end());
  queueLines(typed);
}

bool isDxf(const std::string& path) {
  if (path.size() < 4) return false;
  std::string ext = path.substr(path.size() - 4);
  for (char& c : ext) c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return ext == ".dxf";
}

}  // namespace

std::string frameTitle() { return "Vistrel editor - [" + fs().drawing + "]"; }

void setDrawingName(const std::string& path) {
  size_t cut = path.find_last_of("/\\:");
  std::string name = cut == std::string::npos ? path : path.substr(cut + 1);
  fs().drawing = name.empty() ? "Drawing.dxf" : name;
  if (HWND main = mainWindowIfMade()) SetWindowTextA(main, frameTitle().c_str());
}

HMENU makeFrameMenu() {
  HMENU file = CreatePopupMenu();
  AppendMenuA(file, MF_STRING, kMenuOpen, "&Open...");
  AppendMenuA(file, MF_SEPARATOR, 0, nullptr);
  AppendMenuA(file, MF_STRING, kMenuExit, "E&xit");
  HMENU view = CreatePopupMenu();
  AppendMenuA(view, MF_STRING, kMenuZoomExtents, "Zoom &Extents");
  AppendMenuA(view, MF_STRING, kMenuZoomPrevious, "Zoom &Previous");
  HMENU bar = CreateMenu();
  AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
  AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(view), "&View");
  return bar;
}

bool frameCommand(UINT id) {
  switch (id) {
    case kMenuOpen: {
      std::string path;
      switch (sim::win::chooseDrawingToOpen(mainWindow(), path)) {
        case sim::win::FileChoice::kChosen: typeCommand({"OPEN", path}); break;
        case sim::win::FileChoice::kNoDialog: typeCommand({"OPEN"}); break;
        case sim::win::FileChoice::kCancelled: break;
      }
      return true;
    }
    case kMenuExit: typeCommand({"QUIT"}); return true;
    case kMenuZoomExtents: typeCommand({"ZOOM", "E"}); return true;
    case kMenuZoomPrevious: typeCommand({"ZOOM", "P"}); return true;
    default: return false;
  }
}

void acceptDroppedFiles(HWND hwnd) { DragAcceptFiles(hwnd, TRUE); }

void filesDropped(HDROP drop) {
  // The first drawing among them is opened; the others are left, as the
  // editor opens one drawing at a time.
  UINT count = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
  for (UINT i = 0; i < count; ++i) {
    UINT length = DragQueryFileA(drop, i, nullptr, 0);
    std::vector<char> name(size_t(length) + 1, 0);
    DragQueryFileA(drop, i, name.data(), length + 1);
    std::string path(name.data());
    if (!isDxf(path)) continue;
    typeCommand({"OPEN", path});
    break;
  }
  DragFinish(drop);
}

void showCursorCoordinates(int x, int y) {
  HWND status = statusBarIfMade();
  if (!status) return;
  AcGePoint3d at = worldOfPixel(x, y);
  std::string text = distanceText(at.x) + ", " + distanceText(at.y) + ", " + distanceText(at.z);
  if (text == fs().coordinates) return;
  fs().coordinates = text;
  SetWindowTextA(status, text.c_str());
  // A window of its own class is not painted again for its new text.
  InvalidateRect(status, nullptr, TRUE);
}

LRESULT CALLBACK statusBarProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_PAINT && sim::win::screenShowsPixels()) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    RECT all{0, 0, 0, 0};
    GetClientRect(h, &all);
    FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    RECT text{all.left + 6, all.top, all.right - 6, all.bottom};
    DrawTextA(dc, fs().coordinates.c_str(), -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    EndPaint(h, &ps);
    return 0;
  }
  if (m == WM_ERASEBKGND && sim::win::screenShowsPixels()) return 1;  // the paint fills it all
  return DefWindowProcA(h, m, w, l);
}

}  // namespace sim::editor
