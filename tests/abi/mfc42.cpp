// The stand-in MFC42.DLL of the ABI test host: the module state with its
// current resource handle and the chain of extension-module libraries,
// exported under MFC's own decorated names (r14/imports/mfc42.def), and the
// count of libraries in the chain for the host's checks.
#include <cstdlib>
#include <new>

#include "host/afx.h"

extern "C" int _fltused = 0x9875;

namespace {

AFX_MODULE_STATE* moduleState() {
  static AFX_MODULE_STATE* state = nullptr;
  if (!state) {
    state = static_cast<AFX_MODULE_STATE*>(std::calloc(1, sizeof(AFX_MODULE_STATE)));
    new (state) AFX_MODULE_STATE();
  }
  return state;
}

CDynLinkLibrary* chain = nullptr;

}  // namespace

CNoTrackObject::~CNoTrackObject() {}

CDynLinkLibrary::CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL bSystem)
    : m_hModule(state.hModule), m_hResource(state.hResource), m_bSystem(bSystem), m_pNextDLL(chain) {
  chain = this;
}

CDynLinkLibrary::~CDynLinkLibrary() {
  for (CDynLinkLibrary** p = &chain; *p; p = &(*p)->m_pNextDLL)
    if (*p == this) {
      *p = m_pNextDLL;
      break;
    }
}

AFX_MODULE_STATE* AFXAPI AfxGetModuleState() { return moduleState(); }

BOOL AFXAPI AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HMODULE hModule) {
  if (state.bInitialized) return TRUE;
  state.hModule = hModule;
  state.hResource = hModule;
  state.bInitialized = TRUE;
  return TRUE;
}

void AFXAPI AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, BOOL bAll) {
  if (!state.bInitialized) return;
  for (CDynLinkLibrary* d = chain; d;) {
    CDynLinkLibrary* next = d->m_pNextDLL;
    if (bAll || d->m_hModule == state.hModule) delete d;
    d = next;
  }
  state.bInitialized = FALSE;
}

extern "C" int vistrelLibraryCount(void) {
  int n = 0;
  for (CDynLinkLibrary* d = chain; d; d = d->m_pNextDLL) ++n;
  return n;
}

extern "C" BOOL WINAPI _DllMainCRTStartup(HINSTANCE, DWORD, LPVOID) { return TRUE; }

void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
