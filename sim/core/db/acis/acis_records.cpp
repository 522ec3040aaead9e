// Reading the save file's records from text and from binary into one form.
// Hostile input is expected: every count is checked against what is left,
// and a malformed file ends with a reason instead of a record.
#include "sim/core/db/acis/acis_records.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace sim::db::acis {
namespace {

// Records that end the model data: the end marker, and the history that may
// follow the model.
bool endsModel(const std::string& name) { return name.rfind("End-of-", 0) == 0 || name.rfind("Begin-of-", 0) == 0; }

SaveFile failed(SaveFile& f, const std::string& why) {
  f.error = why;
  f.records.clear();
  return std::move(f);
}

// What a reader finds next in a record.
enum class Step { kItem, kEnd, kBad };

// The records after the header up to the end marker, from a reader's
// atEnd(), recordName() and next(). They are all there when the header
// counts as many, or (a count of 0) when the end marker closes them.
template <class Reader>
SaveFile readRecords(Reader& in, SaveFile& file, long count) {
  bool ended = false;
  while (!ended && !in.atEnd()) {
    Record r;
    std::string at = " (record " + std::to_string(file.records.size()) + ")";
    if (!in.recordName(r.name)) return failed(file, "a bad record name" + at);
    if ((ended = endsModel(r.name))) break;
    Item it;
    for (Step s; (s = in.next(it)) != Step::kEnd; it = Item()) {
      if (s == Step::kBad) return failed(file, "a bad item in the " + r.name + " record" + at);
      r.items.push_back(std::move(it));
    }
    file.records.push_back(std::move(r));
  }
  if (!(count > 0 ? file.records.size() >= size_t(count) : ended))
    return failed(file, "the save file is cut short after record " + std::to_string(long(file.records.size()) - 1));
  return std::move(file);
}

// ---- text ------------------------------------------------------------------------

class TextReader {
 public:
  explicit TextReader(std::string_view text) : mText(text) {}

  SaveFile read() {
    SaveFile file;
    long header[4];
    for (long& h : header)
      if (!integerToken(h)) return failed(file, "no save-file header");
    if (header[0] < 1 || header[0] > 1000000) return failed(file, "a bad save-file version");
    file.version = int(header[0]);
    // Release 1 files (R14's 106) have that line alone. Later ones follow
    // it with the product, the modeller's version and the date, each
    // counted, and a line of the units and tolerances: a record's name
    // starts with a letter, a count with a digit or '@'.
    skipSpace();
    if (file.version >= 200 || startsCount()) {
      for (int i = 0; i < 3; ++i)
        if (!countedString()) return failed(file, "bad save-file header strings");
      for (int i = 0; i < 3; ++i) {
        Item unused;
        if (!item(unused) || (unused.type != Item::kReal && unused.type != Item::kInteger))
          return failed(file, "bad save-file header numbers");
      }
    }
    return readRecords(*this, file, header[1]);
  }

  bool atEnd() {
    skipSpace();
    return mAt >= mText.size();
  }

  Step next(Item& it) {
    skipSpace();
    if (mAt < mText.size() && mText[mAt] == '#') {
      ++mAt;
      return Step::kEnd;
    }
    return item(it) ? Step::kItem : Step::kBad;
  }

  // A record's name, after its optional sequence number ("-12").
  bool recordName(std::string& name) {
    std::string_view t = token();
    if (t.size() > 1 && t[0] == '-' && std::isdigit((unsigned char)t[1])) t = token();
    if (t.empty() || t.size() > 200) return false;
    for (char c : t)
      if (!std::isalnum((unsigned char)c) && c != '_' && c != '-') return false;
    name.assign(t);
    return true;
  }

 private:
  void skipSpace() {
    while (mAt < mText.size() && std::isspace((unsigned char)mText[mAt])) ++mAt;
  }

  bool startsCount() const {
    return mAt < mText.size() && (mText[mAt] == '@' || std::isdigit((unsigned char)mText[mAt]));
  }

  // The characters up to white space or a record's end.
  std::string_view token() {
    skipSpace();
    size_t b = mAt;
    while (mAt < mText.size() && !std::isspace((unsigned char)mText[mAt]) && mText[mAt] != '#') ++mAt;
    return mText.substr(b, mAt - b);
  }

  static bool parseNumber(std::string_view t, double& v, bool& whole) {
    if (t.empty() || t.size() > 64) return false;
    char buf[72];
    std::memcpy(buf, t.data(), t.size());
    buf[t.size()] = 0;
    char* end = nullptr;
    v = std::strtod(buf, &end);
    if (end != buf + t.size() || !std::isfinite(v)) return false;
    whole = t.find_first_of(".eE") == std::string_view::npos;
    return true;
  }

  bool integerToken(long& v) {
    double d;
    bool whole;
    if (!parseNumber(token(), d, whole) || !whole || std::fabs(d) > 2e9) return false;
    v = long(d);
    return true;
  }

  // "@n text" or "n text": n characters after one separator.
  bool countedString() {
    skipSpace();
    if (mAt < mText.size() && mText[mAt] == '@') ++mAt;
    long n;
    if (!integerToken(n) || n < 0) return false;
    if (n == 0) return true;
    if (mAt >= mText.size() || size_t(n) + 1 > mText.size() - mAt) return false;
    mAt += size_t(n) + 1;
    return true;
  }

  bool item(Item& it) {
    skipSpace();
    if (mAt >= mText.size()) return false;
    char c = mText[mAt];
    if (c == '{' || c == '}') {
      ++mAt;
      it.type = c == '{' ? Item::kOpen : Item::kClose;
      return true;
    }
    if (c == '@') {
      ++mAt;
      long n;
      if (!integerToken(n) || n < 0) return false;
      if (n > 0) {
        if (mAt >= mText.size() || size_t(n) + 1 > mText.size() - mAt) return false;
        it.text.assign(mText.substr(mAt + 1, size_t(n)));
        mAt += size_t(n) + 1;
      }
      it.type = Item::kText;
      return true;
    }
    std::string_view t = token();
    if (t.empty()) return false;
    if (t[0] == '$') {
      double d;
      bool whole;
      if (!parseNumber(t.substr(1), d, whole) || !whole || d < -1 || d > 2e9) return false;
      it.type = Item::kPointer;
      it.number = d;
      return true;
    }
    bool whole;
    if (parseNumber(t, it.number, whole)) {
      it.type = whole ? Item::kInteger : Item::kReal;
      return true;
    }
    it.type = Item::kWord;
    it.text.assign(t);
    return true;
  }

  std::string_view mText;
  size_t mAt = 0;
};

// ---- binary -----------------------------------------------------------------------

// The data types a binary file tags its items with.
enum Tag : uint8_t {
  kByte = 1,
  kChar = 2,
  kShort = 3,
  kLong = 4,
  kFloat = 5,
  kDouble = 6,
  kShortString = 7,
  kString = 8,
  kLongString = 9,
  kTrueTag = 10,
  kFalseTag = 11,
  kPointerTag = 12,
  kNameEnd = 13,   // the last part of a record's name
  kNamePart = 14,  // a part followed by more
  kSubtypeOpen = 15,
  kSubtypeClose = 16,
  kTerminator = 17,
  kLiteralString = 18,  // counted in four bytes (a transform's matrix, as its text)
  kPosition = 19,
  kVector = 20,
  kEnum = 21,
  kUnitVector = 22,
  kDouble2 = 23,  // another real, as ASM files have
};

class BinaryReader {
 public:
  BinaryReader(const uint8_t* b, size_t n) : mBytes(b), mSize(n) {}

  SaveFile read() {
    SaveFile file;
    static const char* const kMagics[] = {"ACIS BinaryFile", "ASM BinaryFile4"};
    bool known = false;
    for (const char* m : kMagics)
      if (mSize >= 15 && std::memcmp(mBytes, m, 15) == 0) known = true;
    if (!known) return failed(file, "not a binary save file");
    mAt = 15;
    file.binary = true;
    int32_t header[4];
    for (int32_t& h : header)
      if (!int32(h)) return failed(file, "short save-file header");
    if (header[0] < 1 || header[0] > 1000000) return failed(file, "a bad save-file version");
    file.version = header[0];
    for (int i = 0; i < 6; ++i) {  // product, version, date; units and tolerances
      Item unused;
      uint8_t tag;
      if (!item(unused, tag)) return failed(file, "bad save-file header");
    }
    return readRecords(*this, file, header[1]);
  }

  bool atEnd() const { return mAt >= mSize; }

  Step next(Item& it) {
    uint8_t tag = 0;
    if (!item(it, tag)) return Step::kBad;
    return tag == kTerminator ? Step::kEnd : Step::kItem;
  }

  // A record's name: its parts, the last one tagged apart.
  bool recordName(std::string& name) {
    while (true) {
      if (!has(2)) return false;
      uint8_t tag = mBytes[mAt++];
      if (tag != kNameEnd && tag != kNamePart) return false;
      std::string part;
      if (!chars(mBytes[mAt++], part) || part.empty()) return false;
      if (!name.empty()) name += '-';
      name += part;
      if (name.size() > 200) return false;
      if (tag == kNameEnd) return true;
    }
  }

 private:
  bool has(size_t n) const { return n <= mSize - mAt; }
  bool int32(int32_t& v) {
    if (!has(4)) return false;
    uint32_t u = uint32_t(mBytes[mAt]) | uint32_t(mBytes[mAt + 1]) << 8 | uint32_t(mBytes[mAt + 2]) << 16 |
                 uint32_t(mBytes[mAt + 3]) << 24;
    std::memcpy(&v, &u, 4);
    mAt += 4;
    return true;
  }
  bool float64(double& v) {
    if (!has(8)) return false;
    uint64_t u = 0;
    for (int i = 7; i >= 0; --i) u = u << 8 | mBytes[mAt + size_t(i)];
    std::memcpy(&v, &u, 8);
    mAt += 8;
    return std::isfinite(v);
  }
  bool chars(size_t n, std::string& s) {
    if (!has(n)) return false;
    s.assign(reinterpret_cast<const char*>(mBytes + mAt), n);
    mAt += n;
    return true;
  }

  bool item(Item& it, uint8_t& tag) {
    if (!has(1)) return false;
    tag = mBytes[mAt++];
    switch (tag) {
      case kByte:
      case kChar:
        if (!has(1)) return false;
        it.type = Item::kInteger;
        it.number = tag == kChar ? double(int8_t(mBytes[mAt])) : double(mBytes[mAt]);
        ++mAt;
        return true;
      case kShort: {
        if (!has(2)) return false;
        it.type = Item::kInteger;
        it.number = double(int16_t(uint16_t(mBytes[mAt] | mBytes[mAt + 1] << 8)));
        mAt += 2;
        return true;
      }
      case kLong:
      case kEnum:
      case kPointerTag: {
        int32_t v;
        if (!int32(v)) return false;
        it.type = tag == kPointerTag ? Item::kPointer : Item::kInteger;
        it.number = v;
        return !(tag == kPointerTag && v < -1);
      }
      case kFloat: {
        if (!has(4)) return false;
        uint32_t u = uint32_t(mBytes[mAt]) | uint32_t(mBytes[mAt + 1]) << 8 | uint32_t(mBytes[mAt + 2]) << 16 |
                     uint32_t(mBytes[mAt + 3]) << 24;
        float f;
        std::memcpy(&f, &u, 4);
        mAt += 4;
        it.type = Item::kReal;
        it.number = f;
        return std::isfinite(it.number);
      }
      case kDouble:
      case kDouble2: it.type = Item::kReal; return float64(it.number);
      case kShortString:
      case kNameEnd:
      case kNamePart:
        if (!has(1)) return false;
        it.type = Item::kText;
        return chars(mBytes[mAt++], it.text);
      case kString: {
        if (!has(2)) return false;
        size_t n = size_t(mBytes[mAt]) | size_t(mBytes[mAt + 1]) << 8;
        mAt += 2;
        it.type = Item::kText;
        return chars(n, it.text);
      }
      case kLongString:
      case kLiteralString: {
        int32_t n;
        if (!int32(n) || n < 0) return false;
        it.type = Item::kText;
        return chars(size_t(n), it.text);
      }
      case kTrueTag: it.type = Item::kTrue; return true;
      case kFalseTag: it.type = Item::kFalse; return true;
      case kSubtypeOpen: it.type = Item::kOpen; return true;
      case kSubtypeClose: it.type = Item::kClose; return true;
      case kTerminator: return true;
      case kPosition:
      case kVector:
      case kUnitVector:
        it.type = Item::kTriple;
        return float64(it.triple.x) && float64(it.triple.y) && float64(it.triple.z);
      default: return false;
    }
  }

  const uint8_t* mBytes;
  size_t mSize;
  size_t mAt = 0;
};

}  // namespace

SaveFile parseSatText(std::string_view text) { return TextReader(text).read(); }

SaveFile parseSabBytes(const uint8_t* bytes, size_t size) {
  if (!bytes) size = 0;
  return BinaryReader(bytes, size).read();
}

// ---- typed reads --------------------------------------------------------------------

const Item* Fields::next() {
  if (!mOk || mAt >= mRecord.items.size()) {
    mOk = false;
    return nullptr;
  }
  return &mRecord.items[mAt++];
}

bool Fields::pointer(int& index) {
  const Item* it = next();
  if (!it || it->type != Item::kPointer) return fail();
  index = int(it->number);
  return true;
}

bool Fields::number(double& value) {
  const Item* it = next();
  if (!it || (it->type != Item::kReal && it->type != Item::kInteger)) return fail();
  value = it->number;
  return true;
}

bool Fields::integer(long& value) {
  const Item* it = next();
  if (!it || it->type != Item::kInteger || std::fabs(it->number) > 2147483647.0) return fail();
  value = long(it->number);
  return true;
}

bool Fields::triple(Vec3& value) {
  if (atType(Item::kTriple)) {
    value = next()->triple;
    return true;
  }
  return number(value.x) && number(value.y) && number(value.z);
}

bool Fields::flag(const char* falseWord, const char* trueWord, bool& value) {
  const Item* it = next();
  if (!it) return false;
  switch (it->type) {
    case Item::kTrue: value = true; return true;
    case Item::kFalse: value = false; return true;
    case Item::kInteger:  // an enumeration: its index among the two words
      if (it->number != 0 && it->number != 1) return fail();
      value = it->number == 1;
      return true;
    case Item::kWord:
    case Item::kText:
      if (it->text == falseWord) {
        value = false;
        return true;
      }
      if (it->text == trueWord) {
        value = true;
        return true;
      }
      return fail();
    default: return fail();
  }
}

bool Fields::bound() {
  bool finite = false;
  if (!flag("I", "F", finite)) return false;
  double unused;
  return !finite || number(unused);
}

bool Fields::text(std::string& value) {
  const Item* it = next();
  if (!it || (it->type != Item::kText && it->type != Item::kWord)) return fail();
  value = it->text;
  return true;
}

bool Fields::skip(size_t count) {
  for (size_t i = 0; i < count; ++i)
    if (!next()) return false;
  return true;
}

}  // namespace sim::db::acis
