// Describes the drawing entity under the cursor: picks it without
// disturbing the user's selection, then composes its tip text.
#pragma once

#include <string>
#include <vector>

#include "describe/fact_sheet.h"
#include "describe/picked_entity.h"
#include "host/acdb.h"

class EntityDescriber {
 public:
  // Fills `text` and answers true when there is something to show; on false
  // the text is left as it was.
  bool describeEntityUnderCursor(std::string& text);
  // The entity under the cursor (the null id when there is none), with the
  // marker of a pick that reached into a block reference, and where it was.
  AcDbObjectId pickEntityUnderCursor(PickedEntity& picked);
  // The tip of a picked entity, as the tip template in force makes it (the
  // built-in tip without one): its lines, none when it shows no tip. False
  // when the entity cannot be opened.
  bool describeEntity(const PickedEntity& picked, std::vector<std::string>& lines);
  // The same as one text, its lines joined by the tip's line break; false
  // also when it shows no tip.
  bool describeEntity(const PickedEntity& picked, std::string& text);
  // The built-in tip text of an entity open for read; closes the entity.
  // With `facts`, what the description found is kept there by name.
  std::string composeDescription(AcDbEntity* entity, const std::string& nestedMarker, FactSheet* facts = nullptr);
};
