// Kernel services: modules, resources, threads, environment, errors.
#pragma once

#include "host/win32/base.h"

#define RT_STRING MAKEINTRESOURCEA(6)
#define GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT 0x00000002
#define GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS 0x00000004
#define DLL_PROCESS_DETACH 0
#define DLL_PROCESS_ATTACH 1
#define GMEM_MOVEABLE 0x0002
#define GENERIC_READ 0x80000000u
#define FILE_SHARE_READ 0x00000001
#define OPEN_EXISTING 3
#define FILE_ATTRIBUTE_NORMAL 0x00000080
#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1)))

extern "C" {
HOSTAPI DWORD WINAPI GetCurrentThreadId(void);
HOSTAPI DWORD WINAPI GetLastError(void);
HOSTAPI void WINAPI SetLastError(DWORD dwErrCode);
HOSTAPI DWORD WINAPI GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize);
HOSTAPI BOOL WINAPI GetModuleHandleExA(DWORD dwFlags, LPCSTR lpModuleName, HMODULE* phModule);
HOSTAPI HRSRC WINAPI FindResourceA(HMODULE hModule, LPCSTR lpName, LPCSTR lpType);
HOSTAPI HRSRC WINAPI FindResourceExA(HMODULE hModule, LPCSTR lpType, LPCSTR lpName, WORD wLanguage);
HOSTAPI DWORD WINAPI SizeofResource(HMODULE hModule, HRSRC hResInfo);
HOSTAPI int WINAPI LoadStringA(HINSTANCE hInstance, UINT uID, LPSTR lpBuffer, int cchBufferMax);
HOSTAPI DWORD WINAPI ExpandEnvironmentStringsA(LPCSTR lpSrc, LPSTR lpDst, DWORD nSize);
// Files, read whole by the module (its tip template).
HOSTAPI HANDLE WINAPI CreateFileA(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode,
                                  void* lpSecurityAttributes, DWORD dwCreationDisposition, DWORD dwFlagsAndAttributes,
                                  HANDLE hTemplateFile);
HOSTAPI BOOL WINAPI ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead, DWORD* lpNumberOfBytesRead,
                             void* lpOverlapped);
HOSTAPI BOOL WINAPI CloseHandle(HANDLE hObject);
// Global memory, as the clipboard takes it.
HOSTAPI HGLOBAL WINAPI GlobalAlloc(UINT uFlags, size_t dwBytes);
HOSTAPI LPVOID WINAPI GlobalLock(HGLOBAL hMem);
HOSTAPI BOOL WINAPI GlobalUnlock(HGLOBAL hMem);
HOSTAPI HGLOBAL WINAPI GlobalFree(HGLOBAL hMem);
}
