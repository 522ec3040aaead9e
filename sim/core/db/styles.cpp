// The text style and dimension style tables of the substitute drawing and
// their records. The tables are made on first use after a reset, each with
// its STANDARD record.
#include "sim/core/db/styles.h"
#include "sim/core/db/symbols.h"
#include "sim/core/world.h"

namespace sim::db {
namespace {

class TextStyleRecord : public Record<AcDbTextStyleTableRecord> {
 public:
  double textSize() const override { return mTextSize; }
  double xScale() const override { return mXScale; }
  double obliquingAngle() const override { return mOblique; }
  Acad::ErrorStatus fileName(char*& name) const override {
    name = hostText(mFileName);
    return Acad::eOk;
  }
  double mTextSize = 0;
  double mXScale = 1;
  double mOblique = 0;
  std::string mFileName;
};

class DimStyleRecord : public Record<AcDbDimStyleTableRecord> {};

class TextStyleTableObject : public Table<AcDbTextStyleTable> {};
class DimStyleTableObject : public Table<AcDbDimStyleTable> {};

// The two tables of the current drawing; null until first use.
struct StyleTables {
  AcDbObjectId text;
  AcDbObjectId dim;
};

StyleTables& tables() {
  static StyleTables& t = *new StyleTables();  // outlives static destruction
  return t;
}

[[maybe_unused]] const bool registered =
    (onReset([] { tables() = StyleTables(); }), onDrawingReset([] { tables() = StyleTables(); }), true);

}  // namespace

AcDbObjectId textStyleTable() {
  StyleTables& t = tables();
  if (t.text.isNull()) {
    t.text = addObject(std::make_unique<TextStyleTableObject>(), AcDbObjectId());
    TextStyleParams standard;
    standard.name = "STANDARD";
    addTextStyle(standard);
  }
  return t.text;
}

AcDbObjectId dimStyleTable() {
  StyleTables& t = tables();
  if (t.dim.isNull()) {
    t.dim = addObject(std::make_unique<DimStyleTableObject>(), AcDbObjectId());
    addDimStyle("STANDARD");
  }
  return t.dim;
}

AcDbObjectId addTextStyle(const TextStyleParams& params) {
  auto r = std::make_unique<TextStyleRecord>();
  r->mTextSize = params.textSize;
  r->mXScale = params.xScale;
  r->mOblique = params.obliquingAngle;
  r->mFileName = params.fileName;
  return addRecord<TextStyleTableObject>(textStyleTable(), std::move(r), params.name, params.handle);
}

AcDbObjectId addDimStyle(const std::string& name, uint64_t handle) {
  return addRecord<DimStyleTableObject>(dimStyleTable(), std::make_unique<DimStyleRecord>(), name, handle);
}

AcDbObjectId textStyleId(const std::string& name) { return recordId<TextStyleTableObject>(textStyleTable(), name); }
AcDbObjectId dimStyleId(const std::string& name) { return recordId<DimStyleTableObject>(dimStyleTable(), name); }

}  // namespace sim::db
