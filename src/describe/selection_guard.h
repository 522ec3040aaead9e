// Keeps the user's selection state (grips, pickfirst, the previous set)
// exactly as it was around the describer's own pick.
#pragma once

#include "host/ads.h"

// Reads a 16-bit system variable; -1 when it cannot be read.
int getShortVar(const char* name);
// Writes a 16-bit system variable; true when the editor took it.
bool setShortVar(const char* name, int value);

// Frees the selection set of every RTPICKS buffer of an ads_ssgetfirst
// list, then the list.
void releaseSetList(resbuf*& list);

// Saves the selection sets when made; puts them back and releases them
// when it ends. One object per pick.
class SelectionGuard {
 public:
  SelectionGuard();
  ~SelectionGuard();
  SelectionGuard(const SelectionGuard&) = delete;
  SelectionGuard& operator=(const SelectionGuard&) = delete;

  resbuf* gripSet;       // first list of ads_ssgetfirst, or none
  resbuf* pickfirstSet;  // second list of ads_ssgetfirst, or none
  bool hasPreviousSet;
  ads_name previousSet;
  // Set when the describer's own pick failed: nothing to put back then.
  bool skipRestore;

 private:
  void restore();
  void refreshGrips();
};
