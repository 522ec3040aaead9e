// The Windows interface the module uses. On Windows it is the real one; on
// other systems our own declarations with the same names and signatures,
// implemented by the substitute Windows of the editor.
#pragma once

#include "host/hostapi.h"

#if defined(_WIN32)
#ifndef NOMINMAX
#define NOMINMAX
#endif
// <windows.h> first: the other headers build on its types.
#include <windows.h>

#include <commdlg.h>
#include <shellapi.h>
#include <windowsx.h>
#else
#include "host/win32/base.h"
#include "host/win32/dialogs.h"
#include "host/win32/gdi.h"
#include "host/win32/kernel.h"
#include "host/win32/registry.h"
#include "host/win32/shell.h"
#include "host/win32/user.h"
#endif
