// The Hindi pieces the golden tables reach only indirectly: the language
// object, the number words and their scores, the clock readings of every
// time in both scripts, the finishing pass, the derived character sets and
// the written forms of the tables.

#include "harness/table_file.h"
#include "lang/hi/embedded_tables.h"
#include "lang/hi/hindi.h"
#include "lang/hi/hi_language.h"
#include "registry.h"
#include "tables/derived_char_sets.h"
#include "text/utf8.h"

#include "support/language_row.h"
#include "support/reader_cases.h"
#include "support/repeated_offers.h"

#include <gtest/gtest.h>

#include <random>

namespace tavro::normaliser::hi {
namespace {

// Takes UTF-8 and gives it back as code points, so that cases kept as ordinary strings can be
// handed to the readers, which take UTF-32.
std::u32string u32(std::string_view text)
{
    const CodePoints chars = to_code_points(text);
    return {chars.begin(), chars.end()};
}

// The text must be ASCII: every byte that is not a digit is widened as it stands, so a UTF-8
// letter would fall apart into its bytes.
std::u32string devanagari(std::string_view ascii)
{
    std::u32string out;
    // The digits of both scripts stand in the same order, so the offset carries over: "7" becomes
    // 0x0966 + 7 = U+096D, while ":" stays ":".
    for (char c : ascii)
        out += c >= '0' && c <= '9' ? static_cast<char32_t>(0x0966 + (c - '0')) : static_cast<char32_t>(c);
    return out;
}

TEST(HindiLanguage, IsOneObjectWithOneTaggerAndTheHindiPass)
{
    testing::expect_language_row(
        hi_language, {.code = "hi", .profile = 0, .taggers = 1, .span_matcher = true, .word_separator = " "});
}

// Asks the matcher for the spans at one position of the whole text. The ends it returns count from
// the start of the text, not from pos.
std::vector<SpanCandidate> matcher_spans(std::u32string_view text, std::size_t pos)
{
    std::vector<SpanCandidate> out;
    hi_language().span_matcher()->propose(std::span<const char32_t>(text.data(), text.size()), pos, out);
    return out;
}

// "50%." keeps "%" alone: a run of marks holding "%" is no span, markup is.
TEST(HindiSpanMatcher, LeavesOutRunsOfMarksHoldingPercent)
{
    // Position 2 is the "%". The one offer ends at 3, before the full stop; a second offer would
    // mean that "%." was taken as a run.
    const auto percent = matcher_spans(U"50%.", 2);
    ASSERT_EQ(percent.size(), 1u);
    EXPECT_EQ(percent[0].end, 3u);
    EXPECT_EQ(percent[0].weight, 2100000);
    // Without a "%" the same kind of run is offered at more than one length, which shows that the
    // single offer above comes from the "%".
    EXPECT_EQ(matcher_spans(U"a.,b", 1).size(), 2u);
    const auto markup = matcher_spans(U"<%>", 0);
    ASSERT_FALSE(markup.empty());
    EXPECT_EQ(markup.back().end, 3u);
    const auto& matcher = *hi_language().span_matcher();
    const std::u32string run = U"--%--";
    const std::span<const char32_t> chars(run.data(), run.size());
    // The "%" stands at index 2. From 0 to 1 only hyphens are met; from 0 to 2 the "%" at pos
    // itself already counts; from 1 to 3 it lies in between.
    EXPECT_TRUE(matcher.repeats_offers(chars, 0, 1));
    EXPECT_FALSE(matcher.repeats_offers(chars, 0, 2));
    EXPECT_FALSE(matcher.repeats_offers(chars, 1, 3));
}

// Where a span the matcher offered from start ends at pos, it repeats its
// offers as a walk between them tells: not with a "%" from start to pos,
// otherwise as the shared matcher says (the text with "%" made a full stop
// shows it). Texts of one length are walked in turn, so that what one keeps
// of its "%" ahead never answers for another.
TEST(HindiSpanMatcher, TellsRepeatedOffersAsAWalkFromStartToPosWould)
{
    EXPECT_GT(testing::expect_repeats_offers_as_a_walk(*hi_language().span_matcher(), U"%", U"<<<>.-a %&%", 600, 24),
              1000u);
}

using testing::WeightedCase;

TEST(HindiNumberWords, ReadEveryScaleWithItsScore)
{
    // The scores fit a cost of 100000 for each zero in a place left unread and for each two-digit
    // pair that stands alone or before a scale word. "99000" pays one for its pair and three for
    // the zeros, -400000; "1010" pays only for the empty hundreds, as its final "10" is one free
    // pair. The largest number has eight pairs before scales, hence -800000. Leading zeros, other
    // characters, empty text and twenty digits give no words at all.
    const WeightedCase cases[] = {
        {"0", "शून्य", 0},
        {"5", "पाँच", 0},
        {"12", "बारह", -100000},
        {"110", "एक सौ दस", 0},
        {"100", "एक सौ", -200000},
        {"101", "एक सौ एक", -100000},
        {"1000", "एक हज़ार", -300000},
        {"1005", "एक हज़ार पाँच", -200000},
        {"1010", "एक हज़ार दस", -100000},
        {"1100", "एक हज़ार एक सौ", -200000},
        {"12345", "बारह हज़ार तीन सौ पैंतालीस", -100000},
        {"99000", "निन्यानबे हज़ार", -400000},
        {"100000", "एक लाख", -500000},
        {"100001", "एक लाख एक", -400000},
        {"100100", "एक लाख एक सौ", -400000},
        {"123456", "एक लाख तेईस हज़ार चार सौ छप्पन", -100000},
        {"10000000", "एक करोड़", -700000},
        {"9999999999999999999",
         "निन्यानबे शंख निन्यानबे पद्म निन्यानबे नील निन्यानबे खरब निन्यानबे अरब निन्यानबे करोड़ निन्यानबे लाख "
         "निन्यानबे हज़ार नौ सौ निन्यानबे",
         -800000},
        {"00", std::nullopt, 0},
        {"05", std::nullopt, 0},
        {"007", std::nullopt, 0},
        {"12a", std::nullopt, 0},
        {"", std::nullopt, 0},
        {"10000000000000000000", std::nullopt, 0},
    };
    for (const WeightedCase& c : cases) {
        const auto words = hi_number_words(u32(c.written));
        // Stops the test on a mismatch, since the lines below dereference both optionals. Past the
        // continue, words and c.words are both known to hold a value.
        ASSERT_EQ(words.has_value(), c.words.has_value()) << c.written;
        if (!words)
            continue;
        EXPECT_EQ(words->text(), *c.words) << c.written;
        EXPECT_EQ(words->score, c.weight) << c.written;
        // Devanagari digits read the same.
        const auto native = hi_number_words(devanagari(c.written));
        ASSERT_TRUE(native) << c.written;
        EXPECT_EQ(native->text(), *c.words);
    }
}

TEST(HindiNumberWords, ReadAPairOnlyInOneScript)
{
    // Scripts may change between places but not within a pair. In "5१२" the hundreds digit stands
    // apart from the pair "१२"; in "51२" the pair would be "1२", so the whole number is refused.
    EXPECT_EQ(hi_number_words(U"5१२")->text(), "पाँच सौ बारह");
    EXPECT_FALSE(hi_number_words(U"51२"));
    EXPECT_FALSE(hi_digit_text_word(U"1५"));
    // Zero has no word here in either script, and a pair may not begin with it, so a larger number
    // never speaks its empty places. A zero on its own is read by hi_digit_word, checked last.
    EXPECT_FALSE(hi_digit_text_word(U"0"));
    EXPECT_FALSE(hi_digit_text_word(U"०"));
    EXPECT_FALSE(hi_digit_text_word(U"07"));
    EXPECT_FALSE(hi_digit_text_word(U"123"));
    EXPECT_EQ(hi_digit_text_word(U"७")->first, "सात");
    EXPECT_EQ(hi_digit_text_word(U"१५")->second, -100000);
    EXPECT_EQ(hi_digit_word(U"0")->first, "शून्य");
}

TEST(HindiNumberWords, ReadYearsInHundreds)
{
    // A year is two pairs with the hundred word between them: 19 and 84. Its first pair costs
    // 100000 as before any scale, and in "2000" the two silent zeros add 200000.
    EXPECT_EQ(hi_year_words(U"1984")->text(), "उन्नीस सौ चौरासी");
    EXPECT_EQ(hi_year_words(U"1984")->score, -100000);
    EXPECT_EQ(hi_year_words(U"2000")->text(), "बीस सौ");
    EXPECT_EQ(hi_year_words(U"2000")->score, -300000);
    EXPECT_EQ(hi_year_words(U"2005")->text(), "बीस सौ पाँच");
    EXPECT_EQ(hi_year_words(U"1900")->score, -300000);
    // Only four digits without a leading zero are a year, and each pair must keep to one script:
    // "1०" mixes them.
    EXPECT_FALSE(hi_year_words(U"0984"));
    EXPECT_FALSE(hi_year_words(U"1०84"));
    EXPECT_FALSE(hi_year_words(U"198"));
    EXPECT_FALSE(hi_year_words(U"19845"));
}

TEST(HindiNumberWords, SplitSignsAndCommaGroups)
{
    const auto split = [](std::u32string_view text) {
        const SignSplit s = hi_split_sign_prefix(text);
        return std::pair(std::u32string(s.rest), std::string(s.marker));
    };
    EXPECT_EQ(split(U"-5"), std::pair(std::u32string(U"5"), std::string("true")));
    // The space after "~" goes with the sign, whereas the one after "-" below stays in the rest,
    // so "- 5" leaves " 5".
    EXPECT_EQ(split(U"~ 5"), std::pair(std::u32string(U"5"), std::string("approx")));
    EXPECT_EQ(split(U"±5"), std::pair(std::u32string(U"5"), std::string("plus_minus")));
    EXPECT_EQ(split(U"- 5"), std::pair(std::u32string(U" 5"), std::string("true")));
    // Only a sign in front is split off; otherwise the marker is empty and the rest is the whole
    // text.
    EXPECT_EQ(split(U"5-"), std::pair(std::u32string(U"5-"), std::string()));
    EXPECT_EQ(split(U"+5"), std::pair(std::u32string(U"5"), std::string("plus")));
    // Groups of three and the Indian groups of two before a last three are both taken. The last
    // group must have three digits, so "10,00" and "1,23" fail.
    EXPECT_EQ(hi_strip_group_commas(U"1,000"), U"1000");
    EXPECT_EQ(hi_strip_group_commas(U"1,00,000"), U"100000");
    EXPECT_EQ(hi_strip_group_commas(U"1,234,567"), U"1234567");
    EXPECT_EQ(hi_strip_group_commas(U"12,34,567"), U"1234567");
    EXPECT_FALSE(hi_strip_group_commas(U"10,00"));
    EXPECT_FALSE(hi_strip_group_commas(U"1,23"));
    EXPECT_FALSE(hi_strip_group_commas(U"1,000,"));
    // Text without a comma gives no value rather than itself, so a result means that commas were
    // really removed.
    EXPECT_FALSE(hi_strip_group_commas(U"12"));
}

struct Reading {
    std::int64_t weight;
    std::string text;
};

// Reads in two passes, as the reader does: the first only collects ends, weights and ranks, and
// the second runs the reader again for each candidate to render its words.
std::vector<Reading> time_readings(std::u32string_view written)
{
    std::vector<SpanCandidate> proposed;
    ReadingSink collect = ReadingSink::collect(proposed);
    hi_read_time(written, written.size(), collect);
    std::vector<Reading> out;
    for (const SpanCandidate& c : proposed) {
        // Collecting must leave the text empty. EXPECT is used because a fatal assertion cannot
        // stand in a function that returns a value.
        EXPECT_TRUE(c.text.empty());
        EXPECT_EQ(c.rank, rank_time);
        // The rerun finds its reading by end, weight and rank, so it must be given the very same
        // text and length as the collecting pass.
        out.push_back({c.weight, render_by_rerun(c.end, c.weight, c.rank, [&](ReadingSink& sink) {
                           hi_read_time(written, written.size(), sink);
                       })});
    }
    return out;
}

// ASCII and Devanagari clock times give the same readings, "4:45" the
// quarter-to words as "४:४५" does.
TEST(HindiTime, EveryClockTimeReadsAlikeInBothScripts)
{
    for (int hour = 0; hour <= 24; ++hour)
        for (int minute = 0; minute <= 59; ++minute) {
            // The hour has no leading zero and the minute always has two digits: 4 and 5 give
            // "4:05".
            std::string ascii = std::to_string(hour) + ":" + (minute < 10 ? "0" : "") + std::to_string(minute);
            const auto readings = time_readings(u32(ascii));
            const auto native = time_readings(devanagari(ascii));
            // Equal sizes must be certain before the loop, which indexes both lists by the length
            // of the first.
            ASSERT_EQ(readings.size(), native.size()) << ascii;
            for (std::size_t i = 0; i < readings.size(); ++i) {
                EXPECT_EQ(readings[i].weight, native[i].weight) << ascii;
                EXPECT_EQ(readings[i].text, native[i].text) << ascii;
            }
            EXPECT_FALSE(readings.empty()) << ascii;
            if (minute == 45) {
                // The EXPECT above lets the test run on, and front() on an empty list is
                // undefined, so this check has to stop it.
                ASSERT_FALSE(readings.empty());
                EXPECT_EQ(readings.front().weight, 1200000) << ascii;
                EXPECT_NE(readings.front().text.find("पौने"), std::string::npos) << ascii;
            }
        }
    // The quarter-to words name the coming hour, so 4:45 speaks of five.
    EXPECT_EQ(time_readings(U"4:45").front().text, "time { morphosyntactic_features: \"पौने पाँच\" }");
    EXPECT_TRUE(time_readings(U"25:10").empty());
    EXPECT_TRUE(time_readings(U"415").empty());
}

TEST(HindiFinishingPass, SetsMarksAgainstTheWordBefore)
{
    EXPECT_EQ(hi_postprocess("हाँ , ठीक है ।"), "हाँ, ठीक है।");
    EXPECT_EQ(hi_postprocess("( नोट )"), "(नोट)");
    // The opening guillemet keeps the space after it, unlike the brackets, while the closing one
    // loses the space before it.
    EXPECT_EQ(hi_postprocess("« उद्धरण »"), "« उद्धरण»");
    EXPECT_EQ(hi_postprocess("[ a ] { b }"), "[a] {b}");
    // Quotes and dashes open: no space before them goes.
    EXPECT_EQ(hi_postprocess("कहा - \" ठीक \""), "कहा - \" ठीक \"");
    EXPECT_EQ(hi_postprocess(""), "");
}

TEST(HindiDerivedSets, HaveTheirMembersFromTheHindiLists)
{
    // The first loop names twenty distinct characters, so with this size it fixes the whole set.
    // The second names only seventeen of its thirty-two.
    EXPECT_EQ(hi_word_end_chars().size(), 20u);
    EXPECT_EQ(hi_fraction_ordinal_end_chars().size(), 32u);
    for (char32_t c : std::u32string_view(U".s\u0902\u0908\u0915\u091A\u0920\u0924\u0928\u0930\u0932\u0938\u0939"
                                          U"\u093E\u0940\u0942\u0947\u094B\u094C\u0970"))
        EXPECT_TRUE(hi_word_end_chars().contains(c)) << static_cast<std::uint32_t>(c);
    for (char32_t c : std::u32string_view(U"234dht\u00BC\u00BD\u00BE\u0901\u0902\u093E\u0940\u0947\u0968\u0969\u096A"))
        EXPECT_TRUE(hi_fraction_ordinal_end_chars().contains(c)) << static_cast<std::uint32_t>(c);
}

// The application sends NFC, which keeps the nukta letters decomposed as
// the tables write them.
TEST(HindiTables, WriteEveryFormInNormalFormC)
{
    // Comparing lists instead of testing for emptiness makes a failure print the offending lines.
    EXPECT_EQ(harness::lines_not_in_nfc(tables::embedded_tables), std::vector<std::string>{});
}

std::vector<SpanCandidate> roman_readings(std::u32string_view written)
{
    std::vector<SpanCandidate> proposed;
    ReadingSink collect = ReadingSink::collect(proposed);
    hi_read_roman(written, written.size(), collect);
    return proposed;
}

// The tables write a nukta letter as the letter and the nukta sign, as NFC
// keeps it; the precomposed letters U+0958..U+095F make no Devanagari word.
TEST(HindiLetters, AreTheDecomposedNuktaLettersOnly)
{
    // Six code points make five entries, because the letter and its nukta count as one. One
    // precomposed letter brings the count for the whole word to 0.
    EXPECT_EQ(hi_letter_entries(U"\u091C\u093C\u0930\u0942\u0930\u0940"), 5u);
    EXPECT_EQ(hi_letter_entries(U"\u095B\u0930\u0942\u0930\u0940"), 0u);
    EXPECT_EQ(roman_readings(U"\u091C\u093C\u0930\u0942\u0930\u0940 XII").size(), 1u);
    EXPECT_TRUE(roman_readings(U"\u095B\u0930\u0942\u0930\u0940 XII").empty());
    EXPECT_TRUE(roman_readings(U"अध्याय१ XII").empty()); // a Devanagari digit is no letter
    EXPECT_TRUE(roman_readings(U"अध्याय CI").empty());
    EXPECT_TRUE(roman_readings(U"अध्याय xii").empty());
}

// The cut of a span into address pieces, grown one end at a time as the
// tagger proposes, weighs what a cut made afresh for the same span weighs,
// with or without its words, at every end of random address texts.
TEST(HindiAddressCuts, GrownEndByEndWeighAsCutAfresh)
{
    const std::vector<std::u32string> pieces{
        U"फ्लैट", U"सेक्टर", U"गली", U"नई दिल्ली", U"पटना", U"घर", U"के", U"पास", U"12", U"१२", U"5वां",
        U"A", U"AB", U"A12", U"12B", U"क1", U"B-4", U"3/2", U" ", U"  ", U", ", U" ,", U",", U"-", U"/", U".",
        U"।", U"110001", U"0", U"007", U"\u00A0", U"x"};
    // The fixed seed and the plain remainder, in place of a library distribution, give the same
    // texts on every platform, so a failure can be repeated.
    std::mt19937 random(72);
    for (int round = 0; round < 3000; ++round) {
        std::u32string text;
        const std::size_t count = 1 + random() % 12;
        for (std::size_t i = 0; i < count; ++i)
            text += pieces[random() % pieces.size()];
        // This object lives through all ends of one text and sees each prefix one character longer
        // than the last. The two made inside the loop take the whole span in a single call.
        HindiAddressCuts grown(false);
        for (std::size_t end = 1; end <= text.size(); ++end) {
            const std::u32string_view span(text.data(), end);
            grown.grow(span);
            HindiAddressCuts afresh(false);
            afresh.grow(span);
            HindiAddressCuts written(true);
            written.grow(span);
            ASSERT_EQ(grown.weight(), afresh.weight()) << to_text(span);
            ASSERT_EQ(grown.weight(), written.weight()) << to_text(span);
        }
    }
}

// The trie answers ASCII and Devanagari characters at its root by index and
// any other through its edges.
TEST(HindiTrie, FindsKeysOfEveryScriptFromTheRoot)
{
    const HindiTrie trie({U"kg", U"°C", U"गज", U"€", U"µm", U"ग"});
    // "ग" is both a key and the start of "गज", so a walk must be able to end at a node that also
    // leads on.
    for (const std::u32string_view key : {U"kg", U"°C", U"गज", U"€", U"µm", U"ग"})
        EXPECT_TRUE(trie.is_key(key)) << to_text(key);
    // These are beginnings of keys, tails of keys, a key with one letter too many, and a character
    // in no key.
    for (const std::u32string_view other : {U"k", U"°", U"ज", U"$", U"µ", U"गजज", U"m"})
        EXPECT_FALSE(trie.is_key(other)) << to_text(other);
    // The answer is 1 and not 2, since "ग" is already a key before "गज" is complete.
    EXPECT_EQ(trie.shortest_key_prefix(U"गजब"), 1u);
    // The result is where the last key starts, in code points: "kg" begins at index 11.
    EXPECT_EQ(trie.find_last(U"5 °C और 10 kg"), 11u);
    EXPECT_TRUE(trie.contains_key(U"दाम €5"));
    EXPECT_FALSE(trie.contains_key(U"दाम $5 km"));
    HindiTrie::Walk walk;
    for (const char32_t c : std::u32string_view(U"µm"))
        trie.step(walk, c);
    EXPECT_TRUE(walk.at_word);
}

TEST(HindiTables, HoldTheirRows)
{
    // The sizes are pinned, so adding or dropping a table row means changing the number here as
    // well.
    EXPECT_EQ(hi_hour_words().size(), 70u);
    EXPECT_EQ(hi_minute_words().size(), 120u);
    EXPECT_EQ(hi_next_number_words().size(), 100u);
    EXPECT_EQ(hi_fraction_words().size(), 28u);
    EXPECT_EQ(hi_ordinal_words().size(), 60u);
    EXPECT_EQ(hi_whitelist().size(), 18u);
    EXPECT_EQ(hi_currency_symbols().size(), 38u);
    EXPECT_EQ(hi_currency_codes().size(), 32u);
    EXPECT_EQ(hi_currency_minor_units().size(), 39u);
    EXPECT_EQ(hi_units().size(), 217u);
    EXPECT_EQ(hi_word_end_sources().postpositions.size(), 10u);
    EXPECT_EQ(hi_word_end_sources().era_abbreviations.size(), 9u);
    EXPECT_EQ(hi_word_end_sources().month_names.size(), 12u);
    // The word is that of the number after the one written, so 99 must reach one hundred.
    EXPECT_EQ(hi_next_number_word(U"99"), "एक सौ");
    EXPECT_EQ(hi_next_number_word(U"4"), hi_next_number_word(U"४"));
}

} // namespace
} // namespace tavro::normaliser::hi
