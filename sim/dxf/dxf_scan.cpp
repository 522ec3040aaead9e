// The structural DXF check.
#include "sim/dxf/dxf_scan.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace sim::dxf {

ValueKind valueKindOf(int code) {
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

namespace {

std::string trimmed(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return std::string();
  size_t e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

// 64 bits on every platform: long is 32 bits on Windows.
bool parseLong(const std::string& s, long long& out) {
  if (s.empty()) return false;
  errno = 0;
  char* end = nullptr;
  long long v = std::strtoll(s.c_str(), &end, 10);
  if (errno != 0 || *end != 0) return false;
  out = v;
  return true;
}

bool parseReal(const std::string& s, double& out) {
  if (s.empty()) return false;
  errno = 0;
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  if (errno == ERANGE || *end != 0 || !std::isfinite(v)) return false;
  out = v;
  return true;
}

ScanResult fail(int line, const std::string& message) {
  ScanResult r;
  r.ok = false;
  r.line = line;
  r.message = message;
  return r;
}

}  // namespace

ScanResult scanDxf(const std::string& text) {
  if (text.compare(0, 21, "AutoCAD Binary DXF\r\n\x1a") == 0)
    return fail(1, "binary DXF is not supported; save the drawing as ASCII DXF");
  if (text.find('\0') != std::string::npos) {
    size_t nul = text.find('\0');
    int line = 1;
    for (size_t i = 0; i < nul; ++i)
      if (text[i] == '\n') ++line;
    return fail(line, "not a text file (a NUL byte)");
  }
  std::istringstream in(text);
  std::string codeLine, valueLine;
  int lineNo = 0;
  ScanResult r;
  int depth = 0;  // inside a SECTION
  bool sawEof = false, sawSection = false, wantVersion = false;
  while (std::getline(in, codeLine)) {
    ++lineNo;
    std::string codeText = trimmed(codeLine);
    if (codeText.empty() && in.peek() == EOF) break;  // a trailing blank line after EOF
    if (sawEof) {
      if (codeText.empty()) continue;
      return fail(lineNo, "data after EOF");
    }
    long long code;
    if (!parseLong(codeText, code) || code < 0 || code > 1071)
      return fail(lineNo, sawSection ? "expected a group code, found '" + codeText.substr(0, 40) + "'"
                                     : "not a DXF file (expected a group code, found '" + codeText.substr(0, 40) + "')");
    if (!std::getline(in, valueLine)) return fail(lineNo, "truncated: group code " + std::to_string(code) + " has no value");
    ++lineNo;
    ++r.pairs;
    std::string value = valueLine;
    if (!value.empty() && value.back() == '\r') value.pop_back();
    std::string v = trimmed(value);
    switch (valueKindOf(int(code))) {
      case ValueKind::Real: {
        double d;
        if (!parseReal(v, d))
          return fail(lineNo, "bad value '" + v.substr(0, 40) + "' for group code " + std::to_string(code) +
                                  " (a number was expected)");
        break;
      }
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
        if (!okInt)
          return fail(lineNo, "bad value '" + v.substr(0, 40) + "' for group code " + std::to_string(code) +
                                  " (an integer was expected)");
        ValueKind k = valueKindOf(int(code));
        if (k == ValueKind::Int16 && (n < -32768 || n > 65535))
          return fail(lineNo, "value " + v + " out of range for group code " + std::to_string(code));
        if (k == ValueKind::Int32 && (n < -2147483648LL || n > 4294967295LL))
          return fail(lineNo, "value " + v + " out of range for group code " + std::to_string(code));
        break;
      }
      default: break;
    }
    if (wantVersion && code == 1) {
      r.version = v;
      wantVersion = false;
    }
    if (code == 9) wantVersion = v == "$ACADVER";
    if (code == 0) {
      if (v == "SECTION") {
        if (depth > 0) return fail(lineNo, "SECTION inside a section (ENDSEC missing)");
        depth = 1;
        sawSection = true;
      } else if (v == "ENDSEC") {
        if (depth == 0) return fail(lineNo, "ENDSEC without SECTION");
        depth = 0;
      } else if (v == "EOF") {
        if (depth > 0) return fail(lineNo, "EOF inside a section (ENDSEC missing)");
        sawEof = true;
      } else if (depth == 0) {
        return fail(lineNo, "'" + v.substr(0, 40) + "' outside any section");
      }
    }
  }
  if (!sawSection) return fail(lineNo, "not a DXF file (no SECTION)");
  if (!sawEof) return fail(lineNo, depth > 0 ? "truncated: the file ends inside a section" : "truncated: EOF missing");
  r.ok = true;
  return r;
}

ScanResult scanDxfFile(const std::string& path, std::string* contents) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return fail(0, std::string("cannot open: ") + std::strerror(errno));
  std::ostringstream ss;
  ss << in.rdbuf();
  std::string text = ss.str();
  ScanResult r = scanDxf(text);
  if (contents) *contents = std::move(text);
  return r;
}

}  // namespace sim::dxf
