// vistrel-editor as a user runs it with a drawing: the tour of the bundled
// site plan against its checked-in transcript, the script directives as
// mouse and keyboard, faults that end the run with status 2, describe-all
// and pictures.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/acis_writer.h"
#include "support/editor_process.h"

namespace {

const std::string kSitePlan = VISTREL_SOURCE_DIR "/examples/site-plan.dxf";

struct Outcome {
  int status;
  std::string out;  // standard output
  std::string err;  // standard error
};

// Runs the editor in `dir` (its working and data directory), with `env`
// (NAME=value words) in its environment; standard output and error apart.
Outcome runIn(const TempDir& dir, const std::string& args, const std::string& input = "", const std::string& env = "") {
  std::string in = dir.file("stdin.txt"), err = dir.file("stderr.txt");
  writeWholeFile(in, input);
  std::string cmd = "cd '" + dir.path() + "' && XDG_DATA_HOME='" + dir.path() + "' " + env +
                    " '" VISTREL_EDITOR_PATH "' " + args + " < '" + in + "' 2> '" + err + "'";
  FILE* p = popen(cmd.c_str(), "r");
  Outcome r{-1, {}, {}};
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  r.err = readWholeFile(err);
  return r;
}

// Runs a script on the site plan with a registry of its own.
Outcome script(const TempDir& dir, const std::string& text) {
  writeWholeFile(dir.file("script.scr"), text);
  return runIn(dir, "'" + kSitePlan + "' --script script.scr --registry r.reg");
}

size_t count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  for (size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
    out.push_back(text.substr(start, nl - start));
  if (start < text.size()) out.push_back(text.substr(start));
  return out;
}

// Width and height of a PNG file from its header; 0 when it is none.
std::pair<unsigned, unsigned> pngSize(const std::string& data) {
  if (data.size() < 24 || data.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return {0, 0};
  auto be = [&](size_t at) {
    return (unsigned(uint8_t(data[at])) << 24) | (unsigned(uint8_t(data[at + 1])) << 16) |
           (unsigned(uint8_t(data[at + 2])) << 8) | unsigned(uint8_t(data[at + 3]));
  };
  return {be(16), be(20)};
}

const char kCircleTip[] =
    "CIRCLE: Layer Trees, ByLayer, Color ByLayer\n  Length: 37.70  Area: 113.10  Diameter: 12.00\n";

}  // namespace

// The tour of the README's main job. After a deliberate change of what the
// editor or the module shows, the expected transcript is made again with a
// registry file that does not exist yet:
//   build/vistrel-editor examples/site-plan.dxf --script examples/tour.scr
//     --registry /tmp/new.reg > examples/tour.transcript
TEST(EditorTour, ShowsTheCheckedInTranscriptAndWritesTheSnapshot) {
  TempDir dir;
  Outcome r =
      runIn(dir, "'" + kSitePlan +
                     "' --script '" VISTREL_SOURCE_DIR "/examples/tour.scr' --snapshot tour.png --registry tour.reg");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  std::string expected = readWholeFile(VISTREL_SOURCE_DIR "/examples/tour.transcript");
  ASSERT_FALSE(expected.empty());
  std::vector<std::string> got = lines(r.out), want = lines(expected);
  for (size_t i = 0; i < std::max(got.size(), want.size()); ++i) {
    std::string g = i < got.size() ? got[i] : "(end)", w = i < want.size() ? want[i] : "(end)";
    ASSERT_EQ(g, w) << "line " << i + 1 << " of the transcript";
  }
  EXPECT_EQ(pngSize(readWholeFile(dir.file("tour.png"))), std::make_pair(1024u, 640u));
  // A second run finds the settings the first one stored, and the tour
  // puts them back first: the same transcript.
  Outcome again =
      runIn(dir, "'" + kSitePlan + "' --script '" VISTREL_SOURCE_DIR "/examples/tour.scr' --registry tour.reg");
  EXPECT_EQ(again.out, r.out);
}

// The second tour: the site plan with the example tip templates, found on
// the support path. After a deliberate change the transcript is made again
// from the repository's root:
//   build/vistrel-editor examples/site-plan.dxf --support examples/tips
//     --script examples/templates.scr --registry /tmp/new.reg | sed "s#$PWD/##g"
//     > examples/templates.transcript
TEST(EditorTour, TheTemplatesTourShowsTheCheckedInTranscript) {
  TempDir dir;
  Outcome r = runIn(dir, "'" + kSitePlan +
                             "' --support '" VISTREL_SOURCE_DIR "/examples/tips' --script '" VISTREL_SOURCE_DIR
                             "/examples/templates.scr' --registry tour.reg");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  // The file's path as the transcript shows it: from the repository's root.
  std::string out = r.out;
  const std::string root = VISTREL_SOURCE_DIR "/";
  for (size_t at; (at = out.find(root)) != std::string::npos;) out.erase(at, root.size());
  std::string expected = readWholeFile(VISTREL_SOURCE_DIR "/examples/templates.transcript");
  ASSERT_FALSE(expected.empty());
  std::vector<std::string> got = lines(out), want = lines(expected);
  for (size_t i = 0; i < std::max(got.size(), want.size()); ++i) {
    std::string g = i < got.size() ? got[i] : "(end)", w = i < want.size() ? want[i] : "(end)";
    ASSERT_EQ(g, w) << "line " << i + 1 << " of the transcript";
  }
  // What the issue asks of the example, said once more in plain words.
  for (const char* shown :
       {"  Well WELL, depth 120 FT", "  Property line: 120.93 at N 82d52' E", "  Segment 2 of 4: 30.00 at N",
        "  Selected: 5 entities, 702.39 of curves, 1200.00 enclosed"})
    EXPECT_NE(out.find(shown), std::string::npos) << shown;
}

TEST(EditorScript, DirectivesActAsTheMouseAndTheKeyboard) {
  struct Case {
    const char* what;
    std::string script;
    std::vector<std::string> shows;
    std::vector<std::string> hides;
  };
  const std::string tipIs = std::string("[end tip]\n");
  const std::vector<Case> cases = {
      {"the tip shows once the timer's interval has passed",
       "@move 106,120\n@rest 499\n(Vistrel)\n@rest 1\n",
       {"Command: (Vistrel)\n(T 500)\n[tip ", kCircleTip},
       {}},
      {"a pixel of the drawing window is reached directly", "@move-pixel 876,152\n@rest 600\n", {kCircleTip}, {}},
      {"a click hides the tip", "@move 106,120\n@rest 600\n@click left\n", {kCircleTip + tipIs + "[tip hidden]\n"}, {}},
      {"without the drawing window's focus the timer shows nothing",
       "@focus command-line\n@move 106,120\n@rest 600\n",
       {},
       {"[tip "}},
      {"Ctrl while a tip is shown reaches into the block",
       "@move 20,121.5\n@rest 600\n@ctrl down\n",
       {"INSERT: Layer Utilities", "[tip hidden]\n[tip ", "* CIRCLE: Layer 0"},
       {}},
      {"Esc cancels the question",
       "Vistrel\n@esc\n(Vistrel)\n",
       {"Vistrel options (Autostart/Font/Timer/Enable/<Disable>): *Cancel*\n", "(T 500)"},
       {}},
      {"comments are skipped, an empty line is Enter",
       "# nothing\n\n(Vistrel)\n",
       {"Command: \nCommand: (Vistrel)\n"},
       {"nothing"}},
      {"a transparent command at a question",
       "Vistrel\n'Peek\nTimer\n750\n(Vistrel)\n",
       {"(T 750)"},
       {"Unknown command"}},
  };
  for (const Case& c : cases) {
    TempDir dir;
    Outcome r = script(dir, c.script);
    EXPECT_EQ(r.status, 0) << c.what << "\n" << r.err;
    for (const auto& s : c.shows) EXPECT_TRUE(contains(r.out, s)) << c.what << ": wants\n" << s << "\nin\n" << r.out;
    for (const auto& s : c.hides)
      EXPECT_FALSE(contains(r.out, s)) << c.what << ": does not want\n" << s << "\nin\n" << r.out;
  }
}

TEST(EditorScript, DialogsAreShownWithTheAnswerAndWhoGaveIt) {
  const std::string box =
      "Command: VistrelUninstall\n"
      "[message box \"Vistrel\": Yes, No (default No), error icon]\n"
      "Uninstall will remove all Vistrel registry keys. This will cause all personalized settings to be lost. Are "
      "you sure you want to continue?\n"
      "[end message box]\n";
  const std::string font =
      "Vistrel options (Autostart/Font/Timer/Enable/<Disable>): Font\n"
      "[font dialog, starting on Arial 9 pt (height -12)]\n";
  struct Case {
    std::string script;
    std::string shows;
    std::string stored;  // a text the saved registry holds
    bool holds;
  };
  const std::vector<Case> cases = {
      {"@answer yes\nVistrelUninstall\n", box + "[answered Yes, as @answer gave]\nCommand: ",
       "[HKEY_CURRENT_USER\\Software\\Talvorn\\Vistrel\\1.0\\Settings]", false},
      {"@answer no\nVistrelUninstall\n", box + "[answered No, as @answer gave]\n",
       "[HKEY_CURRENT_USER\\Software\\Talvorn\\Vistrel\\1.0\\Settings]", true},
      {"VistrelUninstall\n",
       box + "[answered No: nobody is there to answer; @answer yes|no before the command answers it]\n",
       "[HKEY_CURRENT_USER\\Software\\Talvorn\\Vistrel\\1.0\\Settings]", true},
      {"@font Courier New 12 bold\nVistrel\nFont\n",
       font + "[font chosen: Courier New 12 pt (height -16) bold, as @font gave]\n", "Courier New", true},
      {"@font cancel\nVistrel\nFont\n", font + "[font dialog cancelled, as @font gave]\n", "Courier New", false},
      {"Vistrel\nFont\n",
       font + "[font dialog cancelled: nobody is there to answer; @font before the command answers it]\n",
       "FontTypeface", false},
  };
  for (const Case& c : cases) {
    TempDir dir;
    Outcome r = script(dir, c.script);
    EXPECT_EQ(r.status, 0) << c.script << r.err;
    EXPECT_TRUE(contains(r.out, c.shows)) << c.script << "wants:\n" << c.shows << "\nin:\n" << r.out;
    EXPECT_EQ(contains(readWholeFile(dir.file("r.reg")), c.stored), c.holds) << c.script;
  }
}

TEST(EditorScript, PostedMessagesArriveBeforeTheNextCommand) {
  // The module posts its stored font to the tip at start-up: the first Peek
  // already shows the tip in it, as after a rest.
  TempDir dir;
  Outcome r = script(dir, "@move 106,120\nPeek\nPeek\n@rest 10\nPeek\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(count(r.out, "[tip 769,158 255x32]\n"), 3u) << r.out;
}

TEST(EditorScript, FaultsNameTheLineAndEndTheRunWithStatusTwo) {
  struct Case {
    std::string args;
    std::string script;
    std::string message;
  };
  std::string broken = "0\nSECTION\n2\nENTITIES\n0\nCIRCLE\n10\n0\n20\n0\n40\n-1\n0\nENDSEC\n0\nEOF\n";
  const std::vector<Case> cases = {
      {"", "(Vistrel)\n\n@frobnicate now\n", "script.scr:3: unknown directive '@frobnicate'"},
      {"", "@rest soon\n", "script.scr:1: @rest needs a time"},
      {"", "@move 1\n", "script.scr:1: @move needs X,Y"},
      {"", "@click up\n", "script.scr:1: @click needs left, right or middle"},
      {"", "@ctrl sideways\n", "script.scr:1: @ctrl needs down or up"},
      {"", "@focus elsewhere\n", "script.scr:1: @focus needs drawing or command-line"},
      {"", "@answer maybe\n", "script.scr:1: @answer needs yes or no"},
      {"", "@font Arial\n", "script.scr:1: @font needs FACE HEIGHT"},
      {"", "@snapshot /nonexistent/dir/x.png\n", "script.scr:1: @snapshot: cannot write '/nonexistent/dir/x.png'"},
      {"broken.dxf", "", "broken.dxf:12: bad radius -1 of CIRCLE"},
      {"text.dxf", "", "text.dxf:1: not a DXF file"},
      {"missing.dxf", "", "missing.dxf: cannot open"},
      {"--window 10x10", "", "bad window size '10x10'"},
      {"--script none.scr", "", "cannot open script 'none.scr'"},
      {"old.dwg", "", "old.dwg: DWG drawings are not read; save the drawing as DXF"},
      {"describe-all", "", "describe-all needs a drawing"},
      {"describe-all '" + kSitePlan + "' --part 4/3", "", "bad part '4/3'"},
      {"describe-all '" + kSitePlan + "' --part 0/2", "", "bad part '0/2'"},
      {"describe-all '" + kSitePlan + "' --part 2", "", "bad part '2'"},
      {"describe-all '" + kSitePlan + "' --jobs 0", "", "bad job count '0'"},
      {"describe-all '" + kSitePlan + "' --jobs 65", "", "bad job count '65'"},
      {"describe-all '" + kSitePlan + "' --jobs 2x", "", "bad job count '2x'"},
      {"a.dxf b.dxf", "", "more than one drawing"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    writeWholeFile(dir.file("broken.dxf"), broken);
    writeWholeFile(dir.file("text.dxf"), "hello, world\n");
    writeWholeFile(dir.file("old.dwg"), std::string("AC1015\0\0\0\0\0\0", 12));
    writeWholeFile(dir.file("script.scr"), c.script);
    std::string args = c.args.empty() ? "'" + kSitePlan + "' --script script.scr --registry r.reg" : c.args;
    Outcome r = runIn(dir, args + " --registry r.reg", c.script);
    EXPECT_EQ(r.status, 2) << c.args << c.script << "\n" << r.out << r.err;
    EXPECT_TRUE(contains(r.err, "vistrel-editor: " + c.message)) << "wants: " << c.message << "\ngot: " << r.err;
    if (c.script.empty()) {
      EXPECT_FALSE(contains(r.out, "Vistrel 1.0 loaded.")) << "refused before the start: " << c.args;
    }
  }
}

TEST(EditorScript, LinesComeFromStandardInputWithoutAScript) {
  TempDir dir;
  Outcome r = runIn(dir, "'" + kSitePlan + "' --registry r.reg --type '(Vistrel)'", "@move 106,120\n@rest 600\nPeek\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(contains(r.out, "Command: (Vistrel)\n(T 500)\n")) << r.out;
  EXPECT_EQ(count(r.out, kCircleTip), 2u) << r.out;  // the rest's, and the peek's
}

// The usage text and HELP list the directives the runner knows, each form
// with its arguments, laid out as they always were.
TEST(EditorScript, UsageAndHelpListEveryDirective) {
  TempDir dir;
  Outcome usage = runIn(dir, "--help");
  EXPECT_EQ(usage.status, 0) << usage.err;
  EXPECT_TRUE(contains(usage.out,
                       "commands, 'transparent commands, (LISP), answers to prompts, and directives:\n"
                       "  @move X,Y  @move-pixel X,Y  @rest MS  @ctrl down|up  @click left|right|middle\n"
                       "  @esc  @focus drawing|command-line  @answer yes|no  @font FACE HEIGHT [bold] [italic]\n"
                       "  @font cancel  @drop FILE  @snapshot FILE.png  (# starts a comment)\n"
                       "HELP lists the commands and the directives."))
      << usage.out;
  Outcome help = script(dir, "HELP\n");
  EXPECT_EQ(help.status, 0) << help.err;
  EXPECT_TRUE(
      contains(help.out,
               "Directives (scripts and the terminal):\n"
               "  @move X,Y                         moves the mouse to a point of the drawing (world coordinates)\n"
               "  @move-pixel X,Y                   moves the mouse to a pixel of the drawing window\n"
               "  @rest MS                          lets MS milliseconds pass with the mouse at rest\n"
               "  @ctrl down|up                     presses or releases Ctrl\n"
               "  @click left|right|middle          presses and releases a mouse button\n"
               "  @esc                              presses Esc: cancels the question\n"
               "  @focus drawing|command-line       gives the keyboard focus to a window\n"
               "  @answer yes|no                    the answer of the next message box\n"
               "  @font FACE HEIGHT [bold] [italic] the choice of the next font dialog (HEIGHT in points)\n"
               "  @font cancel                      cancels the next font dialog\n"
               "  @drop FILE                        drops a file on the editor's window, as from the desktop\n"
               "  @snapshot FILE.png                writes a picture of the drawing window\n"
               "  # ...                             a comment\n"
               "At the terminal:"))
      << help.out;
}

TEST(EditorCommands, SystemVariablesByNameAndWithSetvar) {
  struct Case {
    const char* what;
    std::string script;
    std::string shows;
  };
  const std::vector<Case> cases = {
      {"a variable by its name, its range checked", "LUPREC\n9\n3\nLUPREC\n",
       "Command: LUPREC\nEnter new value for LUPREC <2>: 9\nRequires an integer between 0 and 8.\n"
       "Enter new value for LUPREC <2>: 3\nCommand: LUPREC\nEnter new value for LUPREC <3>: "},
      {"a read-only variable is shown", "VIEWSIZE\nSETVAR\nCMDACTIVE\n",
       "Command: VIEWSIZE\nVIEWSIZE = 182.00 (read only)\nCommand: SETVAR\nEnter variable name or [?]: CMDACTIVE\n"
       "CMDACTIVE = 0 (read only)\n"},
      {"SETVAR offers the last variable", "SETVAR\nlunits\n6\n4\nSETVAR\n\n\n",
       "Enter new value for LUNITS <2>: 6\nRequires an integer between 1 and 5.\nEnter new value for LUNITS <2>: 4\n"
       "Command: SETVAR\nEnter variable name or [?] <LUNITS>: \nEnter new value for LUNITS <4>: \n"},
      {"SETVAR refuses a name it does not know", "SETVAR\nNOPE\n",
       "Unknown variable name.  Type SETVAR ? for a list of variables.\n"},
      {"SETVAR ? lists them", "SETVAR\n?\n", "PDMODE      0\n"},
      {"a layer that does not exist", "CLAYER\nNoSuch\nTrees\nCLAYER\n",
       "Cannot find layer \"NoSuch\".\nEnter new value for CLAYER <\"0\">: Trees\nCommand: CLAYER\n"
       "Enter new value for CLAYER <\"Trees\">: "},
      {"the units reach the tips", "LUPREC\n0\n@move 106,120\n@rest 600\n", "  Length: 38  Area: 113  Diameter: 12\n"},
      {"transparently at a question", "Vistrel\n'PDMODE\n35\nTimer\n\nPDMODE\n",
       "Resuming VISTREL command.\nVistrel options (Autostart/Font/Timer/Enable/<Disable>): Timer\n"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    Outcome r = script(dir, c.script);
    EXPECT_EQ(r.status, 0) << c.what << "\n" << r.err;
    EXPECT_TRUE(contains(r.out, c.shows)) << c.what << ": wants\n" << c.shows << "\nin\n" << r.out;
  }
}

TEST(EditorCommands, ZoomAndPanMoveTheView) {
  TempDir dir;
  Outcome r = script(dir,
                     "ZOOM\nW\n0,0\n10,10\nVIEWCTR\nVIEWSIZE\n"  // a window fills the height
                     "ZOOM\n2x\nVIEWSIZE\nZOOM\nP\nVIEWSIZE\n"   // a scale of the view, and back
                     "ZOOM\nC\n20,30\n8\nPAN\n5,-2\n\nVIEWCTR\nVIEWSIZE\n"
                     "PAN\n0,0\n1,1\nVIEWCTR\nZOOM\nE\nVIEWCTR\nVIEWSIZE\nZOOM\nsideways\n\n");
  ASSERT_EQ(r.status, 0) << r.err;
  for (const char* shown :
       {"VIEWCTR = 5.00,5.00,0.00 (read only)\nCommand: VIEWSIZE\nVIEWSIZE = 10.00 (read only)\n",
        "VIEWSIZE = 5.00 (read only)\nCommand: ZOOM\n", "P\nCommand: VIEWSIZE\nVIEWSIZE = 10.00 (read only)\n",
        "Magnification or Height <10.00>: 8\n",
        "VIEWCTR = 15.00,32.00,0.00 (read only)\nCommand: VIEWSIZE\nVIEWSIZE = 8.00 (read only)\n",
        "VIEWCTR = 14.00,31.00,0.00 (read only)\n",
        "E\nCommand: VIEWCTR\nVIEWCTR = 2.50,72.50,0.00 (read only)\nCommand: VIEWSIZE\n"
        "VIEWSIZE = 182.00 (read only)\n",
        "sideways\nPoint or option keyword required.\n"})
    EXPECT_TRUE(contains(r.out, shown)) << "wants\n" << shown << "\nin\n" << r.out;
}

TEST(EditorCommands, ListShowsAnEntityByItsHandleOrUnderTheCursor) {
  TempDir dir;
  Outcome r = script(dir, "LIST\nA0\n@move 20,121.5\nLIST\n\n@move -400,0\nLIST\n\nLIST\nFFFF\nLIST\nb0\n");
  ASSERT_EQ(r.status, 0) << r.err;
  for (const char* shown :
       {"Select object (its handle, or Enter for the one under the cursor): A0\n\n"
        "                  CIRCLE    Layer: TREES\n"
        "                            Space: Model space\n"
        "                   Handle = A0\n"
        "           center point,  X=    100.00  Y=    120.00  Z=      0.00\n"
        "                  radius  6.00\n"
        "           circumference  37.70\n"
        "                    area  113.10\n",
        "                  INSERT    Layer: UTILITIES\n", "            WELL\n", "          rotation angle  N 60d0' E\n",
        "Nothing under the cursor.\n", "No entity has the handle FFFF.\n"})
    EXPECT_TRUE(contains(r.out, shown)) << "wants\n" << shown << "\nin\n" << r.out;
}

TEST(EditorSnapshot, DrawsTheWindowWithTheTipOverIt) {
  TempDir dir;
  Outcome r = script(dir, "@snapshot plain.png\n@move 106,120\n@rest 600\n@snapshot tip.png\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(contains(r.out, "[snapshot written to plain.png]\n")) << r.out;
  EXPECT_TRUE(contains(r.out, "[end tip]\n[snapshot written to tip.png]\n")) << r.out;
  std::string plain = readWholeFile(dir.file("plain.png")), tip = readWholeFile(dir.file("tip.png"));
  EXPECT_EQ(pngSize(plain), std::make_pair(1024u, 640u));
  EXPECT_EQ(pngSize(tip), std::make_pair(1024u, 640u));
  EXPECT_NE(plain, tip);
  TempDir small;
  writeWholeFile(small.file("script.scr"), "");
  Outcome sized =
      runIn(small, "'" + kSitePlan + "' --script script.scr --window 320x200 --snapshot s.png --registry r.reg");
  ASSERT_EQ(sized.status, 0) << sized.err;
  EXPECT_EQ(pngSize(readWholeFile(small.file("s.png"))), std::make_pair(320u, 200u));
}

TEST(DescribeAll, ReportsEveryEntityOfTheSitePlanWithItsOwnTip) {
  TempDir dir;
  Outcome json = runIn(dir, "describe-all '" + kSitePlan + "' --json --registry r.reg");
  ASSERT_EQ(json.status, 0) << json.err;
  std::vector<std::string> entries = lines(json.out);
  ASSERT_EQ(entries.size(), 13u);  // twelve of model space and the paper-space viewport
  for (const std::string& e : entries) {
    size_t h = e.find("\"handle\": \"");
    ASSERT_NE(h, std::string::npos) << e;
    std::string handle = e.substr(h + 11, e.find('"', h + 11) - h - 11);
    EXPECT_TRUE(contains(e, "\"hit\": \"" + handle + "\"")) << e;
    EXPECT_TRUE(contains(e, "\"pick\": {\"world\": [")) << e;
    EXPECT_TRUE(contains(e, "], \"pixel\": [")) << e;
    EXPECT_TRUE(contains(e, "\"tip\": [\"")) << e;
    EXPECT_EQ(e.front(), '{');
    EXPECT_EQ(e.back(), '}');
  }
  EXPECT_TRUE(contains(json.out, "\"type\": \"VIEWPORT\"") && contains(json.out, "Scale: 1/48")) << json.out;
  EXPECT_TRUE(contains(json.err, "13 entities, 13 tips, 13 of the entity itself")) << json.err;
  Outcome text = runIn(dir, "describe-all '" + kSitePlan + "' --registry r.reg");
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_TRUE(contains(text.out, std::string("CIRCLE A0 at 106."))) << text.out;
  EXPECT_TRUE(contains(text.out, "    CIRCLE: Layer Trees, ByLayer, Color ByLayer\n")) << text.out;
  EXPECT_FALSE(contains(text.out, "(no tip)")) << text.out;
}

// A block that inserts itself is drawn 32 levels deep; the editor says so
// once, and goes on.
TEST(DescribeAll, SaysOnceOnStandardErrorWhatTheDrawingHoldsAndDoesNotDraw) {
  TempDir dir;
  writeWholeFile(dir.file("self.dxf"),
                 "0\nSECTION\n2\nTABLES\n0\nENDSEC\n0\nSECTION\n2\nBLOCKS\n"
                 "0\nBLOCK\n2\nSELF\n70\n0\n10\n0\n20\n0\n0\nLINE\n10\n0\n20\n0\n11\n1\n21\n1\n"
                 "0\nINSERT\n2\nSELF\n10\n2\n20\n0\n0\nENDBLK\n0\nENDSEC\n"
                 "0\nSECTION\n2\nENTITIES\n0\nINSERT\n2\nSELF\n10\n0\n20\n0\n0\nENDSEC\n0\nEOF\n");
  Outcome r = runIn(dir, "describe-all self.dxf --json --registry r.reg");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(count(r.err, "vistrel-editor: self.dxf: block references nest deeper than 32 levels"), 1u) << r.err;
  EXPECT_EQ(lines(r.out).size(), 1u) << r.out;
}

// A drawing of entities no pick can reach, beside one that it can: a layer
// off (its line lies on the drawn one), a layer frozen, an invisible
// entity, a leader without vertices.
const char kOutOfReach[] =
    "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n70\n2\n"
    "0\nLAYER\n5\n20\n2\nOFF\n70\n0\n62\n-7\n6\nCONTINUOUS\n"
    "0\nLAYER\n5\n21\n2\nFROZEN\n70\n1\n62\n7\n6\nCONTINUOUS\n"
    "0\nENDTAB\n0\nENDSEC\n"
    "0\nSECTION\n2\nENTITIES\n"
    "0\nLINE\n5\n100\n8\n0\n10\n0\n20\n0\n30\n0\n11\n10\n21\n0\n31\n0\n"
    "0\nLINE\n5\n101\n8\nOFF\n10\n0\n20\n0\n30\n0\n11\n10\n21\n0\n31\n0\n"
    "0\nCIRCLE\n5\n102\n8\nFROZEN\n10\n5\n20\n5\n30\n0\n40\n2\n"
    "0\nLINE\n5\n103\n8\n0\n60\n1\n10\n0\n20\n3\n30\n0\n11\n10\n21\n3\n31\n0\n"
    "0\nLEADER\n5\n104\n8\n0\n"
    "0\nENDSEC\n0\nEOF\n";

TEST(DescribeAll, EntitiesNoPickCanReachGetAReasonInsteadOfATip) {
  TempDir dir;
  writeWholeFile(dir.file("reach.dxf"), kOutOfReach);
  Outcome json = runIn(dir, "describe-all reach.dxf --json --registry r.reg");
  ASSERT_EQ(json.status, 0) << json.err;
  const std::vector<std::string> expected = {
      "{\"handle\": \"101\", \"type\": \"LINE\", \"pick\": null, \"hit\": null, \"tip\": null, \"reason\": \"layer "
      "off\"}",
      "{\"handle\": \"102\", \"type\": \"CIRCLE\", \"pick\": null, \"hit\": null, \"tip\": null, \"reason\": \"layer "
      "frozen\"}",
      "{\"handle\": \"103\", \"type\": \"LINE\", \"pick\": null, \"hit\": null, \"tip\": null, \"reason\": "
      "\"invisible\"}",
      "{\"handle\": \"104\", \"type\": \"LEADER\", \"pick\": null, \"hit\": null, \"tip\": null, \"reason\": \"nothing "
      "drawn\"}"};
  std::vector<std::string> entries = lines(json.out);
  ASSERT_EQ(entries.size(), 5u) << json.out;
  EXPECT_TRUE(contains(entries[0], "\"handle\": \"100\"") && contains(entries[0], "\"hit\": \"100\"") &&
              contains(entries[0], "\"tip\": [\"LINE: Layer 0,") && !contains(entries[0], "reason"))
      << entries[0];
  EXPECT_EQ(std::vector<std::string>(entries.begin() + 1, entries.end()), expected);
  EXPECT_TRUE(contains(json.err, "5 entities, 1 tips, 1 of the entity itself, 1 picked alone, 4 out of reach"))
      << json.err;

  Outcome text = runIn(dir, "describe-all reach.dxf --registry r.reg");
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_TRUE(contains(text.out,
                       "LINE 101\n    (layer off)\nCIRCLE 102\n    (layer frozen)\nLINE 103\n    (invisible)\n"
                       "LEADER 104\n    (nothing drawn)\n"))
      << text.out;
}

// Coordinates near the largest double: every entity is described or given
// a reason, and the run ends well (under the sanitizers too).
TEST(DescribeAll, DescribesLinesAtTheEdgeOfTheDoubles) {
  TempDir dir;
  writeWholeFile(dir.file("huge.dxf"),
                 "0\nSECTION\n2\nENTITIES\n"
                 "0\nLINE\n5\n100\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1e308\n21\n0\n31\n0\n"
                 "0\nLINE\n5\n101\n8\n0\n10\n1e308\n20\n1e308\n30\n0\n11\n-1e308\n21\n1e308\n31\n0\n"
                 "0\nLINE\n5\n102\n8\n0\n10\n-1e308\n20\n-1e308\n30\n0\n11\n1.7e308\n21\n1.7e308\n31\n0\n"
                 "0\nENDSEC\n0\nEOF\n");
  for (const char* format : {"--json", ""}) {
    Outcome r = runIn(dir, std::string("describe-all huge.dxf --registry r.reg ") + format);
    ASSERT_EQ(r.status, 0) << format << "\n" << r.err;
    EXPECT_TRUE(contains(r.err, "describe-all: 3 entities")) << r.err;
  }
}

// One line far out of a drawing (at 1e8, at 1e300) widens the view at start
// a hundred thousand times and more: every other entity is still reached,
// with the tip and what the pick hits as without that line.
TEST(DescribeAll, AStrayEntityFarAwayLeavesTheOthersAsTheyAre) {
  const std::string name = "ezdxf_text_negative_extrusion";
  const std::string drawing = readWholeFile(VISTREL_DRAWINGS_DIR "/" + name + ".dxf");
  const size_t entities = drawing.find("ENTITIES");
  ASSERT_NE(entities, std::string::npos);
  const size_t after = drawing.find('\n', entities) + 1;
  const std::string eol = drawing.compare(after - 2, 2, "\r\n") == 0 ? "\r\n" : "\n";
  // Each line without where it was picked (the views differ).
  auto results = [](const std::string& out) {
    std::vector<std::string> kept;
    for (std::string e : lines(out)) {
      size_t pick = e.find("\"pick\": "), hit = e.find(", \"hit\": ");
      if (pick != std::string::npos && hit != std::string::npos) e.erase(pick, hit + 2 - pick);
      if (!contains(e, "\"handle\": \"FFFF0\"")) kept.push_back(e);
    }
    return kept;
  };
  TempDir dir;
  Outcome plain = runIn(dir, "describe-all '" VISTREL_DRAWINGS_DIR "/" + name + ".dxf' --json --registry r.reg");
  ASSERT_EQ(plain.status, 0) << plain.err;
  for (const char* far : {"1e8", "1e300"}) {
    SCOPED_TRACE(far);
    std::string stray;
    const std::string x = far, minus = std::string("-") + far;
    for (const std::string& part : std::vector<std::string>{"  0", "LINE", "  5", "FFFF0", "  8", "STRAY", " 10", x,
                                                            " 20", x, " 30", "0", " 11", minus, " 21", x, " 31", "0"})
      stray += part + eol;
    std::string with = drawing;
    with.insert(after, stray);
    writeWholeFile(dir.file("stray.dxf"), with);
    Outcome r = runIn(dir, "describe-all stray.dxf --json --registry r.reg");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(results(r.out), results(plain.out));
  }
}

// Fonts are looked for when the first tip is measured: a machine where
// fontconfig finds none starts, and the first tip ends the run with status 2
// and the reason (a script, describe-all); a run that shows no tip never
// looks.
TEST(EditorRun, NoFontToMeasureATipWithEndsTheRunWithStatusTwo) {
  TempDir dir;
  writeWholeFile(dir.file("empty.conf"), "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n");
  writeWholeFile(dir.file("rest.scr"), "@move -5,75\n@rest 800\nVistrel\nTimer\n600\n");
  const std::string noFonts = "FONTCONFIG_FILE='" + dir.file("empty.conf") + "'";
  Outcome tip = runIn(dir, "'" + kSitePlan + "' --script rest.scr --registry r.reg", "", noFonts);
  EXPECT_EQ(tip.status, 2);
  EXPECT_TRUE(contains(tip.err, "no usable font")) << tip.err;
  EXPECT_FALSE(contains(tip.out, "Timer")) << "the run went on after the tip:\n" << tip.out;
  Outcome all = runIn(dir, "describe-all '" + kSitePlan + "' --registry r.reg", "", noFonts);
  EXPECT_EQ(all.status, 2);
  EXPECT_TRUE(contains(all.err, "no usable font")) << all.err;
  Outcome none = runIn(dir, "--type Vistrel --type Timer --type 600 --registry r.reg", "", noFonts);
  EXPECT_EQ(none.status, 0) << none.err;
}

TEST(DescribeAll, DescribesOnAFreshRegistryWhateverASessionSaved) {
  TempDir dir;
  // One Enter at the options question takes its default, Disable, and the
  // session saves it in the user's registry.
  Outcome session = runIn(dir, "'" + kSitePlan + "' --type Vistrel --type ''");
  ASSERT_EQ(session.status, 0) << session.err;
  const std::string saved = dir.path() + "/vistrel/registry.reg";
  ASSERT_TRUE(contains(readWholeFile(saved), "\"Enabled\"=dword:00000000")) << readWholeFile(saved);
  const std::string before = readWholeFile(saved);
  Outcome fresh = runIn(dir, "describe-all '" + kSitePlan + "'");
  ASSERT_EQ(fresh.status, 0) << fresh.err;
  EXPECT_FALSE(contains(fresh.out, "(no tip)")) << fresh.out;
  EXPECT_TRUE(contains(fresh.err, "13 entities, 13 tips")) << fresh.err;
  EXPECT_EQ(readWholeFile(saved), before) << "the user's registry is neither read nor written";
  // Named, the settings are used: tips off says so, and Peek describes.
  Outcome named = runIn(dir, "describe-all '" + kSitePlan + "' --registry '" + saved + "'");
  ASSERT_EQ(named.status, 0) << named.err;
  EXPECT_TRUE(contains(named.err, "describe-all: tips are switched off in " + saved +
                                      "; each entity is described as Peek describes it\n"))
      << named.err;
  EXPECT_FALSE(contains(named.out, "(no tip)")) << named.out;
  EXPECT_TRUE(contains(named.out, "    CIRCLE: Layer Trees, ByLayer, Color ByLayer\n")) << named.out;
}

TEST(DescribeAll, DescribesTheEntityWithAHandleAlone) {
  TempDir dir;
  Outcome one = runIn(dir, "describe-all '" + kSitePlan + "' --handle a0");
  ASSERT_EQ(one.status, 0) << one.err;
  EXPECT_EQ(lines(one.out).size(), 3u) << one.out;  // the entity's line and the tip's two
  EXPECT_EQ(one.out.compare(0, 10, "CIRCLE A0 "), 0) << one.out;
  EXPECT_TRUE(contains(one.out, "    CIRCLE: Layer Trees, ByLayer, Color ByLayer\n")) << one.out;
  Outcome none = runIn(dir, "describe-all '" + kSitePlan + "' --handle FFFF");
  EXPECT_EQ(none.status, 2) << none.err;
  EXPECT_TRUE(contains(none.err, "no entity of model space nor paper-space viewport has the handle FFFF")) << none.err;
}

// The parts of a describe-all, one after the other, are the whole: the
// entities split evenly and in order, none left out or described twice,
// also with more parts than entities.
TEST(DescribeAll, ItsPartsOneAfterTheOtherAreTheWhole) {
  TempDir dir;
  Outcome whole = runIn(dir, "describe-all '" + kSitePlan + "' --json");
  ASSERT_EQ(whole.status, 0) << whole.err;
  size_t entities = lines(whole.out).size();
  ASSERT_GT(entities, 3u);
  for (size_t n : {size_t(3), entities + 1}) {
    std::string joined;
    for (size_t k = 1; k <= n; ++k) {
      Outcome part =
          runIn(dir, "describe-all '" + kSitePlan + "' --json --part " + std::to_string(k) + "/" + std::to_string(n));
      ASSERT_EQ(part.status, 0) << part.err;
      joined += part.out;
    }
    EXPECT_EQ(joined, whole.out) << n << " parts";
  }
}

// Solids and regions are picked on their edges and show what their bodies
// measure; the arc length dimension is described as a dimension.
TEST(DescribeAll, BodiesArePickedByTheirEdgesAndShowTheirMeasures) {
  struct Drawing {
    std::string name;
    std::vector<std::pair<std::string, std::string>> tips;  // handle, a line its tip holds
  };
  std::vector<Drawing> drawings = {
      {"ezdxf_3dsolids",
       {{"99", "  Volume: 875.00  Surface area: 600.00"},
        {"A2", "  Volume: 962.03  Surface area: 587.24"},
        {"A5", "  Volume: 901.83  Surface area: 589.27"},
        {"A6", "  Volume: 901.30  Surface area: 673.56"}}},
      {"libredwg_example_2000",
       {{"176", "  Area: 12910556.4119 (296.3856 Ac.)  Perimeter: 14466.8748"},
        {"37D", "  Area: 2294313.9741 (52.6702 Ac.)  Perimeter: 6218.2038"},
        {"2E1", "  Volume: 4243.1785  Surface area: 36067.0175"},
        {"399", "  No Overrides, Default Text"}}},
  };
  // The same drawing as R14, 2013 and 2018 saved it shows the same facts.
  for (const char* release : {"libredwg_example_r14", "libredwg_example_2013", "libredwg_example_2018"})
    drawings.push_back({release, {drawings[1].tips.begin(), drawings[1].tips.begin() + 3}});
  drawings.push_back({"libredwg_example_2018_binary", {drawings[1].tips[0]}});
  for (const Drawing& d : drawings) {
    TempDir dir;
    Outcome r = runIn(dir, "describe-all '" VISTREL_DRAWINGS_DIR "/" + d.name + ".dxf' --json --registry r.reg");
    ASSERT_EQ(r.status, 0) << r.err;
    for (const auto& want : d.tips) {
      SCOPED_TRACE(d.name + " " + want.first);
      std::string entry;
      for (const std::string& e : lines(r.out))
        if (contains(e, "{\"handle\": \"" + want.first + "\"")) entry = e;
      EXPECT_TRUE(contains(entry, "\"hit\": \"" + want.first + "\"")) << entry;
      EXPECT_TRUE(contains(entry, "\"" + want.second + "\"")) << entry;
    }
  }
}

namespace {

// A unit cube centred on the origin, placed by a transform (a translation
// by (0.5, 0.5, 0.5), scaled by `scale`, reflected in x when `reflects`).
std::string placedCube(double scale, bool reflects) {
  acis_writer::BodyBuilder b;
  std::vector<acis_writer::Vec3> c;
  for (int i = 0; i < 8; ++i) c.emplace_back(i & 1 ? 0.5 : -0.5, i & 2 ? 0.5 : -0.5, i & 4 ? 0.5 : -0.5);
  b.polyhedron(c, {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}});
  const acis_writer::Vec3 rows[3] = {acis_writer::Vec3(reflects ? -1 : 1, 0, 0), acis_writer::Vec3(0, 1, 0),
                                     acis_writer::Vec3(0, 0, 1)};
  b.transform(rows, acis_writer::Vec3(0.5, 0.5, 0.5), scale, false, reflects);
  return acis_writer::dxfGroups(b.sat(700));
}

// A square region on a surface the reader does not model.
std::string splineRegion() {
  acis_writer::BodyBuilder b;
  int p[4] = {b.point(acis_writer::Vec3(10, 0, 0)), b.point(acis_writer::Vec3(14, 0, 0)),
              b.point(acis_writer::Vec3(14, 4, 0)), b.point(acis_writer::Vec3(10, 4, 0))};
  std::vector<std::pair<int, bool>> loop;
  for (int i = 0; i < 4; ++i) loop.push_back({b.line(p[i], p[(i + 1) % 4]), false});
  b.face(acis_writer::splineSurface(), {loop}, false, true);
  return acis_writer::dxfGroups(b.sat(700));
}

std::string bodyRecord(const std::string& type, const std::string& handle, const std::string& groups) {
  return "0\n" + type + "\n5\n" + handle + "\n100\nAcDbEntity\n8\n0\n100\nAcDbModelerGeometry\n70\n1\n" + groups;
}

}  // namespace

// Placed bodies show the facts of their place and size; every body without
// facts says why, in describe-all's JSON and text and in LIST, which shows
// the facts and the box of a body that has them.
TEST(DescribeAll, BodiesWithoutFactsSayWhyAndListShowsTheirFacts) {
  TempDir dir;
  writeWholeFile(
      dir.file("bodies.dxf"),
      "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1027\n9\n$LUPREC\n70\n4\n0\nENDSEC\n"
      "0\nSECTION\n2\nENTITIES\n" +
          bodyRecord("3DSOLID", "A1", placedCube(1, false)) + bodyRecord("3DSOLID", "A2", placedCube(2, false)) +
          bodyRecord("3DSOLID", "A3", placedCube(1, true)) + bodyRecord("REGION", "B1", splineRegion()) +
          bodyRecord("3DSOLID", "B2", "1\nnot a body\n") + bodyRecord("3DSOLID", "B3", "") + "0\nENDSEC\n0\nEOF\n");
  Outcome json = runIn(dir, "describe-all bodies.dxf --json --registry r.reg");
  ASSERT_EQ(json.status, 0) << json.err;
  const std::vector<std::pair<std::string, std::string>> want = {
      {"A1", "\"tip\": [\"3DSOLID: Layer 0, ByLayer, Color ByLayer\", \"  Volume: 1.0000  Surface area: 6.0000\"]}"},
      {"A2", "\"tip\": [\"3DSOLID: Layer 0, ByLayer, Color ByLayer\", \"  Volume: 8.0000  Surface area: 24.0000\"]}"},
      {"A3", "\"tip\": [\"3DSOLID: Layer 0, ByLayer, Color ByLayer\", \"  Volume: 1.0000  Surface area: 6.0000\"]}"},
      {"B1",
       "\"tip\": [\"REGION: Layer 0, ByLayer, Color ByLayer\"], \"reason\": \"body not modelled: spline-surface\"}"},
      {"B2", "\"tip\": null, \"reason\": \"body not read: no save-file header\"}"},
      {"B3", "\"tip\": null, \"reason\": \"body not read: no data for it in the ACDSDATA section\"}"},
  };
  std::vector<std::string> entries = lines(json.out);
  ASSERT_EQ(entries.size(), want.size()) << json.out;
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(entries[i].compare(0, 13 + want[i].first.size(), "{\"handle\": \"" + want[i].first + "\""), 0);
    EXPECT_TRUE(contains(entries[i], want[i].second)) << entries[i];
  }
  Outcome text = runIn(dir, "describe-all bodies.dxf --registry r.reg");
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_TRUE(
      contains(text.out, "    REGION: Layer 0, ByLayer, Color ByLayer\n    (body not modelled: spline-surface)\n"))
      << text.out;
  EXPECT_TRUE(contains(text.out, "3DSOLID B2\n    (body not read: no save-file header)\n")) << text.out;

  writeWholeFile(dir.file("list.scr"), "LIST\nA1\nLIST\nA2\nLIST\nB1\nLIST\nB3\n");
  Outcome list = runIn(dir, "bodies.dxf --script list.scr --registry r.reg");
  ASSERT_EQ(list.status, 0) << list.err;
  for (const char* shown :
       {"                   Handle = A1\n"
        "                 Volume:  1.0000\n"
        "           Surface area:  6.0000\n"
        "      Lower left corner,  X=    0.0000  Y=    0.0000  Z=    0.0000\n"
        "     Upper right corner,  X=    1.0000  Y=    1.0000  Z=    1.0000\n",
        "                 Volume:  8.0000\n"
        "           Surface area:  24.0000\n"
        "      Lower left corner,  X=   -0.5000  Y=   -0.5000  Z=   -0.5000\n"
        "     Upper right corner,  X=    1.5000  Y=    1.5000  Z=    1.5000\n",
        "                   Handle = B1\n"
        "      Lower left corner,  X=   10.0000  Y=    0.0000  Z=    0.0000\n"
        "     Upper right corner,  X=   14.0000  Y=    4.0000  Z=    0.0000\n"
        "            body not modelled: spline-surface\n",
        "                   Handle = B3\n            body not read: no data for it in the ACDSDATA section\n"})
    EXPECT_TRUE(contains(list.out, shown)) << "wants\n" << shown << "\nin\n" << list.out;
}

class DescribeAllDrawings : public ::testing::TestWithParam<std::string> {};

void expectGoldenOutput(const std::string& name, const Outcome& r);

// Every drawing's describe-all output is the one checked in: where each
// entity is picked, what the pick hits, and its tip. After a deliberate
// change of what the editor shows, scripts/make-goldens.sh writes the files
// again (tests/drawings/golden/NAME.describe.jsonl). A tip template that
// gives every entity the module's own tip changes nothing, byte for byte.
TEST_P(DescribeAllDrawings, FinishesWithATipWhereverThereIsSomethingToPickAsTheGoldenFileHasIt) {
  const std::string name = GetParam();
  const std::string path = name == "site-plan" ? kSitePlan : std::string(VISTREL_DRAWINGS_DIR "/") + name + ".dxf";
  for (const char* tipFile : {"", "; every entity: the module's own tip\n[*]\n$(default)\n"}) {
    SCOPED_TRACE(*tipFile ? "with VISTREL.TIP of $(default)" : "without a tip template");
    TempDir dir;
    if (*tipFile) writeWholeFile(dir.file("VISTREL.TIP"), tipFile);
    Outcome r = runIn(dir, "describe-all '" + path + "' --json --registry r.reg");
    expectGoldenOutput(name, r);
    if (HasFatalFailure()) return;
  }
  TempDir dir;
  std::string golden = readWholeFile(VISTREL_DRAWINGS_DIR "/golden/" + name + ".describe.jsonl");
  // One process or several sharing the run (as many as asked for, or as
  // the machine and the drawing's size call for): the same output.
  std::string counts;
  for (const char* jobs : {"", " --jobs 1", " --jobs 4"}) {
    Outcome run = runIn(dir, "describe-all '" + path + "' --json --registry r.reg" + jobs);
    ASSERT_EQ(run.status, 0) << name << jobs << "\n" << run.err;
    std::vector<std::string> got = lines(run.out), want = lines(golden);
    for (size_t i = 0; i < std::max(got.size(), want.size()); ++i) {
      std::string g = i < got.size() ? got[i] : "(end)", w = i < want.size() ? want[i] : "(end)";
      ASSERT_EQ(g, w) << name << jobs << ": line " << i + 1 << " of the golden file";
    }
    // The summary's counts, up to the times.
    std::string said = run.err.substr(0, run.err.find("; read in"));
    if (counts.empty()) counts = said;
    EXPECT_EQ(said, counts) << name << jobs;
  }
  Outcome alone = runIn(dir, "describe-all '" + path + "' --registry r.reg --jobs 1");
  Outcome shared = runIn(dir, "describe-all '" + path + "' --registry r.reg --jobs 3");
  EXPECT_EQ(alone.out, shared.out) << name << ": the text report";
}

// The describe-all run of a drawing as its golden file has it.
void expectGoldenOutput(const std::string& name, const Outcome& r) {
  ASSERT_EQ(r.status, 0) << name << "\n" << r.err;
  size_t entries = 0, tips = 0;
  for (const std::string& e : lines(r.out)) {
    ++entries;
    bool tip = !contains(e, "\"tip\": null");
    tips += tip;
    // No tip only where the pick finds nothing (nothing drawn there).
    if (!tip) {
      EXPECT_TRUE(contains(e, "\"hit\": null")) << name << ": " << e;
    }
  }
  EXPECT_GT(entries, 0u) << name;
  EXPECT_GE(tips * 100, entries * 90) << name << ": " << tips << " of " << entries;
  std::string golden = readWholeFile(VISTREL_DRAWINGS_DIR "/golden/" + name + ".describe.jsonl");
  ASSERT_FALSE(golden.empty()) << name << ": no golden file";
  std::vector<std::string> got = lines(r.out), want = lines(golden);
  for (size_t i = 0; i < std::max(got.size(), want.size()); ++i) {
    std::string g = i < got.size() ? got[i] : "(end)", w = i < want.size() ? want[i] : "(end)";
    ASSERT_EQ(g, w) << name << ": line " << i + 1 << " of the golden file";
  }
}

INSTANTIATE_TEST_SUITE_P(Drawings, DescribeAllDrawings,
                         ::testing::Values("dxfparser_polylines", "ezdxf_3_us_main", "ezdxf_3dsolids",
                                           "ezdxf_Leica_Disto_S910", "ezdxf_POLI-ALL210_12", "ezdxf_VP4",
                                           "ezdxf_bin_dxf_r2000_ascii", "ezdxf_images", "ezdxf_text_negative_extrusion",
                                           "ezdxf_usa", "jscad_2Ddonuts", "jscad_2Dellipses", "jscad_ellipticalarcs",
                                           "jscad_floorplan", "jscad_splines", "librecad_dim_sample",
                                           "libredwg_entities-3d_2000", "libredwg_example_2000",
                                           "libredwg_example_2013", "libredwg_example_2018",
                                           "libredwg_example_2018_binary", "libredwg_example_r14", "site-plan"),
                         [](const auto& info) {
                           std::string n = info.param;
                           std::replace(n.begin(), n.end(), '-', '_');
                           return n;
                         });
