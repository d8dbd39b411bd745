// The Dutch readers' own promises that the golden tables cannot state row
// by row: the penalties the tagger weighs digits by are those of the
// readings it writes, the unit rows it searches are the core's map, and
// no text makes a reader's list or a span grow without bound.

#include "lang/common/letters.h"
#include "lang/common/span_white.h"
#include "lang/nl/cardinal.h"
#include "lang/nl/dispatch.h"
#include "lang/nl/electronic.h"
#include "lang/nl/fields.h"
#include "lang/nl/nl_language.h"
#include "lang/nl/punctuation.h"
#include "lang/nl/serial.h"
#include "lang/nl/tagger.h"
#include "registry.h"
#include "tables/abbreviation_maps.h"
#include "text/utf8.h"
#include "wrapper/normalise.h"

#include "support/language_row.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>

namespace tavro::normaliser::nl {
namespace {

void expect_penalties_match(std::uint64_t value)
{
    const Readings readings = nl_cardinal_readings(std::to_string(value));
    const CardinalPenalties penalties = nl_cardinal_penalties(value);
    ASSERT_EQ(readings.size(), penalties.count) << value;
    ASSERT_LE(readings.size(), 4u) << value;
    for (std::size_t i = 0; i < readings.size(); ++i)
        ASSERT_EQ(readings[i].penalty, penalties.values[i]) << value << " reading " << i;
}

TEST(DutchCardinals, PenaltiesAreThoseOfTheReadingsElementByElement)
{
    for (std::uint64_t value = 0; value < 1'100'000; ++value)
        expect_penalties_match(value);
    std::mt19937_64 random(58);
    std::uniform_int_distribution<std::uint64_t> twelve_digits(0, 999'999'999'999);
    for (int i = 0; i < 100'000; ++i)
        expect_penalties_match(twelve_digits(random));
    for (std::uint64_t value : {1'000'000'000ULL, 1'101'101'105ULL, 105'000'000'000ULL, 999'999'999'999ULL})
        expect_penalties_match(value);
}

TEST(DutchCardinals, ThirteenDigitsHaveNoReading)
{
    EXPECT_TRUE(nl_cardinal_readings("1234567890123").empty());
    EXPECT_EQ(nl_spell_cardinal("1234567890123"), std::nullopt);
    EXPECT_EQ(nl_spell_cardinal("007"), std::nullopt);
    EXPECT_EQ(nl_spell_cardinal("0"), "nul");
}

TEST(DutchUnits, TheRowsSearchedInOrderAreTheCoreMap)
{
    const auto rows = nl_unit_rows();
    ASSERT_EQ(rows.size(), 73u);
    EXPECT_EQ(nl_unit_map().size(), rows.size());
    for (const auto& [written, spoken] : rows)
        EXPECT_EQ(look_up(nl_unit_map(), written), spoken) << written;
    EXPECT_EQ(rows.front().first, "km/h");
    EXPECT_EQ(rows.back().first, "%");
}

TEST(DutchReaders, ListsOfCombinedReadingsStopGrowing)
{
    // Each ".nl" after a full stop and each digit group doubles the forms.
    std::string host = "a";
    for (int i = 0; i < 30; ++i)
        host += ".nl";
    std::vector<std::string> forms;
    std::string current;
    nl_electronic_spoken_forms(host, 0, current, forms);
    ASSERT_EQ(forms.size(), most_combined_readings);
    EXPECT_TRUE(forms.front().starts_with("a punt nl punt nl"));

    std::string code = "1";
    for (int i = 0; i < 40; ++i)
        code += ".1";
    const Readings readings = nl_serial_readings(code);
    ASSERT_EQ(readings.size(), most_combined_readings);
    EXPECT_EQ(readings.front().penalty, 0.0);
}

TEST(DutchReaders, AnAddressGivesOneReadingOfEachKind)
{
    // Readings of one weight render as the first of them, so a host of many
    // endings is spelled once, not once for every way of splitting it; and
    // a character without a spoken form ends the search at once, without
    // trying every split before it.
    std::string host = "a";
    for (int i = 0; i < 40; ++i)
        host += ".nl";
    const Readings readings = nl_electronic_readings(host);
    ASSERT_EQ(readings.size(), 1u);
    EXPECT_TRUE(readings[0].text.starts_with("a punt n l punt nl punt nl")) << readings[0].text;
    EXPECT_TRUE(readings[0].text.ends_with("punt nl")) << readings[0].text;

    EXPECT_TRUE(nl_electronic_readings(host + "!").empty());
    std::vector<std::string> forms;
    std::string current;
    nl_electronic_spoken_forms(host + "!", 0, current, forms);
    EXPECT_TRUE(forms.empty());

    const Readings mail = nl_electronic_readings("jan@voorbeeld.nl");
    ASSERT_EQ(mail.size(), 2u);
    EXPECT_EQ(mail[0].text, "jan apenstaartje voorbeeld punt n l");
    EXPECT_EQ(mail[1].text, "jan apenstaartje voorbeeld punt n l");
    EXPECT_LT(mail[0].penalty, mail[1].penalty);
}

std::size_t whitespace_runs(std::span<const char32_t> chars, std::size_t from, std::size_t to)
{
    std::size_t runs = 0;
    for (std::size_t i = from; i < to; ++i)
        if (chars[i] == ' ' && (i == from || chars[i - 1] != ' '))
            ++runs;
    return runs;
}

TEST(DutchTagger, SpansOverDigitGroupsStopGrowing)
{
    std::string text;
    for (int i = 0; i < 100; ++i)
        text += "123 ";
    const CodePoints chars = to_code_points(text);
    std::vector<SpanCandidate> out;
    NlTagger().propose(chars, 0, out);
    ASSERT_FALSE(out.empty());
    for (const SpanCandidate& c : out) {
        EXPECT_LE(c.end, most_span_characters);
        EXPECT_LE(whitespace_runs(chars, 0, c.end), most_span_spaces);
    }
}

TEST(DutchTagger, AWordLongerThanAnyReadingIsKeptAsWritten)
{
    std::string word;
    for (int i = 0; i < 100; ++i)
        word += "a1,";
    const std::string sentence = "Zie " + word + " en 5 km.";
    EXPECT_EQ(normalize_sentence(nl_language(), sentence), "Zie " + word + " en vijf kilometer.");
}

TEST(DutchPunctuation, OneMarkAtATimeSpokenAsWritten)
{
    const NlPunctuationTagger tagger;
    for (const char32_t mark : {U'\u00AB', U'\u2026', U'$', U'"', U'['}) {
        const CodePoints chars{U'a', mark, U'b'};
        std::vector<SpanCandidate> out;
        tagger.propose(chars, 1, out);
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].end, 2u);
        EXPECT_EQ(out[0].weight, 1100000);
        tagger.render(chars, 1, out[0]);
        std::string expected = "name: \"";
        append_utf8(expected, mark);
        EXPECT_EQ(out[0].text, expected + "\"");
        EXPECT_TRUE(parse_token_text("tokens { " + out[0].text + " }").has_value());
    }
    for (const char32_t other : {U'\u00A7', U'\u20AC', U'\\', U'a'}) {
        const CodePoints chars{other};
        std::vector<SpanCandidate> out;
        tagger.propose(chars, 0, out);
        EXPECT_TRUE(out.empty());
    }
}

TEST(DutchFields, WordPartsKeepEmptyPieces)
{
    const std::vector<std::string_view> expected{"a", "", "b", ""};
    EXPECT_EQ(nl_split_word_parts("a--b."), expected);
    EXPECT_EQ(nl_split_word_parts(""), std::vector<std::string_view>{""});
    EXPECT_EQ(nl_prefixed_tokens("min", "name: \"vijf\""), "name: \"min\" } tokens { name: \"vijf\"");
    EXPECT_EQ(nl_name_field("een miljoen"), "name: \"een\u00A0miljoen\"");
}

TEST(DutchLanguage, OneTaggerItsOwnPunctuationAndProfileTwo)
{
    const Language& nl = nl_language();
    ASSERT_NO_FATAL_FAILURE(testing::expect_language_row(
        nl_language, {.code = "nl", .profile = 2, .taggers = 1, .word_separator = " "}));
    EXPECT_NE(dynamic_cast<const NlTagger*>(nl.taggers().front()), nullptr);
    EXPECT_NE(dynamic_cast<const NlPunctuationTagger*>(nl.span_matcher()), nullptr);
}


// The readings of one span as the readers give them: weight and rank.
using Offers = std::vector<std::pair<std::int64_t, std::int32_t>>;

Offers read_span(std::string_view span, std::optional<std::string_view> prefix = std::nullopt)
{
    std::vector<SpanCandidate> out;
    ReadingSink sink = ReadingSink::collect(out);
    SpanEmitter emit(sink, span.size(), prefix);
    nl_read_span(span, emit);
    Offers offers;
    for (const SpanCandidate& c : out)
        offers.emplace_back(c.weight, c.rank);
    return offers;
}

bool marks_alone(std::string_view span)
{
    for (char32_t c : to_code_points(span))
        if (nl_is_letter(c) || is_numeric_any_script(c) || is_span_white(c))
            return false;
    return true;
}

// The tagger offers a span of marks alone longer than nl_longest_mark_reading
// as written without asking the readers: every reading of marks alone but
// as written must fit the bound, and every longer span be read as written only.
TEST(DutchReaders, ReadMarksAloneOnlyWithinTheirBound)
{
    for (std::string_view sign : {"&", "~", "\u00A7", "\u00A9", "\u00B1"}) {
        const Offers offers = read_span(sign);
        EXPECT_TRUE(std::any_of(offers.begin(), offers.end(), [](const auto& o) { return o.second != rank_verbatim; }))
            << sign;
        EXPECT_LE(sign.size(), nl_longest_mark_reading) << sign;
    }
    EXPECT_EQ(std::string_view("\u00A9").size(), nl_longest_mark_reading);

    const CodePoints alphabet = to_code_points(
        ".,:;!?-\u2212\u2013\u2014/\\()[]@#%&*+=<>'\"^_$~\u00B1\u00A2\u00A9\u00A7\u00AE\u2122\u2026\u00AB\u00BB\u20AC"
        "\u00A3\u00A5\u20B9\u2030\u00B0\u2032\u2033\u2018\u2019\u201C\u201D\u2022\u00B7\u00BD\u00B2");
    const Offers written{{weight_from_cost(verbatim_penalty), rank_verbatim}};
    std::mt19937 random(186);
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    for (int n = 0; n < 20000; ++n) {
        std::string span;
        for (int i = 0; i <= n % 12; ++i)
            append_utf8(span, alphabet[pick(random)]);
        if (marks_alone(span) && span.size() > nl_longest_mark_reading) {
            ASSERT_EQ(read_span(span), written) << span;
        }
    }
}

// Every span of a long run of marks is offered as the readers read it, and
// what follows "~" or "\u00B1" with its prefix word too; and the run is kept
// as written whole from every start inside it.
TEST(DutchTagger, OffersTheSpansOfALongRunOfMarksAsTheReadersReadThem)
{
    for (std::string_view piece :
         {"\u2014", "\u2026", "\u00AB", "\u2019", "-", ".", "&.", "\u00A7", "\u00A9\u2013", "~\u2014", "\u00B1.", "~", "\u00B1\u00A7"}) {
        std::string text;
        while (to_code_points(text).size() < 3 * most_span_characters)
            text += piece;
        const CodePoints chars = to_code_points(text);
        for (std::size_t pos : {std::size_t{0}, std::size_t{1}, std::size_t{5}}) {
            std::vector<SpanCandidate> out;
            NlTagger().propose(chars, pos, out);
            std::map<std::uint32_t, Offers> offered;
            for (const SpanCandidate& c : out)
                offered[c.end].emplace_back(c.weight, c.rank);
            ASSERT_TRUE(offered.contains(chars.size())) << piece << " at " << pos;
            offered.erase(chars.size());
            EXPECT_EQ(offered.size(), most_span_characters) << piece << " at " << pos;
            for (auto& [end, offers] : offered) {
                const std::string span = to_utf8(std::span(chars).subspan(pos, end - pos));
                Offers read = read_span(span);
                // What follows the sign is read again with its prefix word.
                for (const auto& [sign, word] : {std::pair{"~", "ongeveer"}, std::pair{"\u00B1", "plusminus"}})
                    if (span.starts_with(sign) && span.size() > std::string_view(sign).size())
                        for (const auto& offer : read_span(span.substr(std::string_view(sign).size()), word))
                            read.push_back(offer);
                std::sort(offers.begin(), offers.end());
                std::sort(read.begin(), read.end());
                EXPECT_EQ(offers, read) << piece << " at " << pos << " to " << end;
            }
        }
    }
}

} // namespace
} // namespace tavro::normaliser::nl
