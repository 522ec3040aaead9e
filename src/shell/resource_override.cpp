// ResourceOverride: the module's resources current for the guard's lifetime.
#include "shell/resource_override.h"

#include "host/afx.h"
#include "shell/state.h"

ResourceOverride::ResourceOverride() {
  AFX_MODULE_STATE* state = AfxGetModuleState();
  previousHandle = state->m_hCurrentResourceHandle;
  state->m_hCurrentResourceHandle = moduleResourceHandle;
}

ResourceOverride::~ResourceOverride() { AfxGetModuleState()->m_hCurrentResourceHandle = previousHandle; }
