// Tips of text, attribute definitions and attributes (reached with Ctrl
// held, inside their block reference), end to end: the text, the tag and
// flags, the style, height and width factor.
#include <string>
#include <vector>

#include "sim/platform/control.h"
#include "sim/substitute/inspect.h"
#include "support/family_tips.h"

using namespace sim::db;
using family_tips::TipCase;

namespace {

const std::string kTextHeader = "TEXT: Layer 0, ByLayer, Color ByLayer";
const std::string kAttdefHeader = "ATTDEF: Layer 0, ByLayer, Color ByLayer";
const std::string kAttribHeader = "* ATTRIB: Layer 0, ByLayer, Color ByLayer";
const std::string kStyleLine = "\n  Style: STANDARD  Height: 0.5000  Width factor: 1.0000";

// A text of the given content, 0.5 high, from (-5, 0).
TextParams textOf(const std::string& content) {
  TextParams params;
  params.text = content;
  params.position = AcGePoint3d(-5, 0, 0);
  params.height = 0.5;
  return params;
}

class DescribeText : public family_tips::FamilyTest {
 protected:
  // A block reference at the origin with one attribute over (-5, 0), the
  // block itself holding a line far away.
  void attributed(const std::string& tag, int flags, const std::string& value) {
    AcDbObjectId block = addBlock("ROOM");
    EntityProps inside;
    inside.block = block;
    addLine(inside, AcGePoint3d(5, 5, 0), AcGePoint3d(6, 5, 0));
    BlockReferenceParams params;
    params.block = block;
    AttributeParams attribute;
    attribute.text = textOf(value);
    attribute.tag = tag;
    attribute.flags = flags;
    params.attributes.push_back(attribute);
    addInsert(props, params);
  }
};

TEST_F(DescribeText, PlainTextTips) {
  const std::string text52(52, 'x');
  const std::string text53 = std::string(50, 'y') + "zzz";
  const std::vector<TipCase> cases = {
      {"52 characters: whole",
       [&] { addText(props, textOf(text52)); },
       {},
       -4,
       0.2,
       kTextHeader + "\n  Text: " + text52 + kStyleLine},
      {"53 characters: cut to 50",
       [&] { addText(props, textOf(text53)); },
       {},
       -4,
       0.2,
       kTextHeader + "\n  Text: " + std::string(50, 'y') + "..." + kStyleLine},
      {"printf directives in the text stay text",
       [&] { addText(props, textOf("100% %s %d")); },
       {},
       -4,
       0.2,
       kTextHeader + "\n  Text: 100% %s %d" + kStyleLine},
      {"own style, its name as stored, width factor at LUPREC 2",
       [&] {
         TextParams params = textOf("Hall");
         params.style = "RomanS";
         params.widthFactor = 0.8;
         addText(props, params);
       },
       {{"LUPREC", 2}},
       -4,
       0.2,
       kTextHeader + "\n  Text: Hall\n  Style: RomanS  Height: 0.50  Width factor: 0.80"},
      {"no style record",
       [&] {
         TextParams params = textOf("Hall");
         params.style = "";
         addText(props, params);
       },
       {},
       -4,
       0.2,
       kTextHeader + "\n  Text: Hall\n  Height: 0.5000  Width factor: 1.0000"},
      {"style record erased",
       [&] {
         TextParams params = textOf("Hall");
         params.style = "Gone";
         addText(props, params);
         setErased(textStyleId("Gone"));
       },
       {},
       -4,
       0.2,
       kTextHeader + "\n  Text: Hall\n  Height: 0.5000  Width factor: 1.0000"},
  };
  runCases(cases);
}

TEST_F(DescribeText, AttributeDefinitionTips) {
  auto definition = [&](const std::string& tag, int flags) {
    AttributeDefinitionParams params;
    params.text = textOf("default value");
    params.tag = tag;
    params.prompt = "Room?";
    params.flags = flags;
    addAttributeDefinition(props, params);
  };
  const std::vector<TipCase> cases = {
      {"no flags; never the default value",
       [&] { definition("ROOM", 0); },
       {},
       -4,
       0.2,
       kAttdefHeader + "\n  Tag: ROOM" + kStyleLine},
      {"all four flags, in their order",
       [&] { definition("ROOM", kAttVerify | kAttPreset | kAttConstant | kAttInvisible); },
       {},
       -4,
       0.2,
       kAttdefHeader + "\n  Tag: ROOM, Invisible, Constant, Preset, Verify" + kStyleLine},
  };
  runCases(cases);
}

TEST_F(DescribeText, AttributeTips) {
  const std::string tag13(13, 'T');  // "  Tag: " and 13: 20 characters
  const std::vector<TipCase> cases = {
      {"tag A, no flags: one line",
       [&] { attributed("A", 0, "101"); },
       {},
       -4,
       0.2,
       kAttribHeader + "\n  Tag: A  Text: 101" + kStyleLine},
      {"tag part of 20 characters: one line",
       [&] { attributed(tag13, 0, "101"); },
       {},
       -4,
       0.2,
       kAttribHeader + "\n  Tag: " + tag13 + "  Text: 101" + kStyleLine},
      {"tag part of 21 characters: the text on its own line",
       [&] { attributed(tag13 + "U", 0, "101"); },
       {},
       -4,
       0.2,
       kAttribHeader + "\n  Tag: " + tag13 + "U\n  Text: 101" + kStyleLine},
      {"tag A, invisible and constant: 29 characters",
       [&] { attributed("A", kAttInvisible | kAttConstant, "101"); },
       {},
       -4,
       0.2,
       kAttribHeader + "\n  Tag: A, Invisible, Constant\n  Text: 101" + kStyleLine},
      {"long value cut to 50",
       [&] { attributed("A", 0, std::string(53, 'v')); },
       {},
       -4,
       0.2,
       kAttribHeader + "\n  Tag: A  Text: " + std::string(50, 'v') + "..." + kStyleLine},
  };
  for (const TipCase& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    sim::win::keyDown(VK_CONTROL);
    c.build();
    EXPECT_EQ(peek(c.x, c.y), c.tip);
    sim::win::keyUp(VK_CONTROL);
  }
}

// Under a double-byte code page the lengths are counted in characters: a
// double-byte character counts once, as a letter does.
TEST_F(DescribeText, UnderADoubleByteCodePageLengthsCountCharacters) {
  auto wide = [](size_t n) {
    std::string s;
    for (size_t i = 0; i < n; ++i) s += "\x93\xfa";  // one character of code page 932
    return s;
  };
  const std::vector<TipCase> cases = {
      {"tag part of 20 characters (33 bytes): one line",
       [&] { attributed(wide(13), 0, "101"); },
       {},
       -4,
       0.2,
       kAttribHeader + "\n  Tag: " + wide(13) + "  Text: 101" + kStyleLine},
      {"tag part of 21 characters: the text on its own line",
       [&] { attributed(wide(14), 0, "101"); },
       {},
       -4,
       0.2,
       kAttribHeader + "\n  Tag: " + wide(14) + "\n  Text: 101" + kStyleLine},
      {"value of 52 characters: whole",
       [&] { attributed("A", 0, wide(52)); },
       {},
       -4,
       0.2,
       kAttribHeader + "\n  Tag: A  Text: " + wide(52) + kStyleLine},
      {"value of 53 characters: cut to 50",
       [&] { attributed("A", 0, wide(53)); },
       {},
       -4,
       0.2,
       kAttribHeader + "\n  Tag: A  Text: " + wide(50) + "..." + kStyleLine},
  };
  for (const TipCase& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    sim::win::setCodePage(932);
    sim::win::keyDown(VK_CONTROL);
    c.build();
    EXPECT_EQ(peek(c.x, c.y), c.tip);
    sim::win::keyUp(VK_CONTROL);
  }
}

// Without Ctrl the pick stops at the reference that owns the attribute.
TEST_F(DescribeText, PlainPickOnAnAttributeDescribesItsReference) {
  attributed("A", 0, "101");
  EXPECT_EQ(peek(-4, 0.2), "INSERT: Layer 0, ByLayer, Color ByLayer\n  Block: ROOM  Scale: 1.0000  Rotation: 0");
}

}  // namespace
