// The ABI test host's editor interface: the ADS and ObjectARX functions and
// the runtime class members the module imports (r14/imports/acad.def lists
// them; the host exports exactly that list). Answers are the substitute
// editor's for the same drawing and settings: decimal units at four places,
// degrees at none, the world as the user coordinate system.
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tests/abi/host_drawing.h"
#include "tests/abi/host_session.h"

namespace abi {
namespace {

constexpr long kSetMark = 0x5e7;

// Rounds half up at `places` decimals and writes the value with them, as
// the substitute's decimal units do.
std::string decimal(double value, int places) {
  double scale = std::pow(10.0, places);
  double a = std::fabs(value) * scale;
  double steps = std::floor(a + 0.5 + a * 1e-12);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", places, steps / scale);
  bool zero = steps == 0;
  return (value < 0 && !zero ? "-" : "") + std::string(buf);
}

int deliver(const std::string& text, char* out) {
  if (!out) return RTERROR;
  std::memcpy(out, text.c_str(), text.size() + 1);
  return RTNORM;
}

short variable(const char* name) {
  struct Var {
    const char* name;
    short value;
  };
  static const Var kVars[] = {{"LUPREC", 4}, {"LUNITS", 2},    {"AUNITS", 0}, {"AUPREC", 0},
                              {"GRIPS", 1},  {"HIGHLIGHT", 1}, {"PDMODE", 0}};
  for (const Var& v : kVars)
    if (std::strcmp(v.name, name) == 0) return v.value;
  return -1;
}

// The command stack the module adds its group to.
class CommandStack : public AcEdCommandStack {
 public:
  AcRxClass* isA() const override { return AcEdCommandStack::desc(); }
  Acad::ErrorStatus addCommand(const char* group, const char* global, const char* local, Adesk::Int32 flags,
                               AcRxFunctionPtr fn) override {
    session().calls.push_back(std::string("addCommand ") + global);
    session().commands.push_back(Command{group, global, local, flags, fn});
    return Acad::eOk;
  }
  AcEdCommandIterator* iterator() override { return nullptr; }
  AcEdCommand* lookupGlobalCmd(const char*) override { return nullptr; }
  AcEdCommand* lookupLocalCmd(const char*) override { return nullptr; }
  Acad::ErrorStatus popGroupToTop(const char*) override { return Acad::eNotImplementedYet; }
  Acad::ErrorStatus removeCmd(const char*, const char*) override { return Acad::eNotImplementedYet; }
  Acad::ErrorStatus removeGroup(const char* group) override {
    session().calls.push_back(std::string("removeGroup ") + group);
    std::vector<Command> kept;
    for (const Command& c : session().commands)
      if (c.group != group) kept.push_back(c);
    session().commands = kept;
    return Acad::eOk;
  }
};

class SysRegistry : public AcRxDictionary {
 public:
  AcRxClass* isA() const override { return AcRxDictionary::desc(); }
  AcRxObject* at(const char* key) const override {
    static CommandStack stack;
    return std::strcmp(key, ACRX_COMMAND_DOCK) == 0 ? &stack : nullptr;
  }
};

}  // namespace

Session& session() {
  static Session s;
  return s;
}

std::string number(long value) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "%ld", value);
  return buf;
}

const Command* findCommand(const std::string& globalName) {
  for (const Command& c : session().commands)
    if (c.globalName == globalName) return &c;
  return nullptr;
}

}  // namespace abi

using namespace abi;

const AcDbObjectId AcDbObjectId::kNull;

extern "C" {

// ---- ObjectARX ------------------------------------------------------------------

AcRxDictionary* acrxSysRegistry(void) {
  static SysRegistry registry;
  return &registry;
}

Adesk::Boolean acrxUnlockApplication(void*) {
  session().calls.push_back("acrxUnlockApplication");
  return Adesk::kTrue;
}

void acrx_abort(const char* format, ...) {
  std::string line = std::string("acrx_abort: ") + format + "\n";
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), line.c_str(), DWORD(line.size()), &written, nullptr);
  std::abort();
}

void acutDelString(char*& str) {
  if (!str) return;
  std::free(str);
  str = nullptr;
  ++balance().textCopiesFreed;
}

Acad::ErrorStatus acdbOpenAcDbObject(AcDbObject*& object, AcDbObjectId id, AcDb::OpenMode mode, Adesk::Boolean) {
  Entry* e = entryOf(id);
  if (!e) return Acad::eNullObjectId;
  if (mode != AcDb::kForRead) return Acad::eWasOpenForRead;
  ++e->openCount;
  ++balance().opened;
  object = e->object;
  return Acad::eOk;
}

Acad::ErrorStatus acdbOpenAcDbEntity(AcDbEntity*& entity, AcDbObjectId id, AcDb::OpenMode mode,
                                     Adesk::Boolean openErased) {
  Entry* e = entryOf(id);
  if (!e || !e->object->isKindOf(AcDbEntity::desc())) return Acad::eNotThatKindOfClass;
  AcDbObject* object = nullptr;
  Acad::ErrorStatus es = acdbOpenAcDbObject(object, id, mode, openErased);
  if (es == Acad::eOk) entity = static_cast<AcDbEntity*>(object);
  return es;
}

Acad::ErrorStatus acdbGetObjectId(AcDbObjectId& id, const ads_name name) {
  id.setFromOldId(name[0]);
  return entryOf(id) ? Acad::eOk : Acad::eNullObjectId;
}

int c5ObjIdIsEqualTo(AcDbObjectId a, AcDbObjectId b) { return a == b; }

Acad::ErrorStatus acdbUcsMatrix(AcGeMatrix3d& m) {
  m.setToIdentity();
  return Acad::eOk;
}

// ---- the command line -----------------------------------------------------------

int ads_printf(const char* format, ...) {
  char buf[4096];
  va_list ap;
  va_start(ap, format);
  int n = std::vsnprintf(buf, sizeof buf, format, ap);
  va_end(ap);
  buf[sizeof buf - 1] = 0;
  session().transcript += buf;
  return n < 0 ? RTERROR : RTNORM;
}

void acedPostCommandPrompt(void) { session().calls.push_back("acedPostCommandPrompt"); }
int acedAcadInQuiescentState(void) { return 1; }

int ads_initget(int, const char*) { return RTNORM; }

int ads_getkword(const char* prompt, char* result) {
  session().prompts.push_back(prompt ? prompt : "");
  if (session().keywordAnswers.empty()) return RTCAN;
  std::string answer = session().keywordAnswers.front();
  session().keywordAnswers.erase(session().keywordAnswers.begin());
  if (answer.empty()) return RTNONE;
  return deliver(answer, result);
}

int ads_getint(const char* prompt, int* result) {
  session().prompts.push_back(prompt ? prompt : "");
  if (session().integerAnswers.empty()) return RTCAN;
  *result = session().integerAnswers.front();
  session().integerAnswers.erase(session().integerAnswers.begin());
  return RTNORM;
}

// ---- result buffers and LISP ---------------------------------------------------------

int ads_relrb(struct resbuf* rb) {
  if (rb) ++balance().resbufChainsFreed;
  freeChain(rb);
  return RTNORM;
}

int ads_defun(const char* name, short code) {
  session().calls.push_back(std::string("ads_defun ") + name + " " + number(code));
  session().lispFunctions.push_back(name);
  return RTNORM;
}

int ads_getfuncode(void) { return session().functionCode; }
struct resbuf* ads_getargs(void) {
  return session().arguments;
}

int ads_retlist(const struct resbuf* rb) {
  session().returned.clear();
  for (; rb; rb = rb->rbnext)
    session().returned.push_back(Returned{rb->restype, rb->restype == RTSHORT  ? long(rb->resval.rint)
                                                       : rb->restype == RTLONG ? rb->resval.rlong
                                                                               : 0});
  return RTNORM;
}

int ads_retnil(void) {
  session().returned.assign(1, Returned{RTNIL, 0});
  return RTNORM;
}

// ---- system variables and configuration -----------------------------------------------

int ads_getvar(const char* name, struct resbuf* result) {
  if (!name || !result) return RTERROR;
  if (std::strcmp(name, "EXTMIN") == 0) {
    result->restype = RT3DPOINT;
    result->resval.rpoint[0] = result->resval.rpoint[1] = result->resval.rpoint[2] = 0;
    return RTNORM;
  }
  short v = variable(name);
  if (v < 0) return RTERROR;
  result->restype = RTSHORT;
  result->resval.rint = v;
  return RTNORM;
}

int ads_setvar(const char* name, const struct resbuf*) { return variable(name) < 0 ? RTERROR : RTNORM; }

// The configuration store holds nothing of the module's.
int ads_agetcfg(const char*, char*, int) { return RTERROR; }

// The host has no support files.
int ads_findfile(const char*, char*) { return RTERROR; }

// ---- selection -----------------------------------------------------------------------

int ads_ssget(const char* mode, const void* point, const void*, const struct resbuf*, ads_name set) {
  std::string m = mode ? mode : "";
  session().calls.push_back("ads_ssget " + (m.empty() ? std::string("-") : m));
  // No previous or implied set: the guard has nothing to restore.
  if (!point || session().picked.isNull()) return RTERROR;
  if (!m.empty() && m != "_:N") return RTERROR;
  set[0] = long(session().picked.asOldId());
  set[1] = kSetMark;
  ++balance().selectionSets;
  return RTNORM;
}

int ads_ssfree(const ads_name set) {
  if (set[1] != kSetMark) return RTERROR;
  ++balance().selectionSetsFreed;
  return RTNORM;
}

// A set holds the one entity picked.
int ads_sslength(const ads_name set, long* length) {
  if (set[1] != kSetMark || !length) return RTERROR;
  *length = 1;
  return RTNORM;
}

int ads_ssname(const ads_name set, long i, ads_name entity) {
  if (set[1] != kSetMark || i != 0) return RTERROR;
  entity[0] = set[0];
  entity[1] = 0;
  return RTNORM;
}

// The pick's record: the picked entity third, and for a nested pick the
// entity inside the reference twelfth, as the editor lays them out.
int ads_ssnamex(struct resbuf** chain, const ads_name set, const long i) {
  if (set[1] != kSetMark || i != 0) return RTERROR;
  resbuf* head = nullptr;
  resbuf** tail = &head;
  int count = session().pickedInside.isNull() ? 3 : 12;
  for (int k = 0; k < count; ++k) {
    resbuf* rb = newBuffer(RTSHORT);
    if (k == 2 || k == 11) {
      rb->restype = RTENAME;
      rb->resval.rlname[0] = long((k == 2 ? session().picked : session().pickedInside).asOldId());
    }
    *tail = rb;
    tail = &rb->rbnext;
  }
  *chain = head;
  ++balance().resbufChains;
  return RTNORM;
}

int ads_ssgetfirst(struct resbuf** grips, struct resbuf** pickfirst) {
  if (grips) *grips = nullptr;
  if (pickfirst) *pickfirst = nullptr;
  return RTNORM;
}

int ads_sssetfirst(const ads_name, const ads_name) { return RTNORM; }

// The guard's invisible point is made and deleted at once.
int ads_entmake(const struct resbuf*) { return RTNORM; }
int ads_entlast(ads_name result) {
  result[0] = 0;
  result[1] = 0;
  return RTNORM;
}
int ads_entdel(const ads_name) { return RTNORM; }

// ---- geometry, units and windows ----------------------------------------------------------

int ads_trans(const ads_point pt, const struct resbuf*, const struct resbuf*, int, ads_point result) {
  for (int k = 0; k < 3; ++k) result[k] = pt[k];
  return RTNORM;
}

int ads_rtos(ads_real value, int unit, int precision, char* out) {
  if (unit != -1 && unit != 2) return RTERROR;
  return deliver(decimal(value, precision < 0 ? variable("LUPREC") : precision), out);
}

int ads_angtos(ads_real value, int unit, int precision, char* out) {
  if (unit != -1 && unit != 0) return RTERROR;
  const double twoPi = 6.283185307179586476925;
  double a = std::fmod(value, twoPi);
  if (a < 0) a += twoPi;
  int places = precision < 0 ? variable("AUPREC") : precision;
  std::string text = decimal(a * 57.295779513082320876798, places);
  return deliver(text == decimal(360, places) ? decimal(0, places) : text, out);
}

int acedGetWinNum(int, int) { return 2; }

int acedCoordFromPixelToWorld(int, POINT pixel, ads_point world) {
  world[0] = pixel.x;
  world[1] = pixel.y;
  world[2] = 0;
  return 1;
}

HWND adsw_acadMainWnd(void) { return session().mainWindow; }
HWND adsw_acadDocWnd(void) { return session().drawingWindow; }

}  // extern "C"
