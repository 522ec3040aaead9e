// The Windows .reg text format, read and written the same way by both
// builds: "Windows Registry Editor Version 5.00" and "REGEDIT4" files, in
// UTF-16 (either byte order, with its byte-order mark), UTF-8 or, for
// REGEDIT4, the ANSI code page. Names and texts in the registry are bytes of
// the ANSI code page; the text types written as hex(1), hex(2) and hex(7)
// hold UTF-16LE in version 5.00, as regedit writes them, and the code
// page's bytes in REGEDIT4.
//
// Reading turns the text into a list of changes without touching any store,
// so that a caller can refuse the whole file before applying any of it.
// Writing reads a tree through RegTreeReader, so that the substitute's
// store and the real registry are written by the same code and give the
// same bytes for the same tree.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/hostapi.h"
#include "sim/core/codec/input_fault.h"

namespace sim::codec {

// The predefined root keys a .reg text may name.
enum class RegRoot { CurrentUser, LocalMachine };
HOSTAPI const char* regRootName(RegRoot root);

// Windows allows this many levels of keys below a root.
constexpr size_t kRegMaxDepth = 512;
// The longest name of one key level, in characters.
constexpr size_t kRegMaxKeyName = 255;
// The longest value name, in characters.
constexpr size_t kRegMaxValueName = 16383;

// One change a .reg text asks for, with the line that asks for it.
struct RegChange {
  enum Kind { CreateKey, DeleteKey, SetValue, DeleteValue } kind;
  int line;
  RegRoot root;
  std::string path;  // levels separated by backslashes; empty: the root
  std::string name;  // the value's name; empty: the default value
  uint32_t type = 0;
  std::vector<unsigned char> data;
};

// Reads a whole .reg text (the file's bytes, with or without a byte-order
// mark) into its changes, in file order; false with the first fault (its
// line; the caller names the file).
HOSTAPI bool parseRegText(std::string_view bytes, std::vector<RegChange>& changes, Fault& fault);

// One stored value as a writer reads it.
struct RegEntry {
  std::string name;
  uint32_t type = 0;
  std::vector<unsigned char> data;
};

// A store as the writer walks it. Paths are as in RegChange.
class RegTreeReader {
 public:
  virtual ~RegTreeReader() = default;
  virtual bool exists(RegRoot root, const std::string& path) = 0;
  virtual std::vector<std::string> subkeys(RegRoot root, const std::string& path) = 0;
  virtual std::vector<RegEntry> values(RegRoot root, const std::string& path) = 0;
};

// A subtree to write.
struct RegSubtree {
  RegRoot root;
  std::string path;
};

// The text of a file that holds what it names.
struct RegText {
  std::string text;
  // False when the file could not be read back as it was written: a key or
  // value name holds a line break, or a key lies deeper than kRegMaxDepth.
  bool faithful = true;
  std::string why;
};

// Writes the version 5.00 text of the subtrees, one after the other: each
// key a line "[ROOT\path]" followed by its values and a blank line,
// parents before children. Subkeys and values are in case-blind order of
// their names, whatever order the store gives them in, so the same tree
// gives the same bytes on every store. With `withParents` the keys above a
// subtree are written first, without their values, as a file of the whole
// registry holds them. A subtree that does not exist is left out.
HOSTAPI RegText writeRegText(RegTreeReader& store, const std::vector<RegSubtree>& subtrees, bool withParents);

}  // namespace sim::codec
