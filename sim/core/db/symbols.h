// Symbol tables and their records in the substitute drawing database:
// layers, linetypes, blocks (with the entities they hold) and registered
// applications, and the database object the module reaches them through.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "sim/core/db/block_reference.h"
#include "sim/core/db/database.h"
#include "sim/core/db/dimension.h"
#include "sim/core/db/raster_image.h"
#include "sim/core/db/solids.h"
#include "sim/core/db/styles.h"
#include "sim/core/db/text.h"
#include "sim/core/db/viewport.h"

namespace sim::db {

// Upper-case form of a symbol name; names compare ignoring case.
HOSTAPI std::string symbolKey(const std::string& name);

// The name of a symbol table record, as the drawing spells it.
struct SymbolName {
  std::string mName;
};

// The part every record shares: its name.
template <class Host>
class Record : public DbObject<Host>, public SymbolName {
 public:
  Acad::ErrorStatus getName(char*& name) const override {
    name = hostText(mName);
    return Acad::eOk;
  }
};

// Gives a record another spelling of its name (its capitals only: the
// table finds it by the same key); false when `name` is not its name or
// `record` no record.
HOSTAPI bool respellRecord(AcDbObjectId record, const std::string& name);

class HOSTAPI LayerRecord : public Record<AcDbLayerTableRecord> {
 public:
  Adesk::Int16 colorIndex() const override { return mOff ? Adesk::Int16(-mColor) : mColor; }
  bool isOff() const override { return mOff; }
  bool isFrozen() const override { return mFrozen; }
  bool isLocked() const override { return mLocked; }
  AcDbObjectId linetypeObjectId() const override { return mLinetype; }
  const LayerRecord* asLayer() const override { return this; }
  short mColor = 7;
  bool mOff = false;
  bool mFrozen = false;
  bool mLocked = false;
  AcDbObjectId mLinetype;
};

class HOSTAPI LinetypeRecord : public Record<AcDbLinetypeTableRecord> {
 public:
  Acad::ErrorStatus comments(char*& text) const override {
    text = hostText(mDescription);
    return Acad::eOk;
  }
  double patternLength() const override;
  int numDashes() const override { return int(mDashes.size()); }
  std::string mDescription;
  std::vector<double> mDashes;
};

class HOSTAPI RegAppRecord : public Record<AcDbRegAppTableRecord> {};

class HOSTAPI BlockRecord : public Record<AcDbBlockTableRecord> {
 public:
  AcGePoint3d origin() const override { return mOrigin; }
  bool isLayout() const override { return mLayout; }
  bool isAnonymous() const override { return !mName.empty() && mName[0] == '*' && !mLayout; }
  Acad::ErrorStatus newIterator(AcDbBlockTableRecordIterator*& iterator, bool atBeginning,
                                bool skipErased) const override;
  // What the definition comes to, each worked out once while no block
  // definition changes (blockContentsGeneration):
  // - how many levels of references drawn lie below it: 0 when it inserts
  //   no block that is drawn; kNotNestable (drawn empty) when that reaches
  //   kDeepestBlockNesting, or when it holds itself (a reference to such a
  //   block is drawn empty, the block holding it as it is otherwise);
  int nestingHeight() const;
  // - how many entities extents() of its live entities works through, and
  //   how many pick() tests (references count what they walk inside);
  double extentsWork() const;
  double pickWork() const;
  // - the extents of its live entities in block coordinates.
  const Extents& contentExtents() const;
  Acad::ErrorStatus pathName(char*& path) const override {
    path = hostText(mPathName);
    return Acad::eOk;
  }
  bool isFromExternalReference() const override { return mXref && !mOverlay; }
  bool isFromOverlayReference() const override { return mXref && mOverlay; }
  std::string mPathName;  // of an external reference
  bool mXref = false;
  bool mOverlay = false;
  AcGePoint3d mOrigin;
  bool mLayout = false;
  std::vector<AcDbObjectId> mEntities;
  // The blocks that references in this definition insert, each once.
  std::vector<AcDbObjectId> mInserted;

  // The height of a block whose references nest deeper than
  // kDeepestBlockNesting, or that holds itself: it is drawn empty.
  static constexpr int kNotNestable = kDeepestBlockNesting + 1;

 private:
  // The answers above, for one generation of the block definitions.
  struct Summary {
    long generation = -1;
    bool heightKnown = false;
    int height = 0;
    double extentsWork = -1;
    double pickWork = -1;
    bool extentsKnown = false;
    Extents extents;
  };
  Summary& summary() const;
  // The sum of one kind of work over the live entities.
  double liveWork(double (EntityCore::*work)() const) const;
  mutable Summary mSummary;
};

// Changes whenever an entity joins or leaves a block definition (a layout
// is none): what a BlockRecord works out holds while it stays the same.
HOSTAPI long blockContentsGeneration();

// A table: its records by upper-case name, in the order they were added.
template <class Host>
class Table : public DbObject<Host> {
 public:
  Acad::ErrorStatus getAt(const char* name, AcDbObjectId& id, bool getErased) const override {
    if (!name) return Acad::eInvalidInput;
    auto it = mByName.find(symbolKey(name));
    if (it == mByName.end()) return Acad::eKeyNotFound;
    ObjectCore* rec = find(it->second);
    if (!rec || (rec->mErased && !getErased)) return Acad::eKeyNotFound;
    id = it->second;
    return Acad::eOk;
  }
  bool has(const char* name) const override {
    AcDbObjectId id;
    return getAt(name, id, false) == Acad::eOk;
  }
  std::map<std::string, AcDbObjectId> mByName;
  std::vector<AcDbObjectId> mRecords;
};

class HOSTAPI LayerTableObject : public Table<AcDbLayerTable> {};
class HOSTAPI LinetypeTableObject : public Table<AcDbLinetypeTable> {};
class HOSTAPI BlockTableObject : public Table<AcDbBlockTable> {};
class HOSTAPI RegAppTableObject : public Table<AcDbRegAppTable> {};

// Makes the tables and the records every drawing has: layer 0, linetypes
// BYBLOCK, BYLAYER and CONTINUOUS, model and paper space, application ACAD.
void makeStandardRecords();

// Enters a new record in its table; null id when the name is taken or empty.
template <class TableT, class RecordT>
AcDbObjectId addRecord(AcDbObjectId tableId, std::unique_ptr<RecordT> record, const std::string& name,
                       uint64_t handle) {
  TableT* table = findAs<TableT>(tableId);
  std::string key = symbolKey(name);
  if (!table || key.empty() || table->mByName.count(key)) return AcDbObjectId();
  record->mName = name;
  AcDbObjectId id = addObject(std::move(record), tableId, handle);
  if (id.isNull()) return id;
  table->mByName[key] = id;
  table->mRecords.push_back(id);
  return id;
}

// The record of that name in a table (ignoring case); null when missing.
template <class TableT>
AcDbObjectId recordId(AcDbObjectId tableId, const std::string& name) {
  AcDbObjectId id;
  if (TableT* t = findAs<TableT>(tableId)) t->getAt(name.c_str(), id, false);
  return id;
}

}  // namespace sim::db
