// The substitute drawing's block references as the module and the editor
// see them: attributes owned by their reference, multiple insertions,
// external references, and picks of each.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "host/acdb_entities.h"
#include "host/acdb_symbols.h"
#include "host/acdb_text.h"
#include "sim/core/db/block_reference.h"
#include "sim/core/db/entities.h"
#include "sim/core/db/symbols.h"
#include "sim/core/db/text.h"
#include "sim/core/world.h"
#include "support/bounded.h"

namespace {

using namespace sim::db;

class DbBlocksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sim::reset();
    block = addBlock("TAG");
    EntityProps inside;
    inside.block = block;
    line = addLine(inside, AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
  }
  void TearDown() override {
    EXPECT_TRUE(sim::balanced()) << sim::accountReport();
    sim::reset();
  }
  AttributeParams attribute(const std::string& tag, double x, double y) {
    AttributeParams a;
    a.tag = tag;
    a.text.text = "v";
    a.text.position = AcGePoint3d(x, y, 0);
    a.props.layer = "NOTES";
    return a;
  }
  std::vector<AcDbObjectId> pickPath(double x, double y) {
    std::vector<AcDbObjectId> path;
    pickAt(PickQuery{x, y, 0.1}, true, &path);
    return path;
  }
  Extents extentsOf(AcDbObjectId id) {
    Extents box;
    if (EntityCore* e = findEntity(id)) e->extents(box, nullptr);
    return box;
  }
  AcDbObjectId block;
  AcDbObjectId line;  // the block's one entity, from (0, 0) to (1, 0)
  EntityProps props;
};

const double kPi = 3.14159265358979323846;

TEST_F(DbBlocksTest, AttributesBelongToTheirReference) {
  BlockReferenceParams params;
  params.block = block;
  params.position = AcGePoint3d(10, 0, 0);
  params.attributes = {attribute("FIRST", 10, 2), attribute("SECOND", 10, 4)};
  AcDbObjectId ref = addInsert(props, params);
  std::vector<AcDbObjectId> attributes = attributesOf(ref);
  ASSERT_EQ(attributes.size(), 2u);

  AcDbEntity* e = nullptr;
  ASSERT_EQ(acdbOpenAcDbEntity(e, attributes[1], AcDb::kForRead), Acad::eOk);
  ASSERT_TRUE(e->isKindOf(AcDbAttribute::desc()));
  EXPECT_STREQ(e->isA()->dxfName(), "ATTRIB");
  EXPECT_EQ(e->ownerId(), ref);
  char* layer = e->layer();
  EXPECT_STREQ(layer, "NOTES");
  acutDelString(layer);
  e->close();

  // Attributes are not entities of model space, but picks reach them: a
  // plain pick gives the reference, a nested one the attribute.
  EXPECT_EQ(blockEntities(modelSpace()), std::vector<AcDbObjectId>{ref});
  EXPECT_EQ(pickAt(PickQuery{10.3, 4.5, 0.1}, false, nullptr), ref);
  EXPECT_EQ(pickPath(10.3, 4.5), (std::vector<AcDbObjectId>{ref, attributes[1]}));
  EXPECT_EQ(pickPath(10.5, 0).size(), 2u);  // the block's line

  // Erasing the reference erases its attributes.
  setErased(ref);
  EXPECT_TRUE(find(attributes[0])->mErased);
  EXPECT_TRUE(find(attributes[1])->mErased);
  EXPECT_TRUE(pickPath(10.3, 4.5).empty());
}

TEST_F(DbBlocksTest, MultipleInsertionRepeatsTheBlockInRowsAndColumns) {
  BlockReferenceParams params;
  params.block = block;
  params.rotation = kPi / 2;  // columns run up the Y axis
  params.columns = 3;
  params.rows = 2;
  params.columnSpacing = 5;
  params.rowSpacing = 10;
  AcDbObjectId ref = addInsert(props, params);
  AcDbEntity* e = nullptr;
  ASSERT_EQ(acdbOpenAcDbEntity(e, ref, AcDb::kForRead), Acad::eOk);
  ASSERT_TRUE(e->isKindOf(AcDbMInsertBlock::desc()));
  auto* m = static_cast<AcDbMInsertBlock*>(e);
  EXPECT_STREQ(m->isA()->dxfName(), "INSERT");
  EXPECT_EQ(m->columns(), 3);
  EXPECT_EQ(m->rows(), 2);
  e->close();
  // Turned, the block's line runs from (0, 0) to (0, 1); the last copy, two
  // columns up and one row over, starts at (-10, 10).
  EXPECT_EQ(pickPath(0, 10.5).size(), 2u);
  EXPECT_EQ(pickPath(-10, 10.5).size(), 2u);
  EXPECT_TRUE(pickPath(-10, 15.5).empty());
  EXPECT_TRUE(addInsert(props, BlockReferenceParams{block, {}, {}, 0, AcGeVector3d::kZAxis, {}, 0, 1, 0, 0}).isNull());
  // The box of all copies; for the largest array the file format allows
  // too, without a walk over its thousand million copies.
  for (int size : {0, 32767}) {
    if (size) params.columns = params.rows = size;
    Extents box;
    ASSERT_TRUE(findEntity(size ? addInsert(props, params) : ref)->extents(box, nullptr));
    double up = (params.columns - 1) * 5.0, over = (params.rows - 1) * 10.0;
    EXPECT_NEAR(box.lo.x, -over, 1e-6);
    EXPECT_NEAR(box.lo.y, 0, 1e-6);
    EXPECT_NEAR(box.hi.x, 0, 1e-6);
    EXPECT_NEAR(box.hi.y, up + 1, 1e-6);
  }
}

TEST_F(DbBlocksTest, ExternalReferenceFlagsAndPath) {
  struct Case {
    AcDbObjectId id;
    bool attached;
    bool overlaid;
    const char* path;
  };
  const std::vector<Case> cases = {
      {block, false, false, ""},
      {addXrefBlock("SITE", "C:\\site.dwg"), true, false, "C:\\site.dwg"},
      {addXrefBlock("PLAN", "plan.dwg", true), false, true, "plan.dwg"},
  };
  for (const Case& c : cases) {
    AcDbObject* o = nullptr;
    ASSERT_EQ(acdbOpenAcDbObject(o, c.id, AcDb::kForRead), Acad::eOk);
    auto* r = static_cast<AcDbBlockTableRecord*>(o);
    EXPECT_EQ(r->isFromExternalReference(), c.attached);
    EXPECT_EQ(r->isFromOverlayReference(), c.overlaid);
    char* path = nullptr;
    EXPECT_EQ(r->pathName(path), Acad::eOk);
    EXPECT_STREQ(path, c.path);
    acutDelString(path);
    o->close();
  }
}

}  // namespace

// A block that holds itself, directly or through others, is drawn empty:
// no walk through it, however its references are asked (run bounded, as
// one would be walked without end).
TEST_F(DbBlocksTest, BlocksThatHoldThemselvesAreDrawnEmpty) {
  BoundedRun run = runBounded(60, [this] {
    AcDbObjectId a = addBlock("A"), b = addBlock("B"), c = addBlock("C");
    auto insertInto = [](AcDbObjectId owner, AcDbObjectId inserted, double x) {
      EntityProps p;
      p.block = owner;
      return addBlockReference(p, inserted, AcGePoint3d(x, 0, 0));
    };
    EntityProps inside;
    inside.block = a;
    addLine(inside, AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
    insertInto(a, a, 1);  // A in itself, twice
    insertInto(a, a, 2);
    insertInto(b, c, 1);  // B and C in each other
    insertInto(c, b, 1);
    insertInto(c, block, 0);
    std::string failure;
    for (AcDbObjectId held : {a, b, c}) {
      if (findAs<BlockRecord>(held)->nestingHeight() != BlockRecord::kNotNestable) failure += "height; ";
      AcDbObjectId ref = addBlockReference(props, held, AcGePoint3d(100, 0, 0));
      Extents box = extentsOf(ref);
      if (!(box.lo.x == 100 && box.hi.x == 100 && box.lo.y == 0 && box.hi.y == 0)) failure += "extents; ";
      if (!pickPath(100.5, 0).empty()) failure += "picked; ";
      setErased(ref);
    }
    // A block that inserts one of them is drawn with its own entities only.
    EntityProps outer;
    outer.block = addBlock("OUTER");
    addLine(outer, AcGePoint3d(0, 5, 0), AcGePoint3d(1, 5, 0));
    insertInto(outer.block, a, 0);
    AcDbObjectId ref = addBlockReference(props, outer.block, AcGePoint3d(0, 0, 0));
    if (pickPath(0.5, 5).size() != 2) failure += "the outer block's line; ";
    if (!pickPath(0.5, 0).empty()) failure += "the held block's line; ";
    if (findAs<BlockRecord>(block)->nestingHeight() != 0) failure += "a block without references; ";
    (void)ref;
    return failure;
  });
  EXPECT_TRUE(run.finished) << run.failure;
  EXPECT_EQ(run.failure, "");
}

// Blocks doubling twenty deep: a million paths to the block's line, past
// what an exact walk may take; the cached box then stands for the block,
// and follows its changes like the exact walk does.
TEST_F(DbBlocksTest, ReferenceExtentsFollowTheBlocksTheyInsert) {
  AcDbObjectId level = block;
  for (int i = 1; i <= 20; ++i) {
    EntityProps p;
    p.block = addBlock("LEVEL" + std::to_string(i));
    addBlockReference(p, level, AcGePoint3d(0, 0, 0));
    addBlockReference(p, level, AcGePoint3d(0, 1, 0));
    level = p.block;
  }
  AcDbObjectId small = addBlockReference(props, block, AcGePoint3d(10, 0, 0));
  AcDbObjectId deep = addBlockReference(props, level, AcGePoint3d(0, 100, 0));
  struct Want {
    AcDbObjectId ref;
    double loX, loY, hiX, hiY;
  };
  auto check = [&](const std::string& when, std::initializer_list<Want> wants) {
    for (const Want& w : wants) {
      Extents box = extentsOf(w.ref);
      EXPECT_TRUE(box.valid() && box.lo.x == w.loX && box.lo.y == w.loY && box.hi.x == w.hiX && box.hi.y == w.hiY)
          << when << ": (" << box.lo.x << ", " << box.lo.y << ") to (" << box.hi.x << ", " << box.hi.y << ")";
    }
  };
  check("at first", {{small, 10, 0, 11, 0}, {deep, 0, 100, 1, 120}});
  EntityProps inside;
  inside.block = block;
  AcDbObjectId below = addLine(inside, AcGePoint3d(0, -5, 0), AcGePoint3d(3, -5, 0));
  check("with a line below", {{small, 10, -5, 13, 0}, {deep, 0, 95, 3, 120}});
  setErased(below);
  check("with the line erased", {{small, 10, 0, 11, 0}, {deep, 0, 100, 1, 120}});
  EXPECT_EQ(pickPath(0.5, 110).size(), 22u) << "the line, twenty levels and the reference";
}

// 30000 by 30000 copies and more: the extents come from the corner copies,
// a pick looks only at the copies whose boxes meet its square.
TEST_F(DbBlocksTest, HugeMultipleInsertionsArePickedByTheArraysArithmetic) {
  struct Case {
    double rotation, columnSpacing, rowSpacing;
    int columns, rows;
  };
  for (const Case& c : {Case{0, 2, 2, 30000, 30000}, Case{kPi / 6, 2, 1.5, 400, 300}, Case{kPi, -2, 3, 30000, 7},
                        Case{0, 0, 0, 30000, 30000}}) {
    BoundedRun run = runBounded(60, [&] {
      BlockReferenceParams params;
      params.block = block;
      params.rotation = c.rotation;
      params.columns = c.columns;
      params.rows = c.rows;
      params.columnSpacing = c.columnSpacing;
      params.rowSpacing = c.rowSpacing;
      AcDbObjectId ref = addInsert(props, params);
      // Where a point (x, y) of the array's turned system lies.
      auto at = [&](double x, double y) {
        return AcGePoint3d(x * std::cos(c.rotation) - y * std::sin(c.rotation),
                           x * std::sin(c.rotation) + y * std::cos(c.rotation), 0);
      };
      Extents want;
      for (int i : {0, c.columns - 1})
        for (int j : {0, c.rows - 1})
          for (double dx : {0.0, 1.0}) want.add(at(i * c.columnSpacing + dx, j * c.rowSpacing));
      Extents box = extentsOf(ref);
      std::string failure;
      auto near = [](double a, double b) { return std::fabs(a - b) <= 1e-9 * (1 + std::fabs(b)); };
      if (!(near(box.lo.x, want.lo.x) && near(box.lo.y, want.lo.y) && near(box.hi.x, want.hi.x) &&
            near(box.hi.y, want.hi.y)))
        failure += "extents ";
      for (auto [i, j] :
           {std::pair<int, int>{0, 0}, {c.columns - 1, c.rows - 1}, {c.columns / 2, c.rows / 3}, {7, c.rows - 1}}) {
        AcGePoint3d on = at(i * c.columnSpacing + 0.5, j * c.rowSpacing);
        if (pickPath(on.x, on.y) != std::vector<AcDbObjectId>{ref, line})
          failure += "copy " + std::to_string(i) + "," + std::to_string(j) + " ";
        AcGePoint3d gap = at(i * c.columnSpacing + 1.5, j * c.rowSpacing + c.rowSpacing / 2);
        if (c.columnSpacing != 0 && !pickPath(gap.x, gap.y).empty())
          failure += "gap " + std::to_string(i) + "," + std::to_string(j) + " ";
      }
      AcGePoint3d first = at(0.5, 0);
      if (pickAt(PickQuery{first.x, first.y, 0.1}, false, nullptr) != ref) failure += "plain pick ";
      return failure;
    });
    EXPECT_TRUE(run.finished) << c.columns << " by " << c.rows << ": " << run.failure;
    EXPECT_EQ(run.failure, "") << c.columns << " by " << c.rows << " turned " << c.rotation;
  }
}
