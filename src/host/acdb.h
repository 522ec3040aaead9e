// The editor's drawing database: object ids, objects and entities, and
// opening them. Entity kinds live in acdb_entities.h.
#pragma once

#include <cstdint>

#include "host/acge.h"
#include "host/acrx.h"
#include "host/ads.h"
#include "host/hostapi.h"

namespace AcDb {
enum OpenMode { kForRead = 0, kForWrite = 1, kForNotify = 2 };
enum Planarity { kNonPlanar = 0, kPlanar = 1, kLinear = 2 };
enum Visibility { kVisible = 0, kInvisible = 1 };
}  // namespace AcDb

// Identifies one object of the drawing database; the null id names nothing.
class HOSTAPI AcDbObjectId {
 public:
  AcDbObjectId() : mId(0) {}
  bool isNull() const { return mId == 0; }
  bool operator==(const AcDbObjectId& o) const { return mId == o.mId; }
  bool operator!=(const AcDbObjectId& o) const { return mId != o.mId; }
  bool operator<(const AcDbObjectId& o) const { return mId < o.mId; }
  intptr_t asOldId() const { return mId; }
  AcDbObjectId& setFromOldId(intptr_t id) {
    mId = id;
    return *this;
  }
  static const AcDbObjectId kNull;

 private:
  intptr_t mId;
};

// An object's handle: the name the drawing file gives it for good, 64 bits
// held as two 32-bit halves.
class AcDbHandle {
 public:
  AcDbHandle() : mLow(0), mHigh(0) {}
  AcDbHandle(Adesk::UInt32 low, Adesk::UInt32 high) : mLow(low), mHigh(high) {}
  Adesk::UInt32 low() const { return mLow; }
  Adesk::UInt32 high() const { return mHigh; }
  bool isNull() const { return mLow == 0 && mHigh == 0; }

 private:
  Adesk::UInt32 mLow;
  Adesk::UInt32 mHigh;
};

// Any object of the drawing database. The editor's class has many more
// virtual members (filing, notification, undo, cloning) before xData and
// around it; their order can't be known here, so a module's one virtual
// call on an object beyond isA is xData. What identifies and closes an
// object is not virtual.
class HOSTAPI AcDbObject : public AcRxObject {
 public:
  static AcRxClass* desc();
  AcRxClass* isA() const override;
  AcDbObjectId objectId() const;
  void getAcDbHandle(AcDbHandle& handle) const;
  // The object that owns this one (a block for entities, a polyline for
  // its vertices, a table for its records).
  AcDbObjectId ownerId() const;
  Acad::ErrorStatus close();
  Adesk::Boolean isErased() const;
  // A copy of the extended data of one registered application (all when
  // null), released by the caller with ads_relrb; null when there is none.
  virtual struct resbuf* xData(const char* regappName = nullptr) const = 0;
};

// An object that is drawn: the shared entity properties, none of them
// virtual. Of the editor's many virtual members (drawing, grips, osnap,
// transformation, extents) a module calls only getPlane, whose place in
// the table can't be known here.
class HOSTAPI AcDbEntity : public AcDbObject {
 public:
  static AcRxClass* desc();
  AcRxClass* isA() const override;
  // The block (model space, paper space or a block definition) holding it.
  AcDbObjectId blockId() const;
  Adesk::UInt16 colorIndex() const;
  // New copies of the names, released by the caller with acutDelString.
  char* layer() const;
  AcDbObjectId layerId() const;
  char* linetype() const;
  AcDbObjectId linetypeId() const;
  AcDb::Visibility visibility() const;
  // The plane the entity lies in and how it lies there.
  virtual Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const = 0;
};

extern "C" {
HOSTAPI Acad::ErrorStatus acdbOpenAcDbObject(AcDbObject*& pObj, AcDbObjectId id, AcDb::OpenMode mode,
                                             Adesk::Boolean openErased = Adesk::kFalse);
HOSTAPI Acad::ErrorStatus acdbOpenAcDbEntity(AcDbEntity*& pEnt, AcDbObjectId id, AcDb::OpenMode mode,
                                             Adesk::Boolean openErased = Adesk::kFalse);
HOSTAPI Acad::ErrorStatus acdbGetObjectId(AcDbObjectId& objId, const ads_name objName);
HOSTAPI int c5ObjIdIsEqualTo(AcDbObjectId a, AcDbObjectId b);
HOSTAPI Acad::ErrorStatus acdbUcsMatrix(AcGeMatrix3d& mat);
}
