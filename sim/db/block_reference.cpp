// Block references of the substitute drawing: an insertion of a block
// definition, drawn and picked through its transformation; nested picks
// reach the entities inside.
#include <cmath>

#include "sim/db/entities.h"
#include "sim/db/geometry.h"
#include "sim/db/symbols.h"

namespace sim::db {
namespace {

class BlockReference : public DbEntity<AcDbBlockReference> {
 public:
  AcDbObjectId blockTableRecord() const override { return mBlock; }
  AcGePoint3d position() const override { return mPosition; }
  AcGeScale3d scaleFactors() const override { return mScale; }
  double rotation() const override { return mRotation; }
  AcGeVector3d normal() const override { return mNormal; }
  // Position * object system * rotation * scale * (minus the base point).
  AcGeMatrix3d blockTransform() const override {
    AcGeMatrix3d scale;
    scale.entry[0][0] = mScale.sx;
    scale.entry[1][1] = mScale.sy;
    scale.entry[2][2] = mScale.sz;
    AcGePoint3d base;
    if (auto* b = findAs<BlockRecord>(mBlock)) base = b->mOrigin;
    return AcGeMatrix3d::translation(mPosition - AcGePoint3d::kOrigin) * geom::ocsToWorld(mNormal) *
           AcGeMatrix3d::rotation(mRotation, AcGeVector3d::kZAxis) * scale *
           AcGeMatrix3d::translation(AcGePoint3d::kOrigin - base);
  }
  Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const override {
    plane.set(mPosition, mNormal);
    planarity = AcDb::kPlanar;
    return Acad::eOk;
  }
  AcGeMatrix3d through(const AcGeMatrix3d* outer) const {
    return outer ? *outer * blockTransform() : blockTransform();
  }
  // Nesting deeper than this is taken as a block that holds itself.
  static constexpr int kMaxDepth = 32;

  bool extents(Extents& box, const AcGeMatrix3d* m) const override {
    if (++depth() > kMaxDepth) {
      --depth();
      return false;
    }
    AcGeMatrix3d t = through(m);
    if (auto* b = findAs<BlockRecord>(mBlock))
      for (AcDbObjectId id : b->mEntities) {
        EntityCore* e = findEntity(id);
        Extents x;
        if (e && !e->mErased && e->extents(x, &t)) box.add(x);
      }
    --depth();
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
    auto* b = findAs<BlockRecord>(mBlock);
    if (!b || ++depth() > kMaxDepth) {
      if (b) --depth();
      return false;
    }
    AcGeMatrix3d t = through(m);
    bool hit = false;
    std::vector<AcDbObjectId> inner;
    for (AcDbObjectId id : b->mEntities) {
      EntityCore* e = findEntity(id);
      if (!e || !entityIsDrawn(*e)) continue;
      double ed = 0;
      bool h = nested ? e->pickNested(q, &t, ed, inner) : e->pick(q, &t, ed);
      // Later entities of the block are drawn over earlier ones: newest wins ties.
      if (h && (!hit || ed <= d)) {
        hit = true;
        d = ed;
        if (nested) {
          path.assign(1, mId);
          path.insert(path.end(), inner.begin(), inner.end());
        }
      }
    }
    --depth();
    return hit;
  }
  static int& depth() {
    static int d = 0;
    return d;
  }

  AcDbObjectId mBlock;
  AcGePoint3d mPosition;
  AcGeScale3d mScale;
  double mRotation = 0;
  AcGeVector3d mNormal = AcGeVector3d::kZAxis;
};

}  // namespace

AcDbObjectId addBlockReference(const EntityProps& props, AcDbObjectId block, const AcGePoint3d& position,
                               const AcGeScale3d& scale, double rotation, const AcGeVector3d& normal) {
  auto* b = findAs<BlockRecord>(block);
  if (!b || b->mLayout || normal.length() < 1e-12 || scale.sx == 0 || scale.sy == 0 || scale.sz == 0)
    return AcDbObjectId();
  auto* r = new BlockReference;
  r->mBlock = block;
  r->mPosition = position;
  r->mScale = scale;
  r->mRotation = rotation;
  r->mNormal = normal.normal();
  return addEntity(r, props);
}

}  // namespace sim::db
