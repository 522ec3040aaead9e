// GDI's text measurement rebuilt on fontconfig and FreeType. The rules GDI
// follows at 96 dpi: a negative LOGFONT height is the character (em) height
// in pixels; a positive one is the cell height, and the largest face whose
// cell does not exceed it is taken; the cell is the OS/2 Windows ascent
// plus descent; each glyph advances by its width rounded to whole pixels,
// without kerning; a bold request on a face that has no bold is widened by
// one pixel a glyph. Text is in code page 1252.
#include "sim/platform/font_metrics.h"
#include "sim/core/codec/case_fold.h"
#include "sim/core/codec/codepage.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <tuple>

#include "sim/platform/gdi_control.h"
#include "sim/substitute/internal.h"

namespace sim::win {
namespace {

// The height GDI gives a font whose LOGFONT height is 0.
constexpr int kDefaultCellHeight = 16;

// Unicode of the code page 1252 bytes 0x80-0x9F (the rest is Latin-1).
constexpr unsigned short kCp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                            0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

unsigned unicodeOf(unsigned char c) { return c >= 0x80 && c <= 0x9F ? kCp1252High[c - 0x80] : c; }

// An opened face and the design metrics GDI reads from it.
struct Face {
  FT_Face ft = nullptr;
  int upem = 2048;
  int winAscent = 0;
  int winDescent = 0;
  int weightClass = 400;
  int avgWidth = 0;
  // Design advances of the 256 code-page bytes, -1 until read.
  std::array<long, 256> advance;
};

// Where a LOGFONT's name, weight and slant lead.
struct Match {
  std::string file;
  int index = 0;
  std::string family;
  std::string style;
};

struct Store {
  FT_Library library = nullptr;
  bool libraryFailed = false;
  std::map<std::pair<std::string, int>, std::unique_ptr<Face>> faces;
  std::map<std::tuple<std::string, int, bool, int>, Match> matches;
};

Store& store() {
  static Store& s = *new Store();  // outlives static destruction
  return s;
}

std::string lower(const std::string& s) { return codec::foldLower(codec::kAnsiCodePage, s); }

// The family fontconfig is asked for: the face name, or for an empty one
// a generic family from the LOGFONT's pitch and family byte.
std::string familyFor(const LOGFONTA& lf) {
  std::string face(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE));
  if (!face.empty()) return face;
  switch (lf.lfPitchAndFamily & 0xF0) {
    case 0x10: return "serif";
    case 0x30: return "monospace";
    case 0x40: return "cursive";
    case 0x50: return "fantasy";
    default: return (lf.lfPitchAndFamily & 0x03) == 1 ? "monospace" : "sans-serif";
  }
}

int gdiWeight(const LOGFONTA& lf) { return lf.lfWeight <= 0 ? FW_NORMAL : std::min<int>(lf.lfWeight, 1000); }

// fontconfig's configuration, loaded on first use and given back when the
// process ends.
bool fontconfigReady() {
  static const bool ready = [] {
    if (!FcInit()) return false;
    std::atexit([] { FcFini(); });
    return true;
  }();
  return ready;
}

bool findMatch(const LOGFONTA& lf, Match* out) {
  if (!fontconfigReady()) return false;
  std::string family = familyFor(lf);
  auto key = std::make_tuple(lower(family), gdiWeight(lf), lf.lfItalic != 0, int(lf.lfPitchAndFamily));
  auto it = store().matches.find(key);
  if (it != store().matches.end()) {
    *out = it->second;
    return true;
  }
  FcPattern* pattern = FcPatternCreate();
  if (!pattern) return false;
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(gdiWeight(lf)));
  FcPatternAddInteger(pattern, FC_SLANT, lf.lfItalic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* found = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (!found) return false;
  FcChar8* file = nullptr;
  FcChar8* name = nullptr;
  FcChar8* style = nullptr;
  int index = 0;
  bool ok = FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch && file;
  if (ok) {
    out->file = reinterpret_cast<const char*>(file);
    out->index = FcPatternGetInteger(found, FC_INDEX, 0, &index) == FcResultMatch ? index : 0;
    out->family = FcPatternGetString(found, FC_FAMILY, 0, &name) == FcResultMatch && name
                      ? reinterpret_cast<const char*>(name)
                      : "";
    out->style = FcPatternGetString(found, FC_STYLE, 0, &style) == FcResultMatch && style
                     ? reinterpret_cast<const char*>(style)
                     : "";
    store().matches[key] = *out;
  }
  FcPatternDestroy(found);
  return ok;
}

Face* openFace(const Match& m) {
  Store& s = store();
  auto key = std::make_pair(m.file, m.index);
  auto it = s.faces.find(key);
  if (it != s.faces.end()) return it->second.get();
  if (!s.library && !s.libraryFailed && FT_Init_FreeType(&s.library) != 0) s.libraryFailed = true;
  if (!s.library) return nullptr;
  auto face = std::make_unique<Face>();
  if (FT_New_Face(s.library, m.file.c_str(), m.index, &face->ft) != 0) return nullptr;
  face->upem = face->ft->units_per_EM > 0 ? face->ft->units_per_EM : 2048;
  const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face->ft, FT_SFNT_OS2));
  if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
    face->winAscent = os2->usWinAscent;
    face->winDescent = os2->usWinDescent;
    face->weightClass = os2->usWeightClass;
    face->avgWidth = os2->xAvgCharWidth;
  } else {
    face->winAscent = face->ft->ascender;
    face->winDescent = -face->ft->descender;
    face->weightClass = (face->ft->style_flags & FT_STYLE_FLAG_BOLD) ? 700 : 400;
  }
  face->advance.fill(-1);
  Face* raw = face.get();
  s.faces[key] = std::move(face);
  return raw;
}

// Design units scaled to pixels at a size, rounded to nearest (advances,
// and the cell's ascent and descent, as GDI rounds them: Tahoma at 11
// pixels is 11 + 2, Segoe UI at 12 is 13 + 3).
long roundPixels(long units, int ppem, int upem) { return (2 * units * ppem + upem) / (2 * upem); }
int cellEdge(long units, int ppem, int upem) { return int(roundPixels(units, ppem, upem)); }

int cellHeight(const Face& f, int ppem) {
  return cellEdge(f.winAscent, ppem, f.upem) + cellEdge(f.winDescent, ppem, f.upem);
}

int ppemFor(const Face& f, LONG height) {
  if (height < 0) return int(fontPixels(height));
  LONG cell = height == 0 ? kDefaultCellHeight : fontPixels(height);
  // The largest size whose cell does not exceed the requested cell.
  int ppem = int(cell);
  while (ppem > 1 && cellHeight(f, ppem) > cell) --ppem;
  return ppem;
}

long designAdvance(Face& f, unsigned char c) {
  if (f.advance[c] >= 0) return f.advance[c];
  FT_UInt glyph = FT_Get_Char_Index(f.ft, unicodeOf(c));
  FT_Fixed units = 0;
  if (FT_Get_Advance(f.ft, glyph, FT_LOAD_NO_SCALE, &units) != 0) units = 0;
  f.advance[c] = long(units);
  return f.advance[c];
}

bool resolve(const LOGFONTA& lf, Match* match, Face** face) {
  if (!findMatch(lf, match)) return false;
  *face = openFace(*match);
  return *face != nullptr;
}

}  // namespace

bool resolveFont(const LOGFONTA& font, FontFace* out) {
  Match m;
  Face* f = nullptr;
  if (!out || !resolve(font, &m, &f)) return false;
  out->file = m.file;
  out->index = m.index;
  out->family = m.family;
  out->style = m.style;
  out->ppem = ppemFor(*f, font.lfHeight);
  out->ascent = cellEdge(f->winAscent, out->ppem, f->upem);
  out->descent = cellEdge(f->winDescent, out->ppem, f->upem);
  out->syntheticBold = gdiWeight(font) >= 600 && f->weightClass < 600;
  return true;
}

SIZE realMetric(const LOGFONTA& font, const std::string& line) {
  Match m;
  Face* f = nullptr;
  if (!resolve(font, &m, &f)) return SIZE{0, 0};
  int ppem = ppemFor(*f, font.lfHeight);
  bool widen = gdiWeight(font) >= 600 && f->weightClass < 600;
  // A LOGFONT width asks for that average character width.
  long avg = f->avgWidth > 0 ? roundPixels(f->avgWidth, ppem, f->upem) : 0;
  bool stretch = font.lfWidth > 0 && avg > 0 && font.lfWidth != avg;
  long width = 0;
  for (unsigned char c : line) {
    long units = designAdvance(*f, c);
    long px = stretch ? (2 * units * ppem * font.lfWidth + f->upem * avg) / (2 * f->upem * avg)
                      : roundPixels(units, ppem, f->upem);
    width += px + (widen ? 1 : 0);
  }
  return SIZE{LONG(width), LONG(cellHeight(*f, ppem))};
}

bool inkTextLine(const LOGFONTA& font, const std::string& line, const std::function<void(int x, int y)>& ink) {
  Match m;
  Face* f = nullptr;
  if (!resolve(font, &m, &f)) return false;
  int ppem = ppemFor(*f, font.lfHeight);
  if (FT_Set_Pixel_Sizes(f->ft, 0, FT_UInt(ppem)) != 0) return false;
  bool widen = gdiWeight(font) >= 600 && f->weightClass < 600;
  int baseline = cellEdge(f->winAscent, ppem, f->upem);
  long pen = 0;
  for (unsigned char c : line) {
    FT_UInt glyph = FT_Get_Char_Index(f->ft, unicodeOf(c));
    // Two-level glyphs, as GDI draws a font without smoothing.
    if (FT_Load_Glyph(f->ft, glyph, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) == 0) {
      FT_GlyphSlot slot = f->ft->glyph;
      const FT_Bitmap& bm = slot->bitmap;
      for (unsigned row = 0; row < bm.rows; ++row)
        for (unsigned col = 0; col < bm.width; ++col) {
          const unsigned char* bits = bm.buffer + long(row) * bm.pitch;
          if (!(bits[col / 8] & (0x80 >> (col % 8)))) continue;
          int x = int(pen) + slot->bitmap_left + int(col), y = baseline - slot->bitmap_top + int(row);
          ink(x, y);
          if (widen) ink(x + 1, y);
        }
    }
    pen += roundPixels(designAdvance(*f, c), ppem, f->upem) + (widen ? 1 : 0);
  }
  return true;
}

bool useRealFontMetrics() {
  LOGFONTA arial{};
  arial.lfHeight = -13;
  arial.lfWeight = FW_NORMAL;
  std::strcpy(arial.lfFaceName, "Arial");
  FontFace face;
  if (!resolveFont(arial, &face)) return false;
  setTextMeasurer(realMetric);
  return true;
}

}  // namespace sim::win
