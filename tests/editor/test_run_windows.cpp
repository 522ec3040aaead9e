// scripts/run-windows.sh as a user meets it on a machine that cannot show
// the Windows editor: a clear reason and exit status 2, before anything is
// built or started.
#include <gtest/gtest.h>

#include <string>

#include "support/editor_process.h"

namespace {

// Runs the script with the environment changes given, from a scratch folder.
EditorRun runScript(const std::string& environment) {
  TempDir dir;
  return runShell("cd '" + dir.path() + "' && env " + environment + " XDG_DATA_HOME='" + dir.path() + "' '" +
                  VISTREL_SOURCE_DIR "/scripts/run-windows.sh' '" VISTREL_SOURCE_DIR
                                     "/examples/site-plan.dxf' < /dev/null 2>&1");
}

TEST(RunWindows, WithoutADisplaySaysSoAndExitsTwo) {
  EditorRun r = runScript("-u DISPLAY");
  EXPECT_EQ(r.status, 2) << r.out;
  EXPECT_TRUE(contains(r.out, "no display: DISPLAY is not set")) << r.out;
  EXPECT_FALSE(contains(r.out, "configuring")) << r.out;
}

}  // namespace
