// DXF text written again as binary DXF, for tests: the sentinel, then each
// group's code (two bytes from R2000 on; one before, 255 leading a code of
// two) and its value as the code's type stores it. The types are the DXF
// reference's table of group code value types, written out here apart from
// the reader's.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace binary_dxf {

enum class Type { kText, kReal, kInt16, kInt32, kInt64, kBool, kChunk };

inline Type typeOf(int c) {
  auto in = [c](int lo, int hi) { return c >= lo && c <= hi; };
  if (in(310, 319) || c == 1004) return Type::kChunk;
  if (in(10, 59) || in(110, 149) || in(210, 239) || in(460, 469) || in(1010, 1059)) return Type::kReal;
  if (in(60, 79) || in(170, 179) || in(270, 289) || in(370, 389) || in(400, 409) || in(1060, 1070)) return Type::kInt16;
  if (in(90, 99) || in(420, 429) || in(440, 459) || c == 1071) return Type::kInt32;
  if (in(160, 169)) return Type::kInt64;
  if (in(290, 299)) return Type::kBool;
  return Type::kText;
}

inline void little(std::string& out, uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out += char(uint8_t(v >> (8 * i)));
}

// One group: its code in `wide` (two-byte) or narrow form, then its value
// from the text a text file has for it.
inline void group(std::string& out, int code, const std::string& value, bool wide) {
  if (wide) {
    little(out, uint64_t(code), 2);
  } else if (code < 255) {
    out += char(uint8_t(code));
  } else {
    out += char(uint8_t(255));
    little(out, uint64_t(code), 2);
  }
  switch (typeOf(code)) {
    case Type::kText: out += value + '\0'; break;
    case Type::kReal: {
      double d = std::strtod(value.c_str(), nullptr);
      uint64_t u;
      std::memcpy(&u, &d, 8);
      little(out, u, 8);
      break;
    }
    case Type::kInt16: little(out, uint64_t(std::strtoll(value.c_str(), nullptr, 10)), 2); break;
    case Type::kInt32: little(out, uint64_t(std::strtoll(value.c_str(), nullptr, 10)), 4); break;
    case Type::kInt64: little(out, uint64_t(std::strtoll(value.c_str(), nullptr, 10)), 8); break;
    case Type::kBool: out += char(std::strtol(value.c_str(), nullptr, 10) != 0); break;
    case Type::kChunk: {
      std::string bytes;
      for (size_t i = 0; i + 1 < value.size(); i += 2)
        bytes += char(std::strtol(value.substr(i, 2).c_str(), nullptr, 16));
      out += char(uint8_t(bytes.size()));
      out += bytes;
      break;
    }
  }
}

// The sentinel binary files start with.
inline std::string sentinel() { return std::string("AutoCAD Binary DXF\r\n\x1a\0", 22); }

// A text drawing as binary DXF; codes are two bytes wide unless `wide` is
// false. Numbers and the names of group 0 are trimmed as a reader trims
// them; other texts keep their spaces.
inline std::string fromText(const std::string& text, bool wide = true) {
  std::string out = sentinel();
  size_t at = 0;
  auto line = [&](std::string& l) {
    if (at >= text.size()) return false;
    size_t e = text.find('\n', at);
    if (e == std::string::npos) e = text.size();
    l = text.substr(at, e - at);
    at = e + 1;
    while (!l.empty() && l.back() == '\r') l.pop_back();
    return true;
  };
  std::string code, value;
  while (line(code) && line(value)) {
    int c = std::atoi(code.c_str());
    if (typeOf(c) != Type::kText || c == 0) {
      size_t b = value.find_first_not_of(" \t");
      value = b == std::string::npos ? std::string() : value.substr(b);
      while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.pop_back();
    }
    group(out, c, value, wide);
  }
  return out;
}

}  // namespace binary_dxf
