// Dimensions of the substitute drawing in their kinds: the defining points,
// the dimension style, the text override, the "ACAD" extended data that
// holds per-dimension style overrides, and the block each is drawn with.
#include <algorithm>

#include "sim/core/db/dimension.h"
#include "sim/core/db/geometry.h"
#include "sim/core/db/styles.h"

namespace sim::db {
namespace {

// What every kind keeps beside its points: the block it is drawn with.
struct DrawnWith {
  AcDbObjectId block;
};

// The shared face; a kind names its defining points.
template <class Host>
class DimensionBase : public DbEntity<Host>, public DrawnWith {
 public:
  AcDbObjectId dimensionStyle() const override { return mStyle; }
  char* dimensionText() const override { return hostText(mParams.text); }
  AcGePoint3d textPosition() const override { return mParams.textPosition; }
  AcGeVector3d normal() const override { return mParams.normal; }
  // What is drawn: the lines between the defining points and the text.
  std::vector<AcGePoint3d> points(const AcGeMatrix3d* m) const {
    std::vector<AcGePoint3d> out;
    for (const AcGePoint3d& p : drawn()) out.push_back(geom::apply(m, p));
    return out;
  }
  virtual std::vector<AcGePoint3d> drawn() const = 0;
  bool extents(Extents& box, const AcGeMatrix3d* m) const override {
    for (const AcGePoint3d& p : points(m)) box.add(p);
    box.add(geom::apply(m, mParams.textPosition));
    return true;
  }
  bool pick(const PickQuery& q, const AcGeMatrix3d* m, double& d) const override {
    double dl = 0, dt = 0;
    bool line = geom::polylineHit(q, points(m), false, dl);
    bool text = geom::pointHit(q, geom::apply(m, mParams.textPosition), dt);
    if (!line && !text) return false;
    d = line && text ? std::min(dl, dt) : line ? dl : dt;
    return true;
  }
  DimensionParams mParams;
  AcDbObjectId mStyle;
};

class Rotated : public DimensionBase<AcDbRotatedDimension> {
 public:
  AcGePoint3d xLine1Point() const override { return mParams.point13; }
  AcGePoint3d xLine2Point() const override { return mParams.point14; }
  AcGePoint3d dimLinePoint() const override { return mParams.defPoint; }
  double rotation() const override { return mParams.rotation; }
  std::vector<AcGePoint3d> drawn() const override { return {mParams.point13, mParams.defPoint, mParams.point14}; }
};

class Aligned : public DimensionBase<AcDbAlignedDimension> {
 public:
  AcGePoint3d xLine1Point() const override { return mParams.point13; }
  AcGePoint3d xLine2Point() const override { return mParams.point14; }
  AcGePoint3d dimLinePoint() const override { return mParams.defPoint; }
  std::vector<AcGePoint3d> drawn() const override { return {mParams.point13, mParams.defPoint, mParams.point14}; }
};

class Angular : public DimensionBase<AcDb2LineAngularDimension> {
 public:
  AcGePoint3d xLine1Start() const override { return mParams.point13; }
  AcGePoint3d xLine1End() const override { return mParams.point14; }
  AcGePoint3d xLine2Start() const override { return mParams.point15; }
  AcGePoint3d xLine2End() const override { return mParams.defPoint; }
  AcGePoint3d arcPoint() const override { return mParams.point16; }
  std::vector<AcGePoint3d> drawn() const override {
    return {mParams.point13, mParams.point14, mParams.point16, mParams.defPoint, mParams.point15};
  }
};

class Diametric : public DimensionBase<AcDbDiametricDimension> {
 public:
  AcGePoint3d chordPoint() const override { return mParams.point15; }
  AcGePoint3d farChordPoint() const override { return mParams.defPoint; }
  double leaderLength() const override { return mParams.leaderLength; }
  std::vector<AcGePoint3d> drawn() const override { return {mParams.point15, mParams.defPoint}; }
};

class Radial : public DimensionBase<AcDbRadialDimension> {
 public:
  AcGePoint3d center() const override { return mParams.defPoint; }
  AcGePoint3d chordPoint() const override { return mParams.point15; }
  double leaderLength() const override { return mParams.leaderLength; }
  std::vector<AcGePoint3d> drawn() const override { return {mParams.defPoint, mParams.point15}; }
};

class Angular3Point : public DimensionBase<AcDb3PointAngularDimension> {
 public:
  AcGePoint3d centerPoint() const override { return mParams.point15; }
  AcGePoint3d xLine1Point() const override { return mParams.point13; }
  AcGePoint3d xLine2Point() const override { return mParams.point14; }
  AcGePoint3d arcPoint() const override { return mParams.defPoint; }
  std::vector<AcGePoint3d> drawn() const override {
    return {mParams.point13, mParams.point15, mParams.point14, mParams.defPoint};
  }
};

class Ordinate : public DimensionBase<AcDbOrdinateDimension> {
 public:
  AcGePoint3d origin() const override { return mParams.defPoint; }
  AcGePoint3d definingPoint() const override { return mParams.point13; }
  AcGePoint3d leaderEndPoint() const override { return mParams.point14; }
  bool isUsingXAxis() const override { return mParams.ordinateX; }
  std::vector<AcGePoint3d> drawn() const override { return {mParams.point13, mParams.point14}; }
};

// The kinds whose classes the module's interface does not name: their
// classes derive from AcDbDimension, as in the editor's class tree.
class ArcLength : public DimensionBase<AcDbDimension> {
 public:
  AcRxClass* isA() const override {
    static AcRxClass& c = *new AcRxClass("AcDbArcDimension", "ARC_DIMENSION", AcDbDimension::desc());
    return &c;
  }
  std::vector<AcGePoint3d> drawn() const override { return {mParams.point13, mParams.defPoint, mParams.point14}; }
};

class LargeRadial : public DimensionBase<AcDbDimension> {
 public:
  AcRxClass* isA() const override {
    static AcRxClass& c = *new AcRxClass("AcDbRadialDimensionLarge", "LARGE_RADIAL_DIMENSION", AcDbDimension::desc());
    return &c;
  }
  std::vector<AcGePoint3d> drawn() const override { return {mParams.point13, mParams.point14, mParams.point15}; }
};

template <class T>
std::unique_ptr<EntityCore> make(const DimensionParams& params, AcDbObjectId style) {
  auto d = std::make_unique<T>();
  d->mParams = params;
  d->mParams.acadXData = nullptr;  // copied into the drawing's extended data
  d->mParams.normal = params.normal.normal();
  d->mStyle = style;
  return d;
}

}  // namespace

AcDbObjectId addDimension(const EntityProps& props, const DimensionParams& params) {
  if (params.normal.length() < 1e-12) return AcDbObjectId();
  AcDbObjectId style;
  if (!params.style.empty()) {
    style = dimStyleId(params.style);
    if (style.isNull()) style = addDimStyle(params.style);
    if (style.isNull()) return AcDbObjectId();
  }
  std::unique_ptr<EntityCore> e;
  switch (params.kind) {
    case DimensionKind::kRotated: e = make<Rotated>(params, style); break;
    case DimensionKind::kAligned: e = make<Aligned>(params, style); break;
    case DimensionKind::kAngular: e = make<Angular>(params, style); break;
    case DimensionKind::kDiametric: e = make<Diametric>(params, style); break;
    case DimensionKind::kRadial: e = make<Radial>(params, style); break;
    case DimensionKind::kAngular3Point: e = make<Angular3Point>(params, style); break;
    case DimensionKind::kOrdinate: e = make<Ordinate>(params, style); break;
    case DimensionKind::kArcLength: e = make<ArcLength>(params, style); break;
    case DimensionKind::kLargeRadial: e = make<LargeRadial>(params, style); break;
  }
  if (!e) return AcDbObjectId();
  AcDbObjectId id = addEntity(std::move(e), props);
  if (!id.isNull() && params.acadXData) setXData(id, "ACAD", params.acadXData);
  return id;
}

AcDbObjectId dimensionBlock(AcDbObjectId dimension) {
  auto* d = dynamic_cast<const DrawnWith*>(find(dimension));
  return d ? d->block : AcDbObjectId();
}

void setDimensionBlock(AcDbObjectId dimension, AcDbObjectId block) {
  if (auto* d = dynamic_cast<DrawnWith*>(find(dimension))) d->block = block;
}

}  // namespace sim::db
