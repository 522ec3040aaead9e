// The family operations of solids and regions, block references and raster
// images, text and attributes, viewports and dimensions.
#pragma once

#include "describe/formatting.h"
#include "host/acdb_entities2.h"

void describeSolid(AcDbEntity* entity, Description& d);
void describeRegion(AcDbEntity* entity, Description& d);
void describeBlockReference(AcDbEntity* entity, Description& d);
void describeRasterImage(AcDbEntity* entity, Description& d);
void describeText(AcDbEntity* entity, Description& d);
void describeViewport(AcDbEntity* entity, Description& d);
void describeDimension(AcDbEntity* entity, Description& d);

// A name copy made by the editor as a text; the copy is released.
std::string takeHostCopy(char* copy);
// The name of a symbol table record open for read ("" when unreadable).
std::string recordNameOf(const AcDbSymbolTableRecord* record);
