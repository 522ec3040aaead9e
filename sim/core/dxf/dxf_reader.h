// Reading a DXF drawing (R12 to R2018, ASCII or binary) into the substitute
// drawing database: header variables, tables, block definitions, extended
// data, model space and the paper-space layouts. The file is checked as it
// is read and a faulty one is refused with the line of the fault (the byte
// offset in a binary file).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "host/acdb.h"
#include "sim/core/codec/input_fault.h"

namespace sim::dxf {

// One entity as the file gave it.
struct ReadEntity {
  AcDbObjectId id;
  std::string handle;  // the file's handle, or the drawing's own when the file has none
  std::string type;    // its DXF name
};

// A paper-space layout: its name, the block holding its entities, and its
// viewports in file order.
struct ReadLayout {
  std::string name;
  AcDbObjectId block;
  bool active = false;  // the layout of the drawing's paper space
  std::vector<ReadEntity> viewports;
};

// The entities read, held compactly (a drawing may have millions): each
// one's id and DXF name, and its handle as the file spells it where that is
// not the drawing's own spelling of its handle.
class HOSTAPI EntityList {
 public:
  size_t size() const { return mIds.size(); }
  bool empty() const { return mIds.empty(); }
  ReadEntity operator[](size_t i) const;
  // The file's handle of an entity read (nested ones included), else its
  // handle in the drawing.
  std::string handleOf(AcDbObjectId id) const;

  class Iterator {
   public:
    Iterator(const EntityList* list, size_t i) : mList(list), mIndex(i) {}
    ReadEntity operator*() const { return (*mList)[mIndex]; }
    Iterator& operator++() {
      ++mIndex;
      return *this;
    }
    bool operator!=(const Iterator& o) const { return mIndex != o.mIndex; }

   private:
    const EntityList* mList;
    size_t mIndex;
  };
  Iterator begin() const { return Iterator(this, 0); }
  Iterator end() const { return Iterator(this, size()); }

  // Appends an entity (or a place for one made later); answers its place.
  size_t add(AcDbObjectId id, std::string_view type);
  // Room for `more` entities.
  void reserve(size_t more) {
    mIds.reserve(mIds.size() + more);
    mTypes.reserve(mTypes.size() + more);
  }
  void set(size_t place, AcDbObjectId id) { mIds[place] = id; }
  // Notes the file's spelling of an entity's handle when the drawing
  // spells it otherwise.
  void noteHandle(AcDbObjectId id, const std::string& handle);

 private:
  std::vector<AcDbObjectId> mIds;
  std::vector<uint32_t> mTypes;  // index into mTypeNames
  std::vector<std::string> mTypeNames;
  std::unordered_map<std::string, uint32_t> mTypeIndex;
  std::unordered_map<intptr_t, std::string> mHandles;
};

// A file read: its fault, when it was refused (`binary` is said either
// way), and what it holds.
struct ReadResult : Fault {
  bool ok = false;
  std::string version;              // $ACADVER, or "" when the file has no header
  EntityList model;                 // model-space entities in file order
  std::vector<ReadLayout> layouts;  // paper-space layouts in tab order
  // What the drawing holds that the editor will not show, each said once
  // (the editor writes them on standard error).
  std::vector<std::string> warnings;

  // The file's handle of every entity read (nested ones included); the
  // drawing's handle of any other.
  std::string handleOf(AcDbObjectId id) const { return model.handleOf(id); }
  // The fault told as in the file at `path` (see Fault::describe).
  std::string describeFault(const std::string& path) const;
};

// Reads a file into the current drawing, which should be fresh (after
// sim::reset()). On a fault the drawing may hold part of the file.
HOSTAPI ReadResult readDxfFile(const std::string& path);
// The same for DXF text held in memory.
HOSTAPI ReadResult readDxfText(const std::string& text);

}  // namespace sim::dxf
