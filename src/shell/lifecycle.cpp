// Start-up, teardown and the drawing and LISP messages of the shell.
#include "shell/lifecycle.h"

#include <cmath>
#include <string>

#include "describe/tip_templates.h"
#include "host/acrx.h"
#include "host/ads.h"
#include "host/afx.h"
#include "hover/hooks.h"
#include "hover/tip_window.h"
#include "options/options.h"
#include "options/tips_command.h"
#include "resources/texts.h"
#include "settings/demand_load.h"
#include "settings/settings.h"
#include "settings/tip_font.h"
#include "settings/uninstall.h"
#include "shell/resource_override.h"
#include "shell/state.h"

namespace {

AFX_EXTENSION_MODULE extensionModule = {FALSE, nullptr, nullptr, nullptr, nullptr};
// The module's library in the class library's resource chain, which owns
// and deletes it.
CDynLinkLibrary* extensionLibrary = nullptr;

// The group's name, loaded on the first start-up; the options command's
// global name is the same text.
FirstUseTexts commandGroupName(TextId::kCommandGroupName, TextId::kCommandGroupName);

struct CommandEntry {
  TextId globalName;
  TextId localName;
  AcRxFunctionPtr handler;
};

const CommandEntry kCommands[] = {
    {TextId::kCommandGroupName, TextId::kOptionsCommandLocalName, optionsCommand},
    {TextId::kPeekCommandGlobalName, TextId::kPeekCommandLocalName, peek},
    {TextId::kStartCommandGlobalName, TextId::kStartCommandLocalName, startCommand},
    {TextId::kUninstallCommandGlobalName, TextId::kUninstallCommandLocalName, uninstallCommand},
    {TextId::kTipsCommandGlobalName, TextId::kTipsCommandLocalName, tipsCommand},
};

// The LISP functions' codes.
constexpr short kSettingsFunctionCode = 1;
constexpr short kTipFunctionCode = 2;

constexpr int kCommandFlags = ACRX_CMD_TRANSPARENT | ACRX_CMD_REDRAW;

void initExtensionModule() {
  moduleResourceHandle = moduleInstance;
  AfxInitExtensionModule(extensionModule, moduleInstance);
  extensionLibrary = new CDynLinkLibrary(extensionModule, FALSE);
}

void termExtensionModule() {
  AfxTermExtensionModule(extensionModule, FALSE);
  extensionLibrary = nullptr;
}

// The editor's command stack, looked up afresh; null when missing or not one.
AcEdCommandStack* commandStack() {
  AcRxDictionary* registry = acrxSysRegistry();
  if (!registry) return nullptr;
  AcRxObject* object = registry->at(ACRX_COMMAND_DOCK);
  if (!object || !object->isKindOf(AcEdCommandStack::desc())) return nullptr;
  return static_cast<AcEdCommandStack*>(object);
}

bool addCommands() {
  const std::string& group = commandGroupName.get(TextId::kCommandGroupName);
  for (const CommandEntry& c : kCommands) {
    AcEdCommandStack* stack = commandStack();
    if (!stack) return false;
    std::string global = c.globalName == TextId::kCommandGroupName ? group : loadText(c.globalName);
    std::string local = loadText(c.localName);
    if (stack->addCommand(group.c_str(), global.c_str(), local.c_str(), kCommandFlags, c.handler) != Acad::eOk)
      return false;
  }
  return true;
}

void removeHooks() {
  if (mouseHookHandle) UnhookWindowsHookEx(mouseHookHandle);
  if (keyboardHookHandle) UnhookWindowsHookEx(keyboardHookHandle);
  mouseHookHandle = nullptr;
  keyboardHookHandle = nullptr;
}

void removeCommandGroup() {
  if (AcEdCommandStack* stack = commandStack()) stack->removeGroup(loadText(TextId::kCommandGroupName).c_str());
}

void deleteTipWindow() {
  delete theTipWindow;
  theTipWindow = nullptr;
}

// A start-up that fails leaves nothing behind: the editor unloads a module
// whose start-up failed, and commands, hooks or a window left pointing into
// its code would bring the editor down.
int failStartup() {
  removeHooks();
  removeCommandGroup();
  deleteTipWindow();
  termExtensionModule();
  return 0;
}

}  // namespace

void initModule() {
  configPrefix = "AppData/Vistrel/";
  hostDrawingWindow = adsw_acadDocWnd();
  hostMainWindow = adsw_acadMainWnd();
  kPi = std::atan2(0.0, -1.0);
  hideMessageId = RegisterWindowMessageA("Talvorn/Vistrel/HideVistrel");
  TipWindow::registerClass();
}

int onInitApp() {
  initExtensionModule();
  ResourceOverride resources;

  ads_printf("%s", loadText(TextId::kBannerLoaded).c_str());
  ads_printf("%s", loadText(TextId::kBannerNotice).c_str());

  theTipWindow = new TipWindow(hostMainWindow);
  updateTipFont(true);
  loadSettings();
  registerDemandLoad();

  commandGroupName.ensureLoaded();
  if (!addCommands()) return failStartup();

  mouseHookHandle = SetWindowsHookExA(WH_MOUSE, mouseHookProc, nullptr, GetCurrentThreadId());
  if (!mouseHookHandle) return failStartup();
  keyboardHookHandle = SetWindowsHookExA(WH_KEYBOARD, keyboardHookProc, nullptr, GetCurrentThreadId());
  if (!keyboardHookHandle) return failStartup();

  fillStringSlots();
  return 1;
}

int onUnloadApp() {
  ResourceOverride resources;
  removeHooks();
  removeCommandGroup();
  deleteTipWindow();
  releaseTipTemplate();
  termExtensionModule();
  return 1;
}

int onLoadDrawing() {
  ResourceOverride resources;
  drawingActive = 1;
  ads_defun(loadText(TextId::kLispFunctionName).c_str(), kSettingsFunctionCode);
  ads_defun(loadText(TextId::kTipLispFunctionName).c_str(), kTipFunctionCode);
  loadTipTemplate(false);
  return 1;
}

int onUnloadDrawing() {
  drawingActive = 0;
  sendHideMessage(0);
  return 1;
}

int onInvokeFunction() {
  switch (ads_getfuncode()) {
    case kSettingsFunctionCode: return settingsFunction();
    case kTipFunctionCode: return tipFunction();
    default: return 0;
  }
}
