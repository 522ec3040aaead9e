// The drawing's header variables with their values of a new drawing, in a
// table that never moves: the editor's system variables keep pointers into
// it.
#include "sim/core/db/header_vars.h"

namespace sim::db {
namespace {

// A header variable, its value in a new drawing and its value now.
struct HeaderVar {
  HeaderVar(const char* n, const VarValue& v) : name(n), fresh(v), value(v) {}
  const char* name;
  VarValue fresh;
  VarValue value;
};

VarValue shortValue(short s) {
  VarValue v;
  v.s = s;
  return v;
}

VarValue realValue(double r) {
  VarValue v;
  v.type = RTREAL;
  v.r = r;
  return v;
}

VarValue pointValue(double x, double y, double z) {
  VarValue v;
  v.type = RT3DPOINT;
  v.p[0] = x;
  v.p[1] = y;
  v.p[2] = z;
  return v;
}

// Made once and never grown, so that its entries stay where they are.
std::vector<HeaderVar>& table() {
  static std::vector<HeaderVar>& t = *new std::vector<HeaderVar>{
      // outlives static destruction
      {"ANGBASE", realValue(0.0)},     {"ANGDIR", shortValue(0)},   {"AUNITS", shortValue(0)},
      {"AUPREC", shortValue(0)},       {"DIMZIN", shortValue(0)},   {"EXTMAX", pointValue(12, 9, 0)},
      {"EXTMIN", pointValue(0, 0, 0)}, {"INSUNITS", shortValue(0)}, {"LUNITS", shortValue(2)},
      {"LUPREC", shortValue(4)},       {"PDMODE", shortValue(0)},   {"TILEMODE", shortValue(1)},
      {"UNITMODE", shortValue(0)},
  };
  return t;
}

}  // namespace

VarValue* headerVar(std::string_view name) {
  for (HeaderVar& v : table())
    if (name == v.name) return &v.value;
  return nullptr;
}

std::vector<std::string> headerVarNames() {
  std::vector<std::string> names;
  for (const HeaderVar& v : table()) names.emplace_back(v.name);
  return names;
}

short headerShort(std::string_view name, short fallback) {
  const VarValue* v = headerVar(name);
  return v && v->type == RTSHORT ? v->s : fallback;
}

void setHeaderShort(std::string_view name, short value) {
  if (VarValue* v = headerVar(name)) {
    v->type = RTSHORT;
    v->s = value;
  }
}

void setHeaderReal(std::string_view name, double value) {
  if (VarValue* v = headerVar(name)) {
    v->type = RTREAL;
    v->r = value;
  }
}

void resetHeaderVars() {
  for (HeaderVar& v : table()) v.value = v.fresh;
}

}  // namespace sim::db
