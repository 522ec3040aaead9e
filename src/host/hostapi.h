// Linkage of everything the module imports from the drawing editor.
// On Linux the editor and its substitute Windows export these symbols and the
// module, built with hidden visibility, must still see them as external. A
// host whose exports a .def file lists (the ABI test host) marks nothing.
#pragma once

#if defined(_WIN32)
#if defined(VISTREL_HOST_BUILD)
#define HOSTAPI __declspec(dllexport)
#elif defined(VISTREL_HOST_EXPORTS_BY_DEF)
#define HOSTAPI
#else
#define HOSTAPI __declspec(dllimport)
#endif
#else
#define HOSTAPI __attribute__((visibility("default")))
#endif
