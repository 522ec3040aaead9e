// How a fault in outside input is told.
#include "sim/core/codec/input_fault.h"

namespace sim {

std::string Fault::describe() const {
  std::string shown = message;
  for (char& c : shown)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  std::string where;
  if (line > 0) where = binary ? "byte " + std::to_string(line) : std::to_string(line);
  if (file.empty()) return line > 0 ? (binary ? where : "line " + where) + ": " + shown : shown;
  if (line <= 0) return file + ": " + shown;
  return file + (binary ? ": " : ":") + where + ": " + shown;
}

}  // namespace sim
