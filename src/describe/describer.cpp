// The entity describer: whether a description may be made, the pick under
// the cursor inside a selection guard, and the header, hyperlink and
// details of the tip.
#include "describe/describer.h"

#include "describe/entity_fields.h"
#include "describe/families.h"
#include "describe/records.h"
#include "describe/selection_guard.h"
#include "describe/tip_templates.h"
#include "host/ads.h"
#include "host/win32.h"
#include "resources/texts.h"
#include "shell/state.h"

namespace {

// Hyperlinks longer than this are cut to the length kept.
constexpr size_t kHyperlinkLimit = 42;
constexpr size_t kHyperlinkKept = 40;

// Selection-record positions of the picked entity and of the nested one.
constexpr int kPickedEntityPosition = 2;
constexpr int kNestedEntityPosition = 11;

const resbuf* bufferAt(const resbuf* chain, int position) {
  for (int i = 0; chain && i < position; ++i) chain = chain->rbnext;
  return chain;
}

std::string linetypeText(const std::string& capitalized) {
  if (capitalized == "Continuous") return slot(TextId::kContinuousLinetype);
  if (capitalized == "Bylayer") return slot(TextId::kByLayerLinetype);
  if (capitalized == "Byblock") return slot(TextId::kByBlockLinetype);
  return capitalized;
}

// The text of the "PE_URL" extended data: its second buffer.
std::string hyperlinkOf(AcDbEntity* entity) {
  std::string link;
  resbuf* chain = entity->xData("PE_URL");
  if (!chain) return link;
  const resbuf* second = chain->rbnext;
  if (second && second->restype == AcDbXdAsciiString && second->resval.rstring) link = second->resval.rstring;
  ads_relrb(chain);
  return link;
}

// A handle as the drawing file writes it: upper-case hexadecimal digits.
std::string hexadecimalText(const AcDbHandle& handle) {
  unsigned long long value = (static_cast<unsigned long long>(handle.high()) << 32) | handle.low();
  char digits[17];
  int n = 0;
  do {
    digits[n++] = "0123456789ABCDEF"[value & 0xf];
    value >>= 4;
  } while (value && n < 16);
  std::string text;
  while (n > 0) text += digits[--n];
  return text;
}

// The lines of a tip text, split at the tip's line break.
void splitTipLines(const std::string& text, std::vector<std::string>& lines) {
  const std::string& lineBreak = slot(TextId::kLineBreak);
  size_t from = 0;
  for (size_t at; !lineBreak.empty() && (at = text.find(lineBreak, from)) != std::string::npos;
       from = at + lineBreak.size())
    lines.push_back(text.substr(from, at - from));
  lines.push_back(text.substr(from));
}

}  // namespace

bool EntityDescriber::describeEntityUnderCursor(std::string& text) {
  // While a command runs the editor must not be disturbed; a peek is the
  // command that asks for this.
  if (!isPeekInProgress() && !acedAcadInQuiescentState()) return false;
  PickedEntity picked;
  if (pickEntityUnderCursor(picked).isNull()) return false;
  return describeEntity(picked, text);
}

bool EntityDescriber::describeEntity(const PickedEntity& picked, std::string& text) {
  const TipTemplate* tips = tipTemplateInForce();
  if (!tips) {
    // No template: the built-in tip, and nothing of the templates' runs.
    AcDbEntity* entity = nullptr;
    if (acdbOpenAcDbEntity(entity, picked.id, AcDb::kForRead, false) != Acad::eOk || !entity) return false;
    text = composeDescription(entity, picked.nestedMarker);
    return true;
  }
  std::vector<std::string> lines;
  if (!describeEntity(picked, lines) || lines.empty()) return false;
  std::string joined;
  const std::string& lineBreak = slot(TextId::kLineBreak);
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i) joined += lineBreak;
    joined += lines[i];
  }
  text = joined;
  return true;
}

bool EntityDescriber::describeEntity(const PickedEntity& picked, std::vector<std::string>& lines) {
  lines.clear();
  AcDbEntity* entity = nullptr;
  if (acdbOpenAcDbEntity(entity, picked.id, AcDb::kForRead, false) != Acad::eOk || !entity) return false;
  const TipTemplate* tips = tipTemplateInForce();
  FactSheet facts;
  std::string builtin = composeDescription(entity, picked.nestedMarker, tips ? &facts : nullptr);
  TipResult result;
  if (tips) {
    const FactSheet::Entry* type = facts.find(TemplateFieldId::kType);
    const FactSheet::Entry* block = facts.find(TemplateFieldId::kBlock);
    const TipSection* section = tips->sectionFor(type ? type->text : std::string(), block ? block->text : "");
    if (section) {
      EntityFields fields(facts, picked);
      result = TipTemplate::evaluateSection(*section, fields);
    }
  }
  if (result.kind == TipResult::Kind::kHide) return true;
  if (result.kind == TipResult::Kind::kLines) {
    lines = std::move(result.lines);
    return true;
  }
  splitTipLines(builtin, lines);
  return true;
}

AcDbObjectId EntityDescriber::pickEntityUnderCursor(PickedEntity& picked) {
  AcDbObjectId none;
  POINT cursor;
  if (!GetCursorPos(&cursor)) return none;
  if (WindowFromPoint(cursor) != hostDrawingWindow) return none;
  ScreenToClient(hostDrawingWindow, &cursor);
  int viewport = acedGetWinNum(int(cursor.x), int(cursor.y));
  ads_point point;
  if (!acedCoordFromPixelToWorld(viewport, cursor, point)) return none;
  picked.cursorWorld = AcGePoint3d(point[X], point[Y], point[Z]);
  resbuf fromWorld{};
  fromWorld.restype = RTSHORT;
  fromWorld.resval.rint = 0;
  resbuf toUcs{};
  toUcs.restype = RTSHORT;
  toUcs.resval.rint = 1;
  ads_trans(point, &fromWorld, &toUcs, 0, point);
  for (int i = 0; i < 3; ++i) picked.cursorUcs[i] = point[i];
  picked.atCursor = true;
  bool nested = (GetAsyncKeyState(VK_CONTROL) & 0x8000) != 0;

  ads_name pickedSet;
  int status;
  {
    SelectionGuard guard;
    status = ads_ssget(nested ? "_:N" : nullptr, point, nullptr, nullptr, pickedSet);
    if (status != RTNORM) guard.skipRestore = true;
  }
  if (status != RTNORM) return none;

  AcDbObjectId id;
  if (nested) {
    resbuf* chain = nullptr;
    status = ads_ssnamex(&chain, pickedSet, 0);
    ads_ssfree(pickedSet);
    if (status != RTNORM) return none;
    const resbuf* inner = bufferAt(chain, kNestedEntityPosition);
    const resbuf* outer = bufferAt(chain, kPickedEntityPosition);
    if (inner) picked.nestedMarker = "*";
    if (inner && inner->restype == RTENAME) {
      acdbGetObjectId(id, inner->resval.rlname);
      if (outer && outer->restype == RTENAME) acdbGetObjectId(picked.parent, outer->resval.rlname);
    } else if (outer && outer->restype == RTENAME) {
      acdbGetObjectId(id, outer->resval.rlname);
    }
    ads_relrb(chain);
  } else {
    ads_name entity;
    status = ads_ssname(pickedSet, 0, entity);
    ads_ssfree(pickedSet);
    if (status != RTNORM) return none;
    acdbGetObjectId(id, entity);
  }
  if (c5ObjIdIsEqualTo(id, AcDbObjectId::kNull)) return none;
  picked.id = id;
  return id;
}

std::string EntityDescriber::composeDescription(AcDbEntity* entity, const std::string& nestedMarker, FactSheet* facts) {
  AcRxClass* cls = entity->isA();
  std::string typeName = cls && cls->dxfName() ? cls->dxfName() : "";
  std::string layerName = capitalizeName(takeHostCopy(entity->layer()));
  std::string linetypeName = linetypeText(capitalizeName(takeHostCopy(entity->linetype())));
  int colorIndex = entity->colorIndex();
  std::string color = colorText(colorIndex);

  // The handle only for a template: the built-in tip has none.
  std::string handleText;
  if (facts) {
    AcDbHandle handle;
    entity->getAcDbHandle(handle);
    handleText = hexadecimalText(handle);
  }
  Description d;
  d.facts = facts;
  d.units.read();
  describeFamily(entity, d);
  d.hyperlinkText = hyperlinkOf(entity);
  entity->close();

  std::string result =
      fillFormat(TextId::kHeaderLine, typeName.c_str(), layerName.c_str(), linetypeName.c_str(), color.c_str());
  if (!nestedMarker.empty()) result = nestedMarker + slot(TextId::kSpace) + result;
  if (facts) {
    facts->note(TemplateFieldId::kHandle, handleText, 0);
    facts->note(TemplateFieldId::kHeader, result, 0);
    facts->note(TemplateFieldId::kType, typeName, 0);
    facts->note(TemplateFieldId::kLayer, layerName, 0);
    facts->note(TemplateFieldId::kLinetype, linetypeName, 0);
    facts->note(TemplateFieldId::kColor, color, colorIndex);
    if (!d.hyperlinkText.empty()) facts->note(TemplateFieldId::kUrl, d.hyperlinkText, 0);
    if (!d.detailsText.empty()) facts->note(TemplateFieldId::kDetails, d.detailsText, 0);
  }
  if (!d.hyperlinkText.empty())
    result += slot(TextId::kLineBreak) +
              fillFormat(TextId::kHyperlinkLine, shortenText(d.hyperlinkText, kHyperlinkLimit, kHyperlinkKept).c_str());
  if (!d.detailsText.empty()) result += slot(TextId::kLineBreak) + d.detailsText;
  if (facts) facts->note(TemplateFieldId::kDefault, result, 0);
  return result;
}
