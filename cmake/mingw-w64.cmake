# Cross-compiling for 32-bit Windows with Debian's MinGW-w64 toolchain: the
# editors of this era are 32-bit programs, and so is the Windows build.
# Usage: cmake -S . -B build-win -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(VISTREL_MINGW_PREFIX i686-w64-mingw32)
set(CMAKE_C_COMPILER ${VISTREL_MINGW_PREFIX}-gcc)
set(CMAKE_CXX_COMPILER ${VISTREL_MINGW_PREFIX}-g++)
set(CMAKE_RC_COMPILER ${VISTREL_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${VISTREL_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The runtime libraries go into each binary: nothing to ship beside them.
# CRT_fp8.o makes the start-up code leave the x87 unit at 53-bit precision,
# as the Visual C++ runtime of a real editor does: doubles then round as
# they do on the Linux build (MinGW's default, 64-bit precision, rounds
# twice and moves the last digit of some tips).
set(VISTREL_MINGW_LINK "-static -static-libgcc -static-libstdc++ /usr/${VISTREL_MINGW_PREFIX}/lib/CRT_fp8.o")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${VISTREL_MINGW_LINK}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${VISTREL_MINGW_LINK}")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "${VISTREL_MINGW_LINK}")
