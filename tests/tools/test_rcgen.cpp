// The resource compiler of the substitute build against resource scripts
// that are not what it reads: each refused with its line, status 2, and
// nothing written.
#include <gtest/gtest.h>

#include <string>

#include "support/editor_process.h"

namespace {

struct BadScript {
  const char* script;
  const char* message;
};

const BadScript kBadScripts[] = {
    {"STRINGTABLE\nBEGIN\n  abc, \"x\"\nEND\n", "line 3: the id 'abc' is not a number"},
    {"STRINGTABLE\nBEGIN\n  12x \"x\"\nEND\n", "line 3: the id '12x' is not a number"},
    {"STRINGTABLE\nBEGIN\n  99999999999, \"x\"\nEND\n", "line 3: the id '99999999999' is not a number"},
    {"STRINGTABLE\nBEGIN\n  70000, \"x\"\nEND\n", "line 3: id out of range"},
    {"LANGUAGE LANG_KLINGON, SUBLANG_DEFAULT\n", "line 1: the language 'LANG_KLINGON' is not a number"},
    {"STRINGTABLE\nBEGIN\n  1, \"x\n", "line 3: unterminated string"},
    {"STRINGTABLE\nBEGIN\n  1, \"x\"\n", "missing END"},
};

TEST(Rcgen, RefusesABadScriptNamingItsLineAndWritesNothing) {
  for (const BadScript& bad : kBadScripts) {
    SCOPED_TRACE(bad.script);
    TempDir dir;
    writeWholeFile(dir.file("bad.rc"), bad.script);
    EditorRun run = runShell("'" + std::string(VISTREL_RCGEN_PATH) + "' '" + dir.file("bad.rc") + "' '" +
                             dir.file("out.cpp") + "' 2>&1");
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(contains(run.out, bad.message)) << run.out;
    EXPECT_TRUE(readWholeFile(dir.file("out.cpp")).empty());
  }
}

TEST(Rcgen, ReadsIdsInDecimalAndHexadecimal) {
  TempDir dir;
  writeWholeFile(dir.file("ok.rc"), "STRINGTABLE\nBEGIN\n  0x10, \"sixteen\"\n  17 \"seventeen\"\nEND\n");
  EditorRun run = runShell("'" + std::string(VISTREL_RCGEN_PATH) + "' '" + dir.file("ok.rc") + "' '" +
                           dir.file("out.cpp") + "' 2>&1");
  EXPECT_EQ(run.status, 0) << run.out;
  std::string out = readWholeFile(dir.file("out.cpp"));
  EXPECT_FALSE(out.empty());
}

}  // namespace
