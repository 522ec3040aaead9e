// Dimensions of the substitute drawing in their kinds: the defining points,
// the dimension style, the text override and the "ACAD" extended data that
// holds per-dimension style overrides.
#include <algorithm>

#include "sim/db/entities2.h"
#include "sim/db/geometry.h"

namespace sim::db {
namespace {

// The shared face; a kind names its defining points.
template <class Host>
class DimensionBase : public DbEntity<Host> {
 public:
  AcDbObjectId dimensionStyle() const override { return mStyle; }
  char* dimensionText() const override { return hostText(mSpec.text); }
  AcGePoint3d textPosition() const override { return mSpec.textPosition; }
  AcGeVector3d normal() const override { return mSpec.normal; }
  // What is drawn: the lines between the defining points and the text.
  std::vector<AcGePoint3d> points(const AcGeMatrix3d* m) const {
    std::vector<AcGePoint3d> out;
    for (const AcGePoint3d& p : drawn()) out.push_back(geom::apply(m, p));
    return out;
  }
  virtual std::vector<AcGePoint3d> drawn() const = 0;
  bool extents(Extents& box, const AcGeMatrix3d* m) const override {
    for (const AcGePoint3d& p : points(m)) box.add(p);
    box.add(geom::apply(m, mSpec.textPosition));
    return true;
  }
  bool pick(const PickQuery& q, const AcGeMatrix3d* m, double& d) const override {
    double dl = 0, dt = 0;
    bool line = geom::polylineHit(q, points(m), false, dl);
    bool text = geom::pointHit(q, geom::apply(m, mSpec.textPosition), dt);
    if (!line && !text) return false;
    d = line && text ? std::min(dl, dt) : line ? dl : dt;
    return true;
  }
  DimensionSpec mSpec;
  AcDbObjectId mStyle;
};

class Rotated : public DimensionBase<AcDbRotatedDimension> {
 public:
  AcGePoint3d xLine1Point() const override { return mSpec.point13; }
  AcGePoint3d xLine2Point() const override { return mSpec.point14; }
  AcGePoint3d dimLinePoint() const override { return mSpec.defPoint; }
  double rotation() const override { return mSpec.rotation; }
  std::vector<AcGePoint3d> drawn() const override { return {mSpec.point13, mSpec.defPoint, mSpec.point14}; }
};

class Aligned : public DimensionBase<AcDbAlignedDimension> {
 public:
  AcGePoint3d xLine1Point() const override { return mSpec.point13; }
  AcGePoint3d xLine2Point() const override { return mSpec.point14; }
  AcGePoint3d dimLinePoint() const override { return mSpec.defPoint; }
  std::vector<AcGePoint3d> drawn() const override { return {mSpec.point13, mSpec.defPoint, mSpec.point14}; }
};

class Angular : public DimensionBase<AcDb2LineAngularDimension> {
 public:
  AcGePoint3d xLine1Start() const override { return mSpec.point13; }
  AcGePoint3d xLine1End() const override { return mSpec.point14; }
  AcGePoint3d xLine2Start() const override { return mSpec.point15; }
  AcGePoint3d xLine2End() const override { return mSpec.defPoint; }
  AcGePoint3d arcPoint() const override { return mSpec.point16; }
  std::vector<AcGePoint3d> drawn() const override {
    return {mSpec.point13, mSpec.point14, mSpec.point16, mSpec.defPoint, mSpec.point15};
  }
};

class Diametric : public DimensionBase<AcDbDiametricDimension> {
 public:
  AcGePoint3d chordPoint() const override { return mSpec.point15; }
  AcGePoint3d farChordPoint() const override { return mSpec.defPoint; }
  double leaderLength() const override { return mSpec.leaderLength; }
  std::vector<AcGePoint3d> drawn() const override { return {mSpec.point15, mSpec.defPoint}; }
};

class Radial : public DimensionBase<AcDbRadialDimension> {
 public:
  AcGePoint3d center() const override { return mSpec.defPoint; }
  AcGePoint3d chordPoint() const override { return mSpec.point15; }
  double leaderLength() const override { return mSpec.leaderLength; }
  std::vector<AcGePoint3d> drawn() const override { return {mSpec.defPoint, mSpec.point15}; }
};

class Angular3Point : public DimensionBase<AcDb3PointAngularDimension> {
 public:
  AcGePoint3d centerPoint() const override { return mSpec.point15; }
  AcGePoint3d xLine1Point() const override { return mSpec.point13; }
  AcGePoint3d xLine2Point() const override { return mSpec.point14; }
  AcGePoint3d arcPoint() const override { return mSpec.defPoint; }
  std::vector<AcGePoint3d> drawn() const override {
    return {mSpec.point13, mSpec.point15, mSpec.point14, mSpec.defPoint};
  }
};

class Ordinate : public DimensionBase<AcDbOrdinateDimension> {
 public:
  AcGePoint3d origin() const override { return mSpec.defPoint; }
  AcGePoint3d definingPoint() const override { return mSpec.point13; }
  AcGePoint3d leaderEndPoint() const override { return mSpec.point14; }
  bool isUsingXAxis() const override { return mSpec.ordinateX; }
  std::vector<AcGePoint3d> drawn() const override { return {mSpec.point13, mSpec.point14}; }
};

template <class T>
EntityCore* make(const DimensionSpec& spec, AcDbObjectId style) {
  auto* d = new T;
  d->mSpec = spec;
  d->mSpec.acadXData = nullptr;  // copied into the drawing's extended data
  d->mSpec.normal = spec.normal.normal();
  d->mStyle = style;
  return d;
}

}  // namespace

AcDbObjectId addDimension(const EntityProps& props, const DimensionSpec& spec) {
  if (spec.normal.length() < 1e-12) return AcDbObjectId();
  AcDbObjectId style;
  if (!spec.style.empty()) {
    style = dimStyleId(spec.style);
    if (style.isNull()) style = addDimStyle(spec.style);
    if (style.isNull()) return AcDbObjectId();
  }
  EntityCore* e = nullptr;
  switch (spec.kind) {
    case DimensionKind::kRotated: e = make<Rotated>(spec, style); break;
    case DimensionKind::kAligned: e = make<Aligned>(spec, style); break;
    case DimensionKind::kAngular: e = make<Angular>(spec, style); break;
    case DimensionKind::kDiametric: e = make<Diametric>(spec, style); break;
    case DimensionKind::kRadial: e = make<Radial>(spec, style); break;
    case DimensionKind::kAngular3Point: e = make<Angular3Point>(spec, style); break;
    case DimensionKind::kOrdinate: e = make<Ordinate>(spec, style); break;
  }
  if (!e) return AcDbObjectId();
  AcDbObjectId id = addEntity(e, props);
  if (!id.isNull() && spec.acadXData) setXData(id, "ACAD", spec.acadXData);
  return id;
}

}  // namespace sim::db
