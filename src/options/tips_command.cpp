// The VistrelTips command and the VistrelTip LISP function.
#include "options/tips_command.h"

#include <string>
#include <vector>

#include "describe/describer.h"
#include "describe/tip_templates.h"
#include "host/ads.h"
#include "host/win32.h"
#include "resources/texts.h"
#include "shell/resource_override.h"
#include "shell/state.h"

namespace {

constexpr int kAnswerBuffer = 512;

// The command's keywords, in the order of the list handed to the editor.
enum class TipsKeyword { kReload, kCheck, kPreview, kBuiltin, kCopy, kNone };

TipsKeyword keywordOf(const std::string& answer) {
  std::string list = loadText(TextId::kTipsKeywords);
  int index = 0;
  size_t from = 0;
  while (from < list.size()) {
    size_t end = list.find(' ', from);
    if (end == std::string::npos) end = list.size();
    if (end > from && list.compare(from, end - from, answer) == 0) return TipsKeyword(index);
    ++index;
    from = end + 1;
  }
  return TipsKeyword::kNone;
}

// What a read found: the file, its sections and its problems; or that
// there is no file.
void sayTemplateRead(const std::string& file, size_t sections, size_t problems) {
  if (file.empty()) {
    ads_printf("%s", loadText(TextId::kNoTemplateFile).c_str());
    return;
  }
  ads_printf(loadText(TextId::kTemplatesRead).c_str(), file.c_str(), int(sections), int(problems));
}

// The tip of the entity under the cursor, as a peek makes it: false when
// nothing lies there. No lines: the template hides its tip.
bool tipUnderCursor(std::vector<std::string>& lines) {
  int wasPeeking = setPeekInProgress(1);
  EntityDescriber describer;
  PickedEntity picked;
  bool found = !describer.pickEntityUnderCursor(picked).isNull() && describer.describeEntity(picked, lines);
  setPeekInProgress(wasPeeking);
  return found;
}

// The lines joined for the clipboard's text.
std::string clipboardText(const std::vector<std::string>& lines) {
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) text += (i ? "\r\n" : "") + lines[i];
  return text;
}

// Puts a text on the clipboard; true when the clipboard took it.
bool copyToClipboard(const std::string& text) {
  if (!OpenClipboard(hostMainWindow)) return false;
  bool copied = false;
  if (EmptyClipboard()) {
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    if (memory) {
      if (void* p = GlobalLock(memory)) {
        for (size_t i = 0; i <= text.size(); ++i) static_cast<char*>(p)[i] = text.c_str()[i];
        GlobalUnlock(memory);
        // The clipboard owns the memory once it has taken it.
        copied = SetClipboardData(CF_TEXT, memory) != nullptr;
      }
      if (!copied) GlobalFree(memory);
    }
  }
  CloseClipboard();
  return copied;
}

void previewOrCopy(bool copy) {
  std::vector<std::string> lines;
  if (!tipUnderCursor(lines)) {
    ads_printf("%s", loadText(TextId::kNothingUnderCursor).c_str());
    return;
  }
  if (lines.empty()) {
    ads_printf("%s", loadText(TextId::kTipHidden).c_str());
    return;
  }
  if (!copy) {
    for (const std::string& line : lines) ads_printf("%s\n", line.c_str());
    return;
  }
  if (copyToClipboard(clipboardText(lines))) ads_printf("%s", loadText(TextId::kTipCopied).c_str());
}

}  // namespace

void tipsCommand() {
  ResourceOverride resources;
  if (ads_initget(0, loadText(TextId::kTipsKeywords).c_str()) != RTNORM) return;
  char answer[kAnswerBuffer] = {0};
  int status = ads_getkword(loadText(TextId::kTipsPrompt).c_str(), answer);
  answer[kAnswerBuffer - 1] = 0;
  if (status != RTNORM && status != RTNONE) return;
  TipsKeyword choice = status == RTNONE ? TipsKeyword::kReload : keywordOf(answer);
  switch (choice) {
    case TipsKeyword::kReload: {
      loadTipTemplate(true);
      const TipTemplate* t = tipTemplateInForce();
      sayTemplateRead(t ? t->fileName() : std::string(), t ? t->sectionCount() : 0, t ? t->problemCount() : 0);
      break;
    }
    case TipsKeyword::kCheck: {
      TipTemplate checked;
      std::string file = checkTipTemplate(checked);
      sayTemplateRead(file, checked.sectionCount(), checked.problemCount());
      if (!file.empty() && checked.problemCount() == 0) ads_printf("%s", loadText(TextId::kTemplatesClean).c_str());
      break;
    }
    case TipsKeyword::kPreview: previewOrCopy(false); break;
    case TipsKeyword::kCopy: previewOrCopy(true); break;
    case TipsKeyword::kBuiltin:
      forgetTipTemplate();
      ads_printf("%s", loadText(TextId::kTipsBuiltin).c_str());
      break;
    case TipsKeyword::kNone: break;
  }
}

int tipFunction() {
  // The arguments belong to the editor.
  const resbuf* args = ads_getargs();
  PickedEntity picked;
  if (!args || args->restype != RTENAME || acdbGetObjectId(picked.id, args->resval.rlname) != Acad::eOk ||
      picked.id.isNull()) {
    ads_retnil();
    return 1;
  }
  std::vector<std::string> lines;
  EntityDescriber describer;
  if (!describer.describeEntity(picked, lines) || lines.empty()) {
    ads_retnil();
    return 1;
  }
  // The editor copies the list: the buffers may point into the lines.
  std::vector<resbuf> list(lines.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    list[i] = resbuf{};
    list[i].restype = RTSTR;
    list[i].resval.rstring = const_cast<char*>(lines[i].c_str());
    list[i].rbnext = i + 1 < lines.size() ? &list[i + 1] : nullptr;
  }
  ads_retlist(list.data());
  return 1;
}
