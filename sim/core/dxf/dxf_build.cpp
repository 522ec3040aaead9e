// The DXF reader's second stage: header variables into system variables,
// table records into symbol tables, blocks with their entities, model and
// paper space, extended data. Kinds the drawing database has no class for
// become generic entities of their DXF class with the shape they are drawn
// and picked by.
#include "sim/core/dxf/dxf_build.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <unordered_set>

#include "sim/core/db/block_reference.h"
#include "sim/core/db/dimension.h"
#include "sim/core/db/entities.h"
#include "sim/core/db/generic_entity.h"
#include "sim/core/db/geometry.h"
#include "sim/core/db/header_vars.h"
#include "sim/core/db/raster_image.h"
#include "sim/core/db/styles.h"
#include "sim/core/db/symbols.h"
#include "sim/core/db/text.h"
#include "sim/core/dxf/dxf_bodies.h"
#include "sim/core/dxf/dxf_entities.h"
#include "sim/core/dxf/dxf_shapes.h"

namespace sim::dxf {
namespace {

using namespace sim::db;

constexpr double kDegree = geom::kPi / 180.0;

// Whether a block name is that layout's (names compare ignoring case).
bool isBlockName(const std::string& name, const char* layout) { return symbolKey(name) == layout; }

// A range of header values that the editor accepts.
struct VarRule {
  const char* name;
  long lo, hi;
};
const VarRule kShortVars[] = {{"$LUNITS", 1, 5},   {"$LUPREC", 0, 8},    {"$AUNITS", 0, 4},
                              {"$AUPREC", 0, 8},   {"$INSUNITS", 0, 24}, {"$ANGDIR", 0, 1},
                              {"$PDMODE", 0, 100}, {"$DIMZIN", 0, 15},   {"$UNITMODE", 0, 1}};

// Handles up to this one are left to the files, so that one read whole
// never meets them taken by the drawing's own records.
constexpr uint64_t kLargestFileHandle = uint64_t(1) << 60;

// About the fewest bytes of text an entity takes as writers write it (a
// line with its handle, layer and subclass markers takes some 180): the
// drawing's tables are made room in by the file's size over it.
constexpr size_t kEntityTextBytes = 160;

}  // namespace

// Builds one drawing from one file's records, stage by stage; the first
// fault ends it and stands in the result.
class DrawingBuilder::Builder {
 public:
  Builder(const DxfFile& file, ReadResult& result) : mFile(file), mResult(result) {
    mContext.block = [this](const std::string& name) { return blockNamed(name); };
    mContext.awaitBody = [this](uint64_t handle, AcDbObjectId id) { mAwaitingBodies.emplace_back(handle, id); };
    mContext.shapes.blockShape = [this](const std::string& name) { return blockShape(name); };
    mContext.shapes.blockBase = [](const std::string& name) {
      auto* b = findAs<BlockRecord>(blockId(name));
      return b ? b->mOrigin : AcGePoint3d();
    };
  }

  // The stages before the ENTITIES section: tables before blocks, every
  // block made before any is filled (a block may insert one defined after
  // it). Run once; false after a fault.
  bool start() {
    if (!mStarted) {
      mStarted = true;
      reserveHandles();
      mOk = header() && tables() && blockDefinitions() && blockContents();
    }
    return mOk;
  }

  // The ENTITIES section's records are made as they are read when the
  // sections they depend on (tables and blocks) came first, and when the
  // handles the file may still use are known to lie below its $HANDSEED
  // (or it uses none so far), so that records made on the fly never take
  // one of them.
  bool takeEntities() {
    uint64_t seed = 0;
    bool seeded = handleSeed(seed) && seed > mFile.largestHandle;
    mTaken = mFile.section("TABLES") && mFile.section("BLOCKS") && (seeded || mFile.largestHandle == 0);
    if (mTaken && start()) expectEntities(mFile.text.size() / kEntityTextBytes);
    return mTaken;
  }

  // Record `index` of the ENTITIES section is complete: a POLYLINE or an
  // INSERT with attributes waits for its VERTEX or ATTRIB records (it is
  // always the section's first record then), everything else is made at
  // once. The answer is how many first records are done with.
  size_t entityRecord(Section& s, size_t index) {
    if (!mOk) return index + 1;  // after a fault nothing more is made
    std::string_view type = s.records[index].type;
    if (mChildType) {
      if (type == mChildType) return 0;
      bool seqend = type == "SEQEND";
      if (!takeWaiting(s, index)) return index + 1;
      if (seqend) return index + 1;
    }
    const Record& r = s.records[index];
    if (r.type == "SEQEND" || r.type == "VERTEX" || r.type == "ATTRIB") return index + 1;  // strays
    if ((mChildType = childTypeOf(r))) return index;
    reserveHandles();
    entity(r, {}, r.integer(67, 0) ? paperSpace() : modelSpace());
    return index + 1;
  }

  // The end of ENTITIES: the waiting entity, if any, with what it has.
  void entitiesEnded(Section& s) {
    if (mOk && mChildType) takeWaiting(s, s.records.size());
  }

  // The rest, once the file is read: the entities not yet made, then the
  // layouts (by the objects' names), xlines and rays across the extents,
  // the bodies the ACDSDATA section holds.
  bool finish() {
    if (!start()) return false;
    if (!mTaken) {
      const Section* s = mFile.section("ENTITIES");
      if (s) expectEntities(s->records.size());
      if (s && !addEntities(s->records, 0, s->records.size(), AcDbObjectId(), true)) return false;
    }
    if (!mOk) return false;
    if (!(objects() && imageDefinitions() && layouts() && deferred() && binaryBodies())) return false;
    deferIndexing(false);  // the extents of what was read, which the header's may replace
    nesting();
    if (mRepeatedHandles)
      mResult.warnings.push_back(std::to_string(mRepeatedHandles) +
                                 (mRepeatedHandles == 1 ? " record has" : " records have") +
                                 " the handle of an earlier one (the first: " + mFirstRepeated.first + " at line " +
                                 std::to_string(mFirstRepeated.second) + "): each was given a new handle");
    return extentsFromHeader();
  }

 private:
  // The waiting POLYLINE or INSERT (the section's first record) with its
  // records up to `end`.
  bool takeWaiting(Section& s, size_t end) {
    mChildType = nullptr;
    std::vector<const Record*> children;
    for (size_t k = 1; k < end; ++k) children.push_back(&s.records[k]);
    const Record& head = s.records[0];
    reserveHandles();
    return entity(head, children, head.integer(67, 0) ? paperSpace() : modelSpace());
  }

  // The records a POLYLINE or an INSERT with attributes owns; null for
  // other kinds.
  static const char* childTypeOf(const Record& r) {
    return r.type == "POLYLINE" ? "VERTEX" : (r.type == "INSERT" && r.integer(66, 0)) ? "ATTRIB" : nullptr;
  }

  // The header's $HANDSEED, the handle its writer would give next (read
  // once the header is); false when it has none or it is out of reason.
  bool handleSeed(uint64_t& seed) {
    if (!mSeedRead) {
      mSeedRead = true;
      auto it = mFile.header.find("$HANDSEED");
      mSeeded = it != mFile.header.end() && it->second.kind == HeaderValue::Text && parseHandle(it->second.s, mSeed) &&
                mSeed <= kLargestFileHandle;
    }
    seed = mSeed;
    return mSeeded;
  }

  // Records made on the fly get handles above every handle of the file
  // read so far and above its $HANDSEED.
  void reserveHandles() {
    uint64_t floor = 0, seed = 0;
    if (mFile.largestHandle < kLargestFileHandle) floor = mFile.largestHandle + 1;
    if (handleSeed(seed)) floor = std::max(floor, seed);
    sim::db::reserveHandles(floor);
  }

  // Room in the drawing's tables and the result's list for about `count`
  // entities of model space. Only where the address space is large: the
  // room is taken, not touched, so that an estimate too high costs nothing.
  void expectEntities(size_t count) {
    if (sizeof(void*) < 8) return;
    sim::db::expectEntities(count);
    mResult.model.reserve(count);
  }

  // Whether a step went without a fault; a fault is recorded.
  bool taken(const Fault& f) { return !f.any() || fail(f.line, f.message); }

  // Records the fault; answers false so that a stage can return it.
  bool fail(int line, const std::string& message) {
    mOk = false;
    mResult.ok = false;
    mResult.line = line;
    mResult.message = message;
    return false;
  }

  // ---- header ----------------------------------------------------------------------

  // The header's unit variables, checked against the editor's ranges.
  bool header() {
    auto it = mFile.header.find("$ACADVER");
    mResult.version = it == mFile.header.end() ? std::string() : it->second.s;
    for (const VarRule& rule : kShortVars) {
      auto v = mFile.header.find(rule.name);
      if (v == mFile.header.end()) continue;
      const HeaderValue& h = v->second;
      // A real is checked before it becomes an integer: 1e300 fits none.
      bool inRange = h.kind == HeaderValue::Real ? h.r >= double(rule.lo) && h.r <= double(rule.hi)
                                                 : h.kind == HeaderValue::Int && h.i >= rule.lo && h.i <= rule.hi;
      long value = h.kind == HeaderValue::Real ? (inRange ? long(h.r) : 0) : h.i;
      if (!inRange)
        return fail(h.line, std::string("bad value for ") + rule.name + " (" + std::to_string(rule.lo) + " to " +
                                std::to_string(rule.hi) + " expected)");
      sim::db::setHeaderShort(rule.name + 1, short(value));
    }
    if (auto v = mFile.header.find("$ANGBASE"); v != mFile.header.end()) {
      double a = v->second.kind == HeaderValue::Real ? v->second.r : double(v->second.i);
      sim::db::setHeaderReal("ANGBASE", a * kDegree);
    }
    return true;
  }

  // The bodies R2013 and later keep in the ACDSDATA section, given to the
  // entities read without one; the drawing's extents grow by them.
  bool binaryBodies() {
    if (attachBinaryBodies(mFile.section("ACDSDATA"), mAwaitingBodies) > 0) recomputeExtents();
    return true;
  }

  // The header's extents, when they are sound, are what the editor shows.
  bool extentsFromHeader() {
    auto lo = mFile.header.find("$EXTMIN");
    auto hi = mFile.header.find("$EXTMAX");
    if (lo == mFile.header.end() || hi == mFile.header.end()) return true;
    const AcGePoint3d& a = lo->second.p;
    const AcGePoint3d& b = hi->second.p;
    bool sound = a.x <= b.x && a.y <= b.y && std::fabs(a.x) < 1e19 && std::fabs(b.x) < 1e19 && std::fabs(a.y) < 1e19 &&
                 std::fabs(b.y) < 1e19 && liveEntityCount(modelSpace()) > 0;
    if (!sound) return true;
    showExtents(a, b);
    return true;
  }

  // ---- shared entity and record pieces -------------------------------------------------

  // The file's handle of a record (group 5, or 105 for dimension styles);
  // `free` gets it when the drawing does not use it yet. `repeatable` for
  // a record whose handle was looked at before.
  bool recordHandle(const Record& r, std::string& text, uint64_t& free, bool repeatable = false) {
    free = 0;
    text.clear();
    // A dimension style's group 5 is an arrow block's name.
    const Group* g = r.type == "DIMSTYLE" ? r.find(105) : r.find(5);
    if (!g) return true;
    uint64_t h = 0;
    if (!parseHandle(g->value, h)) return fail(g->line, "bad handle '" + std::string(g->value.substr(0, 20)) + "'");
    // As the file spells it.
    size_t b = g->value.find_first_not_of(" \t"), e = g->value.find_last_not_of(" \t\r");
    text.assign(g->value.data() + b, e - b + 1);
    if (h == 0) return true;
    if (!repeatable && !mFileHandles.add(h)) {
      // A handle an earlier record of the file has: this one gets one of
      // its own, and is known by it.
      if (mRepeatedHandles++ == 0) mFirstRepeated = {text, g->line};
      text.clear();
      return true;
    }
    if (idOfHandle(h).isNull()) free = h;
    return true;
  }

  // An entity's shared properties, its block and its handle.
  bool properties(const Record& r, AcDbObjectId block, EntityProps& p, std::string& handle) {
    if (Fault f = entityProperties(r, p); f.any()) return fail(f.line, f.message);
    p.layerRecord = mLayers.find(p.layer, layerId);
    p.linetypeRecord = mLinetypes.find(p.linetype, linetypeId);
    p.block = block;
    return recordHandle(r, handle, p.handle);
  }

  // The record a name stood for last: entities come in runs on one layer
  // with one linetype. Null when there is none yet (it is made with the
  // entity).
  struct LastRecord {
    std::string name;
    AcDbObjectId id;
    // The record of `wanted`, by `lookup` unless it is the last one's.
    AcDbObjectId find(const std::string& wanted, AcDbObjectId (*lookup)(const std::string&)) {
      if (id.isNull() || wanted != name) {
        id = lookup(wanted);
        name = wanted;
      }
      return id;
    }
  };

  // ---- tables --------------------------------------------------------------------------

  // How the records of one table are taken: by a member given the record,
  // its name and the handle it may have.
  using TakeRecord = bool (Builder::*)(const Record& r, const std::string& name, uint64_t handle);
  struct TableKind {
    const char* name;
    TakeRecord take;
  };

  // Linetypes first: layers name them.
  bool tables() {
    static const TableKind kTables[] = {
        {"LTYPE", &Builder::linetypeRecord},  {"LAYER", &Builder::layerRecord},
        {"STYLE", &Builder::textStyleRecord}, {"DIMSTYLE", &Builder::dimStyleRecord},
        {"APPID", &Builder::regAppRecord},    {"BLOCK_RECORD", &Builder::blockRecord},
    };
    const Section* s = mFile.section("TABLES");
    if (!s) return true;
    for (const TableKind& kind : kTables)
      for (const Record& r : s->records)
        if (r.type == kind.name && !tableRecord(r, kind.take)) return false;
    return true;
  }

  // One record of a table; the drawing's standard records (layer 0, the
  // three linetypes, STANDARD) take the file's values.
  bool tableRecord(const Record& r, TakeRecord take) {
    std::string name = r.text(2);
    std::string handle;
    uint64_t free = 0;
    if (!recordHandle(r, handle, free)) return false;
    if (name.empty()) {
      if (r.type == "STYLE") return true;  // shape files may have no name
      return fail(r.line, std::string(r.type) + " record without a name");
    }
    return (this->*take)(r, name, free);
  }

  bool linetypeRecord(const Record& r, const std::string& name, uint64_t free) {
    std::vector<double> dashes;
    for (const Group& g : r.groups)
      if (g.code == 49) dashes.push_back(g.real());
    if (auto* lt = findAs<LinetypeRecord>(linetypeId(name))) {
      respell(lt->mId, name);
      lt->mDescription = r.text(3);
      lt->mDashes = dashes;
    } else if (fromFile(addLinetype(name, r.text(3), dashes, free)).isNull()) {
      return fail(r.line, "cannot make linetype '" + name + "'");
    }
    return true;
  }

  // A negative colour is a layer that is off.
  bool layerRecord(const Record& r, const std::string& name, uint64_t free) {
    long color = r.integer(62, 7);
    if (color == 0 || color < -256 || color > 256)
      return fail(r.lineOf(62), "bad layer colour " + std::to_string(color));
    long flags = r.integer(70, 0);
    std::string linetype = r.text(6, "CONTINUOUS");
    if (auto* layer = findAs<LayerRecord>(layerId(name))) {
      respell(layer->mId, name);
      layer->mColor = short(std::labs(color));
      layer->mOff = color < 0;
      layer->mFrozen = flags & 1;
      layer->mLocked = flags & 4;
      AcDbObjectId lt = linetypeId(linetype);
      if (lt.isNull()) lt = addLinetype(linetype);
      layer->mLinetype = lt;
      return true;
    }
    LayerParams params;
    params.name = name;
    params.color = short(std::labs(color));
    params.off = color < 0;
    params.frozen = flags & 1;
    params.locked = flags & 4;
    params.linetype = linetype;
    params.handle = free;
    if (fromFile(addLayer(params)).isNull()) return fail(r.line, "cannot make layer '" + name + "'");
    return true;
  }

  bool textStyleRecord(const Record& r, const std::string& name, uint64_t free) {
    if (r.integer(70, 0) & 1) return true;  // a shape file, not a text style
    if (AcDbObjectId existing = textStyleId(name); !existing.isNull()) {
      respell(existing, name);
      return true;
    }
    TextStyleParams params;
    params.name = name;
    params.textSize = r.real(40, 0);
    params.xScale = r.real(41, 1);
    params.obliquingAngle = r.real(50, 0) * kDegree;
    params.fileName = r.text(3, "txt");
    params.handle = free;
    if (fromFile(addTextStyle(params)).isNull()) return fail(r.line, "cannot make text style '" + name + "'");
    return true;
  }

  // A record the reader takes by its name alone: one the drawing has takes
  // the file's spelling, another is made; `refusal` says what could not be.
  bool namedRecord(const Record& r, const std::string& name, uint64_t free, AcDbObjectId (*lookup)(const std::string&),
                   AcDbObjectId (*add)(const std::string&, uint64_t), const char* refusal) {
    if (AcDbObjectId existing = lookup(name); !existing.isNull())
      respell(existing, name);
    else if (fromFile(add(name, free)).isNull())
      return fail(r.line, refusal + (" '" + name + "'"));
    return true;
  }

  bool dimStyleRecord(const Record& r, const std::string& name, uint64_t free) {
    return namedRecord(r, name, free, dimStyleId, addDimStyle, "cannot make dimension style");
  }

  bool regAppRecord(const Record& r, const std::string& name, uint64_t free) {
    return namedRecord(r, name, free, regAppId, addRegApp, "cannot register application");
  }

  // A block's record names the layout it holds, which the layouts find it by.
  bool blockRecord(const Record& r, const std::string& name, uint64_t) {
    uint64_t layout = 0;
    if (const Group* g = r.find(340); g && parseHandle(g->value, layout) && layout) mLayoutOfRecord[name] = layout;
    return true;
  }

  // Block references nested deeper than the editor draws them (a block
  // that inserts itself nests without end) are said once. The levels are
  // walked one after the other from the layouts, never by recursion.
  void nesting() {
    std::set<AcDbObjectId> level;
    for (const auto& in : mInsertsIn)
      if (auto* b = findAs<BlockRecord>(in.first); b && b->mLayout) level.insert(in.first);
    for (int depth = 1; !level.empty(); ++depth) {
      std::set<AcDbObjectId> next;
      for (AcDbObjectId block : level)
        if (auto it = mInsertsIn.find(block); it != mInsertsIn.end()) next.insert(it->second.begin(), it->second.end());
      if (next.empty()) return;
      if (depth > kDeepestBlockNesting) {
        mResult.warnings.push_back("block references nest deeper than " + std::to_string(kDeepestBlockNesting) +
                                   " levels (or a block inserts itself): such blocks are drawn empty");
        return;
      }
      level.swap(next);
    }
  }

  // A record the drawing has before the file names it (layer 0, the three
  // linetypes, STANDARD, ACAD, model and paper space) takes the file's
  // spelling of its name; one the file made keeps its first.
  void respell(AcDbObjectId existing, const std::string& name) {
    if (!mFromFile.count(existing)) respellRecord(existing, name);
  }
  // Notes a record made from the file (null passes through).
  AcDbObjectId fromFile(AcDbObjectId id) {
    if (!id.isNull()) mFromFile.insert(id);
    return id;
  }

  // ---- objects -------------------------------------------------------------------------

  // The layouts' names and tab order, and every object by handle (image
  // definitions are made when an image names them).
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
        mLayoutNames[h] =
            std::make_pair(order ? order->integer() : 0, name ? decodeText(name->value, *r.encoding) : std::string());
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

  // Every block of the BLOCKS section, empty; external references with
  // their path. Layout blocks stand for paper-space layouts.
  bool blockDefinitions() {
    const Section* s = mFile.section("BLOCKS");
    if (!s) return true;
    for (const Record& r : s->records) {
      if (r.type != "BLOCK") continue;
      std::string name = r.text(2);
      if (name.empty()) name = r.text(3);
      if (name.empty()) return fail(r.line, "BLOCK without a name");
      if (isBlockName(name, "*MODEL_SPACE") || isBlockName(name, "$MODEL_SPACE")) {
        respell(mBlockOf[&r] = modelSpace(), name);
        continue;
      }
      if (isBlockName(name, "*PAPER_SPACE") || isBlockName(name, "$PAPER_SPACE")) {
        respell(mBlockOf[&r] = paperSpace(), name);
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
      long flags = r.integer(70, 0);
      AcDbObjectId id =
          (flags & 4) ? addXrefBlock(name, r.text(1), flags & 8, r.point(10), free) : addBlock(name, r.point(10), free);
      if (id.isNull()) return fail(r.line, "cannot make block '" + name + "'");
      if (isPaperName(name)) findAs<BlockRecord>(id)->mLayout = true;
      mBlockOf[&r] = id;
    }
    return true;
  }

  // The entities of every block, between its BLOCK and ENDBLK records.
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
      if (!unresolvedXref(block)) return false;
      i = end < recs.size() && recs[end].type == "ENDBLK" ? end : end - 1;
    }
    return true;
  }

  // The drawing of an external reference is not at hand: as the editor
  // shows an unresolved one, its path stands at its insertion point.
  bool unresolvedXref(AcDbObjectId block) {
    auto* b = findAs<BlockRecord>(block);
    if (!b || !b->mXref || !blockEntities(block).empty()) return true;
    double height = 2.5;
    auto lo = mFile.header.find("$EXTMIN"), hi = mFile.header.find("$EXTMAX");
    if (lo != mFile.header.end() && hi != mFile.header.end()) {
      double h = hi->second.p.y - lo->second.p.y;
      if (h > 0 && h < 1e19) height = h / 50;
    }
    EntityProps props;
    props.block = block;
    props.color = 0;
    TextParams text;
    text.text = b->mPathName.empty() ? b->mName : b->mPathName;
    text.position = b->mOrigin;
    text.alignment = b->mOrigin;
    text.height = height;
    text.style = "STANDARD";
    if (addText(props, text).isNull()) return fail(0, "cannot show the external reference " + b->mName);
    return true;
  }

  // ---- entities --------------------------------------------------------------------------

  // The entities of records [begin, end) into a block (at the top level
  // into model or paper space); a POLYLINE takes its VERTEX records, an
  // INSERT its ATTRIB records, up to their SEQEND.
  bool addEntities(const std::vector<Record>& recs, size_t begin, size_t end, AcDbObjectId block, bool topLevel) {
    for (size_t i = begin; i < end; ++i) {
      const Record& r = recs[i];
      if (r.type == "SEQEND" || r.type == "VERTEX" || r.type == "ATTRIB") continue;  // strays
      std::vector<const Record*> children;
      const char* childType = r.type == "POLYLINE"                       ? "VERTEX"
                              : (r.type == "INSERT" && r.integer(66, 0)) ? "ATTRIB"
                                                                         : nullptr;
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

  // One entity with its properties; XLINE and RAY wait for the extents.
  bool entity(const Record& r, const std::vector<const Record*>& children, AcDbObjectId block) {
    EntityProps props;
    std::string handle;
    if (!properties(r, block, props, handle)) return false;
    AcDbObjectId id;
    if (r.type == "XLINE" || r.type == "RAY") {
      // Drawn across the extents of everything else, so made last; its
      // place in the model-space list is kept.
      bool model = block.isNull() || block == modelSpace();
      size_t slot = model ? mResult.model.add(AcDbObjectId(), r.type) : size_t(-1);
      mDeferred.push_back(Deferred{&keep(r), props, handle, slot});
      return true;
    }
    if (!make(r, children, props, id)) return false;
    return entered(r, id, props.block, handle);
  }

  // Notes a made entity in the result: its handle, its place in model
  // space's list, and a viewport in its layout's.
  bool entered(const Record& r, AcDbObjectId id, AcDbObjectId block, const std::string& handle,
               size_t slot = size_t(-1)) {
    if (!handle.empty()) mResult.model.noteHandle(id, handle);
    if (slot != size_t(-1))
      mResult.model.set(slot, id);
    else if (block.isNull() || block == modelSpace())
      mResult.model.add(id, r.type);
    if (r.type == "VIEWPORT")
      mViewports[block].push_back(
          ReadEntity{id, handle.empty() ? spelledHandle(sim::db::handleOf(id)) : handle, std::string(r.type)});
    return true;
  }

  // Makes one entity with its extended data; its attributes get their
  // handles and extended data too.
  bool make(const Record& r, const std::vector<const Record*>& children, const EntityProps& props, AcDbObjectId& id) {
    XData xdata;
    // Each step's fault made once, not assigned over the last: this runs
    // for every entity.
    bool made = taken(extendedDataOf(r, xdata)) && taken(makeEntity(r, children, props, xdata, mContext, id)) &&
                taken(attachXData(id, xdata));
    freeXData(xdata);
    if (!made) return false;
    // Image definitions are objects of the OBJECTS section, read last.
    if (r.type == "IMAGE")
      if (const Group* g = r.find(340)) mImages.emplace_back(id, std::string(g->value));
    if (r.type == "DIMENSION" || r.type == "ARC_DIMENSION" || r.type == "LARGE_RADIAL_DIMENSION")
      if (AcDbObjectId drawing = blockId(r.text(2)); !drawing.isNull()) setDimensionBlock(id, drawing);
    if (r.type == "INSERT")
      if (auto* ref = dynamic_cast<AcDbBlockReference*>(sim::db::find(id)->host()))
        mInsertsIn[props.block.isNull() ? modelSpace() : props.block].insert(ref->blockTableRecord());
    if (r.type == "INSERT" && !children.empty()) {
      std::vector<AcDbObjectId> atts = attributesOf(id);
      for (size_t k = 0; k < atts.size() && k < children.size(); ++k) {
        std::string handle;
        uint64_t free = 0;
        if (!recordHandle(*children[k], handle, free, true)) return false;
        if (!handle.empty()) mResult.model.noteHandle(atts[k], handle);
        XData ax;
        bool attached = taken(extendedDataOf(*children[k], ax)) && taken(attachXData(atts[k], ax));
        freeXData(ax);
        if (!attached) return false;
      }
    }
    return true;
  }

  // Gives an object every application's extended data.
  static Fault attachXData(AcDbObjectId id, const XData& x) {
    for (const auto& app : x.apps)
      if (!setXData(id, app.first, app.second)) return Fault{0, "cannot attach the extended data of " + app.first};
    return Fault{};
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

  // A block by name; one the file lacks is made empty.
  AcDbObjectId blockNamed(const std::string& name) {
    AcDbObjectId id = blockId(name);
    if (id.isNull()) id = addBlock(name);
    return id;
  }

  // Every image gets its definition.
  bool imageDefinitions() {
    for (const auto& image : mImages)
      if (AcDbObjectId def = imageDefinition(image.second); !def.isNull()) setImageDefinition(image.first, def);
    return true;
  }

  // A copy of a record that outlives the section's records.
  const Record& keep(const Record& r) {
    mKept.emplace_back();
    KeptRecord& k = mKept.back();
    k.groups.assign(r.groups.begin(), r.groups.end());
    k.record = r;
    k.record.groups = GroupSpan(k.groups.data(), k.groups.size());
    return k.record;
  }

  // The image definition of an IMAGEDEF object, made on first use.
  AcDbObjectId imageDefinition(const std::string& handleText) {
    uint64_t h = 0;
    if (!parseHandle(handleText, h)) return AcDbObjectId();
    auto made = mImageDefs.find(h);
    if (made != mImageDefs.end()) return made->second;
    auto it = mObjects.find(h);
    AcDbObjectId id;
    if (it != mObjects.end() && it->second->type == "IMAGEDEF") {
      const Record& r = *it->second;
      ImageDefParams params;
      params.sourceFileName = r.text(1);
      params.width = r.real(10, 1);
      params.height = r.real(20, 1);
      params.pixelWidth = r.real(11, 1);
      params.pixelHeight = r.real(21, 1);
      params.handle = idOfHandle(h).isNull() ? h : 0;
      id = addImageDef(params);
    }
    mImageDefs[h] = id;
    return id;
  }

  // ---- xlines and rays: drawn across the drawing's extents ----------------------------------

  struct Deferred {
    const Record* record;
    EntityProps props;
    std::string handle;
    size_t slot;  // its place in the model-space list, or -1
  };

  bool deferred() {
    // Clipped to the extents of everything else, so that they do not make
    // the extents themselves.
    Extents box = drawingExtents();
    if (!box.valid()) {
      box.add(AcGePoint3d(0, 0, 0));
      box.add(AcGePoint3d(100, 100, 0));
    }
    for (const Deferred& d : mDeferred) {
      const Record& r = *d.record;
      AcGePoint3d base = r.point(10);
      AcGeVector3d dir = r.vector(11, AcGeVector3d::kXAxis);
      if (dir.length() < 1e-12) return fail(r.lineOf(11), "bad direction (0, 0, 0) of " + std::string(r.type));
      dir = dir.normal();
      double t0 = r.type == "RAY" ? 0 : -1e300, t1 = 1e300;
      if (!clipToBox(base, dir, box, t0, t1)) t0 = t1 = 0;  // outside the drawing: only its base point
      if (r.type == "RAY" && t0 < 0) t0 = 0;
      GenericShape shape;
      GenericShape::Path path;
      path.points.push_back(base + dir * t0);
      path.points.push_back(base + dir * t1);
      shape.paths.push_back(path);
      AcDbObjectId id = addGenericEntity(d.props, std::string(r.type), shape);
      if (id.isNull()) return fail(r.line, "cannot make " + std::string(r.type) + " from its values");
      XData xdata;
      Fault f = extendedDataOf(r, xdata);
      if (!f.any()) f = attachXData(id, xdata);
      freeXData(xdata);
      if (f.any()) return fail(f.line, f.message);
      if (!entered(r, id, d.props.block, d.handle, d.slot)) return false;
    }
    return true;
  }

  // The part of the line base + t dir inside the box (seen from above): t0
  // and t1 narrowed to it; false when the line misses the box.
  static bool clipToBox(const AcGePoint3d& base, const AcGeVector3d& dir, const Extents& box, double& t0, double& t1) {
    const double p[2] = {base.x, base.y}, v[2] = {dir.x, dir.y}, lo[2] = {box.lo.x, box.lo.y},
                 hi[2] = {box.hi.x, box.hi.y};
    for (int k = 0; k < 2; ++k) {
      if (std::fabs(v[k]) < 1e-15) {
        if (p[k] < lo[k] || p[k] > hi[k]) return false;
        continue;
      }
      double a = (lo[k] - p[k]) / v[k], b = (hi[k] - p[k]) / v[k];
      if (a > b) std::swap(a, b);
      t0 = std::max(t0, a);
      t1 = std::min(t1, b);
    }
    return t0 <= t1;
  }

  // ---- layouts -----------------------------------------------------------------------------

  // The paper-space layouts with their viewports, in tab order.
  bool layouts() {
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
    return true;
  }

  const DxfFile& mFile;
  ReadResult& mResult;
  std::map<std::string, uint64_t> mLayoutOfRecord;                // block record name -> layout handle
  std::map<uint64_t, std::pair<long, std::string>> mLayoutNames;  // layout handle -> tab order, name
  std::map<uint64_t, const Record*> mObjects;
  std::map<const Record*, AcDbObjectId> mBlockOf;
  std::set<AcDbObjectId> mFromFile;                           // table records the file made
  std::map<AcDbObjectId, std::set<AcDbObjectId>> mInsertsIn;  // blocks inserted in each block
  std::map<AcDbObjectId, GenericShape> mBlockShapes;
  std::map<AcDbObjectId, std::vector<ReadEntity>> mViewports;
  std::vector<Deferred> mDeferred;
  std::map<uint64_t, AcDbObjectId> mImageDefs;
  std::vector<std::pair<AcDbObjectId, std::string>> mImages;  // each image and its definition's handle
  struct KeptRecord {
    Record record;
    std::vector<Group> groups;
  };
  std::deque<KeptRecord> mKept;
  std::vector<std::pair<uint64_t, AcDbObjectId>> mAwaitingBodies;  // by their record's handle
  EntityContext mContext;
  bool mStarted = false;
  bool mOk = true;
  LastRecord mLayers, mLinetypes;
  bool mSeedRead = false, mSeeded = false;
  uint64_t mSeed = 0;
  bool mTaken = false;               // the ENTITIES records come as the file is read
  const char* mChildType = nullptr;  // what the waiting first record of ENTITIES owns
  // The handles the file's records have had so far: most are small and
  // dense, a bit each; the rest in a set.
  class HandleSet {
   public:
    bool add(uint64_t h) {
      if (h < (uint64_t(1) << 26)) {
        if (h >= mLow.size()) mLow.resize(std::max<size_t>(size_t(h) + 1, mLow.size() * 2));
        if (mLow[size_t(h)]) return false;
        mLow[size_t(h)] = true;
        return true;
      }
      return mHigh.insert(h).second;
    }

   private:
    std::vector<bool> mLow;
    std::unordered_set<uint64_t> mHigh;
  };
  HandleSet mFileHandles;
  size_t mRepeatedHandles = 0;                 // records whose handle an earlier one has
  std::pair<std::string, int> mFirstRepeated;  // the first such handle and its line
};

// Model space joins the spatial index at once when the drawing is built,
// also on a fault.
DrawingBuilder::DrawingBuilder(const DxfFile& file, ReadResult& result)
    : mBuilder(std::make_unique<Builder>(file, result)) {
  deferIndexing(true);
}

DrawingBuilder::~DrawingBuilder() { deferIndexing(false); }

bool DrawingBuilder::takeEntities() { return mBuilder->takeEntities(); }

size_t DrawingBuilder::entityRecord(Section& section, size_t index) { return mBuilder->entityRecord(section, index); }

void DrawingBuilder::entitiesEnded(Section& section) { mBuilder->entitiesEnded(section); }

bool DrawingBuilder::finish() { return mBuilder->finish(); }

}  // namespace sim::dxf
