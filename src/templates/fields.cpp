// The field table of tip templates: every name a template may use for a
// fact, its kind and its meaning.
#include "templates/fields.h"

namespace {

using K = TemplateFieldKind;
using F = TemplateFieldId;

// In the order of TemplateFieldId: templateFieldInfo indexes it by id.
constexpr TemplateFieldInfo kFields[] = {
    {"default", F::kDefault, K::kText, true, "the tip as the module writes it, all its lines"},
    {"header", F::kHeader, K::kText, true, "the first line: type, layer, linetype and colour"},
    {"details", F::kDetails, K::kText, true, "the lines after the header and the link"},
    {"url", F::kUrl, K::kText, true, "the attached hyperlink"},
    {"type", F::kType, K::kText, true, "the entity's DXF name (LINE, INSERT...)"},
    {"handle", F::kHandle, K::kText, true, "the entity's handle"},
    {"layer", F::kLayer, K::kText, true, "the layer name, as the header shows it"},
    {"linetype", F::kLinetype, K::kText, true, "the linetype name, as the header shows it"},
    {"color", F::kColor, K::kCount, true, "the colour as the header shows it; raw: its index"},
    {"length", F::kLength, K::kNumber, true, "the length of a curve"},
    {"area", F::kArea, K::kNumber, true, "the enclosed area of a curve, or a region's area"},
    {"perimeter", F::kPerimeter, K::kNumber, true, "a region's perimeter"},
    {"elevation", F::kElevation, K::kNumber, true, "the elevation of a level curve or a point"},
    {"angle", F::kAngle, K::kAngle, true, "a level line's direction in the current angle units"},
    {"bearing", F::kBearing, K::kAngle, true, "a level line's direction as a surveyor's bearing"},
    {"dx", F::kDx, K::kNumber, true, "a line's end point less its start point, in X"},
    {"dy", F::kDy, K::kNumber, true, "the same in Y"},
    {"dz", F::kDz, K::kNumber, true, "the same in Z"},
    {"diameter", F::kDiameter, K::kNumber, true, "a circle's diameter"},
    {"radius", F::kRadius, K::kNumber, true, "the radius of a circle or an arc"},
    {"incangle", F::kIncludedAngle, K::kAngle, true, "an arc's included angle"},
    {"closed", F::kClosed, K::kCount, true, "a polyline's Closed or Open; raw: 1 or 0"},
    {"segments", F::kSegments, K::kCount, true, "a polyline's number of segments"},
    {"width", F::kWidth, K::kNumber, true, "a polyline's constant width (none when it varies)"},
    {"fit", F::kFit, K::kText, true, "a 2D polyline's fit: Curve Fit, Quad Spline or Cubic Spline"},
    {"volume", F::kVolume, K::kNumber, true, "a solid's volume"},
    {"surfacearea", F::kSurfaceArea, K::kNumber, true, "a solid's surface area"},
    {"block", F::kBlock, K::kText, true, "a block reference's block name"},
    {"path", F::kPath, K::kText, true, "an external reference's path"},
    {"scale", F::kScale, K::kNumber, true, "the scale of a block, image or viewport as the tip shows it"},
    {"xscale", F::kXScale, K::kNumber, true, "a block's or image's scale in X"},
    {"yscale", F::kYScale, K::kNumber, true, "the same in Y"},
    {"zscale", F::kZScale, K::kNumber, true, "a block's scale in Z"},
    {"rotation", F::kRotation, K::kAngle, true, "the rotation of a block or image"},
    {"image", F::kImage, K::kText, true, "an image's file name as stored"},
    {"activefile", F::kActiveFile, K::kText, true, "an image's file name as found"},
    {"brightness", F::kBrightness, K::kCount, true, "an image's brightness"},
    {"contrast", F::kContrast, K::kCount, true, "an image's contrast"},
    {"fade", F::kFade, K::kCount, true, "an image's fade"},
    {"clipped", F::kClipped, K::kCount, true, "an image's clipping as the tip shows it; raw: 1 or 0"},
    {"perspective", F::kPerspective, K::kCount, true, "a viewport's perspective; raw: 1 or 0"},
    {"hiddenlines", F::kHiddenLines, K::kCount, true, "a viewport's hidden-line plotting; raw: 1 or 0"},
    {"text", F::kText, K::kText, true, "the content of a text or attribute"},
    {"tag", F::kTag, K::kText, true, "an attribute's or attribute definition's tag"},
    {"flags", F::kFlags, K::kText, true, "an attribute's flags (Invisible, Constant, Preset, Verify)"},
    {"style", F::kStyle, K::kText, true, "the text style or dimension style"},
    {"height", F::kHeight, K::kNumber, true, "a text's height"},
    {"widthfactor", F::kWidthFactor, K::kNumber, true, "a text's width factor"},
    {"styleoverride", F::kStyleOverride, K::kCount, true, "a dimension's style override; raw: 1 or 0"},
    {"textoverride", F::kTextOverride, K::kCount, true, "a dimension's text override; raw: 1 or 0"},
    {"attr", F::kAttr, K::kText, true, "$(attr,TAG): the value of a block reference's attribute"},
    {"attrs", F::kAttrs, K::kText, true, "a block reference's attributes, TAG: value, one a line"},
    {"xdata", F::kXdata, K::kText, true, "$(xdata,APP,n): item n of the application's extended data"},
    {"seg,length", F::kSegLength, K::kNumber, false, "the length of the polyline segment under the cursor"},
    {"seg,angle", F::kSegAngle, K::kAngle, false, "that segment's direction"},
    {"seg,bearing", F::kSegBearing, K::kAngle, false, "that segment's direction as a bearing"},
    {"seg,number", F::kSegNumber, K::kCount, false, "that segment's number, from 1"},
    {"seg,radius", F::kSegRadius, K::kNumber, false, "that segment's radius when it is an arc"},
    {"station", F::kStation, K::kNumber, false, "the distance along the curve to the point nearest the cursor"},
    {"fromlast,dist", F::kFromLastDist, K::kNumber, false, "the distance from the last point to the cursor"},
    {"fromlast,angle", F::kFromLastAngle, K::kAngle, false, "the direction from the last point to the cursor"},
    {"fromlast,bearing", F::kFromLastBearing, K::kAngle, false, "the same as a bearing"},
    {"fromlast,dx", F::kFromLastDx, K::kNumber, false, "the cursor less the last point, in X"},
    {"fromlast,dy", F::kFromLastDy, K::kNumber, false, "the same in Y"},
    {"fromlast,dz", F::kFromLastDz, K::kNumber, false, "the same in Z"},
    {"sel,count", F::kSelCount, K::kCount, false, "the number of entities in the current selection"},
    {"sel,length", F::kSelLength, K::kNumber, false, "the total length of the selection's curves"},
    {"sel,area", F::kSelArea, K::kNumber, false, "the total area of the selection's closed shapes"},
};

constexpr size_t kFieldCount = sizeof kFields / sizeof kFields[0];

constexpr bool rowsInIdOrder() {
  for (size_t i = 0; i < kFieldCount; ++i)
    if (static_cast<size_t>(kFields[i].id) != i) return false;
  return true;
}
static_assert(rowsInIdOrder(), "one row per field id, in the order of the ids");
static_assert(static_cast<size_t>(TemplateFieldId::kSelArea) + 1 == kFieldCount, "a row for every field id");

}  // namespace

const TemplateFieldInfo* templateFields(size_t& count) {
  count = kFieldCount;
  return kFields;
}

const TemplateFieldInfo& templateFieldInfo(TemplateFieldId id) { return kFields[static_cast<size_t>(id)]; }
