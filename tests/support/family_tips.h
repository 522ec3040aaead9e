// Shared pieces of the end-to-end tests of the describer's later families
// (solids and regions, blocks and images, text, viewports and dimensions):
// a fixture with a fresh module and drawing per case, and a table runner
// that compares whole tip texts and checks that every description gives
// back what it took.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "sim/core/db/block_reference.h"
#include "sim/core/db/dimension.h"
#include "sim/core/db/entities.h"
#include "sim/core/db/raster_image.h"
#include "sim/core/db/solids.h"
#include "sim/core/db/styles.h"
#include "sim/core/db/text.h"
#include "sim/core/db/viewport.h"
#include "sim/core/editor/selection.h"
#include "sim/core/editor/sysvars.h"
#include "sim/core/editor/view.h"
#include "support/drawing_helpers.h"
#include "support/module_fixture.h"

namespace family_tips {

// The kinds of acquisition a description must give back.
inline const std::vector<sim::Res>& describeKinds() {
  static const std::vector<sim::Res> kinds = {sim::Res::OpenObject, sim::Res::ResbufChain, sim::Res::SelectionSet,
                                              sim::Res::HostText, sim::Res::ObjectIterator};
  return kinds;
}

// A drawing, unit variables, where the cursor rests, and the tip expected.
struct TipCase {
  const char* name;
  std::function<void()> build;
  std::vector<std::pair<const char*, short>> vars;
  double x;
  double y;
  std::string tip;
};

class FamilyTest : public ModuleTest {
 protected:
  void SetUp() override {
    ModuleTest::SetUp();
    fresh();
  }

  // A fresh platform, module and drawing; 20 units over the window's height.
  void fresh() {
    if (module) stop();
    sim::reset();
    startWithDrawing();
    sim::editor::setView(0, 0, 20);
  }

  // The tip of a peek at (x, y), with the accounting checked after it.
  std::string peek(double x, double y) {
    std::string tip = testing_drawing::peekAt(x, y);
    EXPECT_TRUE(sim::balanced(describeKinds())) << sim::accountReport();
    EXPECT_EQ(sim::editor::openSelectionSets(), 0u);
    return tip;
  }

  void runCases(const std::vector<TipCase>& cases) {
    for (const TipCase& c : cases) {
      SCOPED_TRACE(c.name);
      fresh();
      c.build();
      for (const auto& v : c.vars) sim::editor::setVarShort(v.first, v.second);
      EXPECT_EQ(peek(c.x, c.y), c.tip);
    }
  }

  sim::db::EntityProps props;

  sim::CallRecording recording;  // these tests compare call sequences
};

}  // namespace family_tips
