// Symbol tables of the editor's drawing database and their records: layers,
// linetypes, blocks and registered applications; and the database itself.
// Their members are plain members in the editor and still pure virtual
// members here (see acdb_entities.h).
#pragma once

#include "host/acdb.h"

// A named record of a symbol table.
class HOSTAPI AcDbSymbolTableRecord : public AcDbObject {
 public:
  static AcRxClass* desc();
  AcRxClass* isA() const override;
  // A new copy of the name, released by the caller with acutDelString.
  virtual Acad::ErrorStatus getName(char*& name) const = 0;
};

// A layer.
class HOSTAPI AcDbLayerTableRecord : public AcDbSymbolTableRecord {
 public:
  static AcRxClass* desc();
  AcRxClass* isA() const override;
  virtual Adesk::Int16 colorIndex() const = 0;  // negative while the layer is off
  virtual bool isOff() const = 0;
  virtual bool isFrozen() const = 0;
  virtual bool isLocked() const = 0;
  virtual AcDbObjectId linetypeObjectId() const = 0;
};

// A linetype.
class HOSTAPI AcDbLinetypeTableRecord : public AcDbSymbolTableRecord {
 public:
  static AcRxClass* desc();
  AcRxClass* isA() const override;
  // A new copy of the description, released by the caller with acutDelString.
  virtual Acad::ErrorStatus comments(char*& text) const = 0;
  virtual double patternLength() const = 0;
  virtual int numDashes() const = 0;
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
  virtual void start(bool atBeginning = true, bool skipErased = true) = 0;
  virtual bool done() const = 0;
  virtual void step(bool forward = true, bool skipErased = true) = 0;
  virtual Acad::ErrorStatus getEntityId(AcDbObjectId& entityId) const = 0;
};

// A block: model space, paper space, or a block definition.
class HOSTAPI AcDbBlockTableRecord : public AcDbSymbolTableRecord {
 public:
  static AcRxClass* desc();
  AcRxClass* isA() const override;
  virtual AcGePoint3d origin() const = 0;
  virtual bool isLayout() const = 0;     // model space or paper space
  virtual bool isAnonymous() const = 0;  // names beginning with "*"
  virtual Acad::ErrorStatus newIterator(AcDbBlockTableRecordIterator*& iterator, bool atBeginning = true,
                                        bool skipErased = true) const = 0;
  // The path of the drawing an external reference comes from, a new copy
  // released by the caller with acutDelString ("" for other blocks).
  virtual Acad::ErrorStatus pathName(char*& path) const = 0;
  // Whether the block comes from an attached, or an overlaid, drawing.
  virtual bool isFromExternalReference() const = 0;
  virtual bool isFromOverlayReference() const = 0;
};

// A symbol table: records by name.
class HOSTAPI AcDbSymbolTable : public AcDbObject {
 public:
  static AcRxClass* desc();
  AcRxClass* isA() const override;
  virtual Acad::ErrorStatus getAt(const char* name, AcDbObjectId& recordId, bool getErased = false) const = 0;
  virtual bool has(const char* name) const = 0;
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
  virtual Acad::ErrorStatus getBlockTable(AcDbBlockTable*& table, AcDb::OpenMode mode) = 0;
  virtual Acad::ErrorStatus getLayerTable(AcDbLayerTable*& table, AcDb::OpenMode mode) = 0;
  virtual Acad::ErrorStatus getLinetypeTable(AcDbLinetypeTable*& table, AcDb::OpenMode mode) = 0;
  virtual Acad::ErrorStatus getRegAppTable(AcDbRegAppTable*& table, AcDb::OpenMode mode) = 0;
};

extern "C" {
// The drawing being edited.
HOSTAPI AcDbDatabase* acdbCurDwg(void);
}
