// What each fuzz target holds its input to: shared by the targets and by
// the regression test that replays the inputs the fuzzers once broke.
// Each answers false where the target would stop with a crash.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "host/acdb_bodies.h"
#include "host/acdb_dimensions.h"
#include "host/acdb_entities.h"
#include "host/acdb_images.h"
#include "host/acdb_symbols.h"
#include "host/acdb_text.h"
#include "host/acdb_viewport.h"
#include "sim/core/db/acis/acis_body.h"
#include "sim/core/db/database.h"
#include "sim/core/dxf/dxf_reader.h"
#include "sim/core/dxf/dxf_scan.h"
#include "sim/core/editor/cmdline.h"
#include "sim/core/editor/editor.h"
#include "sim/core/world.h"
#include "sim/platform/registry_control.h"

namespace vistrel::fuzz {

// Every query a solid's or region's body answers, through its entity.
inline void measureEntity(AcDbObjectId id) {
  sim::db::ObjectCore* o = sim::db::find(id);
  if (!o) return;
  AcDbObject* host = o->host();
  if (auto* s = dynamic_cast<AcDb3dSolid*>(host)) {
    double v, mi[3], pi[3], pm[3], rg[3], a;
    AcGePoint3d c;
    AcGeVector3d axes[3];
    AcDbExtents box;
    s->getMassProp(v, c, mi, pi, pm, axes, rg, box);
    s->getArea(a);
  } else if (auto* r = dynamic_cast<AcDbRegion*>(host)) {
    double a, p;
    r->getArea(a);
    r->getPerimeter(p);
    r->normal();
  }
}

// Every query of a body decoded on its own.
inline void measureBody(const sim::db::acis::Body& body) {
  sim::db::acis::MassProperties mp;
  double a, p;
  sim::db::acis::Vec3 n;
  sim::db::acis::massProperties(body, mp);
  sim::db::acis::surfaceArea(body, a);
  sim::db::acis::regionArea(body, a);
  sim::db::acis::regionPerimeter(body, p);
  sim::db::acis::regionNormal(body, n);
  sim::db::acis::wireframe(body);
}

// A DXF text goes through the whole reader (the one pass that checks the
// structure and splits the records, and the drawing built from them) into a
// fresh drawing: it is read or refused with a reason, and nothing the scan
// refuses is read. A drawing read has its solids and regions measured and is
// picked, plainly and into blocks, at two corners and the middle, as a hover
// would. The same bytes go to the modeller body decoder as save-file text and
// as a binary save file, so that corrupt bodies reach every query.
inline bool dxfHolds(const std::string& text) {
  sim::dxf::ScanResult scan = sim::dxf::scanDxf(text);
  if (!scan.ok && scan.message.empty()) return false;
  sim::reset();
  sim::dxf::ReadResult r = sim::dxf::readDxfText(text);
  if (!r.ok && r.message.empty()) return false;
  if (r.ok && !scan.ok) return false;
  if (r.ok)
    for (const auto& entity : r.model) measureEntity(entity.id);
  sim::db::Extents e = sim::db::drawingExtents();
  if (r.ok && e.valid()) {
    double half = std::max(e.hi.x - e.lo.x, e.hi.y - e.lo.y) / 200;
    const AcGePoint3d at[] = {e.lo, AcGePoint3d((e.lo.x + e.hi.x) / 2, (e.lo.y + e.hi.y) / 2, 0), e.hi};
    for (const AcGePoint3d& p : at) {
      std::vector<AcDbObjectId> path;
      sim::db::pickAt(sim::db::PickQuery{p.x, p.y, half}, false, nullptr);
      sim::db::pickAt(sim::db::PickQuery{p.x, p.y, half}, true, &path);
    }
  }
  sim::reset();
  measureBody(sim::db::acis::readDxfSat(text));
  std::vector<uint8_t> binary(reinterpret_cast<const uint8_t*>("ACIS BinaryFile"),
                              reinterpret_cast<const uint8_t*>("ACIS BinaryFile") + 15);
  binary.insert(binary.end(), text.begin(), text.end());
  measureBody(sim::db::acis::readSab(binary.data(), binary.size()));
  return true;
}

// A .reg text is accepted or refused with a line number, and whatever is
// accepted comes back unchanged when written out and read again.
inline bool regHolds(const std::string& text) {
  sim::reset();
  std::string error;
  if (!sim::win::regImport(text, &error)) return error.compare(0, 5, "line ") == 0;
  std::string once = sim::win::regExport();
  sim::win::regClear();
  if (!sim::win::regImport(once, &error)) {
    // Names with line breaks cannot be written; nothing else may fail.
    return once.find_first_of('\r') != std::string::npos;
  }
  return sim::win::regExport() == once;
}

// A line for the LISP reader is printed as a value or as "; error: ...".
// What it printed is cleared after it, so that runs do not pile up.
inline bool lispHolds(const std::string& text) {
  std::string printed = sim::editor::evaluateLisp(text);
  sim::editor::clearTranscript();
  sim::clearCallLog();
  return !printed.empty() && (printed[0] != ';' || printed.compare(0, 9, "; error: ") == 0);
}

}  // namespace vistrel::fuzz
