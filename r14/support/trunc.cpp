// C99's trunc, which the compiler calls for std::trunc and the classic
// msvcrt.dll does not have: toward zero, from floor and ceil. Kept apart
// from every header that declares trunc as the runtime's import.
extern "C" {
__declspec(dllimport) double __cdecl floor(double x);
__declspec(dllimport) double __cdecl ceil(double x);

double __cdecl trunc(double x) { return x < 0 ? ceil(x) : floor(x); }
}
