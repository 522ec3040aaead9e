// The DXF reader's second stage: header variables into system variables,
// table records into symbol tables, blocks with their entities, model and
// paper space, extended data. Kinds the drawing database has no class for
// become generic entities of their DXF class with the shape they are drawn
// and picked by.
#include "sim/dxf/dxf_build.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <set>

#include "sim/db/entities.h"
#include "sim/db/generic_entity.h"
#include "sim/db/geometry.h"
#include "sim/db/symbols.h"
#include "sim/dxf/dxf_shapes.h"
#include "sim/editor/editor.h"
#include "sim/editor/sysvars.h"

namespace sim::dxf {
namespace {

using namespace sim::db;

constexpr double kDegree = geom::kPi / 180.0;

std::string hexHandle(uint64_t h) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "%llX", static_cast<unsigned long long>(h));
  return buf;
}

bool isBlockName(const std::string& name, const char* model) { return symbolKey(name) == model; }

// A range of header values that the editor accepts.
struct VarRule {
  const char* name;
  long lo, hi;
};
const VarRule kShortVars[] = {{"$LUNITS", 1, 5},   {"$LUPREC", 0, 8},   {"$AUNITS", 0, 4},
                              {"$AUPREC", 0, 8},   {"$INSUNITS", 0, 24}, {"$ANGDIR", 0, 1},
                              {"$PDMODE", 0, 100}, {"$DIMZIN", 0, 15},  {"$UNITMODE", 0, 1}};

class Builder {
 public:
  Builder(const DxfFile& file, ReadResult& result) : mFile(file), mResult(result) {}

  bool run() {
    return header() && tables() && objects() && blockDefinitions() && blockContents() && entities() &&
           deferred() && extentsFromHeader();
  }

 private:
  bool fail(int line, const std::string& message) {
    mResult.ok = false;
    mResult.line = line;
    mResult.message = message;
    return false;
  }

  // ---- header ----------------------------------------------------------------------

  bool header() {
    auto it = mFile.header.find("$ACADVER");
    mResult.version = it == mFile.header.end() ? std::string() : it->second.s;
    for (const VarRule& rule : kShortVars) {
      auto v = mFile.header.find(rule.name);
      if (v == mFile.header.end()) continue;
      const HeaderValue& h = v->second;
      long value = h.kind == HeaderValue::Real ? long(h.r) : h.i;
      if (h.kind == HeaderValue::Point || h.kind == HeaderValue::Text || value < rule.lo || value > rule.hi)
        return fail(h.line, std::string("bad value for ") + rule.name + " (" + std::to_string(rule.lo) + " to " +
                                std::to_string(rule.hi) + " expected)");
      sim::editor::setVarShort(rule.name + 1, short(value));
    }
    if (auto v = mFile.header.find("$ANGBASE"); v != mFile.header.end()) {
      double a = v->second.kind == HeaderValue::Real ? v->second.r : double(v->second.i);
      sim::editor::setVarReal("ANGBASE", a * kDegree);
    }
    return true;
  }

  // The header's extents, when they are sound, are what the editor shows.
  bool extentsFromHeader() {
    auto lo = mFile.header.find("$EXTMIN");
    auto hi = mFile.header.find("$EXTMAX");
    if (lo == mFile.header.end() || hi == mFile.header.end()) return true;
    const AcGePoint3d& a = lo->second.p;
    const AcGePoint3d& b = hi->second.p;
    bool sound = a.x <= b.x && a.y <= b.y && std::fabs(a.x) < 1e19 && std::fabs(b.x) < 1e19 &&
                 std::fabs(a.y) < 1e19 && std::fabs(b.y) < 1e19 && liveEntityCount(modelSpace()) > 0;
    if (!sound) return true;
    sim::editor::setVarPoint("EXTMIN", a.x, a.y, a.z);
    sim::editor::setVarPoint("EXTMAX", b.x, b.y, b.z);
    return true;
  }

  // ---- shared entity and record pieces -------------------------------------------------

  // The file's handle of a record (group 5, or 105 for dimension styles);
  // `free` gets it when the drawing does not use it yet.
  bool recordHandle(const Record& r, std::string& text, uint64_t& free) {
    free = 0;
    text.clear();
    const Group* g = r.find(5);
    if (!g) g = r.find(105);
    if (!g) return true;
    uint64_t h = 0;
    if (!parseHandle(g->value, h)) return fail(g->line, "bad handle '" + g->value.substr(0, 20) + "'");
    text = hexHandle(h);
    if (h != 0 && idOfHandle(h).isNull()) free = h;
    return true;
  }

  bool properties(const Record& r, AcDbObjectId block, EntityProps& p, std::string& handle) {
    p.layer = r.text(8, "0");
    if (p.layer.empty()) p.layer = "0";
    p.linetype = r.text(6, "BYLAYER");
    if (p.linetype.empty()) p.linetype = "BYLAYER";
    long color = r.integer(62, 256);
    if (color < -257 || color > 257) return fail(r.lineOf(62), "bad colour " + std::to_string(color));
    color = std::labs(color);
    p.color = short(color == 257 ? 256 : color);
    p.invisible = r.integer(60, 0) != 0;
    p.block = block;
    return recordHandle(r, handle, p.handle);
  }

  // The extrusion direction; a zero one is a fault for the kinds placed in
  // the coordinate system it defines (a spline that is not planar has one).
  bool normalOf(const Record& r, AcGeVector3d& n) {
    static const std::set<std::string> kPlaced = {"CIRCLE", "ARC",   "LWPOLYLINE", "POLYLINE", "INSERT", "TEXT",
                                                  "ATTDEF", "ATTRIB", "SOLID",     "TRACE",    "SHAPE",  "HATCH",
                                                  "POINT",  "LINE",   "DIMENSION", "MTEXT"};
    n = r.vector(210, AcGeVector3d::kZAxis);
    if (n.length() < 1e-12) {
      if (kPlaced.count(r.type)) return fail(r.lineOf(210), "bad extrusion direction (0, 0, 0)");
      n = AcGeVector3d::kZAxis;
    }
    n = n.normal();
    return true;
  }

  // Extended data: every application's groups, each chain after its 1001.
  bool extendedData(const Record& r, AcDbObjectId id) {
    const Group* start = r.find(1001);
    if (!start) return true;
    std::string app;
    resbuf* head = nullptr;
    resbuf** tail = &head;
    auto flush = [&]() {
      if (!app.empty()) setXData(id, app, head ? head : nullptr);
      sim::editor::freeChain(head);
      head = nullptr;
      tail = &head;
    };
    std::vector<std::string> texts;  // keeps the values alive until the chain is copied
    for (size_t i = size_t(start - r.groups.data()); i < r.groups.size(); ++i) {
      const Group& g = r.groups[i];
      if (g.code < 1000) continue;
      if (g.code == 1001) {
        flush();
        app = decodeText(g.value, *r.encoding);
        if (app.empty()) return fail(g.line, "empty application name in extended data");
        continue;
      }
      resbuf node{};
      node.restype = short(g.code);
      std::string text;
      if (g.code == 1004) continue;  // binary chunks carry nothing the editor reads
      if (g.code >= 1010 && g.code <= 1013) {
        node.resval.rpoint[0] = parseReal(g.value);
        for (size_t k = i + 1; k < r.groups.size() && k <= i + 2; ++k) {
          if (r.groups[k].code == g.code + 10) node.resval.rpoint[1] = parseReal(r.groups[k].value);
          if (r.groups[k].code == g.code + 20) node.resval.rpoint[2] = parseReal(r.groups[k].value);
        }
      } else if (g.code >= 1020 && g.code <= 1039) {
        continue;  // the y and z of a point taken above
      } else if (g.code >= 1040 && g.code <= 1042) {
        node.resval.rreal = parseReal(g.value);
      } else if (g.code == 1070) {
        node.resval.rint = short(parseInteger(g.value));
      } else if (g.code == 1071) {
        node.resval.rlong = long(int32_t(parseInteger(g.value)));
      } else {
        text = decodeText(g.value, *r.encoding);
        node.resval.rstring = const_cast<char*>(text.c_str());
      }
      if (app.empty()) return fail(g.line, "extended data before its application name (1001)");
      *tail = sim::editor::copyChain(&node);
      tail = &(*tail)->rbnext;
    }
    flush();
    return true;
  }

  // ---- tables --------------------------------------------------------------------------

  bool tables() {
    const Section* s = mFile.section("TABLES");
    if (!s) return true;
    for (const char* kind : {"LTYPE", "LAYER", "APPID", "BLOCK_RECORD"})
      for (const Record& r : s->records)
        if (r.type == kind && !tableRecord(r)) return false;
    return true;
  }

  bool tableRecord(const Record& r) {
    std::string name = r.text(2);
    std::string handle;
    uint64_t free = 0;
    if (!recordHandle(r, handle, free)) return false;
    if (name.empty()) return fail(r.line, r.type + " record without a name");
    if (r.type == "LTYPE") {
      std::vector<double> dashes;
      for (const Group& g : r.groups)
        if (g.code == 49) dashes.push_back(parseReal(g.value));
      if (auto* lt = findAs<LinetypeRecord>(linetypeId(name))) {
        lt->mDescription = r.text(3);
        lt->mDashes = dashes;
      } else if (addLinetype(name, r.text(3), dashes, free).isNull()) {
        return fail(r.line, "cannot make linetype '" + name + "'");
      }
    } else if (r.type == "LAYER") {
      long color = r.integer(62, 7);
      if (color == 0 || color < -256 || color > 256) return fail(r.lineOf(62), "bad layer colour " + std::to_string(color));
      long flags = r.integer(70, 0);
      std::string linetype = r.text(6, "CONTINUOUS");
      if (auto* layer = findAs<LayerRecord>(layerId(name))) {
        layer->mColor = short(std::labs(color));
        layer->mOff = color < 0;
        layer->mFrozen = flags & 1;
        layer->mLocked = flags & 4;
        AcDbObjectId lt = linetypeId(linetype);
        if (lt.isNull()) lt = addLinetype(linetype);
        layer->mLinetype = lt;
      } else {
        LayerSpec spec;
        spec.name = name;
        spec.color = short(std::labs(color));
        spec.off = color < 0;
        spec.frozen = flags & 1;
        spec.locked = flags & 4;
        spec.linetype = linetype;
        spec.handle = free;
        if (addLayer(spec).isNull()) return fail(r.line, "cannot make layer '" + name + "'");
      }
    } else if (r.type == "APPID") {
      if (regAppId(name).isNull() && addRegApp(name, free).isNull())
        return fail(r.line, "cannot register application '" + name + "'");
    } else if (r.type == "BLOCK_RECORD") {
      uint64_t h = 0;
      if (const Group* g = r.find(5); g && parseHandle(g->value, h)) mRecordNames[h] = name;
      uint64_t layout = 0;
      if (const Group* g = r.find(340); g && parseHandle(g->value, layout) && layout) mLayoutOfRecord[name] = layout;
    }
    return true;
  }

  // ---- objects -------------------------------------------------------------------------

  bool objects() {
    const Section* s = mFile.section("OBJECTS");
    if (!s) return true;
    for (const Record& r : s->records) {
      uint64_t h = 0;
      const Group* g = r.find(5);
      if (!g || !parseHandle(g->value, h)) continue;
      if (r.type == "LAYOUT") {
        // Group 1 and 71 come twice: the page setup's, then the layout's own.
        const Group* name = r.findIn("AcDbLayout", 1);
        const Group* order = r.findIn("AcDbLayout", 71);
        mLayoutNames[h] = std::make_pair(order ? parseInteger(order->value) : 0,
                                         name ? decodeText(name->value, *r.encoding) : std::string());
      }
      mObjects[h] = &r;
    }
    return true;
  }

  // ---- blocks ----------------------------------------------------------------------------

  // A layout block other than model space: "*Paper_Space" and its siblings.
  static bool isPaperName(const std::string& name) {
    std::string k = symbolKey(name);
    return k.rfind("*PAPER_SPACE", 0) == 0 || k == "$PAPER_SPACE";
  }

  bool blockDefinitions() {
    const Section* s = mFile.section("BLOCKS");
    if (!s) return true;
    for (const Record& r : s->records) {
      if (r.type != "BLOCK") continue;
      std::string name = r.text(2);
      if (name.empty()) name = r.text(3);
      if (name.empty()) return fail(r.line, "BLOCK without a name");
      if (isBlockName(name, "*MODEL_SPACE") || isBlockName(name, "$MODEL_SPACE")) {
        mBlockOf[&r] = modelSpace();
        continue;
      }
      if (isBlockName(name, "*PAPER_SPACE") || isBlockName(name, "$PAPER_SPACE")) {
        mBlockOf[&r] = paperSpace();
        continue;
      }
      AcDbObjectId existing = blockId(name);
      if (!existing.isNull()) {
        mBlockOf[&r] = existing;
        continue;
      }
      std::string handle;
      uint64_t free = 0;
      if (!recordHandle(r, handle, free)) return false;
      AcDbObjectId id = addBlock(name, r.point(10), free);
      if (id.isNull()) return fail(r.line, "cannot make block '" + name + "'");
      if (isPaperName(name)) findAs<BlockRecord>(id)->mLayout = true;
      mBlockOf[&r] = id;
    }
    return true;
  }

  bool blockContents() {
    const Section* s = mFile.section("BLOCKS");
    if (!s) return true;
    const std::vector<Record>& recs = s->records;
    for (size_t i = 0; i < recs.size(); ++i) {
      if (recs[i].type != "BLOCK") continue;
      size_t end = i + 1;
      while (end < recs.size() && recs[end].type != "ENDBLK" && recs[end].type != "BLOCK") ++end;
      AcDbObjectId block = mBlockOf[&recs[i]];
      if (!addEntities(recs, i + 1, end, block, false)) return false;
      i = end < recs.size() && recs[end].type == "ENDBLK" ? end : end - 1;
    }
    return true;
  }

  // ---- entities --------------------------------------------------------------------------

  bool entities() {
    const Section* s = mFile.section("ENTITIES");
    if (s && !addEntities(s->records, 0, s->records.size(), AcDbObjectId(), true)) return false;
    collectLayouts();
    return true;
  }

  bool addEntities(const std::vector<Record>& recs, size_t begin, size_t end, AcDbObjectId block, bool topLevel) {
    for (size_t i = begin; i < end; ++i) {
      const Record& r = recs[i];
      if (r.type == "SEQEND" || r.type == "VERTEX" || r.type == "ATTRIB") continue;  // strays
      std::vector<const Record*> children;
      const char* childType = r.type == "POLYLINE" ? "VERTEX" : (r.type == "INSERT" && r.integer(66, 0)) ? "ATTRIB" : nullptr;
      if (childType) {
        while (i + 1 < end && recs[i + 1].type == childType) children.push_back(&recs[++i]);
        if (i + 1 < end && recs[i + 1].type == "SEQEND") ++i;
      }
      AcDbObjectId target = block;
      if (topLevel) target = r.integer(67, 0) ? paperSpace() : modelSpace();
      if (!entity(r, children, target)) return false;
    }
    return true;
  }

  bool entity(const Record& r, const std::vector<const Record*>& children, AcDbObjectId block) {
    EntityProps props;
    std::string handle;
    if (!properties(r, block, props, handle)) return false;
    AcDbObjectId id;
    if (r.type == "XLINE" || r.type == "RAY") {
      // Drawn across the extents of everything else, so made last; its
      // place in the model-space list is kept.
      bool model = block.isNull() || block == modelSpace();
      if (model) mResult.model.push_back(ReadEntity{AcDbObjectId(), handle, r.type});
      mDeferred.push_back(Deferred{&r, props, handle, model ? mResult.model.size() - 1 : size_t(-1)});
      return true;
    }
    if (!make(r, children, props, id)) return false;
    return entered(r, id, props.block, handle);
  }

  bool entered(const Record& r, AcDbObjectId id, AcDbObjectId block, const std::string& handle,
               size_t slot = size_t(-1)) {
    std::string h = handle.empty() ? hexHandle(sim::db::handleOf(id)) : handle;
    mResult.handles[id.asOldId()] = h;
    if (slot != size_t(-1))
      mResult.model[slot] = ReadEntity{id, h, r.type};
    else if (block.isNull() || block == modelSpace())
      mResult.model.push_back(ReadEntity{id, h, r.type});
    if (r.type == "VIEWPORT") mViewports[block].push_back(ReadEntity{id, h, r.type});
    return extendedData(r, id);
  }

  // Makes one entity; a null id with success when it has nothing to show.
  bool make(const Record& r, const std::vector<const Record*>& children, const EntityProps& props,
            AcDbObjectId& id) {
    const std::string& t = r.type;
    AcGeVector3d n;
    if (!normalOf(r, n)) return false;
    double thickness = r.real(39, 0);
    if (t == "POINT") {
      id = addPoint(props, r.point(10), n, thickness);
    } else if (t == "LINE") {
      id = addLine(props, r.point(10), r.point(11), n, thickness);
    } else if (t == "CIRCLE" || t == "ARC") {
      double radius = r.real(40, 0);
      if (!(radius > 0)) return fail(r.lineOf(40), "bad radius " + r.text(40, "(none)") + " of " + t);
      AcGePoint3d center = geom::ocsPointToWorld(n, r.point(10));
      id = t == "CIRCLE" ? addCircle(props, center, radius, n, thickness)
                         : addArc(props, center, radius, r.real(50, 0) * kDegree, r.real(51, 360) * kDegree, n,
                                  thickness);
    } else {
      ShapeContext context{[this](const std::string& name) { return blockShape(name); },
                           [](const std::string& name) {
                             auto* b = findAs<BlockRecord>(blockId(name));
                             return b ? b->mOrigin : AcGePoint3d();
                           }};
      GenericShape shape;
      Fault f = shapeOf(r, children, context, shape);
      if (f.any()) return fail(f.line, f.message);
      id = addGenericEntity(props, t, shape);
    }
    if (id.isNull()) return fail(r.line, "cannot make " + t + " from its values");
    return true;
  }

  // The shape of a block's contents in block coordinates, for entities drawn
  // through a block (dimensions, tables, references).
  const GenericShape* blockShape(const std::string& name) {
    AcDbObjectId block = blockId(name);
    if (block.isNull()) return nullptr;
    auto it = mBlockShapes.find(block);
    if (it != mBlockShapes.end()) return &it->second;
    GenericShape& shape = mBlockShapes[block];
    for (AcDbObjectId id : blockEntities(block)) appendShapeOf(id, shape);
    return &shape;
  }

  // ---- xlines and rays: drawn across the drawing's extents ----------------------------------

  struct Deferred {
    const Record* record;
    EntityProps props;
    std::string handle;
    size_t slot;  // its place in the model-space list, or -1
  };

  bool deferred() {
    Extents box = drawingExtents();
    if (!box.valid()) {
      box.add(AcGePoint3d(0, 0, 0));
      box.add(AcGePoint3d(100, 100, 0));
    }
    for (const Deferred& d : mDeferred) {
      const Record& r = *d.record;
      AcGePoint3d base = r.point(10);
      AcGeVector3d dir = r.vector(11, AcGeVector3d::kXAxis);
      if (dir.length() < 1e-12) return fail(r.lineOf(11), "bad direction (0, 0, 0) of " + r.type);
      dir = dir.normal();
      double reach = box.hi.distanceTo(box.lo) + base.distanceTo(box.lo) + 1;
      GenericShape shape;
      GenericShape::Path path;
      path.points.push_back(r.type == "RAY" ? base : base + dir * -reach);
      path.points.push_back(base + dir * reach);
      shape.paths.push_back(path);
      AcDbObjectId id = addGenericEntity(d.props, r.type, shape);
      if (id.isNull()) return fail(r.line, "cannot make " + r.type + " from its values");
      if (!entered(r, id, d.props.block, d.handle, d.slot)) return false;
    }
    return true;
  }

  // ---- layouts -----------------------------------------------------------------------------

  void collectLayouts() {
    std::vector<std::pair<long, ReadLayout>> found;
    auto add = [&](const std::string& recordName, AcDbObjectId block, bool active) {
      ReadLayout layout;
      layout.block = block;
      layout.active = active;
      long order = active ? 0 : 1000;
      auto lh = mLayoutOfRecord.find(recordName);
      if (lh != mLayoutOfRecord.end()) {
        auto ln = mLayoutNames.find(lh->second);
        if (ln != mLayoutNames.end()) {
          order = ln->second.first;
          layout.name = ln->second.second;
        }
      }
      if (layout.name.empty()) layout.name = active ? "Layout1" : recordName;
      auto vp = mViewports.find(block);
      if (vp != mViewports.end()) layout.viewports = vp->second;
      found.emplace_back(order, layout);
    };
    add("*Paper_Space", paperSpace(), true);
    std::string psKey = symbolKey("*Paper_Space");
    for (auto& rec : mLayoutOfRecord) {
      if (!isPaperName(rec.first) || symbolKey(rec.first) == psKey) continue;
      AcDbObjectId block = blockId(rec.first);
      if (!block.isNull()) add(rec.first, block, false);
    }
    // Layout blocks known only from the BLOCKS section (no BLOCK_RECORD table).
    for (auto& vp : mViewports) {
      bool known = vp.first == paperSpace();
      for (auto& f : found) known = known || f.second.block == vp.first;
      if (!known && !vp.first.isNull()) add(recordName(vp.first), vp.first, false);
    }
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // A layout without viewports and entities is left out, unless it is the active one.
    for (auto& f : found)
      if (f.second.active || !f.second.viewports.empty() || liveEntityCount(f.second.block) > 0)
        mResult.layouts.push_back(f.second);
  }

  const DxfFile& mFile;
  ReadResult& mResult;
  std::map<uint64_t, std::string> mRecordNames;
  std::map<std::string, uint64_t> mLayoutOfRecord;                 // block record name -> layout handle
  std::map<uint64_t, std::pair<long, std::string>> mLayoutNames;   // layout handle -> tab order, name
  std::map<uint64_t, const Record*> mObjects;
  std::map<const Record*, AcDbObjectId> mBlockOf;
  std::map<AcDbObjectId, GenericShape> mBlockShapes;
  std::map<AcDbObjectId, std::vector<ReadEntity>> mViewports;
  std::vector<Deferred> mDeferred;
};

}  // namespace

bool buildDrawing(const DxfFile& file, ReadResult& result) {
  Builder b(file, result);
  if (!b.run()) return false;
  result.ok = true;
  return true;
}

}  // namespace sim::dxf
