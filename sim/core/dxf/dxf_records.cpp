// The DXF reader's records: values of groups, the groups of a record, text
// in the editor's code page. The pass that makes them is in dxf_scan.cpp.
#include "sim/core/dxf/dxf_records.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "sim/core/codec/codepage.h"
#include "sim/core/dxf/dxf_scan.h"

namespace sim::dxf {

// ---- values ----------------------------------------------------------------------

namespace {

// A real truncated toward zero, kept within the range of long long.
long long boundedInteger(double d) {
  if (!(d == d)) return 0;
  if (d >= 9.2e18) return LLONG_MAX;
  if (d <= -9.2e18) return LLONG_MIN;
  return (long long)d;
}

bool numberKind(ValueKind k) {
  return k == ValueKind::Real || k == ValueKind::Int16 || k == ValueKind::Int32 || k == ValueKind::Int64 ||
         k == ValueKind::Bool;
}

// Whether each code a file may use carries a number, looked up once: every
// value read asks.
class NumberCodes {
 public:
  NumberCodes() {
    for (int c = 0; c < kCodes; ++c) mNumber[c] = numberKind(valueKindOf(c));
  }
  bool operator()(int code) const { return code >= 0 && code < kCodes ? mNumber[code] : numberKind(valueKindOf(code)); }

 private:
  static constexpr int kCodes = 1072;  // 0 to 1071, the codes a file may have
  bool mNumber[kCodes];
};
const NumberCodes numberCode;

// The text of a value, null-terminated for strtod and strtoll (a value is
// one line: it fits the buffer, cut otherwise).
struct ValueText {
  char text[1024];
  explicit ValueText(std::string_view v) {
    size_t n = std::min(v.size(), sizeof text - 1);
    std::memcpy(text, v.data(), n);
    text[n] = 0;
  }
};

}  // namespace

double Group::real() const {
  if (numberCode(code)) return number;
  // A text value read as far as it is a number, as strtod reads it.
  ValueText t(value);
  double d = std::strtod(t.text, nullptr);
  return std::isfinite(d) ? d : 0;
}

long long Group::integer() const {
  if (numberCode(code)) return boundedInteger(number);
  ValueText t(value);
  char* end = nullptr;
  errno = 0;
  long long n = std::strtoll(t.text, &end, 10);
  // Some writers put whole reals where integers belong.
  if (end && (*end == '.' || *end == 'e' || *end == 'E')) n = boundedInteger(std::strtod(t.text, nullptr));
  return n;
}

bool parseHandle(std::string_view value, uint64_t& handle) {
  size_t b = 0, e = value.size();
  while (b < e && (value[b] == ' ' || value[b] == '\t')) ++b;
  while (e > b && (value[e - 1] == ' ' || value[e - 1] == '\t' || value[e - 1] == '\r')) --e;
  if (b == e || e - b > 16) return false;
  uint64_t h = 0;
  for (size_t i = b; i < e; ++i) {
    char c = value[i];
    int digit = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'a' && c <= 'f' ? c - 'a' + 10
                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                       : -1;
    if (digit < 0) return false;
    h = h * 16 + uint64_t(digit);
  }
  handle = h;
  return true;
}

std::string spelledHandle(uint64_t handle) {
  char buf[16];
  size_t n = 0;
  do {
    buf[sizeof buf - 1 - n++] = "0123456789ABCDEF"[handle & 15];
    handle >>= 4;
  } while (handle);
  return std::string(buf + sizeof buf - n, n);
}

namespace {

// The Unicode escape \U+XXXX that DXF writers use for characters outside
// the file's code page.
bool unicodeEscapeAt(const std::string& s, size_t i, unsigned& cp) {
  if (i + 7 > s.size() || s[i] != '\\' || (s[i + 1] != 'U' && s[i + 1] != 'u') || s[i + 2] != '+') return false;
  cp = 0;
  for (size_t k = i + 3; k < i + 7; ++k) {
    char c = s[k];
    if (!std::isxdigit((unsigned char)c)) return false;
    cp = cp * 16 + unsigned(std::isdigit((unsigned char)c) ? c - '0' : std::toupper((unsigned char)c) - 'A' + 10);
  }
  return true;
}

}  // namespace

// Whether a character is a control character (C0, DEL or C1): none may
// reach a tip, a listing, a picture or the terminal as what it is.
bool isControlCharacter(char32_t u) { return u < 0x20 || (u >= 0x7f && u < 0xa0); }

// The same of a byte of the editor's code page (where five bytes of
// Windows-1252 stand for C1 characters).
bool isControl(char c) {
  return isControlCharacter(sim::codec::toUnicode(sim::codec::kAnsiCodePage, static_cast<unsigned char>(c)));
}

std::string decodeText(std::string_view raw, const TextEncoding& enc) {
  std::string s(raw);
  if (!s.empty() && s.back() == '\r') s.pop_back();
  // Plain ASCII without escapes, as nearly every name is, stays as it is.
  bool plain = true;
  for (char c : s) {
    if (c >= 0x20 && c < 0x7f && c != '\\') continue;  // printable ASCII, the code page's as it is
    if ((unsigned char)c >= 0x80 || c == '\\' || isControl(c)) {
      plain = false;
      break;
    }
  }
  if (plain) return s;
  s = enc.utf8 ? sim::codec::fromUtf8(sim::codec::kAnsiCodePage, s)
               : sim::codec::recode(enc.codePage, sim::codec::kAnsiCodePage, s);
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    unsigned cp;
    // \U+ and exactly four hex digits, whatever follows ("\U+00B0C" is a
    // degree sign and C); an escape of fewer digits is text as typed.
    if (unicodeEscapeAt(s, i, cp)) {
      out += isControlCharacter(cp)
                 ? std::string("?")
                 : sim::codec::fromUnicode(sim::codec::kAnsiCodePage, std::u32string(1, char32_t(cp)));
      i += 7;
    } else {
      out += isControl(s[i]) ? '?' : s[i];
      ++i;
    }
  }
  return out;
}

// ---- records ----------------------------------------------------------------------

const Group* Record::find(int code, size_t from) const {
  if (!mayHave(code)) return nullptr;
  for (size_t i = from; i < groups.size(); ++i)
    if (groups[i].code == code) return &groups[i];
  return nullptr;
}

const Group* Record::findIn(std::string_view subclass, int code) const {
  for (size_t i = 0; i < groups.size(); ++i)
    if (groups[i].code == 100 && groups[i].value == subclass) return find(code, i + 1);
  return nullptr;
}

double Record::real(int code, double fallback) const {
  const Group* g = find(code);
  return g ? g->real() : fallback;
}

long Record::integer(int code, long fallback) const {
  const Group* g = find(code);
  return g ? long(std::clamp<long long>(g->integer(), LONG_MIN, LONG_MAX)) : fallback;
}

std::string Record::text(int code, const std::string& fallback) const {
  const Group* g = find(code);
  if (!g) return fallback;
  static const TextEncoding plain;
  return decodeText(g->value, encoding ? *encoding : plain);
}

// One walk for the three: a point is looked for in nearly every entity.
void Record::coordinates(int code, const Group* (&found)[3]) const {
  found[0] = found[1] = found[2] = nullptr;
  bool wanted[3] = {mayHave(code), mayHave(code + 10), mayHave(code + 20)};
  if (!(wanted[0] || wanted[1] || wanted[2])) return;
  int missing = int(wanted[0]) + int(wanted[1]) + int(wanted[2]);
  for (const Group& g : groups) {
    unsigned step = unsigned(g.code - code);  // 0, 10 or 20 for the three
    if (step > 20 || step % 10 != 0 || found[step / 10]) continue;
    found[step / 10] = &g;
    if (--missing == 0) return;
  }
}

AcGePoint3d Record::point(int code, const AcGePoint3d& fallback) const {
  const Group* c[3];
  coordinates(code, c);
  if (!c[0] && !c[1]) return fallback;
  return AcGePoint3d(c[0] ? c[0]->real() : fallback.x, c[1] ? c[1]->real() : fallback.y,
                     c[2] ? c[2]->real() : fallback.z);
}

AcGeVector3d Record::vector(int code, const AcGeVector3d& fallback) const {
  const Group* c[3];
  coordinates(code, c);
  if (!c[0] && !c[1] && !c[2]) return fallback;
  return AcGeVector3d(c[0] ? c[0]->real() : 0, c[1] ? c[1]->real() : 0, c[2] ? c[2]->real() : 0);
}

int Record::lineOf(int code) const {
  const Group* g = find(code);
  return g ? g->line : line;
}

void GroupStore::grow() {
  // Blocks twice as large as the one before, up to some 64,000 groups; a
  // record larger than half of that takes one twice its size.
  size_t record = mUsed - mRecordStart;
  size_t capacity = std::max(std::min(2 * std::max<size_t>(mCapacity, 512), size_t(1) << 16), 2 * (record + 1));
  std::unique_ptr<Slot[]> block(new Slot[capacity]);
  for (size_t i = 0; i < record; ++i) new (&block[i]) Group(last()[mRecordStart + i]);
  mBlocks.push_back(std::move(block));
  mCapacity = capacity;
  mUsed = record;
  mRecordStart = 0;
}

GroupSpan GroupStore::clear(GroupSpan keep) {
  if (mBlocks.empty()) return GroupSpan();
  // The last block stays, the others go; `keep`, the last record read, lies
  // in the last block.
  std::unique_ptr<Slot[]> block = std::move(mBlocks.back());
  mBlocks.clear();
  static_assert(std::is_trivially_copyable_v<Group> && std::is_trivially_destructible_v<Group>);
  // Forward, one at a time: the groups only ever move toward the start.
  for (size_t i = 0; i < keep.size(); ++i) {
    Group g = keep[i];
    new (&block[i]) Group(g);
  }
  mBlocks.push_back(std::move(block));
  mUsed = keep.size();
  mRecordStart = mUsed;
  return GroupSpan(last(), keep.size());
}

const Section* DxfFile::section(const std::string& name) const {
  for (const Section& s : sections)
    if (s.name == name) return &s;
  return nullptr;
}

}  // namespace sim::dxf
