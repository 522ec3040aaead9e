// The editor's user-interface class library, as far as an extension module
// uses it: the module state with its current resource handle, and the chain
// of extension-module libraries searched for resources.
#pragma once

#include "host/hostapi.h"
#include "host/win32.h"

struct AFX_MODULE_STATE {
  HINSTANCE m_hCurrentInstanceHandle;
  HINSTANCE m_hCurrentResourceHandle;
  const char* m_lpszCurrentAppName;
};

struct AFX_EXTENSION_MODULE {
  BOOL bInitialized;
  HMODULE hModule;
  HMODULE hResource;
};

// One extension module in the resource chain of the editor.
class HOSTAPI CDynLinkLibrary {
 public:
  CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL bSystem = FALSE);
  virtual ~CDynLinkLibrary();

  HMODULE m_hModule;
  HMODULE m_hResource;
  BOOL m_bSystem;
  CDynLinkLibrary* m_pNextDLL;
};

HOSTAPI AFX_MODULE_STATE* AfxGetModuleState();
HOSTAPI HINSTANCE AfxGetResourceHandle();
HOSTAPI HINSTANCE AfxFindResourceHandle(LPCSTR lpszName, LPCSTR lpszType);
HOSTAPI BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HMODULE hModule);
HOSTAPI void AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, BOOL bAll = FALSE);
