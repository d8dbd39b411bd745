// The Vietnamese number words: the small readings, the group reading with
// its "linh" tail, the split at "tỷ", the grouped reading and the display of
// a spelled number, and that every weight function gives the validity and
// weight of its reading.

#include "lang/vi/graph_utils.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <string_view>

namespace tavro::normaliser::vi {
namespace {

// Tests the Vietnamese number readers first with fixed tables and then with random digit strings.
// A reader appends words to the string it is given and returns whether the digits have a reading,
// with its weight. The tables pin words and weights number by number; the random test holds the
// two weight functions against the readers they stand for, so that a change to one side alone
// shows up. Because words are appended, a string used for several calls has to be empty again
// before the next one.
struct WordsCase {
    std::string_view digits;
    std::optional<std::string_view> words; // none: no reading
};

// Puts a reading into the optional form of the table: the words, or none when it is refused. A
// refusal must also leave the output empty, so the refused rows check that in passing.
std::optional<std::string> cardinal_words(std::string_view digits)
{
    std::string out;
    const ViReading reading = vi_read_cardinal(digits, out);
    if (!reading.valid) {
        EXPECT_EQ(out, "") << digits << ": an invalid reading wrote words";
        return std::nullopt;
    }
    return out;
}

// The word for a digit depends on its place: 1 is "một" in 11 but "mốt" in 21, 4 is "bốn" in 14
// but "tư" in 24, 5 is "năm" in 105 but "lăm" in 15. A lone last digit after a gap takes "linh",
// as in 1001, while 1010 goes without.
TEST(VietnameseNumberWords, CardinalReadings)
{
    // Leading zeros are not refused as such: 007 and 012 are read, while 01, 05, 000 and 0123 are
    // not. The longest readable string has 21 digits, as in the "một trăm tỷ tỷ" row.
    const WordsCase cases[] = {
        {"0", "không"},
        {"5", "năm"},
        {"10", "mười"},
        {"11", "mười một"},
        {"14", "mười bốn"},
        {"15", "mười lăm"},
        {"20", "hai mươi"},
        {"21", "hai mươi mốt"},
        {"24", "hai mươi tư"},
        {"25", "hai mươi lăm"},
        {"41", "bốn mươi mốt"},
        {"99", "chín mươi chín"},
        {"101", "một trăm linh một"},
        {"104", "một trăm linh bốn"},
        {"105", "một trăm linh năm"},
        {"110", "một trăm mười"},
        {"115", "một trăm mười lăm"},
        {"121", "một trăm hai mươi mốt"},
        {"012", "mười hai"},
        {"007", "bảy"},
        {"1000", "một nghìn"},
        {"1001", "một nghìn linh một"},
        {"1010", "một nghìn mười"},
        {"1101", "một nghìn một trăm linh một"},
        {"2024", "hai nghìn hai mươi tư"},
        {"12345", "mười hai nghìn ba trăm bốn mươi lăm"},
        {"1000001", "một triệu linh một"},
        {"1001001", "một triệu một nghìn linh một"},
        {"1010000", "một triệu mười nghìn"},
        {"1012345", "một triệu mười hai nghìn ba trăm bốn mươi lăm"},
        {"1000000000", "một tỷ"},
        {"1000000000000", "một nghìn tỷ"},
        {"1234567890123",
         "một nghìn hai trăm ba mươi tư tỷ năm trăm sáu mươi bảy triệu tám trăm chín mươi nghìn một trăm hai "
         "mươi ba"},
        {"1000000000000000001", "một tỷ tỷ linh một"},
        {"100000000000000000000", "một trăm tỷ tỷ"},
        // No reading.
        {"", std::nullopt},
        {"01", std::nullopt},
        {"05", std::nullopt},
        {"000", std::nullopt},
        {"0123", std::nullopt},
        {"1000000000000000000000", std::nullopt}, // 22 digits
        {"12a4", std::nullopt},
    };
    for (const WordsCase& c : cases)
        EXPECT_EQ(cardinal_words(c.digits), c.words) << c.digits;
}

// Among these rows allow_zero decides the single digit 0 alone: 000 stays refused with it, and 012
// is read without it. Four digits are too many for this reader.
TEST(VietnameseNumberWords, SmallReadingRefusesWhatHasNoWords)
{
    const struct {
        std::string_view digits;
        bool allow_zero;
        std::optional<std::string_view> words;
    } cases[] = {
        {"0", true, "không"}, {"0", false, std::nullopt}, {"05", true, std::nullopt},
        {"000", true, std::nullopt}, {"012", false, "mười hai"}, {"1000", true, std::nullopt},
        {"", true, std::nullopt},
    };
    for (const auto& c : cases) {
        // The marker shows two rules at once: words go after what the string already holds, and a
        // refusal leaves it untouched. For 012 the string becomes "xmười hai", and substr(1) takes
        // the marker off.
        std::string out = "x";
        const bool read = vi_read_small(c.digits, out, c.allow_zero);
        EXPECT_EQ(read ? std::optional<std::string>(out.substr(1)) : std::nullopt, c.words) << c.digits;
        if (!read) {
            EXPECT_EQ(out, "x") << c.digits;
        }
    }
}

TEST(VietnameseNumberWords, TwoLevelsOfGroupsAndTheirTails)
{
    // The group reading of a rest with one significant digit says "linh";
    // with four or more it reads the rest as groups again below 16 digits
    // and has no reading from 16 on, unless the split at "tỷ" reads it.
    std::string out;
    // The digits group as 1, 000, 000, 000, 000, 001. The -100,000 is the weight that the table
    // below also gives to cardinals ending in "linh".
    EXPECT_EQ(vi_read_groups("1000000000000001", out), (ViReading{true, -100'000}));
    EXPECT_EQ(out, "một triệu tỷ linh một");
    // Removes the accepted words, so that the empty check after the refused call speaks for that
    // call alone.
    out.clear();
    EXPECT_FALSE(vi_read_groups("1000000000001234", out).valid);
    EXPECT_EQ(out, "");
    // Nor does the split: the last nine digits lead with the group "000".
    EXPECT_FALSE(vi_read_cardinal("1000000000001234", out).valid);
    EXPECT_EQ(out, "");
    // The last nine digits are 001001234 and lead with 001, so the split works: 1000000 is read
    // before "tỷ" and 1001234 after it. The string is still empty here because both refused calls
    // wrote nothing.
    EXPECT_EQ(vi_read_cardinal("1000000001001234", out), (ViReading{true, -500'000}));
    EXPECT_EQ(out, "một triệu tỷ một triệu một nghìn hai trăm ba mươi tư");
}

// A plain cardinal weighs 0, one with a "linh" tail -100,000 and one split at "tỷ" -500,000. The
// large weight lies 300,000 lower for the first two and 500,000 lower for the split: 1001 goes
// from -100,000 to -400,000, and 1234567890123 from -500,000 to -1,000,000.
TEST(VietnameseNumberWords, WeightTable)
{
    const struct {
        std::string_view digits;
        ViReading cardinal;
        std::optional<ViReading> large; // none: not asked below four digits
    } cases[] = {
        {"0", {true, 0}, std::nullopt},
        {"01", {}, std::nullopt},
        {"012", {true, 0}, std::nullopt},
        {"000", {}, std::nullopt},
        {"1000", {true, 0}, ViReading{true, -300'000}},
        {"1001", {true, -100'000}, ViReading{true, -400'000}},
        {"1010", {true, 0}, ViReading{true, -300'000}},
        {"10001", {true, -100'000}, ViReading{true, -400'000}},
        {"0123", {}, ViReading{}},
        {"1000001", {true, -100'000}, ViReading{true, -400'000}},
        {"1001001", {true, -100'000}, ViReading{true, -400'000}},
        {"1234567", {true, 0}, ViReading{true, -300'000}},
        {"1000000000000", {true, -500'000}, ViReading{true, -1'000'000}},
        {"1000000000001", {true, -100'000}, ViReading{}},
        {"1234567890123", {true, -500'000}, ViReading{true, -1'000'000}},
        {"1000000000000000001", {true, -100'000}, ViReading{}},
        {"100000000000000000000", {true, -500'000}, ViReading{true, -1'000'000}},
        {"1000000000000000000000", {}, ViReading{}},
    };
    for (const auto& c : cases) {
        const ViReading cardinal = vi_cardinal_weight(c.digits);
        EXPECT_EQ(cardinal.valid, c.cardinal.valid) << c.digits;
        // The weight of a refused reading is left open, so code that uses a weight has to look at
        // valid first.
        if (cardinal.valid) {
            EXPECT_EQ(cardinal.weight, c.cardinal.weight) << c.digits;
        }
        // The two functions need not agree on validity: 1000000000001 has a cardinal weight but no
        // large one.
        if (c.large) {
            const ViReading large = vi_large_cardinal_weight(c.digits);
            EXPECT_EQ(large.valid, c.large->valid) << c.digits;
            if (large.valid) {
                EXPECT_EQ(large.weight, c.large->weight) << c.digits;
            }
        }
    }
    // A blank between the digits is refused, so a number written in groups has to arrive without
    // its separators.
    EXPECT_FALSE(vi_cardinal_weight("1 000").valid);
}

TEST(VietnameseNumberWords, GroupedDisplay)
{
    const struct {
        std::string_view digits;
        std::string_view words;
    } cases[] = {
        {"1000000", "một triệu"},
        {"1001", "một nghìn linh một"},
        {"1000000000000", "một nghìn tỷ"},
        {"1234567890123",
         "một nghìn hai trăm ba mươi tư tỷ năm trăm sáu mươi bảy triệu tám trăm chín mươi nghìn một trăm hai "
         "mươi ba"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vi_number_words({c.digits, true}), c.words) << c.digits;
}

// With the flag false, a string without a cardinal reading can still be displayed: 000 gives
// "không" here. Leading zeros add no words, so 050 is shown as 50.
TEST(VietnameseNumberWords, PlainDisplayOfShortStrings)
{
    const struct {
        std::string_view digits;
        std::string_view words;
    } cases[] = {
        {"0", "không"}, {"7", "bảy"}, {"24", "hai mươi tư"}, {"000", "không"},
        {"050", "năm mươi"}, {"007", "bảy"}, {"105", "một trăm linh năm"}, {"2020", "hai nghìn hai mươi"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vi_number_words({c.digits, false}), c.words) << c.digits;
}

// Takes code points, not bytes, and names each digit alone, zeros included, where the cardinal of
// 105 would be "một trăm linh năm".
TEST(VietnameseNumberWords, DigitByDigit)
{
    std::string out;
    vi_push_digit_by_digit(std::u32string_view(U"105"), out);
    EXPECT_EQ(out, "một không năm");
    out.clear();
    vi_push_digit_by_digit({}, out);
    EXPECT_EQ(out, "");
}

// Strings that reach every branch: mostly zeros with a few significant
// digits, at every length from 1 to 22.
std::string random_digits(std::mt19937& random)
{
    // 22 is one digit more than can be read, so refusal for length is drawn as well.
    const std::size_t n = std::uniform_int_distribution<std::size_t>(1, 22)(random);
    std::string digits(n, '0');
    // One character in four is redrawn, and the new digit may be 0 again, so a string of 22 digits
    // has about five nonzero ones. Evenly drawn digits would seldom give empty groups or
    // single-digit tails.
    for (char& c : digits)
        if (std::uniform_int_distribution<int>(0, 3)(random) == 0)
            c = static_cast<char>('0' + std::uniform_int_distribution<int>(0, 9)(random));
    return digits;
}

TEST(VietnameseNumberWords, WeightFunctionsAgreeWithTheirReadings)
{
    // The fixed seed repeats the same strings from run to run. The distributions are not fixed by
    // the standard, so another standard library may draw different ones.
    std::mt19937 random(82);
    for (int i = 0; i < 20'000; ++i) {
        const std::string digits = random_digits(random);
        std::string words;
        const ViReading cardinal = vi_read_cardinal(digits, words);
        const ViReading weight = vi_cardinal_weight(digits);
        // Ends the whole test on a mismatch, because the branch below takes cardinal.valid as the
        // answer for both results.
        ASSERT_EQ(cardinal.valid, weight.valid) << digits;
        if (cardinal.valid) {
            EXPECT_EQ(cardinal.weight, weight.weight) << digits;
            EXPECT_FALSE(words.empty()) << digits;
            // A group that is all zeros adds no words and must not leave its separator behind, as
            // in 1000001.
            EXPECT_EQ(words.find("  "), std::string::npos) << digits;
            EXPECT_NE(words.back(), ' ') << digits;
        } else {
            EXPECT_EQ(words, "") << digits;
        }
        std::string grouped;
        // Strings below four digits are asked here too, unlike in the weight table; what counts is
        // that reader and weight function agree, whatever the answer.
        const ViReading large = vi_read_grouped(digits, grouped);
        const ViReading large_weight = vi_large_cardinal_weight(digits);
        ASSERT_EQ(large.valid, large_weight.valid) << digits;
        if (large.valid) {
            EXPECT_EQ(large.weight, large_weight.weight) << digits;
            // The display is compared only where a grouped reading exists; what it shows for a
            // refused string is not fixed here.
            EXPECT_EQ(vi_number_words({digits, true}), grouped) << digits;
        }
    }
}

} // namespace
} // namespace tavro::normaliser::vi
