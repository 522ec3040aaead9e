/* The system's windows.h for the Microsoft-ABI build with clang: on i386
   its inline Interlocked*64 and *Pointer helpers are defined under names
   clang already holds as builtins, so they get names of their own here
   (nothing of the module calls them). */
#pragma once
#define _InterlockedAnd64 vistrel_InterlockedAnd64
#define _InterlockedCompareExchangePointer vistrel_InterlockedCompareExchangePointer
#define _InterlockedDecrement64 vistrel_InterlockedDecrement64
#define _InterlockedExchangeAdd64 vistrel_InterlockedExchangeAdd64
#define _InterlockedExchangePointer vistrel_InterlockedExchangePointer
#define _InterlockedIncrement64 vistrel_InterlockedIncrement64
#define _InterlockedOr64 vistrel_InterlockedOr64
#define _InterlockedXor64 vistrel_InterlockedXor64
#include_next <windows.h>
