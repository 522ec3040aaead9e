// The substitute GDI: fonts, device contexts, text drawing and measurement,
// system colours, and the frames windows are painted with.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <optional>
#include <string>

#include "host/win32.h"
#include "sim/core/world.h"
#include "sim/platform/control.h"
#include "sim/platform/gdi_control.h"
#include "sim/substitute/inspect.h"
#include "sim/substitute/internal.h"

namespace sim::win {
namespace {

struct Dc {
  HWND hwnd;
  HGDIOBJ font;
  int bkMode;
  COLORREF textColor;
  bool paint;
  bool internal;  // the system's own (erasing, frames): not the caller's to release
  POINT origin;   // where its point (0, 0) lies on the screen
  Region clip;    // where it draws on the screen
  COLORREF bkColor;
};

// How many drawn texts the substitute keeps for tests to look at.
constexpr size_t kDrawnTextsKept = 4096;

struct GdiState {
  std::map<uintptr_t, LOGFONTA> fonts;
  uintptr_t nextObject = 0x30010;
  std::map<uintptr_t, Dc> dcs;
  uintptr_t nextDc = 0x40010;
  std::vector<DrawnText> drawn;
  TextMeasurer measurer = fixedMetric;
};

GdiState& gs() {
  static GdiState& s = *new GdiState();  // outlives static destruction
  return s;
}

// The stock font a DC starts with.
const LOGFONTA& systemFont() {
  static LOGFONTA lf = [] {
    LOGFONTA f{};
    f.lfHeight = 16;
    f.lfWeight = FW_BOLD;
    std::strcpy(f.lfFaceName, "System");
    return f;
  }();
  return lf;
}

HBRUSH sysBrush(int index) { return reinterpret_cast<HBRUSH>(uintptr_t(0x50000 + index * 2)); }

HDC newDc(HWND hwnd, bool paint, bool internal, POINT origin, Region clip) {
  HDC dc = reinterpret_cast<HDC>(gs().nextDc);
  gs().nextDc += 2;
  gs().dcs[uintptr_t(dc)] = Dc{hwnd, nullptr, OPAQUE, 0, paint, internal, origin, std::move(clip), RGB(255, 255, 255)};
  acquire(Res::DeviceContext);
  return dc;
}

// A window's client area as its device contexts draw into it (the whole
// screen for no window), clipped to where the window shows.
HDC windowDc(HWND hwnd, bool paint, const RECT* update) {
  if (!hwnd) {
    Region all(RECT{0, 0, screenWidth(), screenHeight()});
    return newDc(nullptr, paint, false, POINT{0, 0}, all);
  }
  RECT client = clientRectOnScreen(hwnd);
  Region clip = visibleRegion(hwnd, true);
  if (update) {
    RECT u = *update;
    OffsetRect(&u, client.left, client.top);
    clip.intersect(u);
  }
  return newDc(hwnd, paint, false, POINT{client.left, client.top}, clip);
}

// The colour a brush paints: a system colour's brush, or a system colour
// index plus one (as window classes give them).
bool brushColour(HBRUSH brush, COLORREF* out) {
  uintptr_t b = uintptr_t(brush);
  if (b >= 0x50000 && b <= 0x50000 + 30 * 2 && b % 2 == 0) {
    *out = GetSysColor(int((b - 0x50000) / 2));
    return true;
  }
  if (b >= 1 && b <= 31) {
    *out = GetSysColor(int(b - 1));
    return true;
  }
  return false;
}

// Draws one line of text in the DC's colour at `x`, its cell's top at `top`
// (DC coordinates), and behind it the background colour when the mode is
// opaque.
void inkLine(const Dc& dc, const LOGFONTA& font, const std::string& line, LONG x, LONG top, SIZE cell) {
  if (!keepingPixels()) return;
  LONG sx = dc.origin.x + x, sy = dc.origin.y + top;
  if (dc.bkMode == OPAQUE) {
    Region back = dc.clip;
    back.intersect(RECT{sx, sy, sx + cell.cx, sy + cell.cy});
    fillPixels(back, dc.bkColor);
  }
  uint32_t ink = rgbOf(dc.textColor);
  inkTextLine(font, line, [&](int px, int py) { setPixel(dc.clip, sx + px, sy + py, ink); });
}

void resetGdi() {
  TextMeasurer keep = gs().measurer;
  gs() = GdiState();
  gs().measurer = keep;
}

[[maybe_unused]] const bool registered = (onReset(resetGdi), true);

// The lines DrawTextA lays out: CR, LF and CR LF each end a line, and a
// break at the very end starts no further line.
std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string cur;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(cur);
      cur.clear();
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      cur += c;
    }
  }
  if (!cur.empty() || lines.empty()) lines.push_back(cur);
  return lines;
}

// Without DT_NOPREFIX an ampersand marks the next character for underlining
// and is not drawn; "&&" draws one ampersand.
std::string stripPrefixes(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '&') {
      if (i + 1 < s.size() && s[i + 1] == '&') out += '&';
      ++i;
      if (i < s.size() && s[i] != '&') out += s[i];
      continue;
    }
    out += s[i];
  }
  return out;
}

}  // namespace

SIZE fixedMetric(const LOGFONTA& font, const std::string& line) {
  LONG h = fontPixels(font.lfHeight);
  LONG lineHeight = h == 0 ? 16 : h + 3;
  LONG charWidth = font.lfWeight >= FW_BOLD ? 8 : 7;
  return SIZE{LONG(line.size()) * charWidth, lineHeight};
}

void setTextMeasurer(TextMeasurer m) { gs().measurer = m ? std::move(m) : TextMeasurer(fixedMetric); }

bool isFont(HGDIOBJ h) { return gs().fonts.count(uintptr_t(h)) != 0; }
LOGFONTA fontOf(HGDIOBJ h) {
  auto it = gs().fonts.find(uintptr_t(h));
  return it == gs().fonts.end() ? LOGFONTA{} : it->second;
}
HGDIOBJ selectedFont(HDC dc) {
  auto it = gs().dcs.find(uintptr_t(dc));
  return it == gs().dcs.end() ? nullptr : it->second.font;
}
const std::vector<DrawnText>& drawnTexts() { return gs().drawn; }

HDC makeDc(HWND hwnd, const Region& clip, POINT origin) { return newDc(hwnd, false, true, origin, clip); }

void freeDc(HDC hdc) {
  auto it = gs().dcs.find(uintptr_t(hdc));
  if (it == gs().dcs.end() || !it->second.internal) return;
  gs().dcs.erase(it);
  release(Res::DeviceContext);
}

namespace {

// The faces the system draws its frames' texts in.
LOGFONTA frameFont(bool bold) {
  LOGFONTA f{};
  f.lfHeight = -11;
  f.lfWeight = bold ? FW_BOLD : FW_NORMAL;
  std::strcpy(f.lfFaceName, "Arial");
  return f;
}

void ink(const Region& clip, const LOGFONTA& font, const std::string& text, LONG x, LONG y, COLORREF colour) {
  uint32_t rgb = rgbOf(colour);
  inkTextLine(font, text, [&](int px, int py) { setPixel(clip, x + px, y + py, rgb); });
}

}  // namespace

void paintFrame(HWND hwnd) {
  if (!keepingPixels()) return;
  FrameLayout f = frameLayout(hwnd);
  Region frame = visibleRegion(hwnd, false);
  frame.subtract(f.client);
  if (frame.empty()) return;
  if (f.thick) {
    fillPixels(frame, GetSysColor(COLOR_ACTIVEBORDER));
    // A dark outline around the raised frame.
    Region outline = frame;
    Region inside(RECT{f.window.left + 1, f.window.top + 1, f.window.right - 1, f.window.bottom - 1});
    for (const RECT& r : inside.rects()) outline.subtract(r);
    fillPixels(outline, GetSysColor(COLOR_WINDOWFRAME));
  } else if (f.border) {
    fillPixels(frame, GetSysColor(COLOR_WINDOWFRAME));
  }
  if (!rectEmpty(f.caption)) {
    Region bar = frame;
    bar.intersect(f.caption);
    fillPixels(bar, GetSysColor(COLOR_ACTIVECAPTION));
    ink(bar, frameFont(true), f.title, f.caption.left + 4, f.caption.top + 2, GetSysColor(COLOR_CAPTIONTEXT));
  }
  if (!rectEmpty(f.menuBar)) {
    Region bar = frame;
    bar.intersect(f.menuBar);
    fillPixels(bar, GetSysColor(COLOR_MENU));
    LOGFONTA font = frameFont(false);
    LONG x = f.menuBar.left + 6;
    for (const std::string& item : menuBarItems(windowMenu(hwnd))) {
      std::string shown = stripPrefixes(item);
      ink(bar, font, shown, x, f.menuBar.top + 3, GetSysColor(COLOR_MENUTEXT));
      x += gs().measurer(font, shown).cx + 12;
    }
  }
}

}  // namespace sim::win

using namespace sim;
using namespace sim::win;

extern "C" {

HFONT WINAPI CreateFontIndirectA(const LOGFONTA* lf) {
  if (!lf) return nullptr;
  if (recordingCalls()) logCall(std::string("CreateFont ") + lf->lfFaceName + " " + std::to_string(lf->lfHeight));
  if (shouldFail("CreateFont")) return nullptr;
  uintptr_t h = gs().nextObject;
  gs().nextObject += 2;
  gs().fonts[h] = *lf;
  acquire(Res::GdiObject);
  return reinterpret_cast<HFONT>(h);
}

HFONT WINAPI CreateFontA(int height, int width, int esc, int orient, int weight, DWORD italic, DWORD underline,
                         DWORD strike, DWORD charset, DWORD outPrec, DWORD clipPrec, DWORD quality, DWORD pitch,
                         LPCSTR face) {
  LOGFONTA lf{};
  lf.lfHeight = height;
  lf.lfWidth = width;
  lf.lfEscapement = esc;
  lf.lfOrientation = orient;
  lf.lfWeight = weight;
  lf.lfItalic = BYTE(italic);
  lf.lfUnderline = BYTE(underline);
  lf.lfStrikeOut = BYTE(strike);
  lf.lfCharSet = BYTE(charset);
  lf.lfOutPrecision = BYTE(outPrec);
  lf.lfClipPrecision = BYTE(clipPrec);
  lf.lfQuality = BYTE(quality);
  lf.lfPitchAndFamily = BYTE(pitch);
  if (face) std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  return CreateFontIndirectA(&lf);
}

int WINAPI GetObjectA(HANDLE h, int c, LPVOID pv) {
  auto it = gs().fonts.find(uintptr_t(h));
  if (it == gs().fonts.end()) return 0;
  if (!pv) return int(sizeof(LOGFONTA));
  int n = std::min<int>(c, int(sizeof(LOGFONTA)));
  if (n <= 0) return 0;
  std::memcpy(pv, &it->second, size_t(n));
  return n;
}

BOOL WINAPI DeleteObject(HGDIOBJ h) {
  auto it = gs().fonts.find(uintptr_t(h));
  if (it == gs().fonts.end()) return FALSE;
  for (auto& [id, dc] : gs().dcs)
    if (dc.font == h) return FALSE;  // an object selected into a DC is not deleted
  if (recordingCalls()) logCall(std::string("DeleteObject ") + it->second.lfFaceName);
  gs().fonts.erase(it);
  release(Res::GdiObject);
  return TRUE;
}

HGDIOBJ WINAPI SelectObject(HDC hdc, HGDIOBJ h) {
  auto it = gs().dcs.find(uintptr_t(hdc));
  if (it == gs().dcs.end() || !h) return nullptr;
  // Selecting something that is no object fails with null (HGDI_ERROR is
  // the answer for regions only).
  if (!isFont(h) && h != reinterpret_cast<HGDIOBJ>(uintptr_t(1))) return nullptr;
  HGDIOBJ old = it->second.font;
  it->second.font = h == reinterpret_cast<HGDIOBJ>(uintptr_t(1)) ? nullptr : h;
  // The stock font of a fresh DC is handed out as a pseudo-handle.
  return old ? old : reinterpret_cast<HGDIOBJ>(uintptr_t(1));
}

int WINAPI SetBkMode(HDC hdc, int mode) {
  auto it = gs().dcs.find(uintptr_t(hdc));
  if (it == gs().dcs.end()) return 0;
  int old = it->second.bkMode;
  it->second.bkMode = mode;
  return old;
}

COLORREF WINAPI SetTextColor(HDC hdc, COLORREF color) {
  auto it = gs().dcs.find(uintptr_t(hdc));
  if (it == gs().dcs.end()) return CLR_INVALID;
  COLORREF old = it->second.textColor;
  it->second.textColor = color;
  return old;
}

DWORD WINAPI GetSysColor(int index) {
  switch (index) {
    // The classic look's colours, its frames' among them.
    case COLOR_INFOTEXT:
    case COLOR_WINDOWTEXT:
    case COLOR_MENUTEXT:
    case COLOR_WINDOWFRAME:
    case COLOR_BTNTEXT: return RGB(0, 0, 0);
    case COLOR_WINDOW:
    case COLOR_CAPTIONTEXT:
    case COLOR_BTNHIGHLIGHT: return RGB(255, 255, 255);
    case COLOR_BTNFACE:
    case COLOR_MENU:
    case COLOR_ACTIVEBORDER: return RGB(192, 192, 192);
    case COLOR_INFOBK: return RGB(255, 255, 225);
    case COLOR_ACTIVECAPTION: return RGB(0, 0, 128);
    default: return RGB(128, 128, 128);
  }
}

HBRUSH WINAPI GetSysColorBrush(int index) { return index >= 0 && index <= 30 ? sysBrush(index) : nullptr; }

HDC WINAPI GetDC(HWND hwnd) {
  if (hwnd && !IsWindow(hwnd)) return nullptr;
  if (recordingCalls() && !isSystemWindow(hwnd)) logCall("GetDC " + (hwnd ? windowClass(hwnd) : std::string("-")));
  return windowDc(hwnd, false, nullptr);
}

int WINAPI ReleaseDC(HWND hwnd, HDC hdc) {
  auto it = gs().dcs.find(uintptr_t(hdc));
  // Only a DC from GetDC is released here, and only for its own window.
  if (it == gs().dcs.end() || it->second.paint || it->second.internal || it->second.hwnd != hwnd) return 0;
  if (recordingCalls() && !isSystemWindow(hwnd)) logCall("ReleaseDC " + (hwnd ? windowClass(hwnd) : std::string("-")));
  gs().dcs.erase(it);
  release(Res::DeviceContext);
  return 1;
}

HDC WINAPI BeginPaint(HWND hwnd, LPPAINTSTRUCT ps) {
  if (!IsWindow(hwnd) || !ps) return nullptr;
  if (recordingCalls() && !isSystemWindow(hwnd)) logCall("BeginPaint " + windowClass(hwnd));
  std::memset(ps, 0, sizeof(*ps));
  // The window is validated; it draws only into what was invalid, whose
  // background, when due for erasing, is erased first (fErase tells the
  // window when nobody did).
  PaintRequest request = takePaintRequest(hwnd);
  HDC dc = windowDc(hwnd, true, &request.update);
  ps->hdc = dc;
  ps->rcPaint = request.update;
  if (request.erase) ps->fErase = SendMessageA(hwnd, WM_ERASEBKGND, WPARAM(dc), 0) ? FALSE : TRUE;
  return dc;
}

BOOL WINAPI EndPaint(HWND, const PAINTSTRUCT* ps) {
  if (!ps) return FALSE;
  auto it = gs().dcs.find(uintptr_t(ps->hdc));
  if (it == gs().dcs.end() || !it->second.paint) return FALSE;
  if (recordingCalls() && !isSystemWindow(it->second.hwnd)) logCall("EndPaint " + windowClass(it->second.hwnd));
  gs().dcs.erase(it);
  release(Res::DeviceContext);
  return TRUE;
}

int WINAPI DrawTextA(HDC hdc, LPCSTR text, int count, LPRECT rc, UINT format) {
  auto it = gs().dcs.find(uintptr_t(hdc));
  if (it == gs().dcs.end() || !text || !rc) return 0;
  if (recordingCalls() && !isSystemWindow(it->second.hwnd)) {
    char flags[16];
    std::snprintf(flags, sizeof flags, "0x%X", format);
    logCall(std::string("DrawTextA ") + flags);
  }
  std::string s = count < 0 ? std::string(text) : std::string(text, strnlen(text, size_t(count)));
  const LOGFONTA& font = it->second.font ? gs().fonts[uintptr_t(it->second.font)] : systemFont();
  if (s.empty()) {
    // Nothing to lay out: no width, and a single line keeps its height.
    if (format & DT_CALCRECT) {
      rc->right = rc->left;
      rc->bottom = rc->top + ((format & DT_SINGLELINE) ? gs().measurer(font, "").cy : 0);
    }
    return 0;
  }
  std::string shown = (format & DT_NOPREFIX) ? s : stripPrefixes(s);
  std::vector<std::string> lines = (format & DT_SINGLELINE) ? std::vector<std::string>{shown} : splitLines(shown);
  LONG width = 0, height = 0;
  for (auto& line : lines) {
    SIZE sz = gs().measurer(font, line);
    width = std::max(width, sz.cx);
    height += sz.cy;
  }
  if (format & DT_CALCRECT) {
    rc->right = rc->left + width;
    rc->bottom = rc->top + height;
    return int(height);
  }
  // The latest texts only: a long run (describe-all of a large drawing)
  // draws a tip an entity, and keeping them all grew without bound.
  std::vector<DrawnText>& kept = gs().drawn;
  if (kept.size() >= kDrawnTextsKept) kept.erase(kept.begin(), kept.begin() + kDrawnTextsKept / 2);
  kept.push_back(DrawnText{it->second.hwnd, s, *rc, format, it->second.textColor, it->second.bkMode, font});
  // Each line at its place: from the top (a single line placed lower when
  // asked), across as aligned.
  LONG top = rc->top;
  if ((format & DT_SINGLELINE) && (format & (DT_VCENTER | DT_BOTTOM)))
    top += (format & DT_BOTTOM) ? (rc->bottom - rc->top) - height : ((rc->bottom - rc->top) - height) / 2;
  for (auto& line : lines) {
    SIZE sz = gs().measurer(font, line);
    LONG x = rc->left;
    if (format & DT_CENTER)
      x += ((rc->right - rc->left) - sz.cx) / 2;
    else if (format & DT_RIGHT)
      x = rc->right - sz.cx;
    Dc drawn = it->second;
    if (!(format & DT_NOCLIP))
      drawn.clip.intersect(RECT{rc->left + drawn.origin.x, rc->top + drawn.origin.y, rc->right + drawn.origin.x,
                                rc->bottom + drawn.origin.y});
    inkLine(drawn, font, line, x, top, sz);
    top += sz.cy;
  }
  // A single line placed lower answers how far its bottom lies below the top.
  if ((format & DT_SINGLELINE) && (format & (DT_VCENTER | DT_BOTTOM))) {
    LONG space = (rc->bottom - rc->top) - height;
    LONG offset = (format & DT_BOTTOM) ? space : space / 2;
    return int(offset + height);
  }
  return int(height);
}

int WINAPI FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
  auto it = gs().dcs.find(uintptr_t(hdc));
  COLORREF colour = 0;
  if (it == gs().dcs.end() || !rect || !brushColour(brush, &colour)) return 0;
  const Dc& dc = it->second;
  Region area = dc.clip;
  area.intersect(
      RECT{rect->left + dc.origin.x, rect->top + dc.origin.y, rect->right + dc.origin.x, rect->bottom + dc.origin.y});
  fillPixels(area, colour);
  return 1;
}
}  // extern "C"
