// One run of the substitute editor: the registry file checked and loaded,
// the platform made fresh, the drawing read, the module loaded and started
// with the drawing, the drawing window zoomed to the drawing's extents; the
// registry saved whenever it changed; and at the end the module unloaded and
// the registry saved a last time.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/acdb.h"
#include "sim/core/dxf/dxf_reader.h"
#include "sim/core/editor/editor.h"
#include "sim/core/editor/storage.h"
#include "tools/vistrel-editor/transcript.h"

namespace vistrel {

struct SessionOptions {
  std::string drawing;  // empty: an empty drawing
  std::string modulePath;
  sim::editor::StoragePaths storage;
  int windowWidth = 1024;
  int windowHeight = 640;
  // The support path's first folders (--support), before those of ACAD.
  std::vector<std::string> supportFolders;
};

// What went wrong and the exit status it ends the run with.
struct Failure {
  int status = 0;
  std::string message;
  bool any() const { return status != 0; }
};

class Session {
 public:
  Session() = default;
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  Failure open(const SessionOptions& options);
  // Unloads the drawing and the module and saves the registry.
  Failure close();
  // Opens another drawing in place of this one, as the module sees a
  // drawing unloaded and another loaded; one that cannot be read leaves the
  // drawing open as it was (the failure says why).
  Failure openDrawing(const std::string& path);
  // Saves the registry when it changed since it was loaded or last saved
  // (what changed is merged into the file as other editors left it).
  // Answers a fault not reported before (empty when saved, or when the fault
  // is the one of the last try); close() answers the last one.
  std::string saveIfChanged();
  // Status 2 once a tip could not be measured, fontconfig finding no face
  // (it is loaded only when the first text is measured).
  Failure fontFault() const;

  // Ends the session once the running command returns (QUIT, EXIT).
  void requestQuit() { mQuit = true; }
  bool quitRequested() const { return mQuit; }

  // Called whenever the tip is shown or hidden.
  void onTip(std::function<void(bool shown, const TipView& tip)> observer);

  // Shows model space, or with a block a paper-space layout, zoomed to its
  // extents.
  void showModelSpace();
  void showLayout(AcDbObjectId layoutBlock);
  // Zooms to the extents of what is shown: model space or the layout.
  void zoomExtents();

  const sim::dxf::ReadResult& drawing() const { return mDrawing; }
  const SessionOptions& options() const { return mOptions; }
  // How long reading the drawing took.
  double readSeconds() const { return mReadSeconds; }
  sim::editor::ArxModule* module() { return mModule.get(); }

 private:
  // Reads a drawing file into the drawing database (nothing for no name).
  Failure readDrawing(const std::string& path);

  SessionOptions mOptions;
  std::unique_ptr<sim::editor::ArxModule> mModule;
  bool mStarted = false;
  bool mDrawingLoaded = false;
  bool mQuit = false;
  double mReadSeconds = 0;
  std::string mSaveFault;  // why the last save failed; empty when it did not
  std::function<void(bool, const TipView&)> mObserver;
  sim::dxf::ReadResult mDrawing;
};

}  // namespace vistrel
