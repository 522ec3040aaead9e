// The drawing's header variables: what a drawing file keeps in its HEADER
// section and the drawing holds (its units and angles, the point style,
// TILEMODE, the extents). The reader and the database write them; the
// editor's system variables of these names answer from them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/ads.h"

namespace sim::db {

// A variable's value as ads_getvar gives it: its type (RTSHORT, RTREAL,
// RT3DPOINT or RTSTR) and the value of that type.
struct VarValue {
  short type = RTSHORT;
  short s = 0;
  double r = 0;
  double p[3] = {0, 0, 0};
  std::string str;
};

// The header variable of an upper-case name; null for a name the drawing
// does not keep. It stays where it is for the life of the process (a reset
// gives it its value of a new drawing).
HOSTAPI VarValue* headerVar(std::string_view name);
// The names of the header variables, upper-cased.
HOSTAPI std::vector<std::string> headerVarNames();
// A header variable's value as a short; `fallback` when it holds no short.
HOSTAPI short headerShort(std::string_view name, short fallback);
// Sets a header variable of the name (nothing for another name).
HOSTAPI void setHeaderShort(std::string_view name, short value);
HOSTAPI void setHeaderReal(std::string_view name, double value);
// Every header variable back to its value of a new drawing.
void resetHeaderVars();

}  // namespace sim::db
