// The substitute drawing database, control side: the table of objects by
// id, handles, opening and closing with accounting, symbol tables, model and
// paper space, block definitions, extended data, entity names, the spatial
// index that picking uses, and ads_entmake's makers.
//
// Every object is a class deriving from its host interface (AcDbLine ...)
// through DbObject/DbEntity, which add the shared state of ObjectCore or
// EntityCore. A new entity kind lives in a file of its own: a class
// `Foo : public DbEntity<AcDbFoo>` overriding extents() and pick(), and a
// construction function that calls addEntity().
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/acdb.h"
#include "host/acdb_entities.h"
#include "host/acdb_symbols.h"
#include "sim/core/db/cross_cast.h"
#include "sim/core/db/host_answers.h"

namespace sim::db {

// A measure as the editor's queries answer it (a length, an area, a
// volume): one too large for a double, or none at all, is the query's
// failure, as the editor's own queries fail, never a number. The value is
// read once the status is known (the query may be an argument here too).
inline Acad::ErrorStatus finiteMeasure(Acad::ErrorStatus es, const double& value) {
  return es == Acad::eOk && !std::isfinite(value) ? Acad::eGeneralModelingFailure : es;
}

// An axis-aligned box; empty until a point is added.
struct Extents {
  AcGePoint3d lo{1e300, 1e300, 1e300};
  AcGePoint3d hi{-1e300, -1e300, -1e300};
  bool valid() const { return lo.x <= hi.x; }
  void add(const AcGePoint3d& p);
  void add(const Extents& e);
  void pad(double d);
};

// A pick: the square of half-size `half` around (x, y) in the world XY
// plane, the view looking down the world Z axis.
struct PickQuery {
  double x = 0;
  double y = 0;
  double half = 0;
};

class LayerRecord;

// What every database object carries besides its host face.
class HOSTAPI ObjectCore {
 public:
  virtual ~ObjectCore();
  // Objects live in the drawing's arena: making one takes no allocator's
  // header nor call, and the memory of all of them goes at once when the
  // drawing is reset (deleting one only ends it). Sanitized builds take
  // each from the heap, where a use after its end is caught.
  static void* operator new(size_t size);
  static void operator delete(void* object) noexcept;
  virtual AcDbObject* host() = 0;
  const AcDbObject* host() const { return const_cast<ObjectCore*>(this)->host(); }
  virtual bool isEntity() const { return false; }
  // Objects that belong to this one and are erased with it (vertices).
  virtual void subObjects(std::vector<AcDbObjectId>& out) const;
  // Drops what the object keeps worked out from its own state or its
  // sub-objects' (a polyline's drawn vertices): called when that changes.
  virtual void forgetDerived() const {}
  // The object as a layer, or null: every pick asks whether its entities'
  // layers are drawn, and this answers without a dynamic_cast.
  virtual const LayerRecord* asLayer() const { return nullptr; }

  AcDbObjectId mId;
  AcDbObjectId mOwner;
  uint64_t mHandle = 0;
  resbuf* mXData = nullptr;  // every application's groups, each led by its 1001
  int mReaders = 0;
  bool mWriter = false;
  bool mErased = false;
};

// What every entity carries: layer, linetype, colour, visibility, and its
// geometry as the editor draws and picks it.
class HOSTAPI EntityCore : public ObjectCore {
 public:
  bool isEntity() const override { return true; }
  // Box of the entity drawn through `toWorld` (null: its own coordinates
  // are world coordinates); false when it has no extent.
  virtual bool extents(Extents& box, const AcGeMatrix3d* toWorld) const = 0;
  // Distance in the XY plane from the pick point to the entity drawn through
  // `toWorld`; false when no part of it lies in the pick square. The default
  // uses the extents.
  virtual bool pick(const PickQuery& q, const AcGeMatrix3d* toWorld, double& distance) const;
  // A pick that reaches into block references: `path` gets the innermost
  // entity hit and, before it, the references that hold it (outermost
  // first). The default is pick() with this entity alone.
  virtual bool pickNested(const PickQuery& q, const AcGeMatrix3d* toWorld, double& distance,
                          std::vector<AcDbObjectId>& path) const;
  // How many entities extents() and pick() work through: 1 for most, more
  // for a reference, which walks the block it inserts.
  virtual double extentsWork() const { return 1; }
  virtual double pickWork() const { return 1; }
  // The edges the editor draws for a kind that is neither a curve nor text
  // (an image's frame, a solid's or a region's edges), through `toWorld`:
  // chains of points, a closed one ending where it starts. False when the
  // kind has none; pictures then draw the box of its extents.
  virtual bool wireframe(std::vector<std::vector<AcGePoint3d>>& edges, const AcGeMatrix3d* toWorld) const;

  AcDbObjectId mLayer;
  AcDbObjectId mLinetype;
  uint16_t mColor = 256;
  bool mInvisible = false;
};

// Shared answers of AcDbObject, from ObjectCore. Also for records.
HOSTAPI Acad::ErrorStatus closeObject(ObjectCore& object);
HOSTAPI resbuf* xDataCopy(const ObjectCore& object, const char* regappName);
HOSTAPI std::string recordName(AcDbObjectId record);

template <class Host, class Core = ObjectCore>
class DbObject : public Host, public Core, public AnswersOf<Host>::type {
 public:
  AcDbObject* host() override { return this; }
  resbuf* xData(const char* regappName) const override { return xDataCopy(*this, regappName); }
};

// A new host copy of a text (released by the module with acutDelString).
HOSTAPI char* hostText(const std::string& text);

// The entity properties, which the host's AcDbEntity answers from the
// EntityCore (database.cpp).
template <class Host>
class DbEntity : public DbObject<Host, EntityCore> {
 public:
  Acad::ErrorStatus getPlane(AcGePlane&, AcDb::Planarity&) const override { return Acad::eNotApplicable; }
};

// ---- objects ------------------------------------------------------------------

// Takes the object into the drawing and gives it its id, owner and handle
// (0: the next free one). Null id when the handle is taken: the object is
// gone then.
HOSTAPI AcDbObjectId addObject(std::unique_ptr<ObjectCore> object, AcDbObjectId owner, uint64_t handle = 0);
HOSTAPI ObjectCore* find(AcDbObjectId id);
HOSTAPI EntityCore* findEntity(AcDbObjectId id);
template <class T>
T* findAs(AcDbObjectId id) {
  return crossCast<T>(find(id));
}
HOSTAPI AcDbObjectId idOfHandle(uint64_t handle);
// Objects added without a handle get handles from `floor` up (a drawing
// being read keeps those below for its file's objects).
HOSTAPI void reserveHandles(uint64_t floor);
HOSTAPI uint64_t handleOf(AcDbObjectId id);
// Erases (or with false, un-erases) an object and its sub-objects; entities
// leave (or rejoin) the spatial index.
HOSTAPI bool setErased(AcDbObjectId id, bool erased = true);
// Readers now holding the object open; whether a writer does.
HOSTAPI int openReaders(AcDbObjectId id);
HOSTAPI bool openForWrite(AcDbObjectId id);
HOSTAPI Acad::ErrorStatus openObject(AcDbObject*& object, AcDbObjectId id, AcDb::OpenMode mode, bool openErased);
// How many objects the table holds, erased ones included.
HOSTAPI size_t objectCount();

// ---- entity names ---------------------------------------------------------------

HOSTAPI void nameOf(AcDbObjectId id, ads_name name);
HOSTAPI AcDbObjectId idOfName(const ads_name name);

// ---- symbol tables ----------------------------------------------------------------

struct LayerParams {
  std::string name;
  short color = 7;
  std::string linetype = "CONTINUOUS";
  bool off = false;
  bool frozen = false;
  bool locked = false;
  uint64_t handle = 0;
};
HOSTAPI AcDbObjectId addLayer(const LayerParams& params);
HOSTAPI AcDbObjectId addLayer(const std::string& name, short color = 7);
HOSTAPI AcDbObjectId addLinetype(const std::string& name, const std::string& description = "",
                                 const std::vector<double>& dashes = {}, uint64_t handle = 0);
// A block definition with its base point; entities join it through
// EntityProps::block.
HOSTAPI AcDbObjectId addBlock(const std::string& name, const AcGePoint3d& origin = AcGePoint3d::kOrigin,
                              uint64_t handle = 0);
HOSTAPI AcDbObjectId addRegApp(const std::string& name, uint64_t handle = 0);
// Records by name (ignoring case); null when missing.
HOSTAPI AcDbObjectId layerId(const std::string& name);
HOSTAPI AcDbObjectId linetypeId(const std::string& name);
HOSTAPI AcDbObjectId blockId(const std::string& name);
HOSTAPI AcDbObjectId regAppId(const std::string& name);
HOSTAPI AcDbObjectId modelSpace();
HOSTAPI AcDbObjectId paperSpace();
HOSTAPI AcDbObjectId layerTable();
HOSTAPI AcDbObjectId linetypeTable();
HOSTAPI AcDbObjectId blockTable();
HOSTAPI AcDbObjectId regAppTable();

// ---- entities -----------------------------------------------------------------------

// Shared properties of a new entity. A layer or linetype that does not exist
// yet is made.
struct EntityProps {
  std::string layer = "0";
  std::string linetype = "BYLAYER";
  // The records the names stand for, when the caller knows them already.
  AcDbObjectId layerRecord;
  AcDbObjectId linetypeRecord;
  short color = 256;
  bool invisible = false;
  AcDbObjectId block;  // null: model space
  uint64_t handle = 0;
};

// Adds an entity of any kind: resolves the properties, enters it in its
// block, in the spatial index when the block is model space, and grows the
// drawing's extents. Null id on a bad property or a taken handle: the
// entity is gone then.
HOSTAPI AcDbObjectId addEntity(std::unique_ptr<EntityCore> entity, const EntityProps& props);
// Live entities of a block, in the order they were added.
HOSTAPI std::vector<AcDbObjectId> blockEntities(AcDbObjectId block);
HOSTAPI size_t liveEntityCount(AcDbObjectId block);
// The newest live entity of model space or paper space; null when none.
HOSTAPI AcDbObjectId lastEntity();
// Sets one application's extended data (the groups after its 1001 group;
// null removes it); the application is registered when it is not yet.
HOSTAPI bool setXData(AcDbObjectId id, const std::string& regapp, const resbuf* groups);

// ---- extents and picking ------------------------------------------------------------

// The extents of model space, grown as entities are added (not shrunk by
// erasing, as the editor keeps them until a regeneration).
HOSTAPI Extents drawingExtents();
// Recomputes them from the live entities.
HOSTAPI void recomputeExtents();
// EXTMIN and EXTMAX show the extents a drawing file's header gives instead,
// until the drawing grows past its own.
HOSTAPI void showExtents(const AcGePoint3d& lo, const AcGePoint3d& hi);
// The entity of model space under a pick: the nearest, the newest on ties;
// null when none. With `nested`, `path` gets the references passed through
// and the innermost entity (see EntityCore::pickNested).
HOSTAPI AcDbObjectId pickAt(const PickQuery& q, bool nested, std::vector<AcDbObjectId>* path);
// While a drawing is read, entities of model space join the spatial index
// all at once at the end, and the drawing's extents reach EXTMIN and EXTMAX
// then: deferIndexing(true) before, (false) after.
HOSTAPI void deferIndexing(bool defer);
// Room for about `count` more entities of model space in the drawing's
// tables, so that a large drawing read is not copied as they grow.
HOSTAPI void expectEntities(size_t count);
// Every drawn entity the pick square meets (not only the nearest), of model
// space or, with TILEMODE 0, of the current layout; in no particular order.
HOSTAPI std::vector<AcDbObjectId> entitiesAt(const PickQuery& q);
// How one entity stands under pick squares (describe-all weighing the
// candidate points of an entity): whether a square meets the entity, meets
// another drawn entity, and whether a pick there selects it. The same
// answers as looking for the entity in entitiesAt(q) and asking pickAt(q);
// the probe keeps the entity's box and the entity that last stood in its
// way, which is tried first at the next square, so that a point amid many
// costs about what one in the open does.
class HOSTAPI PickProbe {
 public:
  explicit PickProbe(AcDbObjectId id);
  bool self(const PickQuery& q) const;
  bool others(const PickQuery& q);
  bool selects(const PickQuery& q);

 private:
  // An entity as picks see it: drawn, in reach of the square (its box in
  // the spatial index meets it, or with TILEMODE 0 it lies in the layout).
  struct Seen {
    AcDbObjectId id;
    EntityCore* entity = nullptr;
    bool boxed = false;
    Extents box;
  };
  Seen seen(AcDbObjectId id) const;
  bool inReach(const Seen& s, const PickQuery& q) const;
  bool hits(const Seen& s, const PickQuery& q, double& d) const;
  // Calls `visit` for every other entity the square may meet until it
  // answers false.
  template <class Visit>
  void eachOther(const PickQuery& q, const Visit& visit) const;
  bool mPaper;
  Seen mSelf;
  Seen mInTheWay;  // hit where the entity was too
  Seen mNearer;    // selected where the entity was hit
};
// The layout block that paper-space picks see while TILEMODE is 0: paper
// space unless the editor shows another layout.
HOSTAPI void setCurrentLayout(AcDbObjectId block);
HOSTAPI AcDbObjectId currentLayout();
// Whether the editor draws an entity: visible, live, on a layer that is on
// and thawed. Picks pass over the others, inside blocks too.
HOSTAPI bool entityIsDrawn(const EntityCore& e);
// Why it is not drawn: "erased", "invisible", "layer frozen" or "layer off";
// null when it is drawn.
HOSTAPI const char* entityNotDrawnBecause(const EntityCore& e);
// How many entities the spatial index holds.
HOSTAPI size_t indexedCount();

// ---- ads_entmake ----------------------------------------------------------------------

// Makes an entity from a DXF group list (past group 0) with the shared
// properties already read; null id when the list is not acceptable.
typedef AcDbObjectId (*EntmakeFn)(const resbuf* groups, const EntityProps& props);
HOSTAPI void registerEntmake(const std::string& type, EntmakeFn fn);
HOSTAPI EntmakeFn entmakeFor(const std::string& type);
// The value of the first group with this code, or null.
HOSTAPI const resbuf* findGroup(const resbuf* groups, int code);

}  // namespace sim::db
