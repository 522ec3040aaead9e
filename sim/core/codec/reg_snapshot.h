// A registry held in memory: what a .reg file holds, or a copy of the
// trees of a store. The editor keeps one of the registry as it loaded or
// last saved it, so that a save can tell what its session changed since
// (changesBetween) and merge just that into the file as another editor may
// have left it meanwhile (read it, apply the changes, write it).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/hostapi.h"
#include "sim/core/codec/reg_text.h"

namespace sim::codec {

class HOSTAPI RegSnapshot : public RegTreeReader {
 public:
  RegSnapshot();
  ~RegSnapshot() override;
  RegSnapshot(const RegSnapshot& other);
  RegSnapshot& operator=(const RegSnapshot& other);
  RegSnapshot(RegSnapshot&&) noexcept;
  RegSnapshot& operator=(RegSnapshot&&) noexcept;

  // Carries out the changes in their order, as the registry would: a key is
  // made with every missing level above it (a value's key too), a name
  // already there keeps its spelling, and deleting what is not there does
  // nothing.
  void apply(const std::vector<RegChange>& changes);
  // The subtrees of a store, and the keys above them without their values.
  static RegSnapshot of(RegTreeReader& store, const std::vector<RegSubtree>& subtrees);

  bool exists(RegRoot root, const std::string& path) override;
  std::vector<std::string> subkeys(RegRoot root, const std::string& path) override;
  std::vector<RegEntry> values(RegRoot root, const std::string& path) override;

  struct Node;
  const Node& root(RegRoot which) const { return *mRoots[which == RegRoot::CurrentUser ? 0 : 1]; }

 private:
  const Node* find(RegRoot root, const std::string& path) const;
  Node& make(RegRoot root, const std::string& path);

  std::unique_ptr<Node> mRoots[2];
  // The key found or made last: a file's changes come key by key.
  struct Last {
    RegRoot root = RegRoot::CurrentUser;
    std::string path;
    Node* node = nullptr;
  };
  mutable Last mLast;
};

// What turns `from` into `to`: keys deleted (the topmost of each deleted
// subtree), keys made, values set and values deleted, each key made before
// what lies below it. Empty when they hold the same keys and values (names compared
// without regard to case, values by type and bytes).
HOSTAPI std::vector<RegChange> changesBetween(const RegSnapshot& from, const RegSnapshot& to);

}  // namespace sim::codec
