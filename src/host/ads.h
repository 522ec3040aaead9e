// The editor's ADS function interface: status codes, result buffers,
// entity and selection-set names, system variables, selection, input,
// unit formatting and the LISP bridge.
#pragma once

#include "host/hostapi.h"
#include "host/win32.h"

typedef double ads_real;
typedef ads_real ads_point[3];
typedef long ads_name[2];
typedef ads_real ads_matrix[4][4];

#define X 0
#define Y 1
#define Z 2

// Status codes
#define RTNONE 5000
#define RTREAL 5001
#define RTPOINT 5002
#define RTSHORT 5003
#define RTANG 5004
#define RTSTR 5005
#define RTENAME 5006
#define RTPICKS 5007
#define RTORINT 5008
#define RT3DPOINT 5009
#define RTLONG 5010
#define RTVOID 5014
#define RTLB 5016
#define RTLE 5017
#define RTDOTE 5018
#define RTNIL 5019
#define RTDXF0 5020
#define RTT 5021
#define RTNORM 5100
#define RTERROR (-5001)
#define RTCAN (-5002)
#define RTREJ (-5003)
#define RTFAIL (-5004)
#define RTKWORD (-5005)
#define RTINPUTTRUNCATED (-5008)

// Extended-data group codes
#define AcDbXdAsciiString 1000
#define AcDbXdRegAppName 1001
#define AcDbXdControlString 1002

struct ads_binary {
  short clen;
  char* buf;
};

union ads_u_val {
  ads_real rreal;
  ads_real rpoint[3];
  short rint;
  char* rstring;
  long rlname[2];
  long rlong;
  struct ads_binary rbinary;
};

struct resbuf {
  struct resbuf* rbnext;
  short restype;
  union ads_u_val resval;
};

// ads_initget bits
#define RSG_NONULL 0x0001
#define RSG_NOZERO 0x0002
#define RSG_NONEG 0x0004
#define RSG_NOLIM 0x0008

extern "C" {
// Output and the command line
HOSTAPI int ads_printf(const char* format, ...);
HOSTAPI void acedPostCommandPrompt(void);
HOSTAPI int acedAcadInQuiescentState(void);

// Result buffers
HOSTAPI int ads_relrb(struct resbuf* rb);
HOSTAPI struct resbuf* ads_buildlist(int rtype, ...);

// LISP functions
HOSTAPI int ads_defun(const char* sname, short funcno);
HOSTAPI int ads_getfuncode(void);
HOSTAPI struct resbuf* ads_getargs(void);
HOSTAPI int ads_retlist(const struct resbuf* rbuf);
HOSTAPI int ads_retnil(void);

// Support files: the current folder, the drawing's, the support path and
// the program's folder are searched for a name without a folder; `result`
// takes a path of at most 511 bytes.
HOSTAPI int ads_findfile(const char* fname, char* result);

// System variables and configuration
HOSTAPI int ads_getvar(const char* sym, struct resbuf* result);
HOSTAPI int ads_setvar(const char* sym, const struct resbuf* val);
HOSTAPI int ads_agetcfg(const char* sym, char* val, int len);

// User input
HOSTAPI int ads_initget(int val, const char* kwl);
HOSTAPI int ads_getkword(const char* prompt, char* result);
HOSTAPI int ads_getint(const char* prompt, int* result);

// Selection
HOSTAPI int ads_ssget(const char* str, const void* pt1, const void* pt2, const struct resbuf* filter, ads_name ss);
HOSTAPI int ads_ssfree(const ads_name sname);
HOSTAPI int ads_sslength(const ads_name sname, long* len);
HOSTAPI int ads_ssname(const ads_name ss, long i, ads_name entres);
HOSTAPI int ads_ssnamex(struct resbuf** rbpp, const ads_name ss, const long i);
HOSTAPI int ads_ssgetfirst(struct resbuf** gset, struct resbuf** pset);
HOSTAPI int ads_sssetfirst(const ads_name pset, const ads_name unused);

// Entities
HOSTAPI int ads_entmake(const struct resbuf* ent);
HOSTAPI int ads_entlast(ads_name result);
HOSTAPI int ads_entdel(const ads_name ent);

// Geometry and units
HOSTAPI int ads_trans(const ads_point pt, const struct resbuf* from, const struct resbuf* to, int disp,
                      ads_point result);
HOSTAPI int ads_rtos(ads_real val, int unit, int prec, char* str);
HOSTAPI int ads_angtos(ads_real v, int unit, int prec, char* str);

// The drawing window
HOSTAPI int acedGetWinNum(int ptx, int pty);
HOSTAPI int acedCoordFromPixelToWorld(int windnum, POINT ptIn, ads_point ptOut);

// The editor's windows
HOSTAPI HWND adsw_acadMainWnd(void);
HOSTAPI HWND adsw_acadDocWnd(void);
}
