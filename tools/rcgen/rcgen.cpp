// rcgen: compiles the STRINGTABLE of a Windows resource script into the
// resource section of an ELF module (a C++ source holding one byte array
// placed in the ".rsrc" section), the way a resource compiler and linker
// give a PE module its string blocks. The substitute Windows reads the
// section back from the module file for FindResourceExA and LoadStringA.
//
// Section layout (little endian):
//   "VRSC", u32 version (1), u32 entry count,
//   entries: u16 type, u16 name, u16 language, u16 reserved, u32 offset, u32 size
//   data: each string block is 16 strings, each a u16 length and its bytes.
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Fail {
  std::string what;
};

// A whole number written in decimal, or in hexadecimal after 0x, as the
// resource compiler reads ids; throws Fail naming the line otherwise.
int numberAt(const std::string& text, const std::string& where, const char* what) {
  const char* begin = text.c_str();
  char* end = nullptr;
  errno = 0;
  long v = std::strtol(begin, &end, 0);
  if (text.empty() || end != begin + text.size() || errno == ERANGE || v < INT_MIN || v > INT_MAX)
    throw Fail{where + ": " + what + " '" + text + "' is not a number"};
  return int(v);
}

int langValue(const std::string& name, const std::string& where) {
  static const std::map<std::string, int> names = {
      {"LANG_NEUTRAL", 0x00}, {"LANG_ENGLISH", 0x09},    {"LANG_GERMAN", 0x07}, {"SUBLANG_NEUTRAL", 0},
      {"SUBLANG_DEFAULT", 1}, {"SUBLANG_ENGLISH_US", 1}, {"SUBLANG_GERMAN", 1}, {"SUBLANG_ENGLISH_UK", 2},
  };
  auto it = names.find(name);
  if (it != names.end()) return it->second;
  return numberAt(name, where, "the language");
}

std::string trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return "";
  size_t e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

// Reads a quoted resource-script string starting at s[pos] == '"'.
std::string parseQuoted(const std::string& s, size_t pos, int line) {
  std::string out;
  for (size_t i = pos + 1; i < s.size(); ++i) {
    char c = s[i];
    if (c == '"') {
      if (i + 1 < s.size() && s[i + 1] == '"') {
        out += '"';
        ++i;
        continue;
      }
      return out;
    }
    if (c == '\\' && i + 1 < s.size()) {
      char n = s[++i];
      switch (n) {
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case '\\': out += '\\'; break;
        case '"': out += '"'; break;
        default: throw Fail{"line " + std::to_string(line) + ": unknown escape \\" + std::string(1, n)};
      }
      continue;
    }
    out += c;
  }
  throw Fail{"line " + std::to_string(line) + ": unterminated string"};
}

void put16(std::vector<unsigned char>& b, unsigned v) {
  b.push_back(v & 0xff);
  b.push_back((v >> 8) & 0xff);
}
void put32(std::vector<unsigned char>& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back((v >> (8 * i)) & 0xff);
}

// The strings of the script: language -> id -> text.
using StringTables = std::map<int, std::map<int, std::string>>;

// Reads the script line by line, the way a resource compiler walks its
// statements: LANGUAGE switches the language of the tables that follow,
// STRINGTABLE opens one, its body holds an id and a quoted text a line.
class ScriptReader {
 public:
  // Takes one line; throws Fail when it is not what the script may hold there.
  void take(const std::string& raw, int lineNo) {
    std::string line = trim(raw);
    if (line.empty() || line.rfind("//", 0) == 0) return;
    std::string where = "line " + std::to_string(lineNo);
    if (!mInBody && line.rfind("LANGUAGE", 0) == 0) {
      mLanguage = language(trim(line.substr(8)), where);
    } else if (line == "STRINGTABLE") {
      mInTable = true;
    } else if (mInTable && !mInBody && (line == "BEGIN" || line == "{")) {
      mInBody = true;
    } else if (mInBody && (line == "END" || line == "}")) {
      mInBody = mInTable = false;
    } else if (mInBody) {
      addString(line, lineNo, where);
    } else {
      throw Fail{where + ": unexpected '" + line + "'"};
    }
  }

  // The tables once every line is read; throws Fail when a body is left open.
  StringTables finish() {
    if (mInBody) throw Fail{"missing END"};
    return std::move(mTables);
  }

 private:
  // "PRIMARY, SUB" as the language id Windows makes of them.
  static int language(const std::string& rest, const std::string& where) {
    size_t comma = rest.find(',');
    if (comma == std::string::npos) throw Fail{where + ": bad LANGUAGE"};
    int primary = langValue(trim(rest.substr(0, comma)), where);
    int sub = langValue(trim(rest.substr(comma + 1)), where);
    return (sub << 10) | primary;
  }

  // `id, "text"` (the comma may be left out) into the current language's table.
  void addString(const std::string& line, int lineNo, const std::string& where) {
    size_t q = line.find('"');
    if (q == std::string::npos) throw Fail{where + ": expected id, \"text\""};
    std::string idText = trim(line.substr(0, q));
    if (!idText.empty() && idText.back() == ',') idText.pop_back();
    int id = numberAt(trim(idText), where, "the id");
    if (id < 0 || id > 0xffff) throw Fail{where + ": id out of range"};
    std::string text = parseQuoted(line, q, lineNo);
    if (text.size() > 0xffff) throw Fail{where + ": text too long"};
    if (!mTables[mLanguage].emplace(id, text).second) throw Fail{where + ": duplicate id " + std::to_string(id)};
  }

  StringTables mTables;
  int mLanguage = 0x409;
  bool mInTable = false, mInBody = false;
};

// Reads the whole script; false with the message printed on a fault.
bool readScript(const char* path, StringTables& tables) {
  std::ifstream in(path);
  if (!in) {
    std::cerr << "rcgen: cannot open " << path << "\n";
    return false;
  }
  try {
    ScriptReader reader;
    std::string raw;
    for (int lineNo = 1; std::getline(in, raw); ++lineNo) reader.take(raw, lineNo);
    tables = reader.finish();
    return true;
  } catch (const Fail& f) {
    std::cerr << "rcgen: " << path << ": " << f.what << "\n";
  } catch (const std::exception& e) {
    std::cerr << "rcgen: " << path << ": " << e.what() << "\n";
  }
  return false;
}

// One resource of the section: a string block of one language.
struct Entry {
  unsigned type, name, lang;
  std::vector<unsigned char> data;
};

// The string blocks, as a linker lays them out: strings id / 16 + 1 make a
// block of 16 slots, a missing string an empty slot.
std::vector<Entry> stringBlocks(const StringTables& tables) {
  constexpr unsigned kStringType = 6;  // RT_STRING
  std::vector<Entry> entries;
  for (const auto& [lang, strings] : tables) {
    std::map<int, std::map<int, std::string>> blocks;
    for (const auto& [id, text] : strings) blocks[id / 16 + 1][id % 16] = text;
    for (const auto& [block, slots] : blocks) {
      Entry e{kStringType, unsigned(block), unsigned(lang), {}};
      for (int i = 0; i < 16; ++i) {
        auto it = slots.find(i);
        const std::string text = it == slots.end() ? std::string() : it->second;
        put16(e.data, unsigned(text.size()));
        e.data.insert(e.data.end(), text.begin(), text.end());
      }
      entries.push_back(std::move(e));
    }
  }
  return entries;
}

// The section's bytes: header, entry table, then the data of every entry.
std::vector<unsigned char> sectionBytes(const std::vector<Entry>& entries) {
  std::vector<unsigned char> out = {'V', 'R', 'S', 'C'};
  put32(out, 1);
  put32(out, uint32_t(entries.size()));
  uint32_t offset = 12 + 16 * uint32_t(entries.size());
  for (const auto& e : entries) {
    put16(out, e.type);
    put16(out, e.name);
    put16(out, e.lang);
    put16(out, 0);
    put32(out, offset);
    put32(out, uint32_t(e.data.size()));
    offset += uint32_t(e.data.size());
  }
  for (const auto& e : entries) out.insert(out.end(), e.data.begin(), e.data.end());
  return out;
}

// Writes the C++ source holding the section; false with the message printed.
bool writeSection(const char* path, const char* script, const std::vector<unsigned char>& bytes) {
  std::ofstream os(path);
  os << "// Generated by rcgen from " << script << "; do not edit.\n"
     << "// The module's resource section, read by the platform's resource loader.\n"
     << "namespace {\n"
     << "__attribute__((used, section(\".rsrc\"))) const unsigned char kResourceSection[" << bytes.size() << "] = {";
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (i % 16 == 0) os << "\n   ";
    os << " " << unsigned(bytes[i]) << ",";
  }
  os << "\n};\n}  // namespace\n";
  if (!os) {
    std::cerr << "rcgen: cannot write " << path << "\n";
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: rcgen INPUT.rc OUTPUT.cpp\n";
    return 2;
  }
  StringTables tables;
  if (!readScript(argv[1], tables)) return 2;
  return writeSection(argv[2], argv[1], sectionBytes(stringBlocks(tables))) ? 0 : 2;
}
