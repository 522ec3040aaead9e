// The editor's drawing database: object ids, objects and entities, and
// opening them. Entity kinds live in acdb_entities.h.
#pragma once

#include <cstdint>

#include "host/acge.h"
#include "host/acrx.h"
#include "host/ads.h"
#include "host/hostapi.h"

namespace Adesk {
typedef int16_t Int16;
typedef uint16_t UInt16;
typedef int32_t Int32;
typedef uint32_t UInt32;
typedef int8_t Int8;
typedef uint8_t UInt8;
typedef bool Boolean;
const bool kFalse = false;
const bool kTrue = true;
}  // namespace Adesk

namespace AcDb {
enum OpenMode { kForRead = 0, kForWrite = 1, kForNotify = 2 };
enum Planarity { kNonPlanar = 0, kPlanar = 1, kLinear = 2 };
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

// Any object of the drawing database.
class HOSTAPI AcDbObject : public AcRxObject {
 public:
  static AcRxClass* desc();
  AcRxClass* isA() const override;
  virtual AcDbObjectId objectId() const = 0;
  virtual Acad::ErrorStatus close() = 0;
  virtual bool isErased() const = 0;
  // A copy of the extended data of one registered application (all when
  // null), released by the caller with ads_relrb; null when there is none.
  virtual struct resbuf* xData(const char* regappName = nullptr) const = 0;
  // The object that owns this one (a block for entities, a polyline for
  // its vertices, a table for its records).
  virtual AcDbObjectId ownerId() const = 0;
};

// An object that is drawn: the shared entity properties.
class HOSTAPI AcDbEntity : public AcDbObject {
 public:
  static AcRxClass* desc();
  AcRxClass* isA() const override;
  // New copies of the names, released by the caller with acutDelString.
  virtual char* layer() const = 0;
  virtual char* linetype() const = 0;
  virtual Adesk::UInt16 colorIndex() const = 0;
  virtual AcDbObjectId layerId() const = 0;
  virtual AcDbObjectId linetypeId() const = 0;
  // The block (model space, paper space or a block definition) holding it.
  virtual AcDbObjectId blockId() const = 0;
  virtual bool visibility() const = 0;  // false when made invisible
  // The plane the entity lies in and how it lies there.
  virtual Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const = 0;
};

extern "C" {
HOSTAPI Acad::ErrorStatus acdbOpenAcDbObject(AcDbObject*& pObj, AcDbObjectId id, AcDb::OpenMode mode,
                                             bool openErased = false);
HOSTAPI Acad::ErrorStatus acdbOpenAcDbEntity(AcDbEntity*& pEnt, AcDbObjectId id, AcDb::OpenMode mode,
                                             bool openErased = false);
HOSTAPI Acad::ErrorStatus acdbGetObjectId(AcDbObjectId& objId, const ads_name objName);
HOSTAPI Acad::ErrorStatus acdbGetAdsName(ads_name& objName, AcDbObjectId objId);
HOSTAPI int c5ObjIdIsEqualTo(AcDbObjectId a, AcDbObjectId b);
HOSTAPI Acad::ErrorStatus acdbUcsMatrix(AcGeMatrix3d& mat);
}
