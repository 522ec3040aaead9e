// Facts of polylines: open or closed, the number of segments, the width,
// and for 2D polylines the fit or spline type.
#include "describe/families.h"
#include "host/acdb_entities.h"
#include "resources/texts.h"

namespace {

using F = TemplateFieldId;

// Starts the second line: open or closed, then a comma.
void appendClosure(Description& d, bool closed) {
  if (!d.detailsText.empty()) d.detailsText += slot(TextId::kLineBreak);
  if (d.facts) d.note(F::kClosed, factWord(slot(closed ? TextId::kClosed : TextId::kOpen)), closed ? 1 : 0);
  d.detailsText += slot(closed ? TextId::kClosed : TextId::kOpen);
  d.detailsText += slot(TextId::kComma);
}

// An open polyline has one segment fewer than vertices, and none without any.
long segmentCount(unsigned long vertices, bool closed) {
  if (closed) return long(vertices);
  return vertices > 0 ? long(vertices - 1) : 0;
}

void appendSegments(Description& d, long segments) {
  d.note(F::kSegments, decimalText(int(segments)), double(segments));
  d.detailsText += fillFormat(TextId::kSegments, int(segments));
}

void appendConstantWidth(Description& d, double width) {
  if (!(width > kTolerance)) return;
  std::string text = formatDistance(width);
  d.note(F::kWidth, text, width);
  d.detailsText += fillFormat(TextId::kConstantWidth, text.c_str());
}

}  // namespace

void describeLightweightPolyline(AcDbEntity* entity, Description& d) {
  describeCurve(entity, d);
  AcDbPolyline* polyline = static_cast<AcDbPolyline*>(entity);
  bool closed = polyline->isClosed();
  appendClosure(d, closed);
  appendSegments(d, segmentCount(polyline->numVerts(), closed));
  double width = 0;
  if (polyline->getConstantWidth(width) == Acad::eOk)
    appendConstantWidth(d, width);
  else
    d.detailsText += slot(TextId::kVariableWidth);
}

void describe2dPolyline(AcDbEntity* entity, Description& d) {
  describeCurve(entity, d);
  AcDb2dPolyline* polyline = static_cast<AcDb2dPolyline*>(entity);
  bool closed = polyline->isClosed();
  appendClosure(d, closed);

  unsigned long vertexCount = 0;
  bool constantWidth = true;
  double referenceWidth = 0.0;
  bool firstVertexPending = true;
  AcDbObjectIterator* it = polyline->vertexIterator();
  if (it) {
    for (it->start(); !it->done(); it->step()) {
      ++vertexCount;
      // Once the width is known to vary, vertices are only counted.
      if (!constantWidth) continue;
      AcDb2dVertex* vertex = nullptr;
      if (!openObjectAs(it->objectId(), vertex)) continue;
      if (firstVertexPending) {
        referenceWidth = vertex->startWidth();
        if (!isNearEqual(vertex->endWidth(), referenceWidth)) constantWidth = false;
        firstVertexPending = false;
      } else if (!isNearEqual(vertex->startWidth(), referenceWidth) ||
                 !isNearEqual(vertex->endWidth(), referenceWidth)) {
        constantWidth = false;
      }
      vertex->close();
    }
    delete it;
    appendSegments(d, segmentCount(vertexCount, closed));
  }

  if (!constantWidth)
    d.detailsText += slot(TextId::kVariableWidth);
  else
    appendConstantWidth(d, referenceWidth);

  TextId fit = TextId::kComma;
  switch (polyline->polyType()) {
    case AcDb::k2dFitCurvePoly: fit = TextId::kCurveFit; break;
    case AcDb::k2dQuadSplinePoly: fit = TextId::kQuadSpline; break;
    case AcDb::k2dCubicSplinePoly: fit = TextId::kCubicSpline; break;
    default: return;
  }
  d.detailsText += slot(fit);
  if (d.facts) d.note(F::kFit, factWord(slot(fit)));
}
