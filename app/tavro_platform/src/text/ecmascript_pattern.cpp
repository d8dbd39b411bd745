/*
 * Copies a pattern in one pass, swapping a few escapes for explicit characters and tracking
 * whether it is inside a bracketed class, which decides how they are written.
 */
#include "ecmascript_pattern.hpp"

namespace tavro::platform {
namespace {

// ECMAScript's white space and line terminators, as class members.
constexpr std::u16string_view kSpaces =
    u"\\t\\n\\x0b\\f\\r \\u00a0\\u1680\\u2000-\\u200a\\u2028\\u2029\\u202f\\u205f\\u3000\\ufeff";

}  // namespace

std::u16string toPcrePattern(std::u16string_view pattern) {
  std::u16string out;
  out.reserve(pattern.size());
  bool inClass = false;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char16_t c = pattern[i];
    if (c == u'\\' && i + 1 < pattern.size()) {
      const char16_t escaped = pattern[++i];
      if (escaped == u's') {
        // Inside a class only the members go in, since the added ] would close the class early.
        out += inClass ? std::u16string(kSpaces) : u"[" + std::u16string(kSpaces) + u"]";
      } else if (escaped == u'S' && !inClass) {
        out += u"[^" + std::u16string(kSpaces) + u"]";
      } else if (escaped == u'v') {
        out += u"\\x0b";
      } else {
        // Both units are consumed together, so \[ or \] never changes inClass below.
        out += c;
        out += escaped;
      }
      continue;
    }
    out += c;
    if (!inClass && c == u'[') {
      inClass = true;
      if (i + 1 < pattern.size() && pattern[i + 1] == u'^') out += pattern[++i];
    } else if (inClass && c == u']') {
      // This also closes [] and [^], which Regex compiles with PCRE2_ALLOW_EMPTY_CLASS.
      inClass = false;
    }
  }
  return out;
}

}  // namespace tavro::platform
