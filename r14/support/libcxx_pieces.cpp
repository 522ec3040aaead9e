// The pieces of libc++ that live in its compiled library rather than in its
// headers, for the R14 build, which links no libc++: whole numbers and
// reals as text (std::to_string) and reals with a given precision
// (std::to_chars), written over the C runtime's printf as the standard
// defines them. msvcrt.dll's printf writes three exponent digits, and its
// own words for infinities and NaNs; the text here is the standard's.
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The standard's exponent: at least two digits ("e+05", not "e+005").
size_t trimExponent(char* text, size_t n) {
  char* e = static_cast<char*>(std::memchr(text, 'e', n));
  if (!e || size_t(e - text) + 4 >= n || (e[1] != '+' && e[1] != '-') || e[2] != '0') return n;
  std::memmove(e + 2, e + 3, n - size_t(e + 3 - text));
  return n - 1;
}

std::string printed(const char* format, ...) {
  char buf[400];
  va_list ap;
  va_start(ap, format);
  int n = std::vsnprintf(buf, sizeof buf, format, ap);
  va_end(ap);
  if (n < 0 || size_t(n) >= sizeof buf) return std::string();
  return std::string(buf, trimExponent(buf, size_t(n)));
}

std::string real(double v) {
  if (std::isnan(v)) return std::signbit(v) ? "-nan" : "nan";
  if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
  return printed("%f", v);
}

}  // namespace

namespace std {
inline namespace __1 {

string to_string(int v) { return printed("%d", v); }
string to_string(unsigned v) { return printed("%u", v); }
string to_string(long v) { return printed("%ld", v); }
string to_string(unsigned long v) { return printed("%lu", v); }
string to_string(long long v) { return printed("%I64d", v); }
string to_string(unsigned long long v) { return printed("%I64u", v); }
string to_string(float v) { return real(v); }
string to_string(double v) { return real(v); }
string to_string(long double v) { return real(double(v)); }

to_chars_result to_chars(char* first, char* last, double value, chars_format fmt, int precision) {
  const char* format = fmt == chars_format::fixed        ? "%.*f"
                       : fmt == chars_format::scientific ? "%.*e"
                       : fmt == chars_format::general    ? "%.*g"
                                                         : nullptr;
  if (!format || last < first) return {last, errc::invalid_argument};
  std::string text;
  if (std::isnan(value))
    text = std::signbit(value) ? "-nan" : "nan";
  else if (std::isinf(value))
    text = value < 0 ? "-inf" : "inf";
  else
    text = printed(format, precision < 0 ? 6 : precision, value);
  if (text.empty() || text.size() > size_t(last - first)) return {last, errc::value_too_large};
  std::memcpy(first, text.data(), text.size());
  return {first + text.size(), errc()};
}

}  // namespace __1
}  // namespace std
