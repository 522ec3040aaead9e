// Text and attributes, and the text styles they use, as the module queries
// them. Their members are plain members, as in the editor, answered by it;
// the module only reads.
#pragma once

#include "host/acdb.h"
#include "host/acdb_symbols.h"

// A single line of text.
class HOSTAPI AcDbText : public AcDbEntity {
 public:
  static AcRxClass* desc();
  AcRxClass* isA() const override;
  AcGePoint3d position() const;  // world
  double rotation() const;       // radians
  double oblique() const;
  double height() const;
  double widthFactor() const;
  // A new copy of the text, released by the caller with acutDelString.
  char* textString() const;
  AcDbObjectId textStyle() const;
  AcGeVector3d normal() const;
  double thickness() const;
};

// The definition of an attribute inside a block definition.
class HOSTAPI AcDbAttributeDefinition : public AcDbText {
 public:
  static AcRxClass* desc();
  AcRxClass* isA() const override;
  // New copies, released by the caller with acutDelString.
  char* tag() const;
  char* prompt() const;
  Adesk::Boolean isInvisible() const;
  Adesk::Boolean isConstant() const;
  Adesk::Boolean isVerifiable() const;
  Adesk::Boolean isPreset() const;
};

// An attribute attached to a block reference.
class HOSTAPI AcDbAttribute : public AcDbText {
 public:
  static AcRxClass* desc();
  AcRxClass* isA() const override;
  // A new copy, released by the caller with acutDelString.
  char* tag() const;
  Adesk::Boolean isInvisible() const;
  Adesk::Boolean isConstant() const;
  Adesk::Boolean isVerifiable() const;
  Adesk::Boolean isPreset() const;
};

// A text style.
class HOSTAPI AcDbTextStyleTableRecord : public AcDbSymbolTableRecord {
 public:
  static AcRxClass* desc();
  AcRxClass* isA() const override;
  double textSize() const;  // 0: the height is asked for
  double xScale() const;
  double obliquingAngle() const;
  // A new copy of the font file name, released by the caller with acutDelString.
  Acad::ErrorStatus fileName(char*& name) const;
};

class HOSTAPI AcDbTextStyleTable : public AcDbSymbolTable {
 public:
  static AcRxClass* desc();
  AcRxClass* isA() const override;
};
