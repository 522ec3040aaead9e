// Scenarios of whole runs of the drawing editor, as a user starts it: the
// banner, exit statuses and messages, the LISP function at its command
// line, the registry kept between runs, and a script of input.
#include <string>
#include <vector>

#include "sim/platform/registry_control.h"
#include "tests/scenarios/scenario.h"

namespace {

using namespace scenario;

bool has(const EditorRun& r, const std::string& part) { return r.out.find(part) != std::string::npos; }

// What the run said, for a failed check.
std::string said(const EditorRun& r) { return "exit status " + std::to_string(r.status) + ":\n" + r.out; }

}  // namespace

SCENARIO(EditorPrintsTheBannerAndExitsZero) {
  EditorRun r = runEditor({});
  CHECK_MSG(r.status == 0, said(r));
  CHECK_MSG(has(r, "\nVistrel 1.0 loaded.\n"), said(r));
  CHECK_MSG(has(r, "Type Vistrel to change the tip settings."), said(r));
}

SCENARIO(EditorAnswersHelpAndVersion) {
  EditorRun version = runEditor({"--version"});
  CHECK_MSG(version.status == 0 && has(version, "vistrel-editor 1.0"), said(version));
  EditorRun help = runEditor({"--help"});
  CHECK_MSG(help.status == 0 && has(help, "usage: vistrel-editor"), said(help));
}

SCENARIO(EditorRefusesAnUnknownArgument) {
  EditorRun r = runEditor({"--no-such-option"});
  CHECK_MSG(r.status == 2 && has(r, "unknown argument '--no-such-option'"), said(r));
}

SCENARIO(EditorRefusesAMissingModule) {
  std::string missing = scratchFile("missing.arx");
  EditorRun r = runEditor({"--module", missing});
  CHECK_MSG(r.status == 2 && has(r, "cannot open module '" + missing + "'"), said(r));
  CHECK_MSG(!has(r, "Vistrel 1.0 loaded."), said(r));
}

SCENARIO(EditorRefusesAFileThatIsNotAModule) {
  std::string text = scratchFile("text.arx");
  writeFile(text, "This is a text file, not a module.\n");
  EditorRun r = runEditor({"--module", text});
  CHECK_MSG(r.status == 2 && has(r, "cannot load module"), said(r));
}

SCENARIO(EditorRunsTheLispFunction) {
  EditorRun r = runEditor({"--registry", scratchFile("registry.reg"), "--type", "(Vistrel 750 nil)"});
  CHECK_MSG(r.status == 0 && has(r, "Command: (Vistrel 750 nil)\n(nil 750)\n"), said(r));
}

// The next run on the same file finds the setting, on either build.
SCENARIO(EditorKeepsTheSettingForTheNextRun) {
  std::string file = scratchFile("registry.reg");
  REQUIRE(runEditor({"--registry", file, "--type", "(Vistrel 750 nil)"}).status == 0);
  EditorRun r = runEditor({"--registry", file, "--type", "(Vistrel)"});
  CHECK_MSG(r.status == 0 && has(r, "Command: (Vistrel)\n(nil 750)\n"), said(r));
}

SCENARIO(EditorSavesTheRegistryFile) {
  std::string file = scratchFile("registry.reg");
  EditorRun r = runEditor({"--registry", file, "--type", "(Vistrel 750 nil)"});
  REQUIRE_MSG(r.status == 0, said(r));
  std::string saved = readFile(file);
  CHECK_MSG(saved.compare(0, 38, "Windows Registry Editor Version 5.00\n\n") == 0, saved);
  CHECK_MSG(saved.find("\n\"TimerInterval\"=dword:000002ee\n") != std::string::npos, saved);
}

// A script whose directives are input: the cursor moved, a rest in the
// message loop, Ctrl pressed and released, a click, and the message box of
// the uninstall command answered No.
SCENARIO(EditorRunsAScriptWithRealInput) {
  std::string script = scratchFile("script.txt");
  writeFile(script,
            "(Vistrel 500 T nil)\n@move-pixel 100,100\n@rest 600\n@ctrl down\n@ctrl up\n@click left\n"
            "Vistrel\nT\n750\n@answer no\nVistrelUninstall\n(Vistrel)\n");
  EditorRun r = runEditor({"--registry", scratchFile("registry.reg"), "--script", script});
  CHECK_MSG(r.status == 0 && has(r, "Command: (Vistrel)\n(T 750)\n"), said(r));
}

// Lines far longer than anyone types: 20,000 opening and 20,000 closing
// parentheses, then an unknown command of 200,000 characters. Both are
// answered, and the next line is read.
SCENARIO(EditorAnswersVeryLongLines) {
  std::string script = scratchFile("long.scr");
  writeFile(script,
            std::string(20000, '(') + std::string(20000, ')') + "\n" + std::string(200000, 'x') + "\n(Vistrel)\n");
  EditorRun r = runEditor({"--registry", scratchFile("registry.reg"), "--script", script});
  CHECK_MSG(r.status == 0, said(r).substr(0, 2000));
  CHECK_MSG(has(r, "\n; error: internal stack limit reached"), said(r).substr(0, 2000));
  CHECK_MSG(has(r, "Unknown command \"" + std::string(200000, 'X') + "\".  Type HELP"), said(r).substr(0, 2000));
  CHECK_MSG(has(r, "Command: (Vistrel)\n(T 500)\n"), said(r).substr(0, 2000));
}
