// Bodies of DXF entities: the text of groups 1 and 3 (R13 to R2010), the
// binary data of the ACDSDATA section (R2013 on), into solids, regions and
// generic entities drawn by the body's edges.
#include "sim/core/dxf/dxf_bodies.h"

#include <memory>

#include "sim/core/db/acis/acis_body.h"
#include "sim/core/db/generic_entity.h"
#include "sim/core/db/solids.h"
#include "sim/core/db/unmodelled_region.h"
#include "sim/core/dxf/dxf_shapes.h"

namespace sim::dxf {
namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A group 310's hexadecimal bytes appended; false when it is not hexadecimal.
bool appendHex(std::string_view value, std::vector<uint8_t>& out) {
  while (!value.empty() && (value.back() == '\r' || value.back() == ' ')) value.remove_suffix(1);
  if (value.size() % 2) return false;
  for (size_t i = 0; i < value.size(); i += 2) {
    int hi = hexDigit(value[i]), lo = hexDigit(value[i + 1]);
    if (hi < 0 || lo < 0) return false;
    out.push_back(uint8_t(hi << 4 | lo));
  }
  return true;
}

// The text of groups 1 (each a line) and 3 (continuing it).
std::string groupText(const Record& r) {
  std::string text;
  for (const Group& g : r.groups) {
    if (g.code != 1 && g.code != 3) continue;
    std::string_view v = g.value;
    if (!v.empty() && v.back() == '\r') v.remove_suffix(1);
    if (g.code == 1 && !text.empty()) text += '\n';
    text += v;
  }
  return text;
}

// The box of the body's points, when the body itself cannot be followed.
bool pointsBox(const Record& r, AcGePoint3d& lo, AcGePoint3d& hi) {
  std::vector<AcGePoint3d> pts = acisPoints(r);
  if (pts.empty()) return false;
  sim::db::Extents e;
  for (const auto& p : pts) e.add(p);
  lo = e.lo;
  hi = e.hi;
  return true;
}

}  // namespace

Fault makeBodyEntity(const Record& r, const sim::db::EntityProps& props, AcDbObjectId& id, bool& generic, bool& later) {
  std::string text = groupText(r);
  later = text.empty();
  // Without text (R2013 and later) the body comes from the ACDSDATA
  // section; until then the entity has none.
  sim::db::acis::Body none;
  none.notRead = "no data for it in the ACDSDATA section";
  auto body = std::make_shared<sim::db::acis::Body>(later ? none : sim::db::acis::readDxfSat(text));
  const std::string t(r.type);
  AcGePoint3d lo, hi;
  if (!later && !body->decoded && (t == "3DSOLID" || t == "REGION") && pointsBox(r, lo, hi)) {
    // A body that cannot be followed: the solid or region stands in the
    // box of its points, and its queries fail.
    AcGeVector3d n = r.vector(210, AcGeVector3d::kZAxis);
    if (n.length() < 1e-12) n = AcGeVector3d::kZAxis;
    id = t == "REGION" ? sim::db::addUnmodelledRegion(props, lo, hi, n, body->reason())
                       : sim::db::addUnmodelledSolid(props, lo, hi, body->reason());
  } else if (t == "3DSOLID") {
    id = sim::db::addBodySolid(props, body);  // without a body, neither drawn nor measured
  } else if (t == "REGION") {
    id = sim::db::addBodyRegion(props, body);
  } else if (later || body->decoded) {
    id = sim::db::addBodyEntity(props, t, body);
  } else {
    generic = true;
  }
  if (id.isNull()) later = false;
  return Fault{};
}

size_t attachBinaryBodies(const Section* acdsdata, const std::vector<std::pair<uint64_t, AcDbObjectId>>& waiting) {
  if (!acdsdata || waiting.empty()) return 0;
  std::map<uint64_t, AcDbObjectId> byHandle(waiting.begin(), waiting.end());
  size_t attached = 0;
  for (const Record& r : acdsdata->records) {
    if (r.type != "ACDSRECORD") continue;
    // The record names its entity ("AcDbDs::ID", then group 320) and holds
    // the body ("ASM_Data": its size in group 94, the bytes in groups 310).
    uint64_t handle = 0;
    long size = -1;
    std::vector<uint8_t> data;
    bool inData = false, good = true;
    for (size_t i = 0; i < r.groups.size() && good; ++i) {
      const Group& g = r.groups[i];
      if (g.code == 2) {
        inData = g.value.substr(0, 8) == "ASM_Data";
        if (g.value.substr(0, 10) == "AcDbDs::ID")
          for (size_t k = i + 1; k < r.groups.size() && r.groups[k].code != 2; ++k)
            if (r.groups[k].code == 320) good = parseHandle(r.groups[k].value, handle);
      } else if (inData && g.code == 94) {
        size = long(g.integer());
      } else if (inData && g.code == 310) {
        good = appendHex(g.value, data);
      }
    }
    auto it = byHandle.find(handle);
    if (it == byHandle.end()) continue;
    if (size >= 0 && size_t(size) < data.size()) data.resize(size_t(size));
    auto body = std::make_shared<sim::db::acis::Body>();
    if (good && !data.empty())
      *body = sim::db::acis::readSab(data.data(), data.size());
    else
      body->notRead = "its ACDSDATA record holds no readable binary data";
    if (sim::db::setBody(it->second, body)) ++attached;
    byHandle.erase(it);  // one body for each
  }
  return attached;
}

}  // namespace sim::dxf
