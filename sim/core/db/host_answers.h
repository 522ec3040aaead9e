// What the substitute drawing's classes answer for the editor's plain
// (non-virtual) members: one interface per host class, with the host
// class's members as virtual ones, which the substitute's classes override.
// The host's members themselves (host_members.cpp) find the interface of
// the object they are called on and ask it. Each interface extends the one
// of the host class's nearest base that has one.
#pragma once

#include "host/acdb_bodies.h"
#include "host/acdb_dimensions.h"
#include "host/acdb_entities.h"
#include "host/acdb_images.h"
#include "host/acdb_symbols.h"
#include "host/acdb_text.h"
#include "host/acdb_viewport.h"

namespace sim::db {

struct AcDbObjectIteratorAnswers {
  virtual ~AcDbObjectIteratorAnswers() = default;
  virtual void start(bool atEnd) = 0;
  virtual bool done() const = 0;
  virtual void step(bool backwards, bool skipErased) = 0;
  virtual AcDbObjectId objectId() const = 0;
};

struct AcDbPointAnswers {
  virtual ~AcDbPointAnswers() = default;
  virtual AcGePoint3d position() const = 0;
  virtual AcGeVector3d normal() const = 0;
  virtual double thickness() const = 0;
};

struct AcDbLineAnswers {
  virtual ~AcDbLineAnswers() = default;
  virtual AcGePoint3d startPoint() const = 0;
  virtual AcGePoint3d endPoint() const = 0;
  virtual AcGeVector3d normal() const = 0;
  virtual double thickness() const = 0;
};

struct AcDbCircleAnswers {
  virtual ~AcDbCircleAnswers() = default;
  virtual AcGePoint3d center() const = 0;
  virtual double radius() const = 0;
  virtual AcGeVector3d normal() const = 0;
  virtual double thickness() const = 0;
};

struct AcDbArcAnswers {
  virtual ~AcDbArcAnswers() = default;
  virtual AcGePoint3d center() const = 0;
  virtual double radius() const = 0;
  virtual double startAngle() const = 0;
  virtual double endAngle() const = 0;
  virtual AcGeVector3d normal() const = 0;
  virtual double thickness() const = 0;
};

struct AcDbEllipseAnswers {
  virtual ~AcDbEllipseAnswers() = default;
  virtual AcGePoint3d center() const = 0;
  virtual AcGeVector3d normal() const = 0;
  virtual AcGeVector3d majorAxis() const = 0;
  virtual AcGeVector3d minorAxis() const = 0;
  virtual double radiusRatio() const = 0;
  virtual double startAngle() const = 0;
  virtual double endAngle() const = 0;
};

struct AcDbSplineAnswers {
  virtual ~AcDbSplineAnswers() = default;
  virtual int degree() const = 0;
  virtual bool isRational() const = 0;
  virtual int numControlPoints() const = 0;
  virtual Acad::ErrorStatus getControlPointAt(int index, AcGePoint3d& point) const = 0;
  virtual int numFitPoints() const = 0;
  virtual Acad::ErrorStatus getFitPointAt(int index, AcGePoint3d& point) const = 0;
};

struct AcDbPolylineAnswers {
  virtual ~AcDbPolylineAnswers() = default;
  virtual unsigned int numVerts() const = 0;
  virtual Acad::ErrorStatus getPointAt(unsigned int index, AcGePoint3d& point) const = 0;
  virtual Acad::ErrorStatus getPointAt(unsigned int index, AcGePoint2d& point) const = 0;
  virtual Acad::ErrorStatus getBulgeAt(unsigned int index, double& bulge) const = 0;
  virtual Acad::ErrorStatus getWidthsAt(unsigned int index, double& startWidth, double& endWidth) const = 0;
  virtual Acad::ErrorStatus getConstantWidth(double& width) const = 0;
  virtual double elevation() const = 0;
  virtual AcGeVector3d normal() const = 0;
  virtual double thickness() const = 0;
};

struct AcDb2dVertexAnswers {
  virtual ~AcDb2dVertexAnswers() = default;
  virtual AcGePoint3d position() const = 0;
  virtual double bulge() const = 0;
  virtual double startWidth() const = 0;
  virtual double endWidth() const = 0;
  virtual AcDb::Vertex2dType vertexType() const = 0;
};

struct AcDb3dPolylineVertexAnswers {
  virtual ~AcDb3dPolylineVertexAnswers() = default;
  virtual AcGePoint3d position() const = 0;
  virtual AcDb::Vertex3dType vertexType() const = 0;
};

struct AcDb2dPolylineAnswers {
  virtual ~AcDb2dPolylineAnswers() = default;
  virtual AcDbObjectIterator* vertexIterator() const = 0;
  virtual AcDb::Poly2dType polyType() const = 0;
  virtual double defaultStartWidth() const = 0;
  virtual double defaultEndWidth() const = 0;
  virtual double elevation() const = 0;
  virtual AcGeVector3d normal() const = 0;
  virtual double thickness() const = 0;
};

struct AcDb3dPolylineAnswers {
  virtual ~AcDb3dPolylineAnswers() = default;
  virtual AcDbObjectIterator* vertexIterator() const = 0;
  virtual AcDb::Poly3dType polyType() const = 0;
};

struct AcDbBlockReferenceAnswers {
  virtual ~AcDbBlockReferenceAnswers() = default;
  virtual AcDbObjectId blockTableRecord() const = 0;
  virtual AcGePoint3d position() const = 0;
  virtual AcGeScale3d scaleFactors() const = 0;
  virtual double rotation() const = 0;
  virtual AcGeVector3d normal() const = 0;
  virtual AcGeMatrix3d blockTransform() const = 0;
};

struct AcDbMInsertBlockAnswers : AcDbBlockReferenceAnswers {
  virtual Adesk::UInt16 columns() const = 0;
  virtual Adesk::UInt16 rows() const = 0;
  virtual double columnSpacing() const = 0;
  virtual double rowSpacing() const = 0;
};

struct AcDbTextAnswers {
  virtual ~AcDbTextAnswers() = default;
  virtual AcGePoint3d position() const = 0;
  virtual double rotation() const = 0;
  virtual double oblique() const = 0;
  virtual double height() const = 0;
  virtual double widthFactor() const = 0;
  virtual char* textString() const = 0;
  virtual AcDbObjectId textStyle() const = 0;
  virtual AcGeVector3d normal() const = 0;
  virtual double thickness() const = 0;
};

struct AcDbAttributeDefinitionAnswers : AcDbTextAnswers {
  virtual char* tag() const = 0;
  virtual char* prompt() const = 0;
  virtual bool isInvisible() const = 0;
  virtual bool isConstant() const = 0;
  virtual bool isVerifiable() const = 0;
  virtual bool isPreset() const = 0;
};

struct AcDbAttributeAnswers : AcDbTextAnswers {
  virtual char* tag() const = 0;
  virtual bool isInvisible() const = 0;
  virtual bool isConstant() const = 0;
  virtual bool isVerifiable() const = 0;
  virtual bool isPreset() const = 0;
};

struct AcDbViewportAnswers {
  virtual ~AcDbViewportAnswers() = default;
  virtual AcGePoint3d centerPoint() const = 0;
  virtual double width() const = 0;
  virtual double height() const = 0;
  virtual AcGePoint2d viewCenter() const = 0;
  virtual double viewHeight() const = 0;
  virtual bool isPerspectiveOn() const = 0;
  virtual bool hiddenLinesRemoved() const = 0;
  virtual Adesk::Int16 number() const = 0;
};

struct AcDbDimensionAnswers {
  virtual ~AcDbDimensionAnswers() = default;
  virtual AcDbObjectId dimensionStyle() const = 0;
  virtual char* dimensionText() const = 0;
  virtual AcGePoint3d textPosition() const = 0;
  virtual AcGeVector3d normal() const = 0;
};

struct AcDbAlignedDimensionAnswers : AcDbDimensionAnswers {
  virtual AcGePoint3d xLine1Point() const = 0;
  virtual AcGePoint3d xLine2Point() const = 0;
  virtual AcGePoint3d dimLinePoint() const = 0;
};

struct AcDbRotatedDimensionAnswers : AcDbDimensionAnswers {
  virtual AcGePoint3d xLine1Point() const = 0;
  virtual AcGePoint3d xLine2Point() const = 0;
  virtual AcGePoint3d dimLinePoint() const = 0;
  virtual double rotation() const = 0;
};

struct AcDbRadialDimensionAnswers : AcDbDimensionAnswers {
  virtual AcGePoint3d center() const = 0;
  virtual AcGePoint3d chordPoint() const = 0;
  virtual double leaderLength() const = 0;
};

struct AcDbDiametricDimensionAnswers : AcDbDimensionAnswers {
  virtual AcGePoint3d chordPoint() const = 0;
  virtual AcGePoint3d farChordPoint() const = 0;
  virtual double leaderLength() const = 0;
};

struct AcDb2LineAngularDimensionAnswers : AcDbDimensionAnswers {
  virtual AcGePoint3d xLine1Start() const = 0;
  virtual AcGePoint3d xLine1End() const = 0;
  virtual AcGePoint3d xLine2Start() const = 0;
  virtual AcGePoint3d xLine2End() const = 0;
  virtual AcGePoint3d arcPoint() const = 0;
};

struct AcDb3PointAngularDimensionAnswers : AcDbDimensionAnswers {
  virtual AcGePoint3d centerPoint() const = 0;
  virtual AcGePoint3d xLine1Point() const = 0;
  virtual AcGePoint3d xLine2Point() const = 0;
  virtual AcGePoint3d arcPoint() const = 0;
};

struct AcDbOrdinateDimensionAnswers : AcDbDimensionAnswers {
  virtual AcGePoint3d origin() const = 0;
  virtual AcGePoint3d definingPoint() const = 0;
  virtual AcGePoint3d leaderEndPoint() const = 0;
  virtual bool isUsingXAxis() const = 0;
};

struct AcDbSymbolTableRecordAnswers {
  virtual ~AcDbSymbolTableRecordAnswers() = default;
  virtual Acad::ErrorStatus getName(char*& name) const = 0;
};

struct AcDbLayerTableRecordAnswers : AcDbSymbolTableRecordAnswers {
  virtual Adesk::Int16 colorIndex() const = 0;
  virtual bool isOff() const = 0;
  virtual bool isFrozen() const = 0;
  virtual bool isLocked() const = 0;
  virtual AcDbObjectId linetypeObjectId() const = 0;
};

struct AcDbLinetypeTableRecordAnswers : AcDbSymbolTableRecordAnswers {
  virtual Acad::ErrorStatus comments(char*& text) const = 0;
  virtual double patternLength() const = 0;
  virtual int numDashes() const = 0;
};

struct AcDbBlockTableRecordIteratorAnswers {
  virtual ~AcDbBlockTableRecordIteratorAnswers() = default;
  virtual void start(bool atBeginning, bool skipErased) = 0;
  virtual bool done() const = 0;
  virtual void step(bool forward, bool skipErased) = 0;
  virtual Acad::ErrorStatus getEntityId(AcDbObjectId& entityId) const = 0;
};

struct AcDbBlockTableRecordAnswers : AcDbSymbolTableRecordAnswers {
  virtual AcGePoint3d origin() const = 0;
  virtual bool isLayout() const = 0;
  virtual bool isAnonymous() const = 0;
  virtual Acad::ErrorStatus newIterator(AcDbBlockTableRecordIterator*& iterator, bool atBeginning,
                                        bool skipErased) const = 0;
  virtual Acad::ErrorStatus pathName(char*& path) const = 0;
  virtual bool isFromExternalReference() const = 0;
  virtual bool isFromOverlayReference() const = 0;
};

struct AcDbSymbolTableAnswers {
  virtual ~AcDbSymbolTableAnswers() = default;
  virtual Acad::ErrorStatus getAt(const char* name, AcDbObjectId& recordId, bool getErased) const = 0;
  virtual bool has(const char* name) const = 0;
};

struct AcDbDatabaseAnswers {
  virtual ~AcDbDatabaseAnswers() = default;
  virtual Acad::ErrorStatus getBlockTable(AcDbBlockTable*& table, AcDb::OpenMode mode) = 0;
  virtual Acad::ErrorStatus getLayerTable(AcDbLayerTable*& table, AcDb::OpenMode mode) = 0;
  virtual Acad::ErrorStatus getLinetypeTable(AcDbLinetypeTable*& table, AcDb::OpenMode mode) = 0;
  virtual Acad::ErrorStatus getRegAppTable(AcDbRegAppTable*& table, AcDb::OpenMode mode) = 0;
};

struct AcDbTextStyleTableRecordAnswers : AcDbSymbolTableRecordAnswers {
  virtual double textSize() const = 0;
  virtual double xScale() const = 0;
  virtual double obliquingAngle() const = 0;
  virtual Acad::ErrorStatus fileName(char*& name) const = 0;
};

// The interface of a host class: its own, or its nearest base's; an empty
// one for the classes whose members are all virtual.
template <class Host>
struct AnswersOf {
  struct None {};
  typedef None type;
};
template <>
struct AnswersOf<AcDbObjectIterator> {
  typedef AcDbObjectIteratorAnswers type;
};
template <>
struct AnswersOf<AcDbPoint> {
  typedef AcDbPointAnswers type;
};
template <>
struct AnswersOf<AcDbLine> {
  typedef AcDbLineAnswers type;
};
template <>
struct AnswersOf<AcDbCircle> {
  typedef AcDbCircleAnswers type;
};
template <>
struct AnswersOf<AcDbArc> {
  typedef AcDbArcAnswers type;
};
template <>
struct AnswersOf<AcDbEllipse> {
  typedef AcDbEllipseAnswers type;
};
template <>
struct AnswersOf<AcDbSpline> {
  typedef AcDbSplineAnswers type;
};
template <>
struct AnswersOf<AcDbPolyline> {
  typedef AcDbPolylineAnswers type;
};
template <>
struct AnswersOf<AcDb2dVertex> {
  typedef AcDb2dVertexAnswers type;
};
template <>
struct AnswersOf<AcDb3dPolylineVertex> {
  typedef AcDb3dPolylineVertexAnswers type;
};
template <>
struct AnswersOf<AcDb2dPolyline> {
  typedef AcDb2dPolylineAnswers type;
};
template <>
struct AnswersOf<AcDb3dPolyline> {
  typedef AcDb3dPolylineAnswers type;
};
template <>
struct AnswersOf<AcDbBlockReference> {
  typedef AcDbBlockReferenceAnswers type;
};
template <>
struct AnswersOf<AcDbMInsertBlock> {
  typedef AcDbMInsertBlockAnswers type;
};
template <>
struct AnswersOf<AcDbText> {
  typedef AcDbTextAnswers type;
};
template <>
struct AnswersOf<AcDbAttributeDefinition> {
  typedef AcDbAttributeDefinitionAnswers type;
};
template <>
struct AnswersOf<AcDbAttribute> {
  typedef AcDbAttributeAnswers type;
};
template <>
struct AnswersOf<AcDbTextStyleTableRecord> {
  typedef AcDbTextStyleTableRecordAnswers type;
};
template <>
struct AnswersOf<AcDbTextStyleTable> {
  typedef AcDbSymbolTableAnswers type;
};
template <>
struct AnswersOf<AcDbDimStyleTableRecord> {
  typedef AcDbSymbolTableRecordAnswers type;
};
template <>
struct AnswersOf<AcDbDimStyleTable> {
  typedef AcDbSymbolTableAnswers type;
};
template <>
struct AnswersOf<AcDbViewport> {
  typedef AcDbViewportAnswers type;
};
template <>
struct AnswersOf<AcDbDimension> {
  typedef AcDbDimensionAnswers type;
};
template <>
struct AnswersOf<AcDbAlignedDimension> {
  typedef AcDbAlignedDimensionAnswers type;
};
template <>
struct AnswersOf<AcDbRotatedDimension> {
  typedef AcDbRotatedDimensionAnswers type;
};
template <>
struct AnswersOf<AcDbRadialDimension> {
  typedef AcDbRadialDimensionAnswers type;
};
template <>
struct AnswersOf<AcDbDiametricDimension> {
  typedef AcDbDiametricDimensionAnswers type;
};
template <>
struct AnswersOf<AcDb2LineAngularDimension> {
  typedef AcDb2LineAngularDimensionAnswers type;
};
template <>
struct AnswersOf<AcDb3PointAngularDimension> {
  typedef AcDb3PointAngularDimensionAnswers type;
};
template <>
struct AnswersOf<AcDbOrdinateDimension> {
  typedef AcDbOrdinateDimensionAnswers type;
};
template <>
struct AnswersOf<AcDbSymbolTableRecord> {
  typedef AcDbSymbolTableRecordAnswers type;
};
template <>
struct AnswersOf<AcDbLayerTableRecord> {
  typedef AcDbLayerTableRecordAnswers type;
};
template <>
struct AnswersOf<AcDbLinetypeTableRecord> {
  typedef AcDbLinetypeTableRecordAnswers type;
};
template <>
struct AnswersOf<AcDbRegAppTableRecord> {
  typedef AcDbSymbolTableRecordAnswers type;
};
template <>
struct AnswersOf<AcDbBlockTableRecordIterator> {
  typedef AcDbBlockTableRecordIteratorAnswers type;
};
template <>
struct AnswersOf<AcDbBlockTableRecord> {
  typedef AcDbBlockTableRecordAnswers type;
};
template <>
struct AnswersOf<AcDbSymbolTable> {
  typedef AcDbSymbolTableAnswers type;
};
template <>
struct AnswersOf<AcDbLayerTable> {
  typedef AcDbSymbolTableAnswers type;
};
template <>
struct AnswersOf<AcDbLinetypeTable> {
  typedef AcDbSymbolTableAnswers type;
};
template <>
struct AnswersOf<AcDbBlockTable> {
  typedef AcDbSymbolTableAnswers type;
};
template <>
struct AnswersOf<AcDbRegAppTable> {
  typedef AcDbSymbolTableAnswers type;
};
template <>
struct AnswersOf<AcDbDatabase> {
  typedef AcDbDatabaseAnswers type;
};

}  // namespace sim::db
