// describe-all: the cursor rests over a point of every entity of model
// space, and of every viewport of the paper-space layouts, and what the tip
// shows is reported, as JSON Lines or as text.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "host/acdb.h"
#include "host/win32.h"
#include "tools/vistrel-editor/session.h"

namespace vistrel {

// Where the cursor rests for one entity and what it found there.
struct PickPlace {
  bool found = false;     // a point of the entity inside the drawing window
  bool isolated = false;  // no other entity within the pick box there
  POINT pixel{0, 0};      // client pixel of the drawing window
  AcGePoint3d world;      // the world point under that pixel
  // Why nothing was searched ("nothing drawn": no point to try); null when
  // the search ran.
  const char* reason = nullptr;
};

// The point to rest on for an entity of the current view: a pixel whose pick
// box meets this entity and no other, when there is one; else one where the
// pick selects it; else any pixel of it in the window.
PickPlace pickPlaceFor(AcDbObjectId id);
// The same, zooming in on the entity when the view shows no point of it
// alone: the view is left where the point was found. The zoom comes no
// closer than a view `closest` high (0: 1/2000 of the view's height).
PickPlace placeFor(AcDbObjectId id, double closest = 0);

// Moves the cursor there (from a point far enough away that the movement
// counts), lets the hover timer fire, and answers the tip shown, if any.
bool restOver(POINT pixel, TipView& tip);

struct DescribeAllReport {
  size_t entities = 0;    // model-space entities and paper-space viewports
  size_t tips = 0;        // those that showed a tip
  size_t selfTips = 0;    // tips of the entity itself
  size_t isolated = 0;    // rested where no other entity was within the pick box
  size_t outOfReach = 0;  // no pick reaches them: a reason in place of the tip
  double seconds = 0;     // describing, the reading of the drawing not counted
};

// One of `count` even runs of the entities, in order, numbered from 1: the
// reports of the runs one after the other are the report of all of them.
struct DescribeAllPart {
  unsigned index = 1;
  unsigned count = 1;
};

// Describes every entity of the session's drawing (or the one with this
// handle, or those of one part), one JSON object or text block per entity.
// `progress`, when set, gets a bar for long runs. With `jobs` above 1 (0:
// one a processor, up to 8), the entities after the first are described in
// runs by forked copies of this process where the system forks, none with
// fewer than 64 entities, written out in order: the output is what one
// process writes.
DescribeAllReport describeAll(Session& session, std::ostream& out, bool json, std::ostream* progress,
                              const std::string& handle = std::string(), const DescribeAllPart& part = {},
                              unsigned jobs = 1);

// A JSON string literal of text in the editor's code page.
std::string jsonString(const std::string& text);

}  // namespace vistrel
