// Runtime class descriptors of the drawing database's host classes: name,
// DXF name and parent, as isA() and isKindOf() answer them.
#include "host/acdb.h"
#include "host/acdb_bodies.h"
#include "host/acdb_dimensions.h"
#include "host/acdb_entities.h"
#include "host/acdb_images.h"
#include "host/acdb_symbols.h"
#include "host/acdb_text.h"
#include "host/acdb_viewport.h"

#define SIM_DB_CLASS(Cls, Dxf, Parent)                               \
  AcRxClass* Cls::desc() {                                           \
    static AcRxClass& c = *new AcRxClass(#Cls, Dxf, Parent::desc()); \
    return &c;                                                       \
  }                                                                  \
  AcRxClass* Cls::isA() const { return desc(); }

SIM_DB_CLASS(AcDbObject, "", AcRxObject)
SIM_DB_CLASS(AcDbEntity, "", AcDbObject)
SIM_DB_CLASS(AcDbObjectIterator, "", AcRxObject)
SIM_DB_CLASS(AcDbCurve, "", AcDbEntity)
SIM_DB_CLASS(AcDbPoint, "POINT", AcDbEntity)
SIM_DB_CLASS(AcDbLine, "LINE", AcDbCurve)
SIM_DB_CLASS(AcDbCircle, "CIRCLE", AcDbCurve)
SIM_DB_CLASS(AcDbArc, "ARC", AcDbCurve)
SIM_DB_CLASS(AcDbEllipse, "ELLIPSE", AcDbCurve)
SIM_DB_CLASS(AcDbSpline, "SPLINE", AcDbCurve)
SIM_DB_CLASS(AcDbPolyline, "LWPOLYLINE", AcDbCurve)
SIM_DB_CLASS(AcDb2dPolyline, "POLYLINE", AcDbCurve)
SIM_DB_CLASS(AcDb3dPolyline, "POLYLINE", AcDbCurve)
SIM_DB_CLASS(AcDbVertex, "VERTEX", AcDbEntity)
SIM_DB_CLASS(AcDb2dVertex, "VERTEX", AcDbVertex)
SIM_DB_CLASS(AcDb3dPolylineVertex, "VERTEX", AcDbVertex)
SIM_DB_CLASS(AcDbBlockReference, "INSERT", AcDbEntity)
SIM_DB_CLASS(AcDbSymbolTableRecord, "", AcDbObject)
SIM_DB_CLASS(AcDbLayerTableRecord, "LAYER", AcDbSymbolTableRecord)
SIM_DB_CLASS(AcDbLinetypeTableRecord, "LTYPE", AcDbSymbolTableRecord)
SIM_DB_CLASS(AcDbRegAppTableRecord, "APPID", AcDbSymbolTableRecord)
SIM_DB_CLASS(AcDbBlockTableRecord, "BLOCK_RECORD", AcDbSymbolTableRecord)
SIM_DB_CLASS(AcDbBlockTableRecordIterator, "", AcRxObject)
SIM_DB_CLASS(AcDbSymbolTable, "TABLE", AcDbObject)
SIM_DB_CLASS(AcDbLayerTable, "TABLE", AcDbSymbolTable)
SIM_DB_CLASS(AcDbLinetypeTable, "TABLE", AcDbSymbolTable)
SIM_DB_CLASS(AcDbBlockTable, "TABLE", AcDbSymbolTable)
SIM_DB_CLASS(AcDbRegAppTable, "TABLE", AcDbSymbolTable)
SIM_DB_CLASS(AcDbDatabase, "", AcRxObject)
SIM_DB_CLASS(AcDb3dSolid, "3DSOLID", AcDbEntity)
SIM_DB_CLASS(AcDbRegion, "REGION", AcDbEntity)
SIM_DB_CLASS(AcDbMInsertBlock, "INSERT", AcDbBlockReference)
SIM_DB_CLASS(AcDbRasterImageDef, "IMAGEDEF", AcDbObject)
SIM_DB_CLASS(AcDbRasterImage, "IMAGE", AcDbEntity)
SIM_DB_CLASS(AcDbText, "TEXT", AcDbEntity)
SIM_DB_CLASS(AcDbAttributeDefinition, "ATTDEF", AcDbText)
SIM_DB_CLASS(AcDbAttribute, "ATTRIB", AcDbText)
SIM_DB_CLASS(AcDbTextStyleTableRecord, "STYLE", AcDbSymbolTableRecord)
SIM_DB_CLASS(AcDbTextStyleTable, "TABLE", AcDbSymbolTable)
SIM_DB_CLASS(AcDbDimStyleTableRecord, "DIMSTYLE", AcDbSymbolTableRecord)
SIM_DB_CLASS(AcDbDimStyleTable, "TABLE", AcDbSymbolTable)
SIM_DB_CLASS(AcDbViewport, "VIEWPORT", AcDbEntity)
SIM_DB_CLASS(AcDbDimension, "DIMENSION", AcDbEntity)
SIM_DB_CLASS(AcDbAlignedDimension, "DIMENSION", AcDbDimension)
SIM_DB_CLASS(AcDbRotatedDimension, "DIMENSION", AcDbDimension)
SIM_DB_CLASS(AcDbRadialDimension, "DIMENSION", AcDbDimension)
SIM_DB_CLASS(AcDbDiametricDimension, "DIMENSION", AcDbDimension)
SIM_DB_CLASS(AcDb2LineAngularDimension, "DIMENSION", AcDbDimension)
SIM_DB_CLASS(AcDb3PointAngularDimension, "DIMENSION", AcDbDimension)
SIM_DB_CLASS(AcDbOrdinateDimension, "DIMENSION", AcDbDimension)
