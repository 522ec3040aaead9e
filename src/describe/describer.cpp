// The entity describer (picking and composing to come).
#include "describe/describer.h"

bool EntityDescriber::describeEntityUnderCursor(std::string&) { return false; }
