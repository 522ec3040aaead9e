// Runtime class descriptors of the solid, region, insertion grid, image,
// text, style, viewport and dimension classes.
#include "host/acdb_entities2.h"

#define SIM_DB_CLASS(Cls, Dxf, Parent)                               \
  AcRxClass* Cls::desc() {                                           \
    static AcRxClass& c = *new AcRxClass(#Cls, Dxf, Parent::desc()); \
    return &c;                                                       \
  }                                                                  \
  AcRxClass* Cls::isA() const { return desc(); }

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
