// A run of the substitute editor.
#include "tools/vistrel-editor/session.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <fstream>
#include <iostream>

#include "sim/core/db/database.h"
#include "sim/core/editor/support_files.h"
#include "sim/core/editor/sysvars.h"
#include "sim/core/editor/view.h"
#include "sim/core/world.h"
#include "sim/platform/control.h"
#include "sim/platform/font_metrics.h"
#include "sim/platform/registry_control.h"

namespace vistrel {

namespace {

// The extents of a layout block's entities.
sim::db::Extents layoutExtents(AcDbObjectId block) {
  sim::db::Extents all;
  for (AcDbObjectId id : sim::db::blockEntities(block)) {
    sim::db::Extents e;
    if (sim::db::EntityCore* ent = sim::db::findEntity(id); ent && ent->extents(e, nullptr)) all.add(e);
  }
  return all;
}

void zoomToExtents(const sim::db::Extents& e) {
  if (e.valid()) sim::editor::zoomToBox(e.lo.x, e.lo.y, e.hi.x, e.hi.y);
}

// Whether a file begins as a DWG drawing does: "AC" and its version
// ("AC1015", or "AC2.10" for the oldest).
bool isDwgFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  char head[6] = {0};
  if (!in.read(head, sizeof head)) return false;
  if (head[0] != 'A' || head[1] != 'C') return false;
  for (int i = 2; i < 6; ++i)
    if (!std::isdigit(static_cast<unsigned char>(head[i])) && head[i] != '.') return false;
  return true;
}

}  // namespace

Session::~Session() { close(); }

Failure Session::open(const SessionOptions& options) {
  mOptions = options;
  sim::reset();
  // The editor measures text with the installed fonts, never a stand-in.
  sim::win::useRealFontMetrics();
  sim::editor::setDrawingWindowSize(options.windowWidth, options.windowHeight);
  sim::editor::setSupportFolders(options.supportFolders);
  if (!options.drawing.empty()) sim::editor::setDrawingFile(options.drawing);
  std::string error;
  // A file that cannot take what the session changes is refused now, not
  // when the session has run.
  if (!sim::editor::checkStorage(options.storage, &error)) return Failure{2, error};
  // A session on a file starts from what the file holds, and nothing else.
  if (!options.storage.registry.empty() && !sim::win::regUsePrivateTrees(&error))
    return Failure{2, "cannot keep the registry apart for " + options.storage.registry + ": " + error};
  if (!sim::editor::loadStorage(options.storage, &error)) return Failure{2, error};
  if (Failure f = readDrawing(options.drawing); f.any()) return f;
  sim::editor::setDrawingName(options.drawing);
  showModelSpace();
  sim::win::setVisibilityObserver([this](HWND hwnd, bool visible) {
    if (!mObserver || sim::win::windowClass(hwnd) != "VISTREL") return;
    TipView tip;
    if (visible) {
      tip.rect = sim::win::windowRectInParent(hwnd);
      tip.lines = tipLines(sim::win::windowText(hwnd));
    }
    mObserver(visible, tip);
  });
  mModule = sim::editor::ArxModule::load(options.modulePath, &error);
  if (!mModule) return Failure{2, error};
  if (mModule->send(AcRx::kInitAppMsg) != AcRx::kRetOK) return Failure{1, "the module's start-up failed"};
  mStarted = true;
  mModule->send(AcRx::kLoadDwgMsg);
  mDrawingLoaded = true;
  return Failure{};
}

Failure Session::close() {
  if (!mModule) return Failure{};
  if (mDrawingLoaded) mModule->send(AcRx::kUnloadDwgMsg);
  if (mStarted) mModule->send(AcRx::kUnloadAppMsg);
  mDrawingLoaded = mStarted = false;
  mModule.reset();
  sim::win::setVisibilityObserver(nullptr);
  saveIfChanged();
  if (!mSaveFault.empty()) return Failure{2, mSaveFault};
  if (Failure f = fontFault(); f.any()) return f;
  return Failure{};
}

Failure Session::fontFault() const {
  if (!sim::win::realFontMissing()) return Failure{};
  return Failure{2, "no usable font: fontconfig finds no scalable face to measure the tip's text with"};
}

std::string Session::saveIfChanged() {
  if (mOptions.storage.registry.empty()) return std::string();
  std::string error;
  if (sim::editor::saveStorage(mOptions.storage, &error)) {
    mSaveFault.clear();
    return std::string();
  }
  bool reported = error == mSaveFault;
  mSaveFault = error;
  return reported ? std::string() : error;
}

Failure Session::readDrawing(const std::string& path) {
  if (path.empty()) return Failure{};
  if (isDwgFile(path)) return Failure{2, path + ": DWG drawings are not read; save the drawing as DXF"};
  auto start = std::chrono::steady_clock::now();
  mDrawing = sim::dxf::readDxfFile(path);
  mReadSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (!mDrawing.ok) return Failure{2, mDrawing.describeFault(path)};
  for (const std::string& w : mDrawing.warnings) std::cerr << "vistrel-editor: " << path << ": " << w << "\n";
  return Failure{};
}

Failure Session::openDrawing(const std::string& path) {
  if (!mModule) return Failure{1, "no session is open"};
  // A file that cannot be read as a drawing leaves the one open as it is.
  if (isDwgFile(path)) return Failure{2, path + ": DWG drawings are not read; save the drawing as DXF"};
  if (!std::ifstream(path, std::ios::binary)) return Failure{2, "cannot open drawing '" + path + "'"};
  if (mDrawingLoaded) mModule->send(AcRx::kUnloadDwgMsg);
  mDrawingLoaded = false;
  sim::resetDrawingState();
  Failure failed = readDrawing(path);
  if (failed.any()) {
    // What the reader made of it goes, and the drawing that was open comes
    // back from its file.
    sim::resetDrawingState();
    readDrawing(mOptions.drawing);
  } else {
    mOptions.drawing = path;
  }
  sim::editor::setDrawingName(mOptions.drawing);
  showModelSpace();
  sim::editor::redraw();
  mModule->send(AcRx::kLoadDwgMsg);
  mDrawingLoaded = true;
  return failed;
}

void Session::onTip(std::function<void(bool, const TipView&)> observer) { mObserver = std::move(observer); }

void Session::showModelSpace() {
  sim::editor::setVarShort("TILEMODE", 1);
  sim::db::setCurrentLayout(AcDbObjectId());
  zoomToExtents(sim::db::drawingExtents());
}

void Session::showLayout(AcDbObjectId layoutBlock) {
  sim::editor::setVarShort("TILEMODE", 0);
  sim::db::setCurrentLayout(layoutBlock);
  zoomToExtents(layoutExtents(sim::db::currentLayout()));
}

void Session::zoomExtents() {
  if (sim::editor::varShort("TILEMODE", 1) == 1)
    zoomToExtents(sim::db::drawingExtents());
  else
    zoomToExtents(layoutExtents(sim::db::currentLayout()));
}

}  // namespace vistrel
