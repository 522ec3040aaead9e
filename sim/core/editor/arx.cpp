// The substitute ObjectARX runtime: the system registry with the command
// stack, application unlocking and the fatal-error routine (the runtime
// classes are in runtime_classes.cpp).
#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/acrx.h"
#include "sim/core/codec/case_fold.h"
#include "sim/core/codec/codepage.h"
#include "sim/core/editor/editor.h"
#include "sim/core/editor/internal.h"
#include "sim/core/world.h"

namespace sim::editor {
namespace {

std::string upper(const std::string& s) { return codec::foldUpper(codec::kAnsiCodePage, s); }

std::vector<Command>& commandStore() {
  static std::vector<Command>& c = *new std::vector<Command>();  // outlives static destruction
  return c;
}

// The command stack of the editor.
class CommandStack : public AcEdCommandStack {
 public:
  AcRxClass* isA() const override { return AcEdCommandStack::desc(); }

  Acad::ErrorStatus addCommand(const char* group, const char* global, const char* local, Adesk::Int32 flags,
                               AcRxFunctionPtr fn) override {
    logCall(std::string("addCommand ") + (global ? global : "?"));
    if (shouldFail("addCommand")) return Acad::eInvalidInput;
    if (!group || !global || !local || !fn || !*global) return Acad::eInvalidInput;
    for (const auto& c : commandStore())
      if (upper(c.globalName) == upper(global)) return Acad::eDuplicateKey;
    commandStore().push_back(Command{group, global, local, int(flags), fn});
    return Acad::eOk;
  }

  // The substitute's commands are run by name (sim::editor::runCommand):
  // no command objects, no iteration, no group order.
  AcEdCommandIterator* iterator() override { return nullptr; }
  AcEdCommand* lookupGlobalCmd(const char*) override { return nullptr; }
  AcEdCommand* lookupLocalCmd(const char*) override { return nullptr; }
  Acad::ErrorStatus popGroupToTop(const char*) override { return Acad::eNotImplementedYet; }

  Acad::ErrorStatus removeCmd(const char* group, const char* global) override {
    auto& cs = commandStore();
    auto it = std::find_if(cs.begin(), cs.end(), [&](const Command& c) {
      return upper(c.group) == upper(group) && upper(c.globalName) == upper(global);
    });
    if (it == cs.end()) return Acad::eKeyNotFound;
    cs.erase(it);
    return Acad::eOk;
  }

  Acad::ErrorStatus removeGroup(const char* group) override {
    logCall(std::string("removeGroup ") + (group ? group : "?"));
    if (!group) return Acad::eInvalidInput;
    auto& cs = commandStore();
    size_t before = cs.size();
    cs.erase(std::remove_if(cs.begin(), cs.end(), [&](const Command& c) { return upper(c.group) == upper(group); }),
             cs.end());
    return cs.size() == before ? Acad::eKeyNotFound : Acad::eOk;
  }
};

// Something in the registry that is not a command stack.
class NotAStack : public AcRxObject {};

// The editor's system registry: a dictionary of named services.
class SysRegistry : public AcRxDictionary {
 public:
  AcRxClass* isA() const override { return AcRxDictionary::desc(); }
  AcRxObject* at(const char* key) const override {
    static CommandStack stack;
    static NotAStack other;
    if (key && std::strcmp(key, ACRX_COMMAND_DOCK) == 0) {
      if (shouldFail("commandStack:missing")) return nullptr;
      if (shouldFail("commandStack:wrongType")) return &other;
      return &stack;
    }
    return nullptr;
  }
};

std::vector<void*>& unlocked() {
  static std::vector<void*>& u = *new std::vector<void*>();  // outlives static destruction
  return u;
}

[[maybe_unused]] const bool registered = (onReset([] {
                                            commandStore().clear();
                                            unlocked().clear();
                                          }),
                                          true);

}  // namespace

const std::vector<Command>& commands() { return commandStore(); }

const Command* findCommand(const std::string& name) {
  std::string n = upper(name);
  for (const auto& c : commandStore())
    if (upper(c.globalName) == n || upper(c.localName) == n) return &c;
  return nullptr;
}

bool appUnlocked(void* appId) { return std::count(unlocked().begin(), unlocked().end(), appId) != 0; }

}  // namespace sim::editor

using namespace sim;

extern "C" {

AcRxDictionary* acrxSysRegistry(void) {
  static sim::editor::SysRegistry& reg = *new sim::editor::SysRegistry();  // outlives static destruction
  return &reg;
}

Adesk::Boolean acrxUnlockApplication(void* appId) {
  logCall("acrxUnlockApplication");
  sim::editor::unlocked().push_back(appId);
  return Adesk::kTrue;
}

void acrx_abort(const char* format, ...) {
  char buf[1024];
  va_list ap;
  va_start(ap, format);
  std::vsnprintf(buf, sizeof buf, format, ap);
  va_end(ap);
  std::fprintf(stderr, "acrx_abort: %s\n", buf);
  std::fflush(stderr);
  std::_Exit(sim::editor::kAbortExitStatus);
}

void acutDelString(char*& str) {
  if (str) {
    release(Res::HostText);
    delete[] str;
  }
  str = nullptr;
}

}  // extern "C"
