// The facts a tip template asks for, over one description: those the
// family operations noted, and those worked out only when a template names
// them (a block's attributes, extended data, the segment and station at the
// cursor, the distance from the last point, the selection's totals).
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "describe/fact_sheet.h"
#include "describe/picked_entity.h"
#include "templates/fields.h"

class EntityFields final : public TemplateFieldSource {
 public:
  // `sheet` holds the facts of the entity's description; both outlive this.
  EntityFields(const FactSheet& sheet, const PickedEntity& picked) : sheet(sheet), picked(picked) {}

  bool fact(const TemplateFactQuery& query, TemplateFact& fact) override;
  bool rtos(double value, int mode, int precision, std::string& text) override;
  bool angtos(double value, int mode, int precision, std::string& text) override;
  bool getvar(const std::string& name, std::string& text) override;

 private:
  typedef std::vector<std::pair<std::string, std::string>> Attributes;  // tag, value
  struct CursorFacts {
    bool hasSegment = false;
    int segment = 0;  // from 1
    double segmentLength = 0;
    double segmentAngle = 0;
    bool hasRadius = false;  // the segment is an arc
    double segmentRadius = 0;
    bool hasStation = false;
    double station = 0;
  };
  struct SelectionTotals {
    long count = 0;
    double length = 0;
    double area = 0;
  };

  const FactSheet* parentSheet();
  const Attributes& attributesOf(bool ofParent, bool withConstants);
  bool xdataItem(const TemplateFactQuery& query, TemplateFact& fact);
  const CursorFacts& cursorFacts();
  const SelectionTotals& selectionTotals();
  bool fromLast(TemplateFieldId field, TemplateFact& fact);

  const FactSheet& sheet;
  const PickedEntity& picked;
  // Worked out on first use, once for the tip.
  bool parentRead = false;
  std::unique_ptr<FactSheet> parent;
  // The attributes attached to the reference, then (read only when a tag
  // is not among those) the constant ones of its block.
  bool attributesRead[2] = {false, false};
  bool constantsRead[2] = {false, false};
  Attributes attributes[2];
  bool cursorRead = false;
  CursorFacts cursor;
  bool selectionRead = false;
  SelectionTotals selection;
};
