// The selection guard and the short system-variable helpers.
#include "describe/selection_guard.h"

#include <cstdlib>
#include <string>

#include "resources/texts.h"
#include "shell/state.h"

namespace {

// The guard loads its names each time it needs them.
std::string guardText(TextId id) { return loadTextForLanguage(id, moduleInstance, 0); }

// The set name held in the first buffer of a list, or none.
const long* firstSetName(const resbuf* list) { return list ? list->resval.rlname : nullptr; }

}  // namespace

void releaseSetList(resbuf*& list) {
  if (!list) return;
  for (resbuf* rb = list; rb; rb = rb->rbnext)
    if (rb->restype == RTPICKS) ads_ssfree(rb->resval.rlname);
  ads_relrb(list);
  list = nullptr;
}

int getShortVar(const char* name) {
  resbuf rb{};
  if (ads_getvar(name, &rb) != RTNORM) return -1;
  short value = rb.resval.rint;
  // A text value is a copy for the caller.
  if (rb.restype == RTSTR) std::free(rb.resval.rstring);
  return value;
}

bool setShortVar(const char* name, int value) {
  resbuf rb{};
  rb.restype = RTSHORT;
  rb.resval.rint = short(value);
  return ads_setvar(name, &rb) == RTNORM;
}

SelectionGuard::SelectionGuard()
    : gripSet(nullptr), pickfirstSet(nullptr), hasPreviousSet(false), previousSet{0, 0}, skipRestore(false) {
  ads_ssgetfirst(&gripSet, &pickfirstSet);
  for (resbuf** list : {&gripSet, &pickfirstSet})
    if (*list && (*list)->restype == RTNONE) {
      ads_relrb(*list);
      *list = nullptr;
    }
  hasPreviousSet = ads_ssget("_P", nullptr, nullptr, nullptr, previousSet) == RTNORM;
}

SelectionGuard::~SelectionGuard() {
  if (hasPreviousSet) {
    if (!skipRestore && !isPeekInProgress()) restore();
    ads_ssfree(previousSet);
  }
  releaseSetList(gripSet);
  releaseSetList(pickfirstSet);
}

void SelectionGuard::restore() {
  std::string grips = guardText(TextId::kGripsVariable);
  std::string highlight = guardText(TextId::kHighlightVariable);
  int savedGrips = getShortVar(grips.c_str());
  int savedHighlight = getShortVar(highlight.c_str());
  setShortVar(grips.c_str(), 0);
  setShortVar(highlight.c_str(), 0);

  // Selecting the saved set again through pickfirst makes it the previous
  // set once more. The reselection may be a new set, which the guard then
  // keeps instead; the old one is freed, or it would stay open for good, but
  // only once it is no longer the pickfirst set. An editor may also answer
  // with the saved set's own name: that set is freed once, at the end.
  ads_sssetfirst(previousSet, nullptr);
  ads_name replaced = {previousSet[0], previousSet[1]};
  bool renamed = false;
  ads_name reselected;
  if (ads_ssget("_I", nullptr, nullptr, nullptr, reselected) == RTNORM &&
      (reselected[0] != previousSet[0] || reselected[1] != previousSet[1])) {
    previousSet[0] = reselected[0];
    previousSet[1] = reselected[1];
    renamed = true;
  }

  setShortVar(grips.c_str(), savedGrips);
  setShortVar(highlight.c_str(), savedHighlight);
  ads_sssetfirst(firstSetName(pickfirstSet), firstSetName(gripSet));
  if (renamed) ads_ssfree(replaced);
  if (gripSet || pickfirstSet) refreshGrips();
}

// Makes and deletes an invisible point at the drawing's lower corner, which
// has the editor show the restored grips; the drawing ends unchanged.
void SelectionGuard::refreshGrips() {
  std::string extmin = guardText(TextId::kExtminVariable);
  resbuf corner{};
  if (ads_getvar(extmin.c_str(), &corner) != RTNORM) return;
  std::string pointType = guardText(TextId::kPointEntityType);
  std::string pdmode = guardText(TextId::kPdmodeVariable);

  resbuf where{};
  where.restype = 10;
  where.resval.rpoint[X] = corner.resval.rpoint[X];
  where.resval.rpoint[Y] = corner.resval.rpoint[Y];
  where.resval.rpoint[Z] = corner.resval.rpoint[Z];
  resbuf invisible{};
  invisible.restype = 60;
  invisible.resval.rint = 1;
  invisible.rbnext = &where;
  resbuf type{};
  type.restype = 0;
  type.resval.rstring = const_cast<char*>(pointType.c_str());
  type.rbnext = &invisible;

  int savedPdmode = getShortVar(pdmode.c_str());
  setShortVar(pdmode.c_str(), 0);
  ads_name last;
  if (ads_entmake(&type) == RTNORM && ads_entlast(last) == RTNORM) ads_entdel(last);
  setShortVar(pdmode.c_str(), savedPdmode);
}
