// Window pictures on the real system: the window's rectangle copied from the
// screen into a bitmap and written as PNG. The substitute has no file of
// this: its pixels are its own (pixels.cpp), its pictures the editor's
// cairo snapshots.

#include "sim/win32/capture.h"

#include <cstdint>
#include <fstream>
#include <vector>

#include "sim/core/codec/png.h"
#include "sim/platform/control.h"
#include "sim/platform/screen.h"

namespace sim::win {

namespace {

// The screen's pixels in a rectangle of it, rows from the top, 0xRRGGBB.
bool copyScreen(const RECT& r, std::vector<uint32_t>& out, std::string& why) {
  int w = r.right - r.left, h = r.bottom - r.top;
  if (w <= 0 || h <= 0) {
    why = "the window has no area";
    return false;
  }
  HDC screen = GetDC(nullptr);
  if (!screen) {
    why = "no screen device context";
    return false;
  }
  HDC mem = CreateCompatibleDC(screen);
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = w;
  bi.bmiHeader.biHeight = -h;  // top-down rows
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bmp = mem ? CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr;
  bool copied = false;
  if (bmp) {
    HGDIOBJ old = SelectObject(mem, bmp);
    copied = BitBlt(mem, 0, 0, w, h, screen, r.left, r.top, SRCCOPY) != 0;
    GdiFlush();
    SelectObject(mem, old);
  }
  if (copied) {
    const uint32_t* px = static_cast<const uint32_t*>(bits);  // blue, green, red, unused
    out.assign(px, px + size_t(w) * size_t(h));
    for (uint32_t& v : out) v &= 0xffffff;
  }
  if (bmp) DeleteObject(bmp);
  if (mem) DeleteDC(mem);
  ReleaseDC(nullptr, screen);
  if (!copied) why = "the screen could not be copied";
  return copied;
}

// A window's client area on the screen, once its pending paints are done.
bool clientOnScreen(HWND hwnd, RECT& r, std::string* error) {
  POINT origin{0, 0};
  if (!IsWindow(hwnd) || !GetClientRect(hwnd, &r) || !ClientToScreen(hwnd, &origin)) {
    if (error) *error = "no such window";
    return false;
  }
  pumpMessages();
  OffsetRect(&r, origin.x, origin.y);
  return true;
}

}  // namespace

bool clientPixels(HWND hwnd, std::vector<uint32_t>& pixels, int& width, int& height, std::string* error) {
  RECT r{0, 0, 0, 0};
  if (!clientOnScreen(hwnd, r, error)) return false;
  std::string why;
  if (!copyScreen(r, pixels, why)) {
    if (error) *error = why;
    return false;
  }
  width = r.right - r.left;
  height = r.bottom - r.top;
  return true;
}

bool screenPixels(const RECT& r, std::vector<uint32_t>& pixels, std::string* error) {
  pumpMessages();  // pending paints first
  std::string why;
  if (copyScreen(r, pixels, why)) return true;
  if (error) *error = why;
  return false;
}

// The real screen shows what the windows paint, always.
void keepScreenPixels(bool) {}

namespace {

// The screen's rectangle as a PNG file.
bool writePng(const RECT& r, const std::string& path, std::string* error) {
  std::vector<uint32_t> px;
  std::string why;
  if (!copyScreen(r, px, why)) {
    if (error) *error = why;
    return false;
  }
  return sim::codec::writePng(path, px, r.right - r.left, r.bottom - r.top, error);
}

}  // namespace

bool captureWindowToPng(HWND hwnd, const std::string& path, std::string* error) {
  RECT r;
  if (!IsWindow(hwnd) || !GetWindowRect(hwnd, &r)) {
    if (error) *error = "no such window";
    return false;
  }
  pumpMessages();  // pending paints first
  return writePng(r, path, error);
}

bool captureClientToPng(HWND hwnd, const std::string& path, std::string* error) {
  RECT r{0, 0, 0, 0};
  return clientOnScreen(hwnd, r, error) && writePng(r, path, error);
}

}  // namespace sim::win
