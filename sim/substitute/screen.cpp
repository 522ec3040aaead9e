// The substitute's screen under the editor's windows. While a test keeps its
// pixels (keepScreenPixels), the drawing window paints the drawing model's
// strokes and fills into them from a picture kept for it, and moves the
// crosshair over it, as on the real screen; otherwise it paints nothing
// (pictures of it are the snapshots). The command line has no input line:
// its input is the script or the terminal, its text the transcript.
#include <algorithm>
#include <cmath>
#include <map>

#include "sim/core/world.h"
#include "sim/platform/control.h"
#include "sim/platform/display_list.h"
#include "sim/platform/screen.h"
#include "sim/substitute/internal.h"

namespace sim::win {
namespace {

struct Kept {
  Picture picture;
  bool valid = false;
};

std::map<HWND, Kept>& kept() {
  static std::map<HWND, Kept>& m = *new std::map<HWND, Kept>();  // outlives static destruction
  return m;
}

[[maybe_unused]] const bool registered = (onReset([] { kept().clear(); }), true);

// The part of the window a primitive may have painted.
RECT boundsOf(const sim::draw::Primitive& prim, int w, int h) {
  sim::draw::PixelRect r = sim::draw::paintedBounds(prim, w, h);
  return RECT{r.left, r.top, r.right, r.bottom};
}

// Paints a list over the window's client area where `clip` (screen) holds.
void paintOver(HWND hwnd, const Region& clip, const sim::draw::DisplayList& list) {
  RECT client = clientRectOnScreen(hwnd);
  rasterize(list, client.right - client.left, client.bottom - client.top,
            [&](int x, int y, uint32_t rgb) { setPixel(clip, client.left + x, client.top + y, rgb); });
}

// Copies the kept picture's part `r` (client coordinates) to the screen.
void showKept(HWND hwnd, const Picture& p, const RECT& r, const Region& clip) {
  RECT client = clientRectOnScreen(hwnd);
  RECT part = rectIntersection(r, RECT{0, 0, p.width, p.height});
  for (LONG y = part.top; y < part.bottom; ++y)
    for (LONG x = part.left; x < part.right; ++x)
      setPixel(clip, client.left + x, client.top + y, p.pixels[size_t(y) * size_t(p.width) + size_t(x)]);
}

}  // namespace

bool screenPixels(const RECT& r, std::vector<uint32_t>& pixels, std::string* error) {
  if (!keepingPixels()) {
    if (error) *error = "the substitute's screen keeps no pixels (keepScreenPixels)";
    return false;
  }
  if (rectEmpty(r)) {
    if (error) *error = "the rectangle has no area";
    return false;
  }
  pumpMessages();  // pending paints first
  pixels = copyPixels(r);
  return true;
}

bool clientPixels(HWND hwnd, std::vector<uint32_t>& pixels, int& width, int& height, std::string* error) {
  if (!IsWindow(hwnd)) {
    if (error) *error = "no such window";
    return false;
  }
  RECT r = clientRectOnScreen(hwnd);
  if (!screenPixels(r, pixels, error)) return false;
  width = r.right - r.left;
  height = r.bottom - r.top;
  return true;
}

void paintDisplayList(HDC, const sim::draw::DisplayList&) {}

void paintPicture(HWND hwnd, const std::function<sim::draw::DisplayList()>& make,
                  const sim::draw::DisplayList& overlay) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  if (!dc) return;
  RECT client{0, 0, 0, 0};
  GetClientRect(hwnd, &client);
  Kept& k = kept()[hwnd];
  if (k.picture.width != client.right || k.picture.height != client.bottom) k.valid = false;
  if (!k.valid) {
    k.picture.width = client.right;
    k.picture.height = client.bottom;
    sim::draw::Rgb bk = sim::draw::kBackground;
    k.picture.pixels.assign(size_t(client.right) * size_t(client.bottom),
                            (uint32_t(bk.r) << 16) | (uint32_t(bk.g) << 8) | bk.b);
    Picture& p = k.picture;
    rasterize(make(), p.width, p.height,
              [&p](int x, int y, uint32_t rgb) { p.pixels[size_t(y) * size_t(p.width) + size_t(x)] = rgb; });
    k.valid = true;
  }
  // What the window may paint: its visible part within what was invalid.
  Region clip = visibleRegion(hwnd, true);
  RECT origin = clientRectOnScreen(hwnd);
  clip.intersect(RECT{origin.left + ps.rcPaint.left, origin.top + ps.rcPaint.top, origin.left + ps.rcPaint.right,
                      origin.top + ps.rcPaint.bottom});
  showKept(hwnd, k.picture, ps.rcPaint, clip);
  paintOver(hwnd, clip, overlay);
  EndPaint(hwnd, &ps);
}

void moveOverlay(HWND hwnd, const sim::draw::DisplayList& from, const sim::draw::DisplayList& to) {
  // The window hears when the mouse leaves it, to take the overlay away.
  if (!to.items.empty()) trackMouseLeave(hwnd);
  auto it = kept().find(hwnd);
  if (it == kept().end() || !it->second.valid) {
    InvalidateRect(hwnd, nullptr, FALSE);
    return;
  }
  const Picture& p = it->second.picture;
  Region clip = visibleRegion(hwnd, true);
  for (const sim::draw::Primitive& prim : from.items) showKept(hwnd, p, boundsOf(prim, p.width, p.height), clip);
  paintOver(hwnd, clip, to);
}

void forgetPicture(HWND hwnd, bool release) {
  auto it = kept().find(hwnd);
  if (release) {
    if (it != kept().end()) kept().erase(it);
    return;
  }
  if (it != kept().end()) it->second.valid = false;
  if (IsWindow(hwnd)) InvalidateRect(hwnd, nullptr, FALSE);
}

// No Open dialog: the OPEN command asks for the name at the command line.
FileChoice chooseDrawingToOpen(HWND, std::string&) { return FileChoice::kNoDialog; }

bool makeCommandLineControls(HWND) { return false; }
bool commandLineInputRect(HWND, RECT&) { return false; }
void layoutCommandLine(HWND) {}
void showCommandLineText(HWND, const std::string&, const std::string&) {}
std::string commandLineFinishedText(HWND) { return std::string(); }
std::string commandLinePromptText(HWND) { return std::string(); }
bool forwardKeyToCommandLine(HWND, UINT, WPARAM, LPARAM) { return false; }
CommandEntry waitForCommandEntry(HWND, std::string&, const std::function<bool()>&) { return CommandEntry::kClosed; }

}  // namespace sim::win
