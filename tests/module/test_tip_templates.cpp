// Tip templates in the module, end to end on the substitute: the file found
// on the support path (or named by the registry) and read with the
// drawing, its problems said once, the tips it makes over each kind of
// fact, the tips it hides, the LISP function, the VistrelTips command and
// its copy to the clipboard; every file, iterator and text given back.
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "sim/core/editor/cmdline.h"
#include "sim/core/editor/editor.h"
#include "sim/core/editor/support_files.h"
#include "sim/platform/clipboard.h"
#include "sim/platform/registry_control.h"
#include "support/editor_process.h"
#include "support/family_tips.h"

using namespace sim::db;

namespace {

const char kSettings[] = "Software\\Talvorn\\Vistrel\\1.0\\Settings";

class TipTemplates : public family_tips::FamilyTest {
 protected:
  // A fresh platform and module that find `text` as VISTREL.TIP on the
  // support path when the drawing is loaded.
  // `registry` runs on the fresh platform before the module starts.
  void withTemplate(const std::string& text, const std::function<void()>& registry = {}) {
    writeTemplate("VISTREL.TIP", text);
    if (module) stop();
    sim::reset();
    if (registry) registry();
    sim::editor::setSupportFolders({dir.path()});
    startWithDrawing();
    sim::editor::setView(0, 0, 20);
  }
  void writeTemplate(const std::string& name, const std::string& text) {
    std::ofstream(dir.file(name), std::ios::binary) << text;
  }
  // What the command line showed since the last call.
  std::string printed() {
    std::string t = sim::editor::transcript();
    sim::editor::clearTranscript();
    return t;
  }
  TempDir dir;
};

// The well: a block with a constant attribute and a reference to it
// carrying DEPTH, with extended data of its own.
AcDbObjectId addWell() {
  EntityProps props;
  {
    AcDbObjectId block = addBlock("WELL-2");
    EntityProps inside;
    inside.block = block;
    addCircle(inside, AcGePoint3d(0, 0, 0), 1);
    AttributeDefinitionParams owner;
    owner.tag = "OWNER";
    owner.text.text = "CITY";
    owner.flags = kAttConstant;
    owner.text.position = AcGePoint3d(0, -5, 0);
    addAttributeDefinition(inside, owner);
    BlockReferenceParams p;
    p.block = block;
    AttributeParams depth;
    depth.tag = "DEPTH";
    depth.text.text = "120";
    depth.text.position = AcGePoint3d(0, 5, 0);
    p.attributes.push_back(depth);
    AcDbObjectId reference = addInsert(props, p);
    resbuf number{};
    number.restype = 1070;
    number.resval.rint = 3;
    resbuf text{};
    text.restype = AcDbXdAsciiString;
    text.resval.rstring = const_cast<char*>("MW-7");
    text.rbnext = &number;
    setXData(reference, "SURVEY", &text);
    return reference;
  }
}

TEST_F(TipTemplates, FieldsGiveTheFactsOfEachKindOfEntity) {
  struct Case {
    const char* name;
    std::string tip;  // the template's lines for the entity
    void (*build)();
    double x, y;
    std::string shown;
  };
  auto line = [] { addLine(EntityProps(), AcGePoint3d(-5, 0, 0), AcGePoint3d(5, 0, 0)); };
  auto house = [] {
    LwPolylineParams p;
    p.closed = true;
    for (auto [x, y] : {std::pair{-4.0, -2.0}, {4.0, -2.0}, {4.0, 2.0}, {-4.0, 2.0}}) p.vertices.push_back({x, y});
    addLwPolyline(EntityProps(), p);
  };
  auto well = [] { addWell(); };
  const std::vector<Case> cases = {
      {"a line's facts, formatted and raw", "[LINE]\n$(type) $(layer) $(length) $(length,raw) $(angle) $(bearing)\n",
       line, 2, 0, "LINE 0 10.0000 10 0 E"},
      {"the handle, as the drawing file writes it", "[LINE]\n$(handle) $(type)\n",
       [] {
         EntityProps p;
         p.handle = 0x2AF;
         addLine(p, AcGePoint3d(-5, 0, 0), AcGePoint3d(5, 0, 0));
       },
       2, 0, "2AF LINE"},
      {"a mode and precision", "[LINE]\n$(length,2,1) $(rtos,$(*,$(length,raw),3),2,0)\n", line, 2, 0, "10.0 30"},
      {"the segment and station at the cursor", "[LINE]\n$(seg,number): $(seg,length) $(station)\n", line, 2, 0,
       "1: 10.0000 7.0000"},
      {"the segment of a polyline under the cursor", "[LWPOLYLINE]\n$(seg,number) of $(segments): $(seg,length)\n",
       house, 4, 0, "2 of 4: 4.0000"},
      {"an arc segment's radius", "[LWPOLYLINE]\n$(seg,number): r $(seg,radius)\n",
       [] {
         LwPolylineParams p;
         p.vertices = {LwVertex{-4, 0, 1}, LwVertex{4, 0, 0}, LwVertex{4, 4, 0}};
         addLwPolyline(EntityProps(), p);
       },
       0, -4, "1: r 4.0000"},
      {"attributes, the constant one of the block too",
       "[INSERT:WELL*]\n$(block): $(attr,depth) ft, owner $(attr,OWNER)\n$(attrs)\n", well, 0, 1,
       "WELL-2: 120 ft, owner CITY\nDEPTH: 120\nOWNER: CITY"},
      {"extended data by item", "[INSERT]\n$(xdata,SURVEY,1) / $(xdata,SURVEY,2) / $(xdata,SURVEY)\n", well, 0, 1,
       "MW-7 / 3 / MW-7, 3"},
      {"a line of only empty fields is left out", "[LINE]\n$(header)\n  Permit: $(url)\n", line, 2, 0,
       "LINE: Layer 0, ByLayer, Color ByLayer"},
      {"the built-in tip where no section matches", "[CIRCLE]\n$(hide)\n", line, 2, 0,
       "LINE: Layer 0, ByLayer, Color ByLayer\n  Length: 10.0000  Angle: 0"},
      {"an unknown field at hover time shows DIESEL's marker", "[LINE]\n$(eval,$(getvar,USERS1))\n",
       [] {
         addLine(EntityProps(), AcGePoint3d(-5, 0, 0), AcGePoint3d(5, 0, 0));
         sim::editor::setVarString("USERS1", "$(lenght)");
       },
       2, 0, "$(lenght,?\?)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    withTemplate(c.tip);
    c.build();
    EXPECT_EQ(peek(c.x, c.y), c.shown);
    EXPECT_EQ(sim::outstanding(sim::Res::FileHandle), 0);
  }
}

TEST_F(TipTemplates, CtrlReachesIntoTheBlockAndParentGivesTheReferencesFacts) {
  withTemplate("[CIRCLE]\n$(type) in $(parent,block), depth $(parent,attr,DEPTH)\n[INSERT]\n$(type) $(parent,block)\n");
  addWell();
  sim::win::keyDown(VK_CONTROL);
  EXPECT_EQ(peek(1, 0), "CIRCLE in WELL-2, depth 120");
  sim::win::keyUp(VK_CONTROL);
  // Reached without Ctrl, an entity has no parent: the field is empty.
  EXPECT_EQ(peek(1, 0), "INSERT ");
}

TEST_F(TipTemplates, HideShowsNoTipAndTheLispFunctionAnswersNil) {
  withTemplate("[CIRCLE]\n$(hide)\n[LINE]\n$(type)\n$(length)\n");
  AcDbObjectId circle = addCircle(props, AcGePoint3d(0, 0, 0), 2);
  AcDbObjectId line = addLine(props, AcGePoint3d(-5, 5, 0), AcGePoint3d(5, 5, 0));
  EXPECT_EQ(peek(2, 0), "");
  for (auto [id, answer] : {std::pair{line, std::string("(\"LINE\" \"10.0000\")")}, {circle, std::string("nil")}}) {
    ads_name name;
    sim::db::nameOf(id, name);
    resbuf arg{};
    arg.restype = RTENAME;
    arg.resval.rlname[0] = name[0];
    arg.resval.rlname[1] = name[1];
    AcRx::AppRetCode status;
    resbuf* value = module->invoke("VistrelTip", &arg, &status);
    EXPECT_EQ(status, AcRx::kRetOK);
    EXPECT_EQ(sim::rb::formatLisp(value), answer);
    sim::rb::freeChain(value);
  }
  EXPECT_TRUE(sim::balanced(family_tips::describeKinds())) << sim::accountReport();
}

TEST_F(TipTemplates, ProblemsAreSaidOnceWhenTheFileIsReadAndAgainOnReload) {
  withTemplate("[LINE]\n$(lenght)\n[LINE]\n$(type)\n");
  std::string file = dir.file("VISTREL.TIP");
  const std::string said = file + ":2: unknown function or field $(lenght)\n" + file +
                           ":3: the section [LINE] repeats the one at line 1 and is never used\n";
  EXPECT_NE(printed().find(said), std::string::npos);
  // The same file with the next drawing: nothing said again.
  send(AcRx::kLoadDwgMsg);
  EXPECT_EQ(printed(), "");
  // The section with a problem gives the built-in tip.
  addLine(props, AcGePoint3d(-5, 0, 0), AcGePoint3d(5, 0, 0));
  EXPECT_EQ(peek(2, 0), "LINE: Layer 0, ByLayer, Color ByLayer\n  Length: 10.0000  Angle: 0");
  sim::editor::queueInput("Reload");
  sim::editor::runCommand("VistrelTips");
  EXPECT_EQ(printed(), "\nTip templates [Reload/CHeck/Preview/Builtin/COpy] <Reload>: Reload\n" + said +
                           "Tip templates: " + file + ", 2 sections, 2 problems\n");
}

TEST_F(TipTemplates, TheRegistrysTemplateFileComesFirstAndItsAbsenceIsSaid) {
  writeTemplate("office.tip", "[*]\noffice\n");
  for (const std::string& named : {dir.file("office.tip"), dir.file("missing.tip")}) {
    SCOPED_TRACE(named);
    withTemplate("[*]\nsupport path\n",
                 [&] { sim::win::regSetString(HKEY_CURRENT_USER, kSettings, "TemplateFile", named); });
    addLine(props, AcGePoint3d(-5, 0, 0), AcGePoint3d(5, 0, 0));
    bool found = named.find("office") != std::string::npos;
    EXPECT_EQ(peek(2, 0), found ? "office" : "support path");
    EXPECT_EQ(printed().find(named + ": the template file of the registry value TemplateFile is not found\n") !=
                  std::string::npos,
              !found);
  }
}

TEST_F(TipTemplates, TheCommandCopiesThePreviewsAndGoesBackToTheBuiltinTips) {
  withTemplate("[LINE]\n$(type)\n  $(length)\n");
  addLine(props, AcGePoint3d(-5, 0, 0), AcGePoint3d(5, 0, 0));
  testing_drawing::aimAt(2, 0);
  printed();
  for (const char* step : {"COpy", "Preview", "Builtin", "Preview"}) {
    sim::editor::queueInput(step);
    sim::editor::runCommand("VistrelTips");
  }
  std::string copied;
  ASSERT_TRUE(sim::win::clipboardText(copied));
  EXPECT_EQ(copied, "LINE\r\n  10.0000");
  const std::string prompt = "\nTip templates [Reload/CHeck/Preview/Builtin/COpy] <Reload>: ";
  EXPECT_EQ(printed(), prompt + "COpy\nThe tip is copied to the clipboard\n" + prompt + "Preview\nLINE\n  10.0000\n" +
                           prompt + "Builtin\nThe tips are the built-in ones until Reload\n" + prompt +
                           "Preview\nLINE: Layer 0, ByLayer, Color ByLayer\n  Length: 10.0000  Angle: 0\n");
  EXPECT_TRUE(
      sim::balanced({sim::Res::GlobalMemory, sim::Res::FileHandle, sim::Res::OpenObject, sim::Res::SelectionSet}))
      << sim::accountReport();
}

}  // namespace
