// The DXF reader's first stage: the file's text split in one pass into
// records, one per object of the file (a table record, an entity, an
// object), each with its groups and the lines they stand on, and the header
// variables. Values stay where they are in the text; numbers are parsed
// once, by the pass that checks them. Internal to the reader.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "host/acge.h"
#include "sim/core/codec/input_fault.h"
#include "sim/core/dxf/dxf_scan.h"

namespace sim::dxf {

// One group: its code, the line of its value (in a binary file, the byte
// offset of the group), the value as the file has it (without its line
// end; a binary file's chunk as hexadecimal text) and, for a group of a
// number code, its number.
struct Group {
  int code = 0;
  int line = 0;
  std::string_view value;
  double number = 0;

  // The value as a real and as an integer (truncated toward zero, kept in
  // range); a text value is parsed as far as it reads as a number.
  double real() const;
  long long integer() const;
};

// How text values of the file are encoded.
struct TextEncoding {
  bool utf8 = false;  // AC1021 and later
  int codePage = 1252;
};

// Consecutive groups of one record, held by its section.
class GroupSpan {
 public:
  GroupSpan() = default;
  GroupSpan(const Group* begin, size_t size) : mBegin(begin), mSize(size) {}
  const Group* begin() const { return mBegin; }
  const Group* end() const { return mBegin + mSize; }
  const Group* data() const { return mBegin; }
  size_t size() const { return mSize; }
  bool empty() const { return mSize == 0; }
  const Group& operator[](size_t i) const { return mBegin[i]; }

 private:
  const Group* mBegin = nullptr;
  size_t mSize = 0;
};

// The groups of one object, from its group 0 to the next.
class Record {
 public:
  std::string_view type;  // the value of group 0
  int line = 0;           // the line of that value
  GroupSpan groups;
  const TextEncoding* encoding = nullptr;

  const Group* find(int code, size_t from = 0) const;
  // The first group with the code after the subclass marker (group 100 with
  // that name); null when either is missing.
  const Group* findIn(std::string_view subclass, int code) const;
  bool has(int code) const { return find(code) != nullptr; }
  // Values of the first group with the code; `fallback` when there is none.
  double real(int code, double fallback = 0) const;
  long integer(int code, long fallback = 0) const;
  std::string text(int code, const std::string& fallback = std::string()) const;
  // The point of codes code, code + 10, code + 20 (z may be missing).
  AcGePoint3d point(int code, const AcGePoint3d& fallback = AcGePoint3d()) const;
  AcGeVector3d vector(int code, const AcGeVector3d& fallback) const;
  // The line of the first group with the code, else the record's line.
  int lineOf(int code) const;
  // The first groups of codes code, code + 10 and code + 20 (null where
  // missing), found in one walk.
  void coordinates(int code, const Group* (&found)[3]) const;

  // Bit c % 64 for every code c it has: most codes looked for are missing.
  uint64_t codes = 0;
  bool mayHave(int code) const { return (codes >> (unsigned(code) & 63)) & 1; }
  // Whether it has a group of code 1000 or above (extended data): few do.
  bool extended = false;
};

// Text of the file in the editor's code page, with \U+XXXX escapes resolved
// and every control character (U+0000 to U+001F, U+007F to U+009F, raw or
// escaped) shown as "?".
std::string decodeText(std::string_view raw, const TextEncoding& encoding);
// A hexadecimal handle; false when the value is not one.
bool parseHandle(std::string_view value, uint64_t& handle);
// A handle as the editor spells it: hexadecimal, capitals, no leading zeros.
std::string spelledHandle(uint64_t handle);

// The groups of a section's records in blocks that never move, so that a
// record read keeps its groups where they are while more are read (and
// nothing is copied as the section grows). A record's groups stay together:
// one that outgrows its block moves to a block of its own.
class GroupStore {
 public:
  // The next groups are a new record's.
  void beginRecord() { mRecordStart = mUsed; }
  // A group, written field by field where it stands (a copy of a whole
  // group made just before stalls the copy on the write it waits for).
  void push(int code, int line, const char* value, size_t size, double number) {
    if (mUsed == mCapacity) grow();
    Group* g = new (&mBlocks.back()[mUsed++]) Group;
    g->code = code;
    g->line = line;
    g->value = std::string_view(value, size);
    g->number = number;
  }
  // The groups of the record being read.
  GroupSpan record() const {
    return mBlocks.empty() ? GroupSpan() : GroupSpan(last() + mRecordStart, mUsed - mRecordStart);
  }
  // Forgets every group; with `keep` (the last record read), that record's
  // groups stay, moved to the start, and the answer is where they are now.
  GroupSpan clear(GroupSpan keep = GroupSpan());

 private:
  // Room for groups, left unwritten until a group is put there.
  struct Slot {
    alignas(Group) unsigned char bytes[sizeof(Group)];
  };
  void grow();
  const Group* last() const { return std::launder(reinterpret_cast<const Group*>(mBlocks.back().get())); }
  std::vector<std::unique_ptr<Slot[]>> mBlocks;
  size_t mCapacity = 0;  // of the last block
  size_t mUsed = 0;      // in the last block
  size_t mRecordStart = 0;
};

// A section of the file: its name, its records in file order and their
// groups.
struct Section {
  std::string name;
  int line = 0;
  std::vector<Record> records;
  GroupStore groups;
};

// A header variable, typed by the lowest group code it has: a text (codes 0
// to 9 and from 100), a point (10, 20, 30), a real (40 to 59) or an
// integer (60 to 99).
struct HeaderValue {
  enum Kind { Int, Real, Point, Text } kind = Int;
  long i = 0;
  double r = 0;
  AcGePoint3d p;
  std::string s;
  int line = 0;  // the line of the variable's first value
};

// A file read: its text, every record's groups, the sections and the
// header. Records point into the file: it is not copied.
struct DxfFile {
  FileText storage;       // the text when the file holds it itself
  std::string_view text;  // what was read
  bool binary = false;    // binary DXF: groups stand at byte offsets, not lines
  // The binary chunks of a binary file as hexadecimal text, as a text file
  // holds them; their groups' values point here.
  std::deque<std::string> chunks;
  std::map<std::string, HeaderValue> header;
  std::vector<Section> sections;
  TextEncoding encoding;
  uint64_t largestHandle = 0;  // of the handles the file gives its objects

  DxfFile() = default;
  DxfFile(const DxfFile&) = delete;
  DxfFile& operator=(const DxfFile&) = delete;
  // The first section of that name; null when there is none.
  const Section* section(const std::string& name) const;
};

// What takes the records of the file's ENTITIES section as they are read
// (the drawing, built as the file is read), so that they need not all be
// held at once.
class RecordSink {
 public:
  virtual ~RecordSink() = default;
  // The first ENTITIES section begins, every section before it read:
  // whether the sink takes its records.
  virtual bool takeEntities() = 0;
  // Record `index` of the section is complete. The answer: how many of the
  // section's first records the sink is done with, which are then dropped.
  virtual size_t entityRecord(Section& section, size_t index) = 0;
  // The section ends: the sink takes what it still holds.
  virtual void entitiesEnded(Section& section) = 0;
};

// The pass over `file.text` (ASCII or binary DXF): the structural check, then the checks of
// values the drawing would be built wrongly from (lines too long for a
// value, counts that do not fit their record, vertex data before a vertex),
// collecting records and header variables on the way; the ENTITIES records
// go to `sink` when it takes them. A fault of the structure is reported
// before a fault of the values, wherever they stand.
Fault readRecords(DxfFile& file, RecordSink* sink = nullptr);

}  // namespace sim::dxf
