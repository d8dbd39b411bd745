// The Bengali number words one by one: each spelling with its weight, the
// render that rebuilds a spelling from its weight, and the digit-by-digit
// reading. Whole spans, their kinds and weights are in the golden tables
// (readers.tsv, sentences.tsv).

#include "lang/bn/number_words.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavro::normaliser::bn {
namespace {

struct Spelling {
    std::string_view digits;
    std::optional<std::string_view> words; // none: no spelling
    std::int64_t weight = 0;
};

TEST(BengaliNumberWords, SpellsEachNumberOnceWithTheWeightOfItsShape)
{
    const Spelling cases[] = {
        {"0", "শূন্য", 0},
        {"৭", "সাত", 0},
        {"15", "পনেরো", -100000},
        {"১৫", "পনেরো", -100000},
        {"05", "শূন্য পাঁচ", 500000},
        {"০০", "শূন্য শূন্য", 500000},
        {"১2", std::nullopt},
        {"১23", "একশো তেইশ", 0},
        {"100", "একশো", -200000},
        {"105", "একশো পাঁচ", -100000},
        {"110", "একশো দশ", 0},
        {"999", "নয়শো নিরানব্বই", 0},
        {"1000", "এক হাজার", -300000},
        {"1005", "এক হাজার পাঁচ", -200000},
        {"1234", "এক হাজার দুইশো চৌত্রিশ", 0},
        {"12345", "বারো হাজার তিনশো পঁয়তাল্লিশ", -100000},
        {"100000", "এক লাখ", -500000},
        {"10000000", "এক কোটি", -700000},
        {"1000000000", "এক আরব", -900000},
        {"100000000000", "এক খরব", -1100000},
        {"9999999999999",
         "নিরানব্বই খরব নিরানব্বই আরব নিরানব্বই কোটি নিরানব্বই লাখ নিরানব্বই হাজার নয়শো নিরানব্বই", -500000},
        {"1,234,567", "বারো লাখ চৌত্রিশ হাজার পাঁচশো সাতষট্টি", -200000},
        {"12,34,567", "বারো লাখ চৌত্রিশ হাজার পাঁচশো সাতষট্টি", -200000},
        {"১,২৩৪", "এক হাজার দুইশো চৌত্রিশ", 0},
        {"0,123", "শূন্য এক দুই তিন", 500000},
        {"1,2345", std::nullopt},
        {"1234,567", std::nullopt},
        {",123", std::nullopt},
        {"1,,234", std::nullopt},
        {"12,345,67", std::nullopt},
        {"12345678901234", std::nullopt},
        {"01234567890123", "শূন্য এক দুই তিন চার পাঁচ ছয় সাত আট নয় শূন্য এক দুই তিন", 500000},
        {"012345678901234", std::nullopt},
        {"", std::nullopt},
        {"১a", std::nullopt},
    };
    for (const Spelling& c : cases) {
        SCOPED_TRACE(std::string(c.digits));
        const auto words = bn_spell_number(c.digits);
        const auto weight = bn_spelling_weight(c.digits);
        if (!c.words) {
            EXPECT_EQ(words, std::nullopt);
            EXPECT_EQ(weight, std::nullopt);
            continue;
        }
        EXPECT_EQ(words, std::optional<std::string>(*c.words));
        EXPECT_EQ(weight, std::optional<std::int64_t>(c.weight));
    }
}

TEST(BengaliNumberWords, RendersOnlyTheSpellingOfTheWeightAsked)
{
    std::string out = "আগে ";
    EXPECT_TRUE(bn_render_spelling("1005", -200000, out));
    EXPECT_EQ(out, "আগে এক হাজার পাঁচ");
    EXPECT_FALSE(bn_render_spelling("1005", 0, out));
    EXPECT_FALSE(bn_render_spelling("12345678901234", 0, out));
    EXPECT_EQ(out, "আগে এক হাজার পাঁচ");
}

TEST(BengaliNumberWords, SpellsDigitsOneByOne)
{
    EXPECT_EQ(bn_spell_digits("০৭"), std::optional<std::string>("শূন্য সাত"));
    EXPECT_EQ(bn_spell_digits("2024"), std::optional<std::string>("দুই শূন্য দুই চার"));
    EXPECT_EQ(bn_spell_digits(""), std::nullopt);
    EXPECT_EQ(bn_spell_digits("1,2"), std::nullopt);
}

} // namespace
} // namespace tavro::normaliser::bn
