// Describes the drawing entity under the cursor: picks it without
// disturbing the user's selection, then composes its tip text.
#pragma once

#include <string>

#include "host/acdb.h"

class EntityDescriber {
 public:
  // Fills `text` and answers true when there is something to show; on false
  // the text is left as it was.
  bool describeEntityUnderCursor(std::string& text);
  // The entity under the cursor (the null id when there is none) and the
  // marker of a pick that reached into a block reference.
  AcDbObjectId pickEntityUnderCursor(std::string& nestedMarker);
  // The tip text of an entity open for read; closes the entity.
  std::string composeDescription(AcDbEntity* entity, const std::string& nestedMarker);
};
