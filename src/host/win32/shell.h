// Shell: files dropped on a window.
#pragma once

#include "host/win32/base.h"

extern "C" {
HOSTAPI void WINAPI DragAcceptFiles(HWND hWnd, BOOL fAccept);
HOSTAPI UINT WINAPI DragQueryFileA(HDROP hDrop, UINT iFile, LPSTR lpszFile, UINT cch);
HOSTAPI void WINAPI DragFinish(HDROP hDrop);
}
