// A fault in outside input (a drawing, a registry file, a script): the file,
// the line and what is wrong there. Readers of every format answer with it,
// so that every refusal reads the same way.
#pragma once

#include <string>
#include <utility>

#include "host/hostapi.h"

namespace sim {

// Where outside input was refused and why; no fault while the message is
// empty.
struct Fault {
  Fault() = default;
  Fault(int line, std::string message) : line(line), message(std::move(message)) {}

  std::string file;     // empty: input that is no file (text in memory)
  int line = 0;         // 1-based; 0: the input as a whole
  bool binary = false;  // binary input: `line` is the byte offset
  std::string message;  // what is wrong there

  bool any() const { return !message.empty(); }
  // "FILE:LINE: message", "FILE: byte N: message" in binary input, "FILE:
  // message" without a line; without a file "line N: message". The message
  // may quote the input: its control characters are shown as "?", never
  // sent to a terminal as they are.
  HOSTAPI std::string describe() const;
};

}  // namespace sim
