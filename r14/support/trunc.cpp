// C99's trunc and nearbyint, which the compiler calls for std::trunc and
// std::nearbyint and the classic msvcrt.dll does not have: from floor and
// ceil. Kept apart from every header that declares them as the runtime's
// imports.
extern "C" {
__declspec(dllimport) double __cdecl floor(double x);
__declspec(dllimport) double __cdecl ceil(double x);

double __cdecl trunc(double x) { return x < 0 ? ceil(x) : floor(x); }

// To the nearest whole number, halves to the even one (the default
// rounding); a zero keeps the sign of x.
double __cdecl nearbyint(double x) {
  if (!(x < 4503599627370496.0 && x > -4503599627370496.0)) return x;  // whole already (2^52), or not a number
  double f = floor(x);
  double d = x - f;  // exact below 2^52
  bool odd = f - 2 * floor(f / 2) != 0;
  if (d > 0.5 || (d == 0.5 && odd)) f += 1;
  if (f == 0) return x < 0 ? -0.0 : 0.0;
  return f;
}
}
