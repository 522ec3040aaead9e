// The structural DXF check: every repository drawing passes, and broken files
// are refused with the line of the fault.
#include <gtest/gtest.h>

#include <dirent.h>

#include <string>
#include <vector>

#include "sim/core/dxf/dxf_scan.h"

using sim::dxf::scanDxf;

namespace {

const std::string kMinimal =
    "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n"
    "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0.0\n20\n0.0\n30\n0.0\n11\n1.0\n21\n1.0\n31\n0.0\n0\nENDSEC\n0\nEOF\n";

}  // namespace

TEST(DxfScan, AcceptsAMinimalDrawing) {
  auto r = scanDxf(kMinimal);
  EXPECT_TRUE(r.ok) << r.line << ": " << r.message;
  EXPECT_EQ(r.version, "AC1015");
  // CR LF line ends and indented codes, as many writers produce them.
  std::string crlf;
  for (char c : kMinimal) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  EXPECT_TRUE(scanDxf(crlf).ok);
}

TEST(DxfScan, RefusesBrokenFilesNamingTheLine) {
  struct Case {
    std::string text;
    int line;
    std::string message;
  };
  std::string truncated = kMinimal.substr(0, kMinimal.find("11\n1.0"));
  std::vector<Case> cases = {
      {"hello world\n", 1, "not a DXF file"},
      {"", 0, "not a DXF file (no SECTION)"},
      {"0\nSECTION\n2\nENTITIES\n0\nLINE\n10\nabc\n0\nENDSEC\n0\nEOF\n", 8, "bad value 'abc' for group code 10"},
      {"0\nSECTION\n2\nENTITIES\n0\nLINE\n62\n1.5\n0\nENDSEC\n0\nEOF\n", 8, "an integer was expected"},
      {"0\nSECTION\n2\nENTITIES\n0\nLINE\n62\n99999\n0\nENDSEC\n0\nEOF\n", 8, "out of range"},
      {"0\nSECTION\n2\nENTITIES\n0\nLINE\n10\nnan\n0\nENDSEC\n0\nEOF\n", 8, "a number was expected"},
      {"0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n1e999\n0\nENDSEC\n0\nEOF\n", 8, "a number was expected"},
      {"0\nSECTION\n2\nENTITIES\nxx\nLINE\n", 5, "expected a group code"},
      {"0\nSECTION\n2\nENTITIES\n0\n", 5, "has no value"},
      {truncated, 24, "truncated: the file ends inside a section"},
      {"0\nSECTION\n2\nENTITIES\n0\nEOF\n", 6, "EOF inside a section"},
      {"0\nSECTION\n2\nENTITIES\n0\nENDSEC\n", 6, "EOF missing"},
      {"0\nSECTION\n2\nA\n0\nSECTION\n", 6, "SECTION inside a section"},
      {"0\nLINE\n", 2, "outside any section"},
      {"0\nSECTION\n2\nA\n0\nENDSEC\n0\nEOF\n0\nLINE\n", 9, "data after EOF"},
      {std::string("0\nSECTION\n2\nA\0\n", 15), 4, "NUL byte"},
  };
  for (const Case& c : cases) {
    auto r = scanDxf(c.text);
    EXPECT_FALSE(r.ok) << c.message;
    EXPECT_EQ(r.line, c.line) << c.message << " / got: " << r.message;
    EXPECT_NE(r.message.find(c.message), std::string::npos) << "got: " << r.message;
  }
}

TEST(DxfScan, AcceptsEveryRepositoryDrawing) {
  std::string dir = VISTREL_DRAWINGS_DIR;
  DIR* d = opendir(dir.c_str());
  ASSERT_TRUE(d) << dir;
  int count = 0;
  while (dirent* e = readdir(d)) {
    std::string name = e->d_name;
    if (name.size() < 4 || name.substr(name.size() - 4) != ".dxf") continue;
    auto r = sim::dxf::scanDxfFile(dir + "/" + name);
    EXPECT_TRUE(r.ok) << name << ":" << r.line << ": " << r.message;
    ++count;
  }
  closedir(d);
  EXPECT_EQ(count, 22);
  EXPECT_TRUE(sim::dxf::scanDxfFile(VISTREL_SOURCE_DIR "/examples/site-plan.dxf").ok);
  EXPECT_EQ(sim::dxf::scanDxfFile("/nonexistent.dxf").line, 0);
}
