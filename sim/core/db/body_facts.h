// What solids and regions say about the facts of their bodies: why the
// volume and surface area, or the area and perimeter, cannot be given.
// Internal to the drawing database.
#pragma once

#include <string>

namespace sim::db {

// Implemented by every solid and region (and the other entities with a
// body), beside its host class.
class BodyFacts {
 public:
  virtual ~BodyFacts() = default;
  // Empty when the facts can be given.
  virtual std::string factsMissing() const = 0;
};

}  // namespace sim::db
