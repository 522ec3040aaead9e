// The save file's records, read alike from text and from binary: each a
// name and a list of typed items, with typed reads that fail on a mismatch.
// Internal to the body decoder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "sim/core/db/acis/acis_body.h"

namespace sim::db::acis {

// One data item of a record. Text files do not tell integers from reals
// or a position from three numbers; binary files do.
struct Item {
  enum Type : uint8_t { kPointer, kInteger, kReal, kText, kWord, kTrue, kFalse, kTriple, kOpen, kClose };
  Type type = kInteger;
  double number = 0;  // kPointer, kInteger, kReal
  std::string text;   // kText, kWord
  Vec3 triple;        // kTriple
};

struct Record {
  std::string name;  // its type, the parts joined with '-' ("plane-surface")
  std::vector<Item> items;
};

struct SaveFile {
  int version = 0;              // 100 times the major release plus the minor one
  bool binary = false;          // read from the binary encoding
  std::vector<Record> records;  // up to the end marker (a header record of ASM files first)
  std::string error;            // why the file could not be read, and where; empty when it was
};

SaveFile parseSatText(std::string_view text);
SaveFile parseSabBytes(const uint8_t* bytes, size_t size);

// Typed reads through one record's items; the first mismatch or a missing
// item sets `ok` to false for good and every later read answers false.
class Fields {
 public:
  explicit Fields(const Record& r) : mRecord(r) {}
  bool pointer(int& index);
  bool number(double& value);
  bool integer(long& value);
  // A position or a vector: one item of a binary file, three of a text one.
  bool triple(Vec3& value);
  // A logical: the words of a text file, the truth tags of a binary one.
  bool flag(const char* falseWord, const char* trueWord, bool& value);
  // One end of a parameter interval: "I" (unbounded) or "F" and a number.
  bool bound();
  // A string of the binary encoding, or a word of the text one.
  bool text(std::string& value);
  bool skip(size_t count = 1);
  bool atPointer() const { return atType(Item::kPointer); }
  bool atNumber() const { return atType(Item::kInteger) || atType(Item::kReal); }
  bool atText() const { return atType(Item::kText); }
  bool ok() const { return mOk; }

 private:
  bool atType(Item::Type t) const { return mOk && mAt < mRecord.items.size() && mRecord.items[mAt].type == t; }
  const Item* next();
  bool fail() { return mOk = false; }

  const Record& mRecord;
  size_t mAt = 0;
  bool mOk = true;
};

}  // namespace sim::db::acis
