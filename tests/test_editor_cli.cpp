// vistrel-editor as a user runs it: the banner, exit statuses, usage errors.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "support/editor_process.h"

namespace {

// Runs the editor with arguments, its registry kept away from the user's.
EditorRun runEditor(const std::string& args) {
  static TempDir dataHome;
  return runEditorIn(dataHome.path(), args);
}

}  // namespace

TEST(EditorCli, PrintsTheBannerAndExitsZero) {
  EditorRun r = runEditor("");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("\nVistrel 1.0 loaded.\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Type Vistrel to change the tip settings."), std::string::npos) << r.out;
}

TEST(EditorCli, RefusesMissingAndBrokenModulesWithStatusTwo) {
  struct Case {
    std::string args;
    std::string message;
  };
  for (const Case& c : {Case{"--module /nonexistent/Vistrel.arx", "cannot open module '/nonexistent/Vistrel.arx'"},
                        Case{std::string("--module '") + VISTREL_SOURCE_DIR + "/README.md'", "cannot load module"},
                        Case{"--frobnicate", "unknown argument '--frobnicate'"}}) {
    EditorRun r = runEditor(c.args);
    EXPECT_EQ(r.status, 2) << c.args << "\n" << r.out;
    EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
  }
}

TEST(EditorCli, AnswersHelpAndVersion) {
  EXPECT_EQ(runEditor("--help").status, 0);
  EditorRun v = runEditor("--version");
  EXPECT_EQ(v.status, 0);
  EXPECT_NE(v.out.find("vistrel-editor"), std::string::npos);
}
