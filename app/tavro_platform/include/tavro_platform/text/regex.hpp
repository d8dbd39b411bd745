#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Regular expressions over UTF-16 text, with ECMAScript syntax and meaning
// where it matters to us, run by PCRE2's 16-bit library.
//
// What we chose, where the two differ:
// - Patterns always work on code points, as ECMAScript's "u" flag does: "."
//   matches a whole character above U+FFFF, spans never split a surrogate
//   pair, and \p{L}, \p{Lu}, \p{N} and the other property classes work.
//   There is no code-unit mode. Lone surrogates in the text are allowed but
//   are never part of a match.
// - \d, \w and \b are ASCII-only, as in ECMAScript ("é" is no word
//   character for \b). Use \p{L} and \p{N} for letters and digits of every
//   script.
// - \s and \S are ECMAScript's white space (Unicode spaces, U+FEFF and the
//   line terminators). Inside a character class \S keeps PCRE2's ASCII
//   meaning; \s inside a class is ECMAScript's.
// - [] matches nothing and [^] any character; $ without multiline matches
//   only at the very end; \u0041 and \u{1F600} escapes work; \v is U+000B.
// - Case-insensitive matching uses Unicode simple case folding.
// - "." and the multiline anchors treat CR, LF, CR LF, U+2028 and U+2029 as
//   line ends, and also VT, FF and U+0085 (unlike ECMAScript).
// Bad patterns, and matches that exceed PCRE2's limits, throw RegexError.
namespace tavro::platform {

class RegexError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct RegexOptions {
  bool caseInsensitive = false;
  bool multiline = false;  // ^ and $ also match at line ends
};

// A range of UTF-16 code units, start included, end excluded.
struct TextSpan {
  std::size_t start = 0;
  std::size_t end = 0;
  std::size_t length() const { return end - start; }
  bool operator==(const TextSpan&) const = default;
};

struct RegexMatch {
  TextSpan span;
  // groups[i] is capture group i + 1; empty when it took no part.
  std::vector<std::optional<TextSpan>> groups;
};

class Regex {
 public:
  explicit Regex(std::u16string_view pattern, RegexOptions options = {});

  // The first match that starts at or after from.
  std::optional<RegexMatch> firstMatch(std::u16string_view text, std::size_t from = 0) const;
  // Every match, left to right, without overlaps; after an empty match the
  // search goes on one character later.
  std::vector<RegexMatch> allMatches(std::u16string_view text) const;
  // How many matches allMatches would give, without collecting them.
  std::size_t countMatches(std::u16string_view text) const;
  // How many countMatches gives for the same text in UTF-16, counted over
  // the UTF-8 bytes themselves, which must be valid UTF-8: text read from
  // files need not be converted to be counted.
  std::size_t countMatchesUtf8(std::string_view utf8) const;
  // The first match that starts at or after the byte offset from of the
  // same valid UTF-8 text, in bytes. Only for patterns that read the same
  // over UTF-8, which all do but those with \C or a lone surrogate: those
  // throw RegexError.
  std::optional<TextSpan> firstMatchUtf8(std::string_view utf8, std::size_t from) const;
  bool hasMatch(std::u16string_view text) const { return firstMatch(text).has_value(); }

  // Replaces every match by the replacement, in which $& is the match, $1 to
  // $99 a group, $<name> a named group, $` and $' the text before and after
  // the match and $$ a dollar sign (as in ECMAScript).
  std::u16string replaceAll(std::u16string_view text, std::u16string_view replacement) const;
  std::u16string replaceAll(std::u16string_view text,
                            const std::function<std::u16string(const RegexMatch&)>& replace) const;

  std::size_t groupCount() const;
  // The number of the group with that name.
  std::optional<std::size_t> groupNumber(std::u16string_view name) const;

  // A pattern that matches text literally.
  static std::u16string escape(std::u16string_view text);

 private:
  struct Compiled;
  static void compileUtf8(const Compiled& compiled);
  std::shared_ptr<const Compiled> compiled_;
};

}  // namespace tavro::platform
