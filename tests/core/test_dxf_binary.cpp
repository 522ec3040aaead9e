// Binary DXF: the repository's binary drawing read like a text one, every
// text drawing written again as binary read to the same drawing, and broken
// binary files refused naming the byte offset of the fault.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/acdb_bodies.h"
#include "host/acdb_entities.h"
#include "host/acdb_symbols.h"
#include "sim/core/db/database.h"
#include "sim/core/db/solids.h"
#include "sim/core/dxf/dxf_reader.h"
#include "sim/core/dxf/dxf_scan.h"
#include "sim/core/world.h"
#include "support/binary_dxf.h"
#include "support/repository_drawings.h"

namespace {

const std::string kDrawings = VISTREL_DRAWINGS_DIR "/";

std::string fileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// What a drawing read holds, entity by entity: type, handle, box, the
// facts of solids and regions and why they are missing.
std::vector<std::string> fingerprint(const sim::dxf::ReadResult& r) {
  std::vector<std::string> out;
  char buf[256];
  for (const auto& e : r.model) {
    std::string line = e.type + " " + e.handle;
    sim::db::Extents box;
    const sim::db::EntityCore* core = sim::db::findEntity(e.id);
    if (core && core->extents(box, nullptr) && box.valid()) {
      std::snprintf(buf, sizeof buf, " [%.9g %.9g %.9g, %.9g %.9g %.9g]", box.lo.x, box.lo.y, box.lo.z, box.hi.x,
                    box.hi.y, box.hi.z);
      line += buf;
    }
    double a = 0;
    if (auto* region = dynamic_cast<AcDbRegion*>(sim::db::find(e.id)->host()); region && region->getArea(a) == 0) {
      std::snprintf(buf, sizeof buf, " area %.12g", a);
      line += buf;
    }
    line += " " + sim::db::factsMissingBecause(e.id);
    out.push_back(line);
  }
  for (const auto& l : r.layouts) out.push_back("layout " + l.name + " " + std::to_string(l.viewports.size()));
  for (const auto& w : r.warnings) out.push_back("warning " + w);
  return out;
}

std::vector<std::string> textDrawings() {
  std::vector<std::string> names;
  for (const std::string& n : repository_drawings::names())
    if (fileText(kDrawings + n).compare(0, 18, "AutoCAD Binary DXF") != 0) names.push_back(n);
  return names;
}

class BinaryDxf : public ::testing::Test {
 protected:
  void SetUp() override { sim::reset(); }
  void TearDown() override { sim::reset(); }
};

}  // namespace

// Each text drawing of the repository, written as binary DXF (with codes of
// one byte for those before R2000, as R12 and R14 write them), reads to the
// same drawing: the one pass reads either encoding into the same records.
TEST_F(BinaryDxf, EveryTextDrawingWrittenAsBinaryReadsToTheSameDrawing) {
  std::vector<std::string> names = textDrawings();
  ASSERT_EQ(names.size(), 21u);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    std::string text = fileText(kDrawings + name);
    sim::reset();
    sim::dxf::ReadResult fromText = sim::dxf::readDxfText(text);
    ASSERT_TRUE(fromText.ok) << fromText.describeFault(name);
    std::vector<std::string> want = fingerprint(fromText);
    bool wide = fromText.version >= "AC1015" || fromText.version.empty();
    sim::reset();
    sim::dxf::ReadResult fromBinary = sim::dxf::readDxfText(binary_dxf::fromText(text, wide));
    ASSERT_TRUE(fromBinary.ok) << fromBinary.describeFault(name);
    EXPECT_TRUE(fromBinary.binary);
    EXPECT_EQ(fromBinary.version, fromText.version);
    EXPECT_EQ(fingerprint(fromBinary), want);
  }
}

// A broken binary file is refused with the byte offset of the group where
// it breaks (the sentinel's fault has none: the file as a whole).
TEST_F(BinaryDxf, BrokenFilesAreRefusedNamingTheByteOffset) {
  auto groups = [](std::initializer_list<std::pair<int, std::string>> gs) {
    std::string out = binary_dxf::sentinel();
    for (const auto& g : gs) binary_dxf::group(out, g.first, g.second, true);
    return out;
  };
  const std::string good = groups({{0, "SECTION"},
                                   {2, "ENTITIES"},
                                   {0, "LINE"},
                                   {8, "0"},
                                   {10, "1.5"},
                                   {20, "2"},
                                   {11, "3"},
                                   {21, "4"},
                                   {0, "ENDSEC"},
                                   {0, "EOF"}});
  // Where the groups begin: after the sentinel, each code two bytes.
  const int line = 22 + 2 + 8 + 2 + 9;  // the LINE record's group 0
  const int x = line + 2 + 5 + 2 + 2;   // its group 10
  std::string unknown = good, nonFinite = good;
  unknown.replace(size_t(x), 2, std::string("\x55\x00", 2));  // code 85
  double inf = HUGE_VAL;
  std::memcpy(&nonFinite[size_t(x) + 2], &inf, 8);
  struct Case {
    const char* name;
    std::string bytes;
    int at;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"a bad sentinel", std::string("AutoCAD Binary DXF\r\n\x1b\0", 22) + good.substr(22), 0,
       "bad binary DXF sentinel"},
      {"the sentinel alone, cut", good.substr(0, 20), 0, "bad binary DXF sentinel"},
      {"a code cut short", good.substr(0, size_t(line) + 1), line, "a group code is cut short"},
      {"a text without its end", good.substr(0, size_t(line) + 5), line, "group code 0 has no value"},
      {"a real cut short", good.substr(0, size_t(x) + 6), x, "group code 10 has no value"},
      {"a code of no known type", unknown, x, "group code 85 of no known value type"},
      {"a real that is no number", nonFinite, x, "not a finite number"},
      {"no EOF", good.substr(0, good.size() - 6), int(good.size()) - 6, "EOF missing"},
      {"data after EOF", good + std::string("\x00\x00LINE\0", 7), int(good.size()), "data after EOF"},
      {"a record outside any section", groups({{0, "LINE"}}), 22, "'LINE' outside any section"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sim::dxf::ScanResult scan = sim::dxf::scanDxf(c.bytes);
    EXPECT_FALSE(scan.ok);
    EXPECT_TRUE(scan.binary);
    EXPECT_EQ(scan.line, c.at);
    EXPECT_NE(scan.message.find(c.message), std::string::npos) << scan.message;
    sim::reset();
    sim::dxf::ReadResult r = sim::dxf::readDxfText(c.bytes);
    EXPECT_FALSE(r.ok);
    std::string said = r.describeFault("f.dxf");
    std::string where = c.at > 0 ? "f.dxf: byte " + std::to_string(c.at) + ": " : "f.dxf: ";
    EXPECT_EQ(said.compare(0, where.size(), where), 0) << said;
  }
  // Padding after EOF is no data; the good file reads.
  EXPECT_TRUE(sim::dxf::scanDxf(good + std::string(3, '\0')).ok);
  sim::reset();
  sim::dxf::ReadResult r = sim::dxf::readDxfText(good);
  ASSERT_TRUE(r.ok) << r.describeFault("good");
  ASSERT_EQ(r.model.size(), 1u);
  EXPECT_EQ(r.model[0].type, "LINE");
}

// Codes of one byte (R12 to R14), 255 leading a code of two, as R14's
// DXFOUT writes them: extended data's codes beyond 255 read as in text.
TEST_F(BinaryDxf, NarrowCodesEscapeCodesBeyondAByte) {
  std::string text =
      "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1014\n0\nENDSEC\n0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nAPPID\n"
      "0\nAPPID\n2\nPE_URL\n70\n0\n0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nPOINT\n5\n2A\n8\n0\n10\n1\n20\n2\n"
      "1001\nPE_URL\n1000\nhttp://example.com\n1071\n70000\n0\nENDSEC\n0\nEOF\n";
  std::string narrow = binary_dxf::fromText(text, false);
  ASSERT_EQ(narrow[22], '\0');
  ASSERT_EQ(narrow[23], 'S');  // one byte for code 0
  sim::dxf::ReadResult r = sim::dxf::readDxfText(narrow);
  ASSERT_TRUE(r.ok) << r.describeFault("narrow");
  EXPECT_EQ(r.version, "AC1014");
  ASSERT_EQ(r.model.size(), 1u);
  EXPECT_EQ(r.model[0].handle, "2A");
  resbuf* url = sim::db::find(r.model[0].id)->host()->xData("PE_URL");
  ASSERT_TRUE(url && url->rbnext && url->rbnext->rbnext);
  EXPECT_STREQ(url->rbnext->resval.rstring, "http://example.com");
  EXPECT_EQ(url->rbnext->rbnext->resval.rlong, 70000);
  ads_relrb(url);
}
