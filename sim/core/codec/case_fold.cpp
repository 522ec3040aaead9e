// Case mapping of the Latin letters, and through it of code-page text.
#include "sim/core/codec/case_fold.h"

#include "sim/core/codec/codepage.h"

namespace sim::codec {
namespace {

// Latin Extended-A pairs its letters: in these runs the upper case stands at
// the even (or, where `oddUpper`, the odd) code and its lower case after it.
struct PairRun {
  char32_t first, last;
  bool oddUpper;
};
const PairRun kPairRuns[] = {
    {0x0100, 0x012F, false}, {0x0132, 0x0137, false}, {0x0139, 0x0148, true},
    {0x014A, 0x0177, false}, {0x0179, 0x017E, true},
};

// Whether `c` is the upper-case letter of a pair run; false when it is in no run.
bool inRun(char32_t c, bool& upper) {
  for (const PairRun& r : kPairRuns)
    if (c >= r.first && c <= r.last) {
      upper = ((c & 1) != 0) == r.oddUpper;
      return true;
    }
  return false;
}

}  // namespace

char32_t upperOf(char32_t c) {
  if (c >= 'a' && c <= 'z') return c - 0x20;
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
  if (c == 0xFF) return 0x0178;
  if (c == 0xB5) return 0x039C;
  if (c == 0x0192) return 0x0191;
  bool upper;
  if (inRun(c, upper) && !upper) return c - 1;
  return c;
}

char32_t lowerOf(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 0x20;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
  if (c == 0x0178) return 0xFF;
  if (c == 0x039C) return 0xB5;
  if (c == 0x0191) return 0x0192;
  bool upper;
  if (inRun(c, upper) && upper) return c + 1;
  return c;
}

namespace {

// Each byte's other case in a code page with a table, worked out once: the
// folds run for every name the editor looks up.
struct FoldTable {
  char upper[256];
  char lower[256];
  char32_t upperCode[256];  // the upper case of each byte's character, in Unicode
};

FoldTable makeFoldTable(int codePage) {
  FoldTable t;
  for (int b = 0; b < 256; ++b) {
    char32_t c = toUnicode(codePage, static_cast<unsigned char>(b));
    char out;
    t.upperCode[b] = upperOf(c);
    t.upper[b] = fromUnicode(codePage, t.upperCode[b], out) ? out : char(b);
    t.lower[b] = fromUnicode(codePage, lowerOf(c), out) ? out : char(b);
  }
  return t;
}

// The table of code page 1250 or 1252; null for any other.
const FoldTable* foldTable(int codePage) {
  if (codePage == 1252) {
    static const FoldTable k1252 = makeFoldTable(1252);
    return &k1252;
  }
  if (codePage == 1250) {
    static const FoldTable k1250 = makeFoldTable(1250);
    return &k1250;
  }
  return nullptr;
}

}  // namespace

char foldUpper(int codePage, char byte) {
  if (const FoldTable* t = foldTable(codePage)) return t->upper[static_cast<unsigned char>(byte)];
  if (!hasTable(codePage)) return byte >= 'a' && byte <= 'z' ? char(byte - 0x20) : byte;
  char out;
  return fromUnicode(codePage, upperOf(toUnicode(codePage, static_cast<unsigned char>(byte))), out) ? out : byte;
}

char foldLower(int codePage, char byte) {
  if (const FoldTable* t = foldTable(codePage)) return t->lower[static_cast<unsigned char>(byte)];
  if (!hasTable(codePage)) return byte >= 'A' && byte <= 'Z' ? char(byte + 0x20) : byte;
  char out;
  return fromUnicode(codePage, lowerOf(toUnicode(codePage, static_cast<unsigned char>(byte))), out) ? out : byte;
}

std::string foldUpper(int codePage, std::string_view bytes) {
  std::string out(bytes);
  const FoldTable* t = foldTable(codePage);
  for (char& b : out) b = t ? t->upper[static_cast<unsigned char>(b)] : foldUpper(codePage, b);
  return out;
}

std::string foldLower(int codePage, std::string_view bytes) {
  std::string out(bytes);
  const FoldTable* t = foldTable(codePage);
  for (char& b : out) b = t ? t->lower[static_cast<unsigned char>(b)] : foldLower(codePage, b);
  return out;
}

int compareCaseBlind(int codePage, std::string_view a, std::string_view b) {
  const FoldTable* t = foldTable(codePage);
  auto upperCode = [&](char c) {
    unsigned char u = static_cast<unsigned char>(c);
    return t ? t->upperCode[u] : upperOf(toUnicode(codePage, u));
  };
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
    char32_t x = upperCode(a[i]);
    char32_t y = upperCode(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

std::string caseBlindKey(int codePage, std::string_view bytes) {
  const FoldTable* t = foldTable(codePage);
  std::string key(bytes.size(), '\0');
  for (size_t i = 0; i < bytes.size(); ++i)
    key[i] = t ? t->upper[static_cast<unsigned char>(bytes[i])] : foldUpper(codePage, bytes[i]);
  return key;
}

}  // namespace sim::codec
