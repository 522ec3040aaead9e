// The VistrelUninstall command: after the user confirms, removes the
// application's registry tree and its entry in the editor's Applications
// key. The module stays loaded and its settings in memory stay as they are.
#include "settings/uninstall.h"

#include <string>

#include "resources/texts.h"
#include "settings/application_entry.h"
#include "settings/registry_key.h"
#include "shell/resource_override.h"

void uninstallCommand() {
  ResourceOverride resources;
  std::string question = loadText(TextId::kUninstallQuestion);
  std::string caption = loadText(TextId::kApplicationName);
  if (MessageBoxA(nullptr, question.c_str(), caption.c_str(), MB_YESNO | MB_ICONERROR | MB_DEFBUTTON2) != IDYES) return;
  {
    AppRootKey root;
    if (root.isOpen()) root.deleteTree();
  }
  HostRootKey host;
  if (!host.isOpen()) return;
  RegistryKey application(applicationKeyPath(), host.keyHandle());
  if (application.isOpen()) application.deleteTree();
}
