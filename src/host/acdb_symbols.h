// Symbol tables of the editor's drawing database and their records: layers,
// linetypes, blocks and registered applications; and the database itself.
// Their members are plain members, as in the editor.
#pragma once

#include "host/acdb.h"

// A named record of a symbol table.
class HOSTAPI AcDbSymbolTableRecord : public AcDbObject {
 public:
  static AcRxClass* desc();
  AcRxClass* isA() const override;
  // A new copy of the name, released by the caller with acutDelString.
  Acad::ErrorStatus getName(char*& name) const;
};

// A layer.
class HOSTAPI AcDbLayerTableRecord : public AcDbSymbolTableRecord {
 public:
  static AcRxClass* desc();
  AcRxClass* isA() const override;
  Adesk::Int16 colorIndex() const;  // negative while the layer is off
  Adesk::Boolean isOff() const;
  Adesk::Boolean isFrozen() const;
  Adesk::Boolean isLocked() const;
  AcDbObjectId linetypeObjectId() const;
};

// A linetype.
class HOSTAPI AcDbLinetypeTableRecord : public AcDbSymbolTableRecord {
 public:
  static AcRxClass* desc();
  AcRxClass* isA() const override;
  // A new copy of the description, released by the caller with acutDelString.
  Acad::ErrorStatus comments(char*& text) const;
  double patternLength() const;
  int numDashes() const;
};

// A registered application, owner of extended data.
class HOSTAPI AcDbRegAppTableRecord : public AcDbSymbolTableRecord {
 public:
  static AcRxClass* desc();
  AcRxClass* isA() const override;
};

// Walks the entities of a block. Made by the block, deleted by the caller.
class HOSTAPI AcDbBlockTableRecordIterator : public AcRxObject {
 public:
  static AcRxClass* desc();
  AcRxClass* isA() const override;
  void start(Adesk::Boolean atBeginning = Adesk::kTrue, Adesk::Boolean skipErased = Adesk::kTrue);
  Adesk::Boolean done() const;
  void step(Adesk::Boolean forward = Adesk::kTrue, Adesk::Boolean skipErased = Adesk::kTrue);
  Acad::ErrorStatus getEntityId(AcDbObjectId& entityId) const;
};

// A block: model space, paper space, or a block definition.
class HOSTAPI AcDbBlockTableRecord : public AcDbSymbolTableRecord {
 public:
  static AcRxClass* desc();
  AcRxClass* isA() const override;
  AcGePoint3d origin() const;
  Adesk::Boolean isLayout() const;     // model space or paper space
  Adesk::Boolean isAnonymous() const;  // names beginning with "*"
  Acad::ErrorStatus newIterator(AcDbBlockTableRecordIterator*& iterator, Adesk::Boolean atBeginning = Adesk::kTrue,
                                Adesk::Boolean skipErased = Adesk::kTrue) const;
  // The path of the drawing an external reference comes from, a new copy
  // released by the caller with acutDelString ("" for other blocks).
  Acad::ErrorStatus pathName(char*& path) const;
  // Whether the block comes from an attached, or an overlaid, drawing.
  Adesk::Boolean isFromExternalReference() const;
  Adesk::Boolean isFromOverlayReference() const;
};

// A symbol table: records by name.
class HOSTAPI AcDbSymbolTable : public AcDbObject {
 public:
  static AcRxClass* desc();
  AcRxClass* isA() const override;
  Acad::ErrorStatus getAt(const char* name, AcDbObjectId& recordId, Adesk::Boolean getErased = Adesk::kFalse) const;
  Adesk::Boolean has(const char* name) const;
};

class HOSTAPI AcDbLayerTable : public AcDbSymbolTable {
 public:
  static AcRxClass* desc();
  AcRxClass* isA() const override;
};

class HOSTAPI AcDbLinetypeTable : public AcDbSymbolTable {
 public:
  static AcRxClass* desc();
  AcRxClass* isA() const override;
};

class HOSTAPI AcDbBlockTable : public AcDbSymbolTable {
 public:
  static AcRxClass* desc();
  AcRxClass* isA() const override;
};

class HOSTAPI AcDbRegAppTable : public AcDbSymbolTable {
 public:
  static AcRxClass* desc();
  AcRxClass* isA() const override;
};

#define ACDB_MODEL_SPACE "*MODEL_SPACE"
#define ACDB_PAPER_SPACE "*PAPER_SPACE"

// The drawing: its symbol tables, each opened by the caller and closed with
// AcDbObject::close.
class HOSTAPI AcDbDatabase : public AcRxObject {
 public:
  static AcRxClass* desc();
  AcRxClass* isA() const override;
  Acad::ErrorStatus getBlockTable(AcDbBlockTable*& table, AcDb::OpenMode mode);
  Acad::ErrorStatus getLayerTable(AcDbLayerTable*& table, AcDb::OpenMode mode);
  Acad::ErrorStatus getLinetypeTable(AcDbLinetypeTable*& table, AcDb::OpenMode mode);
  Acad::ErrorStatus getRegAppTable(AcDbRegAppTable*& table, AcDb::OpenMode mode);
};

extern "C" {
// The drawing being edited.
HOSTAPI AcDbDatabase* acdbCurDwg(void);
}
