// Snapshots on Linux: painted by the pictures library beside the editor
// (snapshot_cairo.cpp), opened when the first picture is asked for.
#include "tools/vistrel-editor/companion_library.h"
#include "tools/vistrel-editor/script.h"

namespace vistrel {

bool writeSnapshot(const std::string& path, std::string& error) {
  typedef bool (*WriteFn)(const std::string& path, std::string& error);
  static std::string fault;
  static WriteFn write =
      reinterpret_cast<WriteFn>(companionEntry("vistrel-pictures.so", "vistrelWriteSnapshot", fault));
  if (!write) {
    error = fault;
    return false;
  }
  return write(path, error);
}

}  // namespace vistrel
