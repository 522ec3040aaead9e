// The selection guard around the describer's pick, end to end: after a
// hover description the previous set, the pickfirst and gripped sets, GRIPS,
// HIGHLIGHT and PDMODE are as they were, the drawing holds no extra entity,
// and every set and chain is released. The calls it makes, in order.
#include <functional>
#include <string>
#include <vector>

#include "sim/core/db/entities.h"
#include "sim/core/editor/selection.h"
#include "sim/core/editor/sysvars.h"
#include "sim/core/editor/view.h"
#include "sim/platform/control.h"
#include "support/drawing_helpers.h"
#include "support/module_fixture.h"

using sim::Res;
using namespace sim::db;

namespace {

const std::vector<Res> kDescribeKinds = {Res::OpenObject, Res::ResbufChain, Res::SelectionSet, Res::HostText,
                                         Res::ObjectIterator};

// The guard's calls: selection, variables it saves, entities it makes.
std::vector<std::string> guardCalls() {
  return sim::callLogFiltered({"ads_ss", "ads_setvar", "ads_ent", "ads_getvar GRIPS", "ads_getvar HIGHLIGHT",
                               "ads_getvar PDMODE", "ads_getvar EXTMIN"});
}

const std::vector<std::string> kSaveSets = {"ads_ssgetfirst", "ads_ssget _P"};
const std::vector<std::string> kPick = {"ads_ssget - point"};
// The saved set is freed once the pickfirst set has been put back, not while
// it is still the pickfirst set.
const std::vector<std::string> kReselectPrevious = {
    "ads_getvar GRIPS", "ads_getvar HIGHLIGHT", "ads_setvar GRIPS",     "ads_setvar HIGHLIGHT", "ads_sssetfirst",
    "ads_ssget _I",     "ads_setvar GRIPS",     "ads_setvar HIGHLIGHT", "ads_sssetfirst",       "ads_ssfree"};
// The same when "_I" answers the saved set under its own name: nothing to free.
const std::vector<std::string> kReselectSameName = {"ads_getvar GRIPS",     "ads_getvar HIGHLIGHT", "ads_setvar GRIPS",
                                                    "ads_setvar HIGHLIGHT", "ads_sssetfirst",       "ads_ssget _I",
                                                    "ads_setvar GRIPS",     "ads_setvar HIGHLIGHT", "ads_sssetfirst"};
const std::vector<std::string> kRefreshGrips = {"ads_getvar EXTMIN", "ads_getvar PDMODE", "ads_setvar PDMODE",
                                                "ads_entmake POINT", "ads_entlast",       "ads_entdel",
                                                "ads_setvar PDMODE"};
const std::vector<std::string> kTakePicked = {"ads_ssname", "ads_ssfree"};

std::vector<std::string> join(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

std::vector<std::string> frees(int n) { return std::vector<std::string>(size_t(n), "ads_ssfree"); }

class Guard : public ModuleTest {
 protected:
  void SetUp() override {
    ModuleTest::SetUp();
    startWithDrawing();
    sim::editor::setView(0, 0, 20);
    EntityProps p;
    a = addLine(p, {-5, 4, 0}, {5, 4, 0});
    b = addLine(p, {-5, 2, 0}, {5, 2, 0});
    c = addLine(p, {-5, -2, 0}, {5, -2, 0});
    target = addLine(p, {-5, 0, 0}, {5, 0, 0});
    sim::editor::setVarShort("GRIPS", 2);
    sim::editor::setVarShort("HIGHLIGHT", 1);
    sim::editor::setVarShort("PDMODE", 3);
  }

  // The mouse comes to rest over the point and the hover timer fires.
  std::string hoverAt(double x, double y) {
    POINT away{1, 1};  // the drawing window's corner
    ClientToScreen(sim::editor::drawingWindow(), &away);
    sim::win::mouseMove(away);
    sim::win::mouseMove(sim::editor::screenOfWorld(x, y));
    sim::clearCallLog();
    sim::win::advance(2000);
    return testing_drawing::tipText();
  }

  AcDbObjectId a, b, c, target;

  sim::CallRecording recording;  // these tests compare call sequences
};

const char kTargetTip[] = "LINE: Layer 0, ByLayer, Color ByLayer\n  Length: 10.0000  Angle: 0";

}  // namespace

TEST_F(Guard, RestoresTheSelectionStateAfterAHoverDescription) {
  struct Case {
    const char* name;
    std::vector<AcDbObjectId> previous, pickfirst, grips;
    double y;  // where the cursor rests: 0 is the target line, 6 empty
    std::function<void()> arrange;
    std::vector<std::string> calls;
    std::vector<AcDbObjectId> previousAfter;  // previous set afterwards
  };
  auto none = [] {};
  const std::vector<Case> cases = {
      {"previous set, pickfirst and grips",
       {a},
       {b},
       {c},
       0,
       none,
       join({kSaveSets, kPick, kReselectPrevious, kRefreshGrips, frees(3), kTakePicked}),
       {a}},
      {"previous set alone: no temporary point",
       {a},
       {},
       {},
       0,
       none,
       join({kSaveSets, kPick, kReselectPrevious, frees(1), kTakePicked}),
       {a}},
      {"previous set and grips",
       {a, b},
       {},
       {c},
       0,
       none,
       join({kSaveSets, kPick, kReselectPrevious, kRefreshGrips, frees(2), kTakePicked}),
       {a, b}},
      {"no previous set: only the saved lists are released",
       {},
       {b},
       {c},
       0,
       none,
       join({kSaveSets, kPick, frees(2), kTakePicked}),
       {target}},
      {"empty spot: nothing restored", {a}, {b}, {c}, 6, none, join({kSaveSets, kPick, frees(3)}), {a}},
      {"temporary point refused: PDMODE still written back",
       {a},
       {b},
       {c},
       0,
       [] { sim::failAt("ads_entmake"); },
       join({kSaveSets,
             kPick,
             kReselectPrevious,
             {"ads_getvar EXTMIN", "ads_getvar PDMODE", "ads_setvar PDMODE", "ads_entmake POINT", "ads_setvar PDMODE"},
             frees(3),
             kTakePicked}),
       {a}},
      // Last: the substitute keeps answering "_I" so until the next reset.
      {"\"_I\" answers the saved set's own name: freed once",
       {a},
       {b},
       {c},
       0,
       [] { sim::editor::setImpliedSelectionKeepsName(true); },
       join({kSaveSets, kPick, kReselectSameName, kRefreshGrips, frees(3), kTakePicked}),
       {a}},
  };
  for (const auto& cs : cases) {
    SCOPED_TRACE(cs.name);
    sim::editor::setPreviousSelection(cs.previous);
    sim::editor::setPickfirstSelection(cs.pickfirst);
    sim::editor::setGripSelection(cs.grips);
    size_t entities = liveEntityCount(modelSpace());
    size_t objects = objectCount();
    cs.arrange();
    std::string tip = hoverAt(0, cs.y);
    EXPECT_EQ(tip, cs.y == 0 ? kTargetTip : "");
    EXPECT_EQ(guardCalls(), cs.calls);
    EXPECT_EQ(sim::editor::previousSelection(), cs.previousAfter);
    EXPECT_EQ(sim::editor::pickfirstSelection(), cs.pickfirst);
    EXPECT_EQ(sim::editor::gripSelection(), cs.grips);
    EXPECT_EQ(sim::editor::varShort("GRIPS"), 2);
    EXPECT_EQ(sim::editor::varShort("HIGHLIGHT"), 1);
    EXPECT_EQ(sim::editor::varShort("PDMODE"), 3);
    EXPECT_EQ(liveEntityCount(modelSpace()), entities);
    EXPECT_EQ(lastEntity(), target);
    // The temporary point, when it was made, stays behind erased only.
    EXPECT_LE(objectCount(), objects + 1);
    EXPECT_TRUE(sim::balanced(kDescribeKinds)) << sim::accountReport();
    EXPECT_EQ(sim::editor::openSelectionSets(), 0u);
  }
}

// A peek runs inside its own command: the guard only releases what it saved.
TEST_F(Guard, PeekSkipsTheRestoreSteps) {
  sim::editor::setPreviousSelection({a});
  sim::editor::setPickfirstSelection({b});
  sim::editor::setGripSelection({c});
  testing_drawing::aimAt(0, 0);
  sim::clearCallLog();
  sim::editor::runCommand("Peek");
  EXPECT_EQ(testing_drawing::tipText(), kTargetTip);
  EXPECT_EQ(guardCalls(), join({kSaveSets, kPick, frees(3), kTakePicked}));
  EXPECT_EQ(sim::editor::pickfirstSelection(), std::vector<AcDbObjectId>{b});
  EXPECT_EQ(sim::editor::gripSelection(), std::vector<AcDbObjectId>{c});
  EXPECT_EQ(sim::editor::setVarCalls("GRIPS"), 0);
  EXPECT_TRUE(sim::balanced(kDescribeKinds)) << sim::accountReport();
}

// Many descriptions in a row leave no selection set open: the editor's
// limit on open sets is never reached.
TEST_F(Guard, RepeatedDescriptionsKeepNoSetOpen) {
  sim::editor::setPreviousSelection({a});
  sim::editor::setGripSelection({c});
  for (int i = 0; i < sim::editor::kMaxSelectionSets + 10; ++i) {
    ASSERT_EQ(hoverAt(i % 2 ? 1.0 : -1.0, 0), kTargetTip) << i;
    ASSERT_EQ(sim::editor::openSelectionSets(), 0u) << i;
  }
  EXPECT_EQ(sim::editor::previousSelection(), std::vector<AcDbObjectId>{a});
  EXPECT_TRUE(sim::balanced(kDescribeKinds)) << sim::accountReport();
}
