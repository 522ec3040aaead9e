// Construction of the substitute drawing's text and dimension styles, for
// tests and for the DXF reader.
#pragma once

#include <cstdint>
#include <string>

#include "host/acdb_dimensions.h"
#include "host/acdb_text.h"
#include "sim/core/db/database.h"

namespace sim::db {

// A text style. Every drawing has STANDARD.
struct TextStyleParams {
  std::string name;
  double textSize = 0;  // 0: each text gives its height
  double xScale = 1;
  double obliquingAngle = 0;
  std::string fileName = "txt";
  uint64_t handle = 0;
};
HOSTAPI AcDbObjectId addTextStyle(const TextStyleParams& params);
// Every drawing has the dimension style STANDARD.
HOSTAPI AcDbObjectId addDimStyle(const std::string& name, uint64_t handle = 0);
// Records by name (ignoring case); null when missing.
HOSTAPI AcDbObjectId textStyleId(const std::string& name);
HOSTAPI AcDbObjectId dimStyleId(const std::string& name);
HOSTAPI AcDbObjectId textStyleTable();
HOSTAPI AcDbObjectId dimStyleTable();

}  // namespace sim::db
