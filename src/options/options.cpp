// The user's two ways of changing the settings: the Vistrel command with
// its keyword questions on the editor's command line, and the LISP function
// (Vistrel [interval [enabled [auto-load]]]).
#include "options/options.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "host/ads.h"
#include "hover/hooks.h"
#include "resources/texts.h"
#include "settings/settings.h"
#include "settings/tip_font.h"
#include "shell/resource_override.h"

namespace {

// The keywords handed to the editor and the words shown in the prompts,
// loaded on the first run.
FirstUseTexts keywordTexts(TextId::kFontKeyword, TextId::kAutostartKeyword);
FirstUseTexts shownTexts(TextId::kFontOption, TextId::kTimerQuestionHead);

constexpr int kAnswerBuffer = 512;

// A keyword as handed to the editor and compared with its answer.
const std::string& keyword(TextId id) { return keywordTexts.get(id); }
// A word as shown in a prompt.
const std::string& shown(TextId id) { return shownTexts.get(id); }

// "<word>": the answer an empty input gives.
std::string asDefault(const std::string& word) { return slot(TextId::kOpenAngle) + word + slot(TextId::kCloseAngle); }

// A question's prompt: its head, a blank, the options in parentheses, a
// colon and a blank.
std::string prompt(TextId head, const std::string& options) {
  return shown(head) + slot(TextId::kSpace) + slot(TextId::kOpenParenthesis) + options +
         slot(TextId::kCloseParenthesis) + slot(TextId::kColon) + slot(TextId::kSpace);
}

// Enable and Disable with the opposite of the current state as the default.
std::string enableOrDisable(bool on) {
  return on ? shown(TextId::kEnableOption) + slot(TextId::kSlash) + asDefault(shown(TextId::kDisableOption))
            : asDefault(shown(TextId::kEnableOption)) + slot(TextId::kSlash) + shown(TextId::kDisableOption);
}

// The main question's keywords, separated by blanks.
std::string mainKeywords() {
  std::string list;
  for (TextId id : {TextId::kFontKeyword, TextId::kEnableKeyword, TextId::kDisableKeyword, TextId::kAutostartKeyword,
                    TextId::kOnKeyword, TextId::kOffKeyword, TextId::kTimerKeyword})
    list += (list.empty() ? std::string() : slot(TextId::kSpace)) + keyword(id);
  return list;
}

// The main question with its five options.
std::string mainPrompt(bool enabled) {
  std::string options = shown(TextId::kAutostartOption) + slot(TextId::kSlash) + shown(TextId::kFontOption) +
                        slot(TextId::kSlash) + shown(TextId::kTimerOption) + slot(TextId::kSlash) +
                        enableOrDisable(enabled);
  return prompt(TextId::kOptionsQuestionHead, options);
}

// The auto-start question's keywords.
std::string autostartKeywords() {
  return keyword(TextId::kEnableKeyword) + slot(TextId::kSpace) + keyword(TextId::kDisableKeyword) +
         slot(TextId::kSpace) + keyword(TextId::kOnKeyword) + slot(TextId::kSpace) + keyword(TextId::kOffKeyword);
}

// The interval is put in where the table's line format has its number.
std::string timerPrompt(int32_t interval) {
  return slot(TextId::kLineBreak) + shown(TextId::kTimerQuestionHead) + slot(TextId::kSpace) +
         asDefault(decimalText(interval)) + slot(TextId::kColon) + slot(TextId::kSpace);
}

// Whether the answer is exactly one of the two keywords.
bool isOneOf(const char* answer, TextId first, TextId second) {
  return keyword(first) == answer || keyword(second) == answer;
}

// Switches the tip on or off and hides a tip that is showing.
void changeEnabled(int32_t flag) {
  setEnabled(flag);
  sendHideMessage(0);
}

// Asks whether the editor loads the module at its start-up.
void autostartQuestion() {
  if (ads_initget(0, autostartKeywords().c_str()) != RTNORM) return;
  std::string question = prompt(TextId::kAutostartQuestionHead, enableOrDisable(isAutoLoad() != 0));
  char answer[kAnswerBuffer] = {0};
  int status = ads_getkword(question.c_str(), answer);
  answer[kAnswerBuffer - 1] = 0;
  if (status == RTNONE)
    setAutoLoad(isAutoLoad() ? 0 : 1);
  else if (status == RTNORM)
    setAutoLoad(isOneOf(answer, TextId::kEnableKeyword, TextId::kOnKeyword) ? 1 : 0);
}

// Asks for a new hover interval; negative numbers are refused by the editor.
void timerQuestion() {
  if (ads_initget(RSG_NONEG, nullptr) != RTNORM) return;
  std::string question = timerPrompt(timerInterval());
  int milliseconds = 0;
  if (ads_getint(question.c_str(), &milliseconds) == RTNORM) setTimerInterval(milliseconds);
}

// The LISP function's interval argument as milliseconds; false when the
// argument is not a number or the number is negative. Reals are truncated
// toward zero first; one beyond the 32-bit range counts as negative.
bool intervalArgument(const resbuf* arg, int32_t& milliseconds) {
  double value;
  switch (arg->restype) {
    case RTREAL:
      value = arg->resval.rreal;
      value = value < 0 ? std::ceil(value) : std::floor(value);
      break;
    case RTSHORT: value = arg->resval.rint; break;
    case RTLONG: value = double(arg->resval.rlong); break;
    default: return false;
  }
  if (!(value >= 0 && value <= double(INT32_MAX))) return false;
  milliseconds = int32_t(value);
  return true;
}

}  // namespace

void optionsCommand() {
  ResourceOverride resources;
  keywordTexts.ensureLoaded();
  shownTexts.ensureLoaded();
  if (ads_initget(0, mainKeywords().c_str()) != RTNORM) return;
  std::string question = mainPrompt(isEnabled() != 0);
  char answer[kAnswerBuffer] = {0};
  int status = ads_getkword(question.c_str(), answer);
  answer[kAnswerBuffer - 1] = 0;
  if (status == RTNONE) {
    changeEnabled(isEnabled() ? 0 : 1);
    return;
  }
  if (status != RTNORM) return;
  if (isOneOf(answer, TextId::kEnableKeyword, TextId::kOnKeyword))
    changeEnabled(1);
  else if (isOneOf(answer, TextId::kDisableKeyword, TextId::kOffKeyword))
    changeEnabled(0);
  else if (keyword(TextId::kAutostartKeyword) == answer)
    autostartQuestion();
  else if (keyword(TextId::kFontKeyword) == answer)
    updateTipFont(false);
  else if (keyword(TextId::kTimerKeyword) == answer)
    timerQuestion();
}

int settingsFunction() {
  // The arguments belong to the editor.
  const resbuf* args = ads_getargs();
  if (args) {
    int32_t milliseconds = 0;
    if (intervalArgument(args, milliseconds)) setTimerInterval(milliseconds);
    if (const resbuf* enabled = args->rbnext) {
      changeEnabled(enabled->restype == RTNIL ? 0 : 1);
      if (const resbuf* autoLoad = enabled->rbnext) setAutoLoad(autoLoad->restype == RTNIL ? 0 : 1);
    }
  }
  // An interval beyond 16 bits goes back whole, as a long.
  resbuf result[2];
  std::memset(result, 0, sizeof result);
  result[0].rbnext = &result[1];
  result[0].restype = isEnabled() ? RTT : RTNIL;
  int32_t interval = timerInterval();
  if (interval >= INT16_MIN && interval <= INT16_MAX) {
    result[1].restype = RTSHORT;
    result[1].resval.rint = short(interval);
  } else {
    result[1].restype = RTLONG;
    result[1].resval.rlong = interval;
  }
  ads_retlist(result);
  return 1;
}
