// Fuzz target: arbitrary bytes as a DXF file must be accepted or refused
// with a line number, never crash the reader.
#include <cstddef>
#include <cstdint>
#include <string>

#include "sim/dxf/dxf_scan.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  sim::dxf::ScanResult r = sim::dxf::scanDxf(text);
  if (!r.ok && r.message.empty()) __builtin_trap();
  return 0;
}
