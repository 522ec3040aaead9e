// Where the editor finds support files (ads_findfile): the current folder,
// the drawing's folder (DWGPREFIX), the support path, then the program's
// folder. The support path is the folders given with --support, then those
// of the ACAD environment setting, separated by semicolons, as the editor
// reads it at start.
#pragma once

#include <string>
#include <vector>

#include "host/hostapi.h"

namespace sim::editor {

// The folders given on the command line, searched before those of ACAD.
HOSTAPI void setSupportFolders(const std::vector<std::string>& folders);
// The whole support path as searched: the given folders, then ACAD's.
HOSTAPI std::vector<std::string> supportPath();
// The drawing being edited: DWGPREFIX (its folder, with the separator) and
// DWGNAME (its file name).
HOSTAPI void setDrawingFile(const std::string& path);

}  // namespace sim::editor
