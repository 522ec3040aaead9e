// The substitute editor's command line, called directly: the keyword rules
// of ads_getkword, the refusals of ads_getint, Enter, Esc and the end of
// input, transparent commands while a question waits, the command prompt,
// and the LISP reader's errors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/acrx.h"
#include "host/ads.h"
#include "sim/core/editor/cmdline.h"
#include "sim/core/editor/editor.h"
#include "sim/core/world.h"
#include "sim/platform/control.h"
#include "support/bounded.h"

using sim::editor::kEscape;

namespace {

// What the last question of a test command got.
struct Asked {
  int status = 0;
  std::string answer;
  int number = 0;
};
Asked asked;
int askBits = 0;
const char* askKeywords = nullptr;

void keywordCommand() {
  ads_initget(askBits, askKeywords);
  char buf[512] = "unchanged";
  asked.status = ads_getkword("Choose [Font/OFf/ON]: ", buf);
  asked.answer = buf;
}

void integerCommand() {
  ads_initget(askBits, nullptr);
  asked.number = -999;
  asked.status = ads_getint("Number: ", &asked.number);
}

int peeks = 0;
void peekCommand() { ++peeks; }

// A window of the editor's that counts the messages posted to it, and what
// the count was when a command began and when its question was answered.
constexpr UINT kPosted = WM_USER + 1;
HWND counter = nullptr;
int delivered = 0, atStart = -1, atAnswer = -1;
LRESULT CALLBACK countingProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == kPosted) ++delivered;
  return DefWindowProcA(h, m, w, l);
}
void recordCommand() { atStart = delivered; }
void postAndAskCommand() {
  PostMessageA(counter, kPosted, 0, 0);
  int value = 0;
  ads_getint("Number: ", &value);
  atAnswer = delivered;
}

void addCommand(const char* name, int flags, AcRxFunctionPtr fn) {
  auto* stack = static_cast<AcEdCommandStack*>(acrxSysRegistry()->at(ACRX_COMMAND_DOCK));
  ASSERT_EQ(stack->addCommand("TEST", name, name, flags, fn), Acad::eOk);
}

class CommandLine : public ::testing::Test {
 protected:
  void SetUp() override {
    sim::reset();
    asked = Asked();
    askBits = 0;
    askKeywords = "Font OFf ON eXit lower Timer";
    peeks = 0;
    addCommand("ASK", 0, keywordCommand);
    addCommand("NUMBER", 0, integerCommand);
    addCommand("PEEKT", ACRX_CMD_TRANSPARENT, peekCommand);
    addCommand("PLAIN", 0, peekCommand);
  }
  void TearDown() override { sim::reset(); }
  static std::string transcript() { return sim::editor::transcript(); }
};

}  // namespace

TEST_F(CommandLine, KeywordsFollowTheirCapitals) {
  struct Case {
    const char* typed;
    const char* keyword;  // null: refused
  };
  for (const Case& c :
       {Case{"OF", "OFf"}, Case{"OFF", "OFf"}, Case{"off", "OFf"}, Case{"oF", "OFf"}, Case{"ON", "ON"},
        Case{"on", "ON"}, Case{"F", "Font"}, Case{"fo", "Font"}, Case{"FONT", "Font"}, Case{"  t  ", "Timer"},
        Case{"x", "eXit"}, Case{"EXIT", "eXit"}, Case{"lower", "lower"}, Case{"O", nullptr}, Case{"OFFF", nullptr},
        Case{"fonts", nullptr}, Case{"ex", nullptr}, Case{"low", nullptr}, Case{"Enable", nullptr}}) {
    sim::editor::clearTranscript();
    sim::editor::typeLines({"ASK", c.typed, kEscape});
    if (c.keyword) {
      EXPECT_EQ(asked.status, RTNORM) << c.typed;
      EXPECT_EQ(asked.answer, c.keyword) << c.typed;
      EXPECT_EQ(sim::editor::pendingInput(), 0u);
      EXPECT_EQ(transcript(), std::string("Command: ASK\nChoose [Font/OFf/ON]: ") + c.typed + "\nCommand: *Cancel*\n")
          << c.typed;
    } else {
      EXPECT_EQ(asked.status, RTCAN) << c.typed;
      EXPECT_EQ(transcript(), std::string("Command: ASK\nChoose [Font/OFf/ON]: ") + c.typed +
                                  "\nInvalid option keyword.\nChoose [Font/OFf/ON]: *Cancel*\n")
          << c.typed;
    }
  }
}

TEST_F(CommandLine, EnterEscAndTheEndOfInput) {
  struct Case {
    std::vector<std::string> lines;
    int bits;
    int status;
    const char* answer;
    const char* shown;
  };
  for (const Case& c : {
           Case{{"ASK", ""}, 0, RTNONE, "", "Choose [Font/OFf/ON]: \n"},
           Case{{"ASK", "   "}, 0, RTNONE, "", "Choose [Font/OFf/ON]:    \n"},
           Case{{"ASK", "", "F"}, RSG_NONULL, RTNORM, "Font", "Choose [Font/OFf/ON]: \nChoose [Font/OFf/ON]: F\n"},
           Case{{"ASK", kEscape}, 0, RTCAN, "unchanged", "Choose [Font/OFf/ON]: *Cancel*\n"},
           Case{{"ASK"}, 0, RTCAN, "unchanged", "Choose [Font/OFf/ON]: *Cancel*\n"},
       }) {
    sim::editor::clearTranscript();
    askBits = c.bits;
    sim::editor::typeLines(c.lines);
    EXPECT_EQ(asked.status, c.status) << c.lines.size();
    EXPECT_EQ(asked.answer, c.answer);
    EXPECT_EQ(transcript(), std::string("Command: ASK\n") + c.shown);
  }
  // The keywords of ads_initget hold for the next question only.
  sim::editor::queueLines({"F", kEscape});
  char buf[64];
  EXPECT_EQ(ads_initget(0, "Font"), RTNORM);
  EXPECT_EQ(ads_getkword("A: ", buf), RTNORM);
  EXPECT_EQ(ads_getkword("B: ", buf), RTCAN);
  EXPECT_EQ(sim::editor::prompts().back(), "B: ");
  sim::failAt("ads_initget");
  EXPECT_EQ(ads_initget(0, "Font"), RTERROR);
}

TEST_F(CommandLine, IntegersAreCheckedAndAskedAgain) {
  struct Case {
    const char* typed;
    int bits;
    int number;  // -999: refused, then Esc
    const char* message;
  };
  for (const Case& c :
       {Case{"12", 0, 12, ""}, Case{"-7", 0, -7, ""}, Case{"+3", 0, 3, ""}, Case{" 0 ", 0, 0, ""},
        Case{"32767", 0, 32767, ""}, Case{"-32768", 0, -32768, ""}, Case{"0", RSG_NONEG, 0, ""},
        Case{"-7", RSG_NONEG, -999, "Value must be positive.\n"},
        Case{"0", RSG_NOZERO, -999, "Value must be nonzero.\n"},
        Case{"0", RSG_NOZERO | RSG_NONEG, -999, "Value must be positive and nonzero.\n"},
        Case{"abc", 0, -999, "Requires an integer value.\n"}, Case{"1.5", 0, -999, "Requires an integer value.\n"},
        Case{"12ms", 0, -999, "Requires an integer value.\n"},
        Case{"40000", 0, -999, "Requires an integer between -32768 and 32767.\n"},
        Case{"-99999999999", 0, -999, "Requires an integer between -32768 and 32767.\n"}}) {
    sim::editor::clearTranscript();
    askBits = c.bits;
    sim::editor::typeLines({"NUMBER", c.typed, kEscape});
    EXPECT_EQ(asked.number, c.number) << c.typed;
    EXPECT_EQ(asked.status, c.number == -999 ? RTCAN : RTNORM) << c.typed;
    std::string expected = std::string("Command: NUMBER\nNumber: ") + c.typed + "\n" + c.message +
                           (c.number == -999 ? "Number: *Cancel*\n" : "Command: *Cancel*\n");
    EXPECT_EQ(transcript(), expected) << c.typed;
  }
  sim::editor::typeLines({"NUMBER", ""});
  EXPECT_EQ(asked.status, RTNONE);
  EXPECT_EQ(asked.number, -999) << "Enter leaves the number alone";
}

TEST_F(CommandLine, TransparentCommandsRunWhileAQuestionWaits) {
  sim::editor::typeLines({"ASK", "'peekt", "'PLAIN", "'nothing", "ON"});
  EXPECT_EQ(peeks, 1);
  EXPECT_EQ(asked.status, RTNORM);
  EXPECT_EQ(asked.answer, "ON");
  EXPECT_EQ(transcript(),
            "Command: ASK\n"
            "Choose [Font/OFf/ON]: 'peekt\nResuming ASK command.\n"
            "Choose [Font/OFf/ON]: 'PLAIN\n** That command may not be invoked transparently **\n"
            "Choose [Font/OFf/ON]: 'nothing\nUnknown command \"NOTHING\".  Type HELP for a list of commands.\n"
            "Choose [Font/OFf/ON]: ON\n");
  // A transparent command's own question takes the next line.
  sim::editor::clearTranscript();
  sim::editor::typeLines({"NUMBER", "'ASK", "f", "5"});
  EXPECT_EQ(asked.number, 5);
  EXPECT_EQ(transcript(),
            "Command: NUMBER\nNumber: 'ASK\n** That command may not be invoked transparently **\nNumber: f\n"
            "Requires an integer value.\nNumber: 5\n");
}

TEST_F(CommandLine, TheCommandPromptRunsCommandsAndLisp) {
  sim::editor::typeLines({"peekt", "", "'PEEKT", "Nowhere", "(nothing 1 2)"});
  EXPECT_EQ(peeks, 2);
  EXPECT_EQ(transcript(),
            "Command: peekt\nCommand: \nCommand: 'PEEKT\nCommand: Nowhere\n"
            "Unknown command \"NOWHERE\".  Type HELP for a list of commands.\n"
            "Command: (nothing 1 2)\n; error: no function definition: NOTHING\n");
  // Lines come from the line source once the queue is used up.
  std::vector<std::string> script = {"PEEKT", "ASK", "OFF"};
  std::vector<std::string> shown;
  sim::editor::setLineSource([&](const std::string& prompt, std::string& line) {
    shown.push_back(prompt);
    if (script.empty()) return false;
    line = script.front();
    script.erase(script.begin());
    return true;
  });
  sim::editor::runCommandLine();
  sim::editor::setLineSource(nullptr);
  EXPECT_EQ(peeks, 3);
  EXPECT_EQ(asked.answer, "OFf");
  EXPECT_EQ(shown, (std::vector<std::string>{"Command: ", "Command: ", "Choose [Font/OFf/ON]: ", "Command: "}));
}

TEST_F(CommandLine, LispReaderAnswersValuesAndErrors) {
  struct Case {
    const char* text;
    const char* printed;
  };
  for (const Case& c :
       {Case{"'(1 \"a\\\"b\" 2.5 -3 nil T (4))", "(1 \"a\\\"b\" 2.5 -3 nil T (4))"}, Case{"(quote x)", "X"},
        Case{"'()", "nil"}, Case{"'(1.0e3 .5 5e9 3000000000)", "(1000.0 0.5 5e+09 3e+09)"},
        Case{"(nothing)", "; error: no function definition: NOTHING"}, Case{"(1 2)", "; error: bad function: 1"},
        Case{"(quote)", "; error: too few arguments"}, Case{"(nothing", "; error: malformed list on input"},
        Case{"(nothing))", "; error: extra right paren on input"},
        Case{"(nothing \"open)", "; error: malformed string on input"},
        Case{"'", "; error: malformed list on input"}}) {
    sim::editor::clearTranscript();
    EXPECT_EQ(sim::editor::evaluateLisp(c.text), c.printed) << c.text;
    EXPECT_EQ(transcript(), std::string(c.printed) + "\n") << c.text;
  }
}

TEST_F(CommandLine, HostileLispLinesEndWithAnError) {
  struct Case {
    std::string what;
    std::string text;
    std::string printed;
  };
  const std::string limit = "; error: internal stack limit reached: lists nested deeper than 256";
  const std::vector<Case> cases = {
      {"a NUL byte in a list", std::string("(\0\n", 3), "; error: malformed list on input"},
      {"NUL bytes are an atom", std::string("'a\0b", 4), std::string("A\0B", 3)},
      {"a line of left parens", std::string(100000, '('), limit},
      {"balanced but too deep", std::string(10000, '(') + std::string(10000, ')'), limit},
      {"quotes too deep", std::string(100000, '\'') + "x", limit},
      {"as deep as allowed", "'" + std::string(255, '(') + std::string(255, ')'), ""},
      {"one level more", "'" + std::string(256, '(') + std::string(256, ')'), limit},
  };
  for (const Case& c : cases) {
    BoundedRun run = runBounded(20, [&] {
      std::string printed = sim::editor::evaluateLisp(c.text);
      bool refused = printed.compare(0, 9, "; error: ") == 0;
      if (c.printed.empty() ? refused : printed != c.printed) return "printed " + printed.substr(0, 200);
      return std::string();
    });
    EXPECT_TRUE(run.finished) << c.what << ": " << run.failure;
    EXPECT_EQ(run.failure, "") << c.what;
  }
}

TEST_F(CommandLine, PostedMessagesAreDeliveredBeforeEachLineIsRead) {
  addCommand("RECORD", 0, recordCommand);
  addCommand("POSTASK", 0, postAndAskCommand);
  counter = sim::win::createSystemWindow("Counter", "", 0, RECT{0, 0, 10, 10}, nullptr, countingProc);
  delivered = 0;
  ASSERT_TRUE(PostMessageA(counter, kPosted, 0, 0));
  sim::editor::typeLines({"RECORD", "POSTASK", "5"});
  EXPECT_EQ(atStart, 1) << "between commands";
  EXPECT_EQ(atAnswer, 2) << "while a question waits";
}
