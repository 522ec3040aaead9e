// The ABI test host's drawing: a few entities of each family the module
// describes, made by hand to match tests/abi/families.dxf, and the counts of
// everything the host hands the module that the module must give back
// (objects opened, text copies, result buffers, selection sets).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "host/acdb_bodies.h"
#include "host/acdb_dimensions.h"
#include "host/acdb_entities.h"
#include "host/acdb_images.h"
#include "host/acdb_symbols.h"
#include "host/acdb_text.h"
#include "host/acdb_viewport.h"

namespace abi {

// One object of the drawing and what the host's non-virtual members answer
// for it.
struct Entry {
  AcDbObject* object;
  std::string handle;  // as in families.dxf
  std::string name;    // of a symbol table record
  std::string layer;
  std::string linetype;
  Adesk::UInt16 color;
  int openCount;
};

// What the module took and has not given back.
struct Balance {
  int opened = 0, closed = 0;
  int textCopies = 0, textCopiesFreed = 0;
  int resbufChains = 0, resbufChainsFreed = 0;
  int selectionSets = 0, selectionSetsFreed = 0;
};

Balance& balance();
std::vector<Entry>& entries();
// The entry of an object or id; null when the host has none.
Entry* entryOf(const AcDbObject* object);
Entry* entryOf(AcDbObjectId id);
AcDbObjectId idOfHandle(const std::string& handle);
// A copy of a text on the runtime's heap, as the module frees it.
char* textCopy(const std::string& text);

// A result buffer on the runtime's heap, and a chain of them whose values
// are given as text (the extended data's reals, shorts and texts), as
// ads_relrb gives them back; freeChain releases a chain and its texts.
resbuf* newBuffer(short type);
resbuf* resultChain(const std::vector<std::pair<short, std::string>>& values);
void freeChain(resbuf* chain);

// Makes the drawing once: the entities of families.dxf and the records
// they use.
void makeDrawing();

}  // namespace abi
