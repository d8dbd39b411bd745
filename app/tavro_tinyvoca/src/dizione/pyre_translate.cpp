/*
 * Rewrites a Python pattern in the engine's dialect in one pass from left to right. The run loop
 * takes a character and hands the longer constructs to a handler, which reads on from the shared
 * position and appends to the shared output. Ignoring case is not passed on as an engine flag but
 * written into the pattern as character classes, which lets a group switch it off for its own
 * content. Constructs with no translation throw a FormatException. The escaping function at the
 * end goes the other way, making plain text fit for use in a Python pattern.
 */
#include "tavro_tinyvoca/dizione/format_exception.hpp"
#include "tavro_tinyvoca/dizione/pyre.hpp"
#include "tavro_tinyvoca/dizione/pyunicode.hpp"

#include <tavro_text/utf.hpp>

#include <algorithm>

// Python's pattern syntax into the engine's (ECMAScript-style) dialect.
namespace tavro::tinyvoca {
namespace {

// These sets are class bodies without brackets, so the same text serves in a class, in a negated
// class and inside a larger class.
constexpr std::u16string_view kAsciiWord = u"A-Za-z0-9_";
constexpr std::u16string_view kUnicodeWord = u"\\p{L}\\p{N}_";
constexpr std::u16string_view kAsciiDigit = u"0-9";
constexpr std::u16string_view kUnicodeDigit = u"\\p{Nd}";
// The range from tab to carriage return takes in line feed, vertical tab and form feed too.
constexpr std::u16string_view kAsciiSpace = u"\\t-\\r ";
constexpr std::u16string_view kUnicodeSpace =
    u"\\t-\\r\\x1c-\\x20\\x85\\xa0\u1680\u2000-\u200a\u2028\u2029\u202f\u205f\u3000";

// The output is UTF-16, so a code point from 0x10000 up has to become a surrogate pair.
void appendCodePoint(std::u16string& out, char32_t cp) {
  if (cp < 0x10000) {
    out.push_back(static_cast<char16_t>(cp));
  } else {
    out += fromCodePoints(std::u32string(1, cp));
  }
}

// Holds the state of one translation. The position is that of the next unread code point, and
// handlers are called once their opening character has been taken. An object serves for a single
// run, which moves the output out.
class Translator {
 public:
  Translator(std::u16string_view pattern, PyReOptions options)
      : source_(pattern), pattern_(codePoints(pattern)), ascii_(options.ascii), ignoreCase_(options.ignoreCase) {}

  std::u16string run() {
    while (pos_ < pattern_.size()) {
      const char32_t c = pattern_[pos_++];
      switch (c) {
        // Python's dollar sign also matches just before a newline that ends the text. The
        // lookahead allows for that without consuming the newline, so abc$ finds "abc" in "abc\n".
        case U'$': out_ += u"(?=\\n?$)"; break;
        case U'^':
        case U'*':
        case U'+':
        case U'?':
        case U'|': out_.push_back(static_cast<char16_t>(c)); break;
        // Only the newline is excluded. The engine dialect's own dot would leave out other line
        // ends as well, such as the carriage return.
        case U'.': out_ += u"[^\\n]"; break;
        case U'(': group(); break;
        case U')':
          // Closing a group brings back the case setting that held before it opened, which ends
          // the effect of a (?-i: group.
          if (!saved_.empty()) {
            ignoreCase_ = saved_.back();
            saved_.pop_back();
          }
          out_ += u')';
          break;
        case U'[': characterClass(); break;
        case U'\\': escape(); break;
        case U'{': brace(); break;
        case U'}': out_ += u"\\}"; break;
        default: literal(c);
      }
    }
    // Each opened group leaves one entry, so anything left over is a group that was never closed.
    if (!saved_.empty()) fail("unbalanced parenthesis");
    return std::move(out_);
  }

 private:
  [[noreturn]] void fail(const std::string& message) const { throw FormatException(message, std::u16string(source_)); }

  std::u16string_view word() const { return ascii_ ? kAsciiWord : kUnicodeWord; }
  std::u16string_view digit() const { return ascii_ ? kAsciiDigit : kUnicodeDigit; }
  std::u16string_view space() const { return ascii_ ? kAsciiSpace : kUnicodeSpace; }

  bool ahead(std::u32string_view text) const { return std::u32string_view(pattern_).substr(pos_).starts_with(text); }

  static void plainEscaped(std::u16string& out, char32_t c) {
    if (c == U'\n') {
      out += u"\\n";
    } else if (c == U'\r') {
      out += u"\\r";
    } else {
      // The test for ASCII must come before the narrowing cast: U+1005C cut to 16 bits would look
      // like a backslash.
      if (c < 128 &&
          std::u16string_view(u"^$\\.*+?()[]{}|/").find(static_cast<char16_t>(c)) != std::u16string_view::npos) {
        out += u'\\';
      }
      appendCodePoint(out, c);
    }
  }

  // Inside a class other characters are special than outside it. The hyphen and caret are escaped
  // so that a member is never read as a range or a negation, wherever it lands.
  static void classEscaped(std::u16string& out, char32_t c) {
    if (c == U'\n') {
      out += u"\\n";
    } else if (c == U'\r') {
      out += u"\\r";
    } else {
      if (c < 128 && std::u16string_view(u"\\]-[^").find(static_cast<char16_t>(c)) != std::u16string_view::npos) {
        out += u'\\';
      }
      appendCodePoint(out, c);
    }
  }

  // Gives the characters that match c when case is ignored. In ASCII mode those outside ASCII are
  // dropped, so k could not match the Kelvin sign.
  std::vector<char32_t> partners(char32_t c) const {
    std::vector<char32_t> members;
    for (char32_t member : caseClass(c)) {
      if (!ascii_ || member < 128) members.push_back(member);
    }
    return members;
  }

  // When case is ignored, a letter becomes a class of its case variants, so a is written as a
  // class with both a and A. A character with fewer than two variants is written plainly.
  void literal(char32_t c) {
    if (ignoreCase_) {
      const auto members = partners(c);
      if (members.size() >= 2) {
        out_ += u'[';
        for (char32_t member : members) classEscaped(out_, member);
        out_ += u']';
        return;
      }
    }
    plainEscaped(out_, c);
  }

  // Reads exactly 2, 4 or 8 digits, depending on the escape letter, which has already been taken.
  // For \x41 the value goes from 4 to 4 * 16 + 1 = 65, the letter A. Eight digits just fit in 32
  // bits, so the sum cannot overflow before the range check.
  char32_t hexEscape(char32_t kind) {
    const std::size_t length = kind == U'x' ? 2 : kind == U'u' ? 4 : 8;
    if (pos_ + length > pattern_.size()) fail(std::string("incomplete escape \\") + static_cast<char>(kind));
    char32_t value = 0;
    for (std::size_t i = 0; i < length; ++i) {
      const char32_t h = pattern_[pos_ + i];
      int digit = -1;
      if (h >= U'0' && h <= U'9') digit = static_cast<int>(h - U'0');
      if (h >= U'a' && h <= U'f') digit = static_cast<int>(h - U'a' + 10);
      if (h >= U'A' && h <= U'F') digit = static_cast<int>(h - U'A' + 10);
      if (digit < 0) fail(std::string("bad escape \\") + static_cast<char>(kind));
      value = value * 16 + static_cast<char32_t>(digit);
    }
    if (value > 0x10FFFF) fail(std::string("bad escape \\") + static_cast<char>(kind));
    pos_ += length;
    return value;
  }

  // Called after the opening bracket. Each branch that opens a group saves the case setting, to be
  // restored by its closing bracket; the saves and the closing brackets must stay in step.
  void group() {
    if (pos_ >= pattern_.size() || pattern_[pos_] != U'?') {
      saved_.push_back(ignoreCase_);
      out_ += u'(';
      return;
    }
    if (ahead(U"?:") || ahead(U"?=") || ahead(U"?!")) {
      saved_.push_back(ignoreCase_);
      out_ += u'(';
      appendCodePoint(out_, pattern_[pos_]);
      appendCodePoint(out_, pattern_[pos_ + 1]);
      pos_ += 2;
    } else if (ahead(U"?<=") || ahead(U"?<!")) {
      saved_.push_back(ignoreCase_);
      out_ += u"(?<";
      appendCodePoint(out_, pattern_[pos_ + 2]);
      pos_ += 3;
    } else if (ahead(U"?P<")) {
      saved_.push_back(ignoreCase_);
      out_ += u"(?<";
      pos_ += 3;
      while (pos_ < pattern_.size()) {
        const char32_t c = pattern_[pos_++];
        appendCodePoint(out_, c);
        if (c == U'>') break;
      }
    } else if (ahead(U"?P=")) {
      // A named back reference becomes \k<name>. Its closing bracket is consumed here and never
      // reaches the run loop, so nothing is saved for it.
      pos_ += 3;
      out_ += u"\\k<";
      while (pos_ < pattern_.size() && pattern_[pos_] != U')') appendCodePoint(out_, pattern_[pos_++]);
      if (pos_ < pattern_.size()) ++pos_;
      out_ += u'>';
    } else if (ahead(U"?-i:")) {
      // The old setting is saved before it is switched off. With case ignored, a(?-i:b)c turns a
      // and c into classes but leaves b as it is.
      saved_.push_back(ignoreCase_);
      ignoreCase_ = false;
      out_ += u"(?:";
      pos_ += 4;
    } else {
      // The message quotes up to five code points from the opening bracket on, enough to show
      // which kind of group was refused.
      const std::u32string shown = pattern_.substr(pos_ - 1, 5);
      fail("unsupported group " + text::utf32ToUtf8(shown));
    }
  }

  void escape() {
    if (pos_ >= pattern_.size()) fail("bad escape at end");
    const char32_t c = pattern_[pos_++];
    const auto bracketed = [](std::u16string_view open, std::u16string_view body) {
      return std::u16string(open) + std::u16string(body) + u"]";
    };
    switch (c) {
      case U'd': out_ += bracketed(u"[", digit()); return;
      case U'D': out_ += bracketed(u"[^", digit()); return;
      case U'w': out_ += bracketed(u"[", word()); return;
      case U'W': out_ += bracketed(u"[^", word()); return;
      case U's': out_ += bracketed(u"[", space()); return;
      case U'S': out_ += bracketed(u"[^", space()); return;
      case U'b':
      case U'B': {
        // Word boundaries are spelled out with lookarounds, so that they use the same word set as
        // \w in the chosen mode. \b holds where exactly one side is a word character, \B where
        // both or neither are; the edge of the text counts as no word character.
        const std::u16string w = bracketed(u"[", word());
        out_ += c == U'b' ? u"(?:(?<=" + w + u")(?!" + w + u")|(?<!" + w + u")(?=" + w + u"))"
                          : u"(?:(?<=" + w + u")(?=" + w + u")|(?<!" + w + u")(?!" + w + u"))";
        return;
      }
      case U'A': out_ += u'^'; return;
      // The very end only, unlike the dollar sign in the run loop, which also accepts a final
      // newline.
      case U'Z': out_ += u'$'; return;
      case U'n':
      case U't':
      case U'r':
      case U'f':
      case U'v':
        out_ += u'\\';
        out_.push_back(static_cast<char16_t>(c));
        return;
      case U'0': out_ += u"\\x00"; return;
      case U'x':
      case U'u':
      case U'U': literal(hexEscape(c)); return;
      default: break;
    }
    if (c >= U'1' && c <= U'9') {
      // Bracketed, so that a digit after it stays a digit of its own.
      out_ += u"(?:\\";
      out_.push_back(static_cast<char16_t>(c));
      out_ += u')';
      return;
    }
    const bool asciiLetter = (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
    // An unknown letter is refused rather than taken as itself. Escaped punctuation goes on to
    // literal, which adds a backslash again only where the engine needs one.
    if (asciiLetter) fail(std::string("unsupported escape \\") + static_cast<char>(c));
    literal(c);
  }

  // Decides whether a brace opens a repeat count. Digits with at most one comma and a closing
  // brace do: {2,5} is kept, and {,3} becomes {0,3} because the lower bound has to be written out.
  // Something like {x} is plain text, so only the brace is escaped and the position stays put for
  // the run loop to read the rest.
  void brace() {
    std::size_t end = pos_;
    while (end < pattern_.size() && ((pattern_[end] >= U'0' && pattern_[end] <= U'9') || pattern_[end] == U',')) ++end;
    const std::u32string read = pattern_.substr(pos_, end - pos_);
    const std::size_t comma = read.find(U',');
    const bool oneComma = comma == std::u32string::npos || read.find(U',', comma + 1) == std::u32string::npos;
    if (end < pattern_.size() && pattern_[end] == U'}' && !read.empty() && read != U"," && oneComma) {
      out_ += u'{';
      if (read.front() == U',') out_ += u'0';
      for (char32_t c : read) out_.push_back(static_cast<char16_t>(c));
      out_ += u'}';
      pos_ = end + 1;
      return;
    }
    out_ += u"\\{";
  }

  // One member of a class as a single character (a range's end).
  char32_t classCharacter() {
    const char32_t c = pattern_[pos_++];
    if (c != U'\\') return c;
    if (pos_ >= pattern_.size()) fail("unterminated class");
    const char32_t e = pattern_[pos_++];
    switch (e) {
      case U'n': return U'\n';
      case U't': return U'\t';
      case U'r': return U'\r';
      case U'f': return U'\f';
      case U'v': return U'\v';
      case U'x':
      case U'u':
      case U'U': return hexEscape(e);
      // Any other escaped character stands for itself, which is how \] and \- get into a class.
      default: return e;
    }
  }

  // Single characters and ranges are gathered as pairs, with low equal to high for a single one.
  // Shorthands such as \w are collected apart as ready text, since they need no case variants.
  void characterClass() {
    std::u16string result = u"[";
    if (pos_ < pattern_.size() && pattern_[pos_] == U'^') {
      result += u'^';
      ++pos_;
    }
    std::vector<std::pair<char32_t, char32_t>> ranges;
    std::u16string bodies;
    bool first = true;
    while (true) {
      if (pos_ >= pattern_.size()) fail("unterminated class");
      // A closing bracket in first place, also after a caret, is a member: []a] holds ] and a.
      if (pattern_[pos_] == U']' && !first) {
        ++pos_;
        break;
      }
      first = false;
      if (pattern_[pos_] == U'\\' && pos_ + 1 < pattern_.size()) {
        const char32_t e = pattern_[pos_ + 1];
        if (e == U'w' || e == U'd' || e == U's') {
          bodies += e == U'w' ? word() : e == U'd' ? digit() : space();
          pos_ += 2;
          continue;
        }
        if (e == U'W' || e == U'D' || e == U'S' || e == U'b' || e == U'B') {
          fail(std::string("unsupported class escape \\") + static_cast<char>(e));
        }
      }
      const char32_t low = classCharacter();
      char32_t high = low;
      // A hyphen makes a range only if something other than the closing bracket follows, so [a-]
      // holds a and the hyphen.
      if (pos_ + 1 < pattern_.size() && pattern_[pos_] == U'-' && pattern_[pos_ + 1] != U']') {
        ++pos_;
        high = classCharacter();
      }
      ranges.emplace_back(low, high);
    }
    if (ignoreCase_) {
      // The variants are gathered in a list of their own, because adding to ranges while looping
      // over it would invalidate the loop. [a-c] gains A, B and C this way.
      std::vector<char32_t> extra;
      for (const auto& [low, high] : ranges) {
        // A reversed range is tested for first, as the unsigned difference would wrap round. A
        // range whose ends lie more than 1024 apart is kept without case variants, which bounds
        // the work.
        if (high < low || high - low > 1024) continue;
        for (char32_t c = low; c <= high; ++c) {
          for (char32_t member : partners(c)) {
            if (std::find(extra.begin(), extra.end(), member) == extra.end()) extra.push_back(member);
          }
        }
      }
      for (char32_t member : extra) ranges.emplace_back(member, member);
    }
    for (const auto& [low, high] : ranges) {
      classEscaped(result, low);
      if (high != low) {
        result += u'-';
        classEscaped(result, high);
      }
    }
    out_ += result + bodies + u"]";
  }

  // Used only for error messages. It is a view, so the pattern passed in must outlive the
  // translator, as it does in translate.
  std::u16string_view source_;
  std::u32string pattern_;
  std::size_t pos_ = 0;
  std::u16string out_;
  bool ascii_;
  bool ignoreCase_;
  // One case setting for each group now open, the innermost last.
  std::vector<bool> saved_;
};

}  // namespace

std::u16string PyRe::translate(std::u16string_view pattern, PyReOptions options) {
  return Translator(pattern, options).run();
}

// Puts a backslash before each character with a meaning in a pattern, so "a.b" becomes "a\.b". All
// of these are ASCII, so going through single code units never splits a surrogate pair. A newline
// stays a raw newline behind its backslash, and the translator's escape step then writes it as \n.
std::u16string pyEscape(std::u16string_view text) {
  std::u16string out;
  // The worst case, in which every character needs a backslash, is exactly twice the length.
  out.reserve(text.size() * 2);
  for (char16_t c : text) {
    if (std::u16string_view(u"()[]{}?*+-|^$\\.&~# \t\n\r\v\f").find(c) != std::u16string_view::npos) out += u'\\';
    out += c;
  }
  return out;
}

}  // namespace tavro::tinyvoca
