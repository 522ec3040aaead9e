// vistrel-editor at a terminal, driven through a pseudo-terminal as a person
// types: a mistake does not end the session, Esc and Ctrl-C cancel as in
// the editor, the session ends with its settings saved, HELP and Tab help,
// and the dialogs ask the person at the terminal.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

#include "support/editor_process.h"
#include "support/pty_session.h"

namespace {

const std::string kSitePlan = VISTREL_SOURCE_DIR "/examples/site-plan.dxf";
const char kSettings[] = "[HKEY_CURRENT_USER\\Software\\Talvorn\\Vistrel\\1.0\\Settings]\n";

// A session on the site plan with a registry file of its own, at its first
// command prompt.
class Terminal : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(open()); }
  bool open() {
    term = std::make_unique<PtySession>(dir.path(), std::vector<std::string>{kSitePlan, "--registry", "r.reg"});
    return term->started() && term->waitFor("Command: ");
  }
  // Types a line and waits for what it shows.
  bool line(const std::string& typed, const std::string& shows) {
    term->type(typed + "\r");
    return term->waitFor(shows);
  }
  std::string registry() const { return readWholeFile(dir.file("r.reg")); }

  TempDir dir;
  std::unique_ptr<PtySession> term;
};

}  // namespace

TEST_F(Terminal, AMistakeIsReportedAndTheSessionGoesOn) {
  struct Case {
    const char* typed;
    const char* message;
  };
  for (const Case& c :
       {Case{"@mvoe 1,2", "unknown directive '@mvoe'"}, Case{"@move abc", "@move needs X,Y"},
        Case{"@rest", "@rest needs a time in milliseconds"}, Case{"@snapshot", "@snapshot needs a file name"}}) {
    EXPECT_TRUE(line(c.typed, c.message)) << c.typed << "\n" << term->shown();
    EXPECT_TRUE(term->waitFor("\nCommand: ")) << c.typed << "\n" << term->shown();
  }
  EXPECT_TRUE(line("(Vistrel)", "(T 500)")) << term->shown();
  term->type("QUIT\r");
  EXPECT_EQ(term->waitExit(), 0) << term->shown();
}

TEST_F(Terminal, EscAndCtrlCCancelTheQuestionAndSwallowNothing) {
  ASSERT_TRUE(line("Vistrel", "Vistrel options (Autostart/Font/Timer/Enable/<Disable>): ")) << term->shown();
  term->type("\x1b");
  EXPECT_TRUE(term->waitFor("*Cancel*\nCommand: ")) << term->shown();
  // The next letters are a command again, not what follows an Esc.
  ASSERT_TRUE(line("Vistrel", "Vistrel options (Autostart/Font/Timer/Enable/<Disable>): ")) << term->shown();
  term->type("Tim\x03");
  EXPECT_TRUE(term->waitFor("*Cancel*\nCommand: ")) << term->shown();
  term->type("Vistr\x1b");
  EXPECT_TRUE(term->waitFor("*Cancel*\nCommand: ")) << term->shown();
  EXPECT_TRUE(line("(Vistrel)", "(T 500)")) << term->shown();
  EXPECT_FALSE(contains(term->shown(), "Invalid option keyword")) << term->shown();
  EXPECT_FALSE(contains(term->shown(), "Unknown command")) << term->shown();
}

TEST(TerminalEnd, EachWayOfEndingSavesTheSettingsAndExitsZero) {
  struct Case {
    const char* what;
    std::vector<std::string> keys;
  };
  for (const Case& c : {Case{"Ctrl-C twice", {"\x03", "\x03"}}, Case{"Ctrl-D", {"\x04"}}, Case{"QUIT", {"QUIT\r"}},
                        Case{"exit", {"exit\r"}}}) {
    TempDir dir;
    PtySession term(dir.path(), {kSitePlan, "--registry", "r.reg"});
    ASSERT_TRUE(term.waitFor("Command: ")) << c.what;
    term.type("(Vistrel 750)\r");
    ASSERT_TRUE(term.waitFor("(T 750)\nCommand: ")) << c.what << "\n" << term.shown();
    term.type(c.keys[0]);
    if (c.keys.size() == 2) {
      EXPECT_TRUE(term.waitFor("Ctrl-C again")) << term.shown();
      term.type(c.keys[1]);
    }
    EXPECT_EQ(term.waitExit(), 0) << c.what << "\n" << term.shown();
    EXPECT_TRUE(contains(readWholeFile(dir.file("r.reg")), "\"TimerInterval\"=dword:000002ee\n")) << c.what;
  }
}

TEST_F(Terminal, AKilledSessionLosesNothingItChanged) {
  ASSERT_TRUE(line("(Vistrel 750 nil)", "(nil 750)\nCommand: ")) << term->shown();
  term->kill9();
  std::string saved = registry();
  EXPECT_TRUE(
      contains(saved, std::string(kSettings) + "\"Enabled\"=dword:00000000\n\"TimerInterval\"=dword:000002ee\n"))
      << saved;
}

TEST_F(Terminal, HelpListsTheCommandsAndDirectivesAndTabCompletes) {
  for (const char* shown : {"Commands of the module:", "VistrelUninstall", "Commands of the editor:", "SETVAR", "ZOOM",
                            "LUPREC", "Directives", "@move X,Y", "@snapshot FILE.png"}) {
    if (std::string(shown) == "Commands of the module:") term->type("HELP\r");
    EXPECT_TRUE(term->waitFor(shown)) << shown << "\n" << term->shown();
  }
  EXPECT_TRUE(line("?", "@answer yes|no")) << term->shown();
  EXPECT_TRUE(line("frob", "Unknown command \"FROB\".  Type HELP for a list of commands.")) << term->shown();
  // A command's name, then a keyword of the question.
  term->type("Vistr\t\r");
  EXPECT_TRUE(term->waitFor("Vistrel options")) << term->shown();
  term->type("Ti\t\r");
  EXPECT_TRUE(term->waitFor("Enter a new timer interval")) << term->shown();
  EXPECT_TRUE(line("750", "Command: ")) << term->shown();
  EXPECT_TRUE(line("(Vistrel)", "(T 750)")) << term->shown();
}

TEST_F(Terminal, TabListsAndCompletesTheDirectives) {
  term->type("@\t");
  EXPECT_TRUE(term->waitFor("@answer  @click  @ctrl  @drop  @esc  @focus  @font  @move  @move-pixel  @rest  @snapshot"))
      << term->shown();
  term->type("sn\tx.png\r");
  EXPECT_TRUE(term->waitFor("[snapshot written to x.png]")) << term->shown();
  struct stat picture;
  EXPECT_EQ(stat(dir.file("x.png").c_str(), &picture), 0) << term->shown();
}

TEST_F(Terminal, TheDialogsAskThePersonAtTheTerminal) {
  ASSERT_TRUE(line("VistrelUninstall", "[message box \"Vistrel\": Yes, No (default No), error icon]\n"))
      << term->shown();
  EXPECT_TRUE(term->waitFor("Are you sure you want to continue?\n[end message box]\nYes/No <No>: ")) << term->shown();
  EXPECT_TRUE(line("y", "[answered Yes]\nCommand: ")) << term->shown();
  EXPECT_FALSE(contains(registry(), kSettings)) << "uninstalled";
  ASSERT_TRUE(line("Vistrel", "<Disable>): ")) << term->shown();
  EXPECT_TRUE(line("Font", "[font dialog, starting on Arial 9 pt (height -12)]\nFont face <Arial>: ")) << term->shown();
  EXPECT_TRUE(line("Courier New", "Height in points <9>: ")) << term->shown();
  EXPECT_TRUE(line("12", "[font chosen: Courier New 12 pt (height -16)]\nCommand: ")) << term->shown();
  EXPECT_TRUE(contains(registry(), std::string(kSettings) + "\"FontFamily\"=dword:00000000\n"
                                                            "\"FontHeight\"=dword:fffffff0\n"
                                                            "\"FontItalic\"=dword:00000000\n"
                                                            "\"FontTypeface\"=\"Courier New\"\n"))
      << registry();
  // Esc closes the dialog unanswered.
  ASSERT_TRUE(line("Vistrel", "<Disable>): ")) << term->shown();
  ASSERT_TRUE(line("Font", "Font face <Courier New>: ")) << term->shown();
  term->type("\x1b");
  EXPECT_TRUE(term->waitFor("[font dialog cancelled]\n")) << term->shown();
}

// At the terminal as in a script: what the person typed after a change that
// could not be kept would be lost too, so the run ends there.
TEST_F(Terminal, ASaveThatFailsIsReportedAtOnceAndEndsWithStatusTwo) {
  // The file is saved as the first prompt shows; then the user locks it.
  ASSERT_TRUE(contains(registry(), kSettings));
  ASSERT_EQ(chmod(dir.file("r.reg").c_str(), 0444), 0);
  const std::string fault = "vistrel-editor: cannot save the registry to r.reg: the file is read-only\n";
  EXPECT_TRUE(line("(Vistrel 750)", "(T 750)\nCommand: \n" + fault)) << term->shown();
  EXPECT_EQ(term->waitExit(), 2) << term->shown();
  std::string shown = term->shown();
  EXPECT_EQ(shown.substr(shown.size() - fault.size()), fault) << "the last words, said once: " << shown;
  EXPECT_EQ(shown.find("cannot save"), shown.rfind("cannot save")) << "said once: " << shown;
}

TEST(TerminalProgress, TheBarIsClearedBeforeOtherTextReachesTheTerminal) {
  const std::string drawing = VISTREL_DRAWINGS_DIR "/ezdxf_images.dxf";  // long enough for a bar
  TempDir dir;
  {
    PtySession term(dir.path(), {"describe-all", drawing, "--json"}, "out.jsonl");
    ASSERT_EQ(term.waitExit(), 0) << term.shown();
    const std::string& raw = term.raw();
    size_t summary = raw.find("describe-all: ");
    ASSERT_NE(summary, std::string::npos) << raw;
    size_t total = raw.find(' ', summary + 14);
    std::string done = "] " + raw.substr(summary + 14, total - summary - 14) + "/" +
                       raw.substr(summary + 14, total - summary - 14);  // the bar at its end: "] N/N"
    size_t bar = raw.rfind(done, summary);
    ASSERT_NE(bar, std::string::npos) << done << "\n" << raw;
    std::string between = raw.substr(bar + done.size(), summary - bar - done.size());
    EXPECT_EQ(between.find_first_not_of(" \r"), std::string::npos) << "the bar is wiped out: [" << between << "]";
    EXPECT_EQ(between.back(), '\r') << "the summary starts at the left margin";
  }
  // With the entities on the terminal too, they are the progress.
  PtySession term(dir.path(), {"describe-all", drawing, "--json"});
  ASSERT_EQ(term.waitExit(), 0) << term.shown();
  EXPECT_FALSE(contains(term.raw(), "[##")) << term.raw();
  EXPECT_TRUE(contains(term.shown(), "\"tip\": [")) << term.shown();
}
