// The editor's fixed-size integer and boolean types, as its headers of the
// era give them for 32-bit Windows: Boolean is an int (kFalse, kTrue), and
// Int32 a long. Elsewhere Int32 stays 32 bits wide.
#pragma once

#include <cstdint>

struct Adesk {
  typedef char Int8;
  typedef short Int16;
  typedef unsigned char UInt8;
  typedef unsigned short UInt16;
#if defined(_WIN32)
  typedef long Int32;
  typedef unsigned long UInt32;
#else
  typedef int32_t Int32;
  typedef uint32_t UInt32;
#endif
  typedef int Boolean;
  enum { kFalse = 0, kTrue = 1 };
};
