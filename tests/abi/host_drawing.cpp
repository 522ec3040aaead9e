// The ABI test host's drawing (host_drawing.h): entity classes answering the
// editor's declarations for the handful of entities of families.dxf, and the
// non-virtual members of objects and entities, answered from the entry
// table (the host is built without run-time type information).
#include "tests/abi/host_drawing.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "host/ads.h"

namespace abi {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Every object: no extended data.
template <class Host>
class HostObject : public Host {
 public:
  resbuf* xData(const char*) const override { return nullptr; }
};

// Every entity: the plane its points lie in, given by the kind.
template <class Host>
class HostEntity : public HostObject<Host> {
 public:
  Acad::ErrorStatus getPlane(AcGePlane&, AcDb::Planarity&) const override { return Acad::eNotApplicable; }
};

// A curve whose length grows with its parameter at a constant rate, closed
// by its chord for the area.
template <class Host>
class HostCurve : public HostEntity<Host> {
 public:
  bool isPeriodic() const override { return false; }
  Acad::ErrorStatus getStartParam(double& p) const override {
    p = startParam();
    return Acad::eOk;
  }
  Acad::ErrorStatus getEndParam(double& p) const override {
    p = endParam();
    return Acad::eOk;
  }
  Acad::ErrorStatus getStartPoint(AcGePoint3d& p) const override { return getPointAtParam(startParam(), p); }
  Acad::ErrorStatus getEndPoint(AcGePoint3d& p) const override { return getPointAtParam(endParam(), p); }
  Acad::ErrorStatus getPointAtParam(double param, AcGePoint3d& p) const override {
    p = pointAt(param);
    return Acad::eOk;
  }
  Acad::ErrorStatus getDistAtParam(double param, double& dist) const override {
    dist = (param - startParam()) * lengthPerParam();
    return Acad::eOk;
  }
  // No pick of this host lies at a cursor: nothing is near it.
  Acad::ErrorStatus getParamAtPoint(const AcGePoint3d&, double&) const override { return Acad::eNotApplicable; }
  Acad::ErrorStatus getClosestPointTo(const AcGePoint3d&, AcGePoint3d&, Adesk::Boolean) const override {
    return Acad::eNotApplicable;
  }
  virtual double startParam() const { return 0; }
  virtual double endParam() const = 0;
  virtual double lengthPerParam() const = 0;
  virtual AcGePoint3d pointAt(double param) const = 0;
};

class Line : public HostCurve<AcDbLine> {
 public:
  Line(AcGePoint3d s, AcGePoint3d e) : mStart(s), mEnd(e) {}
  AcGePoint3d startPoint() const { return mStart; }
  AcGePoint3d endPoint() const { return mEnd; }
  AcGeVector3d normal() const { return AcGeVector3d::kZAxis; }
  double thickness() const { return 0; }
  bool isClosed() const override { return false; }
  Acad::ErrorStatus getArea(double& a) const override {
    a = 0;
    return Acad::eOk;
  }
  Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const override {
    plane.set(mStart, AcGeVector3d::kZAxis);
    planarity = AcDb::kLinear;
    return Acad::eOk;
  }
  double endParam() const override { return mStart.distanceTo(mEnd); }
  double lengthPerParam() const override { return 1; }
  AcGePoint3d pointAt(double p) const override {
    double len = endParam();
    return len > 0 ? mStart + (mEnd - mStart) * (p / len) : mStart;
  }

 private:
  AcGePoint3d mStart, mEnd;
};

// Circles and arcs in the XY plane.
template <class Host>
class Round : public HostCurve<Host> {
 public:
  Round(AcGePoint3d c, double r, double from, double to) : mCenter(c), mRadius(r), mFrom(from), mTo(to) {}
  AcGePoint3d center() const { return mCenter; }
  double radius() const { return mRadius; }
  AcGeVector3d normal() const { return AcGeVector3d::kZAxis; }
  double thickness() const { return 0; }
  Acad::ErrorStatus getArea(double& a) const override {
    double sweep = mTo - mFrom;
    a = 0.5 * mRadius * mRadius * (sweep - std::sin(sweep));
    return Acad::eOk;
  }
  Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const override {
    plane.set(mCenter, AcGeVector3d::kZAxis);
    planarity = AcDb::kPlanar;
    return Acad::eOk;
  }
  double startParam() const override { return mFrom; }
  double endParam() const override { return mTo; }
  double lengthPerParam() const override { return mRadius; }
  AcGePoint3d pointAt(double p) const override {
    return AcGePoint3d(mCenter.x + mRadius * std::cos(p), mCenter.y + mRadius * std::sin(p), mCenter.z);
  }

 protected:
  AcGePoint3d mCenter;
  double mRadius, mFrom, mTo;
};

class Circle : public Round<AcDbCircle> {
 public:
  Circle(AcGePoint3d c, double r) : Round(c, r, 0, 2 * kPi) {}
  bool isClosed() const override { return true; }
};

class Arc : public Round<AcDbArc> {
 public:
  Arc(AcGePoint3d c, double r, double from, double to) : Round(c, r, from, to) {}
  bool isClosed() const override { return false; }
  double startAngle() const { return mFrom; }
  double endAngle() const { return mTo; }
};

class Point : public HostEntity<AcDbPoint> {
 public:
  explicit Point(AcGePoint3d p) : mPosition(p) {}
  AcGePoint3d position() const { return mPosition; }
  AcGeVector3d normal() const { return AcGeVector3d::kZAxis; }
  double thickness() const { return 0; }

 private:
  AcGePoint3d mPosition;
};

// A closed light-weight polyline of straight segments and one width.
class Polyline : public HostCurve<AcDbPolyline> {
 public:
  Polyline(std::vector<AcGePoint2d> points, double width) : mPoints(points), mWidth(width) {}
  unsigned int numVerts() const { return unsigned(mPoints.size()); }
  Acad::ErrorStatus getPointAt(unsigned int i, AcGePoint3d& p) const {
    if (i >= mPoints.size()) return Acad::eInvalidIndex;
    p = AcGePoint3d(mPoints[i].x, mPoints[i].y, 0);
    return Acad::eOk;
  }
  Acad::ErrorStatus getPointAt(unsigned int i, AcGePoint2d& p) const {
    if (i >= mPoints.size()) return Acad::eInvalidIndex;
    p = mPoints[i];
    return Acad::eOk;
  }
  Acad::ErrorStatus getBulgeAt(unsigned int, double& bulge) const {
    bulge = 0;
    return Acad::eOk;
  }
  Acad::ErrorStatus getWidthsAt(unsigned int, double& s, double& e) const {
    s = e = mWidth;
    return Acad::eOk;
  }
  Acad::ErrorStatus getConstantWidth(double& w) const {
    w = mWidth;
    return Acad::eOk;
  }
  double elevation() const { return 0; }
  AcGeVector3d normal() const { return AcGeVector3d::kZAxis; }
  double thickness() const { return 0; }
  bool isClosed() const override { return true; }
  Acad::ErrorStatus getArea(double& a) const override {
    double twice = 0;
    for (size_t i = 0; i < mPoints.size(); ++i) {
      const AcGePoint2d& p = mPoints[i];
      const AcGePoint2d& q = mPoints[(i + 1) % mPoints.size()];
      twice += p.x * q.y - q.x * p.y;
    }
    a = std::fabs(twice) / 2;
    return Acad::eOk;
  }
  Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const override {
    plane.set(AcGePoint3d::kOrigin, AcGeVector3d::kZAxis);
    planarity = AcDb::kPlanar;
    return Acad::eOk;
  }
  // Parameter i is vertex i; the segments here are all of one length.
  double endParam() const override { return double(mPoints.size()); }
  double lengthPerParam() const override {
    double total = 0;
    for (size_t i = 0; i < mPoints.size(); ++i) total += mPoints[i].distanceTo(mPoints[(i + 1) % mPoints.size()]);
    return total / double(mPoints.size());
  }
  AcGePoint3d pointAt(double p) const override {
    const AcGePoint2d& v = mPoints[size_t(p) % mPoints.size()];
    return AcGePoint3d(v.x, v.y, 0);
  }

 private:
  std::vector<AcGePoint2d> mPoints;
  double mWidth;
};

class TextStyle : public HostObject<AcDbTextStyleTableRecord> {
 public:
  double textSize() const { return 0; }
  double xScale() const { return 1; }
  double obliquingAngle() const { return 0; }
  Acad::ErrorStatus fileName(char*& name) const {
    name = textCopy("txt");
    return Acad::eOk;
  }
};

class Text : public HostEntity<AcDbText> {
 public:
  Text(AcGePoint3d at, double height, std::string content, AcDbObjectId style)
      : mAt(at), mHeight(height), mContent(content), mStyle(style) {}
  AcGePoint3d position() const { return mAt; }
  double rotation() const { return 0; }
  double oblique() const { return 0; }
  double height() const { return mHeight; }
  double widthFactor() const { return 1; }
  char* textString() const { return textCopy(mContent); }
  AcDbObjectId textStyle() const { return mStyle; }
  AcGeVector3d normal() const { return AcGeVector3d::kZAxis; }
  double thickness() const { return 0; }

 private:
  AcGePoint3d mAt;
  double mHeight;
  std::string mContent;
  AcDbObjectId mStyle;
};

class Block : public HostObject<AcDbBlockTableRecord> {
 public:
  AcGePoint3d origin() const { return AcGePoint3d::kOrigin; }
  bool isLayout() const { return false; }
  bool isAnonymous() const { return false; }
  Acad::ErrorStatus newIterator(AcDbBlockTableRecordIterator*& it, bool, bool) const {
    it = nullptr;
    return Acad::eNotImplementedYet;
  }
  Acad::ErrorStatus pathName(char*& path) const {
    path = textCopy("");
    return Acad::eOk;
  }
  bool isFromExternalReference() const { return false; }
  bool isFromOverlayReference() const { return false; }
};

class Reference : public HostEntity<AcDbBlockReference> {
 public:
  Reference(AcDbObjectId block, AcGePoint3d at, double scale, double rotation)
      : mBlock(block), mAt(at), mScale(scale), mRotation(rotation) {}
  AcDbObjectId blockTableRecord() const { return mBlock; }
  AcGePoint3d position() const { return mAt; }
  AcGeScale3d scaleFactors() const { return AcGeScale3d(mScale); }
  double rotation() const { return mRotation; }
  AcGeVector3d normal() const { return AcGeVector3d::kZAxis; }
  AcGeMatrix3d blockTransform() const {
    return AcGeMatrix3d::translation(mAt - AcGePoint3d::kOrigin) *
           AcGeMatrix3d::rotation(mRotation, AcGeVector3d::kZAxis) * AcGeMatrix3d::scaling(mScale);
  }

 private:
  AcDbObjectId mBlock;
  AcGePoint3d mAt;
  double mScale, mRotation;
};

// A box along the world's axes, solid throughout.
class Solid : public HostEntity<AcDb3dSolid> {
 public:
  Solid(AcGePoint3d lo, AcGePoint3d hi) : mLo(lo), mHi(hi) {}
  Acad::ErrorStatus getMassProp(double& volume, AcGePoint3d& centroid, double momInertia[3], double prodInertia[3],
                                double prinMoments[3], AcGeVector3d prinAxes[3], double radiiGyration[3],
                                AcDbExtents& extents) const override {
    double a = mHi.x - mLo.x, b = mHi.y - mLo.y, c = mHi.z - mLo.z;
    volume = a * b * c;
    centroid = AcGePoint3d((mLo.x + mHi.x) / 2, (mLo.y + mHi.y) / 2, (mLo.z + mHi.z) / 2);
    // About the centroid's axes, then moved to the world's.
    double own[3] = {volume * (b * b + c * c) / 12, volume * (a * a + c * c) / 12, volume * (a * a + b * b) / 12};
    const AcGePoint3d& g = centroid;
    momInertia[0] = own[0] + volume * (g.y * g.y + g.z * g.z);
    momInertia[1] = own[1] + volume * (g.x * g.x + g.z * g.z);
    momInertia[2] = own[2] + volume * (g.x * g.x + g.y * g.y);
    prodInertia[0] = volume * g.x * g.y;
    prodInertia[1] = volume * g.y * g.z;
    prodInertia[2] = volume * g.z * g.x;
    const AcGeVector3d axes[3] = {AcGeVector3d::kXAxis, AcGeVector3d::kYAxis, AcGeVector3d::kZAxis};
    for (int i = 0; i < 3; ++i) {
      prinMoments[i] = own[i];
      prinAxes[i] = axes[i];
      radiiGyration[i] = std::sqrt(momInertia[i] / volume);
    }
    extents.set(mLo, mHi);
    return Acad::eOk;
  }
  Acad::ErrorStatus getArea(double& area) const override {
    double a = mHi.x - mLo.x, b = mHi.y - mLo.y, c = mHi.z - mLo.z;
    area = 2 * (a * b + b * c + c * a);
    return Acad::eOk;
  }

 private:
  AcGePoint3d mLo, mHi;
};

// A rectangle of the XY plane.
class Region : public HostEntity<AcDbRegion> {
 public:
  Region(AcGePoint2d lo, AcGePoint2d hi) : mLo(lo), mHi(hi) {}
  Acad::ErrorStatus getArea(double& area) const override {
    area = (mHi.x - mLo.x) * (mHi.y - mLo.y);
    return Acad::eOk;
  }
  Acad::ErrorStatus getPerimeter(double& perimeter) const override {
    perimeter = 2 * ((mHi.x - mLo.x) + (mHi.y - mLo.y));
    return Acad::eOk;
  }
  AcGeVector3d normal() const override { return AcGeVector3d::kZAxis; }

 private:
  AcGePoint2d mLo, mHi;
};

// An image file: the name the drawing stores, and the one it was found
// under (the same file, its name in other letters).
class ImageDef : public HostObject<AcDbRasterImageDef> {
 public:
  ImageDef(std::string stored, std::string active, AcGeVector2d size, AcGeVector2d pixel)
      : mStored(stored), mActive(active), mSize(size), mPixel(pixel) {}
  const char* sourceFileName() const override { return mStored.c_str(); }
  const char* activeFileName() const override { return mActive.c_str(); }
  bool isEmbedded() const override { return false; }
  AcGeVector2d size() const override { return mSize; }
  AcGeVector2d pixelSize() const override { return mPixel; }

 private:
  std::string mStored, mActive;
  AcGeVector2d mSize, mPixel;
};

// An image placed by the vectors of one pixel along its width and height,
// clipped by a rectangle.
class Image : public HostEntity<AcDbRasterImage> {
 public:
  Image(AcDbObjectId def, AcGeVector2d defPixel, AcGePoint3d origin, AcGeVector3d pixelU, AcGeVector3d pixelV,
        AcGeVector2d pixels)
      : mDef(def), mDefPixel(defPixel), mOrigin(origin), mPixelU(pixelU), mPixelV(pixelV), mPixels(pixels) {}
  AcDbObjectId imageDefId() const override { return mDef; }
  AcGeVector2d scale() const override {
    return AcGeVector2d(mPixelU.length() / mDefPixel.x, mPixelV.length() / mDefPixel.y);
  }
  void getOrientation(AcGePoint3d& origin, AcGeVector3d& u, AcGeVector3d& v) const override {
    origin = mOrigin;
    u = mPixelU * mPixels.x;
    v = mPixelV * mPixels.y;
  }
  Adesk::Int8 brightness() const override { return 60; }
  Adesk::Int8 contrast() const override { return 40; }
  Adesk::Int8 fade() const override { return 10; }
  bool isClipped() const override { return true; }
  ClipBoundaryType clipBoundaryType() const override { return kRect; }

 private:
  AcDbObjectId mDef;
  AcGeVector2d mDefPixel;
  AcGePoint3d mOrigin;
  AcGeVector3d mPixelU, mPixelV;
  AcGeVector2d mPixels;
};

// A viewport of paper space: its height on the sheet, the model's height
// it shows, how it shows and plots.
class Viewport : public HostEntity<AcDbViewport> {
 public:
  Viewport(double height, double viewHeight, bool perspective, bool hiddenLines)
      : mHeight(height), mViewHeight(viewHeight), mPerspective(perspective), mHiddenLines(hiddenLines) {}
  double height() const { return mHeight; }
  double viewHeight() const { return mViewHeight; }
  bool isPerspectiveOn() const { return mPerspective; }
  bool hiddenLinesRemoved() const { return mHiddenLines; }

 private:
  double mHeight, mViewHeight;
  bool mPerspective, mHiddenLines;
};

class DimStyle : public HostObject<AcDbDimStyleTableRecord> {};

// A dimension of a style, with its text override; one that overrides a
// setting of its style says so in the "ACAD" extended data, as the editor
// keeps it.
class Dimension : public HostEntity<AcDbRotatedDimension> {
 public:
  Dimension(AcDbObjectId style, std::string text, bool styleOverride)
      : mStyle(style), mText(text), mStyleOverride(styleOverride) {}
  AcDbObjectId dimensionStyle() const { return mStyle; }
  char* dimensionText() const { return textCopy(mText); }
  resbuf* xData(const char* app) const override {
    if (!mStyleOverride || !app || std::strcmp(app, "ACAD") != 0) return nullptr;
    return resultChain({{AcDbXdRegAppName, "ACAD"},
                        {AcDbXdAsciiString, "DSTYLE"},
                        {AcDbXdControlString, "{"},
                        {1070, "40"},
                        {1040, "2.5"},
                        {AcDbXdControlString, "}"}});
  }

 private:
  AcDbObjectId mStyle;
  std::string mText;
  bool mStyleOverride;
};

AcDbObjectId add(AcDbObject* object, const std::string& handle, const std::string& layer = "0",
                 const std::string& linetype = "BYLAYER", Adesk::UInt16 color = 256) {
  entries().push_back(Entry{object, handle, "", layer, linetype, color, 0});
  return AcDbObjectId().setFromOldId(long(entries().size()));
}

AcDbObjectId addRecord(AcDbObject* record, const std::string& name) {
  entries().push_back(Entry{record, name, name, "", "", 0, 0});
  return AcDbObjectId().setFromOldId(long(entries().size()));
}

}  // namespace

Balance& balance() {
  static Balance b;
  return b;
}

std::vector<Entry>& entries() {
  static std::vector<Entry> e;
  return e;
}

Entry* entryOf(const AcDbObject* object) {
  for (Entry& e : entries())
    if (e.object == object) return &e;
  return nullptr;
}

Entry* entryOf(AcDbObjectId id) {
  long i = long(id.asOldId());
  return i >= 1 && size_t(i) <= entries().size() ? &entries()[size_t(i - 1)] : nullptr;
}

AcDbObjectId idOfHandle(const std::string& handle) {
  for (size_t i = 0; i < entries().size(); ++i)
    if (entries()[i].handle == handle) return AcDbObjectId().setFromOldId(long(i + 1));
  return AcDbObjectId();
}

char* textCopy(const std::string& text) {
  char* copy = static_cast<char*>(std::malloc(text.size() + 1));
  std::memcpy(copy, text.c_str(), text.size() + 1);
  ++balance().textCopies;
  return copy;
}

// The buffers whose value is a text of their own.
bool holdsText(short type) {
  return type == RTSTR || (type >= 1000 && type <= 1003) || type == 1005 || (type >= 0 && type <= 9);
}

resbuf* newBuffer(short type) {
  resbuf* rb = static_cast<resbuf*>(std::calloc(1, sizeof(resbuf)));
  rb->restype = type;
  return rb;
}

resbuf* resultChain(const std::vector<std::pair<short, std::string>>& values) {
  resbuf* head = nullptr;
  resbuf** tail = &head;
  for (const auto& v : values) {
    resbuf* rb = newBuffer(v.first);
    if (v.first == 1070)
      rb->resval.rint = short(std::atoi(v.second.c_str()));
    else if (v.first == 1040)
      rb->resval.rreal = std::strtod(v.second.c_str(), nullptr);
    else if (holdsText(v.first)) {
      rb->resval.rstring = static_cast<char*>(std::malloc(v.second.size() + 1));
      std::memcpy(rb->resval.rstring, v.second.c_str(), v.second.size() + 1);
    }
    *tail = rb;
    tail = &rb->rbnext;
  }
  ++balance().resbufChains;
  return head;
}

void freeChain(resbuf* rb) {
  while (rb) {
    resbuf* next = rb->rbnext;
    if (holdsText(rb->restype)) std::free(rb->resval.rstring);
    std::free(rb);
    rb = next;
  }
}

void makeDrawing() {
  if (!entries().empty()) return;
  const double degree = kPi / 180;
  AcDbObjectId style = addRecord(new TextStyle, "STANDARD");
  AcDbObjectId box = addRecord(new Block, "BOX");
  add(new Line(AcGePoint3d(0, 0, 0), AcGePoint3d(4, 3, 0)), "B1", "WALLS", "BYLAYER", 3);
  add(new Line(AcGePoint3d(0, 0, 0), AcGePoint3d(30, 40, 0)), "10", "WALLS");
  add(new Line(AcGePoint3d(50, 0, 1), AcGePoint3d(55, 2, 4)), "11", "0", "CONTINUOUS", 5);
  add(new Circle(AcGePoint3d(100, 0, 0), 5), "12");
  add(new Arc(AcGePoint3d(150, 0, 0), 10, 0, 90 * degree), "13", "0", "BYLAYER", 2);
  add(new Point(AcGePoint3d(200, 0, 2)), "14", "WALLS");
  add(new Polyline({AcGePoint2d(0, 100), AcGePoint2d(20, 100), AcGePoint2d(20, 110), AcGePoint2d(0, 110)}, 0.5), "15");
  add(new Text(AcGePoint3d(100, 100, 0), 2.5, "Hello", style), "16");
  add(new Reference(box, AcGePoint3d(200, 100, 0), 2, 30 * degree), "17");
  add(new Solid(AcGePoint3d(0, 200, 0), AcGePoint3d(10, 220, 30)), "19", "0", "BYLAYER", 4);
  add(new Region(AcGePoint2d(50, 200), AcGePoint2d(250, 300)), "1A", "WALLS");
  AcDbObjectId iso = addRecord(new DimStyle, "ISO-25");
  add(new Dimension(iso, "42 mm", true), "1B");
  add(new Dimension(iso, "<> mm", false), "1C");
  const AcGeVector2d defPixel(0.1, 0.1);
  AcDbObjectId survey = add(new ImageDef("survey.jpg", "SURVEY.JPG", AcGeVector2d(200, 100), defPixel), "30");
  const AcGeVector3d along(std::cos(30 * degree), std::sin(30 * degree), 0), across(-along.y, along.x, 0);
  add(new Image(survey, defPixel, AcGePoint3d(300, 200, 0), along * 0.2, across * 0.1, AcGeVector2d(200, 100)), "1D");
  add(new Viewport(1, 48, true, true), "1E");
}

}  // namespace abi

using namespace abi;

// ---- the editor's non-virtual members of objects and entities ----------------

AcDbObjectId AcDbObject::objectId() const {
  for (size_t i = 0; i < entries().size(); ++i)
    if (entries()[i].object == this) return AcDbObjectId().setFromOldId(long(i + 1));
  return AcDbObjectId();
}
AcDbObjectId AcDbObject::ownerId() const { return AcDbObjectId(); }
void AcDbObject::getAcDbHandle(AcDbHandle& handle) const {
  // The drawing's handles are hexadecimal digits of at most 32 bits.
  Entry* e = entryOf(this);
  Adesk::UInt32 h = 0;
  for (char c : e ? e->handle : std::string()) h = h * 16 + Adesk::UInt32(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
  handle = AcDbHandle(h, 0);
}
Acad::ErrorStatus AcDbObject::close() {
  Entry* e = entryOf(this);
  if (!e || e->openCount == 0) return Acad::eWasNotOpen;
  --e->openCount;
  ++balance().closed;
  return Acad::eOk;
}
Adesk::Boolean AcDbObject::isErased() const { return Adesk::kFalse; }

AcDbObjectId AcDbEntity::blockId() const { return AcDbObjectId(); }
Adesk::UInt16 AcDbEntity::colorIndex() const {
  Entry* e = entryOf(this);
  return e ? e->color : 256;
}
char* AcDbEntity::layer() const {
  Entry* e = entryOf(this);
  return textCopy(e ? e->layer : "0");
}
AcDbObjectId AcDbEntity::layerId() const { return AcDbObjectId(); }
char* AcDbEntity::linetype() const {
  Entry* e = entryOf(this);
  return textCopy(e ? e->linetype : "BYLAYER");
}
AcDbObjectId AcDbEntity::linetypeId() const { return AcDbObjectId(); }
AcDb::Visibility AcDbEntity::visibility() const { return AcDb::kVisible; }

// ---- the editor's plain members of the kinds, answered by the host's classes ----
// Each kind has one class here; the kinds the drawing has none of answer
// nothing (the module never meets one).

namespace {

template <class Kind, class Host>
const Kind& as(const Host* object) {
  return *static_cast<const Kind*>(object);
}

}  // namespace

AcGePoint3d AcDbPoint::position() const { return as<Point>(this).position(); }
AcGeVector3d AcDbPoint::normal() const { return as<Point>(this).normal(); }
AcGePoint3d AcDbLine::startPoint() const { return as<Line>(this).startPoint(); }
AcGePoint3d AcDbLine::endPoint() const { return as<Line>(this).endPoint(); }
double AcDbCircle::radius() const { return as<Circle>(this).radius(); }
double AcDbArc::radius() const { return as<abi::Arc>(this).radius(); }
double AcDbArc::startAngle() const { return as<abi::Arc>(this).startAngle(); }
double AcDbArc::endAngle() const { return as<abi::Arc>(this).endAngle(); }
unsigned int AcDbPolyline::numVerts() const { return as<abi::Polyline>(this).numVerts(); }
Acad::ErrorStatus AcDbPolyline::getConstantWidth(double& width) const {
  return as<abi::Polyline>(this).getConstantWidth(width);
}
char* AcDbText::textString() const { return as<Text>(this).textString(); }
AcDbObjectId AcDbText::textStyle() const { return as<Text>(this).textStyle(); }
double AcDbText::height() const { return as<Text>(this).height(); }
double AcDbText::widthFactor() const { return as<Text>(this).widthFactor(); }
AcDbObjectId AcDbBlockReference::blockTableRecord() const { return as<Reference>(this).blockTableRecord(); }
AcGeScale3d AcDbBlockReference::scaleFactors() const { return as<Reference>(this).scaleFactors(); }
AcGeMatrix3d AcDbBlockReference::blockTransform() const { return as<Reference>(this).blockTransform(); }
// The drawing's references carry no attributes.
AcDbObjectIterator* AcDbBlockReference::attributeIterator() const { return nullptr; }
Acad::ErrorStatus AcDbBlockTableRecord::newIterator(AcDbBlockTableRecordIterator*& it, Adesk::Boolean atBeginning,
                                                    Adesk::Boolean skipErased) const {
  return as<Block>(this).newIterator(it, atBeginning, skipErased);
}
void AcDbBlockTableRecordIterator::start(Adesk::Boolean, Adesk::Boolean) {}
Adesk::Boolean AcDbBlockTableRecordIterator::done() const { return Adesk::kTrue; }
void AcDbBlockTableRecordIterator::step(Adesk::Boolean, Adesk::Boolean) {}
Acad::ErrorStatus AcDbBlockTableRecordIterator::getEntityId(AcDbObjectId&) const { return Acad::eNotApplicable; }
Acad::ErrorStatus AcDbBlockTableRecord::pathName(char*& path) const { return as<Block>(this).pathName(path); }
Adesk::Boolean AcDbBlockTableRecord::isFromExternalReference() const {
  return as<Block>(this).isFromExternalReference();
}
Adesk::Boolean AcDbBlockTableRecord::isFromOverlayReference() const { return as<Block>(this).isFromOverlayReference(); }
Acad::ErrorStatus AcDbSymbolTableRecord::getName(char*& name) const {
  Entry* e = entryOf(this);
  if (!e) return Acad::eNullPtr;
  name = textCopy(e->name);
  return Acad::eOk;
}

char* AcDbAttribute::tag() const { return nullptr; }
Adesk::Boolean AcDbAttribute::isInvisible() const { return Adesk::kFalse; }
Adesk::Boolean AcDbAttribute::isConstant() const { return Adesk::kFalse; }
Adesk::Boolean AcDbAttribute::isVerifiable() const { return Adesk::kFalse; }
Adesk::Boolean AcDbAttribute::isPreset() const { return Adesk::kFalse; }
char* AcDbAttributeDefinition::tag() const { return nullptr; }
Adesk::Boolean AcDbAttributeDefinition::isInvisible() const { return Adesk::kFalse; }
Adesk::Boolean AcDbAttributeDefinition::isConstant() const { return Adesk::kFalse; }
Adesk::Boolean AcDbAttributeDefinition::isVerifiable() const { return Adesk::kFalse; }
Adesk::Boolean AcDbAttributeDefinition::isPreset() const { return Adesk::kFalse; }
char* AcDbDimension::dimensionText() const { return as<abi::Dimension>(this).dimensionText(); }
AcDbObjectId AcDbDimension::dimensionStyle() const { return as<abi::Dimension>(this).dimensionStyle(); }
AcDbObjectIterator* AcDb2dPolyline::vertexIterator() const { return nullptr; }
AcDb::Poly2dType AcDb2dPolyline::polyType() const { return AcDb::k2dSimplePoly; }
double AcDb2dVertex::startWidth() const { return 0; }
double AcDb2dVertex::endWidth() const { return 0; }
void AcDbObjectIterator::start(Adesk::Boolean) {}
Adesk::Boolean AcDbObjectIterator::done() const { return Adesk::kTrue; }
void AcDbObjectIterator::step(Adesk::Boolean, Adesk::Boolean) {}
AcDbObjectId AcDbObjectIterator::objectId() const { return AcDbObjectId(); }
double AcDbViewport::height() const { return as<Viewport>(this).height(); }
double AcDbViewport::viewHeight() const { return as<Viewport>(this).viewHeight(); }
Adesk::Boolean AcDbViewport::isPerspectiveOn() const { return as<Viewport>(this).isPerspectiveOn(); }
Adesk::Boolean AcDbViewport::hiddenLinesRemoved() const { return as<Viewport>(this).hiddenLinesRemoved(); }
