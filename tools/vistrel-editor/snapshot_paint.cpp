// The display list in cairo: strokes, even-odd fills, text runs in the
// face they name with capitals as high as asked (and their lines under or
// over), and clips.
#include "tools/vistrel-editor/snapshot_paint.h"

#include <cmath>
#include <string>

#include "sim/core/codec/codepage.h"

namespace vistrel {
namespace {

using namespace sim::draw;

void source(cairo_t* cr, Rgb c) { cairo_set_source_rgb(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0); }

void path(cairo_t* cr, const std::vector<Pixel>& points, bool closed) {
  for (size_t i = 0; i < points.size(); ++i) {
    if (i == 0)
      cairo_move_to(cr, points[i].x, points[i].y);
    else
      cairo_line_to(cr, points[i].x, points[i].y);
  }
  if (closed) cairo_close_path(cr);
}

void paint(cairo_t* cr, const Stroke& s) {
  if (s.points.size() < 2) return;
  source(cr, s.colour);
  cairo_set_line_width(cr, s.width);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  path(cr, s.points, s.closed);
  cairo_stroke(cr);
}

void paint(cairo_t* cr, const Fill& f) {
  source(cr, f.colour);
  cairo_set_fill_rule(cr, f.evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
  for (const auto& ring : f.rings) path(cr, ring, true);
  cairo_fill(cr);
}

void paint(cairo_t* cr, const TextRun& t) {
  std::string utf8 = sim::codec::toUtf8(sim::codec::kAnsiCodePage, t.text);
  if (utf8.empty() || !(t.height > 0)) return;
  cairo_save(cr);
  cairo_select_font_face(cr, t.face.c_str(), CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  // The size whose capitals are as high as the run asks.
  cairo_set_font_size(cr, 100);
  cairo_text_extents_t capital;
  cairo_text_extents(cr, "H", &capital);
  double capPerSize = capital.y_bearing < 0 ? -capital.y_bearing / 100 : 0.716;
  cairo_set_font_size(cr, t.height / capPerSize);
  cairo_text_extents_t ext;
  cairo_text_extents(cr, utf8.c_str(), &ext);
  TextPlacement place = placeText(t, ext.x_advance);
  double sx = place.along, sy = place.across, x0 = place.start;
  cairo_translate(cr, t.at.x, t.at.y);
  cairo_rotate(cr, -t.angle);
  // Scaled, then slanted: upward is -y here.
  cairo_matrix_t m;
  cairo_matrix_init(&m, sx, 0, -std::tan(t.oblique) * sy, sy, x0, 0);
  cairo_transform(cr, &m);
  source(cr, t.colour);
  cairo_move_to(cr, 0, 0);
  cairo_show_text(cr, utf8.c_str());
  // The underlined and overlined stretches, where their characters go.
  auto advance = [&](size_t from, size_t n) {
    std::string part = sim::codec::toUtf8(sim::codec::kAnsiCodePage, t.text.substr(from, n));
    cairo_text_extents_t e;
    cairo_text_extents(cr, part.c_str(), &e);
    return e.x_advance;
  };
  for (const TextLine& l : t.lines) {
    double x = advance(0, l.from), w = advance(l.from, l.to - l.from);
    double y = -(l.over ? kOverlineAt : kUnderlineAt) * t.height, thick = kTextLineThickness * t.height;
    cairo_rectangle(cr, x, y - thick / 2, w, thick);
  }
  cairo_fill(cr);
  cairo_restore(cr);
}

}  // namespace

void paintDisplayList(cairo_t* cr, const DisplayList& list) {
  int clips = 0;
  for (const Primitive& p : list.items) {
    if (auto* s = std::get_if<Stroke>(&p)) {
      paint(cr, *s);
    } else if (auto* f = std::get_if<Fill>(&p)) {
      paint(cr, *f);
    } else if (auto* t = std::get_if<TextRun>(&p)) {
      paint(cr, *t);
    } else if (auto* c = std::get_if<ClipBegin>(&p)) {
      cairo_save(cr);
      path(cr, c->polygon, true);
      cairo_clip(cr);
      ++clips;
    } else if (std::holds_alternative<ClipEnd>(p) && clips > 0) {
      cairo_restore(cr);
      --clips;
    }
  }
  for (; clips > 0; --clips) cairo_restore(cr);
}

}  // namespace vistrel
