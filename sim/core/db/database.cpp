// The substitute drawing database: the object table, opening and closing
// with accounting, handles and entity names, extended data, entities in
// their blocks, the drawing's extents and picking through the spatial index.
#include "sim/core/db/database.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <unordered_map>

#include "sim/core/db/cross_cast.h"
#include "sim/core/db/geometry.h"
#include "sim/core/db/header_vars.h"
#include "sim/core/db/spatial_index.h"
#include "sim/core/db/symbols.h"
#include "sim/core/resbuf/resbuf.h"
#include "sim/core/world.h"
#include "sim/platform/system.h"

namespace sim::db {

// ---- extents ------------------------------------------------------------------

void Extents::add(const AcGePoint3d& p) {
  lo.x = std::min(lo.x, p.x);
  lo.y = std::min(lo.y, p.y);
  lo.z = std::min(lo.z, p.z);
  hi.x = std::max(hi.x, p.x);
  hi.y = std::max(hi.y, p.y);
  hi.z = std::max(hi.z, p.z);
}

void Extents::add(const Extents& e) {
  if (!e.valid()) return;
  add(e.lo);
  add(e.hi);
}

void Extents::pad(double d) {
  if (!valid()) return;
  lo = AcGePoint3d(lo.x - d, lo.y - d, lo.z - d);
  hi = AcGePoint3d(hi.x + d, hi.y + d, hi.z + d);
}

// ---- object cores ----------------------------------------------------------------

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kObjectsFromTheHeap = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kObjectsFromTheHeap = true;
#else
constexpr bool kObjectsFromTheHeap = false;
#endif
#else
constexpr bool kObjectsFromTheHeap = false;
#endif

// Memory for objects taken in order from blocks that grow with the drawing
// (to 8 MB each), given back all at once.
class ObjectArena {
 public:
  void* take(size_t size) {
    size = (size + kAlign - 1) & ~(kAlign - 1);
    if (size > mLeft) grow(size);
    void* p = mNext;
    mNext += size;
    mLeft -= size;
    return p;
  }
  void clear() {
    for (char* b : mBlocks) ::operator delete(b);
    mBlocks.clear();
    mBlocks.shrink_to_fit();
    mNext = nullptr;
    mLeft = 0;
    mLast = 0;
  }

 private:
  static constexpr size_t kAlign = alignof(std::max_align_t);
  void grow(size_t size) {
    mLast = std::min(std::max(mLast * 2, size_t(64) << 10), size_t(8) << 20);
    size_t block = std::max(mLast, size);
    mBlocks.push_back(static_cast<char*>(::operator new(block)));
    sim::platform::adviseFilledWhole(mBlocks.back(), block);
    mNext = mBlocks.back();
    mLeft = block;
  }
  std::vector<char*> mBlocks;
  char* mNext = nullptr;
  size_t mLeft = 0;
  size_t mLast = 0;  // the size of the last block
};

ObjectArena& arena() {
  static ObjectArena& a = *new ObjectArena();  // outlives static destruction
  return a;
}

}  // namespace

void* ObjectCore::operator new(size_t size) { return kObjectsFromTheHeap ? ::operator new(size) : arena().take(size); }

void ObjectCore::operator delete(void* object) noexcept {
  if (kObjectsFromTheHeap) ::operator delete(object);
}

ObjectCore::~ObjectCore() { sim::rb::freeChain(mXData); }

void ObjectCore::subObjects(std::vector<AcDbObjectId>&) const {}

bool EntityCore::pick(const PickQuery& q, const AcGeMatrix3d* toWorld, double& distance) const {
  Extents box;
  if (!extents(box, toWorld)) return false;
  return geom::boxHit(q, box, distance);
}

bool EntityCore::pickNested(const PickQuery& q, const AcGeMatrix3d* toWorld, double& distance,
                            std::vector<AcDbObjectId>& path) const {
  if (!pick(q, toWorld, distance)) return false;
  path.assign(1, mId);
  return true;
}

bool EntityCore::wireframe(std::vector<std::vector<AcGePoint3d>>&, const AcGeMatrix3d*) const { return false; }

namespace {

// Object ids (their place in the table) by handle, in one open table of
// half-filled slots: a drawing has as many handles as objects. The slots
// come zeroed from the system (calloc), so that a table made large for a
// large drawing costs memory only where handles fall.
class HandleTable {
 public:
  // The id of a handle; 0 when no object has it.
  uint32_t find(uint64_t handle) const {
    if (mSlots == 0 || handle == 0) return 0;
    for (size_t i = slot(handle);; i = (i + 1) & (mSlots - 1)) {
      if (mKeys[i] == handle) return mValues[i];
      if (mKeys[i] == 0) return 0;
    }
  }
  bool has(uint64_t handle) const { return find(handle) != 0; }
  // Room for `more` handles without growing.
  void reserve(size_t more) {
    size_t slots = std::max<size_t>(mSlots, 64);
    while (2 * (mCount + more) > slots) slots *= 2;
    if (slots > mSlots) rehash(slots);
  }
  // Enters a handle no object has yet (never 0).
  void add(uint64_t handle, uint32_t id) {
    if (2 * (mCount + 1) > mSlots) rehash(std::max<size_t>(64, 2 * mSlots));
    size_t i = slot(handle);
    while (mKeys[i] != 0) i = (i + 1) & (mSlots - 1);
    mKeys[i] = handle;
    mValues[i] = id;
    ++mCount;
  }
  void clear() {
    mBlock.reset();
    mKeys = nullptr;
    mValues = nullptr;
    mSlots = 0;
    mCount = 0;
  }

 private:
  struct Free {
    void operator()(void* p) const { std::free(p); }
  };
  template <class T>
  using Zeroed = std::unique_ptr<T[], Free>;

  // Files number their objects in runs: handles that follow each other
  // take slots that follow each other (one cache line serves several),
  // and the high bits folded in keep handles far apart from meeting.
  size_t slot(uint64_t handle) const {
    return size_t(handle ^ (handle >> 17) ^ (handle >> 31) ^ (handle >> 47)) & (mSlots - 1);
  }
  // Keys and values in one block: a large one the system maps apart and
  // takes back whole when it is freed.
  void rehash(size_t slots) {
    Zeroed<uint64_t> block(static_cast<uint64_t*>(std::calloc(slots, sizeof(uint64_t) + sizeof(uint32_t))));
    if (!block) std::abort();  // as the allocator does when memory runs out
    // Not advised as filled whole: handles far apart (a hostile file's)
    // would each take a huge page.
    block.swap(mBlock);
    const uint64_t* keys = block.get();
    const uint32_t* values = reinterpret_cast<const uint32_t*>(keys + mSlots);
    size_t old = mSlots;
    mSlots = slots;
    mKeys = mBlock.get();
    mValues = reinterpret_cast<uint32_t*>(mKeys + slots);
    mCount = 0;
    for (size_t i = 0; i < old; ++i)
      if (keys[i] != 0) add(keys[i], values[i]);
  }
  Zeroed<uint64_t> mBlock;    // the keys, then the values
  uint64_t* mKeys = nullptr;  // 0: an empty slot
  uint32_t* mValues = nullptr;
  size_t mSlots = 0;  // a power of two, or 0
  size_t mCount = 0;
};

// The one drawing of the substitute editor.
struct Drawing {
  std::vector<std::unique_ptr<ObjectCore>> objects;  // object id n is objects[n - 1]
  HandleTable handles;
  uint64_t nextHandle = 1;
  long generation = 1;
  SpatialIndex index;
  Extents extents;
  AcDbObjectId layout;     // the layout paper-space picks see; null: paper space
  long blockContents = 0;  // see blockContentsGeneration
  bool deferIndex = false;
};

Drawing& dwg() {
  static Drawing& d = *new Drawing();  // outlives static destruction
  return d;
}

std::map<std::string, EntmakeFn>& makers() {
  static std::map<std::string, EntmakeFn>& m = *new std::map<std::string, EntmakeFn>();  // outlives static destruction
  return m;
}

uint32_t indexOf(AcDbObjectId id) { return uint32_t(id.asOldId()); }

bool boxOf(const EntityCore& e, Box2& out) {
  Extents ext;
  if (!e.extents(ext, nullptr) || !ext.valid()) return false;
  out = Box2{ext.lo.x, ext.lo.y, ext.hi.x, ext.hi.y};
  return true;
}

void setPoint(VarValue& var, const AcGePoint3d& p) {
  var.type = RT3DPOINT;
  var.p[0] = p.x;
  var.p[1] = p.y;
  var.p[2] = p.z;
}

// EXTMIN and EXTMAX: written here alone.
void setExtentVars(const AcGePoint3d& lo, const AcGePoint3d& hi) {
  static VarValue& min = *headerVar("EXTMIN");
  static VarValue& max = *headerVar("EXTMAX");
  setPoint(min, lo);
  setPoint(max, hi);
}

void publishExtents() {
  const Extents& e = dwg().extents;
  if (e.valid()) setExtentVars(e.lo, e.hi);
}

// Whether the editor shows the sheet (TILEMODE 0) rather than model space.
bool sheetShown() {
  static const VarValue& tileMode = *headerVar("TILEMODE");
  return tileMode.type == RTSHORT && tileMode.s == 0;
}

// Grows the drawing's extents by an entity's (valid) extents.
void growExtents(const Extents& ext) {
  Extents& d = dwg().extents;
  if (d.valid() && ext.lo.x >= d.lo.x && ext.lo.y >= d.lo.y && ext.lo.z >= d.lo.z && ext.hi.x <= d.hi.x &&
      ext.hi.y <= d.hi.y && ext.hi.z <= d.hi.z)
    return;
  d.add(ext);
  if (!dwg().deferIndex) publishExtents();
}

// Enters an entity of model space in the spatial index by its box.
void enterIndex(const EntityCore& e, const Box2& box) {
  if (dwg().deferIndex)
    dwg().index.stage(indexOf(e.mId), box);
  else
    dwg().index.insert(indexOf(e.mId), box);
}

void indexEntity(EntityCore& e, bool enter) {
  if (e.mOwner != modelSpace()) return;
  Box2 box;
  if (enter) {
    if (boxOf(e, box)) enterIndex(e, box);
  } else if (dwg().deferIndex) {
    dwg().index.unstage(indexOf(e.mId));
  } else if (!boxOf(e, box) || !dwg().index.remove(indexOf(e.mId), box)) {
    dwg().index.removeAnywhere(indexOf(e.mId));
  }
}

// Why the editor does not draw the entity; null when it draws it.
const char* whyNotDrawn(const EntityCore& e) {
  if (e.mErased) return "erased";
  if (e.mInvisible) return "invisible";
  const ObjectCore* record = find(e.mLayer);
  if (const LayerRecord* layer = record ? record->asLayer() : nullptr) {
    if (layer->mFrozen) return "layer frozen";
    if (layer->mOff) return "layer off";
  }
  return nullptr;
}

// Whether the editor draws the entity: visible, on a layer that is on and thawed.
bool isDrawn(const EntityCore& e) { return !whyNotDrawn(e); }

// An entity of this owner joined or left: when it lies in a block
// definition (also as an attribute of a reference there), what the block
// records worked out no longer holds.
void contentsChanged(AcDbObjectId owner) {
  for (int up = 0; up < 2 && !owner.isNull(); ++up) {
    ObjectCore* o = find(owner);
    if (auto* block = dynamic_cast<BlockRecord*>(o)) {
      if (!block->mLayout) ++dwg().blockContents;
      return;
    }
    if (!o) return;
    owner = o->mOwner;
  }
}

void resetDrawing() {
  Drawing& d = dwg();
  ++d.blockContents;
  d.objects.clear();
  d.objects.shrink_to_fit();
  arena().clear();
  d.handles.clear();
  d.nextHandle = 1;
  ++d.generation;
  d.index.clear();
  d.extents = Extents();
  d.layout = AcDbObjectId();
  d.deferIndex = false;
  resetHeaderVars();
  makeStandardRecords();
}

[[maybe_unused]] const bool registered = (onReset(resetDrawing), onDrawingReset(resetDrawing), true);

std::string dxfNameOf(const ObjectCore& o) {
  AcRxClass* c = o.host()->isA();
  return c ? c->dxfName() : "";
}

resbuf* copyNode(const resbuf* rb) {
  resbuf tmp = *rb;
  tmp.rbnext = nullptr;
  return sim::rb::copyChain(&tmp);
}

}  // namespace

bool entityIsDrawn(const EntityCore& e) { return isDrawn(e); }
const char* entityNotDrawnBecause(const EntityCore& e) { return whyNotDrawn(e); }

long blockContentsGeneration() { return dwg().blockContents; }

// ---- objects ------------------------------------------------------------------------

AcDbObjectId addObject(std::unique_ptr<ObjectCore> object, AcDbObjectId owner, uint64_t handle) {
  Drawing& d = dwg();
  if (!object) return AcDbObjectId();
  if (handle == 0) {
    while (d.nextHandle == 0 || d.handles.has(d.nextHandle)) ++d.nextHandle;  // 0 is no handle
    handle = d.nextHandle++;
  } else if (d.handles.has(handle)) {
    return AcDbObjectId();
  }
  object->mOwner = owner;
  object->mHandle = handle;
  d.objects.push_back(std::move(object));
  uint32_t index = uint32_t(d.objects.size());
  d.handles.add(handle, index);
  if (handle >= d.nextHandle && handle != UINT64_MAX) d.nextHandle = handle + 1;
  ObjectCore& added = *d.objects.back();
  added.mId.setFromOldId(index);
  return added.mId;
}

void reserveHandles(uint64_t floor) {
  if (floor > dwg().nextHandle) dwg().nextHandle = floor;
}

ObjectCore* find(AcDbObjectId id) {
  intptr_t n = id.asOldId();
  if (n <= 0 || size_t(n) > dwg().objects.size()) return nullptr;
  return dwg().objects[size_t(n) - 1].get();
}

EntityCore* findEntity(AcDbObjectId id) {
  ObjectCore* o = find(id);
  return o && o->isEntity() ? static_cast<EntityCore*>(o) : nullptr;
}

AcDbObjectId idOfHandle(uint64_t handle) {
  uint32_t index = dwg().handles.find(handle);
  AcDbObjectId id;
  if (index != 0) id.setFromOldId(index);
  return id;
}

uint64_t handleOf(AcDbObjectId id) {
  ObjectCore* o = find(id);
  return o ? o->mHandle : 0;
}

bool setErased(AcDbObjectId id, bool erased) {
  ObjectCore* o = find(id);
  if (!o || o->mErased == erased) return false;
  EntityCore* e = o->isEntity() ? static_cast<EntityCore*>(o) : nullptr;
  if (e && erased) indexEntity(*e, false);
  o->mErased = erased;
  std::vector<AcDbObjectId> subs;
  o->subObjects(subs);
  for (AcDbObjectId s : subs)
    if (ObjectCore* so = find(s)) so->mErased = erased;
  // A polyline draws its live vertices only.
  o->forgetDerived();
  if (ObjectCore* owner = find(o->mOwner)) owner->forgetDerived();
  // Back in the index with its vertices back, which give its box.
  if (e && !erased) indexEntity(*e, true);
  contentsChanged(o->mOwner);
  return true;
}

int openReaders(AcDbObjectId id) {
  ObjectCore* o = find(id);
  return o ? o->mReaders : 0;
}

bool openForWrite(AcDbObjectId id) {
  ObjectCore* o = find(id);
  return o && o->mWriter;
}

Acad::ErrorStatus openObject(AcDbObject*& object, AcDbObjectId id, AcDb::OpenMode mode, bool openErased) {
  if (id.isNull()) return Acad::eNullObjectId;
  ObjectCore* o = find(id);
  if (!o) return Acad::eInvalidInput;
  if (o->mErased && !openErased) return Acad::eWasErased;
  if (o->mWriter) return Acad::eWasOpenForWrite;
  if (mode == AcDb::kForWrite) {
    if (o->mReaders > 0) return Acad::eWasOpenForRead;
    o->mWriter = true;
  } else {
    ++o->mReaders;
  }
  acquire(Res::OpenObject);
  object = o->host();
  return Acad::eOk;
}

Acad::ErrorStatus closeObject(ObjectCore& o) {
  if (recordingCalls()) logCall("AcDbObject::close " + dxfNameOf(o));
  if (o.mWriter) {
    if (shouldFail("AcDbObject::close")) return Acad::eInvalidInput;
    o.mWriter = false;
  } else if (o.mReaders > 0) {
    if (shouldFail("AcDbObject::close")) return Acad::eInvalidInput;
    --o.mReaders;
  } else {
    return Acad::eWasNotOpen;
  }
  release(Res::OpenObject);
  return Acad::eOk;
}

size_t objectCount() { return dwg().objects.size(); }

// ---- names, texts and extended data -------------------------------------------------

void nameOf(AcDbObjectId id, ads_name name) {
  name[0] = long(id.asOldId());
  name[1] = id.isNull() ? 0 : dwg().generation;
}

AcDbObjectId idOfName(const ads_name name) {
  AcDbObjectId id;
  if (!name || name[1] != dwg().generation) return id;
  id.setFromOldId(name[0]);
  return find(id) ? id : AcDbObjectId();
}

char* hostText(const std::string& text) { return sim::rb::newHostText(text); }

resbuf* xDataCopy(const ObjectCore& o, const char* regappName) {
  if (recordingCalls()) logCall(std::string("AcDbObject::xData ") + (regappName ? regappName : "*"));
  resbuf* head = nullptr;
  resbuf** tail = &head;
  bool copying = false;
  for (const resbuf* rb = o.mXData; rb; rb = rb->rbnext) {
    if (rb->restype == AcDbXdRegAppName)
      copying = !regappName || symbolKey(rb->resval.rstring ? rb->resval.rstring : "") == symbolKey(regappName);
    if (!copying) continue;
    *tail = copyNode(rb);
    tail = &(*tail)->rbnext;
  }
  return sim::rb::handOut(head);
}

bool setXData(AcDbObjectId id, const std::string& regapp, const resbuf* groups) {
  ObjectCore* o = find(id);
  if (!o || regapp.empty()) return false;
  if (regAppId(regapp).isNull() && addRegApp(regapp).isNull()) return false;
  std::string key = symbolKey(regapp);
  // Keep the other applications' groups, then append this one's.
  resbuf* head = nullptr;
  resbuf** tail = &head;
  bool keep = true;
  for (const resbuf* rb = o->mXData; rb; rb = rb->rbnext) {
    if (rb->restype == AcDbXdRegAppName) keep = symbolKey(rb->resval.rstring ? rb->resval.rstring : "") != key;
    if (!keep) continue;
    *tail = copyNode(rb);
    tail = &(*tail)->rbnext;
  }
  if (groups) {
    resbuf app{};
    app.restype = AcDbXdRegAppName;
    app.resval.rstring = const_cast<char*>(regapp.c_str());
    *tail = copyNode(&app);
    tail = &(*tail)->rbnext;
    *tail = sim::rb::copyChain(groups);
  }
  sim::rb::freeChain(o->mXData);
  o->mXData = head;
  return true;
}

// ---- entities ---------------------------------------------------------------------------

AcDbObjectId addEntity(std::unique_ptr<EntityCore> entity, const EntityProps& props) {
  if (!entity) return AcDbObjectId();
  AcDbObjectId block = props.block.isNull() ? modelSpace() : props.block;
  BlockRecord* owner = findAs<BlockRecord>(block);
  if (!owner || props.color < 0 || props.color > 256 || props.layer.empty() || props.linetype.empty())
    return AcDbObjectId();
  AcDbObjectId layer = props.layerRecord.isNull() ? layerId(props.layer) : props.layerRecord;
  if (layer.isNull()) layer = addLayer(props.layer);
  AcDbObjectId linetype = props.linetypeRecord.isNull() ? linetypeId(props.linetype) : props.linetypeRecord;
  if (linetype.isNull()) linetype = addLinetype(props.linetype);
  EntityCore* e = entity.get();  // the drawing's once it is added
  e->mLayer = layer;
  e->mLinetype = linetype;
  e->mColor = uint16_t(props.color);
  e->mInvisible = props.invisible;
  AcDbObjectId id = addObject(std::move(entity), block, props.handle);
  if (id.isNull()) return id;
  owner->mEntities.push_back(id);
  if (!owner->mLayout) ++dwg().blockContents;  // contentsChanged(block), its owner known
  if (block == modelSpace()) {
    // One computation of the extents serves the index and the drawing's.
    Extents ext;
    if (e->extents(ext, nullptr) && ext.valid()) {
      enterIndex(*e, Box2{ext.lo.x, ext.lo.y, ext.hi.x, ext.hi.y});
      growExtents(ext);
    }
  }
  return id;
}

std::vector<AcDbObjectId> blockEntities(AcDbObjectId block) {
  std::vector<AcDbObjectId> out;
  if (auto* b = findAs<BlockRecord>(block))
    for (AcDbObjectId id : b->mEntities)
      if (ObjectCore* o = find(id); o && !o->mErased) out.push_back(id);
  return out;
}

size_t liveEntityCount(AcDbObjectId block) {
  size_t n = 0;
  if (auto* b = findAs<BlockRecord>(block))
    for (AcDbObjectId id : b->mEntities)
      if (ObjectCore* o = find(id); o && !o->mErased) ++n;
  return n;
}

AcDbObjectId lastEntity() {
  const auto& objs = dwg().objects;
  AcDbObjectId ms = modelSpace(), ps = paperSpace();
  for (size_t i = objs.size(); i > 0; --i) {
    const ObjectCore* o = objs[i - 1].get();
    if (o->isEntity() && !o->mErased && (o->mOwner == ms || o->mOwner == ps)) return o->mId;
  }
  return AcDbObjectId();
}

// ---- extents and picking -----------------------------------------------------------------

Extents drawingExtents() { return dwg().extents; }

void showExtents(const AcGePoint3d& lo, const AcGePoint3d& hi) { setExtentVars(lo, hi); }

void recomputeExtents() {
  Extents all;
  for (AcDbObjectId id : blockEntities(modelSpace())) {
    Extents e;
    if (EntityCore* ent = findEntity(id); ent && ent->extents(e, nullptr)) all.add(e);
  }
  dwg().extents = all;
  publishExtents();
}

AcDbObjectId pickAt(const PickQuery& q, bool nested, std::vector<AcDbObjectId>* path) {
  AcDbObjectId best;
  double bestDistance = 0;
  std::vector<AcDbObjectId> bestPath, trial;
  Box2 box{q.x - q.half, q.y - q.half, q.x + q.half, q.y + q.half};
  auto consider = [&](uint32_t index) {
    AcDbObjectId id;
    id.setFromOldId(index);
    EntityCore* e = findEntity(id);
    if (!e || !isDrawn(*e)) return;
    double d = 0;
    bool hit = nested ? e->pickNested(q, nullptr, d, trial) : e->pick(q, nullptr, d);
    if (!hit) return;
    if (best.isNull() || d < bestDistance || (d == bestDistance && best < id)) {
      best = id;
      bestDistance = d;
      if (nested) bestPath = trial;
    }
  };
  // With TILEMODE 0 the editor shows the sheet: picks see paper space,
  // which holds few entities and is not indexed.
  if (sheetShown()) {
    for (AcDbObjectId id : blockEntities(currentLayout())) consider(uint32_t(id.asOldId()));
  } else {
    dwg().index.query(box, consider);
  }
  if (path) *path = best.isNull() ? std::vector<AcDbObjectId>() : (nested ? bestPath : std::vector<AcDbObjectId>{best});
  return best;
}

std::vector<AcDbObjectId> entitiesAt(const PickQuery& q) {
  std::vector<AcDbObjectId> out;
  auto consider = [&](uint32_t index) {
    AcDbObjectId id;
    id.setFromOldId(index);
    EntityCore* e = findEntity(id);
    double d = 0;
    if (e && isDrawn(*e) && e->pick(q, nullptr, d)) out.push_back(id);
  };
  if (sheetShown()) {
    for (AcDbObjectId id : blockEntities(currentLayout())) consider(uint32_t(id.asOldId()));
  } else {
    dwg().index.query(Box2{q.x - q.half, q.y - q.half, q.x + q.half, q.y + q.half}, consider);
  }
  return out;
}

PickProbe::PickProbe(AcDbObjectId id) : mPaper(sheetShown()), mSelf(seen(id)) {}

PickProbe::Seen PickProbe::seen(AcDbObjectId id) const {
  Seen s;
  s.id = id;
  s.entity = findEntity(id);
  if (!s.entity || !isDrawn(*s.entity)) {
    s.entity = nullptr;
    return s;
  }
  if (mPaper) {
    s.boxed = false;
    if (s.entity->mOwner != currentLayout()) s.entity = nullptr;
    return s;
  }
  // In the index: of model space, with a box.
  s.boxed = true;
  if (s.entity->mOwner != modelSpace() || !s.entity->extents(s.box, nullptr) || !s.box.valid()) s.entity = nullptr;
  return s;
}

bool PickProbe::inReach(const Seen& s, const PickQuery& q) const {
  if (!s.entity) return false;
  if (!s.boxed) return true;
  return !(s.box.hi.x < q.x - q.half || s.box.lo.x > q.x + q.half || s.box.hi.y < q.y - q.half ||
           s.box.lo.y > q.y + q.half);
}

bool PickProbe::hits(const Seen& s, const PickQuery& q, double& d) const {
  return inReach(s, q) && s.entity->pick(q, nullptr, d);
}

template <class Visit>
void PickProbe::eachOther(const PickQuery& q, const Visit& visit) const {
  auto consider = [&](uint32_t index) {
    AcDbObjectId id;
    id.setFromOldId(index);
    if (id == mSelf.id) return true;
    EntityCore* e = findEntity(id);
    if (!e || !isDrawn(*e)) return true;
    return visit(id, *e);
  };
  if (mPaper) {
    for (AcDbObjectId id : blockEntities(currentLayout()))
      if (!consider(uint32_t(id.asOldId()))) return;
  } else {
    dwg().index.queryUntil(Box2{q.x - q.half, q.y - q.half, q.x + q.half, q.y + q.half}, consider);
  }
}

bool PickProbe::self(const PickQuery& q) const {
  double d;
  return hits(mSelf, q, d);
}

bool PickProbe::others(const PickQuery& q) {
  double d;
  if (hits(mInTheWay, q, d)) return true;
  bool found = false;
  eachOther(q, [&](AcDbObjectId id, EntityCore& e) {
    if (!e.pick(q, nullptr, d)) return true;
    mInTheWay = seen(id);
    found = true;
    return false;
  });
  return found;
}

bool PickProbe::selects(const PickQuery& q) {
  double mine;
  if (!hits(mSelf, q, mine)) return false;
  // Another entity wins the pick when it is nearer, or as near and newer.
  auto beats = [&](AcDbObjectId id, double d) { return d < mine || (d == mine && mSelf.id < id); };
  double d;
  if (hits(mNearer, q, d) && beats(mNearer.id, d)) return false;
  bool beaten = false;
  eachOther(q, [&](AcDbObjectId id, EntityCore& e) {
    if (!e.pick(q, nullptr, d) || !beats(id, d)) return true;
    mNearer = seen(id);
    beaten = true;
    return false;
  });
  return !beaten;
}

void setCurrentLayout(AcDbObjectId block) { dwg().layout = block; }

void deferIndexing(bool defer) {
  Drawing& d = dwg();
  bool was = d.deferIndex;
  d.deferIndex = defer;
  if (defer || !was) return;
  publishExtents();
  if (d.index.hasStaged()) d.index.insertStaged();
}

void expectEntities(size_t count) {
  Drawing& d = dwg();
  d.objects.reserve(d.objects.size() + count);
  sim::platform::adviseFilledWhole(d.objects.data(), d.objects.capacity() * sizeof(d.objects[0]));
  d.handles.reserve(count);
  if (d.deferIndex) d.index.reserveStaged(count);
  if (auto* model = findAs<BlockRecord>(modelSpace())) model->mEntities.reserve(model->mEntities.size() + count);
}

AcDbObjectId currentLayout() { return dwg().layout.isNull() ? paperSpace() : dwg().layout; }

size_t indexedCount() { return dwg().index.size(); }

// ---- ads_entmake makers -------------------------------------------------------------------

void registerEntmake(const std::string& type, EntmakeFn fn) { makers()[symbolKey(type)] = fn; }

EntmakeFn entmakeFor(const std::string& type) {
  auto it = makers().find(symbolKey(type));
  return it == makers().end() ? nullptr : it->second;
}

const resbuf* findGroup(const resbuf* groups, int code) {
  for (const resbuf* rb = groups; rb; rb = rb->rbnext)
    if (rb->restype == code) return rb;
  return nullptr;
}

}  // namespace sim::db

using namespace sim;
using namespace sim::db;

const AcDbObjectId AcDbObjectId::kNull;

extern "C" {

Acad::ErrorStatus acdbOpenAcDbObject(AcDbObject*& pObj, AcDbObjectId id, AcDb::OpenMode mode,
                                     Adesk::Boolean openErased) {
  ObjectCore* o = find(id);
  if (recordingCalls()) logCall("acdbOpenAcDbObject " + (o ? dxfNameOf(*o) : std::string("?")));
  if (shouldFail("acdbOpenAcDbObject")) return Acad::eInvalidInput;
  return openObject(pObj, id, mode, openErased != 0);
}

Acad::ErrorStatus acdbOpenAcDbEntity(AcDbEntity*& pEnt, AcDbObjectId id, AcDb::OpenMode mode,
                                     Adesk::Boolean openErased) {
  ObjectCore* o = find(id);
  if (recordingCalls()) logCall("acdbOpenAcDbEntity " + (o ? dxfNameOf(*o) : std::string("?")));
  if (shouldFail("acdbOpenAcDbEntity")) return Acad::eInvalidInput;
  if (o && !o->isEntity()) return Acad::eNotThatKindOfClass;
  AcDbObject* obj = nullptr;
  Acad::ErrorStatus es = openObject(obj, id, mode, openErased != 0);
  if (es == Acad::eOk) pEnt = static_cast<AcDbEntity*>(obj);
  return es;
}

Acad::ErrorStatus acdbGetObjectId(AcDbObjectId& objId, const ads_name objName) {
  objId = idOfName(objName);
  return objId.isNull() ? Acad::eInvalidInput : Acad::eOk;
}

int c5ObjIdIsEqualTo(AcDbObjectId a, AcDbObjectId b) { return a == b ? 1 : 0; }

}  // extern "C"

// ---- the host's non-virtual members of objects and entities ----------------
// Every object of the substitute drawing is a DbObject: its host class and
// its core are two bases of one object, so the core is a cross-cast away.

namespace {

const sim::db::ObjectCore& coreOf(const AcDbObject* object) {
  return sim::db::crossCastRef<const sim::db::ObjectCore>(*object);
}
sim::db::ObjectCore& coreOf(AcDbObject* object) { return sim::db::crossCastRef<sim::db::ObjectCore>(*object); }
const sim::db::EntityCore& coreOf(const AcDbEntity* entity) {
  return sim::db::crossCastRef<const sim::db::EntityCore>(*entity);
}

}  // namespace

AcDbObjectId AcDbObject::objectId() const { return coreOf(this).mId; }
AcDbObjectId AcDbObject::ownerId() const { return coreOf(this).mOwner; }
void AcDbObject::getAcDbHandle(AcDbHandle& handle) const {
  uint64_t h = coreOf(this).mHandle;
  handle = AcDbHandle(Adesk::UInt32(h & 0xffffffffu), Adesk::UInt32(h >> 32));
}
Acad::ErrorStatus AcDbObject::close() { return sim::db::closeObject(coreOf(this)); }
Adesk::Boolean AcDbObject::isErased() const { return coreOf(this).mErased; }

AcDbObjectId AcDbEntity::blockId() const { return coreOf(this).mOwner; }
Adesk::UInt16 AcDbEntity::colorIndex() const { return coreOf(this).mColor; }
char* AcDbEntity::layer() const { return sim::db::hostText(sim::db::recordName(coreOf(this).mLayer)); }
AcDbObjectId AcDbEntity::layerId() const { return coreOf(this).mLayer; }
char* AcDbEntity::linetype() const { return sim::db::hostText(sim::db::recordName(coreOf(this).mLinetype)); }
AcDbObjectId AcDbEntity::linetypeId() const { return coreOf(this).mLinetype; }
AcDb::Visibility AcDbEntity::visibility() const { return coreOf(this).mInvisible ? AcDb::kInvisible : AcDb::kVisible; }
