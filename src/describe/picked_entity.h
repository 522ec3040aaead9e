// What one pick found: the entity, the block reference a nested pick went
// through, and where the cursor was, for the facts a template takes there.
#pragma once

#include <string>

#include "host/acdb.h"
#include "host/ads.h"

struct PickedEntity {
  AcDbObjectId id;      // the entity described
  AcDbObjectId parent;  // the block reference a Ctrl pick reached into; null otherwise
  std::string nestedMarker;
  bool atCursor = false;    // picked under the cursor (not named by LISP)
  AcGePoint3d cursorWorld;  // the pick point, in world coordinates
  ads_point cursorUcs = {0, 0, 0};
};
