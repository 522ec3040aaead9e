// What both old-style polyline kinds share: a list of vertex objects and
// the iterator over it.
#pragma once

#include <vector>

#include "sim/core/db/database.h"

namespace sim::db {

// The vertex list of a polyline (its vertices are objects of their own).
class HOSTAPI VertexOwner {
 public:
  virtual ~VertexOwner();
  std::vector<AcDbObjectId> mVertices;
};

// Walks a polyline's vertex list; counted as an iterator until deleted.
class HOSTAPI VertexIterator : public AcDbObjectIterator, public AcDbObjectIteratorAnswers {
 public:
  explicit VertexIterator(AcDbObjectId polyline);
  ~VertexIterator() override;
  void start(bool atEnd) override;
  bool done() const override;
  void step(bool backwards, bool skipErased) override;
  AcDbObjectId objectId() const override;

 private:
  const std::vector<AcDbObjectId>* list() const;
  void settle(bool backwards);
  AcDbObjectId mPolyline;
  long mPos = 0;
};

// A new iterator for ObjectARX's vertexIterator(), or null when the
// "vertexIterator" fault is armed.
HOSTAPI AcDbObjectIterator* newVertexIterator(AcDbObjectId polyline);

}  // namespace sim::db
