/*
 * Classifies a code point by binary search in sorted range tables for numbers and letters, then by
 * a fixed list of white space.
 */
#include "char_class.h"

#include <algorithm>
#include <iterator>

namespace tavro::zezuz {
namespace {

struct CodePointRange {
  char32_t first;
  char32_t last;
};

#include "unicode_classes_table.inc"

template <size_t N>
bool in_ranges(const CodePointRange (&ranges)[N], char32_t c) {
  // Finds the first range that starts after c, so just the range before it can hold c; this needs
  // ranges that are sorted and don't overlap.
  auto it = std::upper_bound(std::begin(ranges), std::end(ranges), c,
                             [](char32_t v, const CodePointRange& r) { return v < r.first; });
  return it != std::begin(ranges) && c <= std::prev(it)->last;
}

bool is_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

}  // namespace

CharClass char_class(char32_t c) {
  if (in_ranges(kNumberRanges, c)) return CharClass::number;
  if (in_ranges(kLetterRanges, c)) return CharClass::letter;
  if (is_white_space(c)) return CharClass::white_space;
  return CharClass::other;
}

}  // namespace tavro::zezuz
