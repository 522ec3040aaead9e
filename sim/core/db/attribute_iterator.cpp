// The iterator over the attributes attached to a block reference.
#include "sim/core/db/database.h"
#include "sim/core/db/host_answers.h"
#include "sim/core/world.h"

namespace sim::db {
namespace {

// Walks the attributes a reference had when the iterator was made, passing
// over erased ones; counted as an iterator until deleted.
class AttributeIterator : public AcDbObjectIterator, public AcDbObjectIteratorAnswers {
 public:
  explicit AttributeIterator(AcDbObjectId reference) {
    acquire(Res::ObjectIterator);
    if (ObjectCore* o = find(reference)) o->subObjects(mAttributes);
  }
  ~AttributeIterator() override { release(Res::ObjectIterator); }
  void start(bool atEnd) override {
    mPos = atEnd ? long(mAttributes.size()) - 1 : 0;
    settle(atEnd);
  }
  bool done() const override { return mPos < 0 || size_t(mPos) >= mAttributes.size(); }
  void step(bool backwards, bool skipErased) override {
    mPos += backwards ? -1 : 1;
    if (skipErased) settle(backwards);
  }
  AcDbObjectId objectId() const override { return done() ? AcDbObjectId() : mAttributes[size_t(mPos)]; }

 private:
  void settle(bool backwards) {
    while (!done()) {
      ObjectCore* o = find(mAttributes[size_t(mPos)]);
      if (o && !o->mErased) return;
      mPos += backwards ? -1 : 1;
    }
  }
  std::vector<AcDbObjectId> mAttributes;
  long mPos = 0;
};

}  // namespace
}  // namespace sim::db

AcDbObjectIterator* AcDbBlockReference::attributeIterator() const {
  sim::logCall("attributeIterator");
  if (sim::shouldFail("attributeIterator")) return nullptr;
  return new sim::db::AttributeIterator(objectId());
}
