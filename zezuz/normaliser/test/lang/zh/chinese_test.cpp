// The Chinese tables, number reading and tagger one by one: row counts the
// readers rely on, the 两 and 零 rules, the punctuation set, the modes a
// character starts, and every proposed candidate rendered again.

#include "lang/zh/zh_language.h"
#include "lang/zh/numbers.h"
#include "lang/zh/tables.h"
#include "lang/zh/taggers/search.h"
#include "lang/zh/taggers/sink.h"
#include "text/table_index.h"
#include "text/utf8.h"

#include "support/written_candidates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace tavro::normaliser::zh {
namespace {

std::string spoken_digits(std::string_view digits)
{
    const CodePoints chars = to_code_points(digits);
    std::string out = "unchanged";
    if (!zh_read_digits(chars, out))
        return out == "unchanged" ? "false" : "false, output changed";
    return out.substr(std::string("unchanged").size());
}

TEST(ChineseTables, HoldTheRowsTheReadersUse)
{
    EXPECT_EQ(zh_currency_table().entries.size(), 200u);
    EXPECT_EQ(zh_currency_symbols().entries.size(), 192u);
    EXPECT_EQ(zh_measure_units().entries.size(), 89u);
    EXPECT_EQ(zh_whitelist_pairs().size(), 157u);
    EXPECT_EQ(zh_whitelist_table().entries.size(), 79u);
    EXPECT_EQ(zh_currency_names().entries.size(), 52u);
    EXPECT_EQ(zh_am_pm_keys().size(), 16u);

    auto first_spoken = [](const WordTable& table, std::string_view written) {
        WordLookup lookup = word_table_get(table, written);
        const WordTableEntry* e = lookup.next();
        return e == nullptr ? std::string("none") : e->spoken;
    };
    EXPECT_EQ(first_spoken(zh_currency_symbols(), "¥"), "人民币");
    EXPECT_EQ(first_spoken(zh_currency_symbols(), "MNT"), "蒙古图格里克");
    EXPECT_EQ(first_spoken(zh_currency_symbols(), "₱"), "古巴比索");
    EXPECT_EQ(first_spoken(zh_measure_units(), "km"), "千米");
    EXPECT_EQ(first_spoken(zh_measure_units(), "mph"), "英里每小时");
    EXPECT_EQ(first_spoken(zh_whitelist_table(), "O2O"), "O\u00A0to\u00A0O");
    EXPECT_EQ(first_spoken(zh_hour_number_table(), "2"), "两");
    EXPECT_EQ(first_spoken(zh_hour_number_table(), "22"), "二十二");
    EXPECT_EQ(first_spoken(zh_time_number_table(), "32"), "三十二");
    EXPECT_EQ(first_spoken(zh_time_number_table(), "60"), "六十");

    const std::vector<char32_t>& names = zh_currency_name_first_chars();
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    EXPECT_TRUE(in_char_index(names, U'元'));
    EXPECT_TRUE(in_char_index(names, U'美'));
}

TEST(ChineseNumbers, ReadDigitsWithLiangLingAndTheTeens)
{
    const std::pair<const char*, const char*> cases[] = {
        {"0", "零"},
        {"00", "false"},
        {"05", "false"},
        {"2", "二"},
        {"10", "十"},
        {"15", "十五"},
        {"115", "一百一十五"},
        {"200", "二百"},
        {"2000", "两千"},
        {"2019", "两千零一十九"},
        {"1001", "一千零一"},
        {"1010", "一千零一十"},
        {"1100", "一千一百"},
        {"10015", "一万零一十五"},
        {"10100", "一万零一百"},
        {"22222", "两万两千二百二十二"},
        {"100000", "十万"},
        {"150000", "十五万"},
        {"12345678", "一千二百三十四万五千六百七十八"},
        {"100000001", "一亿零一"},
        {"120000000", "一亿两千万"},
        {"100100000", "一亿零十万"},
        {"1000000000", "十亿"},
        {"999999999999", "九千九百九十九亿九千九百九十九万九千九百九十九"},
        {"1000000000000", "false"},
    };
    for (const auto& [digits, words] : cases)
        EXPECT_EQ(spoken_digits(digits), words) << digits;

    std::string by_digit;
    zh_read_digit_by_digit(to_code_points("2019"), by_digit);
    EXPECT_EQ(by_digit, "二零一九");

    const CodePoints signed_text = to_code_points("负12");
    std::string cardinal;
    zh_write_cardinal(signed_text, 0, signed_text.size(), cardinal);
    EXPECT_EQ(cardinal, "cardinal { negative: \"-\" integer: \"十二\" }");
}

TEST(ChineseTagger, PunctuationSetKeepsNamedSymbolsAndBracketsOut)
{
    const CharSet& set = zh_tagger().punctuation();
    for (char32_t c : std::u32string_view(U"。《<，“\"!"))
        EXPECT_TRUE(char_set_contains(set, c)) << static_cast<std::uint32_t>(c);
    for (char32_t c : std::u32string_view(U"[]%&$€°"))
        EXPECT_FALSE(char_set_contains(set, c)) << static_cast<std::uint32_t>(c);
}

std::vector<SpanCandidate> proposed(std::u32string_view text, std::size_t pos)
{
    std::vector<SpanCandidate> out;
    const CodePoints chars(text.begin(), text.end());
    zh_tagger().propose(chars, 0, out); // a text starts at position 0
    out.clear();
    zh_tagger().propose(chars, pos, out);
    return out;
}

std::vector<int> modes_of(const std::vector<SpanCandidate>& candidates)
{
    std::vector<int> modes;
    for (const SpanCandidate& c : candidates)
        modes.push_back(zh_mode_of(c.rank));
    std::sort(modes.begin(), modes.end());
    modes.erase(std::unique(modes.begin(), modes.end()), modes.end());
    return modes;
}

TEST(ChineseTagger, StartsOnlyTheModesTheFirstCharacterAllows)
{
    const auto han = proposed(U"人", 0);
    ASSERT_EQ(han.size(), 1u);
    EXPECT_EQ(han[0].end, 1u);
    EXPECT_EQ(han[0].weight, 100000000);
    EXPECT_EQ(han[0].rank, 10000);

    // At the end of the text a digit run starts cardinals only (the single
    // character reading of its first digit weighs more, at the same end).
    const auto digits = proposed(U"12", 0);
    EXPECT_EQ(modes_of(digits), (std::vector<int>{mode_cardinal}));
    EXPECT_EQ(digits.size(), 2u);
    for (const SpanCandidate& c : proposed(U"-5", 0)) {
        if (zh_mode_of(c.rank) == mode_cardinal) {
            EXPECT_EQ(c.rank, 1006000);
        }
    }
    for (const SpanCandidate& c : proposed(U"负5", 0)) {
        if (zh_mode_of(c.rank) == mode_cardinal) {
            EXPECT_EQ(c.rank, 6000);
        }
    }
    EXPECT_TRUE(proposed(U"\"", 0).empty() || modes_of(proposed(U"\"", 0)) == std::vector<int>{mode_punctuation});
}

TEST(ChineseTagger, KeepsOneCandidatePerEndWithTheLowestWeightAndRank)
{
    for (const std::u32string_view text : {U"2024年3月5日", U"3.5元", U"12:30", U"1米80厘米", U"第3-5"}) {
        const auto candidates = proposed(text, 0);
        std::vector<std::uint32_t> ends;
        for (const SpanCandidate& c : candidates)
            ends.push_back(c.end);
        std::sort(ends.begin(), ends.end());
        EXPECT_EQ(std::adjacent_find(ends.begin(), ends.end()), ends.end()) << to_utf8(std::u32string(text));
    }
}

// A fraction or percentage reads one sign at most: one dash before it is
// its minus, and a second makes the first a dash of its own.
TEST(ChineseTagger, ReadsAFractionAfterOneDashAtMost)
{
    const auto has_fraction = [](std::u32string_view text) {
        const auto modes = modes_of(proposed(text, 0));
        return std::find(modes.begin(), modes.end(), mode_fraction) != modes.end();
    };
    EXPECT_TRUE(has_fraction(U"3/4"));
    EXPECT_TRUE(has_fraction(U"-3/4"));
    EXPECT_TRUE(has_fraction(U"-5%"));
    EXPECT_TRUE(has_fraction(U"-1.5%"));
    EXPECT_FALSE(has_fraction(U"--3/4"));
    EXPECT_FALSE(has_fraction(U"---5%"));
}

// The ends and texts proposed at every start of a text, asked in a walk
// from the first start or each alone after the first.
std::vector<std::vector<std::string>> offers(const CodePoints& chars, bool walk)
{
    std::vector<std::vector<std::string>> all;
    for (std::size_t pos = 0; pos < chars.size(); ++pos) {
        std::vector<SpanCandidate> out;
        if (!walk)
            zh_tagger().propose(chars, 0, out);
        out.clear();
        zh_tagger().propose(chars, pos, out);
        std::vector<std::string> here;
        for (SpanCandidate& c : out) {
            zh_tagger().render(chars, pos, c);
            here.push_back(std::to_string(c.end) + " " + c.text);
        }
        std::sort(here.begin(), here.end());
        all.push_back(here);
    }
    return all;
}

std::vector<std::vector<std::string>> offers(std::u32string_view text, bool walk)
{
    return offers(CodePoints(text.begin(), text.end()), walk);
}

// The end of a run of dashes, or of digits and points before "%", is found
// once for the starts inside it: each start offers what it offers alone.
TEST(ChineseTagger, EveryStartInARunOfDashesOrDecimalsOffersItsOwnReadings)
{
    for (const std::u32string_view text : {U"----1.5%-2.5kg--3/4", U"1.2.3.4.5%1%1.1.1", U"---12.5万-1.5米"}) {
        const auto walked = offers(text, true);
        EXPECT_EQ(offers(text, false), walked) << to_utf8(std::u32string(text));
        EXPECT_FALSE(walked.front().empty());
    }
}

// What the readers keep of a text is emptied at the next text's first
// position: a text of the same length in the same place reads its own runs.
TEST(ChineseTagger, KeepsNothingOfTheLastTextInTheSamePlace)
{
    CodePoints chars(8, U'-');
    std::vector<SpanCandidate> out;
    for (std::size_t pos = 0; pos < chars.size(); ++pos)
        zh_tagger().propose(chars, pos, out);
    const std::u32string_view next = U"人--1.5%-";
    std::copy(next.begin(), next.end(), chars.begin());
    const auto walked = offers(chars, true);
    EXPECT_EQ(walked, offers(next, true));
}

// A render finds the first record of its start, end, weight and rank,
// whether the records came in the order of their starts, as in a walk, or
// not.
TEST(ChineseRenderCache, FindsTheFirstRecordOfAStartInEitherOrder)
{
    for (const bool walk_order : {true, false}) {
        ZhRenderCache cache;
        // Start, end and weight; the rank is the place in the list.
        using Added = std::vector<std::array<std::uint32_t, 3>>;
        const Added added = walk_order ? Added{{0, 3, 5}, {2, 4, 5}, {2, 4, 5}, {2, 4, 5}, {7, 9, 1}}
                                       : Added{{7, 9, 1}, {2, 4, 5}, {0, 3, 5}, {2, 4, 5}};
        for (std::size_t i = 0; i < added.size(); ++i)
            cache.add({added[i][0], added[i][1], added[i][2], static_cast<std::int32_t>(i), ZhRenderRecord{}});
        EXPECT_EQ(cache.by_start, walk_order);
        for (std::size_t i = 0; i < added.size(); ++i) {
            const ZhRenderCacheEntry* found = cache.find(added[i][0], added[i][1], added[i][2], static_cast<std::int32_t>(i));
            ASSERT_NE(found, nullptr) << i;
            EXPECT_EQ(found, &cache.entries[i]);
        }
        EXPECT_EQ(cache.find(2, 5, 5, 1), nullptr);
        EXPECT_EQ(cache.find(3, 4, 5, 1), nullptr);
    }
}

// Random texts of the characters readings are made of: every candidate
// proposed at every position renders again as one token.
TEST(ChineseTagger, RendersEveryCandidateItProposes)
{
    const std::u32string alphabet = U"0123456789012345.-/:%年月日号点分秒差个小时刻钟元角块毛塊錢美万亿第从到至~公元前BCad米kgm²$¥《》。\"<>br 人";
    std::mt19937 random(20261219);
    for (int round = 0; round < 400; ++round) {
        CodePoints text(1 + random() % 24);
        for (char32_t& c : text)
            c = alphabet[random() % alphabet.size()];
        testing::expect_writes_what_it_proposes(zh_tagger(), text, testing::expect_one_token);
    }
}

} // namespace
} // namespace tavro::normaliser::zh
