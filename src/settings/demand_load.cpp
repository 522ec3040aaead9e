// The demand-load description written at every start: the application's
// own tree names its commands and its file, and the editor's Applications
// key points to that tree with the load reasons.
#include "settings/demand_load.h"

#include <string>

#include "resources/texts.h"
#include "settings/application_entry.h"
#include "settings/registry_key.h"
#include "settings/settings.h"
#include "shell/state.h"

namespace {

// The global and local names of the four commands, in the table's order.
FirstUseTexts commandNames(TextId::kCommandGroupName, TextId::kUninstallCommandLocalName);
const TextId kCommandNames[] = {TextId::kCommandGroupName,           TextId::kOptionsCommandLocalName,
                                TextId::kPeekCommandGlobalName,      TextId::kPeekCommandLocalName,
                                TextId::kStartCommandGlobalName,     TextId::kStartCommandLocalName,
                                TextId::kUninstallCommandGlobalName, TextId::kUninstallCommandLocalName};

const char kCommandsKey[] = "Commands";
const char kLoaderKey[] = "Loader";
const char kModuleValue[] = "MODULE";
const char kNameKey[] = "Name";
const char kRegPathValue[] = "RegPath";
const char kCurrentUserRoot[] = "\\\\HKEY_CURRENT_USER";

}  // namespace

void registerDemandLoad() {
  commandNames.ensureLoaded();
  std::string regPath;
  {
    AppRootKey root;
    if (!root.isOpen()) return;
    regPath = std::string(kCurrentUserRoot) + "\\" + root.subkeyName();

    RegistryKey commands(kCommandsKey, root.keyHandle());
    for (TextId id : kCommandNames) commands.writeString(commandNames.get(id), commandNames.get(id));

    RegistryKey loader(kLoaderKey, root.keyHandle());
    char path[MAX_PATH] = {0};
    DWORD length = GetModuleFileNameA(moduleInstance, path, MAX_PATH);
    // A path that did not fit is cut short and would name the wrong file.
    if (length > 0 && length < MAX_PATH) loader.writeString(kModuleValue, std::string(path, length));

    RegistryKey name(kNameKey, root.keyHandle());
    const std::string& group = commandNames.get(TextId::kCommandGroupName);
    name.writeString(group, group);
  }
  HostRootKey host;
  if (!host.isOpen()) return;
  RegistryKey application(applicationKeyPath(), host.keyHandle());
  if (application.isOpen()) {
    application.writeDword(kLoadCtrlsValue, loadCtrlsFor(isAutoLoad()));
    application.writeString(kRegPathValue, regPath);
  }
}
