// The facts a tip template can name, and the one interface through which a
// template asks for them. The template engine knows each field's name and
// kind, so that a misspelt field is said when the file is read; how a fact
// is worked out, and how the editor formats numbers in its units, belongs to
// whoever implements TemplateFieldSource.
#pragma once

#include <cstddef>
#include <string>

// Every fact a template can ask for. A field with a sub-name, such as
// $(seg,length), has one id per sub-name.
enum class TemplateFieldId : unsigned char {
  // The tip as the module writes it, and its parts.
  kDefault,
  kHeader,
  kDetails,
  kUrl,
  kType,
  kHandle,
  kLayer,
  kLinetype,
  kColor,
  // Curves.
  kLength,
  kArea,
  kPerimeter,
  kElevation,
  kAngle,
  kBearing,
  kDx,
  kDy,
  kDz,
  kDiameter,
  kRadius,
  kIncludedAngle,
  // Polylines.
  kClosed,
  kSegments,
  kWidth,
  kFit,
  // Solids.
  kVolume,
  kSurfaceArea,
  // Block references, external references, images and viewports.
  kBlock,
  kPath,
  kScale,
  kXScale,
  kYScale,
  kZScale,
  kRotation,
  kImage,
  kActiveFile,
  kBrightness,
  kContrast,
  kFade,
  kClipped,
  kPerspective,
  kHiddenLines,
  // Text, attributes and dimensions.
  kText,
  kTag,
  kFlags,
  kStyle,
  kHeight,
  kWidthFactor,
  kStyleOverride,
  kTextOverride,
  // Attributes of a block reference, and extended data.
  kAttr,
  kAttrs,
  kXdata,
  // At the cursor.
  kSegLength,
  kSegAngle,
  kSegBearing,
  kSegNumber,
  kSegRadius,
  kStation,
  kFromLastDist,
  kFromLastAngle,
  kFromLastBearing,
  kFromLastDx,
  kFromLastDy,
  kFromLastDz,
  // Over the current selection.
  kSelCount,
  kSelLength,
  kSelArea,
};

// How a field's value is shown, and what arguments it takes after its name.
enum class TemplateFieldKind : unsigned char {
  kText,    // a text; no arguments
  kCount,   // a whole number or a flag shown as a word; `raw` gives the number
  kNumber,  // a distance, area or factor; `raw`, or a mode and precision for rtos
  kAngle,   // an angle; `raw` (radians), or a mode and precision for angtos
};

// One row of the field table.
struct TemplateFieldInfo {
  const char* name;  // as written after $( ; sub-named fields: "seg,length"
  TemplateFieldId id;
  TemplateFieldKind kind;
  bool ofEntity;        // a fact of the entity itself, so $(parent,...) may ask it
  const char* meaning;  // one line for the help texts
};

// The field table, in the order of TemplateFieldId.
const TemplateFieldInfo* templateFields(size_t& count);
const TemplateFieldInfo& templateFieldInfo(TemplateFieldId id);

// What the engine asks the source for.
struct TemplateFactQuery {
  TemplateFieldId field;
  // The tag of $(attr,TAG) or the application of $(xdata,APP,n), as written
  // (blanks around it removed); empty for other fields.
  const std::string* key;
  // The item of $(xdata,APP,n), counted from 1 after the application name;
  // 0 when the template gives none (all items).
  int index;
  // $(parent,...): the fact of the block reference a nested pick went
  // through, not of the entity under the cursor.
  bool ofParent;
};

// A fact as the source answers it.
struct TemplateFact {
  // As the tip shows it: the module's own formatting in the editor's units
  // (a distance as formatDistance gives it, a flag as its word).
  std::string text;
  // Its value for `raw` and for a mode and precision: distances and areas
  // in drawing units, angles in radians, counts and flags as numbers.
  double number = 0;
};

// Works out the facts of the entity being described, and formats numbers
// as the editor does. The integration implements it over the editor.
class TemplateFieldSource {
 public:
  // False when the entity has no such fact (the field comes out empty).
  virtual bool fact(const TemplateFactQuery& query, TemplateFact& fact) = 0;
  // The editor's rtos and angtos: mode and precision as the editor takes
  // them (-1: the current units and precision); false when it cannot.
  virtual bool rtos(double value, int mode, int precision, std::string& text) = 0;
  virtual bool angtos(double value, int mode, int precision, std::string& text) = 0;
  // A system variable as text; false when there is none of that name.
  virtual bool getvar(const std::string& name, std::string& text) = 0;

 protected:
  ~TemplateFieldSource() = default;
};
