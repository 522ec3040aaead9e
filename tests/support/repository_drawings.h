// The repository's test drawings (tests/drawings/*.dxf), for the tests
// that go through every one of them.
#pragma once

#include <dirent.h>

#include <algorithm>
#include <string>
#include <vector>

namespace repository_drawings {

// The folder, ending in '/'.
inline std::string folder() { return VISTREL_DRAWINGS_DIR "/"; }

// The drawings' file names ("NAME.dxf"), sorted.
inline std::vector<std::string> names() {
  std::vector<std::string> out;
  if (DIR* d = opendir(folder().c_str())) {
    while (dirent* e = readdir(d)) {
      std::string n = e->d_name;
      if (n.size() > 4 && n.compare(n.size() - 4, 4, ".dxf") == 0) out.push_back(n);
    }
    closedir(d);
  }
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace repository_drawings
