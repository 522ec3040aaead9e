// Formatting shared by the describer's family operations.
#include "describe/formatting.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "host/ads.h"
#include "resources/texts.h"
#include "shell/state.h"

namespace {

constexpr double kSquareFeetPerSquareInch = 1.0 / 144.0;
constexpr double kAcresPerSquareFoot = 1.0 / 43560.0;
constexpr double kAcresPerSquareInch = 1.0 / 6272640.0;
// The editor's unit texts are kept to this many characters.
constexpr size_t kMaxUnitText = 256;
// A filled line format longer than this (a text of a drawing is at most a
// few thousand bytes) is left out.
constexpr size_t kMaxFilledText = size_t(1) << 20;

// The bytes of the first `count` characters of a text (all of it when it is
// shorter), never ending inside a double-byte character.
size_t bytesOfCharacters(const char* text, size_t count) {
  const char* p = text;
  for (size_t chars = 0; *p && chars < count; ++chars) p = CharNextA(p);
  return size_t(p - text);
}

// A unit text the editor wrote into `buf`, cut to kMaxUnitText characters.
std::string unitText(char* buf, size_t size) {
  buf[size - 1] = '\0';
  return std::string(buf, bytesOfCharacters(buf, kMaxUnitText));
}

}  // namespace

void UnitSettings::read() {
  const TextId names[3] = {TextId::kLuprecVariable, TextId::kLunitsVariable, TextId::kAunitsVariable};
  int* fields[3] = {&linearPrecision, &linearUnits, &angularUnits};
  for (int i = 0; i < 3; ++i) {
    resbuf rb{};
    if (ads_getvar(slot(names[i]).c_str(), &rb) != RTNORM) continue;
    if (rb.restype == RTSHORT) *fields[i] = rb.resval.rint;
    // A text value is a copy for the caller.
    if (rb.restype == RTSTR) std::free(rb.resval.rstring);
  }
}

std::string fillFormat(TextId format, ...) {
  const char* pattern = slot(format).c_str();
  // The editor's C runtime answers a text that does not fit with -1, not
  // with the length it needs: the buffer grows until the text fits.
  std::vector<char> buf(256);
  std::string out;
  for (;;) {
    va_list ap;
    va_start(ap, format);
    int n = std::vsnprintf(buf.data(), buf.size(), pattern, ap);
    va_end(ap);
    if (n >= 0 && size_t(n) < buf.size()) {
      out.assign(buf.data(), size_t(n));
      break;
    }
    if (buf.size() >= kMaxFilledText || (n > 0 && size_t(n) >= kMaxFilledText)) break;
    buf.resize(n > 0 ? size_t(n) + 1 : buf.size() * 2);
  }
  return out;
}

std::string formatDistance(double value) {
  // Room for the longest text the editor writes, in double-byte characters.
  char buf[2 * kMaxUnitText] = "0";
  if (ads_rtos(value, -1, -1, buf) != RTNORM) return "0";
  return unitText(buf, sizeof buf);
}

std::string formatAngle(double value, int unit) {
  char buf[2 * kMaxUnitText] = "0";
  if (ads_angtos(value, unit, -1, buf) != RTNORM) return "0";
  return unitText(buf, sizeof buf);
}

void appendAreaText(Description& d, double area) {
  if (std::fabs(area) == 0) return;
  d.noteNumber(TemplateFieldId::kArea, area);
  int p = d.units.linearPrecision;
  if (d.units.linearUnits == 3 || d.units.linearUnits == 4) {
    // The drawing unit is the inch.
    if (area > 5000000)
      d.detailsText +=
          fillFormat(TextId::kAreaAcresAndFeet, p, area * kAcresPerSquareInch, p, area * kSquareFeetPerSquareInch);
    else
      d.detailsText += fillFormat(TextId::kAreaFeetAndInches, p, area * kSquareFeetPerSquareInch, p, area);
    return;
  }
  d.detailsText += fillFormat(TextId::kArea, p, area);
  // Decimal units take the drawing unit as the foot.
  if (d.units.linearUnits == 2 && area > 15000)
    d.detailsText += fillFormat(TextId::kAcres, p, area * kAcresPerSquareFoot);
}

void Description::noteNumber(TemplateFieldId id, double number) {
  if (!facts) return;
  facts->note(id, fixedText(number, units.linearPrecision), number);
}

std::string fixedText(double number, int precision) {
  char buf[64];
  int n = std::snprintf(buf, sizeof buf, "%.*f", precision, number);
  return n > 0 && size_t(n) < sizeof buf ? std::string(buf, size_t(n)) : std::string("0");
}

double axisAngle(const AcGeVector3d& v) {
  if (isNearZero(v.y)) return v.x < 0 ? kPi : 0.0;
  return std::atan2(v.y, v.x);
}

bool openObjectAs(AcDbObjectId id, AcRxClass* cls, AcDbObject*& object) {
  AcDbObject* o = nullptr;
  if (acdbOpenAcDbObject(o, id, AcDb::kForRead, false) != Acad::eOk || !o) return false;
  if (o->isKindOf(cls)) {
    object = o;
    return true;
  }
  // An object left open for read would block the editor: no way on.
  if (o->close() != Acad::eOk) acrx_abort("Failed AcDbObject::close()");
  return false;
}

std::string capitalizeName(const std::string& name) {
  if (name.empty()) return name;
  std::vector<char> buf(name.begin(), name.end());
  buf.push_back('\0');
  CharLowerA(buf.data());
  size_t first = size_t(CharNextA(buf.data()) - buf.data());
  std::vector<char> head(buf.begin(), buf.begin() + long(first));
  head.push_back('\0');
  CharUpperA(head.data());
  return std::string(head.data()) + std::string(buf.data() + first);
}

std::string colorText(int index) {
  static const TextId kNamedColors[7] = {TextId::kRed,  TextId::kYellow,  TextId::kGreen, TextId::kCyan,
                                         TextId::kBlue, TextId::kMagenta, TextId::kWhite};
  if (index >= 1 && index <= 7) return slot(kNamedColors[index - 1]);
  std::string text = slot(TextId::kColorWord) + slot(TextId::kSpace);
  if (index == 0) return text + slot(TextId::kByBlockColor);
  if (index == 256) return text + slot(TextId::kByLayerColor);
  return text + decimalText(index);
}

size_t characterCount(const std::string& text) {
  size_t chars = 0;
  for (const char* p = text.c_str(); *p; p = CharNextA(p)) ++chars;
  return chars;
}

std::string shortenText(const std::string& text, size_t limit, size_t keep) {
  if (characterCount(text) <= limit) return text;
  return text.substr(0, bytesOfCharacters(text.c_str(), keep)) + slot(TextId::kEllipsis);
}

std::string factWord(const std::string& slotText) {
  size_t b = 0, e = slotText.size();
  auto trim = [&] {
    while (b < e && (slotText[b] == ' ' || slotText[b] == '*')) ++b;
    while (e > b && slotText[e - 1] == ' ') --e;
  };
  trim();
  if (e - b >= 2 && slotText[b] == '(' && slotText[e - 1] == ')') {
    ++b;
    --e;
    trim();
  }
  return slotText.substr(b, e - b);
}

void ensureLineBreak(std::string& detailsText) {
  const std::string& lineBreak = slot(TextId::kLineBreak);
  if (detailsText.size() >= lineBreak.size() && !lineBreak.empty() &&
      detailsText.compare(detailsText.size() - lineBreak.size(), lineBreak.size(), lineBreak) == 0)
    return;
  detailsText += lineBreak;
}
