// The Vietnamese word lists and their indexes: every list's row count, the
// keys whose look-alike characters matter, the digit slots of the date
// lists, the order of rows in the buckets the readers walk, and the
// filters of the currency variants and the per-unit suffixes.

#include "lang/vi/tables/indexes.h"
#include "lang/vi/tables/word_lists.h"
#include "text/utf8.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace tavro::normaliser::vi {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Checks the word lists themselves and then the lookup tables built over them. A list row holds
// its key in field 0 and, in all lists but one, the spoken form in field 1. The tables file
// entries under a character and return a bucket, in several cases as pointers to the rows, so the
// tests can check order, duplicates and even the identity of a row. One helper takes the keys out
// of such a bucket in order; the other searches a list directly, without any index.
std::vector<std::string> keys_of(std::span<const TsvRow* const> bucket)
{
    std::vector<std::string> keys;
    for (const TsvRow* row : bucket)
        keys.push_back((*row)[0]);
    return keys;
}

// Returns at the first row with the key, so a later duplicate goes unseen. The bracketed results
// keep a missing key apart from a row without a spoken form.
std::string spoken(const ViRows& rows, std::string_view key)
{
    for (const TsvRow& row : rows)
        if (row[0] == key)
            return row.size() > 1 ? row[1] : "<one field>";
    return "<none>";
}

// The counts are exact, so adding or removing a row means changing its number here too: one more
// currency makes 141 out of 140.
TEST(VietnameseWordLists, RowCountsAndFields)
{
    const struct {
        const char* name;
        const ViRows& rows;
        std::size_t count;
    } lists[] = {
        {"day", vi_day_words(), 40},
        {"month", vi_month_words(), 21},
        {"era", vi_era_words(), 9},
        {"si prefixes", vi_si_prefixes(), 17},
        {"base units", vi_base_units(), 37},
        {"extra units", vi_extra_units(), 83},
        {"short prefixes", vi_short_si_prefixes(), 6},
        {"short units", vi_short_units(), 8},
        {"per unit", vi_per_unit_words(), 28},
        {"magnitudes", vi_magnitude_abbreviations(), 7},
        {"currencies", vi_currency_words(), 140},
        {"minor currencies", vi_minor_currency_words(), 29},
        {"domain endings", vi_domain_endings(), 17},
        {"address symbols", vi_address_symbol_words(), 13},
        {"address prefixes", vi_address_prefix_words(), 3},
        {"roman context", vi_roman_context_words(), 43},
        {"time suffixes", vi_time_suffix_words(), 32},
        {"whitelist", vi_whitelist_words(), 30},
        {"country code", vi_country_code_words(), 1},
    };
    for (const auto& list : lists) {
        EXPECT_EQ(list.rows.size(), list.count) << list.name;
        // The name is a const char pointer, and comparing it directly with a literal would compare
        // addresses; the string_view compares the text.
        const std::size_t fields = std::string_view(list.name) == "roman context" ? 1 : 2;
        // The size check does not stop the loop, so the message must not read field 0 of an empty
        // row.
        for (const TsvRow& row : list.rows)
            EXPECT_EQ(row.size(), fields) << list.name << ": " << (row.empty() ? "" : row[0]);
    }
}

TEST(VietnameseWordLists, LookAlikeKeysAreKeysOfTheirOwn)
{
    // U+00B5 and U+03BC look the same but have different words. Compatibility normalisation turns
    // the first into the second, so applying it to the keys would lose "mi crô".
    EXPECT_EQ(spoken(vi_si_prefixes(), "\u00B5"), "mi crô");
    EXPECT_EQ(spoken(vi_si_prefixes(), "\u03BC"), "mi cờ rô");
    EXPECT_EQ(spoken(vi_extra_units(), "\u00B5mol"), "mi crô mon");
    EXPECT_EQ(spoken(vi_extra_units(), "\u03BCmol"), "mi cờ rô mon");
    EXPECT_EQ(spoken(vi_base_units(), "\u03C9"), "ohm");
    EXPECT_EQ(spoken(vi_base_units(), "\u03A9"), "ôm");
    EXPECT_EQ(spoken(vi_base_units(), "\u2126"), "ôm");
    // Case and list both matter: "B" is "byte" and "b" is "bai" among the base units, yet "B" is
    // "bai" among the short units. Folding case or merging the lists would change what is spoken.
    EXPECT_EQ(spoken(vi_base_units(), "B"), "byte");
    EXPECT_EQ(spoken(vi_base_units(), "b"), "bai");
    EXPECT_EQ(spoken(vi_short_units(), "B"), "bai");
    EXPECT_EQ(spoken(vi_time_suffix_words(), "gmt"), "GMT");
    // TR, Tr and tr have rows of their own but tR has none, so magnitudes match by exact spelling,
    // not by ignoring case.
    EXPECT_EQ(spoken(vi_magnitude_abbreviations(), "tR"), "<none>");
    EXPECT_EQ(spoken(vi_address_symbol_words(), "#"), "thăng");
    EXPECT_EQ(spoken(vi_country_code_words(), "84"), "tám tư");
}

TEST(VietnameseWordLists, VerbalizerInstancesAreCopiesOfTheirOwn)
{
    // The equality compares the rows, the address check the objects: the contents must match while
    // the two lists stay separate instances.
    EXPECT_EQ(vi_verbalizer_domain_endings(), vi_domain_endings());
    EXPECT_NE(&vi_verbalizer_domain_endings(), &vi_domain_endings());
    EXPECT_EQ(vi_verbalizer_per_unit_words(), vi_per_unit_words());
    EXPECT_EQ(vi_verbalizer_short_si_prefixes(), vi_short_si_prefixes());
    EXPECT_EQ(vi_verbalizer_short_units(), vi_short_units());
    EXPECT_EQ(vi_verbalizer_time_suffix_words(), vi_time_suffix_words());
}

TEST(VietnameseTableIndexes, DigitSlots)
{
    // One-digit and zero-padded forms are separate keys with the same word. The 40 day rows fit 31
    // plain numbers plus 01 to 09, and the 21 month rows fit 12 plus 9.
    EXPECT_EQ(vi_day_table().lookup(std::string_view("4")), "bốn");
    EXPECT_EQ(vi_day_table().lookup(std::string_view("04")), "bốn");
    EXPECT_EQ(vi_day_table().lookup(std::u32string_view(U"31")), "ba mươi mốt");
    // A number out of range, a third digit and a letter all give nullopt, so a caller need not
    // check the digits beforehand.
    EXPECT_EQ(vi_day_table().lookup(std::string_view("00")), std::nullopt);
    EXPECT_EQ(vi_day_table().lookup(std::string_view("32")), std::nullopt);
    EXPECT_EQ(vi_day_table().lookup(std::string_view("123")), std::nullopt);
    EXPECT_EQ(vi_day_table().lookup(std::string_view("1a")), std::nullopt);
    // The month 4 is "tư" where the day 4 is "bốn", so one table cannot serve both.
    EXPECT_EQ(vi_month_table().lookup(std::string_view("4")), "tư");
    EXPECT_EQ(vi_month_table().lookup(std::string_view("04")), "tư");
    EXPECT_EQ(vi_month_table().lookup(std::string_view("13")), std::nullopt);
}

TEST(VietnameseTableIndexes, DigitTableKeepsTheFirstRowOfAKey)
{
    // The rows cover a repeated key, a row without a word, a key too long for a slot and a key
    // that is no digit. "07" finds nothing although "7" has a word: the padded form does not fall
    // back to the plain one.
    const ViRows rows = {{"7", "first"}, {"7", "second"}, {"07"}, {"123", "long"}, {"x", "letter"}};
    const DigitKeyTable table = vi_build_digit_table(rows);
    EXPECT_EQ(table.lookup(std::string_view("7")), "first");
    EXPECT_EQ(table.lookup(std::string_view("07")), std::nullopt);
}

TEST(VietnameseTableIndexes, BucketsKeepListOrder)
{
    // Both "usd" rows stay in the bucket. The variant table keeps "us$" alone of these four.
    EXPECT_THAT(keys_of(vi_currency_table().bucket(U'u')), ElementsAre("usd", "usd", "us$", "uah"));
    EXPECT_THAT(keys_of(vi_currency_variant_table().bucket(U'u')), ElementsAre("us$"));
    // Per-unit keys are filed under the character after the slash, which is why the bucket of the
    // slash itself is empty.
    EXPECT_THAT(keys_of(vi_per_unit_table().bucket(U'h')), ElementsAre("/h"));
    EXPECT_THAT(keys_of(vi_per_unit_table().bucket(U'g')), ElementsAre("/giờ", "/giây"));
    EXPECT_THAT(vi_per_unit_table().bucket(U'/'), IsEmpty());
    std::vector<std::string> magnitudes;
    for (const MagnitudePair& pair : vi_magnitude_table().bucket(U'T'))
        magnitudes.push_back(std::string(pair.key) + "=" + std::string(pair.word));
    // TR and Tr come before T, so a reader that takes the first match does not stop at T, "tỷ",
    // when the text says TR, "triệu".
    EXPECT_THAT(magnitudes, ElementsAre("TR=triệu", "Tr=triệu", "T=tỷ"));
    // Has to stop the test when it fails, because the next line reads element 0.
    ASSERT_EQ(vi_magnitude_table().bucket(U'm').size(), 1u);
    EXPECT_EQ(vi_magnitude_table().bucket(U'm')[0].word, "triệu");
    EXPECT_EQ(vi_magnitude_table().bucket(U't')[0].key, "tr");
}

TEST(VietnameseTableIndexes, CurrencyVariantsAreSignsDollarKeysAndCapitalCodes)
{
    std::vector<std::string> kept;
    // Compares addresses, not keys, so that rows with equal keys are told apart. This relies on
    // the table pointing into this very list; with copied rows nothing would be kept.
    for (const TsvRow& row : vi_currency_words())
        for (const TsvRow* filed : vi_currency_variant_table().bucket(first_code_point(row[0])))
            if (filed == &row)
                kept.push_back(row[0]);
    for (std::string_view key : {"$", "₫", "US$", "us$", "C$", "CN¥", "cn¥", "Rs.", "Rs", "rs", "USD", "VNĐ", "¢"})
        EXPECT_NE(std::find(kept.begin(), kept.end(), key), kept.end()) << key;
    // Capitals alone do not make a variant: USD is kept while FF is dropped. Nor do small letters
    // rule one out, since "rs" and "cn¥" are kept while "usd" and "vnđ" are not.
    for (std::string_view key : {"đô la", "đ", "đồng", "cent", "cents", "euro", "FF", "ff", "usd", "vnđ"})
        EXPECT_EQ(std::find(kept.begin(), kept.end(), key), kept.end()) << key;
}

TEST(VietnameseTableIndexes, FirstCharactersAndFlags)
{
    // The cast makes a failure print the code point as a number, as a char32_t cannot be streamed
    // to a narrow stream in C++20.
    for (char32_t c : {U'\u00B5', U'\u03BC', U'°', U'‰', U'℃', U'℉', U'ω', U'\u03A9', U'\u2126', U'%', U'k', U'm'})
        EXPECT_TRUE(vi_unit_index().contains(c)) << static_cast<unsigned>(c);
    for (char32_t c : {U'x', U'z', U'$', U'đ'})
        EXPECT_FALSE(vi_unit_index().contains(c)) << static_cast<unsigned>(c);
    // Gathers the set entries in ascending ASCII order, which puts the capitals before the small
    // letters in the expected string.
    std::string eras;
    for (unsigned b = 0; b < 128; ++b)
        if (vi_era_table()[b])
            eras += static_cast<char>(b);
    EXPECT_EQ(eras, "ABCSTabcst");
    EXPECT_FALSE(vi_money_word_flags());
}

TEST(VietnameseTableIndexes, RomanContextFormsAndMaps)
{
    // The title and capital forms stand side by side under the capital T, while the small form is
    // filed under t, so the case of the first character picks the bucket.
    std::vector<std::string> upper_t(vi_roman_context_table().bucket(U'T').begin(),
                                     vi_roman_context_table().bucket(U'T').end());
    EXPECT_EQ(upper_t[0], "Thế kỉ");
    EXPECT_EQ(upper_t[1], "THẾ KỈ");
    EXPECT_EQ(vi_roman_context_table().bucket(U't')[0], "thế kỉ");
    const auto louis = vi_roman_context_table().bucket(U'L');
    // Equal forms are not merged: "Louis" stands twice beside a single "LOUIS". Dropping
    // duplicates while building the table would change this count.
    EXPECT_EQ(std::count(louis.begin(), louis.end(), "Louis"), 2);
    EXPECT_EQ(std::count(louis.begin(), louis.end(), "LOUIS"), 1);
    // The capital forms need case mapping beyond ASCII, here for Đ and the tone-marked Ạ.
    EXPECT_NE(std::find(vi_roman_context_table().bucket(U'Đ').begin(), vi_roman_context_table().bucket(U'Đ').end(),
                        "ĐOẠN"),
              vi_roman_context_table().bucket(U'Đ').end());
    EXPECT_THAT(keys_of(vi_whitelist_table().bucket(U'Đ')), ElementsAre("ĐH."));
    // "P.M." comes before its own beginning "P.M", so a reader that takes the first match includes
    // the closing dot.
    EXPECT_THAT(keys_of(vi_time_suffix_table().bucket(U'P')),
                ElementsAre("PST", "PT", "PM", "P.M.", "P.M"));
}

TEST(VietnameseTableIndexes, FourKeyEquality)
{
    // Sets the key alone and leaves the other members at their defaults, as the comparison is
    // tested on keys only.
    const auto field = [](std::string key) {
        TokenField f;
        f.key = std::move(key);
        return f;
    };
    const std::array<std::string_view, 4> keys = {"integer_part", "currency_maj", "fractional_part", "currency_min"};
    // The fields must carry the four keys in the given order: a missing fourth field fails, and so
    // does swapping the last two.
    EXPECT_TRUE(vi_four_key_eq({field("integer_part"), field("currency_maj"), field("fractional_part"),
                                field("currency_min")},
                               keys));
    EXPECT_FALSE(vi_four_key_eq({field("integer_part"), field("currency_maj"), field("fractional_part")}, keys));
    EXPECT_FALSE(vi_four_key_eq({field("integer_part"), field("currency_maj"), field("currency_min"),
                                 field("fractional_part")},
                                keys));
}

} // namespace
} // namespace tavro::normaliser::vi
