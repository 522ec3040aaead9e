// vistrel-editor on hostile input: small drawings, scripts and registry
// files made to break it (huge bulges, angles and distances, coordinates at
// the edge of the doubles, blocks that hold themselves or repeat without
// end, control characters in names and texts, numbers in forms DXF has not,
// repeated handles, NUL bytes, a byte-order mark and deep nesting in lines,
// an impossible font height, empty and blank registry files, devices and a
// folder given as files, a file-size limit). Each is read and shown, or
// refused with its name and exit status 2, within a time limit: never a
// crash, a hang, a number that is none or a control character shown.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/editor_process.h"

namespace {

const std::string kFixtures = VISTREL_SOURCE_DIR "/tests/fixtures/hostile/";

// Each block inserts the one before it twice, thirty deep: a billion
// copies of one line if every path were walked.
std::string doublingBlocks() {
  auto block = [](const std::string& name, const std::string& body) {
    return "0\nBLOCK\n8\n0\n2\n" + name + "\n70\n0\n10\n0\n20\n0\n30\n0\n" + body + "0\nENDBLK\n8\n0\n";
  };
  auto insert = [](const std::string& name) { return "0\nINSERT\n8\n0\n2\n" + name + "\n10\n0\n20\n0\n"; };
  std::string text = "0\nSECTION\n2\nBLOCKS\n" + block("B0", "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n0\n");
  for (int i = 1; i <= 30; ++i) {
    std::string inner = "B" + std::to_string(i - 1);
    text += block("B" + std::to_string(i), insert(inner) + insert(inner));
  }
  return text + "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" + insert("B30") + "0\nENDSEC\n0\nEOF\n";
}

}  // namespace

TEST(HostileInputs, AreReadOrRefusedWithTheirNameWithinBounds) {
  struct Case {
    std::string what;
    std::string args;      // options and files; FIXTURES/ and DIR stand for their folders
    std::string script;    // written to DIR/s.scr when not empty
    std::string registry;  // a fixture copied to DIR/r.reg; a path (/..., DIR/...) used as it is; or none
    int status;
    std::vector<std::string> shown;          // in the output, in this order
    std::vector<std::string> notShown = {};  // nowhere in the output
    int fileLimit = 0;                       // ulimit -f, in units of 1024 bytes; 0: none
  };
  const std::vector<std::string> noNumberThatIsNone = {"inf", "nan", "null"};
  const std::vector<Case> cases = {
      {"a bulge of 1e300 is a near full circle, picked and measured",
       "FIXTURES/huge-bulge.dxf",
       "@move 5,0\n@rest 600\n",
       "",
       0,
       {"LWPOLYLINE: Layer 0", "Length: 1.5708E+301"}},
      {"angles of 1e15 degrees and parameters of 1e300 are brought into one turn",
       "FIXTURES/huge-angles.dxf",
       "@move 0,10\n@rest 600\n@move 40,0\n@rest 600\n",
       "",
       0,
       {"ARC: Layer 0", "Inc. Angle: 170", "ELLIPSE: Layer 0"}},
      {"coordinates past 1e154 are picked; a length of 1e308 shows in the scientific form",
       "FIXTURES/far-coordinates.dxf",
       "@move 3e154,3e154\n@rest 600\n@move 0,-3e307\n@rest 600\n",
       "",
       0,
       {"Length: "
        "28284271247461900821708579550268078524769223922596457005051173203584894078488164290292907611931330109727"
        "180881232687232560260070549977043248056014632648704.0000  Angle: 45",
        "Length: 1.0000E+308  Angle: 0"}},
      {"a line from -1e308 to 1e308 and a polygon whose area no double holds are picked; what overflows is left out",
       "FIXTURES/non-finite.dxf",
       "@move -5e307,0\n@rest 600\n@move 0,3e307\n@rest 600\n",
       "",
       0,
       {"LINE: Layer 0, ByLayer, Color ByLayer\n  Length: 0.0000  Angle: 0\n",
        "LWPOLYLINE: Layer 0, ByLayer, Color ByLayer\n  Length: 0.0000\n  Closed, 3 Segments\n"},
       noNumberThatIsNone},
      {"control characters, raw or escaped, are shown as ?; an escape takes four hex digits",
       "FIXTURES/control-text.dxf",
       "@move 1,0.3\n@rest 600\nLIST\n\n",
       "",
       0,
       {"TEXT: Layer Wa?lls, ByLayer, Color ByLayer\n  Text: ab?cd?ef?gh?ij?f600 \u00b0C \\U+41 ??[7m ? end\n",
        "Layer: WA?LLS", "text  ab?cd?ef?gh?ij?f600 \u00b0C \\U+41 ??[7m ? end\n"},
       {std::string(1, '\0'), "\x01", "\x1b", "\x7f", "\xc2\x81", "Layer , "}},
      {"a number in hex is refused at its line",
       "FIXTURES/hex-number.dxf",
       "",
       "",
       2,
       {"hex-number.dxf:10: bad value '0x10' for group code 10 (a number was expected)"}},
      {"a real in hex is refused at its line",
       "FIXTURES/hex-float.dxf",
       "",
       "",
       2,
       {"hex-float.dxf:14: bad value '0x1p4' for group code 40 (a number was expected)"}},
      {"a repeated handle is said once and its record gets a new one",
       "FIXTURES/duplicate-handles.dxf",
       "LIST\nA1\nLIST\nA2\n",
       "",
       0,
       {"duplicate-handles.dxf: 2 records have the handle of an earlier one (the first: A1 at line 22): each was "
        "given a new handle",
        "Handle = A1\n", "from point,  X=    0.0000  Y=    0.0000", "Handle = A2\n",
        "from point,  X=    0.0000  Y=    1.0000"}},
      {"a block inserted into itself opens, said once, and is drawn empty",
       "FIXTURES/self-insert.dxf",
       "@move 0.5,0\n@rest 600\n",
       "",
       0,
       {"self-insert.dxf: block references nest deeper than 32 levels", "Command: "}},
      {"two blocks inserted into each other open the same way",
       "FIXTURES/mutual-insert.dxf",
       "@move 0.5,0\n@rest 600\n",
       "",
       0,
       {"mutual-insert.dxf: block references nest deeper than 32 levels", "Command: "}},
      {"blocks doubling thirty deep open and are picked",
       "DIR/doubling.dxf",
       "@move 0.5,0\n@rest 600\n@ctrl down\n@ctrl up\n",
       "",
       0,
       {"INSERT: Layer 0", "Block: B30", "* LINE: Layer 0"}},
      {"a multiple insertion of 30000 by 30000 copies opens and is picked",
       "FIXTURES/huge-minsert.dxf",
       "@move 0.4,0\n@rest 600\n@move 12345.4,6789\n@rest 600\n@ctrl down\n",
       "",
       0,
       {"Block: C", "Block: C", "* CIRCLE: Layer 0"}},
      {"a font height of -2^31 is the largest font",
       "FIXTURES/huge-minsert.dxf",
       "@move 0,0\n@rest 600\n",
       "font-height.reg",
       0,
       // The tip's bottom on the bottom of the frame's client area (756
       // pixels: the drawing window, the command line, the status bar).
       {"[tip 0,-8400 76492x9156]"}},
      {"a NUL byte ends the script with its line",
       "--script FIXTURES/nul.scr",
       "",
       "",
       2,
       {"nul.scr:1: a NUL byte: not a line of text"}},
      {"a byte-order mark before the first line is not typed",
       "--script FIXTURES/bom.scr",
       "",
       "",
       0,
       {"Command: (Vistrel 670)\n(T 670)\n"},
       {"Unknown command"}},
      {"lists nested 100000 deep are refused by the LISP reader",
       "",
       std::string(100000, '(') + "\n",
       "",
       0,
       {"; error: internal stack limit reached"}},
      {"a line of 20000 opening and 20000 closing parentheses is refused by the LISP reader",
       "",
       std::string(20000, '(') + std::string(20000, ')') + "\n(Vistrel)\n",
       "",
       0,
       {"; error: internal stack limit reached", "(T 500)"}},
      {"an unknown command of 200000 characters is said to be unknown",
       "",
       std::string(200000, 'x') + "\n(Vistrel)\n",
       "",
       0,
       {"Unknown command \"" + std::string(200000, 'X') + "\".", "(T 500)"}},
      {"a folder as the configuration is refused",
       "--config DIR",
       "",
       "",
       2,
       {"cannot read the configuration file DIR: it is a folder"}},
      {"an empty registry file is refused at its first line",
       "",
       "",
       "empty.reg",
       2,
       {"r.reg:1: not a registry file: the file is empty"}},
      {"a registry file of two blank lines is refused at its last",
       "",
       "",
       "blank.reg",
       2,
       {"r.reg:2: not a registry file: it holds only blank lines"}},
      {"/dev/full as the registry is no file",
       "",
       "",
       "/dev/full",
       2,
       {"cannot save the registry to /dev/full: not a regular file"}},
      {"/dev/zero as the registry is no file",
       "",
       "",
       "/dev/zero",
       2,
       {"cannot save the registry to /dev/zero: not a regular file"}},
      {"a link to /dev/zero as the registry is no file",
       "",
       "",
       "DIR/zero.reg",
       2,
       {"cannot save the registry to DIR/zero.reg: not a regular file"}},
      {"a save beyond the file-size limit ends the run with the reason, the transcript shown",
       "",
       "(Vistrel 777)\n",
       "font-height.reg",
       2,
       {"Vistrel 1.0 loaded.", "cannot save the registry to DIR/r.reg: File too large"},
       {"(T 777)"},
       1},
  };
  for (const Case& c : cases) {
    TempDir dir;
    writeWholeFile(dir.file("doubling.dxf"), doublingBlocks());
    ASSERT_EQ(symlink("/dev/zero", dir.file("zero.reg").c_str()), 0);
    auto expand = [&](std::string text) {
      for (const auto& [from, to] : {std::pair<std::string, std::string>{"FIXTURES/", kFixtures},
                                     std::pair<std::string, std::string>{"DIR", dir.path()}})
        for (size_t at; (at = text.find(from)) != std::string::npos;) text.replace(at, from.size(), to);
      return text;
    };
    std::string registry = dir.file("r.reg");
    if (c.registry[0] == '/' || c.registry.compare(0, 3, "DIR") == 0)
      registry = expand(c.registry);
    else if (!c.registry.empty())
      writeWholeFile(registry, readWholeFile(kFixtures + c.registry));
    std::string before = readWholeFile(dir.file("r.reg"));
    std::string args = expand(c.args) + " --registry '" + registry + "'";
    if (!c.script.empty()) {
      writeWholeFile(dir.file("s.scr"), c.script);
      args += " --script '" + dir.file("s.scr") + "'";
    }
    EditorRun r = c.fileLimit ? runShell("(ulimit -f " + std::to_string(c.fileLimit) + "; cd '" + dir.path() +
                                         "'; XDG_DATA_HOME='" + dir.path() + "' timeout -s KILL 60 '" +
                                         VISTREL_EDITOR_PATH + "' " + args + ") < /dev/null 2>&1")
                              : runEditorIn(dir.path(), args, 60);
    EXPECT_EQ(r.status, c.status) << c.what << "\n" << r.out.substr(0, 2000);
    size_t at = 0;
    for (const std::string& part : c.shown) {
      size_t found = r.out.find(expand(part), at);
      EXPECT_NE(found, std::string::npos) << c.what << ": wants " << expand(part).substr(0, 300) << "\n"
                                          << r.out.substr(0, 2000);
      if (found != std::string::npos) at = found + 1;
    }
    for (const std::string& part : c.notShown)
      EXPECT_EQ(r.out.find(part), std::string::npos) << c.what << ": shows " << part << "\n" << r.out.substr(0, 2000);
    if (c.status == 2 && registry == dir.file("r.reg") && !c.registry.empty()) {
      EXPECT_EQ(readWholeFile(registry), before) << c.what << ": the file as it was";
    }
  }
}
