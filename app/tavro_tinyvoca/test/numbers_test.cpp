/*
 * Pins the wording of numbers in three ways: a table of chosen examples, a list of texts that must
 * be refused, and a sweep that compares cardinals, ordinals and years with the num2words library.
 * The table fixes the readings where the functions differ from each other, such as leading zeros,
 * long digit runs and years. The sweep catches slips in the ordinary ranges that no table would
 * cover. It depends on a Python dump with one line per number, and leaves out the years that are
 * meant to differ.
 */
#include "tavro_tinyvoca/dizione/numbers.hpp"
#include "python_oracle.hpp"
#include "tavro_tinyvoca/dizione/format_exception.hpp"

#include <gtest/gtest.h>

#include "tavro_testing/required_tool.hpp"
#include "tavro_testing/sweeps.hpp"

#include <functional>

namespace tavro::tinyvoca {
namespace {

using namespace test;

// Narrows each UTF-16 unit to one char, which keeps ASCII text as it is. The expected words are
// ASCII, and the other characters that pass through here only label a failure.
std::string utf8(const std::u16string& text) { return std::string(text.begin(), text.end()); }

TEST(NumberWords, ReadTheExamples) {
  struct Case {
    // Held as a function so that the call is made in the loop below and not while the table is
    // being built.
    std::function<std::u16string()> words;
    std::u16string expected;
  };
  // The neighbours show where each reading changes. numberWords reads 18 digits as one number but
  // 19 digit by digit, and keeps leading zeros; cardinalOf still words 20 digits, spells out 22,
  // and drops leading zeros. year reads 2005 as a cardinal and 2010 as a pair, while pairs gives
  // "twenty oh one" for 2001. The magnitude of INT64_MIN is one more than a signed 64-bit value
  // can hold, so it cannot simply be negated. In digits the word "oh" replaces the ASCII zero, and
  // the Arabic-Indic one stays "zero".
  const Case cases[] = {
      {[] { return cardinal(0); }, u"zero"},
      {[] { return cardinal(-15); }, u"minus fifteen"},
      {[] { return cardinal(100); }, u"one hundred"},
      {[] { return cardinal(105); }, u"one hundred five"},
      {[] { return cardinal(1000000); }, u"one million"},
      {[] { return cardinal(1001); }, u"one thousand one"},
      {[] { return cardinal(1002003); }, u"one million two thousand three"},
      {[] { return cardinal(INT64_MIN); },
       u"minus nine quintillion two hundred twenty three quadrillion three hundred seventy two trillion thirty six "
       u"billion eight hundred fifty four million seven hundred seventy five thousand eight hundred eight"},
      {[] { return numberWords(u"1,234.50"); }, u"one thousand two hundred thirty four point five zero"},
      {[] { return numberWords(u"0"); }, u"zero"},
      {[] { return numberWords(u"05"); }, u"zero five"},
      {[] { return numberWords(u"007"); }, u"zero zero seven"},
      {[] { return numberWords(u".5"); }, u" point five"},
      {[] { return numberWords(u"1.2.3"); }, u"one point two three"},
      {[] { return numberWords(u"3.14"); }, u"three point one four"},
      {[] { return numberWords(u"123456789012345678"); },
       u"one hundred twenty three quadrillion four hundred fifty six trillion seven hundred eighty nine billion twelve "
       u"million three hundred forty five thousand six hundred seventy eight"},
      {[] { return numberWords(u"1234567890123456789"); },
       u"one two three four five six seven eight nine zero one two three four five six seven eight nine"},
      {[] { return cardinalOf(u"12345678901234567890"); },
       u"twelve quintillion three hundred forty five quadrillion six hundred seventy eight trillion nine hundred one "
       u"billion two hundred thirty four million five hundred sixty seven thousand eight hundred ninety"},
      {[] { return cardinalOf(u"1234567890123456789012"); },
       u"one two three four five six seven eight nine zero one two three four five six seven eight nine zero one two"},
      {[] { return cardinalOf(u"\u0661\u0662"); }, u"twelve"},
      {[] { return cardinalOf(u"000000000000000000042"); }, u"forty two"},
      {[] { return year(2000); }, u"two thousand"},
      {[] { return year(2005); }, u"two thousand five"},
      {[] { return year(2010); }, u"twenty ten"},
      {[] { return year(1900); }, u"nineteen hundred"},
      {[] { return year(2100); }, u"twenty one hundred"},
      {[] { return year(1905); }, u"nineteen oh five"},
      {[] { return year(1001); }, u"ten oh one"},
      {[] { return year(1984); }, u"nineteen eighty four"},
      {[] { return year(999); }, u"nine hundred ninety nine"},
      {[] { return year(3000); }, u"three thousand"},
      {[] { return pairs(1080); }, u"ten eighty"},
      {[] { return pairs(2160); }, u"twenty one sixty"},
      {[] { return pairs(720); }, u"seven twenty"},
      {[] { return pairs(4090); }, u"forty ninety"},
      {[] { return pairs(1200); }, u"twelve hundred"},
      {[] { return pairs(500); }, u"five hundred"},
      {[] { return pairs(2000); }, u"two thousand"},
      {[] { return pairs(747); }, u"seven forty seven"},
      {[] { return pairs(305); }, u"three oh five"},
      {[] { return pairs(2001); }, u"twenty oh one"},
      {[] { return pairs(9999); }, u"ninety nine ninety nine"},
      {[] { return digits(u"0800", u"oh"); }, u"oh eight oh oh"},
      {[] { return digits(u""); }, u""},
      {[] { return digits(u"12-34"); }, u"one two three four"},
      {[] { return digits(u"\u0660\u0661", u"oh"); }, u"zero one"},
      {[] { return fractionWords(1, 2); }, u"one half"},
      {[] { return fractionWords(1, 2, true); }, u"a half"},
      {[] { return fractionWords(1, 8, true); }, u"an eighth"},
      {[] { return fractionWords(7, 10); }, u"seven tenths"},
      {[] { return fractionWords(3, 4); }, u"three quarters"},
      {[] { return fractionWords(0, 4); }, u"zero quarters"},
      {[] { return fractionWords(1, 100); }, u"one one hundredth"},
      {[] { return duration(0, 0, 0); }, u"zero seconds"},
      {[] { return duration(1, 0, 1); }, u"one hour and one second"},
      {[] { return duration(0, 45, 30); }, u"forty five minutes and thirty seconds"},
      {[] { return duration(1, 2, 3); }, u"one hour, two minutes and three seconds"},
      {[] { return ordinal(12); }, u"twelfth"},
      {[] { return ordinal(20); }, u"twentieth"},
      {[] { return ordinal(103); }, u"one hundred third"},
      {[] { return ordinal(1000000); }, u"one millionth"},
      {[] { return ordinal(0); }, u"zeroth"},
      {[] { return ordinalOf(u"21"); }, u"twenty first"},
      {[] { return pluralOf(u"nineteen eighty"); }, u"nineteen eighties"},
      {[] { return pluralOf(u"two thousand"); }, u"two thousands"},
      {[] { return minor(u"05"); }, u"oh five"},
      {[] { return minor(u"007"); }, u"oh oh seven"},
      {[] { return minor(u"125"); }, u"one hundred twenty five"},
      {[] { return versionPart(u"10"); }, u"ten"},
      {[] { return versionPart(u"05"); }, u"zero five"},
      {[] { return versionPart(u"123"); }, u"one two three"},
  };
  // The cases carry no name, so the distance from the start of the table serves as the index in
  // the message.
  for (const Case& c : cases) EXPECT_EQ(utf8(c.words()), utf8(c.expected)) << "case " << &c - cases;
  // The empty text counts as short. 300 and 5000 do too, although 123 and 1001 do not, so the
  // length alone does not decide.
  for (const std::u16string text : {u"7", u"42", u"300", u"5000", u""}) EXPECT_TRUE(shortNumber(text));
  for (const std::u16string text : {u"123", u"05", u"1001"}) EXPECT_FALSE(shortNumber(text));
}

TEST(NumberWords, RefuseWhatIsNotADecimalNumber) {
  // U+00B2, the superscript two, is a digit in a loose sense but not a decimal one. Signs, blanks
  // and underscores are refused as well.
  for (const std::u16string text : {u"", u" ", u"12a", u"-5", u"+5", u"\u00b2", u"1_000"}) {
    EXPECT_THROW(pyBigInt(text), FormatException) << utf8(text);
    // Past 18 digits cardinalOf reads through pyBigInt and fails as it does.
    if (!text.empty()) {
      // The text lands between 19 digits and a final 0, so it has to be noticed inside a long run.
      // The empty text is left out because the joined digits would then be 12345678901234567890,
      // which cardinalOf reads without error.
      EXPECT_THROW(cardinalOf(u"1234567890123456789" + text + u"0"), FormatException) << utf8(text);
    }
  }
  // Too long for 64 bits: an error, never a wrapped-around value.
  EXPECT_THROW(smallInt(u"99999999999999999999"), FormatException);
  // smallInt accepts the underscore that pyBigInt refuses above.
  EXPECT_EQ(smallInt(u"1_000"), 1000);
}

// num2words words the same numbers with hyphens, commas and "and"; with
// those taken out the words must agree, except where our readings differ
// on purpose:
// - years below 1000 and from 3000 on are cardinals here (num2words pairs
//   them: "nine ninety nine"), since only 1000 to 2999 read as years;
// - 1001 to 1009 read "ten oh one" here (num2words: "one thousand one"),
//   as 1101 to 1909 read "eleven oh one" and so on in both.
bool intendedYearDifference(int n) { return n < 1000 || n >= 3000 || (n >= 1001 && n <= 1009); }

// Every number below ten thousand and every ninth beyond, or with
// TAVRO_WHOLE_SWEEPS=1 every number to a hundred thousand.
TEST(NumberWords, AgreeWithNum2Words) {
  TAVRO_REQUIRE_TOOL(pythonAvailable("num2words"), "python3-num2words is needed as the reference for number words");
  const bool whole = test_rules::wholeSweeps();
  // The argument is the step beyond ten thousand.
  const auto dump = pythonDump("number_words.py", {whole ? "1" : "9"});
  ASSERT_FALSE(dump.empty()) << "the num2words dump failed";
  const auto lines = splitLines(readWholeFile(dump));
  // Zero and a hundred thousand are both included, hence 100001 lines. With step 9 there are 10000
  // lines, then 10000, 10009 and so on up to 100000, which is 90001 / 9 rounded up, or 10001 more:
  // 20001 in all. A dump cut short fails here instead of passing with fewer comparisons.
  ASSERT_EQ(lines.size(), whole ? 100001u : 10000u + (100001u - 10000u + 8u) / 9u);
  int differences = 0;
  auto compare = [&](const char* what, int n, const std::u16string& ours, std::string_view theirs) {
    // The count goes up only on a mismatch, and goes on past 20 although no more are printed, so
    // that one broken rule does not flood the log.
    if (utf8(ours) != theirs && ++differences <= 20) {
      ADD_FAILURE() << what << " of " << n << ": ours \"" << utf8(ours) << "\", num2words \"" << theirs << "\"";
    }
  };
  for (const std::string& line : lines) {
    const int n = std::stoi(line);
    // A line holds the number, cardinal, ordinal and year with bars between them, and stoi above
    // stops at the first bar. For "21|twenty one|twenty first|..." the bars are at 2, 13 and 26,
    // so the cardinal is the 10 characters from 3.
    const std::size_t a = line.find('|'), b = line.find('|', a + 1), c = line.find('|', b + 1);
    compare("cardinal", n, cardinal(n), std::string_view(line).substr(a + 1, b - a - 1));
    compare("ordinal", n, ordinal(n), std::string_view(line).substr(b + 1, c - b - 1));
    if (!intendedYearDifference(n)) compare("year", n, year(n), std::string_view(line).substr(c + 1));
  }
  // Gives the full number of mismatches, including those not printed.
  EXPECT_EQ(differences, 0);
}

}  // namespace
}  // namespace tavro::tinyvoca
