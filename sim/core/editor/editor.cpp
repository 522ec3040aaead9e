// The substitute editor's windows and its loading of modules (the system's
// loader beneath it is the backend's).
#include <algorithm>
#include <cstring>
#include <vector>

#include "host/win32.h"
#include "sim/core/editor/editor.h"
#include "sim/core/editor/internal.h"
#include "sim/core/world.h"
#include "sim/platform/control.h"
#include "sim/platform/module_loader.h"

namespace sim::editor {
namespace {

struct Windows {
  HWND main = nullptr;
  HWND drawing = nullptr;
  HWND command = nullptr;
  HWND status = nullptr;
  int drawingWidth = 1024;
  int drawingHeight = 640;
  int commandHeight = 96;
  int statusHeight = 20;
};

Windows& ws() {
  static Windows& w = *new Windows();  // outlives static destruction
  return w;
}

[[maybe_unused]] const bool registered = (onReset([] { ws() = Windows(); }), true);

// Loaded modules, and the one whose entry point runs (for ads_defun).
struct Modules {
  std::vector<const ArxModule*> live;
  ArxModule* sending = nullptr;
};

Modules& modules() {
  static Modules& m = *new Modules();  // outlives static destruction
  return m;
}

// The main frame passes the keyboard focus on to its active view, the
// drawing window, as the editor's class library does for frame windows.
LRESULT CALLBACK mainFrameProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_SETFOCUS && ws().drawing && IsWindow(ws().drawing)) {
    SetFocus(ws().drawing);
    return 0;
  }
  LRESULT answer = 0;
  if (mainFrameMessage(h, m, w, l, answer)) return answer;
  return DefWindowProcA(h, m, w, l);
}

constexpr DWORD kFrameStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;

// The client area the layout needs: the drawing window, the command line
// below it and the status bar at the bottom.
SIZE layoutSize() {
  const Windows& w = ws();
  return SIZE{w.drawingWidth, w.drawingHeight + w.commandHeight + w.statusHeight};
}

// Sizes the frame so that its client area is the layout's: the frame,
// caption and menu bar measured as the system measures them for the
// metrics it has (AdjustWindowRectEx), then what the client area came out
// as (a menu bar that wraps onto a second row) made up for.
void sizeFrameToLayout() {
  Windows& w = ws();
  SIZE need = layoutSize();
  RECT frame{0, 0, need.cx, need.cy};
  AdjustWindowRectEx(&frame, kFrameStyle, GetMenu(w.main) != nullptr, 0);
  RECT at{0, 0, 0, 0};
  GetWindowRect(w.main, &at);
  int width = frame.right - frame.left, height = frame.bottom - frame.top;
  MoveWindow(w.main, at.left, at.top, width, height, FALSE);
  RECT client{0, 0, 0, 0};
  GetClientRect(w.main, &client);
  if (client.right != need.cx || client.bottom != need.cy)
    MoveWindow(w.main, at.left, at.top, width + need.cx - client.right, height + need.cy - client.bottom, FALSE);
}

// Places the windows inside the frame's client area.
void placeChildren(BOOL repaint) {
  Windows& w = ws();
  int width = w.drawingWidth, height = w.drawingHeight;
  MoveWindow(w.drawing, 0, 0, width, height, repaint);
  MoveWindow(w.command, 0, height, width, w.commandHeight, repaint);
  MoveWindow(w.status, 0, height + w.commandHeight, width, w.statusHeight, repaint);
}

void ensureWindows() {
  Windows& w = ws();
  if (w.main && IsWindow(w.main)) return;
  SIZE need = layoutSize();
  // Each window leaves out of its painting the windows over it (the tip
  // over the drawing window, a sibling of it).
  w.main = sim::win::createSystemWindow("AfxFrameOrView42", frameTitle().c_str(), kFrameStyle | WS_VISIBLE,
                                        RECT{0, 0, need.cx, need.cy}, nullptr, mainFrameProc);
  SetMenu(w.main, makeFrameMenu());
  sizeFrameToLayout();
  w.drawing = sim::win::createSystemWindow("AfxFrameOrView42s", "Drawing.dwg",
                                           WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_VISIBLE,
                                           RECT{0, 0, w.drawingWidth, w.drawingHeight}, w.main, drawingWindowProc);
  w.command = sim::win::createSystemWindow("AcadCommandLine", "", WS_CHILD | WS_CLIPSIBLINGS | WS_VISIBLE,
                                           RECT{0, w.drawingHeight, w.drawingWidth, w.drawingHeight + w.commandHeight},
                                           w.main, commandLineProc);
  w.status = sim::win::createSystemWindow("AcadStatusBar", "", WS_CHILD | WS_CLIPSIBLINGS | WS_VISIBLE,
                                          RECT{0, w.drawingHeight + w.commandHeight, w.drawingWidth, need.cy}, w.main,
                                          statusBarProc);
  acceptDroppedFiles(w.main);
  madeCommandLine(w.command);
  SetFocus(w.drawing);
}

// Each loaded module is live until it unloads; its LISP functions go with it.
void enterLiveModule(const ArxModule* module) { modules().live.push_back(module); }

void leaveLiveModule(const ArxModule* module) {
  auto& live = modules().live;
  live.erase(std::remove(live.begin(), live.end(), module), live.end());
  forgetDefuns(module);
}

}  // namespace

ArxModule* sendingModule() { return modules().sending; }

bool isLiveModule(const ArxModule* module) {
  return std::find(modules().live.begin(), modules().live.end(), module) != modules().live.end();
}

HWND mainWindow() {
  ensureWindows();
  return ws().main;
}
HWND drawingWindow() {
  ensureWindows();
  return ws().drawing;
}
HWND commandLineWindow() {
  ensureWindows();
  return ws().command;
}

HWND statusBarWindow() {
  ensureWindows();
  return ws().status;
}

HWND drawingWindowIfMade() { return ws().drawing && IsWindow(ws().drawing) ? ws().drawing : nullptr; }
HWND mainWindowIfMade() { return ws().main && IsWindow(ws().main) ? ws().main : nullptr; }
HWND statusBarIfMade() { return ws().status && IsWindow(ws().status) ? ws().status : nullptr; }

void setDrawingWindowSize(int width, int height) {
  ensureWindows();
  Windows& w = ws();
  w.drawingWidth = width;
  w.drawingHeight = height;
  sizeFrameToLayout();
  placeChildren(FALSE);
  redraw();
}

void layOutFrame() {
  Windows& w = ws();
  if (!w.main || !w.drawing || !w.command || !w.status) return;
  RECT c{0, 0, 0, 0};
  GetClientRect(w.main, &c);
  int width = std::max<int>(c.right - c.left, 1);
  int height = std::max<int>(c.bottom - c.top - w.commandHeight - w.statusHeight, 1);
  if (width == w.drawingWidth && height == w.drawingHeight) return;
  w.drawingWidth = width;
  w.drawingHeight = height;
  placeChildren(TRUE);
  redraw();
}

// ---- modules --------------------------------------------------------------

std::unique_ptr<ArxModule> ArxModule::load(const std::string& path, std::string* error) {
  sim::platform::ModuleImage image;
  std::string reason;
  switch (sim::platform::openModuleImage(path, &image, &reason)) {
    case sim::platform::LoadFault::kNone: break;
    case sim::platform::LoadFault::kMissing:
      if (error) *error = "cannot open module '" + path + "': " + reason;
      return nullptr;
    case sim::platform::LoadFault::kRefused:
      if (error) *error = "cannot load module '" + path + "': " + reason;
      return nullptr;
  }
  if (!image.entry || !image.version || !image.setPtp) {
    sim::platform::closeModuleImage(image);
    if (error)
      *error = "'" + path + "' is not an ObjectARX module (acrxEntryPoint, acrxGetApiVersion or _SetacrxPtp missing)";
    return nullptr;
  }
  std::unique_ptr<ArxModule> m(new ArxModule());
  m->mHandle = image.handle;
  m->mPath = path;
  m->mEntry = image.entry;
  m->mVersion = image.version;
  m->mSetPtp = image.setPtp;
  enterLiveModule(m.get());
  logCall("_SetacrxPtp");
  image.setPtp(nullptr);
  return m;
}

ArxModule::~ArxModule() {
  leaveLiveModule(this);
  if (mHandle) sim::platform::closeModuleImage(sim::platform::ModuleImage{mHandle, mEntry, mVersion, mSetPtp});
}

AcRx::AppRetCode ArxModule::send(AcRx::AppMsgCode message) {
  logCall("acrxEntryPoint " + std::to_string(int(message)));
  ArxModule* outer = modules().sending;
  modules().sending = this;
  AcRx::AppRetCode answer = mEntry(message, appId());
  modules().sending = outer;
  return answer;
}

int ArxModule::apiVersion() const { return mVersion(); }

resbuf* ArxModule::invoke(const std::string& name, const resbuf* args, AcRx::AppRetCode* status) {
  short code = -1;
  for (auto it = defuns().rbegin(); it != defuns().rend(); ++it)
    if (it->name == name) {
      code = it->code;
      break;
    }
  return invokeCode(code, args, status);
}

resbuf* ArxModule::invokeCode(short code, const resbuf* args, AcRx::AppRetCode* status) {
  beginInvoke(code, args);
  AcRx::AppRetCode r = send(AcRx::kInvkSubrMsg);
  if (status) *status = r;
  return endInvoke();
}

bool ArxModule::isLoaded(const std::string& path) { return sim::platform::moduleImageLoaded(path); }

}  // namespace sim::editor
