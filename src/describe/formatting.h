// The describer's shared formatting: the unit settings of one description,
// distances and angles in the editor's units, areas, axis angles, opening
// auxiliary objects as a class, and the text helpers of the tip lines.
#pragma once

#include <string>

#include "describe/fact_sheet.h"
#include "host/acdb.h"
#include "resources/text_ids.h"

// Tolerance of every near-zero and near-equal test of the describer.
constexpr double kTolerance = 1e-8;

inline bool isNearZero(double x) { return x > -kTolerance && x < kTolerance; }
inline bool isNearEqual(double x, double y) { return (x > y ? x - y : y - x) < kTolerance; }

// The editor's unit variables as one description uses them.
struct UnitSettings {
  int linearPrecision = 5;  // LUPREC
  int linearUnits = 2;      // LUNITS
  int angularUnits = 0;     // AUNITS
  // Reads the three variables; one that cannot be read keeps its default.
  void read();
};

// One description in the making: its units and the texts the family
// operations fill.
struct Description {
  UnitSettings units;
  std::string detailsText;
  std::string hyperlinkText;
  // Where the facts go by name when a tip template is in force; null
  // otherwise.
  FactSheet* facts = nullptr;
  void note(TemplateFieldId id, const std::string& text, double number = 0) {
    if (facts) facts->note(id, text, number);
  }
  // A number the tip shows with the linear precision ("%.*f").
  void noteNumber(TemplateFieldId id, double number);
  // A distance or an angle, formatted in the editor's units only when a
  // template asks for it.
  void noteDistance(TemplateFieldId id, double value) {
    if (facts) facts->noteFormatted(id, FactSheet::Format::kDistance, value);
  }
  void noteAngle(TemplateFieldId id, double value, int angleUnits = -1) {
    if (facts) facts->noteFormatted(id, FactSheet::Format::kAngle, value, angleUnits);
  }
};

// The line format in the slot of `format` filled as printf fills it. Only
// the string table gives formats: text from a drawing is always an argument.
std::string fillFormat(TextId format, ...);

// A distance in the current linear units and precision, at most 256
// characters; "0" when the editor cannot format it.
std::string formatDistance(double value);
// An angle (radians) in the given angular units (-1: the current ones) at
// the current angular precision; "0" when the editor cannot format it.
std::string formatAngle(double value, int unit = -1);
// A number as the tip's "%.*f" formats show it.
std::string fixedText(double number, int precision);
// Appends the area facts of a shape by the area rule of the linear units.
void appendAreaText(Description& description, double area);
// Direction angle of a vector lying in the XY plane.
double axisAngle(const AcGeVector3d& v);

// Opens an object for read when it is of `cls` or derived from it; the
// caller closes it. An object of another class is closed again, and a failed
// close there is fatal.
bool openObjectAs(AcDbObjectId id, AcRxClass* cls, AcDbObject*& object);
template <class T>
bool openObjectAs(AcDbObjectId id, T*& object) {
  AcDbObject* o = nullptr;
  if (!openObjectAs(id, T::desc(), o)) return false;
  object = static_cast<T*>(o);
  return true;
}

// The number of characters of a text in the current code page: a
// double-byte character counts once.
size_t characterCount(const std::string& text);
// Lower case, then the first character in upper case (multibyte-aware).
std::string capitalizeName(const std::string& name);
// The colour text of an entity colour index.
std::string colorText(int colorIndex);
// The first `keep` characters and "..." when the text has more than
// `limit` characters; else the text.
std::string shortenText(const std::string& text, size_t limit, size_t keep);
// A word of the string table as a fact shows it: without the blanks, the
// parentheses and the asterisk the tip sets around it.
std::string factWord(const std::string& slotText);
// Appends the line separator unless the text already ends with it.
void ensureLineBreak(std::string& detailsText);
