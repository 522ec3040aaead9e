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

#include <dlfcn.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include <unistd.h>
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
#include <type_traits>

#include "sim/platform/gdi_control.h"
#include "sim/substitute/inspect.h"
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
  // Their pixel advances by size (ppem, the width asked for, widened for a
  // bold without one), the first -1 until worked out.
  struct Unset {
    std::array<long, 256> px;
    Unset() { px.fill(-1); }
  };
  std::map<std::tuple<int, long, bool>, Unset> sizes;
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

// A function a library lacks: what stands in its place, never called (a
// library that lacks one is not used), so that no pointer is ever null.
template <class F>
struct Missing;
template <class R, class... A>
struct Missing<R (*)(A...)> {
  static R call(A...) { return R(); }
};

// fontconfig and FreeType, each opened when first needed: a run that
// measures no text loads neither, nor what they load in turn, and one whose
// faces are all known (knownMatch) opens FreeType alone. `ok` when every
// function of the library is there.
struct Fontconfig {
  bool ok = false;
  decltype(&::FcInit) FcInit = &Missing<decltype(&::FcInit)>::call;
  decltype(&::FcFini) FcFini = &Missing<decltype(&::FcFini)>::call;
  decltype(&::FcPatternCreate) FcPatternCreate = &Missing<decltype(&::FcPatternCreate)>::call;
  decltype(&::FcPatternDestroy) FcPatternDestroy = &Missing<decltype(&::FcPatternDestroy)>::call;
  decltype(&::FcPatternAddString) FcPatternAddString = &Missing<decltype(&::FcPatternAddString)>::call;
  decltype(&::FcPatternAddInteger) FcPatternAddInteger = &Missing<decltype(&::FcPatternAddInteger)>::call;
  decltype(&::FcPatternAddBool) FcPatternAddBool = &Missing<decltype(&::FcPatternAddBool)>::call;
  decltype(&::FcPatternGetString) FcPatternGetString = &Missing<decltype(&::FcPatternGetString)>::call;
  decltype(&::FcPatternGetInteger) FcPatternGetInteger = &Missing<decltype(&::FcPatternGetInteger)>::call;
  decltype(&::FcWeightFromOpenType) FcWeightFromOpenType = &Missing<decltype(&::FcWeightFromOpenType)>::call;
  decltype(&::FcConfigSubstitute) FcConfigSubstitute = &Missing<decltype(&::FcConfigSubstitute)>::call;
  decltype(&::FcDefaultSubstitute) FcDefaultSubstitute = &Missing<decltype(&::FcDefaultSubstitute)>::call;
  decltype(&::FcFontMatch) FcFontMatch = &Missing<decltype(&::FcFontMatch)>::call;
};

struct FreeType {
  bool ok = false;
  decltype(&::FT_Init_FreeType) FT_Init_FreeType = &Missing<decltype(&::FT_Init_FreeType)>::call;
  decltype(&::FT_New_Face) FT_New_Face = &Missing<decltype(&::FT_New_Face)>::call;
  decltype(&::FT_Get_Sfnt_Table) FT_Get_Sfnt_Table = &Missing<decltype(&::FT_Get_Sfnt_Table)>::call;
  decltype(&::FT_Get_Char_Index) FT_Get_Char_Index = &Missing<decltype(&::FT_Get_Char_Index)>::call;
  decltype(&::FT_Get_Advance) FT_Get_Advance = &Missing<decltype(&::FT_Get_Advance)>::call;
  decltype(&::FT_Set_Pixel_Sizes) FT_Set_Pixel_Sizes = &Missing<decltype(&::FT_Set_Pixel_Sizes)>::call;
  decltype(&::FT_Load_Glyph) FT_Load_Glyph = &Missing<decltype(&::FT_Load_Glyph)>::call;
};

// Opens a library by the name its package gives it (Debian's
// libfontconfig1, libfreetype6) and finds its functions; all() false when
// it or one of them is missing.
class Opened {
 public:
  explicit Opened(const char* name) : mLibrary(dlopen(name, RTLD_NOW | RTLD_LOCAL)), mAll(mLibrary != nullptr) {}
  template <class F>
  void find(const char* name, F& fn) {
    if (void* found = mLibrary ? dlsym(mLibrary, name) : nullptr)
      fn = reinterpret_cast<F>(found);
    else
      mAll = false;
  }
  bool all() const { return mAll; }

 private:
  void* mLibrary;
  bool mAll;
};

const Fontconfig& fontconfig() {
  static const Fontconfig libs = [] {
    Fontconfig l;
    Opened fc("libfontconfig.so.1");
    fc.find("FcInit", l.FcInit);
    fc.find("FcFini", l.FcFini);
    fc.find("FcPatternCreate", l.FcPatternCreate);
    fc.find("FcPatternDestroy", l.FcPatternDestroy);
    fc.find("FcPatternAddString", l.FcPatternAddString);
    fc.find("FcPatternAddInteger", l.FcPatternAddInteger);
    fc.find("FcPatternAddBool", l.FcPatternAddBool);
    fc.find("FcPatternGetString", l.FcPatternGetString);
    fc.find("FcPatternGetInteger", l.FcPatternGetInteger);
    fc.find("FcWeightFromOpenType", l.FcWeightFromOpenType);
    fc.find("FcConfigSubstitute", l.FcConfigSubstitute);
    fc.find("FcDefaultSubstitute", l.FcDefaultSubstitute);
    fc.find("FcFontMatch", l.FcFontMatch);
    l.ok = fc.all();
    return l;
  }();
  return libs;
}

const FreeType& freeType() {
  static const FreeType libs = [] {
    FreeType l;
    Opened ft("libfreetype.so.6");
    ft.find("FT_Init_FreeType", l.FT_Init_FreeType);
    ft.find("FT_New_Face", l.FT_New_Face);
    ft.find("FT_Get_Sfnt_Table", l.FT_Get_Sfnt_Table);
    ft.find("FT_Get_Char_Index", l.FT_Get_Char_Index);
    ft.find("FT_Get_Advance", l.FT_Get_Advance);
    ft.find("FT_Set_Pixel_Sizes", l.FT_Set_Pixel_Sizes);
    ft.find("FT_Load_Glyph", l.FT_Load_Glyph);
    l.ok = ft.all();
    return l;
  }();
  return libs;
}

// fontconfig's configuration, loaded on first use and given back when the
// process ends.
bool fontconfigReady() {
  static const bool ready = [] {
    const Fontconfig& f = fontconfig();
    if (!f.ok || !freeType().ok || !f.FcInit()) return false;
    std::atexit([] { fontconfig().FcFini(); });
    return true;
  }();
  return ready;
}

// The faces of the names the tip and its font dialog start from, found
// without fontconfig: reading its configuration (some 6 ms of XML) was most
// of a short run. Each is the Liberation face Debian's fonts-liberation
// installs, which fontconfig's metric aliases give for the name (the same
// advances, by design, as the face named), in the weights and slants the
// files hold; any other request, a file not there, or an environment that
// names another fontconfig configuration goes to fontconfig.
struct KnownFace {
  const char* name;    // folded to lower case
  const char* family;  // the Liberation family
  const char* stem;    // its files' names before the style
};
constexpr KnownFace kKnownFaces[] = {
    {"arial", "Liberation Sans", "LiberationSans"},
    {"liberation sans", "Liberation Sans", "LiberationSans"},
    {"times new roman", "Liberation Serif", "LiberationSerif"},
    {"liberation serif", "Liberation Serif", "LiberationSerif"},
    {"courier new", "Liberation Mono", "LiberationMono"},
    {"liberation mono", "Liberation Mono", "LiberationMono"},
};
constexpr char kLiberationDir[] = "/usr/share/fonts/truetype/liberation/";

bool fontconfigEnvironment() {
  for (const char* name : {"FONTCONFIG_FILE", "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT"})
    if (const char* v = std::getenv(name); v && *v) return true;
  return false;
}

bool knownMatch(const std::string& lowerFamily, int weight, bool italic, Match& out) {
  if (weight != FW_NORMAL && weight != FW_BOLD) return false;
  static const bool environment = fontconfigEnvironment();
  if (environment) return false;
  for (const KnownFace& k : kKnownFaces) {
    if (lowerFamily != k.name) continue;
    bool bold = weight == FW_BOLD;
    const char* style = bold ? (italic ? "Bold Italic" : "Bold") : (italic ? "Italic" : "Regular");
    const char* suffix = bold ? (italic ? "-BoldItalic.ttf" : "-Bold.ttf") : (italic ? "-Italic.ttf" : "-Regular.ttf");
    std::string file = std::string(kLiberationDir) + k.stem + suffix;
    if (access(file.c_str(), R_OK) != 0) return false;
    out.file = file;
    out.index = 0;
    out.family = k.family;
    out.style = style;
    return true;
  }
  return false;
}

// The face a LOGFONT's name, weight and slant lead to; null when none.
// Kept by its key, so the pointer stays good.
const Match* findMatch(const LOGFONTA& lf) {
  std::string family = familyFor(lf);
  auto key = std::make_tuple(lower(family), gdiWeight(lf), lf.lfItalic != 0, int(lf.lfPitchAndFamily));
  auto it = store().matches.find(key);
  if (it != store().matches.end()) return &it->second;
  if (Match known; freeType().ok && knownMatch(std::get<0>(key), gdiWeight(lf), lf.lfItalic != 0, known))
    return &(store().matches[key] = known);
  const Fontconfig& fc = fontconfig();
  if (!fontconfigReady()) return nullptr;
  FcPattern* pattern = fc.FcPatternCreate();
  if (!pattern) return nullptr;
  fc.FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  fc.FcPatternAddInteger(pattern, FC_WEIGHT, fc.FcWeightFromOpenType(gdiWeight(lf)));
  fc.FcPatternAddInteger(pattern, FC_SLANT, lf.lfItalic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  fc.FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  fc.FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  fc.FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* found = fc.FcFontMatch(nullptr, pattern, &result);
  fc.FcPatternDestroy(pattern);
  if (!found) return nullptr;
  FcChar8* file = nullptr;
  FcChar8* name = nullptr;
  FcChar8* style = nullptr;
  int index = 0;
  const Match* out = nullptr;
  if (fc.FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch && file) {
    Match m;
    m.file = reinterpret_cast<const char*>(file);
    m.index = fc.FcPatternGetInteger(found, FC_INDEX, 0, &index) == FcResultMatch ? index : 0;
    m.family = fc.FcPatternGetString(found, FC_FAMILY, 0, &name) == FcResultMatch && name
                   ? reinterpret_cast<const char*>(name)
                   : "";
    m.style = fc.FcPatternGetString(found, FC_STYLE, 0, &style) == FcResultMatch && style
                  ? reinterpret_cast<const char*>(style)
                  : "";
    out = &(store().matches[key] = m);
  }
  fc.FcPatternDestroy(found);
  return out;
}

Face* openFace(const Match& m) {
  const FreeType& ft = freeType();
  Store& s = store();
  auto key = std::make_pair(m.file, m.index);
  auto it = s.faces.find(key);
  if (it != s.faces.end()) return it->second.get();
  if (!s.library && !s.libraryFailed && ft.FT_Init_FreeType(&s.library) != 0) s.libraryFailed = true;
  if (!s.library) return nullptr;
  auto face = std::make_unique<Face>();
  if (ft.FT_New_Face(s.library, m.file.c_str(), m.index, &face->ft) != 0) return nullptr;
  face->upem = face->ft->units_per_EM > 0 ? face->ft->units_per_EM : 2048;
  const TT_OS2* os2 = static_cast<const TT_OS2*>(ft.FT_Get_Sfnt_Table(face->ft, FT_SFNT_OS2));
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
  const FreeType& ft = freeType();
  FT_UInt glyph = ft.FT_Get_Char_Index(f.ft, unicodeOf(c));
  FT_Fixed units = 0;
  if (ft.FT_Get_Advance(f.ft, glyph, FT_LOAD_NO_SCALE, &units) != 0) units = 0;
  f.advance[c] = long(units);
  return f.advance[c];
}

// The face of a LOGFONT, and the match that led there. A tip measures
// each of its lines in one font: the last one asked for is kept at hand.
bool resolve(const LOGFONTA& lf, const Match** match, Face** face) {
  struct Last {
    bool valid = false;
    char name[LF_FACESIZE];
    int weight;
    BYTE italic, pitch;
    const Match* match;
    Face* face;
  };
  static Last last;
  if (last.valid && gdiWeight(lf) == last.weight && lf.lfItalic == last.italic && lf.lfPitchAndFamily == last.pitch &&
      std::strncmp(lf.lfFaceName, last.name, LF_FACESIZE) == 0) {
    *match = last.match;
    *face = last.face;
    return true;
  }
  *match = findMatch(lf);
  *face = *match ? openFace(**match) : nullptr;
  if (!*face) return false;
  last.valid = true;
  std::strncpy(last.name, lf.lfFaceName, LF_FACESIZE);
  last.weight = gdiWeight(lf);
  last.italic = lf.lfItalic;
  last.pitch = lf.lfPitchAndFamily;
  last.match = *match;
  last.face = *face;
  return true;
}

}  // namespace

bool resolveFont(const LOGFONTA& font, FontFace* out) {
  const Match* m = nullptr;
  Face* f = nullptr;
  if (!out || !resolve(font, &m, &f)) return false;
  out->file = m->file;
  out->index = m->index;
  out->family = m->family;
  out->style = m->style;
  out->ppem = ppemFor(*f, font.lfHeight);
  out->ascent = cellEdge(f->winAscent, out->ppem, f->upem);
  out->descent = cellEdge(f->winDescent, out->ppem, f->upem);
  out->syntheticBold = gdiWeight(font) >= 600 && f->weightClass < 600;
  return true;
}

namespace {
bool& fontMissing() {
  static bool missing = false;
  return missing;
}
}  // namespace

SIZE realMetric(const LOGFONTA& font, const std::string& line) {
  const Match* m = nullptr;
  Face* f = nullptr;
  if (!resolve(font, &m, &f)) {
    fontMissing() = true;
    return SIZE{0, 0};
  }
  int ppem = ppemFor(*f, font.lfHeight);
  bool widen = gdiWeight(font) >= 600 && f->weightClass < 600;
  // A LOGFONT width asks for that average character width.
  long avg = f->avgWidth > 0 ? roundPixels(f->avgWidth, ppem, f->upem) : 0;
  bool stretch = font.lfWidth > 0 && avg > 0 && font.lfWidth != avg;
  // Each byte's advance in pixels at this size, worked out once: the tip
  // measures its lines at one size over and over.
  std::array<long, 256>& px = f->sizes[std::make_tuple(ppem, stretch ? long(font.lfWidth) : 0L, widen)].px;
  if (px[0] < 0) {
    for (int c = 0; c < 256; ++c) {
      long units = designAdvance(*f, static_cast<unsigned char>(c));
      px[size_t(c)] = (stretch ? (2 * units * ppem * font.lfWidth + f->upem * avg) / (2 * f->upem * avg)
                               : roundPixels(units, ppem, f->upem)) +
                      (widen ? 1 : 0);
    }
  }
  long width = 0;
  for (unsigned char c : line) width += px[c];
  return SIZE{LONG(width), LONG(cellHeight(*f, ppem))};
}

bool inkTextLine(const LOGFONTA& font, const std::string& line, const std::function<void(int x, int y)>& ink) {
  const Match* m = nullptr;
  Face* f = nullptr;
  if (!resolve(font, &m, &f)) return false;
  const FreeType& ft = freeType();
  int ppem = ppemFor(*f, font.lfHeight);
  if (ft.FT_Set_Pixel_Sizes(f->ft, 0, FT_UInt(ppem)) != 0) return false;
  bool widen = gdiWeight(font) >= 600 && f->weightClass < 600;
  int baseline = cellEdge(f->winAscent, ppem, f->upem);
  long pen = 0;
  for (unsigned char c : line) {
    FT_UInt glyph = ft.FT_Get_Char_Index(f->ft, unicodeOf(c));
    // Two-level glyphs, as GDI draws a font without smoothing.
    if (ft.FT_Load_Glyph(f->ft, glyph, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) == 0) {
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
  setTextMeasurer(realMetric);
  return true;
}

bool realFontMissing() { return fontMissing(); }

bool loadFontConfiguration() { return fontconfigReady(); }

}  // namespace sim::win
