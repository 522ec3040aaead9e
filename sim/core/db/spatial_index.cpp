// The R-tree behind picking (Boost.Geometry, quadratic splitting).
#include "sim/core/db/spatial_index.h"

// Boost.Geometry still includes a header Boost deprecated; nothing to tell.
#define BOOST_ALLOW_DEPRECATED_HEADERS
#include <algorithm>
#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>
#include <boost/iterator/function_output_iterator.hpp>
#include <vector>

#include "sim/platform/system.h"

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

namespace sim::db {

typedef bg::model::point<double, 2, bg::cs::cartesian> GPoint;
typedef bg::model::box<GPoint> GBox;
typedef std::pair<GBox, uint32_t> Entry;

struct SpatialIndex::Tree {
  bgi::rtree<Entry, bgi::quadratic<16>> tree;
  std::vector<Entry> staged;
};

namespace {
GBox toBox(const Box2& b) { return GBox(GPoint(b.minX, b.minY), GPoint(b.maxX, b.maxY)); }
}  // namespace

SpatialIndex::SpatialIndex() : mTree(std::make_unique<Tree>()) {}
SpatialIndex::~SpatialIndex() = default;

void SpatialIndex::insert(uint32_t id, const Box2& box) { mTree->tree.insert(Entry(toBox(box), id)); }

void SpatialIndex::stage(uint32_t id, const Box2& box) { mTree->staged.emplace_back(toBox(box), id); }

void SpatialIndex::reserveStaged(size_t more) {
  auto& s = mTree->staged;
  s.reserve(s.size() + more);
  sim::platform::adviseFilledWhole(s.data(), s.capacity() * sizeof(Entry));
}

void SpatialIndex::unstage(uint32_t id) {
  auto& s = mTree->staged;
  s.erase(std::remove_if(s.begin(), s.end(), [&](const Entry& e) { return e.second == id; }), s.end());
}

bool SpatialIndex::hasStaged() const { return !mTree->staged.empty(); }

void SpatialIndex::insertStaged() {
  std::vector<Entry> staged;
  staged.swap(mTree->staged);
  if (mTree->tree.empty())
    mTree->tree = bgi::rtree<Entry, bgi::quadratic<16>>(staged);  // the packing constructor
  else
    mTree->tree.insert(staged.begin(), staged.end());
}

bool SpatialIndex::remove(uint32_t id, const Box2& box) { return mTree->tree.remove(Entry(toBox(box), id)) == 1; }

bool SpatialIndex::removeAnywhere(uint32_t id) {
  for (const Entry& e : mTree->tree)
    if (e.second == id) {
      Entry copy = e;
      return mTree->tree.remove(copy) == 1;
    }
  return false;
}

// Each entry handed over as the walk meets it: no list of them made first.
void SpatialIndex::query(const Box2& box, FunctionRef<void(uint32_t)> visit) const {
  mTree->tree.query(bgi::intersects(toBox(box)),
                    boost::make_function_output_iterator([&](const Entry& e) { visit(e.second); }));
}

// Incremental, so that the walk ends where the visit does: a pick square of
// a view zoomed far out meets thousands of entries, and the first often
// answers.
void SpatialIndex::queryUntil(const Box2& box, FunctionRef<bool(uint32_t)> visit) const {
  for (auto it = mTree->tree.qbegin(bgi::intersects(toBox(box))); it != mTree->tree.qend(); ++it)
    if (!visit(it->second)) return;
}

size_t SpatialIndex::size() const { return mTree->tree.size(); }
void SpatialIndex::clear() {
  mTree->tree.clear();
  std::vector<Entry>().swap(mTree->staged);
}

}  // namespace sim::db
