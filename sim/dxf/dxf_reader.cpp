// Reading a DXF drawing: the structural scan, the guard for dxflib, the
// records and the drawing built from them.
#include "sim/dxf/dxf_reader.h"

#include <sys/mman.h>
#include <unistd.h>

#include "sim/dxf/dxf_build.h"
#include "sim/dxf/dxf_records.h"
#include "sim/dxf/dxf_scan.h"
#include "sim/world.h"

namespace sim::dxf {

std::string ReadResult::handleOf(AcDbObjectId id) const {
  auto it = handles.find(id.asOldId());
  return it == handles.end() ? std::string() : it->second;
}

std::string ReadResult::describeFault(const std::string& path) const {
  return line > 0 ? path + ":" + std::to_string(line) + ": " + message : path + ": " + message;
}

namespace {

std::unordered_map<intptr_t, AcDbObjectId>& drawingBlocks() {
  static auto& m = *new std::unordered_map<intptr_t, AcDbObjectId>();  // outlives static destruction
  return m;
}

[[maybe_unused]] const bool registered = (sim::onReset([] { drawingBlocks().clear(); }), true);

ReadResult refused(int line, const std::string& message) {
  ReadResult r;
  r.line = line;
  r.message = message;
  return r;
}

// The stages after the scan, for a file whose text is `text`.
ReadResult readChecked(const std::string& path, const std::string& text, const std::string& version) {
  if (Fault f = guardForDxflib(text); f.any()) return refused(f.line, f.message);
  DxfFile file;
  if (Fault f = collectRecords(path, file); f.any()) return refused(f.line, f.message);
  ReadResult result;
  result.version = version;
  buildDrawing(file, result);
  return result;
}

}  // namespace

AcDbObjectId drawnWith(AcDbObjectId dimension) {
  auto it = drawingBlocks().find(dimension.asOldId());
  return it == drawingBlocks().end() ? AcDbObjectId() : it->second;
}

void setDrawnWith(AcDbObjectId dimension, AcDbObjectId block) { drawingBlocks()[dimension.asOldId()] = block; }

ReadResult readDxfFile(const std::string& path) {
  std::string text;
  ScanResult scan = scanDxfFile(path, &text);
  if (!scan.ok) return refused(scan.line, scan.message);
  return readChecked(path, text, scan.version);
}

ReadResult readDxfText(const std::string& text) {
  ScanResult scan = scanDxf(text);
  if (!scan.ok) return refused(scan.line, scan.message);
  // dxflib reads files only: the text goes into an anonymous memory file.
  int fd = memfd_create("dxf", MFD_CLOEXEC);
  if (fd < 0) return refused(0, "cannot make a memory file");
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n <= 0) {
      close(fd);
      return refused(0, "cannot write a memory file");
    }
    done += size_t(n);
  }
  ReadResult r = readChecked("/proc/self/fd/" + std::to_string(fd), text, scan.version);
  close(fd);
  return r;
}

}  // namespace sim::dxf
