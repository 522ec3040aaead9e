// Scenarios of tip templates, run as a user runs the editor: a VISTREL.TIP
// on the support path, its problem said once when it is read, the tips it
// makes over the site plan (each rest longer than the timer by more than a
// loaded machine delays it, each first move away from where the real mouse
// may still stand), the command that copies one, and the built-in
// tips back on request. The editor finds and reads the file through the
// platform's own calls on each backend.
#include <string>

#include "tests/scenarios/scenario.h"

namespace {

using namespace scenario;

// A template with one problem (a misspelt field, line 4) in a section of
// its own, and a section the property lines take.
const char kTemplate[] =
    "; the scenario's tip templates\n"
    "[CIRCLE]\n"
    "$(header)\n"
    "  $(lenght)\n"
    "[LINE]\n"
    "$(type) on $(layer): $(seg,length) at $(seg,bearing)\n"
    "  $(url)\n"
    "[VIEWPORT]\n"
    "$(hide)\n";

// The folder a scratch file lies in, with its separator.
std::string folderOf(const std::string& file) { return file.substr(0, file.find_last_of("/\\") + 1); }

size_t occurrences(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

}  // namespace

SCENARIO(TipTemplatesOnTheSupportPathShapeTheTipsUntilTheBuiltinOnesAreAskedFor) {
  std::string tips = scratchFile("VISTREL.TIP");
  writeFile(tips, kTemplate);
  std::string script = scratchFile("templates.scr");
  writeFile(script,
            "(Vistrel 500 T nil)\n"
            "@move 40,40\n@move 60,7.5\n@rest 900\n"
            "VistrelTips\nCOpy\n"
            "@move 106,120\n@rest 900\n"
            "VistrelTips\nBuiltin\n"
            "@move 60,7.5\n@rest 900\n");
  std::string support = folderOf(tips);
  EditorRun r = runEditor({sourceFile("examples/site-plan.dxf"), "--support", support, "--script", script, "--registry",
                           scratchFile("registry.reg")});
  REQUIRE_MSG(r.status == 0, r.out);
  // What the session shows, in order: the problem once, as the file is
  // read; the templated tip of the line; its copy; the circle's section
  // with a problem gives the built-in tip; then the built-in tips.
  const char* const kShown[] = {
      ":4: unknown function or field $(lenght)\n",
      "]\nLINE on Property: 120.93 at N 82d52' E\n[end tip]\n",
      "The tip is copied to the clipboard\n",
      "]\nCIRCLE: Layer Trees, ByLayer, Color ByLayer\n  Length: 37.70  Area: 113.10  Diameter: 12.00\n[end tip]\n",
      "The tips are the built-in ones until Reload\n",
      "]\nLINE: Layer Property, ByLayer, Color ByLayer\n  Length: 120.93  Bearing: N 82d52' E\n[end tip]\n",
  };
  size_t from = 0;
  for (const char* shown : kShown) {
    size_t at = r.out.find(shown, from);
    CHECK_MSG(at != std::string::npos, std::string("wanted next: ") + shown + "\nin:\n" + r.out.substr(from));
    if (at != std::string::npos) from = at + std::string(shown).size();
  }
  CHECK_MSG(occurrences(r.out, "unknown function or field") == 1, r.out);
  CHECK_MSG(r.out.find(tips + ":4: ") != std::string::npos || r.out.find("VISTREL.TIP:4: ") != std::string::npos,
            r.out);
}

SCENARIO(WithoutATipTemplateTheTipsAreTheBuiltinOnes) {
  std::string script = scratchFile("plain.scr");
  writeFile(script, "(Vistrel 500 T nil)\n@move 40,40\n@move 60,7.5\n@rest 900\nVistrelTips\nReload\n");
  EditorRun r = runEditor({sourceFile("examples/site-plan.dxf"), "--support", folderOf(script), "--script", script,
                           "--registry", scratchFile("registry.reg")});
  REQUIRE_MSG(r.status == 0, r.out);
  CHECK_MSG(r.out.find("]\nLINE: Layer Property, ByLayer, Color ByLayer\n  Length: 120.93  Bearing: N 82d52' E\n"
                       "[end tip]\n") != std::string::npos,
            r.out);
  CHECK_MSG(r.out.find("No tip template file (VISTREL.TIP): the tips are the built-in ones\n") != std::string::npos,
            r.out);
}
