// The family operations of the describer: one per kind of entity, each
// appending its facts to the description's details.
#pragma once

#include "describe/formatting.h"
#include "host/acdb_entities.h"

void describePoint(AcDbEntity* entity, Description& d);
void describeCurve(AcDbEntity* entity, Description& d);
void describeLine(AcDbLine* line, Description& d);
void describeCircle(AcDbCircle* circle, Description& d);
void describeArc(AcDbArc* arc, Description& d);
void describeLightweightPolyline(AcDbPolyline* polyline, Description& d);
void describe2dPolyline(AcDb2dPolyline* polyline, Description& d);

// A row of the dispatch table: the host class and its family operation.
struct FamilyRow {
  AcRxClass* (*hostClass)();
  void (*describe)(AcDbEntity* entity, Description& d);
};
// The rows in the order they are tried; the first whose class the entity
// is of (or derives from) runs.
const FamilyRow* familyRows(size_t& count);
