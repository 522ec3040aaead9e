// The editor's two ways of running, each answering the exit status.
#pragma once

#include "tools/vistrel-editor/options.h"

namespace vistrel {

// The drawing open at the command line: the script or the terminal, then
// the snapshot when one is asked for.
int runEditor(const EditorOptions& options);
// describe-all of the drawing.
int runDescribeAll(const EditorOptions& options);

}  // namespace vistrel
