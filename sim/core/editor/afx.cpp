// The substitute UI class library: the module state with its current
// resource handle, and the chain of extension modules searched for
// resources after it.
#include <algorithm>
#include <vector>

#include "host/afx.h"
#include "sim/core/world.h"
#include "sim/platform/control.h"

namespace {

struct AfxState {
  AfxState() {
    state.m_pCurrentWinApp = nullptr;
    state.m_hCurrentInstanceHandle = nullptr;
    state.m_hCurrentResourceHandle = nullptr;
    state.m_lpszCurrentAppName = "AutoCAD";
  }
  AFX_MODULE_STATE state;
  CDynLinkLibrary* chain = nullptr;
};

AfxState& afx() {
  static AfxState& s = *new AfxState();  // outlives static destruction
  return s;
}

void resetAfx() {
  while (afx().chain) delete afx().chain;
  afx() = AfxState();
}

[[maybe_unused]] const bool registered = (sim::onReset(resetAfx), true);

}  // namespace

CNoTrackObject::~CNoTrackObject() = default;

CDynLinkLibrary::CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL bSystem)
    : m_hModule(state.hModule), m_hResource(state.hResource), m_bSystem(bSystem), m_pNextDLL(afx().chain) {
  afx().chain = this;
  sim::acquire(sim::Res::DynLinkLibrary);
  sim::logCall("CDynLinkLibrary");
}

CDynLinkLibrary::~CDynLinkLibrary() {
  for (CDynLinkLibrary** p = &afx().chain; *p; p = &(*p)->m_pNextDLL)
    if (*p == this) {
      *p = m_pNextDLL;
      break;
    }
  sim::release(sim::Res::DynLinkLibrary);
}

AFX_MODULE_STATE* AFXAPI AfxGetModuleState() {
  if (!afx().state.m_hCurrentResourceHandle) {
    afx().state.m_hCurrentResourceHandle = sim::win::systemInstance();
    afx().state.m_hCurrentInstanceHandle = sim::win::systemInstance();
  }
  return &afx().state;
}

BOOL AFXAPI AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HMODULE hModule) {
  sim::logCall("AfxInitExtensionModule");
  if (state.bInitialized) return TRUE;
  state.hModule = hModule;
  state.hResource = hModule;
  state.bInitialized = TRUE;
  return TRUE;
}

void AFXAPI AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, BOOL bAll) {
  sim::logCall("AfxTermExtensionModule");
  if (!state.bInitialized) return;
  std::vector<CDynLinkLibrary*> mine;
  for (CDynLinkLibrary* d = afx().chain; d; d = d->m_pNextDLL)
    if (bAll || d->m_hModule == state.hModule) mine.push_back(d);
  for (CDynLinkLibrary* d : mine) delete d;
  state.bInitialized = FALSE;
}
