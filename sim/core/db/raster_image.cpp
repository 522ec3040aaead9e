// Raster images of the substitute drawing and their definitions: the file
// names, the placement as pixel vectors, display settings and clipping.
#include <cmath>

#include "sim/core/db/geometry.h"
#include "sim/core/db/raster_image.h"
#include "sim/core/db/shapes.h"
#include "sim/core/world.h"

namespace sim::db {
namespace {

class ImageDef : public DbObject<AcDbRasterImageDef> {
 public:
  const char* sourceFileName() const override { return mSource.c_str(); }
  const char* activeFileName() const override { return mActive.c_str(); }
  bool isEmbedded() const override { return mEmbedded; }
  AcGeVector2d size() const override { return mSize; }
  AcGeVector2d pixelSize() const override { return mPixel; }
  std::string mSource;
  std::string mActive;
  bool mEmbedded = false;
  AcGeVector2d mSize;
  AcGeVector2d mPixel;
};

Adesk::Int8 clampByte(int v) { return Adesk::Int8(v < -128 ? -128 : v > 127 ? 127 : v); }

class RasterImage : public DbEntity<AcDbRasterImage> {
 public:
  AcDbObjectId imageDefId() const override { return mDef; }
  AcGeVector2d scale() const override {
    AcGeVector2d pixel(1, 1);
    if (auto* def = findAs<ImageDef>(mDef)) pixel = def->mPixel;
    return AcGeVector2d(mPixelU.length() / (pixel.x > 0 ? pixel.x : 1), mPixelV.length() / (pixel.y > 0 ? pixel.y : 1));
  }
  void getOrientation(AcGePoint3d& origin, AcGeVector3d& u, AcGeVector3d& v) const override {
    origin = mOrigin;
    u = mPixelU * mWidth;
    v = mPixelV * mHeight;
  }
  Adesk::Int8 brightness() const override { return mBrightness; }
  Adesk::Int8 contrast() const override { return mContrast; }
  Adesk::Int8 fade() const override { return mFade; }
  bool isClipped() const override { return mClipped; }
  ClipBoundaryType clipBoundaryType() const override { return ClipBoundaryType(mClipType); }
  Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const override {
    plane.set(mOrigin, mPixelU.crossProduct(mPixelV).normal());
    planarity = AcDb::kPlanar;
    return Acad::eOk;
  }

  AcGePoint3d atPixel(const AcGePoint2d& p) const { return mOrigin + mPixelU * p.x + mPixelV * p.y; }

  // What is drawn: the clip boundary when there is one, else the frame.
  std::vector<AcGePoint3d> outline(const AcGeMatrix3d* m) const {
    std::vector<AcGePoint3d> out;
    if (mClipped && mClipBoundary.size() == 2) {
      const AcGePoint2d &a = mClipBoundary[0], &b = mClipBoundary[1];
      for (const AcGePoint2d& p : {a, AcGePoint2d(b.x, a.y), b, AcGePoint2d(a.x, b.y)})
        out.push_back(geom::apply(m, atPixel(p)));
    } else if (mClipped && mClipBoundary.size() > 2) {
      for (const AcGePoint2d& p : mClipBoundary) out.push_back(geom::apply(m, atPixel(p)));
    } else {
      out = shapes::parallelogram(mOrigin, mPixelU * mWidth, mPixelV * mHeight, m);
    }
    return out;
  }
  bool extents(Extents& box, const AcGeMatrix3d* m) const override { return shapes::outlineExtents(outline(m), box); }
  bool pick(const PickQuery& q, const AcGeMatrix3d* m, double& d) const override {
    return shapes::areaHit(q, outline(m), d);
  }
  // The frame: the clip boundary when there is one.
  bool wireframe(std::vector<std::vector<AcGePoint3d>>& edges, const AcGeMatrix3d* m) const override {
    std::vector<AcGePoint3d> frame = outline(m);
    if (frame.size() < 3) return false;
    frame.push_back(frame.front());
    edges.push_back(frame);
    return true;
  }

  AcDbObjectId mDef;
  AcGePoint3d mOrigin;
  AcGeVector3d mPixelU, mPixelV;
  double mWidth = 1, mHeight = 1;
  Adesk::Int8 mBrightness = 50, mContrast = 50, mFade = 0;
  bool mClipped = false;
  int mClipType = 1;
  std::vector<AcGePoint2d> mClipBoundary;
};

}  // namespace

AcDbObjectId addImageDef(const ImageDefParams& params) {
  auto d = std::make_unique<ImageDef>();
  d->mSource = params.sourceFileName;
  d->mActive = params.activeFileName.empty() ? params.sourceFileName : params.activeFileName;
  d->mEmbedded = params.embedded;
  d->mSize = AcGeVector2d(params.width, params.height);
  d->mPixel = AcGeVector2d(params.pixelWidth, params.pixelHeight);
  return addObject(std::move(d), AcDbObjectId(), params.handle);
}

bool setImageDefinition(AcDbObjectId image, AcDbObjectId definition) {
  auto* r = findAs<RasterImage>(image);
  if (!r) return false;
  r->mDef = definition;
  return true;
}

AcDbObjectId addRasterImage(const EntityProps& props, const RasterImageParams& params) {
  if (params.pixelU.length() < 1e-12 || params.pixelV.length() < 1e-12 || !(params.width > 0) || !(params.height > 0))
    return AcDbObjectId();
  auto r = std::make_unique<RasterImage>();
  r->mDef = params.definition;
  r->mOrigin = params.origin;
  r->mPixelU = params.pixelU;
  r->mPixelV = params.pixelV;
  r->mWidth = params.width;
  r->mHeight = params.height;
  r->mBrightness = clampByte(params.brightness);
  r->mContrast = clampByte(params.contrast);
  r->mFade = clampByte(params.fade);
  r->mClipped = params.clipped;
  r->mClipType = params.clipBoundaryType;
  r->mClipBoundary = params.clipBoundary;
  return addEntity(std::move(r), props);
}

}  // namespace sim::db
