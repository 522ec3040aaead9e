// Running the editor: the session around the script or the terminal, and
// around describe-all.
#include "tools/vistrel-editor/run.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>

#include "sim/core/editor/editor.h"
#include "sim/platform/gdi_control.h"
#include "sim/platform/system.h"
#include "tools/vistrel-editor/describe_all.h"
#include "tools/vistrel-editor/dialogs.h"
#include "tools/vistrel-editor/editor_commands.h"
#include "tools/vistrel-editor/script.h"
#include "tools/vistrel-editor/session.h"
#include "tools/vistrel-editor/transcript.h"

namespace vistrel {
namespace {

int fail(const Failure& f) {
  std::cerr << "vistrel-editor: " << f.message << "\n";
  return f.status;
}

// A person types the lines: at a terminal, or (a windowed program started
// from the desktop, with no standard input) in the command-line window.
bool personTypes() { return sim::platform::isTerminal(0) || !sim::platform::hasStandardInput(); }

// describe-all's progress bar goes to a terminal that shows nothing else
// meanwhile: standard error there, standard output elsewhere.
[[maybe_unused]] bool progressBarFits() { return sim::platform::isTerminal(2) && !sim::platform::isTerminal(1); }

}  // namespace

int runEditor(const EditorOptions& options) {
  // A script that cannot be read is refused before anything starts.
  std::ifstream file;
  if (!options.script.empty()) {
    file.open(options.script);
    if (!file) return fail(Failure{2, "cannot open script '" + options.script + "': " + std::strerror(errno)});
  }
  Session session;
  TranscriptWriter writer(std::cout);
  session.onTip([&writer](bool shown, const TipView& tip) {
    if (shown)
      writer.tipShown(tip);
    else
      writer.tipHidden();
  });
  if (Failure f = session.open(options.session); f.any()) {
    writer.flushAll();
    return fail(f);
  }
  std::unique_ptr<LineReader> reader;
  if (!options.script.empty()) {
    reader = std::make_unique<StreamLineReader>(file, options.script);
  } else if (personTypes() && (reader = terminalReader())) {
    // read with line editing
  } else {
    reader = std::make_unique<StreamLineReader>(std::cin, "standard input");
  }
  addEditorCommands(session);
  ScriptRunner runner(session, writer, *reader);
  Asker ask;
  if (reader->atTheScreen())
    sim::win::leaveUnansweredDialogs(true);
  else if (reader->interactive())
    ask = [&runner](const std::string& prompt, std::string& answer) { return runner.ask(prompt, answer); };
  Failure ran;
  {
    DialogEcho dialogs(writer, ask);
    ran = runner.run(options.typed);
  }
  std::string error;
  Failure pictured;
  if (!ran.any() && !options.snapshot.empty() && !writeSnapshot(options.snapshot, error))
    pictured = Failure{2, "--snapshot: " + error};
  removeEditorCommands();
  Failure closed = session.close();
  writer.flushAll();
  writer.endLine();
  if (ran.any()) return fail(ran);
  if (pictured.any()) return fail(pictured);
  if (closed.any()) return fail(closed);
  return 0;
}

int runDescribeAll(const EditorOptions& options) {
  Session session;
  if (Failure f = session.open(options.session); f.any()) return fail(f);
  // Tips switched off in the given settings are still described, by Peek.
  AcRx::AppRetCode status = AcRx::kRetOK;
  resbuf* settings = session.module()->invoke("Vistrel", nullptr, &status);
  if (sim::rb::formatLisp(settings).compare(0, 4, "(nil") == 0)
    std::cerr << "describe-all: tips are switched off in " << options.session.storage.registry
              << "; each entity is described as Peek describes it\n";
  sim::rb::freeChain(settings);
  DescribeAllReport report = describeAll(session, std::cout, options.json, progressBarFits() ? &std::cerr : nullptr,
                                         options.handle, DescribeAllPart{options.part, options.parts}, options.jobs);
  if (Failure f = session.close(); f.any()) return fail(f);
  if (!options.handle.empty() && report.entities == 0)
    return fail(Failure{2, options.session.drawing +
                               ": no entity of model space nor paper-space viewport has the handle " + options.handle});
  std::fprintf(stderr,
               "describe-all: %zu entities, %zu tips, %zu of the entity itself, %zu picked alone, %zu out of reach; "
               "read in %.3f s, described in %.2f s (%.0f entities/s)\n",
               report.entities, report.tips, report.selfTips, report.isolated, report.outOfReach, session.readSeconds(),
               report.seconds, report.seconds > 0 ? report.entities / report.seconds : 0.0);
  return 0;
}

}  // namespace vistrel
