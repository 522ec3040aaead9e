// Selection in the substitute editor: ads_ssget at a point (nested or not),
// of the previous, implied or whole set; the selection-set queries; grips
// and pickfirst; and making and deleting entities by name.
//
// Every selection that finds something becomes the previous set; one that
// finds nothing changes nothing. Only ads_sssetfirst changes the pickfirst
// and gripped sets: it takes the pickfirst set as its first argument and the
// set to grip only as its second.
#include "sim/core/editor/selection.h"
#include "sim/core/codec/case_fold.h"
#include "sim/core/codec/codepage.h"

#include <cctype>
#include <cstring>
#include <map>

#include "sim/core/db/database.h"
#include "sim/core/editor/editor.h"
#include "sim/core/editor/sysvars.h"
#include "sim/core/editor/view.h"
#include "sim/core/world.h"

namespace sim::editor {
namespace {

// How one member came into its set.
struct Member {
  AcDbObjectId id;                 // the entity of the drawing (a reference for nested picks)
  bool picked = false;             // selected at a point
  AcGePoint3d point;               // the pick point, world
  std::vector<AcDbObjectId> path;  // nested: references passed through, innermost entity last
};

struct SelectionState {
  std::map<long, std::vector<Member>> sets;
  long nextSet = 1;
  std::vector<AcDbObjectId> previous;
  std::vector<AcDbObjectId> pickfirst;
  std::vector<AcDbObjectId> grips;
  // Set by a test: "_I" answers the set that ads_sssetfirst made the
  // pickfirst set, by its own name, instead of a new set.
  bool impliedKeepsName = false;
  long pickfirstName = 0;  // 0: the pickfirst set came from no open set
};

SelectionState& ss() {
  static SelectionState& s = *new SelectionState();  // outlives static destruction
  return s;
}

[[maybe_unused]] const bool registered =
    (onReset([] { ss() = SelectionState(); }), onDrawingReset([] { ss() = SelectionState(); }), true);

// Selection-set names carry this mark in their second long.
constexpr long kSetMark = 0x55e7;

std::vector<AcDbObjectId> live(const std::vector<AcDbObjectId>& ids) {
  std::vector<AcDbObjectId> out;
  for (AcDbObjectId id : ids)
    if (db::ObjectCore* o = db::find(id); o && !o->mErased) out.push_back(id);
  return out;
}

std::vector<Member>* setOf(const ads_name name) {
  if (!name || name[1] != kSetMark) return nullptr;
  auto it = ss().sets.find(name[0]);
  return it == ss().sets.end() ? nullptr : &it->second;
}

// A new counted set; false when the editor has no room for another.
bool newSet(std::vector<Member> members, ads_name out) {
  if (ss().sets.size() >= size_t(kMaxSelectionSets)) return false;
  long n = ss().nextSet++;
  ss().sets[n] = std::move(members);
  out[0] = n;
  out[1] = kSetMark;
  acquire(Res::SelectionSet);
  return true;
}

std::vector<Member> plainMembers(const std::vector<AcDbObjectId>& ids) {
  std::vector<Member> m;
  m.reserve(ids.size());
  for (AcDbObjectId id : ids) m.push_back(Member{id, false, AcGePoint3d(), {}});
  return m;
}

std::vector<AcDbObjectId> idsOf(const std::vector<Member>& members) {
  std::vector<AcDbObjectId> ids;
  ids.reserve(members.size());
  for (const auto& m : members) ids.push_back(m.id);
  return ids;
}

std::string option(const char* str) {
  std::string s = str ? str : "";
  if (!s.empty() && s[0] == '_') s.erase(0, 1);
  return codec::foldUpper(codec::kAnsiCodePage, s);
}

resbuf* node(short type) {
  resbuf tmp{};
  tmp.restype = type;
  return rb::copyChain(&tmp);
}

void append(resbuf**& tail, resbuf* n) {
  *tail = n;
  tail = &n->rbnext;
}

resbuf* nameNode(AcDbObjectId id) {
  resbuf* n = node(RTENAME);
  db::nameOf(id, n->resval.rlname);
  return n;
}

resbuf* shortNode(short v) {
  resbuf* n = node(RTSHORT);
  n->resval.rint = v;
  return n;
}

resbuf* pointNode(const AcGePoint3d& p) {
  resbuf* n = node(RT3DPOINT);
  n->resval.rpoint[0] = p.x;
  n->resval.rpoint[1] = p.y;
  n->resval.rpoint[2] = p.z;
  return n;
}

// The selection record of one member. A pick:
//   0 (  1 1  2 entity  3 0  4 ( 5 0  6 point 7 )
// and, when the pick reached into references,
//   8 ( 9 depth 10 point-in-block 11 innermost entity 12... references, innermost first )
// then the closing ). Other members: ( 0 entity 0 ).
resbuf* selectionRecord(const Member& m) {
  resbuf* head = nullptr;
  resbuf** tail = &head;
  append(tail, node(RTLB));
  append(tail, shortNode(m.picked ? 1 : 0));
  append(tail, nameNode(m.id));
  append(tail, shortNode(0));
  if (m.picked) {
    append(tail, node(RTLB));
    append(tail, shortNode(0));
    append(tail, pointNode(m.point));
    append(tail, node(RTLE));
    if (m.path.size() > 1) {
      AcGeMatrix3d toBlock;
      for (size_t i = 0; i + 1 < m.path.size(); ++i)
        if (auto* ref = dynamic_cast<AcDbBlockReference*>(db::find(m.path[i])->host()))
          toBlock = toBlock * ref->blockTransform();
      AcGePoint3d inner = m.point;
      inner.transformBy(toBlock.inverse());
      append(tail, node(RTLB));
      append(tail, shortNode(short(m.path.size() - 1)));
      append(tail, pointNode(inner));
      append(tail, nameNode(m.path.back()));
      for (size_t i = m.path.size() - 1; i > 0; --i) append(tail, nameNode(m.path[i - 1]));
      append(tail, node(RTLE));
    }
  }
  append(tail, node(RTLE));
  return head;
}

int pickAtPoint(const void* pt1, bool nested, ads_name ss_) {
  const double* p = static_cast<const double*>(pt1);
  AcGePoint3d world(p[X], p[Y], p[Z]);
  world.transformBy(ucsToWorld());
  db::PickQuery q;
  q.x = world.x;
  q.y = world.y;
  q.half = varShort("PICKBOX", 3) * worldPerPixel();
  std::vector<AcDbObjectId> path;
  AcDbObjectId id = db::pickAt(q, nested, &path);
  if (id.isNull()) return RTERROR;
  Member m{id, true, AcGePoint3d(q.x, q.y, world.z), nested ? path : std::vector<AcDbObjectId>{}};
  if (!newSet({m}, ss_)) return RTERROR;
  ss().previous = {id};
  return RTNORM;
}

int selectIds(const std::vector<AcDbObjectId>& ids, ads_name out) {
  std::vector<AcDbObjectId> l = live(ids);
  if (l.empty() || !newSet(plainMembers(l), out)) return RTERROR;
  ss().previous = l;
  return RTNORM;
}

// One chain of ads_ssgetfirst: a new set of the entities, or RTNONE.
resbuf* firstChain(const std::vector<AcDbObjectId>& ids) {
  std::vector<AcDbObjectId> l = live(ids);
  if (l.empty()) return rb::handOut(node(RTNONE));
  resbuf* rb = node(RTPICKS);
  if (!newSet(plainMembers(l), rb->resval.rlname)) {
    rb->restype = RTNONE;
    std::memset(&rb->resval, 0, sizeof rb->resval);
  }
  return rb::handOut(rb);
}

}  // namespace

std::vector<AcDbObjectId> previousSelection() { return live(ss().previous); }
void setPreviousSelection(const std::vector<AcDbObjectId>& ids) { ss().previous = ids; }
std::vector<AcDbObjectId> pickfirstSelection() { return live(ss().pickfirst); }
void setPickfirstSelection(const std::vector<AcDbObjectId>& ids) {
  ss().pickfirst = ids;
  ss().pickfirstName = 0;
}
void setImpliedSelectionKeepsName(bool keeps) { ss().impliedKeepsName = keeps; }
std::vector<AcDbObjectId> gripSelection() { return live(ss().grips); }
void setGripSelection(const std::vector<AcDbObjectId>& ids) { ss().grips = ids; }
size_t openSelectionSets() { return ss().sets.size(); }

}  // namespace sim::editor

using namespace sim;
using namespace sim::editor;

extern "C" {

int ads_ssget(const char* str, const void* pt1, const void* pt2, const resbuf* filter, ads_name ssOut) {
  std::string opt = option(str);
  if (recordingCalls()) logCall("ads_ssget " + (str ? std::string(str) : std::string("-")) + (pt1 ? " point" : ""));
  if (!ssOut || shouldFail("ads_ssget")) return RTERROR;
  // The substitute has no filters and no second corner.
  if (filter || pt2) return RTERROR;
  if (opt.empty() && pt1) return pickAtPoint(pt1, false, ssOut);
  if (opt == ":N" && pt1) return pickAtPoint(pt1, true, ssOut);
  if (pt1) return RTERROR;
  if (opt == "P") return selectIds(ss().previous, ssOut);
  if (opt == "I" && ss().impliedKeepsName && ss().sets.count(ss().pickfirstName)) {
    std::vector<AcDbObjectId> l = live(ss().pickfirst);
    if (l.empty()) return RTERROR;
    ss().previous = l;
    ssOut[0] = ss().pickfirstName;
    ssOut[1] = kSetMark;
    return RTNORM;
  }
  if (opt == "I") return selectIds(ss().pickfirst, ssOut);
  if (opt == "X") {
    std::vector<AcDbObjectId> all = db::blockEntities(db::modelSpace());
    std::vector<AcDbObjectId> paper = db::blockEntities(db::paperSpace());
    all.insert(all.end(), paper.begin(), paper.end());
    return selectIds(all, ssOut);
  }
  // Asking the user: nobody answers in the substitute.
  return RTERROR;
}

int ads_ssfree(const ads_name sname) {
  logCall("ads_ssfree");
  if (!setOf(sname)) {
    // Counted all the same: a set freed twice leaves the count below zero.
    release(Res::SelectionSet);
    return RTERROR;
  }
  ss().sets.erase(sname[0]);
  release(Res::SelectionSet);
  return RTNORM;
}

int ads_sslength(const ads_name sname, long* len) {
  std::vector<Member>* s = setOf(sname);
  if (!s || !len) return RTERROR;
  *len = long(s->size());
  return RTNORM;
}

int ads_ssname(const ads_name sname, long i, ads_name entres) {
  logCall("ads_ssname");
  std::vector<Member>* s = setOf(sname);
  if (!s || !entres || i < 0 || size_t(i) >= s->size()) return RTERROR;
  db::nameOf((*s)[size_t(i)].id, entres);
  return RTNORM;
}

int ads_ssnamex(resbuf** rbpp, const ads_name sname, const long i) {
  logCall("ads_ssnamex");
  std::vector<Member>* s = setOf(sname);
  if (!s || !rbpp || i < 0 || size_t(i) >= s->size()) return RTERROR;
  *rbpp = rb::handOut(selectionRecord((*s)[size_t(i)]));
  return RTNORM;
}

int ads_ssgetfirst(resbuf** gset, resbuf** pset) {
  logCall("ads_ssgetfirst");
  if (gset) *gset = firstChain(ss().grips);
  if (pset) *pset = firstChain(ss().pickfirst);
  return RTNORM;
}

int ads_sssetfirst(const ads_name pset, const ads_name gset) {
  logCall("ads_sssetfirst");
  std::vector<Member>* p = pset ? setOf(pset) : nullptr;
  std::vector<Member>* g = gset ? setOf(gset) : nullptr;
  if ((pset && !p) || (gset && !g)) return RTERROR;
  ss().pickfirst = p ? idsOf(*p) : std::vector<AcDbObjectId>();
  ss().pickfirstName = p ? pset[0] : 0;
  ss().grips = g ? idsOf(*g) : std::vector<AcDbObjectId>();
  return RTNORM;
}

int ads_entmake(const resbuf* ent) {
  std::string type = ent && ent->restype == 0 && ent->resval.rstring ? ent->resval.rstring : "";
  if (recordingCalls()) logCall("ads_entmake " + type);
  if (shouldFail("ads_entmake")) return RTERROR;
  db::EntmakeFn make = db::entmakeFor(type);
  if (!make || !ent) return RTREJ;
  db::EntityProps props;
  const resbuf* groups = ent->rbnext;
  if (const resbuf* rb = db::findGroup(groups, 8); rb && rb->resval.rstring) props.layer = rb->resval.rstring;
  if (const resbuf* rb = db::findGroup(groups, 6); rb && rb->resval.rstring) props.linetype = rb->resval.rstring;
  if (const resbuf* rb = db::findGroup(groups, 62)) props.color = rb->resval.rint;
  if (const resbuf* rb = db::findGroup(groups, 60)) props.invisible = rb->resval.rint != 0;
  if (const resbuf* rb = db::findGroup(groups, 67); rb && rb->resval.rint) props.block = db::paperSpace();
  return make(groups, props).isNull() ? RTREJ : RTNORM;
}

int ads_entlast(ads_name result) {
  logCall("ads_entlast");
  AcDbObjectId id = db::lastEntity();
  if (!result || id.isNull()) return RTERROR;
  db::nameOf(id, result);
  return RTNORM;
}

// Deletes a live entity of a layout, or brings back a deleted one.
int ads_entdel(const ads_name ent) {
  logCall("ads_entdel");
  AcDbObjectId id = db::idOfName(ent);
  db::EntityCore* e = db::findEntity(id);
  if (!e || (e->mOwner != db::modelSpace() && e->mOwner != db::paperSpace()) || db::openForWrite(id)) return RTERROR;
  db::setErased(id, !e->mErased);
  return RTNORM;
}

}  // extern "C"
