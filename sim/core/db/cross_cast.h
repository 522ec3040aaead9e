// Casts between the bases of the database's objects (a host class, its
// core, its answers), remembered by the object's class. Each object is one
// class with each of these bases once, so where one base lies from another
// depends on the class alone: the first cast of a class is a dynamic_cast,
// the rest one table look-up. A dynamic_cast across the bases walks the
// class's whole hierarchy, comparing type names, and every host member and
// property the module reads went through one.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

namespace sim::db {

namespace cross_cast_detail {

// Where `To` lies from `From` in each class met so far (or that it lies
// nowhere): an open table whose slots, once filled, never change, so that
// reading needs no lock.
template <class To, class From>
class Offsets {
 public:
  static constexpr std::ptrdiff_t kNone = PTRDIFF_MIN;
  // The offset for this class, or false when the class is not known yet.
  bool find(const std::type_info* type, std::ptrdiff_t& offset) const {
    for (size_t i = start(type), n = 0; n < kSlots; i = (i + 1) % kSlots, ++n) {
      const std::type_info* t = mSlots[i].type.load(std::memory_order_acquire);
      if (!t) return false;
      if (t == type) {
        offset = mSlots[i].offset.load(std::memory_order_relaxed);
        return true;
      }
    }
    return false;
  }
  // Remembers a class's offset; a full table remembers no more.
  void add(const std::type_info* type, std::ptrdiff_t offset) {
    // One adder at a time (a flag, not a mutex: the Windows build's runtime
    // has none); adding is rare, once per class.
    while (mAdding.test_and_set(std::memory_order_acquire)) {
    }
    for (size_t i = start(type), n = 0; n < kSlots; i = (i + 1) % kSlots, ++n) {
      const std::type_info* t = mSlots[i].type.load(std::memory_order_relaxed);
      if (t == type) break;
      if (t) continue;
      mSlots[i].offset.store(offset, std::memory_order_relaxed);
      mSlots[i].type.store(type, std::memory_order_release);
      break;
    }
    mAdding.clear(std::memory_order_release);
  }

 private:
  static constexpr size_t kSlots = 128;
  static size_t start(const std::type_info* type) {
    return size_t((reinterpret_cast<uintptr_t>(type) >> 4) * 0x9E3779B97F4A7C15ull >> 32) % kSlots;
  }
  struct Slot {
    std::atomic<const std::type_info*> type{nullptr};
    std::atomic<std::ptrdiff_t> offset{0};
  };
  Slot mSlots[kSlots];
  std::atomic_flag mAdding = ATOMIC_FLAG_INIT;
};

template <class To, class From>
Offsets<To, From>& offsets() {
  static Offsets<To, From> table;
  return table;
}

}  // namespace cross_cast_detail

// dynamic_cast<To*>(object), for a database object's bases.
template <class To, class From>
To* crossCast(From* object) {
  if (!object) return nullptr;
  using Table = cross_cast_detail::Offsets<std::remove_cv_t<To>, std::remove_cv_t<From>>;
  Table& table = cross_cast_detail::offsets<std::remove_cv_t<To>, std::remove_cv_t<From>>();
  const std::type_info* type = &typeid(*object);
  std::ptrdiff_t offset = 0;
  if (!table.find(type, offset)) {
    To* to = dynamic_cast<To*>(object);
    offset = to ? reinterpret_cast<const char*>(to) - reinterpret_cast<const char*>(object) : Table::kNone;
    table.add(type, offset);
    return to;
  }
  if (offset == Table::kNone) return nullptr;
  // The cast's own answer for this class, as remembered.
  return reinterpret_cast<To*>(const_cast<char*>(reinterpret_cast<const char*>(object)) + offset);
}

// dynamic_cast<To&>(object), which fails as that does.
template <class To, class From>
To& crossCastRef(From& object) {
  if (To* to = crossCast<To>(&object)) return *to;
  return dynamic_cast<To&>(object);
}

}  // namespace sim::db
