// The curves of every repository drawing measured as their reference facts
// measure them: each length and each area that the facts give, from the
// drawing database's own answers (the ones a tip shows), to a relative
// 1e-10 (the facts integrate splines and ellipses numerically too).
#include <gtest/gtest.h>

#include <dirent.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "host/acdb_entities.h"
#include "sim/core/db/database.h"
#include "sim/core/dxf/dxf_reader.h"
#include "sim/core/world.h"

namespace {

const std::string kDrawings = VISTREL_DRAWINGS_DIR "/";

std::vector<std::string> repositoryDrawings() {
  std::vector<std::string> names;
  if (DIR* d = opendir(kDrawings.c_str())) {
    while (dirent* e = readdir(d)) {
      std::string n = e->d_name;
      if (n.size() > 4 && n.substr(n.size() - 4) == ".dxf") names.push_back(n.substr(0, n.size() - 4));
    }
    closedir(d);
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string textField(const std::string& line, const std::string& key) {
  size_t at = line.find("\"" + key + "\": \"");
  if (at == std::string::npos) return std::string();
  at += key.size() + 5;
  return line.substr(at, line.find('"', at) - at);
}

// A number the facts give for a key; false when the key is missing or null.
bool numberField(const std::string& line, const std::string& key, double& out) {
  size_t at = line.find("\"" + key + "\": ");
  if (at == std::string::npos) return false;
  const char* v = line.c_str() + at + key.size() + 4;
  char* end = nullptr;
  out = std::strtod(v, &end);
  return end != v;
}

class CurveFacts : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override { sim::reset(); }
  void TearDown() override { sim::reset(); }
};

}  // namespace

TEST_P(CurveFacts, EveryLengthAndAreaOfTheReferenceFacts) {
  std::string name = GetParam();
  sim::dxf::ReadResult r = sim::dxf::readDxfFile(kDrawings + name + ".dxf");
  ASSERT_TRUE(r.ok) << r.describeFault(name);
  std::ifstream in(kDrawings + name + ".oracle.jsonl");
  std::string line;
  std::getline(in, line);  // the header
  size_t index = 0;
  while (std::getline(in, line)) {
    if (textField(line, "space") != "model" || line.find("\"owner\"") != std::string::npos) continue;
    ASSERT_LT(index, r.model.size()) << name;
    const sim::dxf::ReadEntity& e = r.model[index++];
    auto* curve = dynamic_cast<AcDbCurve*>(sim::db::find(e.id)->host());
    double length = 0, area = 0;
    bool hasLength = numberField(line, "length", length), hasArea = numberField(line, "area", area);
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

INSTANTIATE_TEST_SUITE_P(Drawings, CurveFacts, ::testing::ValuesIn(repositoryDrawings()), [](const auto& info) {
  std::string n = info.param;
  for (char& c : n)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return n;
});
