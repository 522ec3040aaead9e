// The editor's user-interface class library (MFC 4.2, MFC42.DLL), as far as
// an extension module uses it: the module state with its current resource
// handle, and the chain of extension-module libraries searched for
// resources. The functions are AFXAPI (__stdcall), as MFC declares them.
#pragma once

#include <cstddef>
#include <new>

#include "host/hostapi.h"
#include "host/win32.h"

#if defined(_WIN32)
#define AFXAPI __stdcall
#else
#define AFXAPI
#endif

class CWinApp;

// The base of MFC's per-module and per-thread state objects.
class HOSTAPI CNoTrackObject {
 public:
  virtual ~CNoTrackObject();
};

// The state of one module of the class library. MFC has many more members
// after these four; their layout can't be known here, and a module reads
// and writes only the current resource handle (as MFC's own inline
// AfxGetResourceHandle and AfxSetResourceHandle do).
class HOSTAPI AFX_MODULE_STATE : public CNoTrackObject {
 public:
  CWinApp* m_pCurrentWinApp;
  HINSTANCE m_hCurrentInstanceHandle;
  HINSTANCE m_hCurrentResourceHandle;
  LPCSTR m_lpszCurrentAppName;
};

struct AFX_EXTENSION_MODULE {
  BOOL bInitialized;
  HMODULE hModule;
  HMODULE hResource;
  void* pFirstSharedClass;    // CRuntimeClass*
  void* pFirstSharedFactory;  // COleObjectFactory*
};

// Bytes a module allocates for a CDynLinkLibrary: more than MFC 4.2's.
const size_t kDynLinkLibraryStorage = 256;

// One extension module in the resource chain of the editor. MFC's class
// derives from CCmdTarget and CObject, whose members come first and whose
// layout can't be known here: a module only ever calls its constructor, on
// storage larger than MFC's class (CObject's operator new and delete are
// the runtime's, as these), and the library deletes it. Only the library's
// own members are imported: the allocation is the module's.
class CDynLinkLibrary {
 public:
  HOSTAPI CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL bSystem = FALSE);
  HOSTAPI virtual ~CDynLinkLibrary();
  static void* operator new(size_t) { return ::operator new(kDynLinkLibraryStorage); }
  static void operator delete(void* p) { ::operator delete(p); }

  HMODULE m_hModule;
  HMODULE m_hResource;
  BOOL m_bSystem;
  CDynLinkLibrary* m_pNextDLL;
};
static_assert(sizeof(CDynLinkLibrary) <= kDynLinkLibraryStorage, "the storage holds the declared class");

HOSTAPI AFX_MODULE_STATE* AFXAPI AfxGetModuleState();
HOSTAPI BOOL AFXAPI AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HMODULE hModule);
HOSTAPI void AFXAPI AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, BOOL bAll = FALSE);

// The current resource handle, as MFC's inline function has it.
inline HINSTANCE AfxGetResourceHandle() { return AfxGetModuleState()->m_hCurrentResourceHandle; }
