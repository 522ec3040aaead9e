// Single-line text, attribute definitions and attributes of the substitute
// drawing: the text, its style, height and width factor, the tags and
// flags, and the box the text fills on the drawing.
#include <cmath>

#include "sim/core/db/geometry.h"
#include "sim/core/db/shapes.h"
#include "sim/core/db/text_internal.h"
#include "sim/core/math/trig.h"

namespace sim::db {
namespace {

// The shared face of the three text kinds.
template <class Host>
class TextBase : public DbEntity<Host> {
 public:
  AcGePoint3d position() const override { return mParams.position; }
  double rotation() const override { return mParams.rotation; }
  double oblique() const override { return mParams.oblique; }
  double height() const override { return mParams.height; }
  double widthFactor() const override { return mParams.widthFactor; }
  char* textString() const override { return hostText(mParams.text); }
  AcDbObjectId textStyle() const override { return mStyle; }
  AcGeVector3d normal() const override { return mParams.normal; }
  double thickness() const override { return mParams.thickness; }
  Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const override {
    plane.set(mParams.position, mParams.normal);
    planarity = AcDb::kPlanar;
    return Acad::eOk;
  }

  // The box of the characters, each taken as wide as it is high.
  std::vector<AcGePoint3d> outline(const AcGeMatrix3d* m) const {
    const TextParams& s = mParams;
    double h = s.height;
    double w = double(s.text.size()) * h * s.widthFactor;
    AcGeMatrix3d ocs = geom::ocsToWorld(s.normal);
    AcGeVector3d dir = geom::applyVector(&ocs, AcGeVector3d(sim::math::cos(s.rotation), sim::math::sin(s.rotation), 0));
    AcGeVector3d up = s.normal.crossProduct(dir).normal();
    AcGePoint3d anchor = s.position;
    double x0 = 0, y0 = 0;
    bool hangs = s.horizontalMode != 0 || s.verticalMode != 0;
    if (hangs && s.horizontalMode != 3 && s.horizontalMode != 5) {
      anchor = s.alignment;
      if (s.horizontalMode == 1 || s.horizontalMode == 4) x0 = -w / 2;
      if (s.horizontalMode == 2) x0 = -w;
      if (s.horizontalMode == 4 || s.verticalMode == 2) y0 = -h / 2;
      if (s.verticalMode == 3) y0 = -h;
    } else if (hangs) {
      w = s.position.distanceTo(s.alignment);  // aligned and fit span the two points
    }
    AcGePoint3d corner = anchor + dir * x0 + up * y0;
    return shapes::parallelogram(corner, dir * w, up * h, m);
  }
  bool extents(Extents& box, const AcGeMatrix3d* m) const override { return shapes::outlineExtents(outline(m), box); }
  bool pick(const PickQuery& q, const AcGeMatrix3d* m, double& d) const override {
    return shapes::areaHit(q, outline(m), d);
  }

  TextParams mParams;
  AcDbObjectId mStyle;
};

class Text : public TextBase<AcDbText> {};

// Tag and flags, shared by definitions and attributes.
template <class Host>
class Tagged : public TextBase<Host> {
 public:
  char* tag() const override { return hostText(mTag); }
  bool isInvisible() const override { return mFlags & kAttInvisible; }
  bool isConstant() const override { return mFlags & kAttConstant; }
  bool isVerifiable() const override { return mFlags & kAttVerify; }
  bool isPreset() const override { return mFlags & kAttPreset; }
  std::string mTag;
  int mFlags = 0;
};

class AttributeDefinition : public Tagged<AcDbAttributeDefinition> {
 public:
  char* prompt() const override { return hostText(mPrompt); }
  std::string mPrompt;
};

class Attribute : public Tagged<AcDbAttribute> {};

// The style's id: null for no name, made when the name is new.
bool styleOf(const std::string& name, AcDbObjectId& id) {
  id = AcDbObjectId();
  if (name.empty()) return true;
  id = textStyleId(name);
  if (id.isNull()) {
    TextStyleParams params;
    params.name = name;
    id = addTextStyle(params);
  }
  return !id.isNull();
}

template <class T>
std::unique_ptr<T> newText(const TextParams& params) {
  if (params.normal.length() < 1e-12) return nullptr;
  AcDbObjectId style;
  if (!styleOf(params.style, style)) return nullptr;
  auto t = std::make_unique<T>();
  t->mParams = params;
  t->mParams.normal = params.normal.normal();
  t->mStyle = style;
  return t;
}

}  // namespace

std::unique_ptr<EntityCore> newAttribute(const AttributeParams& params) {
  auto a = newText<Attribute>(params.text);
  if (!a) return nullptr;
  a->mTag = params.tag;
  a->mFlags = params.flags;
  return a;
}

bool resolveProps(EntityCore& e, const EntityProps& props) {
  if (props.color < 0 || props.color > 256 || props.layer.empty() || props.linetype.empty()) return false;
  AcDbObjectId layer = layerId(props.layer);
  if (layer.isNull()) layer = addLayer(props.layer);
  AcDbObjectId linetype = linetypeId(props.linetype);
  if (linetype.isNull()) linetype = addLinetype(props.linetype);
  if (layer.isNull() || linetype.isNull()) return false;
  e.mLayer = layer;
  e.mLinetype = linetype;
  e.mColor = uint16_t(props.color);
  e.mInvisible = props.invisible;
  return true;
}

AcDbObjectId addText(const EntityProps& props, const TextParams& params) {
  auto t = newText<Text>(params);
  return t ? addEntity(std::move(t), props) : AcDbObjectId();
}

bool textParamsOf(AcDbObjectId id, TextParams& out) {
  ObjectCore* o = find(id);
  const TextParams* p = nullptr;
  if (auto* t = dynamic_cast<Text*>(o)) p = &t->mParams;
  if (auto* d = dynamic_cast<AttributeDefinition*>(o)) p = &d->mParams;
  if (auto* a = dynamic_cast<Attribute*>(o)) p = &a->mParams;
  if (p) out = *p;
  return p != nullptr;
}

AcDbObjectId addAttributeDefinition(const EntityProps& props, const AttributeDefinitionParams& params) {
  auto a = newText<AttributeDefinition>(params.text);
  if (!a) return AcDbObjectId();
  a->mTag = params.tag;
  a->mPrompt = params.prompt;
  a->mFlags = params.flags;
  return addEntity(std::move(a), props);
}

}  // namespace sim::db
