// The drawing model's display list in GDI: strokes with pens (thin ones
// cosmetic, wide ones geometric with mitred joints and flat ends), fills
// under their rule, text runs through a world transform (the face at a
// fixed size, scaled so that its capitals are as high as asked, widened,
// slanted and turned as the cairo snapshot does, with their lines under
// and over), and clips as regions.
// Coordinates go to GDI in sixteenths of a pixel, so that GDI places them
// as finely as it can, clipped first to a margin around the device
// context's area (a zoomed-in view puts far points out of GDI's range).
//
// The drawing window keeps its picture in a bitmap: a WM_PAINT copies from
// it, and the crosshair moves over it without one.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "sim/platform/display_list.h"
#include "sim/platform/screen.h"

namespace sim::win {
namespace {

using namespace sim::draw;

constexpr double kSub = 16;  // GDI units to a pixel under the world transform
constexpr double kMargin = 64;

COLORREF colourOf(Rgb c) { return RGB(c.r, c.g, c.b); }

// The device context's area, and around it the region primitives are cut to.
struct Area {
  double left = -16384, top = -16384, right = 16384, bottom = 16384;
  bool inside(const Pixel& p) const { return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom; }
};

Area areaOf(HDC dc) {
  Area a;
  RECT box;
  if (GetClipBox(dc, &box) != ERROR) {
    a.left = box.left - kMargin;
    a.top = box.top - kMargin;
    a.right = box.right + kMargin;
    a.bottom = box.bottom + kMargin;
  }
  return a;
}

// A segment cut to the area; false when none of it is inside.
bool clipSegment(const Area& a, Pixel& p, Pixel& q) {
  return sim::draw::clipSegment(a.left, a.top, a.right, a.bottom, p, q);
}

// A ring cut to the area (Sutherland-Hodgman): inside the area every point
// is inside the cut ring exactly when it is inside the ring, so that rings
// cut one by one fill as they did whole.
std::vector<Pixel> clipRing(const Area& a, const std::vector<Pixel>& ring) {
  std::vector<Pixel> out = ring;
  for (int edge = 0; edge < 4 && !out.empty(); ++edge) {
    auto inside = [&](const Pixel& p) {
      switch (edge) {
        case 0: return p.x >= a.left;
        case 1: return p.x <= a.right;
        case 2: return p.y >= a.top;
        default: return p.y <= a.bottom;
      }
    };
    auto cross = [&](const Pixel& p, const Pixel& q) {
      double t = 0;
      switch (edge) {
        case 0: t = (a.left - p.x) / (q.x - p.x); break;
        case 1: t = (a.right - p.x) / (q.x - p.x); break;
        case 2: t = (a.top - p.y) / (q.y - p.y); break;
        default: t = (a.bottom - p.y) / (q.y - p.y); break;
      }
      return Pixel{p.x + t * (q.x - p.x), p.y + t * (q.y - p.y)};
    };
    std::vector<Pixel> in;
    in.swap(out);
    for (size_t i = 0; i < in.size(); ++i) {
      const Pixel& cur = in[i];
      const Pixel& prev = in[(i + in.size() - 1) % in.size()];
      bool ci = inside(cur), pi = inside(prev);
      if (ci != pi) out.push_back(cross(prev, cur));
      if (ci) out.push_back(cur);
    }
  }
  return out;
}

// A pixel's place for GDI: fills by their edges, strokes by the middle of
// the pixels they light (GDI lights the pixel a line's point rounds to).
POINT fillPoint(const Pixel& p) { return POINT{LONG(std::lround(p.x * kSub)), LONG(std::lround(p.y * kSub))}; }
POINT strokePoint(const Pixel& p) {
  return POINT{LONG(std::lround((p.x - 0.5) * kSub)), LONG(std::lround((p.y - 0.5) * kSub))};
}

bool finite(const Pixel& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

void setTransform(HDC dc, double m11, double m12, double m21, double m22, double dx, double dy) {
  XFORM x;
  x.eM11 = FLOAT(m11);
  x.eM12 = FLOAT(m12);
  x.eM21 = FLOAT(m21);
  x.eM22 = FLOAT(m22);
  x.eDx = FLOAT(dx);
  x.eDy = FLOAT(dy);
  SetWorldTransform(dc, &x);
}

void subpixelTransform(HDC dc) { setTransform(dc, 1 / kSub, 0, 0, 1 / kSub, 0, 0); }

// The pens, brushes and fonts of one painting, each made once.
class Painter {
 public:
  Painter(HDC dc) : mDc(dc), mArea(areaOf(dc)) {
    mSavedDc = SaveDC(dc);
    SetGraphicsMode(dc, GM_ADVANCED);
    subpixelTransform(dc);
    SetBkMode(dc, TRANSPARENT);
    SetTextAlign(dc, TA_BASELINE | TA_LEFT | TA_NOUPDATECP);
  }
  ~Painter() {
    for (; mClips > 0; --mClips) RestoreDC(mDc, -1);
    RestoreDC(mDc, mSavedDc);
    for (auto& p : mPens) DeleteObject(p.second);
    for (auto& b : mBrushes) DeleteObject(b.second);
    for (auto& f : mFonts) DeleteObject(f.second.font);
  }
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  void paint(const Stroke& s) {
    if (s.points.size() < 2) return;
    SelectObject(mDc, pen(s.colour, s.width));
    std::vector<Pixel> pts = s.points;
    if (s.closed) pts.push_back(pts.front());
    bool whole = true;
    for (const Pixel& p : pts) whole = whole && finite(p) && mArea.inside(p);
    if (whole) {
      std::vector<POINT> gdi;
      gdi.reserve(pts.size());
      for (const Pixel& p : pts) gdi.push_back(strokePoint(p));
      // A closed chain as a polygon without a brush, so that its first
      // corner is mitred as the others are.
      if (s.closed) {
        gdi.pop_back();
        HGDIOBJ old = SelectObject(mDc, GetStockObject(NULL_BRUSH));
        Polygon(mDc, gdi.data(), int(gdi.size()));
        SelectObject(mDc, old);
      } else {
        Polyline(mDc, gdi.data(), int(gdi.size()));
      }
      return;
    }
    // Runs of what is inside, each a polyline of its own.
    std::vector<POINT> run;
    auto flush = [&] {
      if (run.size() >= 2) Polyline(mDc, run.data(), int(run.size()));
      run.clear();
    };
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
      Pixel p = pts[i], q = pts[i + 1];
      if (!finite(p) || !finite(q)) {
        flush();
        continue;
      }
      bool startsInside = mArea.inside(p);
      if (!clipSegment(mArea, p, q)) {
        flush();
        continue;
      }
      if (!startsInside || run.empty()) {
        flush();
        run.push_back(strokePoint(p));
      }
      run.push_back(strokePoint(q));
      if (!mArea.inside(pts[i + 1])) flush();
    }
    flush();
  }

  void paint(const Fill& f) {
    std::vector<POINT> points;
    std::vector<INT> counts;
    for (const auto& ring : f.rings) {
      bool ok = ring.size() >= 3;
      for (const Pixel& p : ring) ok = ok && finite(p);
      if (!ok) continue;
      std::vector<Pixel> cut = clipRing(mArea, ring);
      if (cut.size() < 3) continue;
      for (const Pixel& p : cut) points.push_back(fillPoint(p));
      counts.push_back(INT(cut.size()));
    }
    if (counts.empty()) return;
    HGDIOBJ oldPen = SelectObject(mDc, GetStockObject(NULL_PEN));
    SelectObject(mDc, brush(f.colour));
    SetPolyFillMode(mDc, f.evenOdd ? ALTERNATE : WINDING);
    PolyPolygon(mDc, points.data(), counts.data(), int(counts.size()));
    SelectObject(mDc, oldPen);
  }

  void paint(const TextRun& t) {
    if (t.text.empty() || !(t.height > 0) || !finite(t.at) || !mArea.inside(t.at) || !std::isfinite(t.angle)) return;
    const Face& face = fontFor(t.face);
    HGDIOBJ oldFont = SelectObject(mDc, face.font);
    // Measured in the face's own size, without the transform.
    setTransform(mDc, 1, 0, 0, 1, 0, 0);
    SIZE ext{0, 0};
    GetTextExtentPoint32A(mDc, t.text.c_str(), int(t.text.size()), &ext);
    double k = t.height / (face.capPerEm * kFaceSize);  // the face's size to the run's
    TextPlacement place = placeText(t, (ext.cx > 0 ? ext.cx : 1) * k);
    double sx = place.along, sy = place.across, x0 = place.start;
    double c = std::cos(t.angle), s = std::sin(t.angle), slant = -std::tan(t.oblique) * sy;
    // Scaled and slanted along the baseline, then turned counter-clockwise
    // on a screen whose y runs down, then placed.
    double m11 = c * sx * k, m21 = (c * slant + s * sy) * k;
    double m12 = -s * sx * k, m22 = (-s * slant + c * sy) * k;
    double dx = c * x0 + t.at.x, dy = -s * x0 + t.at.y;
    if (std::isfinite(m11 + m12 + m21 + m22 + dx + dy)) {
      // The underlined and overlined stretches, measured before the
      // transform, in the face's size.
      std::vector<std::array<POINT, 4>> bars;
      double capital = face.capPerEm * kFaceSize, half = kTextLineThickness * capital / 2;
      for (const TextLine& l : t.lines) {
        SIZE before{0, 0}, along{0, 0};
        GetTextExtentPoint32A(mDc, t.text.c_str(), int(l.from), &before);
        GetTextExtentPoint32A(mDc, t.text.c_str() + l.from, int(l.to - l.from), &along);
        double y = -(l.over ? kOverlineAt : kUnderlineAt) * capital;
        LONG x0 = before.cx, x1 = before.cx + along.cx, top = LONG(std::lround(y - half));
        LONG bottom = std::max(top + 1, LONG(std::lround(y + half)));
        bars.push_back({POINT{x0, top}, POINT{x1, top}, POINT{x1, bottom}, POINT{x0, bottom}});
      }
      setTransform(mDc, m11, m12, m21, m22, dx, dy);
      SetTextColor(mDc, colourOf(t.colour));
      TextOutA(mDc, 0, 0, t.text.c_str(), int(t.text.size()));
      if (!bars.empty()) {
        HGDIOBJ oldPen = SelectObject(mDc, GetStockObject(NULL_PEN));
        HGDIOBJ oldBrush = SelectObject(mDc, brush(t.colour));
        for (const auto& bar : bars) Polygon(mDc, bar.data(), 4);
        SelectObject(mDc, oldBrush);
        SelectObject(mDc, oldPen);
      }
    }
    subpixelTransform(mDc);
    SelectObject(mDc, oldFont);
  }

  void clip(const ClipBegin& c) {
    std::vector<POINT> pts;
    for (const Pixel& p : clipRing(mArea, c.polygon))
      pts.push_back(POINT{LONG(std::lround(p.x)), LONG(std::lround(p.y))});
    SaveDC(mDc);
    ++mClips;
    // Nothing shows through a frame of no area.
    HRGN rgn = pts.size() >= 3 ? CreatePolygonRgn(pts.data(), int(pts.size()), ALTERNATE) : CreateRectRgn(0, 0, 0, 0);
    if (rgn) {
      ExtSelectClipRgn(mDc, rgn, RGN_AND);
      DeleteObject(rgn);
    }
  }

  void unclip() {
    if (mClips == 0) return;
    RestoreDC(mDc, -1);
    --mClips;
  }

 private:
  static constexpr int kFaceSize = 100;  // pixels per em of the faces made

  struct Face {
    HFONT font = nullptr;
    double capPerEm = 0.716;  // a capital's height over the em
  };

  HGDIOBJ pen(Rgb c, double width) {
    int w = width >= 1.5 ? int(std::lround(std::min(width, 4096.0) * kSub)) : 0;
    auto key = std::make_pair(colourOf(c), w);
    auto it = mPens.find(key);
    if (it != mPens.end()) return it->second;
    HPEN p;
    if (w == 0) {
      p = CreatePen(PS_SOLID, 0, colourOf(c));
    } else {
      LOGBRUSH lb{BS_SOLID, colourOf(c), 0};
      p = ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT | PS_JOIN_MITER, DWORD(w), &lb, 0, nullptr);
    }
    return mPens[key] = p;
  }

  HGDIOBJ brush(Rgb c) {
    auto it = mBrushes.find(colourOf(c));
    if (it != mBrushes.end()) return it->second;
    return mBrushes[colourOf(c)] = CreateSolidBrush(colourOf(c));
  }

  const Face& fontFor(const std::string& name) {
    auto it = mFonts.find(name);
    if (it != mFonts.end()) return it->second;
    LOGFONTA lf{};
    lf.lfHeight = -kFaceSize;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = ANSI_CHARSET;
    lf.lfOutPrecision = OUT_TT_PRECIS;
    lf.lfQuality = ANTIALIASED_QUALITY;
    std::strncpy(lf.lfFaceName, name.c_str(), LF_FACESIZE - 1);
    Face f;
    f.font = CreateFontIndirectA(&lf);
    HGDIOBJ old = SelectObject(mDc, f.font);
    setTransform(mDc, 1, 0, 0, 1, 0, 0);
    GLYPHMETRICS gm{};
    MAT2 identity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    if (GetGlyphOutlineA(mDc, 'H', GGO_METRICS, &gm, 0, nullptr, &identity) != GDI_ERROR && gm.gmBlackBoxY > 0)
      f.capPerEm = double(gm.gmBlackBoxY) / kFaceSize;
    subpixelTransform(mDc);
    SelectObject(mDc, old);
    return mFonts[name] = f;
  }

  HDC mDc;
  Area mArea;
  int mSavedDc = 0;
  int mClips = 0;
  std::map<std::pair<COLORREF, int>, HGDIOBJ> mPens;
  std::map<COLORREF, HGDIOBJ> mBrushes;
  std::map<std::string, Face> mFonts;
};

// A window's picture: a bitmap of its client area and whether it shows the
// drawing as it is.
struct Picture {
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ old = nullptr;
  int width = 0;
  int height = 0;
  bool valid = false;
};

std::map<HWND, Picture>& pictures() {
  static std::map<HWND, Picture>& m = *new std::map<HWND, Picture>();  // outlives static destruction
  return m;
}

void release(Picture& p) {
  if (p.dc) {
    SelectObject(p.dc, p.old);
    DeleteDC(p.dc);
  }
  if (p.bitmap) DeleteObject(p.bitmap);
  p = Picture();
}

// A bitmap of the size, its pixels in memory (so that GDI draws them itself).
bool make(Picture& p, HDC like, int w, int h) {
  release(p);
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = w;
  bi.bmiHeader.biHeight = -h;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  p.dc = CreateCompatibleDC(like);
  p.bitmap = p.dc ? CreateDIBSection(like, &bi, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr;
  if (!p.bitmap) {
    release(p);
    return false;
  }
  p.old = SelectObject(p.dc, p.bitmap);
  p.width = w;
  p.height = h;
  return true;
}

// The part of the window a primitive may have painted.
RECT boundsOf(const Primitive& prim, int w, int h) {
  PixelRect r = paintedBounds(prim, w, h);
  return RECT{r.left, r.top, r.right, r.bottom};
}

}  // namespace

bool screenShowsPixels() { return true; }

void paintDisplayList(HDC dc, const DisplayList& list) {
  if (!dc) return;
  Painter painter(dc);
  for (const Primitive& p : list.items) {
    if (auto* s = std::get_if<Stroke>(&p))
      painter.paint(*s);
    else if (auto* f = std::get_if<Fill>(&p))
      painter.paint(*f);
    else if (auto* t = std::get_if<TextRun>(&p))
      painter.paint(*t);
    else if (auto* c = std::get_if<ClipBegin>(&p))
      painter.clip(*c);
    else if (std::holds_alternative<ClipEnd>(p))
      painter.unclip();
  }
}

void paintPicture(HWND hwnd, const std::function<DisplayList()>& makeList, const DisplayList& overlay) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  if (!dc) return;
  RECT client{0, 0, 0, 0};
  GetClientRect(hwnd, &client);
  int w = client.right - client.left, h = client.bottom - client.top;
  Picture& p = pictures()[hwnd];
  if (w > 0 && h > 0 && (!p.dc || p.width != w || p.height != h)) make(p, dc, w, h);
  if (p.dc && !p.valid) {
    HBRUSH back = CreateSolidBrush(colourOf(kBackground));
    RECT all{0, 0, p.width, p.height};
    FillRect(p.dc, &all, back);
    DeleteObject(back);
    paintDisplayList(p.dc, makeList());
    p.valid = true;
  }
  const RECT& r = ps.rcPaint;
  if (p.dc) {
    BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, p.dc, r.left, r.top, SRCCOPY);
  } else {
    HBRUSH back = CreateSolidBrush(colourOf(kBackground));
    FillRect(dc, &r, back);
    DeleteObject(back);
  }
  paintDisplayList(dc, overlay);
  EndPaint(hwnd, &ps);
}

void moveOverlay(HWND hwnd, const DisplayList& from, const DisplayList& to) {
  // The window hears when the mouse leaves it, to take the overlay away.
  if (!to.items.empty()) {
    TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, hwnd, 0};
    TrackMouseEvent(&track);
  }
  auto it = pictures().find(hwnd);
  if (it == pictures().end() || !it->second.valid) {
    InvalidateRect(hwnd, nullptr, FALSE);
    return;
  }
  Picture& p = it->second;
  HDC dc = GetDC(hwnd);
  if (!dc) return;
  for (const Primitive& prim : from.items) {
    RECT r = boundsOf(prim, p.width, p.height);
    if (r.right > r.left && r.bottom > r.top)
      BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, p.dc, r.left, r.top, SRCCOPY);
  }
  paintDisplayList(dc, to);
  ReleaseDC(hwnd, dc);
}

void forgetPicture(HWND hwnd, bool releaseIt) {
  auto it = pictures().find(hwnd);
  if (releaseIt) {
    if (it != pictures().end()) {
      release(it->second);
      pictures().erase(it);
    }
    return;
  }
  if (it != pictures().end()) it->second.valid = false;
  if (IsWindow(hwnd)) InvalidateRect(hwnd, nullptr, FALSE);
}

}  // namespace sim::win
