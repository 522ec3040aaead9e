// The module's texts: the string table, the block rule and the language
// fallback, the slots, and the first-use sets (white-box).
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "host/afx.h"
#include "hover/tip_window.h"
#include "resources/texts.h"
#include "shell/lifecycle.h"
#include "shell/resource_override.h"
#include "shell/state.h"
#include "sim/core/editor/editor.h"
#include "sim/core/world.h"
#include "sim/platform/control.h"

namespace {

class Texts : public ::testing::Test {
 protected:
  void SetUp() override {
    sim::reset();
    clearStringSlots();
  }
  void TearDown() override {
    clearStringSlots();
    sim::reset();
  }
};

}  // namespace

// The names carry the table's numbers, and texts load whole with their spaces.
TEST_F(Texts, LoadsTextsWholeWithTheirSpaces) {
  struct Case {
    TextId name;
    unsigned number;
    const char* text;
  };
  for (const Case& c : {Case{TextId::kCommandGroupName, 16, "Vistrel"},
                        Case{TextId::kOptionsCommandLocalName, 17, "Vistrel"}, Case{TextId::kOffKeyword, 84, "OFf"},
                        Case{TextId::kLength, 133, "  Length: %s"}, Case{TextId::kSegments, 144, " %d Segments"},
                        Case{TextId::kSpace, 116, " "}, Case{TextId::kLineBreak, 118, "\n"},
                        Case{TextId::kHeaderLine, 128, "%s: Layer %s, %s, %s"}, Case{TextId::kOffWordZero, 71, "0"},
                        Case{TextId::kUninstallQuestion, 11,
                             "Uninstall will remove all Vistrel registry keys. This will cause all personalized "
                             "settings to be lost. Are you sure you want to continue?"}}) {
    EXPECT_EQ(unsigned(c.name), c.number) << c.text;
    EXPECT_EQ(loadText(c.name), c.text) << c.number;
  }
}

// Each id has one name, every name is in the table, and every id of the
// table has a name.
TEST_F(Texts, TheNamesAndTheTableHoldTheSameIds) {
  std::set<unsigned> named;
  unsigned previous = 0;
  for (TextId id : kAllTextIds) {
    EXPECT_GT(unsigned(id), previous) << "names in the table's order, one per id";
    previous = unsigned(id);
    named.insert(unsigned(id));
    EXPECT_NE(loadText(id), "") << unsigned(id) << " is named but not in the table";
  }
  std::set<unsigned> inTable;
  for (unsigned block = 1; block <= 0x1000; ++block) {
    if (!FindResourceA(moduleInstance, MAKEINTRESOURCEA(block), RT_STRING)) continue;
    for (unsigned n = (block - 1) * 16; n < block * 16; ++n)
      if (!loadText(TextId(n)).empty()) inTable.insert(n);
  }
  EXPECT_EQ(inTable, named);
}

TEST_F(Texts, MissingIdsYieldEmptyTexts) {
  for (unsigned id : {0u, 12u, 38u, 87u, 185u, 200u, 4000u, 65535u}) {
    EXPECT_EQ(loadText(TextId(id)), "") << id;
    EXPECT_EQ(loadTextForLanguage(TextId(id), moduleInstance, 0), "") << id;
  }
}

TEST_F(Texts, BlocksFollowTheSixteenIdRule) {
  for (unsigned id : {1u, 3u, 11u, 16u, 24u, 32u, 48u, 95u, 128u, 184u, 224u}) {
    HRSRC block = FindResourceA(moduleInstance, MAKEINTRESOURCEA(id / 16 + 1), RT_STRING);
    ASSERT_TRUE(block) << id;
    std::string text = loadText(TextId(id));
    EXPECT_GE(SizeofResource(moduleInstance, block), text.size()) << id;
    // The block of one id holds its fifteen neighbours, not the next block's ids.
    EXPECT_EQ(FindResourceA(moduleInstance, MAKEINTRESOURCEA(id / 16 + 1), RT_STRING),
              FindResourceA(moduleInstance, MAKEINTRESOURCEA((id / 16) * 16 / 16 + 1), RT_STRING));
  }
  // Ids 192 to 207 lie in block 13, which the table does not have.
  EXPECT_EQ(FindResourceA(moduleInstance, MAKEINTRESOURCEA(13), RT_STRING), nullptr);
}

TEST_F(Texts, LanguageFallsBackToTheTablesOwn) {
  const WORD german = MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT);
  const WORD english = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
  EXPECT_EQ(FindResourceExA(moduleInstance, RT_STRING, MAKEINTRESOURCEA(3), german), nullptr);
  for (WORD lang : {WORD(0), german, english}) {
    EXPECT_EQ(loadTextForLanguage(TextId::kGripsVariable, moduleInstance, lang), "GRIPS") << lang;
    EXPECT_EQ(loadTextForLanguage(TextId::kPointEntityType, moduleInstance, lang), "POINT") << lang;
  }
  // The neutral language follows the thread's UI language, and still falls back.
  sim::win::setThreadUILanguage(german);
  EXPECT_EQ(loadTextForLanguage(TextId::kExtminVariable, moduleInstance, 0), "EXTMIN");
}

TEST_F(Texts, SlotsHoldExactlyTheirIds) {
  for (unsigned id = 0; id < 200; ++id) {
    bool expected = id == 36 || id == 37 || id == 39 || (id >= 96 && id <= 108) || (id >= 112 && id <= 121) ||
                    (id >= 128 && id <= 184);
    EXPECT_EQ(hasSlot(TextId(id)), expected) << id;
  }
  EXPECT_EQ(slot(TextId::kLength), "");
  fillStringSlots();
  EXPECT_EQ(slot(TextId::kLength), "  Length: %s");
  EXPECT_EQ(slot(TextId::kLuprecVariable), "LUPREC");
  EXPECT_EQ(slot(TextId::kEllipsis), "...");
  EXPECT_EQ(slot(TextId::kCommandGroupName), "") << "16 has no slot";
  EXPECT_EQ(slot(TextId(2000)), "");
}

TEST_F(Texts, FirstUseSetsLoadOnce) {
  FirstUseTexts texts(TextId::kFontKeyword, TextId::kTimerQuestionHead);
  EXPECT_FALSE(texts.isLoaded());
  EXPECT_EQ(texts.get(TextId::kOffKeyword), "");
  texts.ensureLoaded();
  EXPECT_EQ(texts.get(TextId::kOffKeyword), "OFf");
  EXPECT_EQ(texts.get(TextId(87)), "") << "87 is not in the table";
  EXPECT_EQ(texts.get(TextId::kTimerQuestionHead), "Enter a new timer interval (in milliseconds)");
  EXPECT_EQ(texts.get(TextId::kColorWord), "") << "outside the set";
}

TEST_F(Texts, ResourceOverrideInstallsAndRestoresTheHandle) {
  HINSTANCE before = AfxGetModuleState()->m_hCurrentResourceHandle;
  HINSTANCE saved = moduleResourceHandle;
  moduleResourceHandle = reinterpret_cast<HINSTANCE>(uintptr_t(0x1234000));
  {
    ResourceOverride outer;
    EXPECT_EQ(AfxGetModuleState()->m_hCurrentResourceHandle, moduleResourceHandle);
    {
      ResourceOverride inner;
      EXPECT_EQ(AfxGetModuleState()->m_hCurrentResourceHandle, moduleResourceHandle);
    }
    EXPECT_EQ(AfxGetModuleState()->m_hCurrentResourceHandle, moduleResourceHandle);
  }
  EXPECT_EQ(AfxGetModuleState()->m_hCurrentResourceHandle, before);
  moduleResourceHandle = saved;
}

TEST_F(Texts, SlotsAreFilledOnlyBySuccessfulStartUp) {
  struct Case {
    const char* fault;
    int nth;
    bool filled;
  };
  for (const Case& c :
       {Case{"addCommand", 3, false}, Case{"SetWindowsHookExA:WH_KEYBOARD", 1, false}, Case{"", 0, true}}) {
    sim::reset();
    clearStringSlots();
    initModule();
    if (*c.fault) sim::failAt(c.fault, c.nth);
    EXPECT_EQ(onInitApp() != 0, c.filled) << c.fault;
    for (unsigned id = 0; id < 185; ++id)
      if (hasSlot(TextId(id))) {
        EXPECT_EQ(slot(TextId(id)).empty(), !c.filled) << c.fault << " slot " << id;
      }
    if (c.filled) onUnloadApp();
    TipWindow::unregisterClass();
  }
}
