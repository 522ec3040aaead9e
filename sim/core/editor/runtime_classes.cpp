// The editor's runtime class system: the root object and class
// descriptors, with the dictionary's and the command stack's descriptors.
// It needs nothing but the host's declarations, so the ABI test host
// (tests/abi) takes it as it is.
#include "host/acrx.h"

AcRxObject::AcRxObject() = default;
AcRxObject::~AcRxObject() = default;

AcRxClass* AcRxObject::desc() {
  static AcRxClass cls("AcRxObject", "", nullptr);
  return &cls;
}
AcRxClass* AcRxObject::isA() const { return desc(); }
// The substitute's objects are neither copied nor compared.
AcRxObject* AcRxObject::clone() const { return nullptr; }
Acad::ErrorStatus AcRxObject::copyFrom(const AcRxObject*) { return Acad::eNotApplicable; }
Adesk::Boolean AcRxObject::isEqualTo(const AcRxObject* other) const { return other == this; }
AcRx::Ordering AcRxObject::comparedTo(const AcRxObject*) const { return AcRx::kNotOrderable; }

AcRxClass::AcRxClass(const char* name, const char* dxfName, AcRxClass* parent)
    : mName(name), mDxfName(dxfName), mParent(parent) {}
AcRxClass::~AcRxClass() = default;
AcRxClass* AcRxClass::desc() {
  static AcRxClass cls("AcRxClass", "", AcRxObject::desc());
  return &cls;
}
AcRxClass* AcRxClass::isA() const { return desc(); }
const char* AcRxClass::name() const { return mName; }
const char* AcRxClass::dxfName() const { return mDxfName; }
AcRxClass* AcRxClass::myParent() const { return mParent; }
Adesk::Boolean AcRxClass::isDerivedFrom(const AcRxClass* other) const {
  for (const AcRxClass* c = this; c; c = c->mParent)
    if (c == other) return Adesk::kTrue;
  return Adesk::kFalse;
}

AcRxClass* AcRxDictionary::desc() {
  static AcRxClass cls("AcRxDictionary", "", AcRxObject::desc());
  return &cls;
}
AcRxClass* AcEdCommandStack::desc() {
  static AcRxClass cls("AcEdCommandStack", "", AcRxObject::desc());
  return &cls;
}
