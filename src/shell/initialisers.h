// The C++ initialisers of a binary of the R14 build, which has no C runtime
// start-up of its own: the compiler puts a pointer to each dynamic
// initialiser in the section .CRT$XCU, between the two markers here (the
// linker sorts the .CRT sections by the part after the $). Included by the
// one file of a binary that holds its entry point.
#pragma once

namespace initialisers {

typedef void(__cdecl* Function)(void);

#pragma section(".CRT$XCA", read)
#pragma section(".CRT$XCZ", read)
__declspec(allocate(".CRT$XCA")) static const Function first = nullptr;
__declspec(allocate(".CRT$XCZ")) static const Function last = nullptr;

// Calls each function of a table; out of line, so that the compiler sees one
// table and not two unrelated objects.
__declspec(noinline) static void callEach(const Function* from, const Function* to) {
  for (const Function* f = from; f < to; ++f)
    if (*f) (*f)();
}

// Every initialiser of the binary, in the order the compiler gave them.
static void runAll() { callEach(&first + 1, &last); }

}  // namespace initialisers
