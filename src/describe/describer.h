// Describes the drawing entity under the cursor.
#pragma once

#include <string>

class EntityDescriber {
 public:
  // Fills `text` and answers true when there is something to show.
  bool describeEntityUnderCursor(std::string& text);
};
