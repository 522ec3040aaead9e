// The platform-neutral codecs: the code-page tables against what Windows'
// MultiByteToWideChar gives (recorded under Wine), case folding against
// Windows' CharUpperA and CharLowerA in code page 1252, and the UTF-8 and
// UTF-16 decoders on malformed input.
#include <gtest/gtest.h>

#include <string>

#include "sim/core/codec/case_fold.h"
#include "sim/core/codec/codepage.h"
#include "sim/core/codec/input_fault.h"
#include "sim/core/codec/unicode.h"

namespace {

using namespace sim::codec;

// Bytes 0x80 to 0x9F of code page 1252 as Windows maps them: the five the
// code page leaves undefined are the C1 controls of the same number.
const char16_t kWindows1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                       0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                       0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                       0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

TEST(CodePage, MapsBytesAsWindowsDoes) {
  for (int b = 0; b < 256; ++b) {
    char32_t want = b >= 0x80 && b < 0xA0 ? char32_t(kWindows1252High[b - 0x80]) : char32_t(b);
    EXPECT_EQ(toUnicode(1252, static_cast<unsigned char>(b)), want) << std::hex << b;
  }
  struct Case {
    unsigned char byte;
    char32_t c;
  };
  // Code page 1250 (Central European), where it differs from 1252.
  for (const Case& c : {Case{0x81, 0x0081}, Case{0x83, 0x0083}, Case{0x88, 0x0088}, Case{0x98, 0x0098},
                        Case{0x8C, 0x015A}, Case{0xA3, 0x0141}, Case{0xC8, 0x010C}, Case{0xFF, 0x02D9}})
    EXPECT_EQ(toUnicode(1250, c.byte), c.c) << std::hex << int(c.byte);
  // Every byte survives a round trip through Unicode in both code pages.
  for (int cp : {1252, 1250})
    for (int b = 0; b < 256; ++b) {
      char back = 0;
      ASSERT_TRUE(fromUnicode(cp, toUnicode(cp, static_cast<unsigned char>(b)), back)) << cp << " " << b;
      EXPECT_EQ(static_cast<unsigned char>(back), b) << cp;
    }
}

TEST(CodePage, ConvertsTextAndMarksWhatIsMissing) {
  EXPECT_EQ(toUtf8(1252, "caf\xe9 \x80 \x81"), "caf\xc3\xa9 \xe2\x82\xac \xc2\x81");
  bool complete = true;
  EXPECT_EQ(fromUnicode(1252, U"\u00e9\u4e2d\u0141", &complete), "\xe9??");
  EXPECT_FALSE(complete);
  // Bytes that are not UTF-8 are taken as the code page's already.
  EXPECT_EQ(fromUtf8(1252, "\xc3\xa9 \xe9 \xe2\x82\xac \xe4\xb8\xad"), "\xe9 \xe9 \x80 ?");
  // A Polish name from a 1250 drawing in the editor's 1252: the letters 1252
  // lacks become '?', the others keep their characters.
  EXPECT_EQ(recode(1250, 1252, "\xa3\xf3\x64\x9f"), "?\xf3\x64?");
  EXPECT_EQ(recode(1252, 1252, "\x81\x9d"), "\x81\x9d");
}

// CharUpperA and CharLowerA of each byte of code page 1252, as Windows
// gives them: besides ASCII, the accented letters, S, Z and OE with caron
// or ligature, and y with diaeresis, whose capital is 0x9F. The micro sign,
// the sharp s and the florin have no capital in the code page and stay.
TEST(CaseFold, FollowsCodePage1252AsWindowsDoes) {
  for (int b = 0; b < 256; ++b) {
    int upper = b, lower = b;
    if ((b >= 'a' && b <= 'z') || (b >= 0xE0 && b <= 0xFE && b != 0xF7)) upper = b - 0x20;
    if ((b >= 'A' && b <= 'Z') || (b >= 0xC0 && b <= 0xDE && b != 0xD7)) lower = b + 0x20;
    if (b == 0x9A || b == 0x9C || b == 0x9E) upper = b - 0x10;
    if (b == 0x8A || b == 0x8C || b == 0x8E) lower = b + 0x10;
    if (b == 0xFF) upper = 0x9F;
    if (b == 0x9F) lower = 0xFF;
    EXPECT_EQ(static_cast<unsigned char>(foldUpper(1252, char(b))), upper) << std::hex << b;
    EXPECT_EQ(static_cast<unsigned char>(foldLower(1252, char(b))), lower) << std::hex << b;
  }
  EXPECT_EQ(foldLower(1252,
                      "M\xd6"
                      "BEL"),
            "m\xf6"
            "bel");
  EXPECT_EQ(foldUpper(1250, "\xb3\xf3\x64\x9f"), "\xa3\xd3\x44\x8f") << "l with stroke, o acute, d, z acute";
  // Code page 932 has no table: its lead bytes (0x81 to 0x9F, 0xE0 to 0xFC)
  // and everything but ASCII letters stay.
  EXPECT_EQ(foldUpper(932, "a\xe0\x9f\xe9z"), "A\xe0\x9f\xe9Z");
  EXPECT_EQ(foldLower(932, "A\xc0\x8aZ"), "a\xc0\x8az");
}

TEST(CaseFold, OrdersNamesCaseBlindInUnicode) {
  EXPECT_EQ(compareCaseBlind(1252, "Alpha", "ALPHA"), 0);
  EXPECT_EQ(compareCaseBlind(1252,
                             "m\xf6"
                             "bel",
                             "M\xd6"
                             "BEL"),
            0);
  EXPECT_LT(compareCaseBlind(1252, "alpha", "Beta"), 0);
  EXPECT_LT(compareCaseBlind(1252, "Ab", "abc"), 0);
  EXPECT_LT(compareCaseBlind(1252, "Alpha", "_x"), 0) << "upper-cased, 'A' comes before '_'";
  // The euro sign is U+20AC: after every Latin-1 letter, though its byte is lower.
  EXPECT_LT(compareCaseBlind(1252, "\xe9", "\x80"), 0);
}

TEST(Unicode, DecodesWellFormedUtf8Only) {
  struct Case {
    const char* bytes;
    bool ok;
    char32_t c;
  };
  for (const Case& c : {Case{"A", true, 'A'}, Case{"\xc3\xa9", true, 0xE9}, Case{"\xe2\x82\xac", true, 0x20AC},
                        Case{"\xf0\x9f\x98\x80", true, 0x1F600}, Case{"\xf4\x8f\xbf\xbf", true, 0x10FFFF},
                        Case{"\xc0\x80", false, 0}, Case{"\xe0\x80\x80", false, 0}, Case{"\xed\xa0\x80", false, 0},
                        Case{"\xf4\x90\x80\x80", false, 0}, Case{"\xf5\x80\x80\x80", false, 0}, Case{"\x80", false, 0},
                        Case{"\xe2\x82", false, 0}, Case{"\xe2\x28\xac", false, 0}}) {
    std::string text = c.bytes;
    size_t pos = 0;
    char32_t got = 0;
    EXPECT_EQ(nextUtf8(text, pos, got), c.ok) << text;
    if (c.ok) {
      EXPECT_EQ(got, c.c) << text;
      EXPECT_EQ(pos, text.size()) << text;
      std::string again;
      appendUtf8(again, got);
      EXPECT_EQ(again, text);
    } else {
      EXPECT_EQ(pos, 0u) << text;
    }
  }
}

TEST(Unicode, DecodesUtf16InEitherByteOrder) {
  std::u16string units = u"a\u00e9\u20ac";
  appendUtf16(units, 0x1F600);
  std::string le, be;
  for (char16_t u : units) {
    le += char(u & 0xFF);
    le += char(u >> 8);
    be += char(u >> 8);
    be += char(u & 0xFF);
  }
  std::string out;
  ASSERT_TRUE(utf16ToUtf8(le, false, out));
  EXPECT_EQ(out, "a\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80");
  ASSERT_TRUE(utf16ToUtf8(be, true, out));
  EXPECT_EQ(out, "a\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80");
  EXPECT_FALSE(utf16ToUtf8(std::string("a\0\x00\xd8z\0", 6), false, out)) << "a high surrogate alone";
  EXPECT_EQ(out, "a") << "the text before the fault";
  EXPECT_FALSE(utf16ToUtf8(std::string("\x00\xdc", 2), false, out)) << "a low surrogate alone";
  EXPECT_FALSE(utf16ToUtf8(std::string("a\0b", 3), false, out)) << "an odd byte";
}

}  // namespace

// A fault is told the same way whatever the input: with its file and line
// when it has them, a byte offset in binary input, control characters of
// the message shown as "?".
TEST(InputFault, TellsWhereAndWhat) {
  struct Case {
    std::string file;
    int line;
    bool binary;
    std::string told;
  };
  for (const Case& c :
       {Case{"a.dxf", 12, false, "a.dxf:12: bad \"?[2J\""}, Case{"a.dxf", 0, false, "a.dxf: bad \"?[2J\""},
        Case{"b.dxf", 80, true, "b.dxf: byte 80: bad \"?[2J\""}, Case{"", 4, false, "line 4: bad \"?[2J\""},
        Case{"", 0, false, "bad \"?[2J\""}}) {
    sim::Fault f(c.line, "bad \"\x1b[2J\"");
    f.file = c.file;
    f.binary = c.binary;
    EXPECT_TRUE(f.any());
    EXPECT_EQ(f.describe(), c.told);
  }
  EXPECT_FALSE(sim::Fault().any());
}
