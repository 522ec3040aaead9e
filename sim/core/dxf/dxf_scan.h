// Structural check of a DXF file, ASCII or binary: every group code is a
// number (of a known value type, in a binary file), every value is there
// and fits its code's type, the sections are closed and the file ends with
// EOF. Errors name the line, or in a binary file the byte offset of the
// group. The reader runs the same pass while it collects the file's
// records (sim/core/dxf/dxf_records.h).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "host/hostapi.h"
#include "sim/core/codec/input_fault.h"

namespace sim::dxf {

// The check's answer: its fault (in a binary file at the byte offset of
// the group), and what it saw of a sound file. `binary` is said either way.
struct ScanResult : Fault {
  bool ok = false;
  std::string version;  // $ACADVER when present
  long pairs = 0;
};

// Checks DXF text held in memory.
HOSTAPI ScanResult scanDxf(const std::string& text);
// Reads and checks a file; an unreadable file is a fault at line 0.
HOSTAPI ScanResult scanDxfFile(const std::string& path, std::string* contents = nullptr);

// The kind of value a group code carries.
enum class ValueKind { Text, Real, Int16, Int32, Int64, Bool, Handle };
HOSTAPI ValueKind valueKindOf(int code);

// A file's whole text in a buffer of its own.
struct FileText {
  std::unique_ptr<char[]> data;
  size_t size = 0;
  std::string_view view() const { return std::string_view(data.get(), size); }
};

// Reads a whole file; false with the reason in `error` when it cannot be
// read or is larger than a drawing can be.
HOSTAPI bool readWholeFile(const std::string& path, FileText& text, std::string& error);

}  // namespace sim::dxf
