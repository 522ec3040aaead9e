# The build the real editor loads: Vistrel.arx as a 32-bit Windows DLL with
# the Microsoft C++ ABI, as Visual C++ of the editor's era made its add-ons.
# clang compiles for i686-pc-windows-msvc against Wine's Windows and C
# runtime headers (Debian: libwine-dev) and libc++'s headers (libc++-14-dev,
# headers only: nothing of libc++ is linked); lld-link links against import
# libraries that llvm-dlltool makes from the .def files in r14/imports.
# Usage: cmake -S . -B build-r14 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/r14.cmake
#        (scripts/build-r14.sh does this and installs what it needs)
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(VISTREL_R14 ON CACHE BOOL "Build the module for the real editor (this toolchain)" FORCE)

set(VISTREL_R14_TARGET i686-pc-windows-msvc)
set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_C_COMPILER_TARGET ${VISTREL_R14_TARGET})
set(CMAKE_CXX_COMPILER_TARGET ${VISTREL_R14_TARGET})
set(CMAKE_LINKER lld-link)
set(CMAKE_RC_COMPILER llvm-rc)
# No runtime library is chosen for us: the .def files name every import.
set(CMAKE_MSVC_RUNTIME_LIBRARY "")
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
# A release build: optimised, no debug information in the DLL.
set(CMAKE_BUILD_TYPE Release CACHE STRING "Build type")
set(CMAKE_C_FLAGS_RELEASE_INIT "-O2 -DNDEBUG")
set(CMAKE_CXX_FLAGS_RELEASE_INIT "-O2 -DNDEBUG")
set(CMAKE_USER_MAKE_RULES_OVERRIDE ${CMAKE_CURRENT_LIST_DIR}/r14-rules.cmake)
