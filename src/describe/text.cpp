// Facts of text, attribute definitions and attributes: the text, the tag
// and flags, then the style, height and width factor.
#include "describe/families.h"
#include "describe/records.h"
#include "host/acdb_entities.h"
#include "host/acdb_symbols.h"
#include "host/acdb_text.h"
#include "resources/texts.h"

namespace {

using F = TemplateFieldId;

// Texts longer than this are cut to the length kept.
constexpr size_t kTextLimit = 52;
constexpr size_t kTextKept = 50;
// An attribute's tag part longer than this (in characters) puts its text on
// a line of its own.
constexpr size_t kTagPartLimit = 20;

// The tag and the words of the flags that are set.
std::string tagPart(Description& d, const std::string& tag, bool invisible, bool constant, bool preset, bool verify) {
  std::string part = fillFormat(TextId::kTag, tag.c_str());
  const bool flags[4] = {invisible, constant, preset, verify};
  const TextId words[4] = {TextId::kInvisible, TextId::kConstant, TextId::kPreset, TextId::kVerify};
  std::string flagWords;
  for (int i = 0; i < 4; ++i)
    if (flags[i]) {
      part += slot(TextId::kComma) + slot(words[i]);
      if (d.facts) flagWords += (flagWords.empty() ? "" : ", ") + factWord(slot(words[i]));
    }
  if (d.facts) {
    d.note(F::kTag, tag);
    d.note(F::kFlags, flagWords);
  }
  return part;
}

std::string textLine(const AcDbText* text, Description& d) {
  std::string content = takeHostCopy(text->textString());
  d.note(F::kText, content);
  return fillFormat(TextId::kTextContent, shortenText(content, kTextLimit, kTextKept).c_str());
}

}  // namespace

void describeText(AcDbEntity* entity, Description& d) {
  AcDbText* text = static_cast<AcDbText*>(entity);

  if (text->isA() == AcDbText::desc()) {
    d.detailsText += textLine(text, d);
    d.detailsText += slot(TextId::kLineBreak);
  }
  if (text->isKindOf(AcDbAttributeDefinition::desc())) {
    auto* def = static_cast<AcDbAttributeDefinition*>(text);
    d.detailsText += tagPart(d, takeHostCopy(def->tag()), def->isInvisible(), def->isConstant(), def->isPreset(),
                             def->isVerifiable());
    d.detailsText += slot(TextId::kLineBreak);
  }
  if (text->isKindOf(AcDbAttribute::desc())) {
    auto* attribute = static_cast<AcDbAttribute*>(text);
    std::string part = tagPart(d, takeHostCopy(attribute->tag()), attribute->isInvisible(), attribute->isConstant(),
                               attribute->isPreset(), attribute->isVerifiable());
    d.detailsText += part;
    if (characterCount(part) > kTagPartLimit) d.detailsText += slot(TextId::kLineBreak);
    d.detailsText += textLine(text, d);
    d.detailsText += slot(TextId::kLineBreak);
  }

  AcDbTextStyleTableRecord* style = nullptr;
  if (openObjectAs(text->textStyle(), style)) {
    std::string name = recordNameOf(style);
    style->close();
    d.note(F::kStyle, name);
    d.detailsText += fillFormat(TextId::kStyle, name.c_str());
  }
  std::string height = formatDistance(text->height());
  if (d.facts) {
    d.note(F::kHeight, height, text->height());
    d.noteNumber(F::kWidthFactor, text->widthFactor());
  }
  d.detailsText += fillFormat(TextId::kHeight, height.c_str());
  d.detailsText += fillFormat(TextId::kWidthFactor, d.units.linearPrecision, text->widthFactor());
}
