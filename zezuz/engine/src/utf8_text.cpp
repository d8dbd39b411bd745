/*
 * Turns bytes into code points with their byte positions, and sorts code points into the classes
 * used for splitting text. Decoding never fails: malformed bytes become U+FFFD and still cover
 * their place, so the characters join up without gaps from begin to the clamped end.
 */
#include "utf8_text.h"

#include <algorithm>
#include <iterator>

namespace tavro::zezuz {
namespace {

struct CodePointRange {
  char32_t first;
  char32_t last;
};

#include "unicode_classes_table.inc"

// Binary search, so the ranges must be ascending and must not overlap. The last range starting at
// or before c is the one candidate that can hold it.
template <size_t N>
bool in_ranges(const CodePointRange (&ranges)[N], char32_t c) {
  auto it = std::upper_bound(std::begin(ranges), std::end(ranges), c,
                             [](char32_t v, const CodePointRange& r) { return v < r.first; });
  return it != std::begin(ranges) && c <= std::prev(it)->last;
}

bool is_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
         c == 0x205F || c == 0x3000;
}

// Allowed range of the second byte for a lead byte (Unicode Table 3-7); the
// later continuation bytes are always 80..BF.
struct Lead {
  int length;
  unsigned char low;
  unsigned char high;
};

// The narrowed second bytes shut out overlong forms (E0, F0), surrogates (ED) and values above
// U+10FFFF (F4). Length 0 marks a byte that cannot start a character.
Lead lead_of(unsigned char b) {
  if (b < 0x80) return {1, 0, 0};
  if (b >= 0xC2 && b <= 0xDF) return {2, 0x80, 0xBF};
  if (b == 0xE0) return {3, 0xA0, 0xBF};
  if (b == 0xED) return {3, 0x80, 0x9F};
  if (b >= 0xE1 && b <= 0xEF) return {3, 0x80, 0xBF};
  if (b == 0xF0) return {4, 0x90, 0xBF};
  if (b >= 0xF1 && b <= 0xF3) return {4, 0x80, 0xBF};
  if (b == 0xF4) return {4, 0x80, 0x8F};
  return {0, 0, 0};
}

}  // namespace

std::vector<DecodedChar> decode_utf8(std::string_view text, size_t begin, size_t end) {
  std::vector<DecodedChar> out;
  end = std::min(end, text.size());
  size_t i = begin;
  while (i < end) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    const Lead lead = lead_of(b0);
    if (lead.length == 1) {
      out.push_back({b0, i, i + 1});
      ++i;
      continue;
    }
    if (lead.length == 0) {
      out.push_back({0xFFFD, i, i + 1});
      ++i;
      continue;
    }
    // Keeps the lead byte's payload bits: for length 3 the mask is 0x0F, so E2 gives 2.
    char32_t cp = b0 & (0xFF >> (lead.length + 1));
    size_t j = i + 1;
    bool complete = true;
    for (int k = 1; k < lead.length; ++k, ++j) {
      const unsigned char lo = k == 1 ? lead.low : 0x80;
      const unsigned char hi = k == 1 ? lead.high : 0xBF;
      if (j >= end || static_cast<unsigned char>(text[j]) < lo ||
          static_cast<unsigned char>(text[j]) > hi) {
        complete = false;
        break;
      }
      cp = (cp << 6) | (static_cast<unsigned char>(text[j]) & 0x3F);
    }
    // On failure j is at the offending byte, which is then decoded afresh: E2 82 41 gives U+FFFD
    // over two bytes, then "A".
    out.push_back({complete ? cp : 0xFFFD, i, j});
    i = j;
  }
  return out;
}

CharClass char_class(char32_t c) {
  if (in_ranges(kNumberRanges, c)) return CharClass::number;
  if (in_ranges(kLetterRanges, c)) return CharClass::letter;
  if (is_white_space(c)) return CharClass::white_space;
  return CharClass::other;
}

}  // namespace tavro::zezuz
