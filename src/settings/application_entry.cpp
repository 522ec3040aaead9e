// Where the module's entry below the editor's Applications key lies, and
// the load reasons it gives the editor.
#include "settings/application_entry.h"

#include "resources/texts.h"

namespace {

// Load-reason flags of the editor: 2 at its start-up, 4 on one of the
// listed commands, 8 on request.
constexpr int32_t kLoadAtStartup = 2 | 4 | 8;
constexpr int32_t kLoadOnDemand = 4 | 8;

}  // namespace

std::string applicationKeyPath() { return "Applications\\" + loadText(TextId::kApplicationName); }

int32_t loadCtrlsFor(int32_t autoLoad) { return autoLoad ? kLoadAtStartup : kLoadOnDemand; }
