// Reading DXF drawings into the substitute drawing: every repository drawing
// with the entities, handles, layouts and header variables its reference
// facts list, and each curve's length and area as they give them; extended data, encodings and external references;
// faulty files refused with the line of the fault.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "host/acdb_bodies.h"
#include "host/acdb_dimensions.h"
#include "host/acdb_entities.h"
#include "host/acdb_images.h"
#include "host/acdb_symbols.h"
#include "host/acdb_text.h"
#include "host/acdb_viewport.h"
#include "sim/core/db/database.h"
#include "sim/core/db/dimension.h"
#include "sim/core/db/entities.h"
#include "sim/core/db/generic_entity.h"
#include "sim/core/db/header_vars.h"
#include "sim/core/db/symbols.h"
#include "sim/core/dxf/dxf_entities.h"
#include "sim/core/dxf/dxf_reader.h"
#include "sim/core/editor/editor.h"
#include "sim/core/editor/sysvars.h"
#include "sim/core/world.h"
#include "support/repository_drawings.h"

namespace {

const std::string kDrawings = VISTREL_DRAWINGS_DIR "/";

// The text value of a key in one line of the reference facts; "" when the
// key is missing or not a text.
std::string field(const std::string& line, const std::string& key) {
  size_t at = line.find("\"" + key + "\": \"");
  if (at == std::string::npos) return std::string();
  at += key.size() + 5;
  return line.substr(at, line.find('"', at) - at);
}

// A whole number value of a key in the header line; -1 when null or missing.
long headerNumber(const std::string& line, const std::string& key) {
  size_t at = line.find("\"" + key + "\": ");
  if (at == std::string::npos) return -1;
  std::string rest = line.substr(at + key.size() + 4);
  if (rest.compare(0, 4, "null") == 0) return -1;
  return std::strtol(rest.c_str(), nullptr, 10);
}

struct Reference {
  std::string header;
  std::vector<std::pair<std::string, std::string>> model;  // (handle, type), file order
  std::map<std::string, std::vector<std::string>> paper;   // layout -> viewport handles
  bool handles = true;
};

// The handles (group 5 values) a drawing file spells out.
std::set<std::string> handlesInFile(const std::string& path) {
  std::ifstream in(path);
  std::set<std::string> out;
  std::string code, value;
  while (std::getline(in, code) && std::getline(in, value)) {
    auto trim = [](std::string s) {
      size_t a = s.find_first_not_of(" \t\r");
      return a == std::string::npos ? std::string() : s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
    };
    if (trim(code) == "5") out.insert(trim(value));
  }
  return out;
}

Reference referenceOf(const std::string& name) {
  Reference ref;
  std::ifstream in(kDrawings + name + ".oracle.jsonl");
  std::string line;
  std::getline(in, ref.header);
  ref.handles = ref.header.find("\"handles_in_file\": true") != std::string::npos;
  while (std::getline(in, line)) {
    std::string space = field(line, "space");
    if (space == "model" && line.find("\"owner\"") == std::string::npos)
      ref.model.emplace_back(field(line, "handle"), field(line, "dxftype"));
    else if (space.rfind("paper:", 0) == 0)
      ref.paper[space.substr(6)].push_back(field(line, "handle"));
  }
  return ref;
}

// The drawings' names without ".dxf".
std::vector<std::string> repositoryDrawings() {
  std::vector<std::string> names = repository_drawings::names();
  for (std::string& n : names) n.resize(n.size() - 4);
  return names;
}

class DxfReaderTest : public ::testing::Test {
 protected:
  void SetUp() override { sim::reset(); }
  void TearDown() override { sim::reset(); }
};

class RepositoryDrawing : public DxfReaderTest, public ::testing::WithParamInterface<std::string> {};

}  // namespace

TEST_P(RepositoryDrawing, HasTheEntitiesLayoutsAndHeaderOfItsReferenceFacts) {
  std::string name = GetParam();
  Reference ref = referenceOf(name);
  sim::dxf::ReadResult r = sim::dxf::readDxfFile(kDrawings + name + ".dxf");
  ASSERT_TRUE(r.ok) << r.describeFault(name);
  // Model space in file order, each entity of its DXF class with its handle.
  ASSERT_EQ(r.model.size(), ref.model.size());
  std::set<std::string> inFile = ref.handles ? handlesInFile(kDrawings + name + ".dxf") : std::set<std::string>();
  for (size_t i = 0; i < r.model.size(); ++i) {
    EXPECT_EQ(r.model[i].type, ref.model[i].second) << name << " #" << i;
    // Entities without a handle in the file get one of the drawing's own.
    if (inFile.count(ref.model[i].first)) {
      EXPECT_EQ(r.model[i].handle, ref.model[i].first) << name << " #" << i;
    }
    const sim::db::ObjectCore* o = sim::db::find(r.model[i].id);
    ASSERT_TRUE(o) << name << " #" << i;
    EXPECT_STREQ(o->host()->isA()->dxfName(), ref.model[i].second.c_str()) << name << " #" << i;
    EXPECT_EQ(o->mOwner, sim::db::modelSpace());
  }
  // Paper space: every layout's viewports, by layout name.
  std::map<std::string, std::vector<std::string>> paper;
  for (const auto& layout : r.layouts)
    for (const auto& v : layout.viewports) paper[layout.name].push_back(v.handle);
  EXPECT_EQ(paper, ref.paper) << name;
  // The header's unit variables, or the editor's defaults without them.
  for (const char* var : {"LUNITS", "LUPREC", "AUNITS", "AUPREC", "INSUNITS"}) {
    long want = headerNumber(ref.header, var);
    if (want >= 0) {
      EXPECT_EQ(sim::editor::varShort(var), want) << name << " " << var;
    }
  }
  EXPECT_TRUE(sim::balanced()) << sim::accountReport();
}

// Each curve measured as its reference facts measure it: every length and
// area the facts give, from the database's own answers (the ones a tip
// shows), to a relative 1e-10 (the facts integrate splines and ellipses
// numerically too).
TEST_P(RepositoryDrawing, MeasuresEveryCurveAsItsReferenceFactsDo) {
  std::string name = GetParam();
  sim::dxf::ReadResult r = sim::dxf::readDxfFile(kDrawings + name + ".dxf");
  ASSERT_TRUE(r.ok) << r.describeFault(name);
  std::ifstream in(kDrawings + name + ".oracle.jsonl");
  std::string line;
  std::getline(in, line);  // the header
  size_t index = 0;
  // A number the facts give for a key; false when the key is missing or null.
  auto number = [&line](const std::string& key, double& out) {
    size_t at = line.find("\"" + key + "\": ");
    if (at == std::string::npos) return false;
    const char* v = line.c_str() + at + key.size() + 4;
    char* end = nullptr;
    out = std::strtod(v, &end);
    return end != v;
  };
  while (std::getline(in, line)) {
    if (field(line, "space") != "model" || line.find("\"owner\"") != std::string::npos) continue;
    ASSERT_LT(index, r.model.size()) << name;
    const sim::dxf::ReadEntity& e = r.model[index++];
    auto* curve = dynamic_cast<AcDbCurve*>(sim::db::find(e.id)->host());
    double length = 0, area = 0;
    bool hasLength = number("length", length), hasArea = number("area", area);
    if (!curve || (!hasLength && !hasArea)) continue;
    std::string what = name + " " + e.type + " " + e.handle;
    double end = 0, got = 0;
    if (hasLength) {
      ASSERT_EQ(curve->getEndParam(end), Acad::eOk) << what;
      ASSERT_EQ(curve->getDistAtParam(end, got), Acad::eOk) << what;
      EXPECT_NEAR(got, length, 1e-10 * std::max(1.0, length)) << what << " length";
    }
    if (hasArea) {
      ASSERT_EQ(curve->getArea(got), Acad::eOk) << what;
      EXPECT_NEAR(got, area, 1e-10 * std::max(1.0, area)) << what << " area";
    }
  }
  EXPECT_TRUE(sim::balanced()) << sim::accountReport();
}

INSTANTIATE_TEST_SUITE_P(All, RepositoryDrawing, ::testing::ValuesIn(repositoryDrawings()), [](const auto& info) {
  std::string name = info.param;
  for (char& c : name)
    if (!std::isalnum((unsigned char)c)) c = '_';
  return name;
});

TEST_F(DxfReaderTest, EveryRepositoryDrawingIsThere) { EXPECT_EQ(repositoryDrawings().size(), 22u); }

TEST_F(DxfReaderTest, ExtendedDataCarriesHyperlinksAndDimensionOverrides) {
  sim::dxf::ReadResult r = sim::dxf::readDxfFile(kDrawings + "ezdxf_bin_dxf_r2000_ascii.dxf");
  ASSERT_TRUE(r.ok) << r.message;
  resbuf* url = sim::db::find(r.model[0].id)->host()->xData("PE_URL");
  ASSERT_TRUE(url);
  ASSERT_TRUE(url->rbnext);
  EXPECT_EQ(url->rbnext->restype, 1000);
  EXPECT_STREQ(url->rbnext->resval.rstring, "http://ezdxf.mozman.at");
  ads_relrb(url);

  sim::reset();
  r = sim::dxf::readDxfFile(VISTREL_SOURCE_DIR "/examples/site-plan.dxf");
  ASSERT_TRUE(r.ok) << r.message;
  AcDbObjectId dim;
  for (const auto& e : r.model)
    if (e.type == "DIMENSION") dim = e.id;
  resbuf* acad = sim::db::find(dim)->host()->xData("ACAD");
  ASSERT_TRUE(acad);
  ASSERT_TRUE(acad->rbnext);
  EXPECT_STREQ(acad->rbnext->resval.rstring, "DSTYLE");
  ASSERT_TRUE(acad->rbnext->rbnext);
  EXPECT_EQ(acad->rbnext->rbnext->restype, 1002);
  ASSERT_TRUE(acad->rbnext->rbnext->rbnext);
  EXPECT_EQ(acad->rbnext->rbnext->rbnext->restype, 1070);
  EXPECT_EQ(acad->rbnext->rbnext->rbnext->resval.rint, 140);  // DIMTXT
  ads_relrb(acad);
  EXPECT_TRUE(sim::balanced()) << sim::accountReport();
}

TEST_F(DxfReaderTest, ExternalReferencesKeepTheirPathAndShowIt) {
  sim::dxf::ReadResult r = sim::dxf::readDxfFile(VISTREL_SOURCE_DIR "/examples/site-plan.dxf");
  ASSERT_TRUE(r.ok) << r.message;
  auto* xref = sim::db::findAs<sim::db::BlockRecord>(sim::db::blockId("LOT-11"));
  ASSERT_TRUE(xref);
  EXPECT_TRUE(xref->mXref);
  EXPECT_FALSE(xref->mOverlay);
  EXPECT_EQ(xref->mPathName, "survey/lot-11.dwg");
  // Its drawing is not at hand: the path stands in its place, so that the
  // reference can be seen and picked.
  std::vector<AcDbObjectId> shown = sim::db::blockEntities(xref->mId);
  ASSERT_EQ(shown.size(), 1u);
  auto* text = dynamic_cast<AcDbText*>(sim::db::find(shown[0])->host());
  ASSERT_TRUE(text);
  char* s = text->textString();
  EXPECT_STREQ(s, "survey/lot-11.dwg");
  acutDelString(s);
}

namespace {

// A minimal drawing around entity groups, and around header variables.
std::string drawing(const std::string& entities, const std::string& header = "$ACADVER\n1\nAC1015\n") {
  return "0\nSECTION\n2\nHEADER\n9\n" + header + "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" + entities +
         "0\nENDSEC\n0\nEOF\n";
}

// The line on which `marker` begins a line of `text`; -1 when it does not.
int lineOf(const std::string& text, const std::string& marker) {
  size_t at = ("\n" + text).find("\n" + marker);
  if (at == std::string::npos) return -1;
  return 1 + int(std::count(text.begin(), text.begin() + long(at), '\n'));
}

}  // namespace

TEST_F(DxfReaderTest, TextIsReadInTheEditorsCodePage) {
  struct Case {
    std::string version, codepage, text, want;
  };
  const std::vector<Case> cases = {
      {"AC1015", "ANSI_1252", "caf\xE9", "caf\xE9"},
      {"AC1009", "ANSI_1250", "\xB9\xE8", "??"},  // a-ogonek and c-caron have no Windows-1252 form
      {"AC1009", "ANSI_1250", "\xE9", "\xE9"},    // e-acute is in both
      {"AC1021", "ANSI_1252", "caf\xC3\xA9 \xE2\x82\xAC", "caf\xE9 \x80"},
      {"AC1015", "ANSI_1252", "\\U+00E9t\\U+00E9 \\U+4E2D", "\xE9t\xE9 ?"},
  };
  for (const Case& c : cases) {
    sim::reset();
    std::string text = drawing("0\nTEXT\n8\n0\n10\n0\n20\n0\n40\n1\n1\n" + c.text + "\n",
                               "$ACADVER\n1\n" + c.version + "\n9\n$DWGCODEPAGE\n3\n" + c.codepage + "\n");
    sim::dxf::ReadResult r = sim::dxf::readDxfText(text);
    ASSERT_TRUE(r.ok) << r.line << ": " << r.message;
    ASSERT_EQ(r.model.size(), 1u);
    auto* t = dynamic_cast<AcDbText*>(sim::db::find(r.model[0].id)->host());
    ASSERT_TRUE(t);
    char* s = t->textString();
    EXPECT_EQ(std::string(s), c.want) << c.version << " " << c.codepage;
    acutDelString(s);
  }
}

TEST_F(DxfReaderTest, RefusesFaultyFilesNamingTheLine) {
  struct Case {
    std::string text;
    std::string marker;  // the fault is on the line where this begins
    std::string message;
    int offset = 0;  // lines after the marker's
  };
  const std::string circle = "0\nCIRCLE\n8\n0\n10\n0\n20\n0\n";
  const std::vector<Case> cases = {
      {"not a drawing\n", "not", "not a DXF file"},
      {drawing(circle + "40\n-2.5\n"), "-2.5", "bad radius -2.5 of CIRCLE"},
      {drawing("0\nLINE\n5\nZZ\n10\n0\n20\n0\n11\n1\n21\n1\n"), "ZZ", "bad handle 'ZZ'"},
      {drawing("0\nLINE\n62\n300\n10\n0\n20\n0\n11\n1\n21\n1\n"), "300", "bad colour 300"},
      {drawing(circle + "40\n1\n210\n0\n220\n0\n230\n0\n"), "0\n220", "bad extrusion direction"},
      {drawing("0\nLWPOLYLINE\n90\n3\n10\n0\n20\n0\n10\n1\n20\n1\n"), "3\n10", "says 3 vertices but has 2"},
      {drawing("0\nLWPOLYLINE\n90\n2\n42\n1\n10\n0\n20\n0\n10\n1\n20\n1\n"), "1\n10", "before its first vertex"},
      {drawing("0\nLWPOLYLINE\n90\n999999\n10\n0\n20\n0\n"), "999999", "bad count 999999"},
      {drawing("0\nSPLINE\n71\n3\n73\n-4\n10\n0\n20\n0\n"), "-4", "bad count -4"},
      {drawing("0\nTEXT\n10\n0\n20\n0\n40\n0\n1\nx\n"), "0\n1\nx", "bad text height 0"},
      {drawing("0\nINSERT\n10\n0\n20\n0\n"), "INSERT", "INSERT without a block name"},
      {drawing("0\nELLIPSE\n10\n0\n20\n0\n11\n1\n21\n0\n40\n2\n"), "2\n0\nENDSEC", "bad axis ratio 2"},
      {drawing("0\nLINE\n1001\n\n"), "1001", "empty application name", 1},
      {drawing("0\nLINE\n1000\nx\n"), "x\n", "before its application name"},
      {drawing("", "$LUNITS\n70\n9\n"), "9\n0\nENDSEC", "bad value for $LUNITS"},
      {drawing("0\nTEXT\n1\n" + std::string(1100, 'x') + "\n"), std::string(10, 'x'), "line too long"},
      {drawing(circle + "40\n1\n").substr(0, 60), "", "truncated"},
  };
  for (const Case& c : cases) {
    sim::reset();
    sim::dxf::ReadResult r = sim::dxf::readDxfText(c.text);
    EXPECT_FALSE(r.ok) << c.message;
    EXPECT_NE(r.message.find(c.message), std::string::npos) << "want: " << c.message << "\ngot: " << r.message;
    if (!c.marker.empty()) {
      EXPECT_EQ(r.line, lineOf(c.text, c.marker) + c.offset) << c.message;
    }
  }
  EXPECT_EQ(sim::dxf::readDxfFile("/nonexistent/x.dxf").line, 0);
  sim::dxf::ReadResult fault;
  fault.line = 12;
  fault.message = "bad";
  EXPECT_EQ(fault.describeFault("a.dxf"), "a.dxf:12: bad");
}

// Each DXF name the reader treats apart makes its class (a generic entity
// for the names it only places), and a zero extrusion direction is a fault
// exactly for the kinds placed in the coordinate system of theirs.
TEST_F(DxfReaderTest, EveryKnownDxfNameMakesItsClass) {
  struct Case {
    std::string name;
    std::string records;  // "@" where an extrusion direction may go
    std::string className;
    bool placed;
    bool modelled = true;
  };
  const std::string xy = "8\n0\n10\n1\n20\n2\n@";
  const std::string dim = xy + "11\n2\n21\n2\n13\n1\n23\n1\n14\n2\n24\n1\n15\n3\n25\n3\n";
  const std::string corners = xy + "11\n3\n21\n2\n12\n1\n22\n4\n";
  auto body = [](const std::string& name, const std::string& className) {
    return Case{name, "0\n" + name + "\n8\n0\n@", className, false};
  };
  const std::vector<Case> cases = {
      {"POINT", "0\nPOINT\n" + xy, "AcDbPoint", true},
      {"LINE", "0\nLINE\n" + xy + "11\n3\n21\n4\n", "AcDbLine", true},
      {"CIRCLE", "0\nCIRCLE\n" + xy + "40\n1\n", "AcDbCircle", true},
      {"ARC", "0\nARC\n" + xy + "40\n1\n50\n0\n51\n90\n", "AcDbArc", true},
      {"ELLIPSE", "0\nELLIPSE\n" + xy + "11\n1\n21\n0\n40\n0.5\n", "AcDbEllipse", false},
      {"SPLINE", "0\nSPLINE\n8\n0\n@71\n1\n10\n0\n20\n0\n10\n1\n20\n1\n", "AcDbSpline", false},
      {"LWPOLYLINE", "0\nLWPOLYLINE\n8\n0\n@90\n2\n10\n0\n20\n0\n10\n1\n20\n1\n", "AcDbPolyline", true},
      {"POLYLINE", "0\nPOLYLINE\n66\n1\n" + xy + "0\nVERTEX\n10\n0\n20\n0\n0\nVERTEX\n10\n1\n20\n1\n0\nSEQEND\n",
       "AcDb2dPolyline", true},
      {"INSERT", "0\nINSERT\n2\nB\n" + xy, "AcDbBlockReference", true},
      {"TEXT", "0\nTEXT\n" + xy + "40\n1\n1\nx\n", "AcDbText", true},
      {"ATTDEF", "0\nATTDEF\n" + xy + "40\n1\n1\nx\n2\nTAG\n3\nWhat?\n", "AcDbAttributeDefinition", true},
      {"DIMENSION", "0\nDIMENSION\n70\n0\n" + dim, "AcDbRotatedDimension", true},
      {"ARC_DIMENSION", "0\nARC_DIMENSION\n" + dim, "AcDbArcDimension", false},
      {"LARGE_RADIAL_DIMENSION", "0\nLARGE_RADIAL_DIMENSION\n70\n9\n" + dim, "AcDbRadialDimensionLarge", false},
      {"VIEWPORT", "0\nVIEWPORT\n" + xy + "40\n10\n41\n10\n69\n2\n", "AcDbViewport", false},
      {"IMAGE", "0\nIMAGE\n" + xy + "11\n1\n21\n0\n12\n0\n22\n1\n13\n10\n23\n10\n", "AcDbRasterImage", false},
      body("3DSOLID", "AcDb3dSolid"),
      body("REGION", "AcDbRegion"),
      body("BODY", "AcDbBODY"),
      body("SURFACE", "AcDbSURFACE"),
      body("EXTRUDEDSURFACE", "AcDbEXTRUDEDSURFACE"),
      body("LOFTEDSURFACE", "AcDbLOFTEDSURFACE"),
      body("REVOLVEDSURFACE", "AcDbREVOLVEDSURFACE"),
      body("SWEPTSURFACE", "AcDbSWEPTSURFACE"),
      body("PLANESURFACE", "AcDbPLANESURFACE"),
      body("NURBSURFACE", "AcDbNURBSURFACE"),
      // An attribute is only read as a reference's.
      {"ATTRIB", "0\nINSERT\n66\n1\n2\nB\n8\n0\n10\n0\n20\n0\n0\nATTRIB\n" + xy + "40\n1\n1\nx\n2\nTAG\n0\nSEQEND\n",
       "AcDbBlockReference", true, false},
      {"SOLID", "0\nSOLID\n" + corners, "AcDbSOLID", true, false},
      {"TRACE", "0\nTRACE\n" + corners, "AcDbTRACE", true, false},
      {"SHAPE", "0\nSHAPE\n" + xy + "40\n1\n2\nBOX\n", "AcDbSHAPE", true, false},
      {"HATCH", "0\nHATCH\n" + xy, "AcDbHATCH", true, false},
      {"MTEXT", "0\nMTEXT\n" + xy + "40\n1\n1\nx\n", "AcDbMTEXT", true, false},
      {"WIPEOUT", "0\nWIPEOUT\n" + xy + "11\n1\n21\n0\n12\n0\n22\n1\n", "AcDbWIPEOUT", false, false},
  };
  std::map<std::string, bool> covered;
  for (const Case& c : cases) covered[c.name] = c.modelled;
  for (bool modelled : {true, false})
    for (std::string_view name : sim::dxf::entityKindNames(modelled)) {
      auto it = covered.find(std::string(name));
      EXPECT_TRUE(it != covered.end() && it->second == modelled) << name << " has no case here";
    }
  auto withNormal = [](std::string text, const std::string& normal) { return text.replace(text.find('@'), 1, normal); };
  for (const Case& c : cases) {
    sim::reset();
    sim::dxf::ReadResult r = sim::dxf::readDxfText(drawing(withNormal(c.records, "")));
    ASSERT_TRUE(r.ok) << c.name << ": " << r.message;
    AcDbObjectId id = sim::db::lastEntity();
    ASSERT_NE(sim::db::find(id), nullptr) << c.name;
    const AcRxClass* made = sim::db::find(id)->host()->isA();
    EXPECT_STREQ(made->name(), c.className.c_str()) << c.name;
    if (c.name != "ATTRIB") {
      EXPECT_STREQ(made->dxfName(), c.name.c_str());
      EXPECT_EQ(sim::db::genericShapeOf(id) == nullptr, c.modelled) << c.name;
    }
    sim::reset();
    r = sim::dxf::readDxfText(drawing(withNormal(c.records, "210\n0\n220\n0\n230\n0\n")));
    EXPECT_EQ(!r.ok && r.message.find("bad extrusion direction") != std::string::npos, c.placed)
        << c.name << ": " << r.message;
  }
}

// The header's variables are the drawing's: the editor's system variables
// of their names answer from the drawing and write into it, its extents
// show as EXTMIN and EXTMAX until the drawing grows past them, and a reset
// gives a new drawing's values back.
TEST_F(DxfReaderTest, TheHeadersVariablesAreTheDrawingsAndTheEditorsVariablesAnswerFromThem) {
  std::string text = drawing("0\nLINE\n10\n1\n20\n1\n11\n2\n21\n2\n",
                             "$LUNITS\n70\n4\n9\n$ANGBASE\n50\n90\n9\n$EXTMIN\n10\n-5\n20\n-6\n30\n0\n9\n$EXTMAX\n10\n"
                             "50\n20\n60\n30\n0\n");
  ASSERT_TRUE(sim::dxf::readDxfText(text).ok);
  auto point = [](const char* name) {
    resbuf rb{};
    EXPECT_EQ(ads_getvar(name, &rb), RTNORM) << name;
    return std::vector<double>{rb.resval.rpoint[0], rb.resval.rpoint[1]};
  };
  EXPECT_EQ(sim::db::headerShort("LUNITS", -1), 4);
  EXPECT_EQ(sim::editor::varShort("LUNITS"), 4);
  resbuf angle{};
  ASSERT_EQ(ads_getvar("ANGBASE", &angle), RTNORM);
  EXPECT_EQ(angle.restype, RTREAL);
  EXPECT_NEAR(angle.resval.rreal, std::acos(-1.0) / 2, 1e-12);
  EXPECT_EQ(point("EXTMIN"), (std::vector<double>{-5, -6}));  // the header's, not the line's
  EXPECT_EQ(point("EXTMAX"), (std::vector<double>{50, 60}));
  // Written through the editor, read by the drawing; and the other way.
  resbuf three{};
  three.restype = RTSHORT;
  three.resval.rint = 3;
  ASSERT_EQ(ads_setvar("LUNITS", &three), RTNORM);
  EXPECT_EQ(sim::db::headerShort("LUNITS", -1), 3);
  sim::db::setHeaderShort("TILEMODE", 0);
  EXPECT_EQ(sim::editor::varShort("TILEMODE"), 0);
  EXPECT_EQ(ads_setvar("EXTMIN", &three), RTERROR);  // still the editor's read-only variable
  // A line past the header's extents: the drawing's own from then on.
  ASSERT_FALSE(sim::db::addLine(sim::db::EntityProps(), AcGePoint3d(0, 0, 0), AcGePoint3d(70, 1, 0)).isNull());
  EXPECT_EQ(point("EXTMIN"), (std::vector<double>{0, 0}));
  EXPECT_EQ(point("EXTMAX"), (std::vector<double>{70, 2}));
  sim::reset();
  EXPECT_EQ(sim::db::headerShort("LUNITS", -1), 2);
  EXPECT_EQ(sim::editor::varShort("LUNITS"), 2);
  EXPECT_EQ(sim::editor::varShort("TILEMODE"), 1);
  EXPECT_EQ(point("EXTMAX"), (std::vector<double>{12, 9}));
}

TEST_F(DxfReaderTest, ConstructionLinesRunAcrossTheDrawingsExtentsAndKeepThem) {
  std::string text = drawing(
      "0\nLINE\n10\n0\n20\n0\n11\n10\n21\n10\n0\nXLINE\n10\n5\n20\n5\n11\n1\n21\n0\n"
      "0\nRAY\n10\n5\n20\n5\n11\n0\n21\n1\n0\nLINE\n10\n0\n20\n10\n11\n10\n21\n0\n");
  sim::dxf::ReadResult r = sim::dxf::readDxfText(text);
  ASSERT_TRUE(r.ok) << r.message;
  ASSERT_EQ(r.model.size(), 4u);
  std::vector<std::string> types;
  for (const auto& e : r.model) types.push_back(e.type);
  EXPECT_EQ(types, (std::vector<std::string>{"LINE", "XLINE", "RAY", "LINE"}));  // file order kept
  sim::db::Extents e = sim::db::drawingExtents();
  EXPECT_NEAR(e.lo.x, 0, 1e-9);
  EXPECT_NEAR(e.hi.x, 10, 1e-9);
  EXPECT_NEAR(e.hi.y, 10, 1e-9);
  // The ray starts at its base and runs up; the line through (5, 5) both ways.
  EXPECT_EQ(sim::db::pickAt(sim::db::PickQuery{5, 9, 0.1}, false, nullptr), r.model[2].id);
  EXPECT_EQ(sim::db::pickAt(sim::db::PickQuery{5, 1, 0.1}, false, nullptr), AcDbObjectId());
  EXPECT_EQ(sim::db::pickAt(sim::db::PickQuery{0.3, 5, 0.1}, false, nullptr), r.model[1].id);
}

// The file's tables spell the standard records their own way; an entity
// without a style group (the DXF default, STANDARD) or with a name in other
// capitals reaches the file's record and shows its name as the file stores it.
TEST_F(DxfReaderTest, ReferencesFindTheirRecordIgnoringCaseAndKeepItsStoredName) {
  const std::string text =
      "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n"
      "0\nSECTION\n2\nTABLES\n"
      "0\nTABLE\n2\nLTYPE\n0\nLTYPE\n2\nContinuous\n70\n0\n3\nSolid line\n72\n65\n73\n0\n40\n0\n0\nENDTAB\n"
      "0\nTABLE\n2\nLAYER\n0\nLAYER\n2\nWalls\n70\n0\n62\n7\n6\nContinuous\n0\nENDTAB\n"
      "0\nTABLE\n2\nSTYLE\n0\nSTYLE\n2\nStandard\n70\n0\n40\n0\n41\n1\n3\narial.ttf\n0\nENDTAB\n"
      "0\nTABLE\n2\nDIMSTYLE\n0\nDIMSTYLE\n2\nStandard\n70\n0\n0\nENDTAB\n"
      "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
      "0\nTEXT\n8\nWALLS\n10\n0\n20\n0\n40\n1\n1\nx\n"
      "0\nDIMENSION\n8\nwalls\n70\n1\n10\n0\n20\n0\n11\n5\n21\n1\n13\n0\n23\n0\n14\n10\n24\n0\n"
      "0\nLINE\n8\nWalls\n6\nCONTINUOUS\n10\n0\n20\n0\n11\n1\n21\n1\n"
      "0\nENDSEC\n0\nEOF\n";
  sim::dxf::ReadResult r = sim::dxf::readDxfText(text);
  ASSERT_TRUE(r.ok) << r.line << ": " << r.message;
  ASSERT_EQ(r.model.size(), 3u);
  auto* t = dynamic_cast<AcDbText*>(sim::db::find(r.model[0].id)->host());
  auto* d = dynamic_cast<AcDbDimension*>(sim::db::find(r.model[1].id)->host());
  auto* l = dynamic_cast<AcDbEntity*>(sim::db::find(r.model[2].id)->host());
  ASSERT_TRUE(t && d && l);
  const std::vector<std::pair<AcDbObjectId, std::string>> cases = {
      {t->textStyle(), "Standard"},    {d->dimensionStyle(), "Standard"},
      {l->linetypeId(), "Continuous"}, {t->layerId(), "Walls"},
      {d->layerId(), "Walls"},         {sim::db::linetypeId("CONTINUOUS"), "Continuous"},
  };
  for (const auto& c : cases) EXPECT_EQ(sim::db::recordName(c.first), c.second);
  EXPECT_EQ(t->layerId(), l->layerId());  // one record, whatever the capitals
  EXPECT_TRUE(sim::balanced()) << sim::accountReport();
}

namespace {

// A drawing with its own tables: a layer with handle 10, so that the next
// handle the drawing would give is 11.
std::string drawingWithTables(const std::string& header, const std::string& blocks, const std::string& entities) {
  return "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n" + header +
         "0\nENDSEC\n0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n0\nLAYER\n5\n10\n2\nBase\n70\n0\n62\n7\n6\nCONTINUOUS\n"
         "0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nBLOCKS\n" +
         blocks + "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" + entities + "0\nENDSEC\n0\nEOF\n";
}

// Blocks B1 to Bn, each inserting the next; model space inserts B1.
std::string nestedBlocks(int n, std::string& blocks) {
  blocks.clear();
  for (int i = 1; i <= n; ++i) {
    blocks += "0\nBLOCK\n2\nB" + std::to_string(i) + "\n70\n0\n10\n0\n20\n0\n";
    if (i < n) blocks += "0\nINSERT\n2\nB" + std::to_string(i + 1) + "\n10\n1\n20\n0\n";
    blocks += "0\nLINE\n10\n0\n20\n0\n11\n1\n21\n1\n0\nENDBLK\n";
  }
  return "0\nINSERT\n2\nB1\n10\n0\n20\n0\n";
}

}  // namespace

// Drawings made to hurt the reader, or written by careless writers: each
// is read soundly or refused with the line of the fault.
TEST_F(DxfReaderTest, HostileDrawingsAreReadSoundlyOrRefusedWithTheLine) {
  struct Case {
    std::string what;
    std::string text;
    std::string fault;    // empty: the drawing is read
    std::string marker;   // the fault's line begins with it
    std::string handle;   // the first model-space entity's handle in the drawing
    size_t warnings = 0;  // said once each on standard error by the editor
  };
  std::string deep, shallow,
      selfish = "0\nBLOCK\n2\nSELF\n70\n0\n10\n0\n20\n0\n0\nINSERT\n2\nSELF\n10\n1\n20\n0\n0\nENDBLK\n";
  std::string deepInsert = nestedBlocks(33, deep), shallowInsert = nestedBlocks(32, shallow);
  const std::string seed = "9\n$HANDSEED\n5\n40\n";
  const std::vector<Case> cases = {
      {"a header number far out of an integer's range", drawing("", "$LUNITS\n40\n1e300\n"), "bad value for $LUNITS",
       "1e300", ""},
      {"a layer TABLES lacks, made for an entity with the next handle",
       drawingWithTables("", "", "0\nLINE\n5\n11\n8\nWalls\n10\n0\n20\n0\n11\n1\n21\n1\n"), "", "", "11"},
      {"a text style TABLES lacks, made for an entity with the next handle",
       drawingWithTables("", "", "0\nTEXT\n5\n11\n7\nNotes\n10\n0\n20\n0\n40\n1\n1\nx\n"), "", "", "11"},
      {"the same, the entities read as they come (the header's $HANDSEED known)",
       drawingWithTables(seed, "",
                         "0\nLINE\n5\n11\n8\nWalls\n10\n0\n20\n0\n11\n1\n21\n1\n"
                         "0\nLINE\n5\n12\n8\nDoors\n10\n0\n20\n0\n11\n1\n21\n1\n"),
       "", "", "11"},
      {"a UTF-8 byte-order mark", "\xEF\xBB\xBF" + drawing("0\nLINE\n10\n0\n20\n0\n11\n1\n21\n1\n"), "", "", ""},
      {"blocks nested 33 deep", drawingWithTables(seed, deep, deepInsert), "", "", "", 1},
      {"blocks nested 32 deep", drawingWithTables(seed, shallow, shallowInsert), "", "", "", 0},
      {"a block that inserts itself", drawingWithTables(seed, selfish, "0\nINSERT\n2\nSELF\n10\n0\n20\n0\n"), "", "",
       "", 1},
  };
  for (const Case& c : cases) {
    sim::reset();
    sim::dxf::ReadResult r = sim::dxf::readDxfText(c.text);
    if (!c.fault.empty()) {
      EXPECT_FALSE(r.ok) << c.what;
      EXPECT_NE(r.message.find(c.fault), std::string::npos) << c.what << ": " << r.message;
      EXPECT_EQ(r.line, lineOf(c.text, c.marker)) << c.what;
      continue;
    }
    ASSERT_TRUE(r.ok) << c.what << ": " << r.line << ": " << r.message;
    ASSERT_FALSE(r.model.empty()) << c.what;
    if (!c.handle.empty()) {
      // The file's handle is the entity's in the drawing too; the records
      // made for it took handles the file does not use.
      EXPECT_EQ(r.model[0].handle, c.handle) << c.what;
      for (const auto& e : r.model)
        EXPECT_EQ(sim::db::handleOf(e.id), std::strtoull(e.handle.c_str(), nullptr, 16)) << c.what << " " << e.handle;
    }
    EXPECT_EQ(r.warnings.size(), c.warnings) << c.what;
    EXPECT_TRUE(sim::balanced()) << c.what << sim::accountReport();
  }
}

// The two dimension kinds a file names on their own are dimensions with
// their style, in the example drawing and in a crafted one.
TEST_F(DxfReaderTest, ArcLengthAndLargeRadialDimensionsAreDimensions) {
  auto styleOf = [](AcDbObjectId id) {
    auto* d = dynamic_cast<AcDbDimension*>(sim::db::find(id)->host());
    if (!d) return std::string("(not a dimension)");
    sim::db::ObjectCore* style = sim::db::find(d->dimensionStyle());
    auto* record = style ? dynamic_cast<AcDbSymbolTableRecord*>(style->host()) : nullptr;
    char* name = nullptr;
    if (!record || record->getName(name) != Acad::eOk) return std::string("(no style)");
    std::string out = name;
    acutDelString(name);
    return out;
  };
  sim::dxf::ReadResult r = sim::dxf::readDxfFile(kDrawings + "libredwg_example_2000.dxf");
  ASSERT_TRUE(r.ok) << r.message;
  int arcs = 0;
  for (const auto& e : r.model)
    if (e.type == "ARC_DIMENSION") {
      ++arcs;
      EXPECT_TRUE(sim::db::find(e.id)->host()->isKindOf(AcDbDimension::desc()));
      EXPECT_EQ(styleOf(e.id), "ISO-25");
      EXPECT_FALSE(sim::db::dimensionBlock(e.id).isNull());  // pictures draw its block
    }
  EXPECT_EQ(arcs, 1);
  sim::reset();
  r = sim::dxf::readDxfText(
      drawing("0\nLARGE_RADIAL_DIMENSION\n8\n0\n100\nAcDbDimension\n10\n0\n20\n0\n11\n2\n21\n2\n70\n9\n3\nJOG\n"
              "1\nR <>\n100\nAcDbRadialDimensionLarge\n13\n1\n23\n1\n14\n2\n24\n1\n15\n3\n25\n3\n"));
  ASSERT_TRUE(r.ok) << r.message;
  ASSERT_EQ(r.model.size(), 1u);
  const AcDbObject* large = sim::db::find(r.model[0].id)->host();
  EXPECT_TRUE(large->isKindOf(AcDbDimension::desc()));
  EXPECT_STREQ(large->isA()->dxfName(), "LARGE_RADIAL_DIMENSION");
  EXPECT_EQ(styleOf(r.model[0].id), "JOG");
}

// The entities of a drawing whose tables and blocks come first (and whose
// $HANDSEED is known) are made as the file is read; otherwise once it is
// read. Either way the drawing is the same.
TEST_F(DxfReaderTest, EntitiesMadeAsTheyAreReadOrOnceTheFileIsReadMakeOneDrawing) {
  auto summary = [](const std::string& text) {
    sim::reset();
    sim::dxf::ReadResult r = sim::dxf::readDxfText(text);
    std::vector<std::string> out{r.ok ? "read" : r.message};
    for (const auto& e : r.model) {
      sim::db::Extents box;
      auto* entity = sim::db::findEntity(e.id);
      if (entity) entity->extents(box, nullptr);
      char line[200];
      std::snprintf(line, sizeof line, "%s %s %llX %.9g %.9g %.9g %.9g", e.type.c_str(), e.handle.c_str(),
                    (unsigned long long)sim::db::handleOf(e.id), box.lo.x, box.lo.y, box.hi.x, box.hi.y);
      out.push_back(line);
    }
    for (const auto& layout : r.layouts)
      for (const auto& v : layout.viewports) out.push_back(layout.name + " " + v.handle);
    sim::db::Extents all = sim::db::drawingExtents();
    out.push_back(std::to_string(all.lo.x) + " " + std::to_string(all.hi.y));
    return out;
  };
  for (const std::string name : {"libredwg_example_2000", "ezdxf_images", "ezdxf_text_negative_extrusion"}) {
    std::ifstream in(kDrawings + name + ".dxf", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string unseeded = text;
    size_t at = unseeded.find("$HANDSEED");
    ASSERT_NE(at, std::string::npos) << name;
    unseeded.replace(at, 9, "$HANDSEEX");  // the same lines, no seed
    std::vector<std::string> streamed = summary(text), atTheEnd = summary(unseeded);
    EXPECT_EQ(streamed.front(), "read") << name;
    EXPECT_EQ(streamed, atTheEnd) << name;
  }
}

// The reader takes the usual spellings of a group code (right-aligned in
// three places, left-aligned, zero-padded, led by a tab, ended by CR) as the
// same code, and a line stands where its first groups of each coordinate put
// it, whatever their order.
TEST_F(DxfReaderTest, GroupCodesReadHoweverTheyAreSpelledAndPointsFromTheirFirstGroups) {
  // Each group as (code, value); `spell` writes the code.
  const std::vector<std::pair<int, std::string>> groups = {
      {0, "SECTION"}, {2, "ENTITIES"}, {0, "LINE"}, {5, "2A"}, {8, "WALLS"}, {62, "3"},     {20, "2.5"}, {10, "1.5"},
      {10, "99"},     {30, "0.5"},     {11, "-4"},  {21, "8"}, {330, "1F"},  {0, "ENDSEC"}, {0, "EOF"}};
  auto drawing = [&](std::string (*spell)(int), const char* end) {
    std::string text;
    for (const auto& g : groups) text += spell(g.first) + end + g.second + end;
    return text;
  };
  struct Spelling {
    const char* name;
    std::string (*spell)(int);
  };
  const Spelling spellings[] = {
      {"right-aligned", [](int c) { return std::string(c < 10    ? "  "
                                                       : c < 100 ? " "
                                                                 : "") +
                                           std::to_string(c); }},
      {"left-aligned", [](int c) { return std::to_string(c); }},
      {"zero-padded", [](int c) { return std::string(c < 10    ? "00"
                                                     : c < 100 ? "0"
                                                               : "") +
                                         std::to_string(c); }},
      {"led by a tab", [](int c) { return "\t" + std::to_string(c); }},
      {"with a space after", [](int c) { return std::to_string(c) + " "; }},
  };
  for (const Spelling& s : spellings)
    for (const char* end : {"\n", "\r\n"}) {
      sim::reset();
      sim::dxf::ReadResult r = sim::dxf::readDxfText(drawing(s.spell, end));
      std::string what = std::string(s.name) + (end[0] == '\r' ? ", CR LF" : "");
      ASSERT_TRUE(r.ok) << what << ": " << r.line << ": " << r.message;
      ASSERT_EQ(r.model.size(), 1u) << what;
      EXPECT_EQ(r.model[0].handle, "2A") << what;
      AcDbEntity* e = nullptr;
      ASSERT_EQ(acdbOpenAcDbEntity(e, r.model[0].id, AcDb::kForRead), Acad::eOk) << what;
      auto* line = dynamic_cast<AcDbLine*>(e);
      ASSERT_NE(line, nullptr) << what;
      // x from the first of two groups 10, y written before it, z given;
      // the end's z missing: 0.
      auto xyz = [](const AcGePoint3d& p) { return std::vector<double>{p.x, p.y, p.z}; };
      EXPECT_EQ(xyz(line->startPoint()), (std::vector<double>{1.5, 2.5, 0.5})) << what;
      EXPECT_EQ(xyz(line->endPoint()), (std::vector<double>{-4, 8, 0})) << what;
      EXPECT_EQ(line->colorIndex(), 3) << what;
      char* layer = line->layer();
      EXPECT_STREQ(layer, "WALLS") << what;
      acutDelString(layer);
      line->close();
    }
  // What only looks like a code is none, however short.
  for (const char* bad : {"1 0", " 1x", "x10", "-1 "}) {
    sim::reset();
    std::string text = "0\nSECTION\n2\nENTITIES\n0\nLINE\n" + std::string(bad) + "\n1\n0\nENDSEC\n0\nEOF\n";
    sim::dxf::ReadResult r = sim::dxf::readDxfText(text);
    EXPECT_FALSE(r.ok) << bad;
    EXPECT_EQ(r.line, 7) << bad;
    EXPECT_NE(r.message.find("expected a group code"), std::string::npos) << bad << ": " << r.message;
  }
}

// Every handle of a drawing finds its entity, in a drawing of more entities
// than its size suggests (short records) and in one of fewer (long ones),
// so that the handle table grows past the room it was given and stays
// sound where it was given more than it needed; and with handles far apart.
TEST_F(DxfReaderTest, EveryHandleFindsItsEntityWhateverRoomTheTableWasGiven) {
  struct Case {
    size_t padding;  // comments of 900 characters a record
    uint64_t step;   // between handles: in runs, or far apart
  };
  for (Case c : {Case{0, 7}, Case{3, 7}, Case{0, 0x123456789AB}}) {
    sim::reset();
    const size_t lines = c.padding ? 300 : c.step > 7 ? 2000 : 20000;
    // Tables and blocks first and a seed above every handle: the entities
    // are made as they are read, the table given room by the file's size.
    std::string text =
        "0\nSECTION\n2\nHEADER\n9\n$HANDSEED\n5\nFFFFFFFFFFFFFF\n0\nENDSEC\n0\nSECTION\n2\nTABLES\n0\nENDSEC\n"
        "0\nSECTION\n2\nBLOCKS\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
    char buf[160];
    for (size_t i = 0; i < lines; ++i) {
      std::snprintf(buf, sizeof buf, "0\nLINE\n5\n%llX\n10\n%zu\n20\n0\n11\n%zu\n21\n1\n",
                    (unsigned long long)(0x100 + c.step * i), i, i);
      text += buf;
      for (size_t k = 0; k < c.padding; ++k) text += "999\n" + std::string(900, 'c') + "\n";  // long records
    }
    text += "0\nENDSEC\n0\nEOF\n";
    sim::dxf::ReadResult r = sim::dxf::readDxfText(text);
    ASSERT_TRUE(r.ok) << r.line << ": " << r.message;
    ASSERT_EQ(r.model.size(), lines);
    for (size_t i = 0; i < lines; ++i) {
      uint64_t handle = 0x100 + c.step * i;
      ASSERT_EQ(sim::db::idOfHandle(handle), r.model[i].id) << std::hex << handle;
      ASSERT_EQ(sim::db::handleOf(r.model[i].id), handle);
    }
    EXPECT_EQ(sim::db::idOfHandle(sim::db::handleOf(sim::db::modelSpace())), sim::db::modelSpace());
    EXPECT_EQ(sim::db::idOfHandle(sim::db::handleOf(sim::db::layerId("0"))), sim::db::layerId("0"));
    EXPECT_TRUE(sim::db::idOfHandle(0x100 + c.step * lines).isNull());
    EXPECT_TRUE(sim::db::idOfHandle(0x101).isNull());
  }
}
