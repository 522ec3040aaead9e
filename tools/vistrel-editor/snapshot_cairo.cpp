// Pictures of the drawing window: what the drawing model says the window
// shows (sim/core/draw), painted with cairo, and the tip box over it in
// the tooltip colours and the tip's own font. Built as the editor's
// pictures library, opened only when a picture is asked for
// (snapshot_library.cpp). The Windows build takes its pictures from the
// screen instead (snapshot_screen.cpp).
#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>

#include "sim/core/codec/codepage.h"
#include "sim/core/draw/build.h"
#include "sim/core/editor/view.h"
#include "sim/platform/control.h"
#include "sim/platform/font_metrics.h"
#include "sim/platform/gdi_control.h"
#include "tools/vistrel-editor/script.h"
#include "tools/vistrel-editor/snapshot_paint.h"

namespace vistrel {

namespace {

// FreeType for the tip's font, made once for the run.
FT_Library library() {
  static FT_Library lib = [] {
    FT_Library l = nullptr;
    return FT_Init_FreeType(&l) == 0 ? l : nullptr;
  }();
  return lib;
}

void source(cairo_t* cr, DWORD c) {
  cairo_set_source_rgb(cr, (c & 0xff) / 255.0, ((c >> 8) & 0xff) / 255.0, ((c >> 16) & 0xff) / 255.0);
}

// The tip box as the tip window paints it: the class brush, the border,
// and each line centred, from the top, in the tip's font.
void paintTip(cairo_t* cr, HWND tipWindow) {
  TipView view;
  if (!currentTip(view)) return;
  RECT r = view.rect;
  double w = r.right - r.left, h = r.bottom - r.top;
  source(cr, GetSysColor(COLOR_INFOBK));
  cairo_rectangle(cr, r.left, r.top, w, h);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_line_width(cr, 1);
  cairo_rectangle(cr, r.left + 0.5, r.top + 0.5, w - 1, h - 1);
  cairo_stroke(cr);
  LOGFONTA lf = sim::win::fontOf(reinterpret_cast<HGDIOBJ>(SendMessageA(tipWindow, WM_GETFONT, 0, 0)));
  sim::win::FontFace face;
  FT_Face ftFace = nullptr;
  if (!sim::win::resolveFont(lf, &face) || !library() ||
      FT_New_Face(library(), face.file.c_str(), face.index, &ftFace) != 0)
    return;
  cairo_font_face_t* cf = cairo_ft_font_face_create_for_ft_face(ftFace, 0);
  // cairo may keep the face in its caches: it lets the FreeType face go
  // when it lets the font face go.
  static cairo_user_data_key_t key;
  cairo_font_face_set_user_data(cf, &key, ftFace, [](void* f) { FT_Done_Face(static_cast<FT_Face>(f)); });
  cairo_set_font_face(cr, cf);
  cairo_set_font_size(cr, face.ppem);
  source(cr, GetSysColor(COLOR_INFOTEXT));
  double lineHeight = face.ascent + face.descent;
  double inner = w - 2;  // inside the border
  for (size_t i = 0; i < view.lines.size(); ++i) {
    std::string line = sim::codec::toUtf8(sim::codec::kAnsiCodePage, view.lines[i]);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, line.c_str(), &ext);
    double x = r.left + 1 + std::floor((inner - ext.x_advance) / 2);
    double y = r.top + 1 + i * lineHeight + face.ascent;
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, line.c_str());
  }
  cairo_set_font_face(cr, nullptr);
  cairo_font_face_destroy(cf);
}

// A picture of the drawing window in a PNG file.
bool writePicture(const std::string& path, std::string& error) {
  // cairo's text goes through fontconfig: loaded as the editor loads it,
  // it is given back when the process ends.
  sim::win::loadFontConfiguration();
  sim::draw::View view = sim::editor::currentView();
  if (view.width <= 0 || view.height <= 0 || !(view.worldPerPixel > 0)) {
    error = "the drawing window has no size";
    return false;
  }
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, view.width, view.height);
  cairo_t* cr = cairo_create(surface);
  sim::draw::Rgb bk = sim::draw::kBackground;
  cairo_set_source_rgb(cr, bk.r / 255.0, bk.g / 255.0, bk.b / 255.0);
  cairo_paint(cr);
  paintDisplayList(cr, sim::draw::buildDisplayList(view));
  if (HWND tip = sim::win::findWindow("VISTREL")) paintTip(cr, tip);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
  cairo_surface_destroy(surface);
  // Nothing of cairo's is alive now: its font caches (and the fontconfig
  // patterns in them) go, rather than stay until the process ends.
  cairo_debug_reset_static_data();
  if (status != CAIRO_STATUS_SUCCESS) {
    error = "cannot write '" + path + "': " + cairo_status_to_string(status);
    return false;
  }
  return true;
}

}  // namespace
}  // namespace vistrel

// The entry point the editor opens this library for (snapshot_library.cpp).
extern "C" __attribute__((visibility("default"))) bool vistrelWriteSnapshot(const std::string& path,
                                                                            std::string& error) {
  return vistrel::writePicture(path, error);
}
