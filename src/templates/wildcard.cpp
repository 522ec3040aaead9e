// Wildcard patterns of the editor's name matching, compiled to byte sets.
#include "templates/wildcard.h"

namespace {

bool isAsciiLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isAsciiDigit(unsigned char c) { return c >= '0' && c <= '9'; }
unsigned char foldCase(unsigned char c) { return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 32) : c; }

// Every byte a predicate holds for.
template <class Predicate>
std::bitset<256> bytesWhere(Predicate holds) {
  std::bitset<256> set;
  for (unsigned c = 0; c < 256; ++c)
    if (holds(static_cast<unsigned char>(c))) set.set(c);
  return set;
}

// A byte and the other case of it when it is a letter.
void addBothCases(std::bitset<256>& set, unsigned char c) {
  set.set(c);
  if (isAsciiLetter(c)) set.set(c ^ 0x20u);
}

}  // namespace

bool WildcardPattern::compile(std::string_view pattern, std::string& error) {
  if (compileAlternatives(pattern, error)) return true;
  alternatives.clear();
  everything = false;
  return false;
}

bool WildcardPattern::compileAlternatives(std::string_view pattern, std::string& error) {
  alternatives.clear();
  everything = pattern == "*";
  alternatives.emplace_back();
  size_t i = 0;
  bool atStart = true;  // at the start of an alternative, where `~` negates
  while (i < pattern.size()) {
    unsigned char c = static_cast<unsigned char>(pattern[i]);
    Alternative& alt = alternatives.back();
    if (c == ',') {
      alternatives.emplace_back();
      atStart = true;
      ++i;
      continue;
    }
    if (c == '~' && atStart) {
      alt.negated = true;
      atStart = false;
      ++i;
      continue;
    }
    atStart = false;
    Token token;
    switch (c) {
      case '*':
        token.run = true;
        ++i;
        break;
      case '?':
        token.bytes.set();
        ++i;
        break;
      case '#':
        token.bytes = bytesWhere(isAsciiDigit);
        ++i;
        break;
      case '@':
        token.bytes = bytesWhere(isAsciiLetter);
        ++i;
        break;
      case '.':
        token.bytes = bytesWhere([](unsigned char b) { return !isAsciiLetter(b) && !isAsciiDigit(b); });
        ++i;
        break;
      case '`':
        if (i + 1 >= pattern.size()) {
          error = "the pattern " + std::string(pattern) + " ends with a lone `";
          return false;
        }
        addBothCases(token.bytes, static_cast<unsigned char>(pattern[i + 1]));
        i += 2;
        break;
      case '[': {
        size_t j = i + 1;
        bool negated = j < pattern.size() && pattern[j] == '~';
        if (negated) ++j;
        bool first = true;  // a `]` first in the set is a member
        bool closed = false;
        while (j < pattern.size()) {
          unsigned char m = static_cast<unsigned char>(pattern[j]);
          if (m == ']' && !first) {
            closed = true;
            ++j;
            break;
          }
          first = false;
          if (m == '`') {
            if (j + 1 >= pattern.size()) break;
            m = static_cast<unsigned char>(pattern[++j]);
          }
          // A range: a `-` between two members.
          if (j + 2 < pattern.size() && pattern[j + 1] == '-' && pattern[j + 2] != ']') {
            unsigned char hi = static_cast<unsigned char>(pattern[j + 2]);
            size_t next = j + 3;
            if (hi == '`' && j + 3 < pattern.size()) {
              hi = static_cast<unsigned char>(pattern[j + 3]);
              next = j + 4;
            }
            unsigned char lo = foldCase(m);
            hi = foldCase(hi);
            for (unsigned b = lo; b <= hi; ++b) addBothCases(token.bytes, static_cast<unsigned char>(b));
            j = next;
            continue;
          }
          addBothCases(token.bytes, m);
          ++j;
        }
        if (!closed) {
          error = "the pattern " + std::string(pattern) + " has a [ without its ]";
          return false;
        }
        if (negated) token.bytes.flip();
        i = j;
        break;
      }
      default:
        addBothCases(token.bytes, c);
        ++i;
        break;
    }
    // Two runs in a row are one.
    if (token.run && !alt.tokens.empty() && alt.tokens.back().run) continue;
    alt.tokens.push_back(token);
  }
  return true;
}

bool WildcardPattern::matches(std::string_view name) const {
  for (const Alternative& a : alternatives)
    if (matchesAlternative(a, name) != a.negated) return true;
  return false;
}

// Every token but a run takes exactly one byte, so going back to the last
// run and letting it take one byte more is enough: no search of its own.
bool WildcardPattern::matchesAlternative(const Alternative& a, std::string_view name) {
  size_t t = 0, n = 0;
  size_t runToken = a.tokens.size(), runName = 0;  // the last run seen and where it started taking
  while (n < name.size()) {
    if (t < a.tokens.size() && a.tokens[t].run) {
      runToken = t++;
      runName = n;
      continue;
    }
    if (t < a.tokens.size() && a.tokens[t].bytes.test(static_cast<unsigned char>(name[n]))) {
      ++t;
      ++n;
      continue;
    }
    if (runToken == a.tokens.size()) return false;
    t = runToken + 1;
    n = ++runName;
  }
  while (t < a.tokens.size() && a.tokens[t].run) ++t;
  return t == a.tokens.size();
}
