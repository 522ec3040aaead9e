// The registry in memory, its copies and its differences. Every walk is a
// loop over a list of pending keys, never a recursion: a store may hold
// keys far deeper than a file allows.
#include "sim/core/codec/reg_snapshot.h"

#include <unordered_map>
#include <utility>

#include "sim/core/codec/case_fold.h"
#include "sim/core/codec/codepage.h"

namespace sim::codec {

// Keys and values found by case-blind name in constant time; the text
// writer puts them in order.
struct RegSnapshot::Node {
  std::string name;
  std::unordered_map<std::string, std::unique_ptr<Node>> children;
  std::unordered_map<std::string, RegEntry> values;
};

namespace {

using Node = RegSnapshot::Node;

std::string keyOf(const std::string& name) { return caseBlindKey(kAnsiCodePage, name); }

std::string joined(const std::string& path, const std::string& name) {
  return path.empty() ? name : path + "\\" + name;
}

// The levels of a path; an empty path has none.
std::vector<std::string> levelsOf(const std::string& path) {
  std::vector<std::string> levels;
  if (path.empty()) return levels;
  for (size_t start = 0;;) {
    size_t slash = path.find('\\', start);
    levels.push_back(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
    if (slash == std::string::npos) return levels;
    start = slash + 1;
  }
}

// Takes a tree apart key by key, so that no depth overflows the stack.
void dismantle(std::unique_ptr<Node> top) {
  std::vector<std::unique_ptr<Node>> pending;
  pending.push_back(std::move(top));
  while (!pending.empty()) {
    std::unique_ptr<Node> k = std::move(pending.back());
    pending.pop_back();
    if (!k) continue;
    for (auto& entry : k->children) pending.push_back(std::move(entry.second));
    k->children.clear();
  }
}

std::unique_ptr<Node> copyOf(const Node& top) {
  auto out = std::make_unique<Node>();
  std::vector<std::pair<const Node*, Node*>> pending{{&top, out.get()}};
  while (!pending.empty()) {
    auto [from, to] = pending.back();
    pending.pop_back();
    to->name = from->name;
    to->values = from->values;
    for (const auto& [key, child] : from->children) {
      auto made = std::make_unique<Node>();
      pending.push_back({child.get(), made.get()});
      to->children.emplace(key, std::move(made));
    }
  }
  return out;
}

}  // namespace

RegSnapshot::RegSnapshot() {
  for (auto& r : mRoots) r = std::make_unique<Node>();
  mRoots[0]->name = regRootName(RegRoot::CurrentUser);
  mRoots[1]->name = regRootName(RegRoot::LocalMachine);
}

RegSnapshot::~RegSnapshot() {
  for (auto& r : mRoots) dismantle(std::move(r));
}

RegSnapshot::RegSnapshot(const RegSnapshot& other) {
  for (int i = 0; i < 2; ++i) mRoots[i] = copyOf(*other.mRoots[i]);
}

RegSnapshot& RegSnapshot::operator=(const RegSnapshot& other) {
  if (this == &other) return *this;
  mLast = Last();
  for (int i = 0; i < 2; ++i) {
    dismantle(std::move(mRoots[i]));
    mRoots[i] = copyOf(*other.mRoots[i]);
  }
  return *this;
}

RegSnapshot::RegSnapshot(RegSnapshot&& other) noexcept : RegSnapshot() {
  for (int i = 0; i < 2; ++i) std::swap(mRoots[i], other.mRoots[i]);
  std::swap(mLast, other.mLast);
}

RegSnapshot& RegSnapshot::operator=(RegSnapshot&& other) noexcept {
  for (int i = 0; i < 2; ++i) std::swap(mRoots[i], other.mRoots[i]);
  std::swap(mLast, other.mLast);
  return *this;
}

const Node* RegSnapshot::find(RegRoot root, const std::string& path) const {
  if (mLast.node && mLast.root == root && mLast.path == path) return mLast.node;
  const Node* k = &this->root(root);
  for (size_t start = 0; !path.empty() && start <= path.size();) {
    size_t slash = path.find('\\', start);
    size_t end = slash == std::string::npos ? path.size() : slash;
    auto it = k->children.find(caseBlindKey(kAnsiCodePage, std::string_view(path).substr(start, end - start)));
    if (it == k->children.end()) return nullptr;
    k = it->second.get();
    start = end + 1;
  }
  mLast = Last{root, path, const_cast<Node*>(k)};
  return k;
}

Node& RegSnapshot::make(RegRoot root, const std::string& path) {
  if (mLast.node && mLast.root == root && mLast.path == path) return *mLast.node;
  Node* k = mRoots[root == RegRoot::CurrentUser ? 0 : 1].get();
  for (size_t start = 0; !path.empty() && start <= path.size();) {
    size_t slash = path.find('\\', start);
    size_t end = slash == std::string::npos ? path.size() : slash;
    std::string_view level = std::string_view(path).substr(start, end - start);
    std::unique_ptr<Node>& child = k->children[caseBlindKey(kAnsiCodePage, level)];
    if (!child) {
      child = std::make_unique<Node>();
      child->name = std::string(level);
    }
    k = child.get();
    start = end + 1;
  }
  mLast = Last{root, path, k};
  return *k;
}

void RegSnapshot::apply(const std::vector<RegChange>& changes) {
  for (const RegChange& c : changes) {
    switch (c.kind) {
      case RegChange::CreateKey: make(c.root, c.path); break;
      case RegChange::DeleteKey: {
        std::vector<std::string> levels = levelsOf(c.path);
        if (levels.empty()) break;
        std::string last = levels.back();
        levels.pop_back();
        std::string above;
        for (const std::string& l : levels) above = joined(above, l);
        Node* parent = const_cast<Node*>(find(c.root, above));
        if (!parent) break;
        auto it = parent->children.find(keyOf(last));
        if (it == parent->children.end()) break;
        dismantle(std::move(it->second));
        parent->children.erase(it);
        mLast = Last();
        break;
      }
      case RegChange::SetValue: {
        Node& k = make(c.root, c.path);
        RegEntry& v = k.values[keyOf(c.name)];
        if (v.name.empty()) v.name = c.name;
        v.type = c.type;
        v.data = c.data;
        break;
      }
      case RegChange::DeleteValue:
        if (Node* k = const_cast<Node*>(find(c.root, c.path))) k->values.erase(keyOf(c.name));
        break;
    }
  }
}

RegSnapshot RegSnapshot::of(RegTreeReader& store, const std::vector<RegSubtree>& subtrees) {
  RegSnapshot out;
  for (const RegSubtree& t : subtrees) {
    if (!store.exists(t.root, t.path)) continue;
    // The levels above, as the store spells them.
    Node* k = out.mRoots[t.root == RegRoot::CurrentUser ? 0 : 1].get();
    std::string spelled;
    bool found = true;
    for (const std::string& level : levelsOf(t.path)) {
      std::string name;
      for (const std::string& n : store.subkeys(t.root, spelled))
        if (compareCaseBlind(kAnsiCodePage, n, level) == 0) name = n;
      if (name.empty()) {
        found = false;
        break;
      }
      spelled = joined(spelled, name);
      std::unique_ptr<Node>& child = k->children[keyOf(name)];
      if (!child) {
        child = std::make_unique<Node>();
        child->name = name;
      }
      k = child.get();
    }
    if (!found) continue;
    std::vector<std::pair<std::string, Node*>> pending{{spelled, k}};
    while (!pending.empty()) {
      auto [path, node] = pending.back();
      pending.pop_back();
      for (RegEntry& v : store.values(t.root, path)) {
        std::string key = keyOf(v.name);
        node->values[key] = std::move(v);
      }
      for (const std::string& name : store.subkeys(t.root, path)) {
        std::unique_ptr<Node>& child = node->children[keyOf(name)];
        if (!child) {
          child = std::make_unique<Node>();
          child->name = name;
        }
        pending.push_back({joined(path, name), child.get()});
      }
    }
  }
  return out;
}

bool RegSnapshot::exists(RegRoot root, const std::string& path) { return find(root, path) != nullptr; }

std::vector<std::string> RegSnapshot::subkeys(RegRoot root, const std::string& path) {
  std::vector<std::string> out;
  if (const Node* k = find(root, path))
    for (const auto& [key, child] : k->children) out.push_back(child->name);
  return out;
}

std::vector<RegEntry> RegSnapshot::values(RegRoot root, const std::string& path) {
  std::vector<RegEntry> out;
  if (const Node* k = find(root, path))
    for (const auto& [key, v] : k->values) out.push_back(v);
  return out;
}

std::vector<RegChange> changesBetween(const RegSnapshot& from, const RegSnapshot& to) {
  std::vector<RegChange> out;
  struct Pair {
    RegRoot root;
    std::string path;
    const Node* from;  // null: the key is new
    const Node* to;
  };
  std::vector<Pair> pending;
  for (RegRoot r : {RegRoot::LocalMachine, RegRoot::CurrentUser})
    pending.push_back({r, "", &from.root(r), &to.root(r)});
  while (!pending.empty()) {
    Pair p = std::move(pending.back());
    pending.pop_back();
    for (const auto& [key, v] : p.to->values) {
      const RegEntry* was = nullptr;
      if (p.from) {
        auto it = p.from->values.find(key);
        if (it != p.from->values.end()) was = &it->second;
      }
      if (!was || was->type != v.type || was->data != v.data)
        out.push_back(RegChange{RegChange::SetValue, 0, p.root, p.path, v.name, v.type, v.data});
    }
    if (p.from) {
      for (const auto& [key, v] : p.from->values)
        if (!p.to->values.count(key))
          out.push_back(RegChange{RegChange::DeleteValue, 0, p.root, p.path, v.name, 0, {}});
      for (const auto& [key, child] : p.from->children)
        if (!p.to->children.count(key))
          out.push_back(RegChange{RegChange::DeleteKey, 0, p.root, joined(p.path, child->name), {}, 0, {}});
    }
    for (const auto& [key, child] : p.to->children) {
      const Node* was = nullptr;
      if (p.from) {
        auto f = p.from->children.find(key);
        if (f != p.from->children.end()) was = f->second.get();
      }
      std::string path = joined(p.path, was ? was->name : child->name);
      if (!was) out.push_back(RegChange{RegChange::CreateKey, 0, p.root, path, {}, 0, {}});
      pending.push_back({p.root, path, was, child.get()});
    }
  }
  return out;
}

}  // namespace sim::codec
