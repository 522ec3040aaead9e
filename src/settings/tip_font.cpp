// The tip font: at start-up built from the values stored in the registry
// (or the editor's configuration store), from the options command chosen
// in the font dialog and stored. Either way the font is handed to the tip
// window, which owns it from then on.
#include "settings/tip_font.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "host/ads.h"
#include "hover/tip_window.h"
#include "resources/texts.h"
#include "settings/registry_key.h"
#include "settings/settings.h"
#include "shell/state.h"

namespace {

const char kSettingsKey[] = "Settings";
const char kFaceValue[] = "FontTypeface";
const char kHeightValue[] = "FontHeight";
const char kWeightValue[] = "FontWeight";
const char kItalicValue[] = "FontItalic";
const char kFamilyValue[] = "FontFamily";
const char kCharSetValue[] = "CharacterSet";

const char kDefaultFace[] = "Arial";
constexpr LONG kDefaultHeight = -12;
constexpr LONG kDefaultWeight = FW_NORMAL;
constexpr BYTE kDefaultFamily = VARIABLE_PITCH | FF_SWISS;
constexpr BYTE kDefaultCharSet = ANSI_CHARSET;

// The face name field holds 31 characters and its terminator; a longer
// name is cut there.
void setFace(LOGFONTA& font, const std::string& face) {
  std::memset(font.lfFaceName, 0, sizeof font.lfFaceName);
  std::strncpy(font.lfFaceName, face.c_str(), LF_FACESIZE - 1);
}

// The six stored values, each with its default when missing.
void readFromRegistry(const RegistryKey& settings, LOGFONTA& font) {
  std::string face = settings.readString(kFaceValue);
  setFace(font, face.empty() ? kDefaultFace : face);
  int32_t v = settings.readDword(kHeightValue);
  font.lfHeight = v == -1 ? kDefaultHeight : v;
  v = settings.readDword(kWeightValue);
  font.lfWeight = v == -1 ? kDefaultWeight : v;
  v = settings.readDword(kItalicValue);
  font.lfItalic = v == -1 || v == 0 ? 0 : 1;
  v = settings.readDword(kFamilyValue);
  font.lfPitchAndFamily = v == -1 ? kDefaultFamily : LOBYTE(v);
  v = settings.readDword(kCharSetValue);
  font.lfCharSet = v == -1 ? kDefaultCharSet : LOBYTE(v);
}

// The six configuration entries; only a missing entry takes the default.
void readFromConfiguration(LOGFONTA& font) {
  std::string text;
  setFace(font, readConfig(kFaceValue, text) ? text : std::string(kDefaultFace));
  font.lfHeight = readConfig(kHeightValue, text) ? std::atoi(text.c_str()) : kDefaultHeight;
  font.lfWeight = readConfig(kWeightValue, text) ? std::atoi(text.c_str()) : kDefaultWeight;
  font.lfItalic = readConfig(kItalicValue, text) ? LOBYTE(std::atoi(text.c_str())) : 0;
  font.lfPitchAndFamily = readConfig(kFamilyValue, text) ? LOBYTE(std::atoi(text.c_str())) : kDefaultFamily;
  font.lfCharSet = readConfig(kCharSetValue, text) ? LOBYTE(std::atoi(text.c_str())) : kDefaultCharSet;
}

// Lets the user choose, starting from `font`; false when cancelled.
bool chooseFont(LOGFONTA& font) {
  CHOOSEFONTA choose;
  std::memset(&choose, 0, sizeof choose);
  choose.lStructSize = sizeof choose;
  choose.hwndOwner = hostMainWindow;
  choose.hDC = nullptr;
  choose.lpLogFont = &font;
  choose.iPointSize = 0;
  choose.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT;
  return ChooseFontA(&choose) != 0;
}

// The character set is not stored: after the next start it is whatever
// "CharacterSet" holds.
void storeChoice(const LOGFONTA& font) {
  AppRootKey root;
  RegistryKey settings(kSettingsKey, root.keyHandle());
  if (!settings.isOpen()) return;
  settings.writeString(kFaceValue, std::string(font.lfFaceName, boundedLength(font.lfFaceName, LF_FACESIZE)));
  settings.writeDword(kHeightValue, font.lfHeight);
  settings.writeDword(kWeightValue, font.lfWeight);
  settings.writeDword(kItalicValue, font.lfItalic);
  settings.writeDword(kFamilyValue, font.lfPitchAndFamily);
}

}  // namespace

void updateTipFont(bool fromStore) {
  // Without a tip window there is nobody to own a new font.
  HWND tip = theTipWindow ? theTipWindow->handle() : nullptr;
  if (!tip) return;

  // Every field that is not persisted carries over from the current font.
  LOGFONTA font;
  std::memset(&font, 0, sizeof font);
  HGDIOBJ current = reinterpret_cast<HGDIOBJ>(SendMessageA(tip, WM_GETFONT, 0, 0));
  if (current) GetObjectA(current, sizeof font, &font);

  if (fromStore) {
    AppRootKey root;
    RegistryKey settings(kSettingsKey, root.keyHandle());
    if (settings.isOpen())
      readFromRegistry(settings, font);
    else
      readFromConfiguration(font);
  } else {
    if (!chooseFont(font)) return;
    storeChoice(font);
  }

  HFONT made = CreateFontIndirectA(&font);
  if (!made) return;
  // Posted, so the window takes it over when the editor's loop next runs.
  if (!PostMessageA(tip, WM_SETFONT, reinterpret_cast<WPARAM>(made), 0)) DeleteObject(made);
}
