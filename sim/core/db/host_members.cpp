// The editor's plain members of the drawing's kinds, answered by the
// substitute's classes through their interfaces (host_answers.h): every
// object the substitute hands out (a DbObject of its host class, an
// iterator, the database) carries its class's interface, a cross-cast away
// (remembered by class: cross_cast.h).
#include "sim/core/db/cross_cast.h"
#include "sim/core/db/host_answers.h"

namespace {

template <class Answers, class Host>
const Answers& answersOf(const Host* object) {
  return sim::db::crossCastRef<const Answers>(*object);
}

template <class Answers, class Host>
Answers& answersOf(Host* object) {
  return sim::db::crossCastRef<Answers>(*object);
}

}  // namespace

using namespace sim::db;

void AcDbObjectIterator::start(Adesk::Boolean atEnd) { answersOf<AcDbObjectIteratorAnswers>(this).start(atEnd != 0); }
Adesk::Boolean AcDbObjectIterator::done() const {
  return answersOf<AcDbObjectIteratorAnswers>(this).done() ? Adesk::kTrue : Adesk::kFalse;
}
void AcDbObjectIterator::step(Adesk::Boolean backwards, Adesk::Boolean skipErased) {
  answersOf<AcDbObjectIteratorAnswers>(this).step(backwards != 0, skipErased != 0);
}
AcDbObjectId AcDbObjectIterator::objectId() const { return answersOf<AcDbObjectIteratorAnswers>(this).objectId(); }
AcGePoint3d AcDbPoint::position() const { return answersOf<AcDbPointAnswers>(this).position(); }
AcGeVector3d AcDbPoint::normal() const { return answersOf<AcDbPointAnswers>(this).normal(); }
double AcDbPoint::thickness() const { return answersOf<AcDbPointAnswers>(this).thickness(); }
AcGePoint3d AcDbLine::startPoint() const { return answersOf<AcDbLineAnswers>(this).startPoint(); }
AcGePoint3d AcDbLine::endPoint() const { return answersOf<AcDbLineAnswers>(this).endPoint(); }
AcGeVector3d AcDbLine::normal() const { return answersOf<AcDbLineAnswers>(this).normal(); }
double AcDbLine::thickness() const { return answersOf<AcDbLineAnswers>(this).thickness(); }
AcGePoint3d AcDbCircle::center() const { return answersOf<AcDbCircleAnswers>(this).center(); }
double AcDbCircle::radius() const { return answersOf<AcDbCircleAnswers>(this).radius(); }
AcGeVector3d AcDbCircle::normal() const { return answersOf<AcDbCircleAnswers>(this).normal(); }
double AcDbCircle::thickness() const { return answersOf<AcDbCircleAnswers>(this).thickness(); }
AcGePoint3d AcDbArc::center() const { return answersOf<AcDbArcAnswers>(this).center(); }
double AcDbArc::radius() const { return answersOf<AcDbArcAnswers>(this).radius(); }
double AcDbArc::startAngle() const { return answersOf<AcDbArcAnswers>(this).startAngle(); }
double AcDbArc::endAngle() const { return answersOf<AcDbArcAnswers>(this).endAngle(); }
AcGeVector3d AcDbArc::normal() const { return answersOf<AcDbArcAnswers>(this).normal(); }
double AcDbArc::thickness() const { return answersOf<AcDbArcAnswers>(this).thickness(); }
AcGePoint3d AcDbEllipse::center() const { return answersOf<AcDbEllipseAnswers>(this).center(); }
AcGeVector3d AcDbEllipse::normal() const { return answersOf<AcDbEllipseAnswers>(this).normal(); }
AcGeVector3d AcDbEllipse::majorAxis() const { return answersOf<AcDbEllipseAnswers>(this).majorAxis(); }
AcGeVector3d AcDbEllipse::minorAxis() const { return answersOf<AcDbEllipseAnswers>(this).minorAxis(); }
double AcDbEllipse::radiusRatio() const { return answersOf<AcDbEllipseAnswers>(this).radiusRatio(); }
double AcDbEllipse::startAngle() const { return answersOf<AcDbEllipseAnswers>(this).startAngle(); }
double AcDbEllipse::endAngle() const { return answersOf<AcDbEllipseAnswers>(this).endAngle(); }
int AcDbSpline::degree() const { return answersOf<AcDbSplineAnswers>(this).degree(); }
Adesk::Boolean AcDbSpline::isRational() const {
  return answersOf<AcDbSplineAnswers>(this).isRational() ? Adesk::kTrue : Adesk::kFalse;
}
int AcDbSpline::numControlPoints() const { return answersOf<AcDbSplineAnswers>(this).numControlPoints(); }
Acad::ErrorStatus AcDbSpline::getControlPointAt(int index, AcGePoint3d& point) const {
  return answersOf<AcDbSplineAnswers>(this).getControlPointAt(index, point);
}
int AcDbSpline::numFitPoints() const { return answersOf<AcDbSplineAnswers>(this).numFitPoints(); }
Acad::ErrorStatus AcDbSpline::getFitPointAt(int index, AcGePoint3d& point) const {
  return answersOf<AcDbSplineAnswers>(this).getFitPointAt(index, point);
}
unsigned int AcDbPolyline::numVerts() const { return answersOf<AcDbPolylineAnswers>(this).numVerts(); }
Acad::ErrorStatus AcDbPolyline::getPointAt(unsigned int index, AcGePoint3d& point) const {
  return answersOf<AcDbPolylineAnswers>(this).getPointAt(index, point);
}
Acad::ErrorStatus AcDbPolyline::getPointAt(unsigned int index, AcGePoint2d& point) const {
  return answersOf<AcDbPolylineAnswers>(this).getPointAt(index, point);
}
Acad::ErrorStatus AcDbPolyline::getBulgeAt(unsigned int index, double& bulge) const {
  return answersOf<AcDbPolylineAnswers>(this).getBulgeAt(index, bulge);
}
Acad::ErrorStatus AcDbPolyline::getWidthsAt(unsigned int index, double& startWidth, double& endWidth) const {
  return answersOf<AcDbPolylineAnswers>(this).getWidthsAt(index, startWidth, endWidth);
}
Acad::ErrorStatus AcDbPolyline::getConstantWidth(double& width) const {
  return answersOf<AcDbPolylineAnswers>(this).getConstantWidth(width);
}
double AcDbPolyline::elevation() const { return answersOf<AcDbPolylineAnswers>(this).elevation(); }
AcGeVector3d AcDbPolyline::normal() const { return answersOf<AcDbPolylineAnswers>(this).normal(); }
double AcDbPolyline::thickness() const { return answersOf<AcDbPolylineAnswers>(this).thickness(); }
AcGePoint3d AcDb2dVertex::position() const { return answersOf<AcDb2dVertexAnswers>(this).position(); }
double AcDb2dVertex::bulge() const { return answersOf<AcDb2dVertexAnswers>(this).bulge(); }
double AcDb2dVertex::startWidth() const { return answersOf<AcDb2dVertexAnswers>(this).startWidth(); }
double AcDb2dVertex::endWidth() const { return answersOf<AcDb2dVertexAnswers>(this).endWidth(); }
AcDb::Vertex2dType AcDb2dVertex::vertexType() const { return answersOf<AcDb2dVertexAnswers>(this).vertexType(); }
AcGePoint3d AcDb3dPolylineVertex::position() const { return answersOf<AcDb3dPolylineVertexAnswers>(this).position(); }
AcDb::Vertex3dType AcDb3dPolylineVertex::vertexType() const {
  return answersOf<AcDb3dPolylineVertexAnswers>(this).vertexType();
}
AcDbObjectIterator* AcDb2dPolyline::vertexIterator() const {
  return answersOf<AcDb2dPolylineAnswers>(this).vertexIterator();
}
AcDb::Poly2dType AcDb2dPolyline::polyType() const { return answersOf<AcDb2dPolylineAnswers>(this).polyType(); }
double AcDb2dPolyline::defaultStartWidth() const { return answersOf<AcDb2dPolylineAnswers>(this).defaultStartWidth(); }
double AcDb2dPolyline::defaultEndWidth() const { return answersOf<AcDb2dPolylineAnswers>(this).defaultEndWidth(); }
double AcDb2dPolyline::elevation() const { return answersOf<AcDb2dPolylineAnswers>(this).elevation(); }
AcGeVector3d AcDb2dPolyline::normal() const { return answersOf<AcDb2dPolylineAnswers>(this).normal(); }
double AcDb2dPolyline::thickness() const { return answersOf<AcDb2dPolylineAnswers>(this).thickness(); }
AcDbObjectIterator* AcDb3dPolyline::vertexIterator() const {
  return answersOf<AcDb3dPolylineAnswers>(this).vertexIterator();
}
AcDb::Poly3dType AcDb3dPolyline::polyType() const { return answersOf<AcDb3dPolylineAnswers>(this).polyType(); }
AcDbObjectId AcDbBlockReference::blockTableRecord() const {
  return answersOf<AcDbBlockReferenceAnswers>(this).blockTableRecord();
}
AcGePoint3d AcDbBlockReference::position() const { return answersOf<AcDbBlockReferenceAnswers>(this).position(); }
AcGeScale3d AcDbBlockReference::scaleFactors() const {
  return answersOf<AcDbBlockReferenceAnswers>(this).scaleFactors();
}
double AcDbBlockReference::rotation() const { return answersOf<AcDbBlockReferenceAnswers>(this).rotation(); }
AcGeVector3d AcDbBlockReference::normal() const { return answersOf<AcDbBlockReferenceAnswers>(this).normal(); }
AcGeMatrix3d AcDbBlockReference::blockTransform() const {
  return answersOf<AcDbBlockReferenceAnswers>(this).blockTransform();
}
Adesk::UInt16 AcDbMInsertBlock::columns() const { return answersOf<AcDbMInsertBlockAnswers>(this).columns(); }
Adesk::UInt16 AcDbMInsertBlock::rows() const { return answersOf<AcDbMInsertBlockAnswers>(this).rows(); }
double AcDbMInsertBlock::columnSpacing() const { return answersOf<AcDbMInsertBlockAnswers>(this).columnSpacing(); }
double AcDbMInsertBlock::rowSpacing() const { return answersOf<AcDbMInsertBlockAnswers>(this).rowSpacing(); }
AcGePoint3d AcDbText::position() const { return answersOf<AcDbTextAnswers>(this).position(); }
AcGePoint3d AcDbText::alignmentPoint() const { return answersOf<AcDbTextAnswers>(this).alignmentPoint(); }
double AcDbText::rotation() const { return answersOf<AcDbTextAnswers>(this).rotation(); }
double AcDbText::oblique() const { return answersOf<AcDbTextAnswers>(this).oblique(); }
double AcDbText::height() const { return answersOf<AcDbTextAnswers>(this).height(); }
double AcDbText::widthFactor() const { return answersOf<AcDbTextAnswers>(this).widthFactor(); }
char* AcDbText::textString() const { return answersOf<AcDbTextAnswers>(this).textString(); }
AcDbObjectId AcDbText::textStyle() const { return answersOf<AcDbTextAnswers>(this).textStyle(); }
AcGeVector3d AcDbText::normal() const { return answersOf<AcDbTextAnswers>(this).normal(); }
double AcDbText::thickness() const { return answersOf<AcDbTextAnswers>(this).thickness(); }
char* AcDbAttributeDefinition::tag() const { return answersOf<AcDbAttributeDefinitionAnswers>(this).tag(); }
char* AcDbAttributeDefinition::prompt() const { return answersOf<AcDbAttributeDefinitionAnswers>(this).prompt(); }
Adesk::Boolean AcDbAttributeDefinition::isInvisible() const {
  return answersOf<AcDbAttributeDefinitionAnswers>(this).isInvisible() ? Adesk::kTrue : Adesk::kFalse;
}
Adesk::Boolean AcDbAttributeDefinition::isConstant() const {
  return answersOf<AcDbAttributeDefinitionAnswers>(this).isConstant() ? Adesk::kTrue : Adesk::kFalse;
}
Adesk::Boolean AcDbAttributeDefinition::isVerifiable() const {
  return answersOf<AcDbAttributeDefinitionAnswers>(this).isVerifiable() ? Adesk::kTrue : Adesk::kFalse;
}
Adesk::Boolean AcDbAttributeDefinition::isPreset() const {
  return answersOf<AcDbAttributeDefinitionAnswers>(this).isPreset() ? Adesk::kTrue : Adesk::kFalse;
}
char* AcDbAttribute::tag() const { return answersOf<AcDbAttributeAnswers>(this).tag(); }
Adesk::Boolean AcDbAttribute::isInvisible() const {
  return answersOf<AcDbAttributeAnswers>(this).isInvisible() ? Adesk::kTrue : Adesk::kFalse;
}
Adesk::Boolean AcDbAttribute::isConstant() const {
  return answersOf<AcDbAttributeAnswers>(this).isConstant() ? Adesk::kTrue : Adesk::kFalse;
}
Adesk::Boolean AcDbAttribute::isVerifiable() const {
  return answersOf<AcDbAttributeAnswers>(this).isVerifiable() ? Adesk::kTrue : Adesk::kFalse;
}
Adesk::Boolean AcDbAttribute::isPreset() const {
  return answersOf<AcDbAttributeAnswers>(this).isPreset() ? Adesk::kTrue : Adesk::kFalse;
}
double AcDbTextStyleTableRecord::textSize() const {
  return answersOf<AcDbTextStyleTableRecordAnswers>(this).textSize();
}
double AcDbTextStyleTableRecord::xScale() const { return answersOf<AcDbTextStyleTableRecordAnswers>(this).xScale(); }
double AcDbTextStyleTableRecord::obliquingAngle() const {
  return answersOf<AcDbTextStyleTableRecordAnswers>(this).obliquingAngle();
}
Acad::ErrorStatus AcDbTextStyleTableRecord::fileName(char*& name) const {
  return answersOf<AcDbTextStyleTableRecordAnswers>(this).fileName(name);
}
AcGePoint3d AcDbViewport::centerPoint() const { return answersOf<AcDbViewportAnswers>(this).centerPoint(); }
double AcDbViewport::width() const { return answersOf<AcDbViewportAnswers>(this).width(); }
double AcDbViewport::height() const { return answersOf<AcDbViewportAnswers>(this).height(); }
AcGePoint2d AcDbViewport::viewCenter() const { return answersOf<AcDbViewportAnswers>(this).viewCenter(); }
double AcDbViewport::viewHeight() const { return answersOf<AcDbViewportAnswers>(this).viewHeight(); }
Adesk::Boolean AcDbViewport::isPerspectiveOn() const {
  return answersOf<AcDbViewportAnswers>(this).isPerspectiveOn() ? Adesk::kTrue : Adesk::kFalse;
}
Adesk::Boolean AcDbViewport::hiddenLinesRemoved() const {
  return answersOf<AcDbViewportAnswers>(this).hiddenLinesRemoved() ? Adesk::kTrue : Adesk::kFalse;
}
Adesk::Int16 AcDbViewport::number() const { return answersOf<AcDbViewportAnswers>(this).number(); }
AcDbObjectId AcDbDimension::dimensionStyle() const { return answersOf<AcDbDimensionAnswers>(this).dimensionStyle(); }
char* AcDbDimension::dimensionText() const { return answersOf<AcDbDimensionAnswers>(this).dimensionText(); }
AcGePoint3d AcDbDimension::textPosition() const { return answersOf<AcDbDimensionAnswers>(this).textPosition(); }
AcGeVector3d AcDbDimension::normal() const { return answersOf<AcDbDimensionAnswers>(this).normal(); }
AcGePoint3d AcDbAlignedDimension::xLine1Point() const {
  return answersOf<AcDbAlignedDimensionAnswers>(this).xLine1Point();
}
AcGePoint3d AcDbAlignedDimension::xLine2Point() const {
  return answersOf<AcDbAlignedDimensionAnswers>(this).xLine2Point();
}
AcGePoint3d AcDbAlignedDimension::dimLinePoint() const {
  return answersOf<AcDbAlignedDimensionAnswers>(this).dimLinePoint();
}
AcGePoint3d AcDbRotatedDimension::xLine1Point() const {
  return answersOf<AcDbRotatedDimensionAnswers>(this).xLine1Point();
}
AcGePoint3d AcDbRotatedDimension::xLine2Point() const {
  return answersOf<AcDbRotatedDimensionAnswers>(this).xLine2Point();
}
AcGePoint3d AcDbRotatedDimension::dimLinePoint() const {
  return answersOf<AcDbRotatedDimensionAnswers>(this).dimLinePoint();
}
double AcDbRotatedDimension::rotation() const { return answersOf<AcDbRotatedDimensionAnswers>(this).rotation(); }
AcGePoint3d AcDbRadialDimension::center() const { return answersOf<AcDbRadialDimensionAnswers>(this).center(); }
AcGePoint3d AcDbRadialDimension::chordPoint() const { return answersOf<AcDbRadialDimensionAnswers>(this).chordPoint(); }
double AcDbRadialDimension::leaderLength() const { return answersOf<AcDbRadialDimensionAnswers>(this).leaderLength(); }
AcGePoint3d AcDbDiametricDimension::chordPoint() const {
  return answersOf<AcDbDiametricDimensionAnswers>(this).chordPoint();
}
AcGePoint3d AcDbDiametricDimension::farChordPoint() const {
  return answersOf<AcDbDiametricDimensionAnswers>(this).farChordPoint();
}
double AcDbDiametricDimension::leaderLength() const {
  return answersOf<AcDbDiametricDimensionAnswers>(this).leaderLength();
}
AcGePoint3d AcDb2LineAngularDimension::xLine1Start() const {
  return answersOf<AcDb2LineAngularDimensionAnswers>(this).xLine1Start();
}
AcGePoint3d AcDb2LineAngularDimension::xLine1End() const {
  return answersOf<AcDb2LineAngularDimensionAnswers>(this).xLine1End();
}
AcGePoint3d AcDb2LineAngularDimension::xLine2Start() const {
  return answersOf<AcDb2LineAngularDimensionAnswers>(this).xLine2Start();
}
AcGePoint3d AcDb2LineAngularDimension::xLine2End() const {
  return answersOf<AcDb2LineAngularDimensionAnswers>(this).xLine2End();
}
AcGePoint3d AcDb2LineAngularDimension::arcPoint() const {
  return answersOf<AcDb2LineAngularDimensionAnswers>(this).arcPoint();
}
AcGePoint3d AcDb3PointAngularDimension::centerPoint() const {
  return answersOf<AcDb3PointAngularDimensionAnswers>(this).centerPoint();
}
AcGePoint3d AcDb3PointAngularDimension::xLine1Point() const {
  return answersOf<AcDb3PointAngularDimensionAnswers>(this).xLine1Point();
}
AcGePoint3d AcDb3PointAngularDimension::xLine2Point() const {
  return answersOf<AcDb3PointAngularDimensionAnswers>(this).xLine2Point();
}
AcGePoint3d AcDb3PointAngularDimension::arcPoint() const {
  return answersOf<AcDb3PointAngularDimensionAnswers>(this).arcPoint();
}
AcGePoint3d AcDbOrdinateDimension::origin() const { return answersOf<AcDbOrdinateDimensionAnswers>(this).origin(); }
AcGePoint3d AcDbOrdinateDimension::definingPoint() const {
  return answersOf<AcDbOrdinateDimensionAnswers>(this).definingPoint();
}
AcGePoint3d AcDbOrdinateDimension::leaderEndPoint() const {
  return answersOf<AcDbOrdinateDimensionAnswers>(this).leaderEndPoint();
}
Adesk::Boolean AcDbOrdinateDimension::isUsingXAxis() const {
  return answersOf<AcDbOrdinateDimensionAnswers>(this).isUsingXAxis() ? Adesk::kTrue : Adesk::kFalse;
}
Acad::ErrorStatus AcDbSymbolTableRecord::getName(char*& name) const {
  return answersOf<AcDbSymbolTableRecordAnswers>(this).getName(name);
}
Adesk::Int16 AcDbLayerTableRecord::colorIndex() const {
  return answersOf<AcDbLayerTableRecordAnswers>(this).colorIndex();
}
Adesk::Boolean AcDbLayerTableRecord::isOff() const {
  return answersOf<AcDbLayerTableRecordAnswers>(this).isOff() ? Adesk::kTrue : Adesk::kFalse;
}
Adesk::Boolean AcDbLayerTableRecord::isFrozen() const {
  return answersOf<AcDbLayerTableRecordAnswers>(this).isFrozen() ? Adesk::kTrue : Adesk::kFalse;
}
Adesk::Boolean AcDbLayerTableRecord::isLocked() const {
  return answersOf<AcDbLayerTableRecordAnswers>(this).isLocked() ? Adesk::kTrue : Adesk::kFalse;
}
AcDbObjectId AcDbLayerTableRecord::linetypeObjectId() const {
  return answersOf<AcDbLayerTableRecordAnswers>(this).linetypeObjectId();
}
Acad::ErrorStatus AcDbLinetypeTableRecord::comments(char*& text) const {
  return answersOf<AcDbLinetypeTableRecordAnswers>(this).comments(text);
}
double AcDbLinetypeTableRecord::patternLength() const {
  return answersOf<AcDbLinetypeTableRecordAnswers>(this).patternLength();
}
int AcDbLinetypeTableRecord::numDashes() const { return answersOf<AcDbLinetypeTableRecordAnswers>(this).numDashes(); }
void AcDbBlockTableRecordIterator::start(Adesk::Boolean atBeginning, Adesk::Boolean skipErased) {
  answersOf<AcDbBlockTableRecordIteratorAnswers>(this).start(atBeginning != 0, skipErased != 0);
}
Adesk::Boolean AcDbBlockTableRecordIterator::done() const {
  return answersOf<AcDbBlockTableRecordIteratorAnswers>(this).done() ? Adesk::kTrue : Adesk::kFalse;
}
void AcDbBlockTableRecordIterator::step(Adesk::Boolean forward, Adesk::Boolean skipErased) {
  answersOf<AcDbBlockTableRecordIteratorAnswers>(this).step(forward != 0, skipErased != 0);
}
Acad::ErrorStatus AcDbBlockTableRecordIterator::getEntityId(AcDbObjectId& entityId) const {
  return answersOf<AcDbBlockTableRecordIteratorAnswers>(this).getEntityId(entityId);
}
AcGePoint3d AcDbBlockTableRecord::origin() const { return answersOf<AcDbBlockTableRecordAnswers>(this).origin(); }
Adesk::Boolean AcDbBlockTableRecord::isLayout() const {
  return answersOf<AcDbBlockTableRecordAnswers>(this).isLayout() ? Adesk::kTrue : Adesk::kFalse;
}
Adesk::Boolean AcDbBlockTableRecord::isAnonymous() const {
  return answersOf<AcDbBlockTableRecordAnswers>(this).isAnonymous() ? Adesk::kTrue : Adesk::kFalse;
}
Acad::ErrorStatus AcDbBlockTableRecord::newIterator(AcDbBlockTableRecordIterator*& iterator, Adesk::Boolean atBeginning,
                                                    Adesk::Boolean skipErased) const {
  return answersOf<AcDbBlockTableRecordAnswers>(this).newIterator(iterator, atBeginning != 0, skipErased != 0);
}
Acad::ErrorStatus AcDbBlockTableRecord::pathName(char*& path) const {
  return answersOf<AcDbBlockTableRecordAnswers>(this).pathName(path);
}
Adesk::Boolean AcDbBlockTableRecord::isFromExternalReference() const {
  return answersOf<AcDbBlockTableRecordAnswers>(this).isFromExternalReference() ? Adesk::kTrue : Adesk::kFalse;
}
Adesk::Boolean AcDbBlockTableRecord::isFromOverlayReference() const {
  return answersOf<AcDbBlockTableRecordAnswers>(this).isFromOverlayReference() ? Adesk::kTrue : Adesk::kFalse;
}
Acad::ErrorStatus AcDbSymbolTable::getAt(const char* name, AcDbObjectId& recordId, Adesk::Boolean getErased) const {
  return answersOf<AcDbSymbolTableAnswers>(this).getAt(name, recordId, getErased != 0);
}
Adesk::Boolean AcDbSymbolTable::has(const char* name) const {
  return answersOf<AcDbSymbolTableAnswers>(this).has(name) ? Adesk::kTrue : Adesk::kFalse;
}
Acad::ErrorStatus AcDbDatabase::getBlockTable(AcDbBlockTable*& table, AcDb::OpenMode mode) {
  return answersOf<AcDbDatabaseAnswers>(this).getBlockTable(table, mode);
}
Acad::ErrorStatus AcDbDatabase::getLayerTable(AcDbLayerTable*& table, AcDb::OpenMode mode) {
  return answersOf<AcDbDatabaseAnswers>(this).getLayerTable(table, mode);
}
Acad::ErrorStatus AcDbDatabase::getLinetypeTable(AcDbLinetypeTable*& table, AcDb::OpenMode mode) {
  return answersOf<AcDbDatabaseAnswers>(this).getLinetypeTable(table, mode);
}
Acad::ErrorStatus AcDbDatabase::getRegAppTable(AcDbRegAppTable*& table, AcDb::OpenMode mode) {
  return answersOf<AcDbDatabaseAnswers>(this).getRegAppTable(table, mode);
}
