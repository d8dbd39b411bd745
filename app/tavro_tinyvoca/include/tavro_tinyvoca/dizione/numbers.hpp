#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Numbers as spoken English words for the small voice's text rules: lower
// case, separated by single blanks, never by hyphens, no "and" inside a
// cardinal. All functions are pure.
namespace tavro::tinyvoca {

// An integer of any size, as python3's int holds one: its decimal digits
// without leading zeros ("0" for zero) and its sign.
struct BigInt {
  bool negative = false;
  std::string digits = "0";
};

std::u16string cardinal(std::int64_t n);
std::u16string cardinalOf(std::u16string_view digits);
std::u16string cardinalBig(const BigInt& n);
std::u16string numberWords(std::u16string_view text);
std::u16string year(std::int64_t n);
std::u16string pairs(std::int64_t n);
std::u16string digits(std::u16string_view text, std::u16string_view zero = u"zero");
bool shortNumber(std::u16string_view text);
std::int64_t smallInt(std::u16string_view text);
std::u16string fractionWords(std::int64_t numerator, std::int64_t denominator, bool article = false);
std::u16string ordinal(std::int64_t n);
std::u16string ordinalOf(std::u16string_view digits);
std::u16string ordinalWords(std::u16string_view cardinalWords);
std::u16string pluralOf(std::u16string_view words);
std::u16string duration(std::int64_t hours, std::int64_t minutes, std::int64_t seconds);
std::u16string minor(std::u16string_view digits);
std::u16string versionPart(std::u16string_view digits);
// Unicode decimal digits of any script, white space around them allowed;
// throws FormatException "invalid literal for int()" on anything else.
BigInt pyBigInt(std::u16string_view text);
std::size_t cpLen(std::u16string_view text);
bool isAsciiDigits(std::u16string_view text);

}  // namespace tavro::tinyvoca
