// A field source for template tests, benchmarks and fuzzing: facts from a
// table, rtos and angtos that write their arguments out, and a few
// variables. It notes every query, so that a test sees what was asked.
#pragma once

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "templates/diesel.h"
#include "templates/fields.h"

class FakeTemplateSource final : public TemplateFieldSource {
 public:
  // A fact of the entity (ofParent false) or of its block reference.
  void set(TemplateFieldId id, std::string text, double number = 0, std::string key = "", int index = 0,
           bool ofParent = false) {
    facts[Key{id, key, index, ofParent}] = TemplateFact{std::move(text), number};
  }
  void setVariable(const std::string& name, std::string value) { variables[name] = std::move(value); }

  bool fact(const TemplateFactQuery& q, TemplateFact& out) override {
    asked.push_back(q.field);
    auto it = facts.find(Key{q.field, q.key ? *q.key : std::string(), q.index, q.ofParent});
    if (it == facts.end()) return false;
    out = it->second;
    return true;
  }
  // rtos(1.5, 2, 3) gives "R2.3=1.5": the test sees what reached the editor.
  bool rtos(double value, int mode, int precision, std::string& text) override {
    return formatted("R", value, mode, precision, text);
  }
  bool angtos(double value, int mode, int precision, std::string& text) override {
    return formatted("A", value, mode, precision, text);
  }
  bool getvar(const std::string& name, std::string& text) override {
    auto it = variables.find(name);
    if (it == variables.end()) return false;
    text = it->second;
    return true;
  }

  std::vector<TemplateFieldId> asked;

 private:
  using Key = std::tuple<TemplateFieldId, std::string, int, bool>;
  static bool formatted(const char* what, double value, int mode, int precision, std::string& text) {
    text = std::string(what) + std::to_string(mode) + "." + std::to_string(precision) + "=";
    return formatDieselNumber(value, text);
  }
  std::map<Key, TemplateFact> facts;
  std::map<std::string, std::string> variables;
};
