// Scenarios of the registry file as one registry for every editor, as the
// live registry of Windows is for every process: editors at work on the
// same file at once keep each other's changes, a killed editor leaves
// nothing behind once the next one starts, a save that the system refuses
// (a file-size limit, a quota) ends the run and keeps the file, a session
// on one file sees nothing of another's, and devices are no files.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/scenarios/scenario.h"

namespace {

using namespace scenario;

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

std::string said(const EditorRun& r) { return "exit status " + std::to_string(r.status) + ":\n" + r.out; }

// The names of the files in the scenario's own folder.
std::vector<std::string> scratchNames() {
  std::vector<std::string> names;
  std::error_code ignored;
  for (const auto& e :
       std::filesystem::directory_iterator(std::filesystem::path(scratchFile("x")).parent_path(), ignored))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::string joinedNames(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& n : names) out += n + " ";
  return out;
}

// What an editor shows once it loaded the file and started the module.
const char kStarted[] = "Type Vistrel to change the tip settings.";

const char kSettings[] = "[HKEY_CURRENT_USER\\Software\\Talvorn\\Vistrel\\1.0\\Settings]\n";

// A registry file as the user left it: tips every 4000 ms.
std::string fileWithInterval4000() {
  return std::string("Windows Registry Editor Version 5.00\n\n") + kSettings +
         "\"Enabled\"=dword:00000001\n\"TimerInterval\"=dword:00000fa0\n\n";
}

}  // namespace

// Editor B opens the file, then A changes the interval and ends; B, with
// the file as it loaded it, changes another setting and ends: both changes
// are in the file, as both would be in the live registry.
SCENARIO(TwoEditorsOnOneFileKeepEachOthersChanges) {
  std::string file = scratchFile("r.reg");
  writeFile(file, fileWithInterval4000());
  EditorProcess b({"--registry", file});
  REQUIRE(b.started());
  REQUIRE_MSG(b.waitFor(kStarted), b.output());
  EditorRun a = runEditor({"--registry", file, "--type", "(Vistrel 777)"});
  REQUIRE_MSG(a.status == 0 && has(a.out, "(T 777)"), said(a));
  b.type("(Vistrel)");
  b.type("(Vistrel nil nil)");
  EditorRun bEnd = b.finish();
  CHECK_MSG(bEnd.status == 0 && has(bEnd.out, "(T 4000)\nCommand: (Vistrel nil nil)\n(nil 4000)"), said(bEnd));
  std::string saved = readFile(file);
  CHECK_MSG(has(saved, std::string(kSettings) + "\"Enabled\"=dword:00000000\n\"TimerInterval\"=dword:00000309\n"),
            saved);
  EditorRun next = runEditor({"--registry", file, "--type", "(Vistrel)"});
  CHECK_MSG(next.status == 0 && has(next.out, "(Vistrel)\n(nil 777)"), said(next));
}

// Six editors open the file; four change a setting each at the same
// moment, and the two that changed nothing end last, with the file as they
// loaded it: every change is kept.
SCENARIO(SixEditorsOnOneFileKeepEachOthersChanges) {
  std::string file = scratchFile("r.reg");
  writeFile(file, fileWithInterval4000());
  std::vector<std::unique_ptr<EditorProcess>> editors;
  for (int i = 0; i < 6; ++i) {
    editors.push_back(std::make_unique<EditorProcess>(std::vector<std::string>{"--registry", file}));
    REQUIRE(editors.back()->started());
  }
  for (auto& e : editors) REQUIRE_MSG(e->waitFor(kStarted), e->output());
  const std::vector<std::vector<std::string>> changes = {
      {"(Vistrel 777)"},
      {"(Vistrel nil nil)"},
      {"Vistrel", "Autostart", "Enable"},
      {"@font Liberation Serif 12", "Vistrel", "Font"},
  };
  for (size_t i = 0; i < changes.size(); ++i)
    for (const std::string& line : changes[i]) editors[i]->type(line);
  for (size_t i = 0; i < changes.size(); ++i) {
    EditorRun r = editors[i]->finish();
    CHECK_MSG(r.status == 0, "editor " + std::to_string(i) + ": " + said(r));
  }
  for (size_t i = changes.size(); i < editors.size(); ++i) {
    editors[i]->type("(Vistrel)");
    EditorRun r = editors[i]->finish();
    CHECK_MSG(r.status == 0 && has(r.out, "(T 4000)"), "editor " + std::to_string(i) + ": " + said(r));
  }
  std::string saved = readFile(file);
  for (const char* kept :
       {"\"AutoLoad\"=dword:00000001\n", "\"Enabled\"=dword:00000000\n", "\"FontTypeface\"=\"Liberation Serif\"\n",
        "\"TimerInterval\"=dword:00000309\n", "\"LoadCtrls\"=dword:0000000e\n"})
    CHECK_MSG(has(saved, kept), std::string("wants ") + kept + saved);
}

// Editors killed at many moments of a run of saves, and one left behind as
// it is between its temporary file's name and the rename: the next start
// finds the file whole and leaves nothing but it in the folder.
SCENARIO(EditorsKilledWhileSavingLeaveNothingAfterTheNextStart) {
  std::string file = scratchFile("r.reg"), script = scratchFile("s.scr");
  std::string lines;
  for (int i = 0; i < 150; ++i) lines += i % 2 ? "(Vistrel 501)\n" : "(Vistrel 502)\n";
  writeFile(script, lines);
  for (int round = 0; round < 12; ++round) {
    EditorProcess e({"--registry", file, "--script", script});
    REQUIRE(e.started());
    e.waitFor("(T 50", 1 + round * 11 % 60, 10000);
    e.kill();
  }
  writeFile(file + ".saving-Zq3xW9", readFile(file));
  EditorRun r = runEditor({"--registry", file, "--type", "(Vistrel)"});
  CHECK_MSG(r.status == 0 && (has(r.out, "(T 501)") || has(r.out, "(T 502)")), said(r));
  std::vector<std::string> names = scratchNames();
  CHECK_MSG(names == (std::vector<std::string>{"r.reg", "s.scr"}), joinedNames(names));
}

// A limit on the size of files (a quota does the same) fails the first
// save: the run ends there with the reason, all it showed before is shown,
// and the file and the folder are as they were.
SCENARIO(ASaveBeyondTheFileSizeLimitEndsTheRunAndKeepsTheFile) {
  std::string file = scratchFile("r.reg");
  std::string before = fileWithInterval4000();
  writeFile(file, before);
  EditorRun r = runEditorWithFileLimit({"--registry", file, "--type", "(Vistrel 777)"}, 1);
  CHECK_MSG(r.status == 2 && has(r.out, "vistrel-editor: cannot save the registry to " + file + ": "), said(r));
  CHECK_MSG(has(r.out, "Vistrel 1.0 loaded.") && !has(r.out, "(T 777)"), said(r));
  CHECK(readFile(file) == before);
  std::vector<std::string> names = scratchNames();
  CHECK_MSG(names == std::vector<std::string>{"r.reg"}, joinedNames(names));
}

// A session on one file starts from that file alone and leaves nothing
// for a session on another.
SCENARIO(SessionsOnTwoFilesSeeNothingOfEachOther) {
  std::string a = scratchFile("a.reg"), b = scratchFile("b.reg");
  EditorRun first = runEditor({"--registry", a, "--type", "(Vistrel 1234 nil)"});
  REQUIRE_MSG(first.status == 0 && has(first.out, "(nil 1234)"), said(first));
  EditorRun second = runEditor({"--registry", b, "--type", "(Vistrel)"});
  CHECK_MSG(second.status == 0 && has(second.out, "(Vistrel)\n(T 500)"), said(second));
  CHECK_MSG(!has(readFile(b), "000004d2"), readFile(b));
  EditorRun again = runEditor({"--registry", a, "--type", "(Vistrel)"});
  CHECK_MSG(again.status == 0 && has(again.out, "(Vistrel)\n(nil 1234)"), said(again));
}

// A device named as the registry file is refused before the session, as a
// folder is: it is no file to read or replace.
SCENARIO(DevicesAreRefusedAsTheRegistryFile) {
  std::vector<std::string> devices{"/dev/full", "/dev/zero"};
  std::string link = scratchFile("zero.reg");
  std::error_code made;
  std::filesystem::create_symlink("/dev/zero", link, made);
  if (!made) devices.push_back(link);
  for (const std::string& device : devices) {
    EditorRun r = runEditor({"--registry", device, "--type", "(Vistrel 750)"});
    CHECK_MSG(r.status == 2 && has(r.out, "cannot save the registry to " + device + ": not a regular file"), said(r));
    CHECK_MSG(!has(r.out, "Vistrel 1.0 loaded."), said(r));
  }
}
