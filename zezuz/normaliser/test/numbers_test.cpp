// The number helpers languages share: weights from costs, saturating ranks,
// digit values, grouped digits and Roman numerals, and the search for the
// next digit.

#include "lang/common/char_scan.h"
#include "lang/common/numbers.h"
#include "text/utf8.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tavro::normaliser {
namespace {

// Every place of a digit, in texts shorter and longer than the blocks the
// search tests at once, from every start: the first digit at or after the
// start, as a walk over each character finds it.
TEST(NextAsciiDigit, FindsTheFirstDigitFromEveryStartAcrossBlockEdges)
{
    // A digit place equal to the length stands for a text without a digit, so length 0 is covered
    // by the single pass with digit 0.
    for (std::size_t length = 0; length <= 40; ++length)
        for (std::size_t digit = 0; digit <= length; ++digit) {
            // "/" and ":" stand either side of the digits in ASCII.
            std::u32string text(length, U'/');
            // Odd places get ":" and even ones "/", so both neighbours of the digit range turn up
            // throughout the text and an off-by-one range test would stop too early.
            for (std::size_t k = 1; k < length; k += 2)
                text[k] = U':';
            if (digit < length)
                text[digit] = U'7';
            for (std::size_t from = 0; from <= length; ++from) {
                // Once the start has passed the only digit, the answer is the text's length, the
                // same value as for no digit at all. With length 20 and the digit at 7, start 7
                // gives 7 and start 8 gives 20.
                const std::size_t expected = digit >= from ? digit : length;
                EXPECT_EQ(next_ascii_digit(text, from), expected) << length << " " << digit << " " << from;
            }
        }
    const std::u32string two = U"abcdefghijklmnopq1rstuvwxyz2";
    EXPECT_EQ(next_ascii_digit(two, 0), 17u);
    // The "1" sits at place 17, so a search from 18 must skip it and go on to the "2" at 27.
    EXPECT_EQ(next_ascii_digit(two, 18), 27u);
    EXPECT_EQ(next_char_of(two, 0, [](char32_t c) { return c == U'z'; }), 26u);
}

TEST(WeightFromCost, ScalesRoundsHalfAwayFromZeroAndSaturates)
{
    constexpr auto max = std::numeric_limits<std::int64_t>::max();
    constexpr auto min = std::numeric_limits<std::int64_t>::min();
    // Weights are costs times one million. 0.0000005 scales to 0.5 and rounds to 1, its negative
    // to -1, while 0.0000004 scales to 0.4 and gives 0. 1e13 scales to 1e19, above the 64-bit
    // maximum of about 9.22e18, so it is clamped. NaN has no order to clamp by and gives 0.
    const std::pair<double, std::int64_t> cases[] = {
        {1.05, 1'050'000},  {-0.5, -500'000}, {std::nan(""), 0}, {0.0000005, 1}, {-0.0000005, -1},
        {0.0000004, 0},     {1e13, max},      {-1e13, min},      {INFINITY, max}, {-INFINITY, min},
        {2.1, 2'100'000},
    };
    for (const auto& [cost, weight] : cases)
        EXPECT_EQ(weight_from_cost(cost), weight) << cost;
}

TEST(SatAddI32, SaturatesAtBothEnds)
{
    constexpr auto max = std::numeric_limits<std::int32_t>::max();
    constexpr auto min = std::numeric_limits<std::int32_t>::min();
    EXPECT_EQ(sat_add_i32(1000, 7), 1007);
    EXPECT_EQ(sat_add_i32(max - 1, 5), max);
    EXPECT_EQ(sat_add_i32(min + 1, -5), min);
    // The second operand is 64 bits wide and must not be narrowed before the sum: the low 32 bits
    // of 2^40 are all zero, so a narrowed operand would give 5 instead of the maximum.
    EXPECT_EQ(sat_add_i32(5, std::int64_t{1} << 40), max);
    EXPECT_EQ(sat_add_i32(-5, -(std::int64_t{1} << 40)), min);
}

TEST(DigitValue, ReadsAsciiAndTheOneNativeBlock)
{
    constexpr char32_t devanagari_zero = 0x966;
    EXPECT_EQ(digit_value('7'), 7);
    EXPECT_FALSE(digit_value(0x96D).has_value()) << "no native block unless asked";
    // The value is the distance from the block's zero: 0x96D - 0x966 = 7. ASCII digits are still
    // read when a native zero is given.
    EXPECT_EQ(digit_value(0x96D, devanagari_zero), 7);
    EXPECT_EQ(digit_value('3', devanagari_zero), 3);
    EXPECT_FALSE(digit_value(0x9E7, devanagari_zero).has_value()) << "Bengali one is another block";
    EXPECT_FALSE(digit_value('a', devanagari_zero).has_value());
}

TEST(ReadDigitGroups, ReadsTheGroupingsAskedForAndRefusesMisgroupedNumbers)
{
    const DigitGroupOptions western;
    const DigitGroupOptions indian{.grouping = DigitGrouping::indian_twos, .longest_head = 2};
    const DigitGroupOptions western_dots{.separators = U".", .leading_zero = true};
    struct Case {
        const char* text;
        const DigitGroupOptions* options;
        const char* digits; // none: refused
        std::size_t end;
    };
    // The same text can pass under one grouping and fail under another. "1,00,000" has a middle
    // group of two, which the Indian options take and the western ones refuse; "100,000" has a
    // head of three, over the Indian limit of two. Misgrouping refuses the whole number:
    // "1234,567" is not cut back to 1234. A separator with no digit after it merely ends the
    // number, so "123, 456" gives 123 and end 3.
    const Case cases[] = {
        {"100,000", &western, "100000", 7},
        {"1,000,000 km", &western, "1000000", 9},
        {"1,00,000", &indian, "100000", 8},
        {"12,34,567", &indian, "1234567", 9},
        {"1,00,000", &western, nullptr, 0},
        {"100,000", &indian, nullptr, 0},
        {"99,999", &indian, "99999", 6},
        {"1,2345", &western, nullptr, 0},
        {",123", &western, nullptr, 0},
        {"1234,567", &western, nullptr, 0},
        {"012,345", &western, nullptr, 0},
        {"012.345", &western_dots, "012345", 7},
        {"123, 456", &western, "123", 3},
        {"12345", &western, "12345", 5},
        {"1,234.5", &western, "1234", 5},
    };
    for (const Case& c : cases) {
        const auto read = read_digit_groups(to_code_points(c.text), 0, *c.options);
        if (c.digits == nullptr) {
            EXPECT_FALSE(read.has_value()) << c.text;
            continue;
        }
        // Both checks below dereference the result, so a refusal here must stop the test.
        ASSERT_TRUE(read.has_value()) << c.text;
        EXPECT_EQ(read->digits, c.digits) << c.text;
        EXPECT_EQ(read->end, c.end) << c.text;
    }
    // Native digits come back as ASCII: the text is one, comma, three zeros in Devanagari, and the
    // result is "1000".
    const DigitGroupOptions native{.native_zero = 0x966};
    const auto read = read_digit_groups(to_code_points("\u0967,\u0966\u0966\u0966"), 0, native);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->digits, "1000");
    // The western options above accept "12345"; with ungrouped off, the same text is refused for
    // want of a separator.
    const DigitGroupOptions grouped_only{.ungrouped = false};
    EXPECT_FALSE(read_digit_groups(to_code_points("12345"), 0, grouped_only).has_value());
}

TEST(ReadRoman, StrictOrAdditiveInRangeAndCase)
{
    const RomanOptions strict;
    const RomanOptions additive{.strict = false};
    const RomanOptions lower{.letter_case = LetterCase::lower};
    const RomanOptions either{.letter_case = LetterCase::either};
    const RomanOptions to_twenty{.most = 20};
    struct Case {
        const char* text;
        const RomanOptions* options;
        std::uint32_t value; // 0: refused
    };
    // Strict reading takes standard forms only, so "IIII" and "IC" are refused, while additive
    // reading gives 4 and 100 - 1 = 99. The "either" setting allows all upper or all lower case,
    // but not the mixed "XiV". A value above the limit is refused whole: "XXI" with a limit of 20
    // does not fall back to "XX".
    const Case cases[] = {
        {"IIII", &strict, 0},   {"IIII", &additive, 4}, {"IV", &strict, 4},      {"XIV.", &strict, 14},
        {"MCMXCIX", &strict, 1999}, {"IC", &strict, 0}, {"IC", &additive, 99},   {"MMMM", &strict, 0},
        {"xiv", &strict, 0},    {"xiv", &lower, 14},    {"XIV", &lower, 0},      {"xiv", &either, 14},
        {"XiV", &either, 0},    {"XXI", &to_twenty, 0}, {"XX", &to_twenty, 20},  {"ABC", &strict, 0},
    };
    for (const Case& c : cases) {
        const auto read = read_roman(to_code_points(c.text), 0, *c.options);
        // Zero can mark a refusal because no Roman numeral has that value.
        if (c.value == 0) {
            EXPECT_FALSE(read.has_value()) << c.text;
            continue;
        }
        ASSERT_TRUE(read.has_value()) << c.text;
        EXPECT_EQ(read->value, c.value) << c.text;
    }
    // The end is the place after the last numeral letter, so the point of "XIV." is left to the
    // caller.
    EXPECT_EQ(read_roman(to_code_points("XIV."), 0)->end, 3u);
    EXPECT_EQ(roman_standard_form(3888), "MMMDCCCLXXXVIII");
}

} // namespace
} // namespace tavro::normaliser
