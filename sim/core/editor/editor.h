// Control side of the substitute drawing editor: its windows, command line
// transcript, command stack, LISP functions and the loading of modules.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/acrx.h"
#include "host/ads.h"
#include "sim/core/resbuf/resbuf.h"
#include "sim/platform/command_entry.h"

namespace sim::editor {

// The editor's windows: the main frame (its title naming the drawing, a
// menu bar), the drawing window inside it, the command-line window below
// that and the status bar at the bottom. Made on first use after a reset.
HOSTAPI HWND mainWindow();
HOSTAPI HWND drawingWindow();
HOSTAPI HWND commandLineWindow();
HOSTAPI HWND statusBarWindow();
// Resizes the drawing window's client area (the command line and the status
// bar stay below, and the frame around them takes the size they need).
HOSTAPI void setDrawingWindowSize(int width, int height);
// The drawing the editor shows, for its title ("Vistrel editor -
// [NAME.dxf]"): its file's path; empty for a drawing without a name.
HOSTAPI void setDrawingName(const std::string& path);

// The main frame's menu commands (WM_COMMAND): File Open and Exit, View Zoom
// Extents and Zoom Previous.
constexpr UINT kMenuOpen = 0xE101;
constexpr UINT kMenuExit = 0xE141;
constexpr UINT kMenuZoomExtents = 0x8101;
constexpr UINT kMenuZoomPrevious = 0x8102;
// The drawing changed (or what shows it): the drawing window is painted
// again from it. Nothing happens on a screen without pixels.
HOSTAPI void redraw();
// Whether the person closed the main window (the session is to end).
HOSTAPI bool closeRequested();
// Whether the command-line window has an input line for a person to type
// into (the real system).
HOSTAPI bool commandLineTakesInput();
// Shows the transcript in the command-line window and runs the message loop
// until the person enters a line there, presses Esc, or closes the main
// window.
HOSTAPI sim::win::CommandEntry waitForCommandLine(std::string& line);

// The command-line transcript: everything printed, prompts and echoes.
HOSTAPI const std::string& transcript();
HOSTAPI void clearTranscript();
HOSTAPI void print(const std::string& text);
HOSTAPI int promptCount();  // how often the command prompt was shown again

// The command stack.
struct Command {
  std::string group;
  std::string globalName;
  std::string localName;
  int flags;
  AcRxFunctionPtr function;
};
HOSTAPI const std::vector<Command>& commands();
HOSTAPI const Command* findCommand(const std::string& name);
// Runs a command by its global or local name, ignoring case (a leading
// apostrophe asks for it transparently). False when there is no such command
// or it may not run now.
HOSTAPI bool runCommand(const std::string& name);
HOSTAPI int activeCommandDepth();
// The global name of the innermost running command; empty when none runs.
HOSTAPI std::string activeCommandName();
// Marks a command of the editor itself as running (not quiescent).
HOSTAPI void setBusy(bool busy);
// Until a reset, ads_rtos and ads_angtos answer this text whatever they are
// asked (empty: their own formatting), as an editor whose unit texts are
// longer than the substitute's, or multibyte, might.
HOSTAPI void setUnitTextOverride(const std::string& text);

class ArxModule;

// LISP functions defined with ads_defun, in the order of definition.
struct Defun {
  std::string name;
  short code;
  ArxModule* module = nullptr;  // the module that defined it
};
HOSTAPI const std::vector<Defun>& defuns();

// Messages sent to the module, in order, with the answers.
struct SentMessage {
  AcRx::AppMsgCode message;
  AcRx::AppRetCode answer;
};

// A module loaded as the editor loads one: the system loads the file, then
// the editor calls _SetacrxPtp.
class HOSTAPI ArxModule {
 public:
  // Null with the reason in `error` when the file is missing or not a module.
  static std::unique_ptr<ArxModule> load(const std::string& path, std::string* error);
  ~ArxModule();  // unloads the module
  ArxModule(const ArxModule&) = delete;
  ArxModule& operator=(const ArxModule&) = delete;

  AcRx::AppRetCode send(AcRx::AppMsgCode message);
  int apiVersion() const;
  const std::string& path() const { return mPath; }
  void* appId() const { return const_cast<void*>(static_cast<const void*>(this)); }
  // Invokes a LISP function the module defined; the value it returned (a copy
  // owned by the caller, release with ads_relrb) or null. `status` gets the
  // module's answer.
  resbuf* invoke(const std::string& name, const resbuf* args, AcRx::AppRetCode* status);
  // Sends kInvkSubrMsg as for a function with this code, defined or not.
  resbuf* invokeCode(short code, const resbuf* args, AcRx::AppRetCode* status);
  // Whether the shared object is still mapped (after the destructor: false).
  static bool isLoaded(const std::string& path);

 private:
  ArxModule() = default;
  void* mHandle = nullptr;
  std::string mPath;
  AcrxEntryPointFn mEntry = nullptr;
  AcrxGetApiVersionFn mVersion = nullptr;
  SetAcrxPtpFn mSetPtp = nullptr;
};

// What acrx_abort was called with, and the exit status it ends the run with.
constexpr int kAbortExitStatus = 70;

}  // namespace sim::editor
