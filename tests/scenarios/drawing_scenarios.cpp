// Scenarios of the editor with the repository's drawings, run as a user
// runs it: the drawing opened, the mouse moved to a pixel over one of its
// entities and rested there, and the tip the same as the Linux editor's
// describe-all gives for that pixel (drawing_expectations.h). On the real
// system the editor reads the drawing with the same reader, and the mouse
// is the real one.
#include <string>

#include "tests/scenarios/drawing_expectations.h"
#include "tests/scenarios/hostile_expectations.h"
#include "tests/scenarios/scenario.h"

namespace {

using namespace scenario;
namespace dx = drawing_expectations;
namespace hx = hostile_expectations;

}  // namespace

SCENARIO(EditorOpensRepositoryDrawingsAndShowsTheTipOfAnEntity) {
  for (const dx::RestTip& t : dx::kRestTips) {
    std::string script = scratchFile("rest.scr");
    // Tips on with a short timer, a move from beside the pixel onto it,
    // then a rest longer than the timer.
    writeFile(script, "(Vistrel 500 T nil)\n@move-pixel " + std::to_string(t.x - 20) + "," + std::to_string(t.y - 20) +
                          "\n@move-pixel " + std::to_string(t.x) + "," + std::to_string(t.y) + "\n@rest 900\n");
    EditorRun r = runEditor({sourceFile(t.drawing), "--script", script, "--registry", scratchFile("registry.reg")});
    std::string shown = "]\n" + std::string(t.tip) + "[end tip]\n";
    CHECK_MSG(r.status == 0 && r.out.find(shown) != std::string::npos,
              std::string(t.drawing) + " " + t.handle + ": exit status " + std::to_string(r.status) + ":\n" + r.out);
  }
}

// Each hostile drawing of the project is described alike on every build:
// the same points picked, the same tips to the digit, the same words for
// what cannot be read.
SCENARIO(HostileDrawingsAreDescribedAlikeOnEveryBuild) {
  for (const hx::Described& d : hx::kDescribed) {
    std::string drawing = sourceFile(std::string("tests/fixtures/hostile/") + d.drawing);
    EditorRun r = runEditor({"describe-all", drawing});
    // Standard error comes between the lines of standard output: its lines
    // are taken out whole.
    std::string rest = r.out, said;
    auto takeOut = [&rest](const std::string& start) {
      size_t at = rest.find(start);
      if (at == std::string::npos) return std::string();
      size_t end = rest.find('\n', at);
      end = end == std::string::npos ? rest.size() : end + 1;
      std::string line = rest.substr(at, end - at);
      rest.erase(at, end - at);
      return line;
    };
    said = takeOut("vistrel-editor: " + drawing + ":");
    takeOut("describe-all: ");
    std::string wantSaid = *d.said ? "vistrel-editor: " + drawing + d.said + "\n" : std::string();
    CHECK_MSG(r.status == d.status,
              std::string(d.drawing) + ": exit status " + std::to_string(r.status) + "\n" + r.out);
    CHECK_MSG(rest == d.entities, std::string(d.drawing) + ":\n" + rest + "--- wanted:\n" + d.entities);
    CHECK_MSG(said == wantSaid, std::string(d.drawing) + ": said " + said + "--- wanted: " + wantSaid);
  }
}
