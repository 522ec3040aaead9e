// Pictures in a build without cairo (the Windows build): none.
#include "tools/vistrel-editor/script.h"

namespace vistrel {

#if !VISTREL_WITH_CAIRO
bool writeSnapshot(const std::string&, std::string& error) {
  error = "this build makes no pictures";
  return false;
}
#endif

}  // namespace vistrel
