// Symbol tables and records of the substitute drawing database, the block
// iterator, and the database object behind acdbCurDwg.
#include "sim/core/db/symbols.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "sim/core/codec/case_fold.h"
#include "sim/core/codec/codepage.h"
#include "sim/core/world.h"

namespace sim::db {
namespace {

// Ids of the tables and of the two layout blocks of the current drawing.
struct Standard {
  AcDbObjectId layers, linetypes, blocks, regapps, modelSpace, paperSpace;
};

Standard& standardStore() {
  static Standard& s = *new Standard();  // outlives static destruction
  return s;
}

void makeStandard(Standard& s);

// The ids, made on first use when no reset has made them yet.
Standard& standard() {
  Standard& s = standardStore();
  static bool making = false;
  if (s.blocks.isNull() && !making) {
    making = true;
    makeStandard(s);
    making = false;
  }
  return s;
}

// Walks the live entities of a block.
class BlockIterator : public AcDbBlockTableRecordIterator, public AcDbBlockTableRecordIteratorAnswers {
 public:
  explicit BlockIterator(const BlockRecord& b) : mBlock(b.mId) { acquire(Res::ObjectIterator); }
  ~BlockIterator() override { release(Res::ObjectIterator); }
  void start(bool atBeginning, bool skipErased) override {
    const auto* b = findAs<BlockRecord>(mBlock);
    size_t n = b ? b->mEntities.size() : 0;
    mPos = atBeginning ? 0 : long(n) - 1;
    settle(atBeginning, skipErased);
  }
  bool done() const override {
    const auto* b = findAs<BlockRecord>(mBlock);
    return !b || mPos < 0 || size_t(mPos) >= b->mEntities.size();
  }
  void step(bool forward, bool skipErased) override {
    mPos += forward ? 1 : -1;
    settle(forward, skipErased);
  }
  Acad::ErrorStatus getEntityId(AcDbObjectId& id) const override {
    if (done()) return Acad::eInvalidIndex;
    id = findAs<BlockRecord>(mBlock)->mEntities[size_t(mPos)];
    return Acad::eOk;
  }

 private:
  void settle(bool forward, bool skipErased) {
    if (!skipErased) return;
    while (!done()) {
      ObjectCore* o = find(findAs<BlockRecord>(mBlock)->mEntities[size_t(mPos)]);
      if (o && !o->mErased) return;
      mPos += forward ? 1 : -1;
    }
  }
  AcDbObjectId mBlock;
  long mPos = 0;
};

// The drawing as the module reaches its tables.
class CurrentDatabase : public AcDbDatabase, public AcDbDatabaseAnswers {
 public:
  Acad::ErrorStatus getBlockTable(AcDbBlockTable*& t, AcDb::OpenMode m) override {
    return open(standard().blocks, t, m);
  }
  Acad::ErrorStatus getLayerTable(AcDbLayerTable*& t, AcDb::OpenMode m) override {
    return open(standard().layers, t, m);
  }
  Acad::ErrorStatus getLinetypeTable(AcDbLinetypeTable*& t, AcDb::OpenMode m) override {
    return open(standard().linetypes, t, m);
  }
  Acad::ErrorStatus getRegAppTable(AcDbRegAppTable*& t, AcDb::OpenMode m) override {
    return open(standard().regapps, t, m);
  }

 private:
  template <class T>
  Acad::ErrorStatus open(AcDbObjectId id, T*& out, AcDb::OpenMode m) {
    AcDbObject* o = nullptr;
    Acad::ErrorStatus es = openObject(o, id, m, false);
    if (es == Acad::eOk) out = static_cast<T*>(o);
    return es;
  }
};

}  // namespace

std::string symbolKey(const std::string& name) { return codec::foldUpper(codec::kAnsiCodePage, name); }

std::string recordName(AcDbObjectId record) {
  auto* r = crossCast<SymbolName>(find(record));
  return r ? r->mName : std::string();
}

bool respellRecord(AcDbObjectId record, const std::string& name) {
  auto* r = crossCast<SymbolName>(find(record));
  if (!r || symbolKey(r->mName) != symbolKey(name)) return false;
  r->mName = name;
  return true;
}

double LinetypeRecord::patternLength() const {
  double sum = 0;
  for (double d : mDashes) sum += std::fabs(d);
  return sum;
}

Acad::ErrorStatus BlockRecord::newIterator(AcDbBlockTableRecordIterator*& it, bool atBeginning, bool skipErased) const {
  it = new BlockIterator(*this);
  it->start(atBeginning, skipErased);
  return Acad::eOk;
}

BlockRecord::Summary& BlockRecord::summary() const {
  if (mSummary.generation != blockContentsGeneration()) {
    mSummary = Summary();
    mSummary.generation = blockContentsGeneration();
  }
  return mSummary;
}

int BlockRecord::nestingHeight() const {
  if (summary().heightKnown) return summary().height;
  // Tarjan's strongly connected components over the blocks that references
  // insert, depth first with a stack of its own (chains of definitions may
  // be long). A component of several blocks, or a block inserting itself,
  // holds itself; any other block's height follows from the blocks it
  // inserts, a component's outside it being known when it closes.
  struct Visit {
    int index, low;
    bool onStack;
  };
  std::unordered_map<const BlockRecord*, Visit> seen;
  std::vector<const BlockRecord*> stack;
  struct Step {
    const BlockRecord* block;
    size_t next;
  };
  std::vector<Step> walk;
  int counter = 0;
  auto enter = [&](const BlockRecord* b) {
    seen[b] = Visit{counter, counter, true};
    ++counter;
    stack.push_back(b);
    walk.push_back(Step{b, 0});
  };
  // The height a block takes from its inner blocks, all known by now: one
  // more than the highest of those drawn.
  auto heightOf = [](const BlockRecord* b) {
    int height = 0;
    for (AcDbObjectId id : b->mInserted)
      if (const BlockRecord* inner = findAs<BlockRecord>(id); inner && inner->summary().heightKnown) {
        int h = inner->summary().height;
        if (h < kDeepestBlockNesting) height = std::max(height, h + 1);
      }
    return height < kDeepestBlockNesting ? height : int(kNotNestable);
  };
  enter(this);
  while (!walk.empty()) {
    Step& top = walk.back();
    const BlockRecord* b = top.block;
    if (top.next < b->mInserted.size()) {
      const BlockRecord* inner = findAs<BlockRecord>(b->mInserted[top.next++]);
      if (!inner || inner->summary().heightKnown) continue;
      auto it = seen.find(inner);
      if (it == seen.end())
        enter(inner);
      else if (it->second.onStack)
        seen[b].low = std::min(seen[b].low, it->second.index);
      continue;
    }
    walk.pop_back();
    Visit& v = seen[b];
    if (!walk.empty()) {
      Visit& parent = seen[walk.back().block];
      parent.low = std::min(parent.low, v.low);
    }
    if (v.low != v.index) continue;
    // b closes a component: its blocks are those above it on the stack.
    auto first = std::find(stack.begin(), stack.end(), b);
    std::vector<const BlockRecord*> component(first, stack.end());
    stack.erase(first, stack.end());
    bool holdsItself = component.size() > 1 || std::count(b->mInserted.begin(), b->mInserted.end(), b->mId) > 0;
    for (const BlockRecord* c : component) {
      seen[c].onStack = false;
      Summary& s = c->summary();
      s.height = holdsItself ? int(kNotNestable) : heightOf(c);
      s.heightKnown = true;
    }
  }
  return summary().height;
}

double BlockRecord::liveWork(double (EntityCore::*work)() const) const {
  double sum = 0;
  for (AcDbObjectId id : mEntities)
    if (EntityCore* e = findEntity(id); e && !e->mErased) sum += (e->*work)();
  return sum;
}

double BlockRecord::extentsWork() const {
  if (summary().extentsWork < 0) summary().extentsWork = liveWork(&EntityCore::extentsWork);
  return summary().extentsWork;
}

double BlockRecord::pickWork() const {
  if (summary().pickWork < 0) summary().pickWork = liveWork(&EntityCore::pickWork);
  return summary().pickWork;
}

const Extents& BlockRecord::contentExtents() const {
  if (!summary().extentsKnown) {
    Extents box;
    for (AcDbObjectId id : mEntities) {
      EntityCore* e = findEntity(id);
      Extents x;
      if (e && !e->mErased && e->extents(x, nullptr)) box.add(x);
    }
    Summary& own = summary();
    own.extents = box;
    own.extentsKnown = true;
  }
  return summary().extents;
}

void makeStandardRecords() {
  standardStore() = Standard();
  makeStandard(standardStore());
}

namespace {
void makeStandard(Standard& s) {
  s.blocks = addObject(std::make_unique<BlockTableObject>(), AcDbObjectId());
  s.layers = addObject(std::make_unique<LayerTableObject>(), AcDbObjectId());
  s.linetypes = addObject(std::make_unique<LinetypeTableObject>(), AcDbObjectId());
  s.regapps = addObject(std::make_unique<RegAppTableObject>(), AcDbObjectId());
  addLinetype("BYBLOCK");
  addLinetype("BYLAYER");
  addLinetype("CONTINUOUS", "Solid line");
  addLayer("0");
  addRegApp("ACAD");
  s.modelSpace = addBlock(ACDB_MODEL_SPACE);
  s.paperSpace = addBlock(ACDB_PAPER_SPACE);
  for (AcDbObjectId id : {s.modelSpace, s.paperSpace}) findAs<BlockRecord>(id)->mLayout = true;
}
}  // namespace

AcDbObjectId addLayer(const LayerParams& params) {
  auto r = std::make_unique<LayerRecord>();
  r->mColor = params.color;
  r->mOff = params.off;
  r->mFrozen = params.frozen;
  r->mLocked = params.locked;
  AcDbObjectId lt = linetypeId(params.linetype.empty() ? "CONTINUOUS" : params.linetype);
  if (lt.isNull()) lt = addLinetype(params.linetype);
  r->mLinetype = lt;
  return addRecord<LayerTableObject>(standard().layers, std::move(r), params.name, params.handle);
}

AcDbObjectId addLayer(const std::string& name, short color) {
  LayerParams params;
  params.name = name;
  params.color = color;
  return addLayer(params);
}

AcDbObjectId addLinetype(const std::string& name, const std::string& description, const std::vector<double>& dashes,
                         uint64_t handle) {
  auto r = std::make_unique<LinetypeRecord>();
  r->mDescription = description;
  r->mDashes = dashes;
  return addRecord<LinetypeTableObject>(standard().linetypes, std::move(r), name, handle);
}

AcDbObjectId addBlock(const std::string& name, const AcGePoint3d& origin, uint64_t handle) {
  auto r = std::make_unique<BlockRecord>();
  r->mOrigin = origin;
  return addRecord<BlockTableObject>(standard().blocks, std::move(r), name, handle);
}

AcDbObjectId addRegApp(const std::string& name, uint64_t handle) {
  return addRecord<RegAppTableObject>(standard().regapps, std::make_unique<RegAppRecord>(), name, handle);
}

AcDbObjectId layerId(const std::string& name) { return recordId<LayerTableObject>(standard().layers, name); }
AcDbObjectId linetypeId(const std::string& name) { return recordId<LinetypeTableObject>(standard().linetypes, name); }
AcDbObjectId blockId(const std::string& name) { return recordId<BlockTableObject>(standard().blocks, name); }
AcDbObjectId regAppId(const std::string& name) { return recordId<RegAppTableObject>(standard().regapps, name); }
AcDbObjectId modelSpace() { return standard().modelSpace; }
AcDbObjectId paperSpace() { return standard().paperSpace; }
AcDbObjectId layerTable() { return standard().layers; }
AcDbObjectId linetypeTable() { return standard().linetypes; }
AcDbObjectId blockTable() { return standard().blocks; }
AcDbObjectId regAppTable() { return standard().regapps; }

}  // namespace sim::db

extern "C" AcDbDatabase* acdbCurDwg(void) {
  static sim::db::CurrentDatabase& d = *new sim::db::CurrentDatabase();  // outlives static destruction
  return &d;
}
