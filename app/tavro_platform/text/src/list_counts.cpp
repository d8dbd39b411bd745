/*
 * Turns a number into the text of a list label, in UTF-16: decimal, Roman, repeated letter,
 * ordinal or circled. The Roman, letter and circled forms fall back to decimalCount for numbers
 * they cannot write, so zero and negative numbers come out as plain figures there.
 */
#include "tavro_text/list_counts.hpp"

#include <algorithm>
#include <string_view>
#include <utility>

namespace tavro::text {

std::u16string decimalCount(int n) {
  const std::string figures = std::to_string(n);
  return std::u16string(figures.begin(), figures.end());
}

std::u16string romanCount(int n, bool upper) {
  if (n < 1 || n > 3999) return decimalCount(n);
  static constexpr std::pair<int, std::u16string_view> kNumerals[] = {
      {1000, u"m"}, {900, u"cm"}, {500, u"d"}, {400, u"cd"}, {100, u"c"}, {90, u"xc"}, {50, u"l"},
      {40, u"xl"},  {10, u"x"},   {9, u"ix"},  {5, u"v"},    {4, u"iv"},  {1, u"i"}};
  std::u16string out;
  // Greedy from the largest value down; pairs such as cm have entries of their own, so 1994 gives
  // m, cm, xc, iv.
  for (const auto& [value, numeral] : kNumerals) {
    for (; n >= value; n -= value) out += numeral;
  }
  if (upper) std::transform(out.begin(), out.end(), out.begin(), [](char16_t c) { return char16_t(c - 32); });
  return out;
}

std::u16string letterCount(int n, bool upper, std::size_t longest) {
  if (n < 1) return decimalCount(n);
  const char16_t letter = static_cast<char16_t>((upper ? u'A' : u'a') + (n - 1) % 26);
  // The letter repeats once more after each round of 26, up to longest: 28 gives bb when longest
  // is at least 2.
  return std::u16string(std::min(static_cast<std::size_t>((n - 1) / 26 + 1), longest), letter);
}

std::u16string ordinalCount(int n) {
  const int lastTwo = n % 100;
  const int last = n % 10;
  const char16_t* suffix = u"th";
  // 11 to 13 keep th whatever their last figure: 112 gives 112th, but 122 gives 122nd.
  if (lastTwo < 11 || lastTwo > 13) {
    if (last == 1) suffix = u"st";
    if (last == 2) suffix = u"nd";
    if (last == 3) suffix = u"rd";
  }
  return decimalCount(n) + suffix;
}

std::u16string circledCount(int n) {
  // Unicode's circled numbers stand in three runs.
  if (n >= 1 && n <= 20) return std::u16string(1, static_cast<char16_t>(0x2460 + n - 1));
  if (n >= 21 && n <= 35) return std::u16string(1, static_cast<char16_t>(0x3251 + n - 21));
  if (n >= 36 && n <= 50) return std::u16string(1, static_cast<char16_t>(0x32B1 + n - 36));
  return decimalCount(n);
}

}  // namespace tavro::text
