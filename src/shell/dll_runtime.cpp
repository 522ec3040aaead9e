// The DLL's own start-up for the build the real editor loads (the
// Microsoft C++ ABI, against the editor's C runtime, msvcrt.dll): the entry
// point that runs the C++ initialisers before DllMain and the registered
// exit functions after it, the module's own atexit table, operator new and
// delete on the runtime's heap (text the editor allocates is freed with
// the same runtime), and the marker the compiler asks for when floating
// point is used. No thread-local storage: a DLL loaded with LoadLibrary
// before Vista cannot have any.
#if defined(VISTREL_R14)

#include "host/win32.h"
#include "shell/initialisers.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved);

// The runtime's heap and abort, declared here rather than through its
// stdlib.h, which declares atexit as the runtime's own import: this file
// defines the module's.
extern "C" {
__declspec(dllimport) void* __cdecl malloc(size_t size);
__declspec(dllimport) void* __cdecl realloc(void* p, size_t size);
__declspec(dllimport) void __cdecl free(void* p);
__declspec(dllimport) __declspec(noreturn) void __cdecl abort(void);
}

extern "C" {
// Tells the linker that floating point is used; its value is the runtime's.
int _fltused = 0x9875;
}

namespace {

typedef initialisers::Function InitFunction;

// Exit functions registered by the initialisers (static destructors), run
// last first at process detach.
InitFunction* exitFunctions = nullptr;
size_t exitCount = 0;
size_t exitCapacity = 0;

void runExitFunctions() {
  while (exitCount > 0) exitFunctions[--exitCount]();
  free(exitFunctions);
  exitFunctions = nullptr;
  exitCapacity = 0;
}

}  // namespace

// The module's atexit: its static objects die when it is unloaded, not
// when the editor exits.
extern "C" int __cdecl atexit(InitFunction function) {
  if (exitCount == exitCapacity) {
    size_t grown = exitCapacity ? exitCapacity * 2 : 32;
    void* bigger = realloc(exitFunctions, grown * sizeof(InitFunction));
    if (!bigger) return -1;
    exitFunctions = static_cast<InitFunction*>(bigger);
    exitCapacity = grown;
  }
  exitFunctions[exitCount++] = function;
  return 0;
}

extern "C" BOOL WINAPI _DllMainCRTStartup(HINSTANCE instance, DWORD reason, LPVOID reserved) {
  if (reason == DLL_PROCESS_ATTACH) initialisers::runAll();
  BOOL result = DllMain(instance, reason, reserved);
  if (reason == DLL_PROCESS_DETACH) runExitFunctions();
  return result;
}

// Without exceptions an allocation that fails cannot be reported to its
// caller, which would go on with a null object: it ends the process, as
// the runtime does for a failed new without a handler.
void* operator new(size_t size) {
  void* p = malloc(size ? size : 1);
  if (!p) abort();
  return p;
}
void* operator new[](size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { free(p); }
void operator delete[](void* p) noexcept { free(p); }
void operator delete(void* p, size_t) noexcept { free(p); }
void operator delete[](void* p, size_t) noexcept { free(p); }

#endif
