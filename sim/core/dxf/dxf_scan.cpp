// The one pass over a DXF file's text: lines found with memchr, codes and
// values split in place, numbers parsed once with from_chars. It checks the
// structure and, while the reader reads, collects the records, the header
// variables and the checks of values the drawing is built from.
#include "sim/core/dxf/dxf_scan.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "sim/core/dxf/dxf_records.h"
#include "sim/platform/system.h"

namespace sim::dxf {

namespace {

constexpr int kLargestCode = 1071;

constexpr ValueKind kindOfCode(int code) {
  if ((code >= 10 && code <= 59) || (code >= 110 && code <= 149) || (code >= 210 && code <= 239) ||
      (code >= 460 && code <= 469) || (code >= 1010 && code <= 1059))
    return ValueKind::Real;
  if ((code >= 60 && code <= 79) || (code >= 170 && code <= 179) || (code >= 270 && code <= 289) ||
      (code >= 370 && code <= 389) || (code >= 400 && code <= 409) || code == 1070)
    return ValueKind::Int16;
  if ((code >= 90 && code <= 99) || (code >= 420 && code <= 429) || (code >= 440 && code <= 459) || code == 1071)
    return ValueKind::Int32;
  if (code >= 160 && code <= 169) return ValueKind::Int64;
  if (code >= 290 && code <= 299) return ValueKind::Bool;
  if (code == 5 || code == 105 || (code >= 310 && code <= 369) || (code >= 390 && code <= 399) ||
      (code >= 480 && code <= 481) || code == 1004 || code == 1005)
    return ValueKind::Handle;
  return ValueKind::Text;
}

// The kinds of every code a file may use, looked up once per group.
struct KindTable {
  ValueKind kinds[kLargestCode + 1];
  constexpr KindTable() : kinds() {
    for (int c = 0; c <= kLargestCode; ++c) kinds[c] = kindOfCode(c);
  }
};
constexpr KindTable kKinds;

// The longest line a drawing may have: longer ones are no value any writer
// makes, and a value is kept whole in one line.
constexpr size_t kMaxLine = 1022;

// Reading more than this is refused: line numbers stay within an int, and
// a drawing this large is no drawing the editor opens.
constexpr size_t kMaxFile = size_t(1) << 30;

// A line of the text without its line feed, or a part of one.
struct View {
  const char* b;
  const char* e;
  bool empty() const { return b == e; }
  size_t size() const { return size_t(e - b); }
  std::string str(size_t max = std::string::npos) const { return std::string(b, std::min(size(), max)); }
  bool is(const char* word) const { return size() == std::strlen(word) && std::memcmp(b, word, size()) == 0; }
  std::string_view view() const { return std::string_view(b, size()); }
};

// A space, tab or carriage return: what a value is trimmed of. One test
// for nearly every character, which lies above them all.
bool isBlank(char c) { return static_cast<unsigned char>(c) <= ' ' && (c == ' ' || c == '\t' || c == '\r'); }

View trimmed(View v) {
  while (v.b < v.e && isBlank(*v.b)) ++v.b;
  while (v.e > v.b && isBlank(v.e[-1])) --v.e;
  return v;
}

// The numbers of a view, parsed as strtoll and strtod parse a whole text.
// Short values go through a buffer on the stack.
template <class F>
bool parseWhole(View v, F parse) {
  if (v.empty()) return false;
  char buf[64];
  std::string big;
  const char* text = buf;
  if (v.size() < sizeof buf) {
    std::memcpy(buf, v.b, v.size());
    buf[v.size()] = 0;
  } else {
    big.assign(v.b, v.size());
    text = big.c_str();
  }
  errno = 0;
  char* end = nullptr;
  bool ok = parse(text, &end);
  return ok && *end == 0;
}

// 64 bits on every platform: long is 32 bits on Windows. Plain numbers,
// nearly all of a drawing's, take the fast road of from_chars; the rest
// are read as strtoll and strtod read them.
bool parseLong(View v, long long& out) {
  if (!v.empty() && v.b[0] != '+') {
    auto r = std::from_chars(v.b, v.e, out);
    if (r.ec == std::errc() && r.ptr == v.e) return true;
  }
  return parseWhole(v, [&](const char* t, char** end) {
    out = std::strtoll(t, end, 10);
    return errno == 0;
  });
}

// Whether the text is a number as DXF writes one: a sign, digits with or
// without a decimal point, and an exponent. What strtod reads beyond that
// (0x10, 0x1p4, inf, nan) is no number of a drawing.
bool dxfNumberForm(View v) {
  const char* p = v.b;
  if (p < v.e && (*p == '+' || *p == '-')) ++p;
  size_t digits = 0;
  for (; p < v.e && *p >= '0' && *p <= '9'; ++p) ++digits;
  if (p < v.e && *p == '.')
    for (++p; p < v.e && *p >= '0' && *p <= '9'; ++p) ++digits;
  if (digits == 0) return false;
  if (p < v.e && (*p == 'e' || *p == 'E')) {
    ++p;
    if (p < v.e && (*p == '+' || *p == '-')) ++p;
    size_t exponent = 0;
    for (; p < v.e && *p >= '0' && *p <= '9'; ++p) ++exponent;
    if (exponent == 0) return false;
  }
  return p == v.e;
}

bool parseReal(View v, double& out) {
  if (!v.empty() && v.b[0] != '+') {
    auto r = std::from_chars(v.b, v.e, out);
    if (r.ec == std::errc() && r.ptr == v.e && std::isfinite(out)) return true;
  }
  if (!dxfNumberForm(v)) return false;
  return parseWhole(v, [&](const char* t, char** end) {
    out = std::strtod(t, end);
    return errno != ERANGE && std::isfinite(out);
  });
}

// A group code: one to four digits nearly always.
bool parseCode(View v, int& code) {
  size_t n = v.size();
  if (n >= 1 && n <= 4) {
    int c = 0;
    size_t i = 0;
    for (; i < n && v.b[i] >= '0' && v.b[i] <= '9'; ++i) c = c * 10 + (v.b[i] - '0');
    if (i == n) {
      code = c;
      return c <= kLargestCode;
    }
  }
  long long c;
  if (!parseLong(v, c) || c < 0 || c > kLargestCode) return false;
  code = int(c);
  return true;
}

ScanResult fail(int line, const std::string& message) {
  ScanResult r;
  r.ok = false;
  r.line = line;
  r.message = message;
  return r;
}

// What the reader collects beside the check: records, header variables and
// the checks of values, whose first fault waits until the structure is
// known to be sound.
class Collector {
 public:
  Collector(DxfFile& file, RecordSink* sink) : mFile(file), mSink(sink) {}

  // Every line: one longer than a value may be is a fault of the values.
  void line(int lineNo, size_t length) {
    if (length > kMaxLine && !mFault.any())
      mFault = Fault{lineNo, "line too long (" + std::to_string(length) + " characters, at most " +
                                 std::to_string(kMaxLine) + ")"};
  }
  // A text of a binary file: as long as a line may be.
  void text(int at, size_t length) {
    if (length > kMaxLine && !mFault.any())
      mFault =
          Fault{at, "text too long (" + std::to_string(length) + " bytes, at most " + std::to_string(kMaxLine) + ")"};
  }
  // A binary chunk of a binary file, as the hexadecimal text a text file
  // holds it in; it stays as long as the file.
  View chunk(const char* bytes, size_t n) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string& hex = mFile.chunks.emplace_back(2 * n, '0');
    char* out = hex.data();
    for (size_t i = 0; i < n; ++i) {
      unsigned char c = static_cast<unsigned char>(bytes[i]);
      *out++ = kHex[c >> 4];
      *out++ = kHex[c & 15];
    }
    return View{hex.data(), hex.data() + hex.size()};
  }

  // A group 0: the end of the record before it.
  void start(View type, int lineNo, int depth) {
    endRecord();
    endVariable();
    mCountsType = type;
    mCountsWatched = type.is("LWPOLYLINE") || type.is("SPLINE") || type.is("LEADER");
    if (type.is("SECTION")) {
      mFile.sections.push_back(Section{});
      mFile.sections.back().line = lineNo;
      mWantName = true;
      mInHeader = false;
      return;
    }
    if (type.is("ENDSEC")) {
      endSection();
      return;
    }
    if (type.is("EOF") || depth == 0 || mFile.sections.empty()) return;
    Section& s = mFile.sections.back();
    Record r;
    r.type = type.view();
    r.line = lineNo;
    r.encoding = &mFile.encoding;
    s.groups.beginRecord();
    s.records.push_back(r);
    mRecord = &s.records.back();
  }

  // Any other group: raw is the value without its line end, value the same
  // trimmed.
  [[gnu::always_inline]] void group(int code, int lineNo, View raw, View value, double number) {
    ++mGroupsInRecord;
    if (mCountsWatched) watch(code, lineNo, number);
    if (code == 999) return;  // a comment
    if (mWantName && code == 2 && !mFile.sections.empty()) {
      named(value.str());
      return;
    }
    if (mRecord) {
      if ((code == 5 && mRecord->type != "DIMSTYLE") || (code == 105 && mRecord->type == "DIMSTYLE")) {
        uint64_t h = 0;
        if (parseHandle(raw.view(), h)) mFile.largestHandle = std::max(mFile.largestHandle, h);
      }
      mRecord->codes |= uint64_t(1) << (unsigned(code) & 63);
      if (code >= 1000) mRecord->extended = true;
      mFile.sections.back().groups.push(code, lineNo, raw.b, raw.size(), number);
      return;
    }
    if (!mInHeader) return;
    Group g;
    g.code = code;
    g.line = lineNo;
    g.value = raw.view();
    g.number = number;
    if (code == 9) {
      endVariable();
      // Only names of variables open one, as "$ACADVER".
      if (!raw.empty() && raw.b[0] == '$') {
        mVariable = value.str();
        mVariableOpen = true;
      }
      return;
    }
    if (mVariableOpen) mValues.push_back(g);
  }

  // The file's end: the last record closed and the text encoding settled
  // from the header.
  Fault finish() {
    mTaking = false;  // a file that ends inside ENTITIES is refused: nothing more is built
    endRecord();
    endVariable();
    settleEncoding();
    return mFault;
  }

 private:
  // The section's name (its first group 2): the ENTITIES section may go to
  // the sink.
  void named(std::string name) {
    Section& s = mFile.sections.back();
    s.name = std::move(name);
    mWantName = false;
    mInHeader = s.name == "HEADER";
    if (s.name == "ENTITIES" && mSink && !mSawEntities) {
      mSawEntities = true;
      settleEncoding();
      mTaking = mSink->takeEntities();
    }
  }

  // The record read is complete: its group count, and the sink's when it
  // takes the section.
  void endRecord() {
    checkCounts();
    if (!mRecord) return;
    Section& s = mFile.sections.back();
    mRecord->groups = s.groups.record();
    mRecord = nullptr;
    if (mTaking) drop(s, mSink->entityRecord(s, s.records.size() - 1));
  }

  // An ENDSEC: the sink takes what it still holds.
  void endSection() {
    if (mFile.sections.empty()) return;
    Section& s = mFile.sections.back();
    if (mTaking) {
      mSink->entitiesEnded(s);
      drop(s, s.records.size());
      mTaking = false;
    }
    if (mInHeader) settleEncoding();
    mInHeader = false;
  }

  // Drops the first `n` records of a section that the sink is done with,
  // and their groups: the sink keeps none or the last.
  static void drop(Section& s, size_t n) {
    if (n == 0) return;
    if (n >= s.records.size()) {
      s.records.clear();
      s.groups.clear();
      return;
    }
    Record last = s.records.back();
    last.groups = s.groups.clear(last.groups);
    s.records.assign(1, last);
  }

  // Text values decode by the header's version and code page.
  void settleEncoding() {
    auto version = mFile.header.find("$ACADVER");
    mFile.encoding.utf8 = version != mFile.header.end() && version->second.s >= "AC1021";
    if (auto it = mFile.header.find("$DWGCODEPAGE"); it != mFile.header.end()) {
      const std::string& cp = it->second.s;
      size_t us = cp.rfind('_');
      if (us != std::string::npos) mFile.encoding.codePage = std::atoi(cp.c_str() + us + 1);
    }
  }

  // Counts the drawing would allocate by, and LWPOLYLINE vertex data that
  // belongs to no vertex.
  void watch(int code, int lineNo, double number) {
    bool isCount = (code == 90 && mCountsType.is("LWPOLYLINE")) ||
                   ((code == 72 || code == 73 || code == 74) && mCountsType.is("SPLINE")) ||
                   (code == 76 && mCountsType.is("LEADER"));
    if (isCount) mCounts.emplace_back(lineNo, (long long)number);
    if (mCountsType.is("LWPOLYLINE")) {
      if (code == 10) mSawVertex = true;
      if ((code == 42 || code == 40 || code == 41) && !mSawVertex && !mFault.any())
        mFault = Fault{lineNo, "LWPOLYLINE vertex data before its first vertex"};
    }
  }

  // The counts of the record that ended against its groups.
  void checkCounts() {
    for (const auto& c : mCounts)
      if ((c.second < 0 || c.second > mGroupsInRecord) && !mFault.any())
        mFault = Fault{c.first, "bad count " + std::to_string(c.second) + " in " + mCountsType.str() + " (it has " +
                                    std::to_string(mGroupsInRecord) + " groups)"};
    mCounts.clear();
    mGroupsInRecord = 0;
    mSawVertex = false;
    mCountsWatched = false;
  }

  // A header variable is typed by the lowest code among its values and
  // takes the last value of that code.
  void endVariable() {
    if (!mVariableOpen) return;
    mVariableOpen = false;
    int lowest = -1;
    for (const Group& g : mValues)
      if (g.code < 1000 && (lowest < 0 || g.code < lowest)) lowest = g.code;
    if (lowest >= 0) {
      auto last = [&](int code) -> const Group* {
        const Group* found = nullptr;
        for (const Group& g : mValues)
          if (g.code == code) found = &g;
        return found;
      };
      HeaderValue h;
      h.line = mValues.front().line;
      const Group* g = last(lowest);
      bool set = true;
      if (lowest <= 9 || lowest >= 100) {
        h.kind = HeaderValue::Text;
        h.s = trimmed(View{g->value.data(), g->value.data() + g->value.size()}).str();
      } else if (lowest == 10) {
        h.kind = HeaderValue::Point;
        const Group* y = last(20);
        const Group* z = last(30);
        h.p = AcGePoint3d(g->real(), y ? y->real() : 0, z ? z->real() : 0);
      } else if (lowest < 40) {
        set = false;  // a point without its x
      } else if (lowest < 60) {
        h.kind = HeaderValue::Real;
        h.r = g->real();
      } else {
        h.kind = HeaderValue::Int;
        h.i = long(std::clamp<long long>(g->integer(), -2147483648LL, 2147483647LL));
      }
      if (set) mFile.header[mVariable] = std::move(h);
    }
    mValues.clear();
  }

  DxfFile& mFile;
  RecordSink* mSink;
  bool mSawEntities = false;
  bool mTaking = false;  // the ENTITIES records go to the sink
  Record* mRecord = nullptr;
  bool mWantName = false;
  bool mInHeader = false;
  // The header variable being read.
  bool mVariableOpen = false;
  std::string mVariable;
  std::vector<Group> mValues;
  // The checks of values: the record's type, its group count, its counts.
  View mCountsType{nullptr, nullptr};
  bool mCountsWatched = false;
  long long mGroupsInRecord = 0;
  bool mSawVertex = false;
  std::vector<std::pair<int, long long>> mCounts;
  Fault mFault;
};

// The structure groups keep to in either encoding: every record inside a
// section, sections closed, EOF last; on the way, the version and the
// collector's records.
class Structure {
 public:
  Structure(ScanResult& r, Collector* collector) : mResult(r), mCollector(collector) {}

  bool sawEof() const { return mSawEof; }
  bool sawSection() const { return mSawSection; }

  // One group; false, with the fault in the result, when it breaks the
  // structure. Nearly every group goes straight to the collector.
  [[gnu::always_inline]] bool group(int code, int at, View raw, View v, double number) {
    if (code == 0 || code == 1 || code == 9) return structural(code, at, raw, v, number);
    ++mResult.pairs;
    if (mCollector) mCollector->group(code, at, raw, v, number);
    return true;
  }

  // The end of the file, at `at`: the result.
  ScanResult end(int at) {
    if (!mSawSection) return fail(at, "not a DXF file (no SECTION)");
    if (!mSawEof) return fail(at, mDepth > 0 ? "truncated: the file ends inside a section" : "truncated: EOF missing");
    mResult.ok = true;
    return mResult;
  }

  bool fault(int at, const std::string& message) {
    mResult = fail(at, message);
    return false;
  }

 private:
  // A group of a code that opens a record, a section or a header variable
  // (0), or may be the version (1 after $ACADVER).
  bool structural(int code, int at, View raw, View v, double number) {
    ++mResult.pairs;
    if (mWantVersion && code == 1) {
      mResult.version = v.str();
      mWantVersion = false;
    }
    if (code == 9) mWantVersion = v.is("$ACADVER");
    if (code != 0) {
      if (mCollector) mCollector->group(code, at, raw, v, number);
      return true;
    }
    if (v.is("SECTION")) {
      if (mDepth > 0) return fault(at, "SECTION inside a section (ENDSEC missing)");
      mDepth = 1;
      mSawSection = true;
    } else if (v.is("ENDSEC")) {
      if (mDepth == 0) return fault(at, "ENDSEC without SECTION");
      mDepth = 0;
    } else if (v.is("EOF")) {
      if (mDepth > 0) return fault(at, "EOF inside a section (ENDSEC missing)");
      mSawEof = true;
    } else if (mDepth == 0) {
      return fault(at, "'" + v.str(40) + "' outside any section");
    }
    if (mCollector) mCollector->start(v, at, mDepth);
    return true;
  }

  ScanResult& mResult;
  Collector* mCollector;
  int mDepth = 0;  // inside a SECTION
  bool mSawEof = false, mSawSection = false, mWantVersion = false;
};

// The sentinel a binary DXF file starts with.
constexpr char kBinarySentinel[] = "AutoCAD Binary DXF\r\n\x1a";  // and a NUL: 22 bytes in all
constexpr size_t kSentinelSize = 22;

// How a binary file writes the value of a group code: a text ending in a
// NUL, a double, an integer of 2, 4 or 8 bytes or of one byte (a flag), a
// chunk of bytes after its count; none for codes of no known type.
enum class BinaryValue { kText, kReal, kInt16, kInt32, kInt64, kByte, kChunk, kNone };

constexpr BinaryValue binaryValueOf(int code) {
  if ((code >= 310 && code <= 319) || code == 1004) return BinaryValue::kChunk;
  if ((code >= 0 && code <= 9) || (code >= 100 && code <= 102) || code == 105 || (code >= 300 && code <= 309) ||
      (code >= 320 && code <= 369) || (code >= 390 && code <= 399) || (code >= 410 && code <= 419) ||
      (code >= 430 && code <= 439) || (code >= 470 && code <= 481) || code == 999 || (code >= 1000 && code <= 1009))
    return BinaryValue::kText;
  switch (kindOfCode(code)) {
    case ValueKind::Real: return BinaryValue::kReal;
    case ValueKind::Int16: return BinaryValue::kInt16;
    case ValueKind::Int32: return BinaryValue::kInt32;
    case ValueKind::Int64: return BinaryValue::kInt64;
    case ValueKind::Bool: return BinaryValue::kByte;
    default: return BinaryValue::kNone;
  }
}

struct BinaryTable {
  BinaryValue values[kLargestCode + 1];
  constexpr BinaryTable() : values() {
    for (int c = 0; c <= kLargestCode; ++c) values[c] = binaryValueOf(c);
  }
};
constexpr BinaryTable kBinary;

// A little-endian number of n bytes.
uint64_t littleEndian(const char* p, size_t n) {
  uint64_t v = 0;
  for (size_t i = n; i-- > 0;) v = v << 8 | static_cast<unsigned char>(p[i]);
  return v;
}

// The pass over a binary file: the same groups as text gives, each at the
// byte offset of its code where a text file gives its line. Codes are two
// bytes from R2000 on; before, one byte, 255 standing before a code of two.
ScanResult binaryPass(std::string_view text, Collector* collector) {
  if (text.size() < kSentinelSize || std::memcmp(text.data(), kBinarySentinel, kSentinelSize) != 0)
    return fail(0, "a bad binary DXF sentinel (not 'AutoCAD Binary DXF', CR LF, Ctrl-Z, NUL)");
  if (text.size() > kMaxFile) return fail(0, "the file is too large to be a drawing");
  ScanResult r;
  Structure structure(r, collector);
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  const char* p = begin + kSentinelSize;
  // The second byte tells the width of the codes: the high byte of a code
  // of two (every code is below 1280), or the first character of the first
  // group's text after a code of one. A first byte of 255 leads a code of
  // two after one of one (no code of two bytes ends in 255).
  bool wide = end - p >= 2 && static_cast<unsigned char>(p[0]) != 255 && static_cast<unsigned char>(p[1]) < 5;
  while (p < end) {
    int at = int(p - begin);
    if (structure.sawEof()) {
      // Writers may pad the file after EOF with NUL bytes.
      if (std::find_if(p, end, [](char c) { return c != 0; }) == end) break;
      return fail(at, "data after EOF");
    }
    int code = 0;
    size_t width = wide ? 2 : static_cast<unsigned char>(*p) == 255 ? 3 : 1;
    if (size_t(end - p) < width) return fail(at, "truncated: a group code is cut short");
    code = wide ? int(littleEndian(p, 2)) : width == 3 ? int(littleEndian(p + 1, 2)) : static_cast<unsigned char>(*p);
    p += width;
    BinaryValue kind = code <= kLargestCode ? kBinary.values[code] : BinaryValue::kNone;
    if (kind == BinaryValue::kNone) return fail(at, "group code " + std::to_string(code) + " of no known value type");
    auto cut = [&] { return fail(at, "truncated: group code " + std::to_string(code) + " has no value"); };
    View value{p, p};
    double number = 0;
    size_t left = size_t(end - p);
    switch (kind) {
      case BinaryValue::kText: {
        const char* nul = static_cast<const char*>(std::memchr(p, 0, left));
        if (!nul) return cut();
        value = View{p, nul};
        if (collector) collector->text(at, value.size());
        p = nul + 1;
        break;
      }
      case BinaryValue::kReal: {
        if (left < 8) return cut();
        uint64_t bits = littleEndian(p, 8);
        std::memcpy(&number, &bits, 8);
        if (!std::isfinite(number))
          return fail(at, "bad value for group code " + std::to_string(code) + " (not a finite number)");
        p += 8;
        break;
      }
      case BinaryValue::kInt16:
        if (left < 2) return cut();
        number = double(int16_t(uint16_t(littleEndian(p, 2))));
        p += 2;
        break;
      case BinaryValue::kInt32:
        if (left < 4) return cut();
        number = double(int32_t(uint32_t(littleEndian(p, 4))));
        p += 4;
        break;
      case BinaryValue::kInt64:
        if (left < 8) return cut();
        number = double(int64_t(littleEndian(p, 8)));
        p += 8;
        break;
      case BinaryValue::kByte:
        if (left < 1) return cut();
        number = static_cast<unsigned char>(*p);
        p += 1;
        break;
      case BinaryValue::kChunk: {
        size_t n = left < 1 ? 0 : static_cast<unsigned char>(*p);
        if (left < 1 || left - 1 < n) return cut();
        if (collector) value = collector->chunk(p + 1, n);
        p += 1 + n;
        break;
      }
      case BinaryValue::kNone: break;
    }
    if (!structure.group(code, at, value, value, number)) return r;
  }
  return structure.end(int(p - begin));
}

// Whether a file is binary DXF: its first bytes are the sentinel's words.
bool isBinary(std::string_view text) { return text.compare(0, 18, "AutoCAD Binary DXF") == 0; }

// Why a file that is not binary is no text to read at all (a NUL byte, a
// size beyond any drawing); an empty result when it may be read.
ScanResult refusedText(std::string_view text) {
  if (const void* nul = text.empty() ? nullptr : std::memchr(text.data(), 0, text.size())) {
    const char* at = static_cast<const char*>(nul);
    int line = 1 + int(std::count(text.data(), at, '\n'));
    return fail(line, "not a text file (a NUL byte)");
  }
  if (text.size() > kMaxFile) return fail(0, "the file is too large to be a drawing");
  return ScanResult();
}

// The lines of a text as getline gives them, without their line feeds; a
// UTF-8 byte-order mark, as some writers put first, is no part of the first.
class Lines {
 public:
  explicit Lines(std::string_view text) : mP(text.data()), mEnd(text.data() + text.size()) {
    if (text.size() >= 3 && std::memcmp(mP, "\xEF\xBB\xBF", 3) == 0) mP += 3;
  }
  // The next line; false at the end.
  bool next(View& line) {
    if (mP >= mEnd) return false;
    const char* nl = static_cast<const char*>(std::memchr(mP, '\n', size_t(mEnd - mP)));
    line = View{mP, nl ? nl : mEnd};
    mP = nl ? nl + 1 : mEnd;
    return true;
  }
  bool atEnd() const { return mP >= mEnd; }

 private:
  const char* mP;
  const char* const mEnd;
};

// The group code a line holds, read fast where it is one to four digits
// after spaces (nearly every code is); `text` is what stands for it, for a
// message. False when the line is no group code.
bool readCodeLine(View line, bool afterEof, int& code, View& text) {
  // Most writers right-align codes in three places: "  0", " 10", "330".
  if (line.size() == 3 && !afterEof) {
    const char* d = line.b;
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (digit(d[2]) && (digit(d[1]) ? digit(d[0]) || d[0] == ' ' : d[1] == ' ' && d[0] == ' ')) {
      auto value = [](char c) { return c == ' ' ? 0 : c - '0'; };  // spaces lead only
      code = value(d[0]) * 100 + value(d[1]) * 10 + (d[2] - '0');
      text = View{d[0] != ' ' ? d : d[1] != ' ' ? d + 1 : d + 2, line.e};
      return true;
    }
  }
  code = 0;
  const char* c = line.b;
  while (c < line.e && *c == ' ') ++c;
  const char* digits = c;
  while (c < line.e && c - digits < 4 && *c >= '0' && *c <= '9') code = code * 10 + (*c++ - '0');
  bool plain = c > digits && code <= kLargestCode && !afterEof && (c == line.e || (*c == '\r' && c + 1 == line.e));
  if (plain) {
    text = View{digits, c};
    return true;
  }
  text = trimmed(line);
  return !text.empty() && parseCode(text, code);
}

// The number a value of a numeric code holds, checked against its code's
// type (0 for other codes); false with the fault at `lineNo` in `fault`.
bool readNumber(int code, View v, int lineNo, double& number, ScanResult& fault) {
  number = 0;
  ValueKind kind = kKinds.kinds[code];
  auto bad = [&](const char* expected) {
    fault = fail(lineNo, "bad value '" + v.str(40) + "' for group code " + std::to_string(code) + " (" + expected +
                             " was expected)");
    return false;
  };
  switch (kind) {
    case ValueKind::Real:
      if (!parseReal(v, number)) return bad("a number");
      break;
    case ValueKind::Int16:
    case ValueKind::Int32:
    case ValueKind::Int64:
    case ValueKind::Bool: {
      long long n;
      double d;
      bool okInt = parseLong(v, n);
      // Some writers put reals where integers belong; a whole real is accepted.
      if (!okInt && parseReal(v, d) && d == std::floor(d) && std::fabs(d) < 9.2e18) {
        okInt = true;
        n = (long long)(d);
      }
      if (!okInt) return bad("an integer");
      if ((kind == ValueKind::Int16 && (n < -32768 || n > 65535)) ||
          (kind == ValueKind::Int32 && (n < -2147483648LL || n > 4294967295LL))) {
        fault = fail(lineNo, "value " + v.str() + " out of range for group code " + std::to_string(code));
        return false;
      }
      number = double(n);
      break;
    }
    default: break;
  }
  return true;
}

// The pass over a text file: a line of a code, a line of its value, each
// group handed to the structure.
ScanResult textPass(std::string_view text, Collector* collector) {
  Lines lines(text);
  View codeLine{nullptr, nullptr}, valueLine{nullptr, nullptr};
  int lineNo = 0;
  ScanResult r;
  Structure structure(r, collector);
  while (lines.next(codeLine)) {
    ++lineNo;
    bool sawEof = structure.sawEof();
    if (collector && !sawEof) collector->line(lineNo, codeLine.size());
    int code = 0;
    View codeText;
    bool isCode = readCodeLine(codeLine, sawEof, code, codeText);
    if (codeText.empty() && lines.atEnd()) break;  // a trailing blank line after EOF
    if (sawEof) {
      if (codeText.empty()) continue;
      return fail(lineNo, "data after EOF");
    }
    if (!isCode)
      return fail(lineNo, structure.sawSection()
                              ? "expected a group code, found '" + codeText.str(40) + "'"
                              : "not a DXF file (expected a group code, found '" + codeText.str(40) + "')");
    if (!lines.next(valueLine)) return fail(lineNo, "truncated: group code " + std::to_string(code) + " has no value");
    ++lineNo;
    if (collector) collector->line(lineNo, valueLine.size());
    View raw = valueLine;
    while (!raw.empty() && raw.e[-1] == '\r') --raw.e;
    // Trimmed here, not by trimmed(): the view stays in registers, where
    // a copy returned and read back whole stalls on its two halves.
    View v = raw;
    while (v.b < v.e && isBlank(*v.b)) ++v.b;
    while (v.e > v.b && isBlank(v.e[-1])) --v.e;
    double number = 0;
    if (!readNumber(code, v, lineNo, number, r)) return r;
    if (!structure.group(code, lineNo, raw, v, number)) return r;
  }
  return structure.end(lineNo);
}

// The pass itself; `collector` is null for the check alone.
ScanResult pass(std::string_view text, Collector* collector) {
  if (isBinary(text)) {
    ScanResult r = binaryPass(text, collector);
    r.binary = true;
    return r;
  }
  if (ScanResult refused = refusedText(text); !refused.message.empty()) return refused;
  return textPass(text, collector);
}

}  // namespace

ValueKind valueKindOf(int code) { return code >= 0 && code <= kLargestCode ? kKinds.kinds[code] : kindOfCode(code); }

ScanResult scanDxf(const std::string& text) { return pass(text, nullptr); }

bool readWholeFile(const std::string& path, FileText& text, std::string& error) {
  text = FileText();
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    error = std::string("cannot open: ") + std::strerror(errno);
    return false;
  }
  // The size first, so that the text is read at once into a buffer of its
  // size; what a file that does not tell it (or grows) holds is read as it
  // comes.
  long size = std::fseek(f, 0, SEEK_END) == 0 ? std::ftell(f) : -1;
  if (std::fseek(f, 0, SEEK_SET) != 0) size = -1;
  bool tooLarge = size > 0 && size_t(size) > kMaxFile;
  if (size > 0 && !tooLarge) {
    text.data.reset(new char[size_t(size)]);
    sim::platform::adviseFilledWhole(text.data.get(), size_t(size));
    text.size = std::fread(text.data.get(), 1, size_t(size), f);
  }
  std::string more;
  char buf[1 << 16];
  for (size_t n; !tooLarge && (n = std::fread(buf, 1, sizeof buf, f)) > 0;) {
    if (more.empty()) more.assign(text.data.get(), text.size);
    more.append(buf, n);
    tooLarge = more.size() > kMaxFile;
  }
  bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed || tooLarge) {
    error = failed ? "cannot read the file" : "the file is too large to be a drawing";
    text = FileText();
    return false;
  }
  if (!more.empty()) {
    text.data.reset(new char[more.size()]);
    std::memcpy(text.data.get(), more.data(), more.size());
    text.size = more.size();
  }
  return true;
}

ScanResult scanDxfFile(const std::string& path, std::string* contents) {
  FileText text;
  std::string error;
  if (!readWholeFile(path, text, error)) return fail(0, error);
  std::string whole(text.view());
  ScanResult r = scanDxf(whole);
  if (contents) *contents = std::move(whole);
  return r;
}
Fault readRecords(DxfFile& file, RecordSink* sink) {
  Collector collector(file, sink);
  file.binary = isBinary(file.text);
  ScanResult scan = pass(file.text, &collector);
  Fault values = collector.finish();
  if (!scan.ok) return Fault{scan.line, scan.message};
  return values;
}

}  // namespace sim::dxf
