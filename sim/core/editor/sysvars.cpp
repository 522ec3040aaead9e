// The editor's system variables as ads_getvar and ads_setvar see them: typed
// values, defaults of a new drawing, and the type checks of ads_setvar. The
// drawing's header variables are among them: their values are the
// drawing's own.
#include "sim/core/editor/sysvars.h"

#include <cctype>
#include <cstdint>
#include <cstring>
#include <map>
#include <string_view>
#include <vector>

#include "sim/core/codec/case_fold.h"
#include "sim/core/codec/codepage.h"
#include "sim/core/db/header_vars.h"
#include "sim/core/editor/internal.h"
#include "sim/core/world.h"

namespace sim::editor {
namespace {

using sim::db::VarValue;

struct Var {
  VarValue own;
  VarValue* kept = nullptr;  // the drawing's value, for one of its header variables
  VarValue& value() { return kept ? *kept : own; }
  const VarValue& value() const { return kept ? *kept : own; }
  bool unreadable = false;
  bool readOnly = false;
  int setCalls = 0;
};

std::string upper(const std::string& s) { return codec::foldUpper(codec::kAnsiCodePage, s); }

typedef std::map<std::string, Var, std::less<>> Vars;

Vars& vars() {
  static Vars& v = *new Vars();  // outlives static destruction
  return v;
}

// The variables by their (upper-case) names in an open table of views of
// the map's keys, which stay where they are: the editor and the module
// ask for variables at every step. Made again when a variable is added.
class VarIndex {
 public:
  Var* find(std::string_view name) const {
    if (mSlots.empty()) return nullptr;
    for (size_t i = hash(name) & (mSlots.size() - 1);; i = (i + 1) & (mSlots.size() - 1)) {
      if (!mSlots[i].second) return nullptr;
      if (mSlots[i].first == name) return mSlots[i].second;
    }
  }
  void rebuild(Vars& all) {
    size_t n = 16;
    while (n < 2 * all.size()) n *= 2;
    mSlots.assign(n, {std::string_view(), nullptr});
    for (auto& [name, var] : all) {
      size_t i = hash(name) & (n - 1);
      while (mSlots[i].second) i = (i + 1) & (n - 1);
      mSlots[i] = {std::string_view(name), &var};
    }
  }

 private:
  static size_t hash(std::string_view s) {
    uint64_t h = 1469598103934665603ull;
    for (char c : s) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return size_t(h ^ (h >> 29));
  }
  std::vector<std::pair<std::string_view, Var*>> mSlots;
};

VarIndex& index() {
  static VarIndex& i = *new VarIndex();  // outlives static destruction
  return i;
}

// The variable of a name, whatever its case; null when there is none.
// Names come upper-cased nearly always, and are then found as they are.
Var* lookup(std::string_view name) {
  if (Var* v = index().find(name)) return v;
  return index().find(upper(std::string(name)));
}

// The variable of a name, made when missing.
Var& entry(const std::string& name) {
  if (Var* v = lookup(name)) return *v;
  std::string key = upper(name);
  Var& made = vars()[key];
  made.kept = sim::db::headerVar(key);
  index().rebuild(vars());
  return made;
}

void defaults() {
  vars().clear();
  index().rebuild(vars());
  // The drawing's variables come with their values (the drawing's reset
  // gives them those of a new drawing).
  for (const std::string& name : sim::db::headerVarNames()) entry(name);
  setVarShort("GRIPS", 1);
  setVarShort("HIGHLIGHT", 1);
  setVarShort("PICKBOX", 3);
  setVarShort("PICKFIRST", 1);
  setVarShort("CMDACTIVE", 0);
  setVarReal("VIEWSIZE", 9.0);
  setVarPoint("VIEWCTR", 6, 4.5, 0);
  setVarString("CLAYER", "0");
  setVarString("DWGPREFIX", "");
  setVarString("DWGNAME", "Drawing.dwg");
  setVarPoint("LASTPOINT", 0, 0, 0);
  setVarReadOnly("DWGPREFIX", true);
  setVarReadOnly("DWGNAME", true);
  setVarReadOnly("EXTMIN", true);
  setVarReadOnly("EXTMAX", true);
  setVarReadOnly("VIEWSIZE", true);
  setVarReadOnly("VIEWCTR", true);
  setVarReadOnly("CMDACTIVE", true);
}

[[maybe_unused]] const bool registered = (onReset(defaults), onDrawingReset(defaults), true);

}  // namespace

void setVarShort(const std::string& name, short value) {
  VarValue& v = entry(name).value();
  v.type = RTSHORT;
  v.s = value;
}
void setVarReal(const std::string& name, double value) {
  VarValue& v = entry(name).value();
  v.type = RTREAL;
  v.r = value;
}
void setVarPoint(const std::string& name, double x, double y, double z) {
  VarValue& v = entry(name).value();
  v.type = RT3DPOINT;
  v.p[0] = x;
  v.p[1] = y;
  v.p[2] = z;
}
void setVarString(const std::string& name, const std::string& value) {
  VarValue& v = entry(name).value();
  v.type = RTSTR;
  v.str = value;
}
void setVarUnreadable(const std::string& name, bool unreadable) { entry(name).unreadable = unreadable; }
void setVarReadOnly(const std::string& name, bool readOnly) { entry(name).readOnly = readOnly; }

namespace {

void valueOf(const VarValue& v, resbuf& out) {
  std::memset(&out, 0, sizeof out);
  out.restype = v.type;
  switch (v.type) {
    case RTSHORT: out.resval.rint = v.s; break;
    case RTREAL: out.resval.rreal = v.r; break;
    case RT3DPOINT:
    case RTPOINT:
      for (int i = 0; i < 3; ++i) out.resval.rpoint[i] = v.p[i];
      break;
    default: break;
  }
}

}  // namespace

bool getVar(const std::string& name, resbuf& out) {
  const Var* v = lookup(name);
  if (!v) return false;
  valueOf(v->value(), out);
  return true;
}

std::string varString(const std::string& name) {
  const Var* v = lookup(name);
  return v ? v->value().str : std::string();
}

std::vector<std::string> varNames() {
  std::vector<std::string> names;
  for (const auto& [name, var] : vars()) names.push_back(name);
  return names;
}

bool varReadOnly(const std::string& name) {
  const Var* v = lookup(name);
  return v && v->readOnly;
}

short varShort(const std::string& name, short fallback) {
  const Var* v = lookup(name);
  if (!v || v->value().type != RTSHORT) return fallback;
  return v->value().s;
}

int setVarCalls(const std::string& name) {
  const Var* v = lookup(name);
  return v ? v->setCalls : 0;
}

}  // namespace sim::editor

using namespace sim;
using namespace sim::editor;

extern "C" {

// A text variable comes back as a copy the caller frees (free()).
int ads_getvar(const char* sym, resbuf* result) {
  if (!sym || !result) return RTERROR;
  if (recordingCalls()) logCall(std::string("ads_getvar ") + sym);
  const Var* v = lookup(sym);
  if (!v || v->unreadable || (faultsSet() && shouldFail(std::string("ads_getvar:") + upper(sym)))) return RTERROR;
  const VarValue& value = v->value();
  if (value.type == RTSTR) {
    result->restype = RTSTR;
    result->rbnext = nullptr;
    result->resval.rstring = strdup(value.str.c_str());
    return RTNORM;
  }
  valueOf(value, *result);
  return RTNORM;
}

int ads_setvar(const char* sym, const resbuf* val) {
  if (!sym || !val) return RTERROR;
  if (recordingCalls()) logCall(std::string("ads_setvar ") + sym);
  Var* found = lookup(sym);
  if (!found) return RTERROR;
  ++found->setCalls;
  if (found->readOnly || (faultsSet() && shouldFail(std::string("ads_setvar:") + upper(sym)))) return RTERROR;
  VarValue& v = found->value();
  switch (v.type) {
    case RTSHORT:
      if (val->restype == RTSHORT)
        v.s = val->resval.rint;
      else if (val->restype == RTLONG)
        v.s = short(val->resval.rlong);
      else
        return RTERROR;
      return RTNORM;
    case RTREAL:
      if (val->restype == RTREAL || val->restype == RTANG)
        v.r = val->resval.rreal;
      else if (val->restype == RTSHORT)
        v.r = val->resval.rint;
      else
        return RTERROR;
      return RTNORM;
    case RT3DPOINT:
    case RTPOINT:
      if (val->restype != RT3DPOINT && val->restype != RTPOINT) return RTERROR;
      for (int i = 0; i < 3; ++i) v.p[i] = val->resval.rpoint[i];
      return RTNORM;
    case RTSTR:
      if (val->restype != RTSTR || !val->resval.rstring) return RTERROR;
      v.str = val->resval.rstring;
      return RTNORM;
    default: return RTERROR;
  }
}

}  // extern "C"
