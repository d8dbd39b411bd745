/*
 * Follows Python's str tests and conversions on UTF-16 text, judging characters by code point. The
 * cp functions classify one code point: ASCII letters and digits are answered by range checks, and
 * other letters and digits by the shared tables behind propertyFlags and unicodeTables. Whole-text
 * tests decode with codePoints and apply these functions, while the case functions take a short
 * path for ASCII and otherwise decode, map and encode again. Stripping and splitting on white
 * space work directly on the 16-bit units.
 */
#include "tavro_tinyvoca/dizione/pyunicode.hpp"

#include "tavro_tinyvoca/dizione/format_exception.hpp"
#include "unicode_tables.hpp"

#include <algorithm>
#include <limits>

namespace tavro::tinyvoca {
namespace {

using detail::propertyFlags;

bool asciiLetter(char32_t cp) { return (cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z'); }
bool asciiDigit(char32_t cp) { return cp >= '0' && cp <= '9'; }
bool isTitle(char32_t cp) { return cp >= 128 && (propertyFlags(cp) & detail::kTitle); }

// Empty text fails, as with Python's str.isalpha; the loop alone would let it pass.
template <typename Test>
bool everyCodePoint(std::u16string_view text, Test test) {
  if (text.empty()) return false;
  for (char32_t cp : codePoints(text)) {
    if (!test(cp)) return false;
  }
  return true;
}

// The map appends to out itself, so one code point can become several.
template <typename Map>
std::u16string mapCase(std::u16string_view text, Map map) {
  std::u32string out;
  for (char32_t cp : codePoints(text)) map(cp, out);
  return fromCodePoints(out);
}

}  // namespace

bool cpIsAlpha(char32_t cp) { return cp < 128 ? asciiLetter(cp) : (propertyFlags(cp) & detail::kAlpha) != 0; }
bool cpIsDecimal(char32_t cp) { return cp < 128 ? asciiDigit(cp) : decimalValue(cp) >= 0; }
bool cpIsDigit(char32_t cp) {
  if (cpIsDecimal(cp)) return true;
  if (cp < 128) return false;
  // binary_search needs digitCodePoints in ascending order.
  const auto& digits = detail::unicodeTables().digitCodePoints;
  return std::binary_search(digits.begin(), digits.end(), cp);
}
bool cpIsAlnum(char32_t cp) {
  return cp < 128 ? asciiLetter(cp) || asciiDigit(cp) : (propertyFlags(cp) & detail::kAlnum) != 0;
}
// Each value here fits one UTF-16 unit and none is a surrogate, so the strip and split functions
// can test raw units without decoding.
bool cpIsSpace(char32_t cp) {
  return (cp >= 0x09 && cp <= 0x0D) || (cp >= 0x1C && cp <= 0x20) || cp == 0x85 || cp == 0xA0 || cp == 0x1680 ||
         (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 || cp == 0x202F || cp == 0x205F || cp == 0x3000;
}
bool cpIsUpper(char32_t cp) { return cp < 128 ? cp >= 'A' && cp <= 'Z' : (propertyFlags(cp) & detail::kUpper) != 0; }
bool cpIsLower(char32_t cp) {
  if (cp < 128) return cp >= 'a' && cp <= 'z';
  return (propertyFlags(cp) & detail::kLower) != 0 && !detail::unicodeTables().notLowercase.contains(cp);
}

int decimalValue(char32_t cp) {
  if (cp < 128) return asciiDigit(cp) ? static_cast<int>(cp - '0') : -1;
  const auto& t = detail::unicodeTables();
  for (std::size_t i = 0; i < t.decimalRangeStarts.size(); ++i) {
    if (cp >= t.decimalRangeStarts[i] && cp <= t.decimalRangeEnds[i]) {
      // Range ends are inclusive. A range may hold several runs of ten if each starts at its zero:
      // 13 places past the start gives 13 % 10 = 3.
      return static_cast<int>((cp - t.decimalRangeStarts[i]) % 10);
    }
  }
  return -1;
}

bool isAlpha(std::u16string_view text) { return everyCodePoint(text, cpIsAlpha); }
bool isDigit(std::u16string_view text) { return everyCodePoint(text, cpIsDigit); }
bool isAlnum(std::u16string_view text) { return everyCodePoint(text, cpIsAlnum); }
bool isSpace(std::u16string_view text) { return everyCodePoint(text, cpIsSpace); }

// Uncased code points are ignored, but at least one capital is required: "A1" passes, while "12"
// and empty text fail.
bool isUpper(std::u16string_view text) {
  bool cased = false;
  for (char32_t cp : codePoints(text)) {
    if (cpIsLower(cp) || isTitle(cp)) return false;
    cased = cased || cpIsUpper(cp);
  }
  return cased;
}

bool isLower(std::u16string_view text) {
  bool cased = false;
  for (char32_t cp : codePoints(text)) {
    if (cpIsUpper(cp) || isTitle(cp)) return false;
    cased = cased || cpIsLower(cp);
  }
  return cased;
}

std::u16string pyLower(std::u16string_view text) {
  if (detail::isAscii(text)) {
    std::u16string out(text);
    for (char16_t& c : out) {
      if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
    }
    return out;
  }
  return mapCase(text, [](char32_t cp, std::u32string& out) {
    // The lowercase form is two code points, i and a combining dot, which the single result of
    // simpleLower cannot hold.
    if (cp == 0x130) {
      out += U"i\u0307";
    } else {
      out.push_back(detail::simpleLower(cp));
    }
  });
}

std::u16string pyUpper(std::u16string_view text) {
  if (detail::isAscii(text)) {
    std::u16string out(text);
    for (char16_t& c : out) {
      if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
    }
    return out;
  }
  return mapCase(text, [](char32_t cp, std::u32string& out) {
    if (cp == 0xDF) {
      out += U"SS";
    } else {
      out.push_back(detail::simpleUpper(cp));
    }
  });
}

// Returns a view into the caller's buffer, as pyRstrip and pyStrip do, so that buffer must outlive
// the result.
std::u16string_view pyLstrip(std::u16string_view text) {
  std::size_t start = 0;
  while (start < text.size() && cpIsSpace(text[start])) ++start;
  return text.substr(start);
}

std::u16string_view pyRstrip(std::u16string_view text) {
  std::size_t end = text.size();
  while (end > 0 && cpIsSpace(text[end - 1])) --end;
  return text.substr(0, end);
}

std::u16string_view pyStrip(std::u16string_view text) { return pyRstrip(pyLstrip(text)); }

// Decodes both texts so that a surrogate pair in chars counts as one character. The right end is
// stripped either way: "--a--" with "-" and left false gives "--a".
std::u16string pyStripChars(std::u16string_view text, std::u16string_view chars, bool left) {
  const std::u32string set = codePoints(chars);
  const std::u32string cps = codePoints(text);
  auto inSet = [&](char32_t cp) { return set.find(cp) != std::u32string::npos; };
  std::size_t begin = 0, end = cps.size();
  if (left) {
    while (begin < end && inSet(cps[begin])) ++begin;
  }
  while (end > begin && inSet(cps[end - 1])) --end;
  return fromCodePoints(std::u32string_view(cps).substr(begin, end - begin));
}

std::vector<std::u16string> pySplit(std::u16string_view text) {
  std::vector<std::u16string> pieces;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && cpIsSpace(text[i])) ++i;
    const std::size_t start = i;
    while (i < text.size() && !cpIsSpace(text[i])) ++i;
    // After trailing white space start equals i, so no empty piece is added.
    if (i > start) pieces.emplace_back(text.substr(start, i - start));
  }
  return pieces;
}

std::int64_t pyInt(std::u16string_view text) {
  auto fail = [&]() { return FormatException("invalid literal for int()", std::u16string(text)); };
  const std::u32string cps = codePoints(pyStrip(text));
  if (cps.empty()) throw fail();
  std::int64_t value = 0;
  for (std::size_t i = 0; i < cps.size(); ++i) {
    if (cps[i] == U'_' && i > 0) continue;
    const int digit = decimalValue(cps[i]);
    if (digit < 0) throw fail();
    // Tests before multiplying, since signed overflow is undefined. With value 922337203685477580,
    // digit 7 gives exactly the maximum and passes, while digit 8 lowers the limit to
    // 922337203685477579 and fails.
    if (value > (std::numeric_limits<std::int64_t>::max() - digit) / 10) throw fail();
    value = value * 10 + digit;
  }
  return value;
}

const std::vector<char32_t>& caseClass(char32_t cp) {
  // Static, so the reference returned for a code point without a class stays valid after the call.
  static const std::vector<char32_t> none;
  const auto& classes = detail::unicodeTables().caseClasses;
  const auto it = classes.find(cp);
  return it == classes.end() ? none : *it->second;
}

}  // namespace tavro::tinyvoca
