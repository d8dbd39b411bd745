/*
 * Turns numbers, given as integers or as digit text, into English words. The cardinal reading is
 * the base: years, pairs, ordinals, fractions and durations put its output together in patterns of
 * their own. Text of up to 18 ASCII digits is read straight into a 64-bit integer, and cardinalOf
 * sends anything else through a decimal string in BigInt. Numbers too long to name are read digit
 * by digit. Text that is no number makes pyBigInt throw, whereas digits skips the characters it
 * cannot read.
 */
#include "tavro_tinyvoca/dizione/numbers.hpp"

#include "tavro_tinyvoca/dizione/format_exception.hpp"
#include "tavro_tinyvoca/dizione/pyunicode.hpp"

#include <tavro_text/utf.hpp>

#include <algorithm>
#include <array>
#include <vector>

namespace tavro::tinyvoca {
namespace {

constexpr std::array<std::u16string_view, 20> kOnes = {u"zero",    u"one",     u"two",       u"three",    u"four",
                                                       u"five",    u"six",     u"seven",     u"eight",    u"nine",
                                                       u"ten",     u"eleven",  u"twelve",    u"thirteen", u"fourteen",
                                                       u"fifteen", u"sixteen", u"seventeen", u"eighteen", u"nineteen"};
// The first two places are blank because values below 20 are taken from kOnes.
constexpr std::array<std::u16string_view, 10> kTens = {u"",      u"",      u"twenty",  u"thirty", u"forty",
                                                       u"fifty", u"sixty", u"seventy", u"eighty", u"ninety"};
constexpr std::array<std::u16string_view, 7> kScales = {u"",         u"thousand",    u"million",    u"billion",
                                                        u"trillion", u"quadrillion", u"quintillion"};

// 2^62: values below it are read on the 64-bit path; from 10^21 on, digit
// by digit.
constexpr std::string_view kSafe = "4611686018427387904";
constexpr std::string_view kLimit = "1000000000000000000000";

// k may be at most 6, since 1000^7 no longer fits in 64 bits.
std::uint64_t pow1000(int k) {
  std::uint64_t p = 1;
  for (int i = 0; i < k; ++i) p *= 1000;
  return p;
}

// Splits off one group of three digits per scale and spells each by recursion. 1234005 gives 1 for
// million, 234 for thousand and a rest of 5: "one million two hundred thirty four thousand five".
// Groups of zero are left out.
std::u16string cardinalUnsigned(std::uint64_t n) {
  if (n < 20) return std::u16string(kOnes[n]);
  if (n < 100) {
    std::u16string out(kTens[n / 10]);
    if (n % 10 != 0) out += u" " + std::u16string(kOnes[n % 10]);
    return out;
  }
  if (n < 1000) {
    std::u16string out = std::u16string(kOnes[n / 100]) + u" hundred";
    if (n % 100 != 0) out += u" " + cardinalUnsigned(n % 100);
    return out;
  }
  std::u16string out;
  for (int k = 6; k >= 1; --k) {
    const std::uint64_t p = pow1000(k);
    const std::uint64_t c = n / p;
    n %= p;
    if (c != 0) {
      if (!out.empty()) out += u' ';
      out += cardinalUnsigned(c) + u" " + std::u16string(kScales[k]);
    }
  }
  if (n != 0) out += u" " + cardinalUnsigned(n);
  return out;
}

// Compares two decimal texts without leading zeros.
int compareDecimal(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return a.compare(b);
}

std::uint64_t decimalValue64(std::string_view digits) {
  std::uint64_t value = 0;
  for (char c : digits) value = value * 10 + static_cast<std::uint64_t>(c - '0');
  return value;
}

std::u16string joined(const std::vector<std::u16string>& words, std::u16string_view separator) {
  std::u16string out;
  for (const auto& word : words) {
    if (!out.empty()) out += separator;
    out += word;
  }
  return out;
}

// Returns at least one element, an empty one for empty text; ordinalWords relies on this when it
// takes the last word.
std::vector<std::u16string> splitBlanks(std::u16string_view words) {
  std::vector<std::u16string> out;
  std::size_t start = 0;
  while (start <= words.size()) {
    std::size_t end = words.find(u' ', start);
    if (end == std::u16string_view::npos) end = words.size();
    out.emplace_back(words.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

}  // namespace

// Counts code points by leaving out low surrogates, so a surrogate pair counts once.
std::size_t cpLen(std::u16string_view text) {
  std::size_t count = 0;
  for (char16_t unit : text) count += !text::isLowSurrogate(unit);
  return count;
}

bool isAsciiDigits(std::u16string_view text) {
  if (text.empty()) return false;
  for (char16_t unit : text) {
    if (unit < u'0' || unit > u'9') return false;
  }
  return true;
}

std::u16string cardinal(std::int64_t n) {
  // Negating as unsigned also works for the smallest int64, whose positive value does not fit in
  // the signed type.
  if (n < 0) return u"minus " + cardinalUnsigned(0 - static_cast<std::uint64_t>(n));
  return cardinalUnsigned(static_cast<std::uint64_t>(n));
}

BigInt pyBigInt(std::u16string_view text) {
  const std::u32string cps = codePoints(pyStrip(text));
  if (cps.empty()) throw FormatException("invalid literal for int()", std::u16string(text));
  std::string written(cps.size(), '0');
  for (std::size_t i = 0; i < cps.size(); ++i) {
    const int digit = decimalValue(cps[i]);
    if (digit < 0) throw FormatException("invalid literal for int()", std::u16string(text));
    written[i] = static_cast<char>('0' + digit);
  }
  // Strips leading zeros but keeps the last digit: "007" becomes "7" and "000" becomes "0".
  // compareDecimal needs this form, as it compares lengths first.
  const std::size_t first = std::min(written.find_first_not_of('0'), written.size() - 1);
  return BigInt{false, written.substr(first)};
}

std::u16string cardinalBig(const BigInt& n) {
  if (n.negative && n.digits != "0") return u"minus " + cardinalBig(BigInt{false, n.digits});
  if (compareDecimal(n.digits, kSafe) < 0) return cardinal(static_cast<std::int64_t>(decimalValue64(n.digits)));
  if (compareDecimal(n.digits, kLimit) >= 0) return digits(std::u16string(n.digits.begin(), n.digits.end()));
  const std::string_view all = n.digits;
  // Here the number has 19 to 21 digits, so q has at most three and r takes the last 18. A 5
  // followed by sixteen zeros and 12 gives q = 5 and r = 12: "five quintillion twelve".
  const std::uint64_t q = decimalValue64(all.substr(0, all.size() - 18));
  const std::uint64_t r = decimalValue64(all.substr(all.size() - 18));
  std::u16string out = cardinalUnsigned(q) + u" quintillion";
  if (r != 0) out += u" " + cardinalUnsigned(r);
  return out;
}

std::u16string cardinalOf(std::u16string_view text) {
  // Eighteen digits cannot overflow an int64. Empty text fails this test and then throws in
  // pyBigInt.
  if (isAsciiDigits(text) && text.size() <= 18) {
    std::int64_t value = 0;
    for (char16_t unit : text) value = value * 10 + (unit - u'0');
    return cardinal(value);
  }
  return cardinalBig(pyBigInt(text));
}

std::u16string numberWords(std::u16string_view text) {
  std::u16string plain;
  for (char16_t unit : text) {
    if (unit != u',') plain += unit;
  }
  const std::size_t point = plain.find(u'.');
  const std::u16string whole = plain.substr(0, point);
  const std::u16string fraction = point == std::u16string::npos ? u"" : plain.substr(point + 1);
  // "1,234.5" loses its comma and reads "one thousand two hundred thirty four point five". With
  // nothing before the point the result starts with a blank, as in " point five".
  if (!fraction.empty()) return (whole.empty() ? u"" : cardinalOf(whole)) + u" point " + digits(fraction);
  const std::size_t n = cpLen(whole);
  // A leading zero suggests a code rather than an amount, so "007" is read digit by digit, as are
  // whole numbers of 19 or more characters.
  if (n > 1 && whole.front() == u'0') return digits(whole);
  if (n < 19) return cardinalOf(whole);
  return digits(whole);
}

// Reads 1984 as "nineteen eighty four", 1900 as "nineteen hundred", 1905 as "nineteen oh five",
// 2005 as "two thousand five" and 2000 as "two thousand". Values outside 1000 to 2999 are plain
// cardinals.
std::u16string year(std::int64_t n) {
  if (n < 1000 || n > 2999) return cardinal(n);
  const std::int64_t h = n / 100, r = n % 100;
  if (r == 0 && h % 10 == 0) return cardinal(n);
  if (r == 0) return cardinal(h) + u" hundred";
  if (h == 20 && r < 10) return u"two thousand " + std::u16string(kOnes[r]);
  return cardinal(h) + (r >= 10 ? u" " + cardinal(r) : u" oh " + std::u16string(kOnes[r]));
}

// Unlike year, this has no special case for 2001 to 2009: 2005 becomes "twenty oh five". Three
// figures work as well, so 505 gives "five oh five".
std::u16string pairs(std::int64_t n) {
  const std::int64_t h = n / 100, r = n % 100;
  if (n < 100 || n > 9999 || (r == 0 && h < 10) || (r == 0 && h % 10 == 0)) return cardinal(n);
  if (r == 0) return cardinal(h) + u" hundred";
  return cardinal(h) + (r >= 10 ? u" " + cardinal(r) : u" oh " + std::u16string(kOnes[r]));
}

std::u16string digits(std::u16string_view text, std::u16string_view zero) {
  std::vector<std::u16string> words;
  for (char32_t cp : codePoints(text)) {
    const int value = decimalValue(cp);
    if (value < 0) continue;
    // The caller's word for zero applies to the ASCII digit; a zero from another script is read as
    // "zero".
    words.emplace_back(cp == U'0' ? zero : kOnes[static_cast<std::size_t>(value)]);
  }
  return joined(words, u" ");
}

// True for fewer than three characters, or for one character followed by zeros: "500" passes,
// "510" does not. A leading zero rules the text out.
bool shortNumber(std::u16string_view text) {
  if (!text.empty() && text.front() == u'0') return false;
  const std::u32string cps = codePoints(text);
  if (cps.size() < 3) return true;
  for (std::size_t i = 1; i < cps.size(); ++i) {
    if (cps[i] != U'0') return false;
  }
  return true;
}

std::int64_t smallInt(std::u16string_view text) {
  if (isAsciiDigits(text) && text.size() <= 18) {
    std::int64_t value = 0;
    for (char16_t unit : text) value = value * 10 + (unit - u'0');
    return value;
  }
  return pyInt(text);
}

// Changes the last word alone: "twenty one" becomes "twenty first", "twenty" becomes "twentieth"
// and "four" becomes "fourth".
std::u16string ordinalWords(std::u16string_view cardinalWords) {
  static const std::pair<std::u16string_view, std::u16string_view> kIrregular[] = {
      {u"one", u"first"},    {u"two", u"second"}, {u"three", u"third"},   {u"five", u"fifth"},
      {u"eight", u"eighth"}, {u"nine", u"ninth"}, {u"twelve", u"twelfth"}};
  auto words = splitBlanks(cardinalWords);
  std::u16string& last = words.back();
  for (const auto& [plain, irregular] : kIrregular) {
    if (last == plain) {
      last = irregular;
      return joined(words, u" ");
    }
  }
  if (!last.empty() && last.back() == u'y') {
    last = last.substr(0, last.size() - 1) + u"ieth";
  } else {
    last += u"th";
  }
  return joined(words, u" ");
}

std::u16string ordinal(std::int64_t n) { return ordinalWords(cardinal(n)); }
std::u16string ordinalOf(std::u16string_view text) { return ordinalWords(cardinalOf(text)); }

// 3 and 4 give "three quarters". With a numerator of 1 the article flag decides between "one
// eighth" and "an eighth". Halves and quarters are set apart because ordinal would say "second"
// and "fourth".
std::u16string fractionWords(std::int64_t a, std::int64_t b, bool article) {
  std::u16string singular, plural;
  if (b == 2) {
    singular = u"half", plural = u"halves";
  } else if (b == 4) {
    singular = u"quarter", plural = u"quarters";
  } else {
    singular = ordinal(b), plural = singular + u"s";
  }
  if (a != 1) return cardinal(a) + u" " + plural;
  if (!article) return u"one " + singular;
  const bool vowel = std::u16string_view(u"aeiou").find(singular.front()) != std::u16string_view::npos;
  return (vowel ? u"an " : u"a ") + singular;
}

std::u16string pluralOf(std::u16string_view words) {
  std::u16string out(words);
  if (!out.empty() && out.back() == u'y') {
    out.pop_back();
    out += u"ies";
  } else {
    out += u's';
  }
  return out;
}

// Parts that are zero are dropped, so 1, 0, 5 gives "one hour and five seconds"; three parts read
// "one hour, two minutes and three seconds".
std::u16string duration(std::int64_t hours, std::int64_t minutes, std::int64_t seconds) {
  std::vector<std::u16string> parts;
  const std::pair<std::int64_t, std::u16string_view> units[] = {
      {hours, u" hour"}, {minutes, u" minute"}, {seconds, u" second"}};
  for (const auto& [value, unit] : units) {
    if (value != 0) parts.push_back(cardinal(value) + std::u16string(unit) + (value != 1 ? u"s" : u""));
  }
  if (parts.empty()) return u"zero seconds";
  if (parts.size() == 1) return parts.front();
  const std::u16string last = parts.back();
  parts.pop_back();
  return joined(parts, u", ") + u" and " + last;
}

// "05" becomes "oh five", while "30" is the cardinal "thirty".
std::u16string minor(std::u16string_view text) {
  if (!text.empty() && text.front() == u'0') return digits(text, u"oh");
  return cardinalOf(text);
}

// "12" is read as "twelve" but "123" as "one two three".
std::u16string versionPart(std::u16string_view text) { return cpLen(text) < 3 ? numberWords(text) : digits(text); }

}  // namespace tavro::tinyvoca
