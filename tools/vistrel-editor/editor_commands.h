// Commands of the substitute editor itself, beside the module's: TILEMODE,
// typed as at the editor's command line, switches between model space and
// the drawing's paper-space layout.
#pragma once

#include "tools/vistrel-editor/session.h"

namespace vistrel {

// Adds the editor's commands for this session's drawing; removes them.
void addEditorCommands(Session& session);
void removeEditorCommands();

}  // namespace vistrel
