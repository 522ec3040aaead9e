// The paper-space viewport as the module queries it. Its members are plain
// members, as in the editor, answered by it; the module only reads.
#pragma once

#include "host/acdb.h"

// A viewport of paper space onto model space.
class HOSTAPI AcDbViewport : public AcDbEntity {
 public:
  static AcRxClass* desc();
  AcRxClass* isA() const override;
  AcGePoint3d centerPoint() const;  // on the sheet
  double width() const;             // on the sheet
  double height() const;            // on the sheet
  AcGePoint2d viewCenter() const;   // of the model area shown
  double viewHeight() const;        // of the model area shown
  Adesk::Boolean isPerspectiveOn() const;
  Adesk::Boolean hiddenLinesRemoved() const;
  Adesk::Int16 number() const;
};
