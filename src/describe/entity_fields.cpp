// The field source of tip templates over the describer: noted facts first,
// the others asked of the editor when a template names them.
#include "describe/entity_fields.h"

#include <cmath>
#include <cstdlib>

#include "describe/describer.h"
#include "describe/formatting.h"
#include "describe/records.h"
#include "describe/selection_guard.h"
#include "host/acdb_entities.h"
#include "host/acdb_symbols.h"
#include "host/acdb_text.h"
#include "resources/texts.h"
#include "shell/state.h"
#include "templates/diesel.h"

namespace {

using F = TemplateFieldId;

// Surveyor's units, in which an angle is a bearing.
constexpr int kSurveyorUnits = 4;
// Room for the longest text the editor writes for a number or an angle.
constexpr size_t kUnitTextBytes = 512;

bool sameTag(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = char(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = char(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

std::string numberText(double value) {
  std::string text;
  if (!formatDieselNumber(value, text)) text = "0";
  return text;
}

// The text of one extended-data item and its number, when it has one.
std::string xdataText(const resbuf* rb, double& number) {
  number = 0;
  short code = rb->restype;
  if ((code >= 1000 && code <= 1009) && code != 1004) return rb->resval.rstring ? rb->resval.rstring : "";
  if (code >= 1010 && code <= 1019)
    return numberText(rb->resval.rpoint[X]) + "," + numberText(rb->resval.rpoint[Y]) + "," +
           numberText(rb->resval.rpoint[Z]);
  if (code >= 1040 && code <= 1042) {
    number = rb->resval.rreal;
    return numberText(number);
  }
  if (code == 1070) {
    number = rb->resval.rint;
    return decimalText(rb->resval.rint);
  }
  if (code == 1071) {
    number = double(rb->resval.rlong);
    return decimalText(rb->resval.rlong);
  }
  return std::string();
}

// A distance, an angle or a count as a fact.
void distanceFact(double value, TemplateFact& fact) {
  fact.text = formatDistance(value);
  fact.number = value;
}
void angleFact(double value, bool bearing, TemplateFact& fact) {
  fact.text = formatAngle(value, bearing ? kSurveyorUnits : -1);
  fact.number = value;
}

double planeAngle(double dx, double dy) {
  if (isNearZero(dy)) return dx < 0 ? kPi : 0.0;
  return std::atan2(dy, dx);
}

typedef std::vector<std::pair<std::string, std::string>> TaggedValues;

// The attributes attached to a block reference, in order.
void readAttributes(AcDbObjectId referenceId, TaggedValues& out) {
  AcDbBlockReference* reference = nullptr;
  if (!openObjectAs(referenceId, reference)) return;
  if (AcDbObjectIterator* it = reference->attributeIterator()) {
    for (it->start(); !it->done(); it->step()) {
      AcDbAttribute* attribute = nullptr;
      if (!openObjectAs(it->objectId(), attribute)) continue;
      std::string tag = takeHostCopy(attribute->tag());
      std::string value = takeHostCopy(attribute->textString());
      attribute->close();
      out.emplace_back(tag, value);
    }
    delete it;
  }
  reference->close();
}

// The constant attributes of a reference's block definition: a constant
// attribute is not attached to references.
void readConstantAttributes(AcDbObjectId referenceId, TaggedValues& out) {
  AcDbBlockReference* reference = nullptr;
  if (!openObjectAs(referenceId, reference)) return;
  AcDbObjectId blockId = reference->blockTableRecord();
  reference->close();
  AcDbBlockTableRecord* block = nullptr;
  if (!openObjectAs(blockId, block)) return;
  AcDbBlockTableRecordIterator* it = nullptr;
  if (block->newIterator(it) == Acad::eOk && it) {
    for (it->start(); !it->done(); it->step()) {
      AcDbObjectId id;
      if (it->getEntityId(id) != Acad::eOk) continue;
      AcDbAttributeDefinition* def = nullptr;
      if (!openObjectAs(id, def)) continue;
      if (def->isConstant()) {
        std::string tag = takeHostCopy(def->tag());
        out.emplace_back(tag, takeHostCopy(def->textString()));
      }
      def->close();
    }
    delete it;
  }
  block->close();
}

// The radius of the circle through three points; false when they lie on
// one line (a straight segment).
bool circleThrough(const AcGePoint3d& a, const AcGePoint3d& m, const AcGePoint3d& b, double& radius) {
  double ux = m.x - a.x, uy = m.y - a.y, uz = m.z - a.z;
  double vx = b.x - a.x, vy = b.y - a.y, vz = b.z - a.z;
  double wx = b.x - m.x, wy = b.y - m.y, wz = b.z - m.z;
  double cx = uy * vz - uz * vy, cy = uz * vx - ux * vz, cz = ux * vy - uy * vx;
  double twiceArea = std::sqrt(cx * cx + cy * cy + cz * cz);
  double chord = std::sqrt(vx * vx + vy * vy + vz * vz);
  if (twiceArea <= kTolerance * (1 + chord * chord)) return false;
  radius = std::sqrt(ux * ux + uy * uy + uz * uz) * chord * std::sqrt(wx * wx + wy * wy + wz * wz) / (2 * twiceArea);
  return true;
}

// The selection set of the first RTPICKS buffer of a list.
const long* setOf(const resbuf* list) {
  for (const resbuf* rb = list; rb; rb = rb->rbnext)
    if (rb->restype == RTPICKS) return rb->resval.rlname;
  return nullptr;
}

}  // namespace

bool EntityFields::fact(const TemplateFactQuery& q, TemplateFact& out) {
  if (static_cast<size_t>(q.field) < FactSheet::kSize) {
    const FactSheet* facts = q.ofParent ? parentSheet() : &sheet;
    const FactSheet::Entry* e = facts ? facts->find(q.field) : nullptr;
    if (!e) return false;
    switch (e->format) {
      case FactSheet::Format::kGiven: out.text = e->text; break;
      case FactSheet::Format::kDistance: out.text = formatDistance(e->number); break;
      case FactSheet::Format::kAngle: out.text = formatAngle(e->number, e->angleUnits); break;
    }
    out.number = e->number;
    return true;
  }
  switch (q.field) {
    case F::kAttr: {
      if (!q.key) return false;
      for (bool withConstants : {false, true})
        for (const auto& [tag, value] : attributesOf(q.ofParent, withConstants))
          if (sameTag(tag, *q.key)) {
            out.text = value;
            out.number = std::strtod(value.c_str(), nullptr);
            return true;
          }
      return false;
    }
    case F::kAttrs: {
      const Attributes& all = attributesOf(q.ofParent, true);
      if (all.empty()) return false;
      out.text.clear();
      for (const auto& [tag, value] : all) {
        if (!out.text.empty()) out.text += '\n';
        out.text.append(tag).append(": ").append(value);
      }
      out.number = double(all.size());
      return true;
    }
    case F::kXdata: return xdataItem(q, out);
    case F::kSegRadius: {
      const CursorFacts& c = cursorFacts();
      if (!c.hasRadius) return false;
      distanceFact(c.segmentRadius, out);
      return true;
    }
    case F::kSegLength:
    case F::kSegAngle:
    case F::kSegBearing:
    case F::kSegNumber: {
      const CursorFacts& c = cursorFacts();
      if (!c.hasSegment) return false;
      if (q.field == F::kSegLength) distanceFact(c.segmentLength, out);
      if (q.field == F::kSegAngle || q.field == F::kSegBearing)
        angleFact(c.segmentAngle, q.field == F::kSegBearing, out);
      if (q.field == F::kSegNumber) {
        out.text = decimalText(c.segment);
        out.number = c.segment;
      }
      return true;
    }
    case F::kStation: {
      const CursorFacts& c = cursorFacts();
      if (!c.hasStation) return false;
      distanceFact(c.station, out);
      return true;
    }
    case F::kFromLastDist:
    case F::kFromLastAngle:
    case F::kFromLastBearing:
    case F::kFromLastDx:
    case F::kFromLastDy:
    case F::kFromLastDz: return fromLast(q.field, out);
    case F::kSelCount:
    case F::kSelLength:
    case F::kSelArea: {
      const SelectionTotals& s = selectionTotals();
      if (q.field == F::kSelCount) {
        out.text = decimalText(s.count);
        out.number = double(s.count);
      } else if (q.field == F::kSelLength) {
        distanceFact(s.length, out);
      } else {
        UnitSettings units;
        units.read();
        out.number = s.area;
        out.text = fixedText(s.area, units.linearPrecision);
      }
      return true;
    }
    default: return false;
  }
}

bool EntityFields::rtos(double value, int mode, int precision, std::string& text) {
  char buf[kUnitTextBytes] = "";
  if (ads_rtos(value, mode, precision, buf) != RTNORM) return false;
  buf[sizeof buf - 1] = '\0';
  text = buf;
  return true;
}

bool EntityFields::angtos(double value, int mode, int precision, std::string& text) {
  char buf[kUnitTextBytes] = "";
  if (ads_angtos(value, mode, precision, buf) != RTNORM) return false;
  buf[sizeof buf - 1] = '\0';
  text = buf;
  return true;
}

bool EntityFields::getvar(const std::string& name, std::string& text) {
  resbuf rb{};
  if (ads_getvar(name.c_str(), &rb) != RTNORM) return false;
  switch (rb.restype) {
    case RTSHORT: text = decimalText(rb.resval.rint); return true;
    case RTLONG: text = decimalText(rb.resval.rlong); return true;
    case RTREAL:
    case RTANG: text = numberText(rb.resval.rreal); return true;
    case RTSTR:
      text = rb.resval.rstring ? rb.resval.rstring : "";
      // A text value is a copy for the caller.
      std::free(rb.resval.rstring);
      return true;
    case RTPOINT: text = numberText(rb.resval.rpoint[X]) + "," + numberText(rb.resval.rpoint[Y]); return true;
    case RT3DPOINT:
      text = numberText(rb.resval.rpoint[X]) + "," + numberText(rb.resval.rpoint[Y]) + "," +
             numberText(rb.resval.rpoint[Z]);
      return true;
    default: return false;
  }
}

const FactSheet* EntityFields::parentSheet() {
  if (!parentRead) {
    parentRead = true;
    AcDbEntity* entity = nullptr;
    if (!picked.parent.isNull() && acdbOpenAcDbEntity(entity, picked.parent, AcDb::kForRead, false) == Acad::eOk &&
        entity) {
      parent.reset(new FactSheet());
      EntityDescriber().composeDescription(entity, std::string(), parent.get());
    }
  }
  return parent.get();
}

const EntityFields::Attributes& EntityFields::attributesOf(bool ofParent, bool withConstants) {
  int which = ofParent ? 1 : 0;
  AcDbObjectId id = ofParent ? picked.parent : picked.id;
  if (!attributesRead[which]) {
    attributesRead[which] = true;
    if (!id.isNull()) readAttributes(id, attributes[which]);
  }
  if (withConstants && !constantsRead[which]) {
    constantsRead[which] = true;
    if (!id.isNull()) readConstantAttributes(id, attributes[which]);
  }
  return attributes[which];
}

bool EntityFields::xdataItem(const TemplateFactQuery& q, TemplateFact& out) {
  if (!q.key || q.key->empty()) return false;
  AcDbObject* object = nullptr;
  AcDbObjectId id = q.ofParent ? picked.parent : picked.id;
  if (id.isNull() || !openObjectAs(id, AcDbObject::desc(), object)) return false;
  resbuf* chain = object->xData(q.key->c_str());
  object->close();
  if (!chain) return false;
  bool found = false;
  int n = 0;
  out.text.clear();
  out.number = 0;
  // The first buffer names the application.
  for (const resbuf* rb = chain->rbnext; rb; rb = rb->rbnext) {
    ++n;
    double number = 0;
    std::string text = xdataText(rb, number);
    if (q.index == 0) {
      out.text += (found ? ", " : "") + text;
      found = true;
    } else if (n == q.index) {
      out.text = text;
      out.number = number;
      found = true;
      break;
    }
  }
  ads_relrb(chain);
  return found;
}

const EntityFields::CursorFacts& EntityFields::cursorFacts() {
  if (cursorRead || !picked.atCursor) return cursor;
  cursorRead = true;
  AcDbCurve* curve = nullptr;
  if (!openObjectAs(picked.id, curve)) return cursor;
  AcGePoint3d nearest;
  double param = 0;
  double dist = 0;
  if (curve->getClosestPointTo(picked.cursorWorld, nearest) == Acad::eOk &&
      curve->getParamAtPoint(nearest, param) == Acad::eOk && curve->getDistAtParam(param, dist) == Acad::eOk) {
    cursor.hasStation = true;
    cursor.station = dist;
  }
  bool polyline = curve->isKindOf(AcDbPolyline::desc()) || curve->isKindOf(AcDb2dPolyline::desc()) ||
                  curve->isKindOf(AcDb3dPolyline::desc());
  double first = 0, last = 0;
  if (cursor.hasStation && curve->getStartParam(first) == Acad::eOk && curve->getEndParam(last) == Acad::eOk) {
    // A polyline's vertices lie at whole parameters; a line is one segment.
    double from = first, to = last;
    int number = 1;
    if (polyline && last - first >= 1) {
      double k = std::floor(param - first);
      if (k > last - first - 1) k = std::floor(last - first - 1);
      if (k < 0) k = 0;
      from = first + k;
      to = from + 1;
      number = int(k) + 1;
    }
    AcGePoint3d a, b;
    double da = 0, db = 0;
    if ((polyline || curve->isKindOf(AcDbLine::desc())) && curve->getPointAtParam(from, a) == Acad::eOk &&
        curve->getPointAtParam(to, b) == Acad::eOk && curve->getDistAtParam(from, da) == Acad::eOk &&
        curve->getDistAtParam(to, db) == Acad::eOk) {
      cursor.hasSegment = true;
      cursor.segment = number;
      cursor.segmentLength = db - da;
      cursor.segmentAngle = planeAngle(b.x - a.x, b.y - a.y);
      AcGePoint3d m;
      if (polyline && curve->getPointAtParam((from + to) / 2, m) == Acad::eOk)
        cursor.hasRadius = circleThrough(a, m, b, cursor.segmentRadius);
    }
  }
  curve->close();
  return cursor;
}

bool EntityFields::fromLast(TemplateFieldId field, TemplateFact& out) {
  if (!picked.atCursor) return false;
  resbuf last{};
  if (ads_getvar("LASTPOINT", &last) != RTNORM) return false;
  if (last.restype == RTSTR) std::free(last.resval.rstring);
  if (last.restype != RT3DPOINT && last.restype != RTPOINT) return false;
  double dx = picked.cursorUcs[X] - last.resval.rpoint[X];
  double dy = picked.cursorUcs[Y] - last.resval.rpoint[Y];
  double dz = last.restype == RT3DPOINT ? picked.cursorUcs[Z] - last.resval.rpoint[Z] : 0;
  switch (field) {
    case F::kFromLastDist: distanceFact(std::sqrt(dx * dx + dy * dy + dz * dz), out); break;
    case F::kFromLastAngle: angleFact(planeAngle(dx, dy), false, out); break;
    case F::kFromLastBearing: angleFact(planeAngle(dx, dy), true, out); break;
    case F::kFromLastDx: distanceFact(dx, out); break;
    case F::kFromLastDy: distanceFact(dy, out); break;
    default: distanceFact(dz, out); break;
  }
  return true;
}

const EntityFields::SelectionTotals& EntityFields::selectionTotals() {
  if (selectionRead) return selection;
  selectionRead = true;
  resbuf* grips = nullptr;
  resbuf* pickfirst = nullptr;
  if (ads_ssgetfirst(&grips, &pickfirst) != RTNORM) return selection;
  const long* set = setOf(pickfirst);
  if (!set) set = setOf(grips);
  long count = 0;
  if (set && ads_sslength(set, &count) == RTNORM) {
    selection.count = count;
    for (long i = 0; i < count; ++i) {
      ads_name name;
      AcDbObjectId id;
      if (ads_ssname(set, i, name) != RTNORM || acdbGetObjectId(id, name) != Acad::eOk) continue;
      AcDbCurve* curve = nullptr;
      if (!openObjectAs(id, curve)) continue;
      double end = 0, length = 0, area = 0;
      if (curve->getEndParam(end) == Acad::eOk && curve->getDistAtParam(end, length) == Acad::eOk)
        selection.length += length;
      if (curve->isClosed() && curve->getArea(area) == Acad::eOk) selection.area += std::fabs(area);
      curve->close();
    }
  }
  releaseSetList(grips);
  releaseSetList(pickfirst);
  return selection;
}
