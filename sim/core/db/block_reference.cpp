// Block references of the substitute drawing: an insertion of a block
// definition, drawn and picked through its transformation; nested picks
// reach the entities inside and the reference's attributes. A multiple
// insertion repeats the block in rows and columns.
#include <algorithm>
#include <cmath>
#include <vector>

#include "sim/core/db/block_reference.h"
#include "sim/core/db/entities.h"
#include "sim/core/db/geometry.h"
#include "sim/core/db/symbols.h"
#include "sim/core/db/text.h"
#include "sim/core/db/text_internal.h"
#include "sim/core/math/roots.h"

namespace sim::db {
namespace {

// A reference whose exact extents would walk more entities than this takes
// the cached box of its block, transformed, instead.
constexpr double kExactExtentsWork = 100000;
// A reference whose picks would test more entities than this looks only at
// the copies whose boxes meet the pick square. One pick of a reference does
// at most kMostPickWork of the work pickTests measures (each copy it places
// and each entity it considers counting one more), and answers what it found
// by then.
constexpr double kExhaustivePickWork = 100000;
constexpr uint64_t kMostPickWork = 1000000;

// The work done by the pick of the outermost reference now running.
struct PickBudget {
  int nesting = 0;
  uint64_t start = 0;
  bool spent() const { return geom::pickTests() - start >= kMostPickWork; }
};

PickBudget& budget() {
  static PickBudget b;
  return b;
}

// One reference's pick: the outermost starts the count afresh.
class PickScope {
 public:
  PickScope() {
    if (budget().nesting++ == 0) budget().start = geom::pickTests();
  }
  ~PickScope() { --budget().nesting; }
  PickScope(const PickScope&) = delete;
  PickScope& operator=(const PickScope&) = delete;
};

// The box of a box's eight corners drawn through `t`.
void addTransformedBox(Extents& box, const Extents& inner, const AcGeMatrix3d& t) {
  if (!inner.valid()) return;
  for (int i = 0; i < 8; ++i)
    box.add(geom::apply(&t, AcGePoint3d(i & 1 ? inner.hi.x : inner.lo.x, i & 2 ? inner.hi.y : inner.lo.y,
                                        i & 4 ? inner.hi.z : inner.lo.z)));
}

// The whole numbers i with lo <= i * step <= hi within [0, last], from
// lowest to highest; highest is below lowest when there are none. A step
// of 0 admits all or none.
void stepsWithin(double lo, double hi, double step, int last, int& lowest, int& highest) {
  lowest = 0;
  highest = last;
  if (step == 0) {
    if (!(lo <= 0 && 0 <= hi)) highest = -1;
    return;
  }
  double a = lo / step, b = hi / step;
  if (step < 0) std::swap(a, b);
  if (!(a <= b) || b < 0 || a > last) {
    highest = -1;
    return;
  }
  lowest = a > 0 ? int(std::ceil(a)) : 0;
  highest = b < last ? int(std::floor(b)) : last;
}

// The attributes a reference owns, in the order they were attached; they
// lie in the coordinates of the block that holds the reference.
struct AttributeOwner {
  virtual ~AttributeOwner() = default;
  std::vector<AcDbObjectId> mAttributes;
};

template <class Host>
class BlockReferenceBase : public DbEntity<Host>, public AttributeOwner {
 public:
  AcDbObjectId blockTableRecord() const override { return mBlock; }
  AcGePoint3d position() const override { return mPosition; }
  AcGeScale3d scaleFactors() const override { return mScale; }
  double rotation() const override { return mRotation; }
  AcGeVector3d normal() const override { return mNormal; }
  AcGeMatrix3d blockTransform() const override { return copyTransform(0); }
  // The copies of the block drawn: a multiple insertion has several, in
  // rows and columns of its rotated system, copy k in row k / mColumns.
  int copies() const { return int(mColumns) * int(mRows); }
  AcGeVector3d copyOffset(int k) const {
    if (copies() == 1) return AcGeVector3d();
    int column = k % mColumns, row = k / mColumns;
    return AcGeVector3d(column * mColumnSpacing, row * mRowSpacing, 0);
  }
  // Position * object system * rotation * copy offset * scale * (minus the
  // base point).
  AcGeMatrix3d copyTransform(int k) const {
    AcGeMatrix3d scale;
    scale.entry[0][0] = mScale.sx;
    scale.entry[1][1] = mScale.sy;
    scale.entry[2][2] = mScale.sz;
    AcGePoint3d base;
    if (auto* b = findAs<BlockRecord>(mBlock)) base = b->mOrigin;
    return AcGeMatrix3d::translation(mPosition - AcGePoint3d::kOrigin) * geom::ocsToWorld(mNormal) *
           AcGeMatrix3d::rotation(mRotation, AcGeVector3d::kZAxis) * AcGeMatrix3d::translation(copyOffset(k)) * scale *
           AcGeMatrix3d::translation(AcGePoint3d::kOrigin - base);
  }
  Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const override {
    plane.set(mPosition, mNormal);
    planarity = AcDb::kPlanar;
    return Acad::eOk;
  }
  void subObjects(std::vector<AcDbObjectId>& out) const override {
    out.insert(out.end(), mAttributes.begin(), mAttributes.end());
  }
  AcGeMatrix3d through(const AcGeMatrix3d* outer, int k) const {
    return outer ? *outer * copyTransform(k) : copyTransform(k);
  }
  // The block when it can be drawn: one nested too deeply (or holding
  // itself) is drawn empty.
  const BlockRecord* drawnBlock() const {
    auto* b = findAs<BlockRecord>(mBlock);
    return b && b->nestingHeight() < kDeepestBlockNesting ? b : nullptr;
  }
  // The copies at the corners of the array, in order: the extents of all
  // copies are those of these (each copy is the first moved by a linear
  // offset, whose extremes lie at the corners).
  std::vector<int> cornerCopies() const {
    int last = copies() - 1, columns = mColumns;
    std::vector<int> out{0, columns - 1, last - (columns - 1), last};
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
  }
  bool exactExtents(const BlockRecord& b) const {
    return double(cornerCopies().size()) * (1 + b.extentsWork()) <= kExactExtentsWork;
  }
  double extentsWork() const override {
    double work = 1 + double(mAttributes.size());
    if (const BlockRecord* b = drawnBlock())
      work += double(cornerCopies().size()) * (exactExtents(*b) ? 1 + b->extentsWork() : 1);
    return work;
  }
  // Each copy counts, even of an empty block: its transformation is made.
  double pickWork() const override {
    double work = 1 + double(mAttributes.size());
    if (const BlockRecord* b = drawnBlock()) work += double(copies()) * (1 + b->pickWork());
    return work;
  }

  bool extents(Extents& box, const AcGeMatrix3d* m) const override {
    if (const BlockRecord* b = drawnBlock()) {
      bool exact = exactExtents(*b);
      for (int k : cornerCopies()) {
        AcGeMatrix3d t = through(m, k);
        if (!exact) {
          addTransformedBox(box, b->contentExtents(), t);
          continue;
        }
        for (AcDbObjectId id : b->mEntities) {
          EntityCore* e = findEntity(id);
          Extents x;
          if (e && !e->mErased && e->extents(x, &t)) box.add(x);
        }
      }
    }
    for (AcDbObjectId id : mAttributes) {
      EntityCore* e = findEntity(id);
      Extents x;
      if (e && !e->mErased && e->extents(x, m)) box.add(x);
    }
    if (!box.valid()) box.add(geom::apply(m, mPosition));
    return true;
  }
  bool pick(const PickQuery& q, const AcGeMatrix3d* m, double& d) const override {
    std::vector<AcDbObjectId> path;
    return pickInside(q, m, d, path, false);
  }
  bool pickNested(const PickQuery& q, const AcGeMatrix3d* m, double& d,
                  std::vector<AcDbObjectId>& path) const override {
    return pickInside(q, m, d, path, true);
  }
  bool pickInside(const PickQuery& q, const AcGeMatrix3d* m, double& d, std::vector<AcDbObjectId>& path,
                  bool nested) const {
    const BlockRecord* b = drawnBlock();
    if (!b) return false;
    PickScope scope;
    bool hit = false;
    std::vector<AcDbObjectId> inner;
    // Later entities of the block are drawn over earlier ones: newest wins ties.
    auto consider = [&](EntityCore* e, const AcGeMatrix3d* t) {
      if (!e || !entityIsDrawn(*e) || budget().spent()) return;
      ++geom::pickTests();
      double ed = 0;
      bool h = nested ? e->pickNested(q, t, ed, inner) : e->pick(q, t, ed);
      if (h && (!hit || ed <= d)) {
        hit = true;
        d = ed;
        if (nested) {
          path.assign(1, this->mId);
          path.insert(path.end(), inner.begin(), inner.end());
        }
      }
    };
    auto copy = [&](int k) {
      ++geom::pickTests();
      AcGeMatrix3d t = through(m, k);
      for (AcDbObjectId id : b->mEntities) consider(findEntity(id), &t);
    };
    if (double(copies()) * (1 + b->pickWork()) <= kExhaustivePickWork) {
      for (int k = 0; k < copies() && !budget().spent(); ++k) copy(k);
    } else {
      candidateCopies(q, m, *b, copy);
    }
    // Attributes are drawn over the block's entities.
    for (AcDbObjectId id : mAttributes) consider(findEntity(id), m);
    return hit;
  }

  // Visits, in order, the copies whose boxes meet the pick square, found by
  // the array's arithmetic: copy (column i, row j) is copy 0 moved by i
  // column steps and j row steps, so each row's columns that can be hit
  // form one range. Copies that lie one over another as seen from above
  // are picked alike, and only the first of them is visited.
  template <class Visit>
  void candidateCopies(const PickQuery& q, const AcGeMatrix3d* m, const BlockRecord& b, Visit visit) const {
    Extents first;
    addTransformedBox(first, b.contentExtents(), through(m, 0));
    if (!first.valid()) return;  // nothing in the block has a place to pick
    AcGeMatrix3d frame = AcGeMatrix3d::translation(mPosition - AcGePoint3d::kOrigin) * geom::ocsToWorld(mNormal) *
                         AcGeMatrix3d::rotation(mRotation, AcGeVector3d::kZAxis);
    if (m) frame = *m * frame;
    AcGeVector3d column = AcGeVector3d(mColumnSpacing, 0, 0).transformBy(frame);
    AcGeVector3d row = AcGeVector3d(0, mRowSpacing, 0).transformBy(frame);
    int columns = mColumns, rows = mRows;
    if (column.x == 0 && column.y == 0) columns = 1;
    if (row.x == 0 && row.y == 0) rows = 1;
    // Room for rounding between these boxes and the entities' own picks.
    double size = std::max({std::fabs(first.lo.x), std::fabs(first.lo.y), std::fabs(first.hi.x), std::fabs(first.hi.y),
                            std::fabs(q.x), std::fabs(q.y), q.half,
                            sim::math::hypot(column.x, column.y) * mColumns + sim::math::hypot(row.x, row.y) * mRows});
    double pad = 1e-9 * size;
    for (int j = 0; j < rows && !budget().spent(); ++j) {
      double rx = j * row.x, ry = j * row.y;
      int x0, x1, y0, y1;
      stepsWithin(q.x - q.half - pad - first.hi.x - rx, q.x + q.half + pad - first.lo.x - rx, column.x, columns - 1, x0,
                  x1);
      stepsWithin(q.y - q.half - pad - first.hi.y - ry, q.y + q.half + pad - first.lo.y - ry, column.y, columns - 1, y0,
                  y1);
      for (int i = std::max(x0, y0); i <= std::min(x1, y1) && !budget().spent(); ++i) visit(j * int(mColumns) + i);
    }
  }

  AcDbObjectId mBlock;
  AcGePoint3d mPosition;
  AcGeScale3d mScale;
  double mRotation = 0;
  AcGeVector3d mNormal = AcGeVector3d::kZAxis;
  Adesk::UInt16 mColumns = 1;
  Adesk::UInt16 mRows = 1;
  double mColumnSpacing = 0;
  double mRowSpacing = 0;
};

class BlockReference : public BlockReferenceBase<AcDbBlockReference> {};

class MInsertBlock : public BlockReferenceBase<AcDbMInsertBlock> {
 public:
  Adesk::UInt16 columns() const override { return mColumns; }
  Adesk::UInt16 rows() const override { return mRows; }
  double columnSpacing() const override { return mColumnSpacing; }
  double rowSpacing() const override { return mRowSpacing; }
};

template <class T>
bool place(T* r, const BlockReferenceParams& params) {
  auto* b = findAs<BlockRecord>(params.block);
  if (!b || b->mLayout || params.normal.length() < 1e-12 || params.scale.sx == 0 || params.scale.sy == 0 ||
      params.scale.sz == 0)
    return false;
  r->mBlock = params.block;
  r->mPosition = params.position;
  r->mScale = params.scale;
  r->mRotation = params.rotation;
  r->mNormal = params.normal.normal();
  return true;
}

}  // namespace

AcDbObjectId addBlockReference(const EntityProps& props, AcDbObjectId block, const AcGePoint3d& position,
                               const AcGeScale3d& scale, double rotation, const AcGeVector3d& normal) {
  BlockReferenceParams params;
  params.block = block;
  params.position = position;
  params.scale = scale;
  params.rotation = rotation;
  params.normal = normal;
  return addInsert(props, params);
}

AcDbObjectId addInsert(const EntityProps& props, const BlockReferenceParams& params) {
  if (params.columns < 1 || params.rows < 1 || params.columns > 32767 || params.rows > 32767) return AcDbObjectId();
  AttributeOwner* owner = nullptr;
  std::unique_ptr<EntityCore> r;
  bool placed = false;
  if (params.columns > 1 || params.rows > 1) {
    auto m = std::make_unique<MInsertBlock>();
    m->mColumns = Adesk::UInt16(params.columns);
    m->mRows = Adesk::UInt16(params.rows);
    m->mColumnSpacing = params.columnSpacing;
    m->mRowSpacing = params.rowSpacing;
    placed = place(m.get(), params);
    owner = m.get();
    r = std::move(m);
  } else {
    auto b = std::make_unique<BlockReference>();
    placed = place(b.get(), params);
    owner = b.get();
    r = std::move(b);
  }
  if (!placed) return AcDbObjectId();
  // The attributes join the table first, so that the reference's extents
  // hold them when it enters the drawing; then the reference takes them over.
  for (const AttributeParams& a : params.attributes) {
    std::unique_ptr<EntityCore> attribute = newAttribute(a);
    if (!attribute || !resolveProps(*attribute, a.props)) continue;
    AcDbObjectId id = addObject(std::move(attribute), AcDbObjectId(), a.props.handle);
    if (!id.isNull()) owner->mAttributes.push_back(id);
  }
  std::vector<AcDbObjectId> attributes = owner->mAttributes;
  AcDbObjectId id = addEntity(std::move(r), props);
  for (AcDbObjectId a : attributes)
    if (ObjectCore* o = find(a)) {
      o->mOwner = id;
      if (id.isNull()) setErased(a);  // the reference was refused: its attributes go with it
    }
  auto* holder = findAs<BlockRecord>(props.block);
  if (!id.isNull() && holder && !holder->mLayout &&
      std::find(holder->mInserted.begin(), holder->mInserted.end(), params.block) == holder->mInserted.end())
    holder->mInserted.push_back(params.block);
  return id;
}

std::vector<AcDbObjectId> attributesOf(AcDbObjectId reference) {
  auto* owner = dynamic_cast<AttributeOwner*>(find(reference));
  return owner ? owner->mAttributes : std::vector<AcDbObjectId>();
}

}  // namespace sim::db
