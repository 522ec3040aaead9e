// The editor's own commands, asked on the command line as the editor asks:
// Esc cancels, Enter takes what the angle brackets show, a transparent
// command may run in between. Points are typed as X,Y or X,Y,Z in the
// current user coordinate system; Enter at a point question takes the point
// under the cursor.
#include "tools/vistrel-editor/editor_commands.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/acrx.h"
#include "host/ads.h"
#include "sim/core/codec/case_fold.h"
#include "sim/core/codec/codepage.h"
#include "sim/core/db/database.h"
#include "sim/core/editor/cmdline.h"
#include "sim/core/editor/editor.h"
#include "sim/core/editor/selection.h"
#include "sim/core/editor/sysvars.h"
#include "sim/core/editor/view.h"
#include "sim/platform/control.h"
#include "tools/vistrel-editor/entity_list.h"
#include "tools/vistrel-editor/script.h"
#include "tools/vistrel-editor/session.h"

namespace vistrel {
namespace {

const char kGroup[] = "ACAD";
const char kVariableGroup[] = "ACAD_SYSVARS";
const double kPi = std::acos(-1.0);
// The coordinates and view heights the editor takes: far beyond any drawing,
// short of what the pixel arithmetic can hold.
constexpr double kFarthest = 1e15;
constexpr double kSmallestView = 1e-9;

Session* current = nullptr;

// The editor's command stack.
AcEdCommandStack* commandStack() {
  AcRxDictionary* registry = acrxSysRegistry();
  AcRxObject* object = registry ? registry->at(ACRX_COMMAND_DOCK) : nullptr;
  return object && object->isKindOf(AcEdCommandStack::desc()) ? static_cast<AcEdCommandStack*>(object) : nullptr;
}

// Names compare upper-cased.
std::string upper(const std::string& s) { return sim::codec::foldUpper(sim::codec::kAnsiCodePage, s); }

// The text and blanks up to `width` columns (one blank at least).
std::string padRight(const std::string& s, size_t width) {
  return s.size() >= width ? s + " " : s + std::string(width - s.size(), ' ');
}

// A number, blanks around it allowed.
bool number(const std::string& text, double& value) {
  const char* s = text.c_str();
  char* end = nullptr;
  value = std::strtod(s, &end);
  if (end == s) return false;
  while (*end == ' ' || *end == '\t') ++end;
  return *end == 0 && std::isfinite(value);
}

// "X,Y" or "X,Y,Z" in the user coordinate system, as a world point.
bool parsePoint(const std::string& text, AcGePoint3d& world) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t comma; (comma = text.find(',', start)) != std::string::npos; start = comma + 1)
    parts.push_back(text.substr(start, comma - start));
  parts.push_back(text.substr(start));
  if (parts.size() < 2 || parts.size() > 3) return false;
  double v[3] = {0, 0, 0};
  for (size_t i = 0; i < parts.size(); ++i)
    if (!number(parts[i], v[i]) || std::fabs(v[i]) > kFarthest) return false;
  world = AcGePoint3d(v[0], v[1], v[2]).transformBy(sim::editor::ucsToWorld());
  return true;
}

// The world point under the cursor; false when it is outside the drawing window.
bool cursorPoint(AcGePoint3d& world) {
  POINT p{0, 0};
  HWND drawing = sim::editor::drawingWindow();
  if (!GetCursorPos(&p) || !ScreenToClient(drawing, &p)) return false;
  RECT r{0, 0, 0, 0};
  GetClientRect(drawing, &r);
  if (p.x < r.left || p.y < r.top || p.x >= r.right || p.y >= r.bottom) return false;
  world = sim::editor::worldOfPixel(int(p.x), int(p.y));
  return true;
}

// Asks for a point until one is given: RTNORM, RTNONE (Enter, when the
// cursor does not stand for it) or RTCAN.
int askPoint(const std::string& prompt, AcGePoint3d& world, bool enterIsCursor = true) {
  for (;;) {
    std::string answer;
    int status = sim::editor::askText(prompt, answer);
    if (status == RTCAN) return RTCAN;
    if (status == RTNONE) {
      if (!enterIsCursor) return RTNONE;
      if (cursorPoint(world)) return RTNORM;
      sim::editor::print("The cursor is outside the drawing window: type the point as X,Y.\n");
      continue;
    }
    if (parsePoint(answer, world)) return RTNORM;
    sim::editor::print("Invalid point.\n");
  }
}

// Whether an answer names a keyword: its first letter, or a longer
// beginning of it, in any case.
bool isKeyword(const std::string& answer, const std::string& keyword) {
  std::string a = upper(answer), k = upper(keyword);
  return !a.empty() && a.size() <= k.size() && k.compare(0, a.size(), a) == 0;
}

// ---- HELP -------------------------------------------------------------------

// A name and what it does, one line of HELP.
struct Help {
  const char* name;
  const char* what;
};

// What the module's commands and LISP function do, for HELP.
const Help kModuleHelp[] = {
    {"Vistrel", "changes the tip settings: Autostart, Font, Timer, Enable or Disable"},
    {"Peek", "shows the tip of the entity under the cursor at once (also transparently: 'Peek)"},
    {"VistrelStart", "does nothing; the editor loads the module on demand when it is typed"},
    {"VistrelUninstall", "removes what the module stored in the registry, after asking"},
    {"VistrelTips",
     "tip templates (VISTREL.TIP): Reload, CHeck (says the file's problems), Preview (the tip under the cursor "
     "on the command line), Builtin (the module's own tips until Reload), COpy (the tip to the clipboard)"},
};
const Help kLispHelp[] = {
    {"Vistrel",
     "(Vistrel [interval [enabled [autoload]]]): sets what is given (nil switches off), "
     "answers (T-or-nil interval)"},
    {"VistrelTip", "(VistrelTip ename): the entity's tip as a list of its lines, nil when it shows none"},
};
const Help kEditorHelp[] = {
    {"HELP or ?", "lists the commands and the directives"},
    {"ID", "shows the coordinates of a point, which becomes the last point (LASTPOINT)"},
    {"LIST", "lists the properties of an entity, given by its handle or under the cursor"},
    {"OPEN", "opens another drawing (a DXF file) in place of this one"},
    {"PAN", "moves the view by a displacement"},
    {"QUIT or EXIT", "ends the session (the settings are saved)"},
    {"SELECT", "selects entities by their handles (or the one under the cursor; none clears), gripped"},
    {"SETVAR", "shows or changes a system variable; ? lists them all"},
    {"TILEMODE", "1 shows model space, 0 the drawing's paper-space layout"},
    {"ZOOM", "Center, Extents, Previous, Window, or a scale factor (2, or 2X of the current view)"},
};

// What a name does, from a table; null when the table does not know it.
const char* helpOf(const Help* list, size_t n, const std::string& name) {
  for (size_t i = 0; i < n; ++i)
    if (upper(list[i].name) == upper(name)) return list[i].what;
  return nullptr;
}

// HELP and ?: the module's commands and functions, the editor's, the directives.
void helpCommand() {
  std::string out = "Commands of the module:\n";
  for (const auto& c : sim::editor::commands()) {
    if (c.group == kGroup || c.group == kVariableGroup) continue;
    const char* what = helpOf(kModuleHelp, std::size(kModuleHelp), c.globalName);
    out += "  " + padRight(c.globalName, 18) + (what ? what : ("a command of " + c.group).c_str()) + "\n";
  }
  if (!sim::editor::defuns().empty()) out += "LISP functions of the module:\n";
  for (const auto& f : sim::editor::defuns()) {
    const char* what = helpOf(kLispHelp, std::size(kLispHelp), f.name);
    out += "  " + padRight(f.name, 18) + (what ? what : "") + "\n";
  }
  out += "Commands of the editor:\n";
  for (const Help& h : kEditorHelp) out += "  " + padRight(h.name, 18) + h.what + "\n";
  out += "  " + padRight("NAME", 18) + "a system variable by its name shows it and asks for a new value:\n";
  std::string names;
  for (const std::string& v : sim::editor::varNames()) {
    if (names.size() + v.size() > 70) {
      out += "    " + names + "\n";
      names.clear();
    }
    names += (names.empty() ? "" : " ") + v;
  }
  if (!names.empty()) out += "    " + names + "\n";
  out += "Directives (scripts and the terminal):\n";
  for (const DirectiveHelp& d : directiveHelp()) out += "  " + padRight(d.syntax, 34) + d.what + "\n";
  out +=
      "At the terminal: Esc cancels the question, Ctrl-C too (twice at \"Command: \" ends the session, as Ctrl-D\n"
      "does); Tab completes a command's name.\n";
  sim::editor::print(out);
}

// QUIT and EXIT: the session ends once the command line asks for the next line.
void quitCommand() {
  if (current) current->requestQuit();
}

// ---- system variables ----------------------------------------------------------

// The integer variables with a range of their own.
struct Range {
  const char* name;
  short lo;
  short hi;
};
const Range kRanges[] = {{"ANGDIR", 0, 1},   {"AUNITS", 0, 4},    {"AUPREC", 0, 8},    {"DIMZIN", 0, 15},
                         {"GRIPS", 0, 1},    {"HIGHLIGHT", 0, 1}, {"INSUNITS", 0, 20}, {"LUNITS", 1, 5},
                         {"LUPREC", 0, 8},   {"PICKBOX", 0, 50},  {"PICKFIRST", 0, 1}, {"TILEMODE", 0, 1},
                         {"UNITMODE", 0, 1}, {"PDMODE", 0, 100}};

// Variables that hold an angle: shown in the angle units, typed in degrees.
bool isAngle(const std::string& name) { return name == "ANGBASE"; }

// A variable's value as its prompt shows it.
std::string valueText(const std::string& name) {
  resbuf v;
  if (!sim::editor::getVar(name, v)) return std::string();
  switch (v.restype) {
    case RTSHORT: return std::to_string(v.resval.rint);
    case RTREAL: return isAngle(name) ? angleText(v.resval.rreal) : distanceText(v.resval.rreal);
    case RTPOINT:
    case RT3DPOINT:
      return distanceText(v.resval.rpoint[0]) + "," + distanceText(v.resval.rpoint[1]) + "," +
             distanceText(v.resval.rpoint[2]);
    case RTSTR: return "\"" + sim::editor::varString(name) + "\"";
    default: return "?";
  }
}

// Why an integer is no value for the variable; empty when it is one.
std::string integerFault(const std::string& name, int value) {
  if (name == "PDMODE") {
    bool ok = value >= 0 && value <= 100 && (value & 31) <= 4 && (value & ~(31 | 32 | 64)) == 0;
    return ok ? std::string() : "Requires 0 to 4, plus 32, 64 or both.\n";
  }
  for (const Range& r : kRanges)
    if (name == r.name && (value < r.lo || value > r.hi))
      return "Requires an integer between " + std::to_string(r.lo) + " and " + std::to_string(r.hi) + ".\n";
  return std::string();
}

// TILEMODE 1 shows model space, 0 the paper-space layout of the drawing,
// each zoomed to its extents.
void setTilemode(short value) {
  if (!current || value == sim::editor::varShort("TILEMODE", 1)) return;
  if (value == 1) {
    current->showModelSpace();
    return;
  }
  for (const auto& layout : current->drawing().layouts)
    if (layout.active) {
      current->showLayout(layout.block);
      return;
    }
  current->showLayout(AcDbObjectId());
}

// Shows a variable and asks for its new value; a read-only one is shown.
void editVariable(const std::string& name) {
  resbuf v;
  if (!sim::editor::getVar(name, v)) return;
  std::string now = valueText(name);
  if (sim::editor::varReadOnly(name)) {
    sim::editor::print(name + " = " + now + " (read only)\n");
    return;
  }
  std::string prompt = "Enter new value for " + name + " <" + now + ">: ";
  for (;;) {
    if (v.restype == RTSHORT) {
      int value = v.resval.rint;
      if (ads_getint(prompt.c_str(), &value) != RTNORM) return;  // Enter keeps the value, Esc cancels
      if (std::string fault = integerFault(name, value); !fault.empty()) {
        sim::editor::print(fault);
        continue;
      }
      if (name == "TILEMODE")
        setTilemode(short(value));
      else
        sim::editor::setVarShort(name, short(value));
      return;
    }
    std::string answer;
    if (sim::editor::askText(prompt, answer) != RTNORM) return;
    if (v.restype == RTREAL) {
      double value = 0;
      if (!number(answer, value)) {
        sim::editor::print("Requires a number.\n");
        continue;
      }
      sim::editor::setVarReal(name, isAngle(name) ? value * kPi / 180 : value);
    } else if (v.restype == RTPOINT || v.restype == RT3DPOINT) {
      AcGePoint3d p;
      if (!parsePoint(answer, p)) {
        sim::editor::print("Invalid point.\n");
        continue;
      }
      sim::editor::setVarPoint(name, p.x, p.y, p.z);
    } else if (v.restype == RTSTR) {
      if (answer.size() >= 2 && answer.front() == '"' && answer.back() == '"')
        answer = answer.substr(1, answer.size() - 2);
      if (name == "CLAYER" && sim::db::layerId(answer).isNull()) {
        sim::editor::print("Cannot find layer \"" + answer + "\".\n");
        continue;
      }
      sim::editor::setVarString(name, answer);
    }
    return;
  }
}

// A variable typed by its name: the command's own name says which.
void variableCommand() { editVariable(upper(sim::editor::activeCommandName())); }

// SETVAR: a variable's name, then its value; ? lists every variable.
void setvarCommand() {
  static std::string last;
  std::string prompt = "Enter variable name or [?]" + (last.empty() ? std::string() : " <" + last + ">") + ": ";
  std::string answer;
  int status = sim::editor::askText(prompt, answer);
  if (status == RTNONE && !last.empty()) answer = last;
  if (status == RTCAN || answer.empty()) return;
  if (answer == "?") {
    std::string out;
    for (const std::string& name : sim::editor::varNames())
      out += padRight(name, 12) + valueText(name) + (sim::editor::varReadOnly(name) ? "  (read only)" : "") + "\n";
    sim::editor::print(out);
    return;
  }
  resbuf v;
  std::string name = upper(answer);
  if (!sim::editor::getVar(name, v)) {
    sim::editor::print("Unknown variable name.  Type SETVAR ? for a list of variables.\n");
    return;
  }
  last = name;
  editVariable(name);
}

// ---- ZOOM and PAN -----------------------------------------------------------------

// A view of the drawing window: its centre and height in world units.
struct View {
  double x, y, height;
};
std::vector<View> previousViews;

// Width over height of the drawing window.
double windowAspect() {
  RECT r{0, 0, 0, 0};
  GetClientRect(sim::editor::drawingWindow(), &r);
  return r.bottom > r.top ? double(r.right - r.left) / double(r.bottom - r.top) : 1.0;
}

// Shows a new view, keeping the one before for ZOOM Previous (ten of them).
void showView(double x, double y, double height) {
  if (!(height >= kSmallestView && height <= kFarthest && std::fabs(x) <= kFarthest && std::fabs(y) <= kFarthest)) {
    sim::editor::print("The view would be too large or too small.\n");
    return;
  }
  AcGePoint3d c = sim::editor::viewCenter();
  previousViews.push_back(View{c.x, c.y, sim::editor::viewHeight()});
  if (previousViews.size() > 10) previousViews.erase(previousViews.begin());
  sim::editor::setView(x, y, height);
}

// Shows the box of two corners as large as the window allows.
void zoomWindow(const AcGePoint3d& a, const AcGePoint3d& b) {
  double w = std::fabs(b.x - a.x), h = std::fabs(b.y - a.y);
  if (!(std::max(w, h) > 0)) {
    sim::editor::print("The corners must differ.\n");
    return;
  }
  showView((a.x + b.x) / 2, (a.y + b.y) / 2, std::max(h, w / windowAspect()));
}

// The view height of "2X" (of the current view) or "2" (of the extents).
bool scaledHeight(const std::string& answer, double& height) {
  std::string a = answer;
  bool relative = !a.empty() && (a.back() == 'x' || a.back() == 'X');
  if (relative) a.pop_back();
  double factor = 0;
  if (!number(a, factor) || !(factor > 0)) return false;
  double base = sim::editor::viewHeight();
  if (!relative && current) {
    AcGePoint3d c = sim::editor::viewCenter();
    double now = sim::editor::viewHeight();
    current->zoomExtents();
    base = sim::editor::viewHeight();
    sim::editor::setView(c.x, c.y, now);
  }
  height = base / factor;
  return true;
}

// ZOOM: Center, Extents, Previous, Window (or a first corner at once), or a scale.
void zoomCommand() {
  for (;;) {
    std::string answer;
    if (sim::editor::askText("Center/Extents/Previous/Window/<Scale(X)>: ", answer) != RTNORM) return;
    AcGePoint3d first, second;
    double height = 0;
    if (isKeyword(answer, "Extents")) {
      AcGePoint3d c = sim::editor::viewCenter();
      double now = sim::editor::viewHeight();
      if (current) current->zoomExtents();
      AcGePoint3d e = sim::editor::viewCenter();
      double h = sim::editor::viewHeight();
      sim::editor::setView(c.x, c.y, now);
      showView(e.x, e.y, h);
    } else if (isKeyword(answer, "Previous")) {
      if (previousViews.empty()) {
        sim::editor::print("No previous view saved.\n");
        return;
      }
      View v = previousViews.back();
      previousViews.pop_back();
      sim::editor::setView(v.x, v.y, v.height);
    } else if (isKeyword(answer, "Window") || parsePoint(answer, first)) {
      if (isKeyword(answer, "Window") && askPoint("First corner: ", first) != RTNORM) return;
      if (askPoint("Other corner: ", second) != RTNORM) return;
      zoomWindow(first, second);
    } else if (isKeyword(answer, "Center")) {
      if (askPoint("Center point: ", first) != RTNORM) return;
      double now = sim::editor::viewHeight();
      for (;;) {
        std::string size;
        int status = sim::editor::askText("Magnification or Height <" + distanceText(now) + ">: ", size);
        if (status == RTCAN) return;
        if (status == RTNONE) {
          height = now;
          break;
        }
        bool magnification = size.back() == 'x' || size.back() == 'X';
        if (magnification ? scaledHeight(size, height) : number(size, height) && height > 0) break;
        sim::editor::print("Requires a positive height, or a magnification such as 2X.\n");
      }
      showView(first.x, first.y, height);
    } else if (scaledHeight(answer, height)) {
      AcGePoint3d c = sim::editor::viewCenter();
      showView(c.x, c.y, height);
    } else {
      sim::editor::print("Point or option keyword required.\n");
      continue;
    }
    return;
  }
}

// PAN: the view moves by a displacement, the drawing with it.
void panCommand() {
  AcGePoint3d base, second;
  if (askPoint("Displacement: ", base, false) != RTNORM) return;
  int status = askPoint("Second point: ", second, false);
  if (status == RTCAN) return;
  // Without a second point the first is the displacement itself.
  AcGePoint3d origin = AcGePoint3d::kOrigin;
  origin.transformBy(sim::editor::ucsToWorld());
  AcGeVector3d d = status == RTNORM ? second - base : base - origin;
  AcGePoint3d c = sim::editor::viewCenter();
  showView(c.x - d.x, c.y - d.y, sim::editor::viewHeight());
}

// ---- LIST -----------------------------------------------------------------------

// LIST: an entity by its handle, or Enter for the one under the cursor.
void listCommand() {
  std::string answer;
  int status = sim::editor::askText("Select object (its handle, or Enter for the one under the cursor): ", answer);
  if (status == RTCAN) return;
  AcDbObjectId id;
  if (status == RTNONE) {
    id = entityUnderCursor();
    if (id.isNull()) {
      sim::editor::print("Nothing under the cursor.\n");
      return;
    }
  } else {
    char* end = nullptr;
    unsigned long long handle = std::strtoull(answer.c_str(), &end, 16);
    if (end && *end == 0 && answer.find_first_of("+- ") == std::string::npos) id = sim::db::idOfHandle(handle);
    if (id.isNull() || !sim::db::findEntity(id)) {
      sim::editor::print("No entity has the handle " + upper(answer) + ".\n");
      return;
    }
  }
  sim::editor::print(entityListing(id));
}

// ---- OPEN ------------------------------------------------------------------------

// OPEN: another drawing (a DXF file) in place of this one.
void openCommand() {
  std::string path;
  if (sim::editor::askText("Enter name of drawing to open: ", path) != RTNORM || !current) return;
  // A name may come in quotes, as a dropped or typed path with blanks does.
  if (path.size() >= 2 && path.front() == '"' && path.back() == '"') path = path.substr(1, path.size() - 2);
  if (Failure f = current->openDrawing(path); f.any()) {
    sim::editor::print(f.message + "\n");
    return;
  }
  previousViews.clear();
  sim::editor::print("Opened " + path + ".\n");
}

// ---- ID and SELECT -------------------------------------------------------------

// ID: the coordinates of a point, which becomes the last point (LASTPOINT).
void idCommand() {
  AcGePoint3d world;
  if (askPoint("Point: ", world) != RTNORM) return;
  AcGePoint3d ucs = world;
  ucs.transformBy(sim::editor::ucsToWorld().inverse());
  sim::editor::setVarPoint("LASTPOINT", ucs.x, ucs.y, ucs.z);
  sim::editor::print("X = " + distanceText(ucs.x) + "     Y = " + distanceText(ucs.y) +
                     "     Z = " + distanceText(ucs.z) + "\n");
}

// SELECT: entities by their handles (or Enter: the one under the cursor)
// become the selection, gripped, as clicks on them would make it; "none"
// clears it.
void selectCommand() {
  std::string answer;
  int status =
      sim::editor::askText("Select objects (handles, or Enter for the one under the cursor, or none): ", answer);
  if (status == RTCAN) return;
  std::vector<AcDbObjectId> ids;
  if (status == RTNONE) {
    AcDbObjectId id = entityUnderCursor();
    if (id.isNull()) {
      sim::editor::print("Nothing under the cursor.\n");
      return;
    }
    ids.push_back(id);
  } else if (upper(answer) != "NONE") {
    size_t from = 0;
    while (from < answer.size()) {
      size_t end = answer.find(' ', from);
      if (end == std::string::npos) end = answer.size();
      std::string word = answer.substr(from, end - from);
      from = end + 1;
      if (word.empty()) continue;
      char* stop = nullptr;
      unsigned long long handle = std::strtoull(word.c_str(), &stop, 16);
      AcDbObjectId id;
      if (stop && *stop == 0 && word.find_first_of("+-") == std::string::npos) id = sim::db::idOfHandle(handle);
      if (id.isNull() || !sim::db::findEntity(id)) {
        sim::editor::print("No entity has the handle " + upper(word) + ".\n");
        return;
      }
      if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    }
  }
  sim::editor::setPickfirstSelection(ids);
  sim::editor::print(std::to_string(ids.size()) + " found\n");
}

// A command of the editor and how it runs.
struct EditorCommand {
  const char* name;
  AcRxFunctionPtr function;
  int flags;
};

const EditorCommand kCommands[] = {
    {"HELP", helpCommand, ACRX_CMD_TRANSPARENT},
    {"?", helpCommand, ACRX_CMD_TRANSPARENT},
    {"ID", idCommand, ACRX_CMD_TRANSPARENT},
    {"LIST", listCommand, 0},
    {"OPEN", openCommand, 0},
    {"PAN", panCommand, ACRX_CMD_TRANSPARENT},
    {"QUIT", quitCommand, 0},
    {"EXIT", quitCommand, 0},
    {"SELECT", selectCommand, 0},
    {"SETVAR", setvarCommand, ACRX_CMD_TRANSPARENT},
    {"ZOOM", zoomCommand, ACRX_CMD_TRANSPARENT},
};

}  // namespace

void addEditorCommands(Session& session) {
  current = &session;
  previousViews.clear();
  AcEdCommandStack* stack = commandStack();
  if (!stack) return;
  for (const EditorCommand& c : kCommands) stack->addCommand(kGroup, c.name, c.name, c.flags, c.function);
  for (const std::string& name : sim::editor::varNames())
    stack->addCommand(kVariableGroup, name.c_str(), name.c_str(), ACRX_CMD_TRANSPARENT, variableCommand);
}

void removeEditorCommands() {
  if (AcEdCommandStack* stack = commandStack()) {
    stack->removeGroup(kGroup);
    stack->removeGroup(kVariableGroup);
  }
  current = nullptr;
}

}  // namespace vistrel
