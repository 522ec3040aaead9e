// Reading a DXF drawing: the file read whole, one pass into records (with
// the structural check), the drawing built from them.
#include "sim/core/dxf/dxf_reader.h"

#include "sim/core/db/database.h"
#include "sim/core/dxf/dxf_build.h"
#include "sim/core/dxf/dxf_records.h"
#include "sim/core/dxf/dxf_scan.h"

namespace sim::dxf {

ReadEntity EntityList::operator[](size_t i) const {
  ReadEntity e;
  e.id = mIds[i];
  e.handle = handleOf(e.id);
  e.type = mTypeNames[mTypes[i]];
  return e;
}

std::string EntityList::handleOf(AcDbObjectId id) const {
  auto it = mHandles.find(id.asOldId());
  if (it != mHandles.end()) return it->second;
  return id.isNull() ? std::string() : spelledHandle(sim::db::handleOf(id));
}

size_t EntityList::add(AcDbObjectId id, std::string_view type) {
  // Entities of one kind come in runs: the last kind is tried first.
  uint32_t t = mTypes.empty() ? 0 : mTypes.back();
  if (t >= mTypeNames.size() || mTypeNames[t] != type) {
    auto it = mTypeIndex.find(std::string(type));
    if (it == mTypeIndex.end()) {
      it = mTypeIndex.emplace(std::string(type), uint32_t(mTypeNames.size())).first;
      mTypeNames.emplace_back(type);
    }
    t = it->second;
  }
  mIds.push_back(id);
  mTypes.push_back(t);
  return mIds.size() - 1;
}

void EntityList::noteHandle(AcDbObjectId id, const std::string& handle) {
  if (id.isNull()) return;
  if (handle == spelledHandle(sim::db::handleOf(id))) {
    if (!mHandles.empty()) mHandles.erase(id.asOldId());
  } else {
    mHandles[id.asOldId()] = handle;
  }
}

std::string ReadResult::describeFault(const std::string& path) const {
  Fault told = *this;
  told.file = path;
  return told.describe();
}

namespace {

// A result that refuses the file for a fault on a line.
ReadResult refused(int line, const std::string& message) {
  ReadResult r;
  r.line = line;
  r.message = message;
  return r;
}

// Reads a file whose text `file` holds: the drawing is built while the
// pass reads, and a fault of the file's structure or values is the one
// reported before any the building met.
ReadResult readText(DxfFile& file) {
  ReadResult result;
  DrawingBuilder builder(file, result);
  if (Fault f = readRecords(file, &builder); f.any()) {
    ReadResult r = refused(f.line, f.message);
    r.binary = file.binary;
    return r;
  }
  result.ok = builder.finish();
  result.binary = file.binary;
  return result;
}

}  // namespace

ReadResult readDxfFile(const std::string& path) {
  DxfFile file;
  std::string error;
  ReadResult result;
  if (!readWholeFile(path, file.storage, error)) {
    result = refused(0, error);
  } else {
    file.text = file.storage.view();
    result = readText(file);
  }
  result.file = path;
  return result;
}

ReadResult readDxfText(const std::string& text) {
  DxfFile file;
  file.text = text;
  return readText(file);
}

}  // namespace sim::dxf
