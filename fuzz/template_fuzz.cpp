// Fuzz target: arbitrary bytes as a tip template file (see templateHolds):
// read with its problems said, evaluated for a few entities, never a crash,
// a hang or memory that grows without end.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/template_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!vistrel::fuzz::templateHolds(std::string(reinterpret_cast<const char*>(data), size))) __builtin_trap();
  return 0;
}
