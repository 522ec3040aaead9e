// Wildcard patterns as the editor matches names (wcmatch): `*` any run,
// `?` any character, `#` a digit, `@` a letter, `.` anything but a letter or
// digit, `[...]` one of a set (with ranges, `[~...]` none of it), a leading
// `~` for "anything but", backquote for a special character taken as it is,
// and commas between alternatives. Letters match without regard to case.
// A pattern is compiled once and matched in time proportional to the
// pattern's length times the name's, whatever the pattern.
#pragma once

#include <bitset>
#include <string>
#include <string_view>
#include <vector>

class WildcardPattern {
 public:
  // Compiles `pattern`; false with the reason in `error` when it is not a
  // pattern (an unclosed set, a lone backquote at the end).
  bool compile(std::string_view pattern, std::string& error);
  // True when `name` matches one of the alternatives.
  bool matches(std::string_view name) const;
  // True when the pattern is `*` alone, which matches every name.
  bool matchesEverything() const { return everything; }

 private:
  // One character position of an alternative: a set of bytes, or a run.
  struct Token {
    bool run = false;        // `*`
    std::bitset<256> bytes;  // the bytes that match here, case folded already
  };
  struct Alternative {
    bool negated = false;  // a leading `~`
    std::vector<Token> tokens;
  };
  bool compileAlternatives(std::string_view pattern, std::string& error);
  static bool matchesAlternative(const Alternative& a, std::string_view name);

  std::vector<Alternative> alternatives;
  bool everything = false;
};
