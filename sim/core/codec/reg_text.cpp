// Reading and writing the .reg text format.
#include "sim/core/codec/reg_text.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "sim/core/codec/case_fold.h"
#include "sim/core/codec/codepage.h"
#include "sim/core/codec/unicode.h"

namespace sim::codec {
namespace {

const char kHeader5[] = "Windows Registry Editor Version 5.00";
const char kHeader4[] = "REGEDIT4";

// Value types whose data is text.
constexpr uint32_t kString = 1, kExpandString = 2, kMultiString = 7;
constexpr uint32_t kBinary = 3, kDword = 4;

bool isTextType(uint32_t type) { return type == kString || type == kExpandString || type == kMultiString; }

std::string hexNumber(unsigned value, int width) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%0*x", width, value);
  return buf;
}

std::string noPlace(char32_t c) {
  char buf[80];
  std::snprintf(buf, sizeof buf, "character U+%04X has no place in the Windows-1252 code page", unsigned(c));
  return buf;
}

// ---- reading --------------------------------------------------------------

// The text without blanks and tabs at either end.
std::string_view trim(std::string_view s) {
  size_t a = s.find_first_not_of(" \t");
  if (a == std::string_view::npos) return {};
  size_t b = s.find_last_not_of(" \t");
  return s.substr(a, b - a + 1);
}

// The value of a hex digit; -1 for any other character.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The file's bytes as UTF-8 text: UTF-16 with its byte-order mark (regedit
// writes little-endian) is converted, a UTF-8 byte-order mark dropped.
bool decodeFile(std::string_view bytes, std::string& text, Fault& fault) {
  bool le = bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE';
  bool be = bytes.size() >= 2 && bytes[0] == '\xFE' && bytes[1] == '\xFF';
  if (le || be) {
    if (utf16ToUtf8(bytes.substr(2), be, text)) return true;
    fault = Fault{int(std::count(text.begin(), text.end(), '\n')) + 1,
                  std::string("the file is not well-formed UTF-16") + (be ? "BE" : "LE")};
    return false;
  }
  text.assign(bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? bytes.substr(3) : bytes);
  return true;
}

class Parser {
 public:
  explicit Parser(std::string_view text) {
    size_t start = 0;
    for (;;) {
      size_t nl = text.find('\n', start);
      std::string_view l = text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
      if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
      mLines.push_back(l);
      if (nl == std::string_view::npos) break;
      start = nl + 1;
    }
  }

  // The file's changes in file order, or the first fault with its line.
  bool parse(std::vector<RegChange>& changes, Fault& fault) {
    size_t i = 0;
    if (!readHeader(i, fault)) return false;
    for (++i; i < mLines.size(); ++i) {
      int lineNo = int(i + 1);
      std::string_view line = trim(mLines[i]);
      if (line.empty() || line[0] == ';') continue;
      std::string why;
      if (!(line[0] == '[' ? keyLine(line, lineNo, changes, why) : valueLine(line, i, changes, why)))
        return fail(fault, lineNo, why);
    }
    return true;
  }

 private:
  // Records a fault of the file at a line; false, to be returned at once.
  static bool fail(Fault& fault, int line, const std::string& what) {
    fault = Fault{line, what};
    return false;
  }

  // Gives the reason a line is refused; false, to be returned at once.
  static bool refuse(std::string& why, std::string what) {
    why = std::move(what);
    return false;
  }

  // The first line that is not blank, which names the version; `i` moves to it.
  bool readHeader(size_t& i, Fault& fault) {
    while (i < mLines.size() && trim(mLines[i]).empty()) ++i;
    if (i == mLines.size()) {
      // The lines the file has: the text after its last line end is none.
      int lines = int(mLines.size()) - (mLines.size() > 1 && mLines.back().empty() ? 1 : 0);
      return fail(fault, lines,
                  lines == 1 && mLines[0].empty() ? "not a registry file: the file is empty"
                                                  : "not a registry file: it holds only blank lines");
    }
    std::string_view head = trim(mLines[i]);
    if (head == kHeader5) {
      mUnicode = true;
    } else if (head == kHeader4) {
      mUnicode = false;
    } else {
      return fail(fault, int(i + 1), std::string("not a registry file: the first line must be \"") + kHeader5 + "\"");
    }
    return true;
  }

  // A [key] or [-key] line; the values that follow go below that key.
  bool keyLine(std::string_view line, int lineNo, std::vector<RegChange>& changes, std::string& why) {
    if (line.back() != ']') return refuse(why, "a key line must end with \"]\"");
    std::string_view name = line.substr(1, line.size() - 2);
    mKeyDeleted = !name.empty() && name[0] == '-';
    if (mKeyDeleted) name.remove_prefix(1);
    std::string bytes;
    if (!toCodePage(name, bytes, why)) return false;
    if (!keyPath(bytes, mRoot, mPath, why)) return false;
    if (mKeyDeleted && mPath.empty()) return refuse(why, "a root key cannot be deleted");
    changes.push_back(
        RegChange{mKeyDeleted ? RegChange::DeleteKey : RegChange::CreateKey, lineNo, mRoot, mPath, {}, 0, {}});
    mHaveKey = true;
    return true;
  }

  // A "name"=data or @=data line below the current key; `i` moves to the
  // last line the data goes on over.
  bool valueLine(std::string_view line, size_t& i, std::vector<RegChange>& changes, std::string& why) {
    if (line[0] != '"' && line[0] != '@') return refuse(why, "expected a [key] or a \"name\"=value line");
    if (!mHaveKey) return refuse(why, "a value before any [key] line");
    if (mKeyDeleted) return refuse(why, "a value below a deleted key");
    RegChange change{RegChange::SetValue, int(i + 1), mRoot, mPath, {}, 0, {}};
    size_t pos = 0;
    if (line[0] == '@') {
      pos = 1;
    } else if (!readQuoted(line, pos, change.name, why)) {
      return false;
    }
    if (change.name.size() > kRegMaxValueName)
      return refuse(why, "a value name is longer than " + std::to_string(kRegMaxValueName) + " characters");
    while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) ++pos;
    if (pos >= line.size() || line[pos] != '=') return refuse(why, "expected \"=\" after the value name");
    if (!parseData(std::string(trim(line.substr(pos + 1))), i, change, why)) return false;
    changes.push_back(std::move(change));
    return true;
  }

  // Text of the file in the code page. A version 5.00 file is UTF-8; a
  // REGEDIT4 file is the ANSI code page, though UTF-8 is taken as such.
  bool toCodePage(std::string_view text, std::string& out, std::string& why) const {
    // ASCII, as nearly every name is, is the same in both.
    bool ascii = true;
    for (char c : text) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii) {
      out.assign(text);
      return true;
    }
    out.clear();
    for (size_t pos = 0; pos < text.size();) {
      char32_t c;
      if (!nextUtf8(text, pos, c)) {
        if (mUnicode) {
          why = "the text is not UTF-8";
          return false;
        }
        out.assign(text);
        return true;
      }
      char b;
      if (!fromUnicode(kAnsiCodePage, c, b)) {
        why = noPlace(c);
        return false;
      }
      out += b;
    }
    return true;
  }

  // A key name: its root and the path below it.
  static bool keyPath(const std::string& name, RegRoot& root, std::string& path, std::string& why) {
    size_t slash = name.find('\\');
    std::string rootName = name.substr(0, slash);
    if (compareCaseBlind(kAnsiCodePage, rootName, regRootName(RegRoot::CurrentUser)) == 0) {
      root = RegRoot::CurrentUser;
    } else if (compareCaseBlind(kAnsiCodePage, rootName, regRootName(RegRoot::LocalMachine)) == 0) {
      root = RegRoot::LocalMachine;
    } else {
      why = "unknown root key \"" + toUtf8(kAnsiCodePage, rootName) + "\"";
      return false;
    }
    path = slash == std::string::npos ? std::string() : name.substr(slash + 1);
    if (slash == std::string::npos) return true;
    size_t levels = 0;
    for (size_t start = 0;;) {
      size_t next = path.find('\\', start);
      size_t length = (next == std::string::npos ? path.size() : next) - start;
      if (length == 0) {
        why = "malformed key name \"" + toUtf8(kAnsiCodePage, name) + "\"";
        return false;
      }
      if (length > kRegMaxKeyName) {
        why = "a key name is longer than " + std::to_string(kRegMaxKeyName) + " characters";
        return false;
      }
      if (++levels > kRegMaxDepth) {
        why = "the key lies deeper than " + std::to_string(kRegMaxDepth) + " levels";
        return false;
      }
      if (next == std::string::npos) return true;
      start = next + 1;
    }
  }

  // Reads a quoted text at `pos` (on its opening quote) up to its closing
  // quote; the result is in the code page.
  bool readQuoted(std::string_view s, size_t& pos, std::string& out, std::string& why) const {
    std::string raw;
    for (++pos; pos < s.size(); ++pos) {
      char c = s[pos];
      if (c == '"') {
        ++pos;
        return toCodePage(raw, out, why);
      }
      if (c == '\\') {
        if (pos + 1 >= s.size() || (s[pos + 1] != '\\' && s[pos + 1] != '"')) {
          why = "a backslash in a text must be doubled";
          return false;
        }
        c = s[++pos];
      }
      raw += c;
    }
    why = "the text has no closing quote";
    return false;
  }

  // Comma-separated bytes in hex; an empty list is no bytes.
  static bool parseHexBytes(std::string_view list, std::vector<unsigned char>& out, std::string& why) {
    out.clear();
    std::string_view t = trim(list);
    if (t.empty()) return true;
    for (size_t pos = 0;;) {
      size_t comma = t.find(',', pos);
      std::string_view item =
          trim(t.substr(pos, comma == std::string_view::npos ? std::string_view::npos : comma - pos));
      if (item.size() < 1 || item.size() > 2 || hexDigit(item[0]) < 0 || (item.size() == 2 && hexDigit(item[1]) < 0)) {
        why = "\"" + std::string(item) + "\" is not a byte in hex";
        return false;
      }
      out.push_back(static_cast<unsigned char>(item.size() == 1 ? hexDigit(item[0])
                                                                : hexDigit(item[0]) * 16 + hexDigit(item[1])));
      if (comma == std::string_view::npos) return true;
      pos = comma + 1;
    }
  }

  // The data after "="; hex lists may go on over lines ending in a backslash
  // (`line` moves to the last of them).
  bool parseData(const std::string& data, size_t& line, RegChange& change, std::string& why) {
    if (data == "-") {
      change.kind = RegChange::DeleteValue;
      return true;
    }
    if (!data.empty() && data[0] == '"') return parseQuotedData(data, change, why);
    if (data.compare(0, 6, "dword:") == 0) return parseDword(data.substr(6), change, why);
    if (data.compare(0, 3, "hex") != 0) return refuse(why, "unknown value data \"" + data + "\"");
    return parseHexData(data, line, change, why);
  }

  // "text": a string value, with its terminating zero.
  bool parseQuotedData(const std::string& data, RegChange& change, std::string& why) const {
    size_t pos = 0;
    std::string text;
    if (!readQuoted(data, pos, text, why)) return false;
    if (!trim(std::string_view(data).substr(pos)).empty())
      return refuse(why, "unexpected text after the closing quote");
    change.type = kString;
    change.data.assign(text.begin(), text.end());
    change.data.push_back(0);
    return true;
  }

  // The hex digits after "dword:", as the value's four bytes.
  static bool parseDword(const std::string& digits, RegChange& change, std::string& why) {
    if (digits.empty() || digits.size() > 8) return refuse(why, "a dword takes one to eight hex digits");
    uint32_t v = 0;
    for (char c : digits) {
      if (hexDigit(c) < 0) return refuse(why, "\"" + digits + "\" is not a number in hex");
      v = v * 16 + uint32_t(hexDigit(c));
    }
    change.type = kDword;
    change.data = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                   static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
    return true;
  }

  // hex:bytes or hex(type):bytes. A text type's bytes are UTF-16 in a
  // version 5.00 file and become the code page's.
  bool parseHexData(const std::string& data, size_t& line, RegChange& change, std::string& why) {
    size_t colon = data.find(':');
    if (colon == std::string::npos) return refuse(why, "expected \"hex:\" or \"hex(type):\"");
    std::string kind = data.substr(3, colon - 3);
    if (!parseHexType(kind, change.type, why)) return false;
    std::string list = data.substr(colon + 1);
    if (!joinContinuedLines(list, line, why)) return false;
    std::vector<unsigned char> bytes;
    if (!parseHexBytes(list, bytes, why)) return false;
    if (!mUnicode || !isTextType(change.type)) {
      change.data = std::move(bytes);
      return true;
    }
    if (bytes.size() % 2)
      return refuse(
          why, "a text in hex(" + kind.substr(1, kind.size() - 2) + ") is UTF-16 and needs an even number of bytes");
    return utf16ToCodePage(bytes, change.data, why);
  }

  // What stands between "hex" and the colon: nothing for binary data, else
  // the type in hex within parentheses.
  static bool parseHexType(const std::string& kind, uint32_t& type, std::string& why) {
    if (kind.empty()) {
      type = kBinary;
      return true;
    }
    if (kind.size() < 3 || kind.front() != '(' || kind.back() != ')' || kind.size() > 10)
      return refuse(why, "malformed hex type \"" + kind + "\"");
    uint32_t t = 0;
    for (size_t k = 1; k + 1 < kind.size(); ++k) {
      if (hexDigit(kind[k]) < 0) return refuse(why, "malformed hex type \"" + kind + "\"");
      t = t * 16 + uint32_t(hexDigit(kind[k]));
    }
    type = t;
    return true;
  }

  // A list ending in a backslash goes on with the next line; `line` moves
  // to the last line joined.
  bool joinContinuedLines(std::string& list, size_t& line, std::string& why) const {
    while (!list.empty() && list.back() == '\\') {
      list.pop_back();
      if (line + 1 >= mLines.size()) return refuse(why, "the value goes on past the end of the file");
      list += trim(mLines[++line]);
    }
    return true;
  }

  // UTF-16LE bytes as the code page's, appended to `out`.
  static bool utf16ToCodePage(const std::vector<unsigned char>& bytes, std::vector<unsigned char>& out,
                              std::string& why) {
    for (size_t k = 0; k < bytes.size(); k += 2) {
      char32_t c = char32_t(bytes[k]) | char32_t(bytes[k + 1]) << 8;
      char b;
      if ((c >= 0xD800 && c <= 0xDFFF) || !fromUnicode(kAnsiCodePage, c, b)) return refuse(why, noPlace(c));
      out.push_back(static_cast<unsigned char>(b));
    }
    return true;
  }

  std::vector<std::string_view> mLines;
  bool mUnicode = true;
  // The key of the last key line, which the values that follow go below.
  bool mHaveKey = false, mKeyDeleted = false;
  RegRoot mRoot = RegRoot::CurrentUser;
  std::string mPath;
};

// ---- writing --------------------------------------------------------------

// A name or text in quotes, with its quotes and backslashes escaped.
std::string quoted(std::string_view bytes) {
  std::string out = "\"";
  for (char ch : toUtf8(kAnsiCodePage, bytes)) {
    if (ch == '\\' || ch == '"') out += '\\';
    out += ch;
  }
  return out + "\"";
}

// A text value that the quoted form gives back byte for byte: one
// terminating zero at the end, no other zero, and no line break.
bool plainText(const RegEntry& v) {
  if (v.type != kString || v.data.empty() || v.data.back() != 0) return false;
  for (size_t i = 0; i + 1 < v.data.size(); ++i)
    if (v.data[i] == 0 || v.data[i] == '\n' || v.data[i] == '\r') return false;
  return true;
}

// A value line of bytes in hex, wrapped as regedit wraps them.
void writeHex(std::string& out, std::string line, const std::vector<unsigned char>& bytes) {
  for (size_t i = 0; i < bytes.size(); ++i) {
    line += hexNumber(bytes[i], 2);
    if (i + 1 < bytes.size()) {
      line += ',';
      if (line.size() >= 76) {  // regedit's wrapping: a backslash, then two blanks
        out += line + "\\\n";
        line = "  ";
      }
    }
  }
  out += line + "\n";
}

// One value line: quoted text, dword, or bytes in hex with the type.
void writeValue(std::string& out, const RegEntry& v) {
  std::string head = v.name.empty() ? "@=" : quoted(v.name) + "=";
  if (plainText(v)) {
    out += head + quoted(std::string_view(reinterpret_cast<const char*>(v.data.data()), v.data.size() - 1)) + "\n";
    return;
  }
  if (v.type == kDword && v.data.size() == 4) {
    uint32_t d = uint32_t(v.data[0]) | uint32_t(v.data[1]) << 8 | uint32_t(v.data[2]) << 16 | uint32_t(v.data[3]) << 24;
    out += head + "dword:" + hexNumber(d, 8) + "\n";
    return;
  }
  std::vector<unsigned char> bytes;
  if (isTextType(v.type)) {
    for (unsigned char b : v.data) {  // one UTF-16 unit per code-page byte
      char32_t c = toUnicode(kAnsiCodePage, b);
      bytes.push_back(static_cast<unsigned char>(c & 0xFF));
      bytes.push_back(static_cast<unsigned char>(c >> 8));
    }
  } else {
    bytes = v.data;
  }
  writeHex(out, head + (v.type == kBinary ? std::string("hex:") : "hex(" + hexNumber(v.type, 0) + "):"), bytes);
}

bool hasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

bool caseBlindLess(const std::string& a, const std::string& b) { return compareCaseBlind(kAnsiCodePage, a, b) < 0; }

std::string joined(const std::string& path, const std::string& name) {
  return path.empty() ? name : path + "\\" + name;
}

// Writes the text of whole subtrees, key after key.
class Writer {
 public:
  explicit Writer(RegTreeReader& store) : mStore(store) { mOut.text = std::string(kHeader5) + "\n\n"; }

  // The keys above `path` (which moves to the store's spelling), without
  // their values; false when a level is missing.
  bool writeParents(RegRoot root, std::string& path) {
    if (path.empty()) return true;
    std::vector<std::string> above{std::string()};
    std::string spelled;
    for (size_t start = 0; start < path.size();) {
      size_t slash = path.find('\\', start);
      std::string level = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
      std::vector<std::string> names = mStore.subkeys(root, spelled);
      auto it = std::find_if(names.begin(), names.end(),
                             [&](const std::string& n) { return compareCaseBlind(kAnsiCodePage, n, level) == 0; });
      if (it == names.end()) return false;
      spelled = joined(spelled, *it);
      start = slash == std::string::npos ? path.size() : slash + 1;
      if (start < path.size()) above.push_back(spelled);
    }
    for (const std::string& p : above)
      if (mParents.insert(std::string(regRootName(root)) + "\\" + foldUpper(kAnsiCodePage, p)).second)
        writeKeyLine(root, p, {});
    path = spelled;
    return true;
  }

  // The key and everything below it, parents first; iterative, so that no
  // depth of keys runs out of stack.
  void writeTree(RegRoot root, const std::string& top) {
    std::vector<std::string> pending{top};
    while (!pending.empty()) {
      std::string path = std::move(pending.back());
      pending.pop_back();
      if (std::count(path.begin(), path.end(), '\\') + (path.empty() ? 0 : 1) > long(kRegMaxDepth))
        unfaithful("a key lies deeper than " + std::to_string(kRegMaxDepth) + " levels");
      std::vector<RegEntry> values = mStore.values(root, path);
      std::sort(values.begin(), values.end(),
                [](const RegEntry& a, const RegEntry& b) { return caseBlindLess(a.name, b.name); });
      writeKeyLine(root, path, values);
      std::vector<std::string> children = mStore.subkeys(root, path);
      std::sort(children.begin(), children.end(), caseBlindLess);
      for (auto it = children.rbegin(); it != children.rend(); ++it) pending.push_back(joined(path, *it));
    }
  }

  RegText take() { return std::move(mOut); }

 private:
  void unfaithful(const std::string& why) {
    if (!mOut.faithful) return;
    mOut.faithful = false;
    mOut.why = why;
  }

  void writeKeyLine(RegRoot root, const std::string& path, const std::vector<RegEntry>& values) {
    if (hasLineBreak(path)) unfaithful("a key name holds a line break");
    mOut.text +=
        "[" + std::string(regRootName(root)) + (path.empty() ? "" : "\\" + toUtf8(kAnsiCodePage, path)) + "]\n";
    for (const RegEntry& v : values) {
      if (hasLineBreak(v.name)) unfaithful("a value name holds a line break");
      writeValue(mOut.text, v);
    }
    mOut.text += "\n";
  }

  RegTreeReader& mStore;
  RegText mOut;
  std::set<std::string> mParents;  // root and folded path of each written parent
};

}  // namespace

const char* regRootName(RegRoot root) {
  return root == RegRoot::CurrentUser ? "HKEY_CURRENT_USER" : "HKEY_LOCAL_MACHINE";
}

bool parseRegText(std::string_view bytes, std::vector<RegChange>& changes, Fault& fault) {
  changes.clear();
  std::string text;
  if (!decodeFile(bytes, text, fault)) return false;
  if (Parser(text).parse(changes, fault)) return true;
  changes.clear();
  return false;
}

RegText writeRegText(RegTreeReader& store, const std::vector<RegSubtree>& subtrees, bool withParents) {
  Writer writer(store);
  for (const RegSubtree& t : subtrees) {
    std::string path = t.path;
    if (!store.exists(t.root, path)) continue;
    if (withParents && !writer.writeParents(t.root, path)) continue;
    writer.writeTree(t.root, path);
  }
  return writer.take();
}

}  // namespace sim::codec
