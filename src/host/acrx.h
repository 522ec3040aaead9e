// The editor's ObjectARX runtime: application messages, the runtime class
// system, the system registry and the command stack.
#pragma once

#include "host/adesk.h"
#include "host/hostapi.h"

namespace AcRx {
// Fixed to int: the editor may send codes this list does not name, and the
// module must read them as they are.
enum AppMsgCode : int {
  kNullMsg = 0,
  kInitAppMsg = 1,
  kUnloadAppMsg = 2,
  kLoadDwgMsg = 3,
  kUnloadDwgMsg = 4,
  kInvkSubrMsg = 5,
  kCfgMsg = 6,
  kEndMsg = 7,
};
enum AppRetCode {
  kRetOK = 0,
  kRetError = 3,
};
enum Ordering { kLessThan = -1, kEqual = 0, kGreaterThan = 1, kNotOrderable = 2 };
}  // namespace AcRx

namespace Acad {
enum ErrorStatus {
  eOk = 0,
  eNotImplementedYet = 1,
  eNotApplicable = 2,
  eInvalidInput = 3,
  eNotOpenForRead = 4,
  eNotOpenForWrite = 5,
  eWasErased = 6,
  eWasOpenForRead = 7,
  eWasOpenForWrite = 8,
  eWrongObjectType = 9,
  eNullObjectId = 10,
  eKeyNotFound = 11,
  eDuplicateKey = 12,
  eInvalidIndex = 13,
  eDegenerateGeometry = 14,
  eNotThatKindOfClass = 15,
  eWasNotOpen = 16,
  eNullPtr = 17,
  eAlreadyInGroup = 18,
  eGeneralModelingFailure = 19,
};
}  // namespace Acad

class AcRxClass;

// Root of the runtime class system. Its six virtual members, in this
// order, begin the table of every class of the editor; isKindOf is inline,
// answered by isA and the class's isDerivedFrom.
class HOSTAPI AcRxObject {
 public:
  virtual ~AcRxObject();
  static AcRxObject* cast(const AcRxObject* inPtr) { return const_cast<AcRxObject*>(inPtr); }
  static AcRxClass* desc();
  virtual AcRxClass* isA() const;
  inline Adesk::Boolean isKindOf(const AcRxClass* aClass) const;
  virtual AcRxObject* clone() const;
  virtual Acad::ErrorStatus copyFrom(const AcRxObject* other);
  virtual Adesk::Boolean isEqualTo(const AcRxObject* other) const;
  virtual AcRx::Ordering comparedTo(const AcRxObject* other) const;

 protected:
  AcRxObject();
};

// Runtime class descriptor: name, DXF name and parent. The editor makes
// its descriptors itself; the constructor is the substitute editor's.
class HOSTAPI AcRxClass : public AcRxObject {
 public:
  AcRxClass(const char* name, const char* dxfName, AcRxClass* parent);
  ~AcRxClass() override;
  static AcRxClass* desc();
  AcRxClass* isA() const override;
  const char* name() const;
  const char* dxfName() const;
  AcRxClass* myParent() const;
  Adesk::Boolean isDerivedFrom(const AcRxClass* other) const;

 private:
  const char* mName;
  const char* mDxfName;
  AcRxClass* mParent;
};

inline Adesk::Boolean AcRxObject::isKindOf(const AcRxClass* aClass) const { return isA()->isDerivedFrom(aClass); }

// A dictionary of named runtime objects. The editor's class has more
// virtual members (lookups by number, insertion, removal, iteration) whose
// order can't be known here; a module calls only the lookup by name, which
// the editor's command-stack lookup (acedRegCmds) is made of.
class HOSTAPI AcRxDictionary : public AcRxObject {
 public:
  static AcRxClass* desc();
  virtual AcRxObject* at(const char* key) const = 0;
};

typedef void (*AcRxFunctionPtr)(void);

#define ACRX_CMD_MODAL 0x00000000
#define ACRX_CMD_TRANSPARENT 0x00000001
#define ACRX_CMD_USEPICKSET 0x00000002
#define ACRX_CMD_REDRAW 0x00000004

#define ACRX_COMMAND_DOCK "ACAD_REGISTERED_COMMANDS"

class AcEdCommand;
class AcEdCommandIterator;

// The editor's command stack: groups of commands by global and local name.
// Its virtual members in the order of the era's documentation; that this is
// the order of the editor's table can't be checked here.
class HOSTAPI AcEdCommandStack : public AcRxObject {
 public:
  static AcRxClass* desc();
  virtual Acad::ErrorStatus addCommand(const char* cmdGroupName, const char* cmdGlobalName, const char* cmdLocalName,
                                       Adesk::Int32 commandFlags, AcRxFunctionPtr functionAddr) = 0;
  virtual AcEdCommandIterator* iterator() = 0;
  virtual AcEdCommand* lookupGlobalCmd(const char* cmdName) = 0;
  virtual AcEdCommand* lookupLocalCmd(const char* cmdName) = 0;
  virtual Acad::ErrorStatus popGroupToTop(const char* groupName) = 0;
  virtual Acad::ErrorStatus removeCmd(const char* cmdGroupName, const char* cmdGlobalName) = 0;
  virtual Acad::ErrorStatus removeGroup(const char* groupName) = 0;
};

// The three functions every module exports, as the editor calls them.
typedef AcRx::AppRetCode (*AcrxEntryPointFn)(AcRx::AppMsgCode msg, void* appId);
typedef int (*AcrxGetApiVersionFn)(void);
typedef int (*SetAcrxPtpFn)(void* acrxPtp);

extern "C" {
HOSTAPI AcRxDictionary* acrxSysRegistry(void);
HOSTAPI Adesk::Boolean acrxUnlockApplication(void* appId);
HOSTAPI void acrx_abort(const char* format, ...);
HOSTAPI void acutDelString(char*& str);
}
