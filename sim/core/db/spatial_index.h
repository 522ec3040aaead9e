// The spatial index of model space: entity boxes in the XY plane in a
// Boost.Geometry R-tree, so that a pick looks at O(log n) candidates.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace sim::db {

// A callable passed down without a copy or an allocation (a std::function
// made of a lambda with a few captures takes one at every pick).
template <class Signature>
class FunctionRef;
template <class R, class... A>
class FunctionRef<R(A...)> {
 public:
  template <class F>
  FunctionRef(const F& f)  // implicit: it stands for the callable passed
      : mObject(&f), mCall([](const void* o, A... a) -> R { return (*static_cast<const F*>(o))(a...); }) {}
  R operator()(A... a) const { return mCall(mObject, a...); }

 private:
  const void* mObject;
  R (*mCall)(const void*, A...);
};

// A box of the XY plane.
struct Box2 {
  double minX, minY, maxX, maxY;
};

// Entity ids (their table index) by box.
class SpatialIndex {
 public:
  SpatialIndex();
  ~SpatialIndex();
  void insert(uint32_t id, const Box2& box);
  // Entries set aside to be inserted all at once by insertStaged(): into an
  // empty index they are packed, which is much faster than one at a time.
  // They are kept in the index's own form, so that packing copies them once.
  void stage(uint32_t id, const Box2& box);
  void unstage(uint32_t id);
  // Room for `more` staged entries.
  void reserveStaged(size_t more);
  bool hasStaged() const;
  void insertStaged();
  // False when no entry with that id and box is there.
  bool remove(uint32_t id, const Box2& box);
  // Removes the entry of an id whatever its box (a slow search).
  bool removeAnywhere(uint32_t id);
  // Calls `visit` for every entry whose box meets `box`.
  void query(const Box2& box, FunctionRef<void(uint32_t)> visit) const;
  // The same until `visit` answers false; the tree is walked no further
  // than that.
  void queryUntil(const Box2& box, FunctionRef<bool(uint32_t)> visit) const;
  size_t size() const;
  void clear();

 private:
  struct Tree;
  std::unique_ptr<Tree> mTree;
};

}  // namespace sim::db
