// The Swedish pieces the golden tables reach only indirectly: the language
// object, the number spellers' flags and limits, the ordinal letters and
// the Roman values.

#include "lang/common/address_limits.h"
#include "lang/sv/sv_language.h"
#include "lang/sv/driver.h"
#include "lang/sv/number_words.h"
#include "lang/sv/taggers.h"
#include "registry.h"
#include "wrapper/normalise.h"
#include "text/utf8.h"

#include "support/language_row.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tavro::normaliser::sv {
namespace {

TEST(SwedishLanguage, IsOneObjectWithOneTaggerAndTheHeavierSpanMatcher)
{
    const Language& language = sv_language();
    ASSERT_NO_FATAL_FAILURE(testing::expect_language_row(
        sv_language, {.code = "sv", .profile = 0, .taggers = 1, .span_matcher = true}));
    const CodePoints comma = to_code_points(",");
    std::vector<SpanCandidate> spans;
    language.span_matcher()->propose(comma, 0, spans);
    ASSERT_FALSE(spans.empty());
    EXPECT_EQ(spans.front().weight, 2100000);
}

std::optional<std::string> spelled(std::string_view digits, bool en_units = false, bool en_million = false)
{
    std::string out = "[";
    if (!sv_spell_digits(out, digits, en_units, en_million))
        return std::nullopt;
    return out.substr(1);
}

TEST(SwedishNumberWords, SpellDigitStringsWithTheirFlagsAndLimits)
{
    struct Case {
        std::string_view digits;
        bool en_units;
        bool en_million;
        std::optional<std::string> words;
    };
    const Case cases[] = {
        {"0", false, false, "noll"},
        {"000", false, false, "noll"},
        {" 12 ", false, false, "tolv"},
        {"1 2", false, false, std::nullopt},
        {"12a", false, false, std::nullopt},
        {"", false, false, std::nullopt},
        {"100", false, false, "hundra"},
        {"1000", false, false, "tusen"},
        {"1100", false, false, "tusen hundra"},
        {"101000", false, false, "hundraetttusen"},
        {"1001000", false, false, "miljon tusen"},
        {"1000000", false, false, "miljon"},
        {"1000000", false, true, "en miljon"},
        {"2000000", true, true, "två miljoner"},
        {"1001", true, false, "tusen en"},
        {"1001", false, false, "tusen ett"},
        {"21", true, false, "tjugoen"},
        {"007", false, false, "sju"},
        {"2345", false, false, "tvåtusen trehundrafyrtiofem"},
        {"1985", false, false, "tusen niohundraåttiofem"},
        {"21000000000", false, false, "tjugoett miljarder"},
        {"999999999999999999999999", false, false,
         "niohundranittionio triljarder niohundranittionio triljoner niohundranittionio biljarder niohundranittionio "
         "biljoner niohundranittionio miljarder niohundranittionio miljoner niohundranittioniotusen niohundranittionio"},
        {"1000000000000000000000000", false, false, std::nullopt},
        {"0100000000000000000000000", false, false, "hundra triljarder"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(spelled(c.digits, c.en_units, c.en_million), c.words) << c.digits;
    std::string untouched = "kvar";
    EXPECT_FALSE(sv_spell_digits(untouched, "x", false, false));
    EXPECT_EQ(untouched, "kvar") << "a failed speller writes nothing";
}

TEST(SwedishNumberWords, OrdinalWordsRefuseGroupsTwoToNinetyNineAboveTheUnits)
{
    const std::pair<std::string_view, std::optional<std::string>> cases[] = {
        {"0", "nollte"},          {"1", "första"},          {"2", "andra"},           {"11", "elfte"},
        {"20", "tjugonde"},       {"21", "tjugoförsta"},    {"100", "hundrade"},      {"101", "hundraförsta"},
        {"300", "trehundrade"},   {"122", "hundratjugoandra"}, {"1000", "tusende"},   {"100000", "hundratusende"},
        {"200000", "tvåhundratusende"}, {"1000000", "miljonte"}, {"1000000000", "miljarte"},
        {"200000000", "tvåhundra miljonte"}, {"1000000000000000", "biljarte"}, {"1000005", "miljon femte"},
        {"2000", std::nullopt},   {"25000", std::nullopt},  {"", std::nullopt},       {"5a", std::nullopt},
    };
    for (const auto& [digits, words] : cases)
        EXPECT_EQ(sv_ordinal_words(digits), words) << digits;
}

TEST(SwedishNumberWords, DigitByDigitFractionDigitsAndDenominatorPlurals)
{
    EXPECT_EQ(sv_read_digits("007"), "noll noll sju");
    EXPECT_EQ(sv_read_digits("1-2"), "ett  två") << "a character that is no digit still takes its blank";
    const std::pair<std::string_view, std::string_view> fraction_digits[] = {
        {"5", "fem"}, {"50", "femtio"}, {"05", "noll fem"}, {"500", "femhundra"}, {"050", "noll fem noll"},
        {"125", "hundratjugofem"}, {"1234", "ett två tre fyra"},
    };
    for (const auto& [digits, words] : fraction_digits)
        EXPECT_EQ(sv_fraction_digit_words(digits), words) << digits;
    EXPECT_EQ(sv_denominator_plural("halv"), "halva");
    EXPECT_EQ(sv_denominator_plural("kvart"), "kvartar");
    EXPECT_EQ(sv_denominator_plural("tredjedel"), "tredjedelar");
    EXPECT_EQ(sv_denominator_plural("ett halvt"), "ett halvt");
}

TEST(SwedishOrdinals, TheLetterAfterTheColonFollowsTheLastDigits)
{
    const std::tuple<std::string_view, char32_t, bool> cases[] = {
        {"1", U'a', true},   {"2", U'A', true},   {"21", U'a', true},  {"102", U'a', true}, {"11", U'a', false},
        {"12", U'a', false}, {"3", U'a', false},  {"3", U'e', true},   {"11", U'E', true},  {"12", U'e', true},
        {"20", U'e', true},  {"111", U'e', true}, {"1", U'e', false},  {"22", U'e', false}, {"05", U'e', false},
        {"1", U'b', false},  {"", U'a', false},
    };
    for (const auto& [digits, letter, ok] : cases)
        EXPECT_EQ(sv_ordinal_suffix_ok(digits, letter), ok) << digits;
}

TEST(SwedishRomanNumerals, OnlyStandardFormsUpTo2499HaveAValue)
{
    const std::pair<std::string_view, std::optional<unsigned>> cases[] = {
        {"XIV", 14}, {"MMCDXCIX", 2499}, {"MMD", std::nullopt}, {"IIII", std::nullopt},
        {"VX", std::nullopt}, {"", std::nullopt}, {"xiv", std::nullopt}, {"MCMLXXXIV", 1984},
    };
    for (const auto& [numeral, value] : cases)
        EXPECT_EQ(sv_roman_value(to_code_points(numeral)), value) << numeral;
}

// The quote tokens around a quoted number hold the double quote itself: a
// written escape would reach the speech as a backslash nobody wrote.
TEST(SwedishQuotedNumbers, SpeakNoBackslashTheTextDidNotHold)
{
    const std::string_view texts[] = {
        "\"12\"", "Han sa \"12\" igen", "\"-5\" och \"007\"", "\"1 000\" \"2\"\"3\"", "a\\b \"4\"", "\"\"5\"\"",
    };
    const auto backslashes = [](std::string_view text) { return std::count(text.begin(), text.end(), '\\'); };
    for (std::string_view text : texts) {
        const std::string spoken = normalize_guarded(sv_language(), std::string(text));
        EXPECT_EQ(backslashes(spoken), backslashes(text)) << text << " -> " << spoken;
        EXPECT_LE(std::count(spoken.begin(), spoken.end(), '"'), std::count(text.begin(), text.end(), '"'))
            << text << " -> " << spoken;
    }
}

// Each position's word ends, where the tagger offers words, as the lattice
// asks it: position after position from the text's first.
std::vector<std::vector<std::size_t>> word_ends_by_start(const std::string& text)
{
    const CodePoints chars = to_code_points(text);
    std::vector<std::vector<std::size_t>> ends(chars.size());
    for (std::size_t pos = 0; pos < chars.size(); ++pos) {
        std::vector<SpanCandidate> out;
        sv_tagger().propose(chars, pos, out);
        for (const SpanCandidate& candidate : out)
            if (candidate.rank == sv_word_code && candidate.weight == sv_word_weight)
                ends[pos].push_back(candidate.end);
    }
    return ends;
}

std::size_t word_count(const std::vector<std::vector<std::size_t>>& ends)
{
    std::size_t count = 0;
    for (const auto& at : ends)
        count += at.size();
    return count;
}

// A paragraph of marks offers a word from its first character to each end,
// where it offered one from every position to every end; a word still
// starts at each run's first character and past a reading that reaches
// into the run across white space, and every word that starts reaches
// every end of its run.
TEST(SwedishTagger, OffersWordsOnlyWhereAWordCanTakeACell)
{
    for (const std::string piece : {".", "a.b", "1.1", "-1", "1,1"}) {
        std::string paragraph;
        while (paragraph.size() < 300)
            paragraph += piece;
        EXPECT_EQ(word_count(word_ends_by_start(paragraph)), paragraph.size()) << piece;
    }
    const auto spaced = word_ends_by_start("ab.c d..e");
    EXPECT_EQ(spaced[0], (std::vector<std::size_t>{1, 2, 3, 4}));
    EXPECT_EQ(spaced[5], (std::vector<std::size_t>{6, 7, 8, 9}));
    EXPECT_EQ(word_count(spaced), 8u);
    // "1 000" reads as one number across its space: the word after its
    // full stop is offered.
    const auto across = word_ends_by_start("1 000.abc");
    EXPECT_EQ(across[6], (std::vector<std::size_t>{7, 8, 9}));
    EXPECT_EQ(normalize_guarded(sv_language(), "1 000.abc"), "ett noll noll noll abc");
}

// The serials offered at each position of a text, asked position after
// position from the first, or from the last back to the first.
std::vector<std::vector<std::uint32_t>> serial_ends(const CodePoints& chars, bool backwards)
{
    std::vector<std::vector<std::uint32_t>> ends(chars.size());
    for (std::size_t k = 0; k < chars.size(); ++k) {
        const std::size_t pos = backwards ? chars.size() - 1 - k : k;
        std::vector<SpanCandidate> out;
        ReadingSink sink = ReadingSink::collect(out);
        sv_tag_serial(chars, pos, sink);
        for (const SpanCandidate& candidate : out)
            ends[pos].push_back(candidate.end);
    }
    return ends;
}

// A serial's run is found once for the starts inside it: each start still
// offers the serial it read, whatever order the starts are asked in.
TEST(SwedishSerials, EveryStartInARunOffersItsOwnSerial)
{
    const CodePoints chars = to_code_points("ab-1-1 x-y 12a-b 7_ ab12 -1-1 q");
    const auto forwards = serial_ends(chars, false);
    EXPECT_EQ(serial_ends(chars, true), forwards);
    const std::vector<std::vector<std::uint32_t>> expected{
        {6}, {6}, {6}, {6}, {6}, {}, {}, {}, {}, {}, {}, {16}, {16}, {}, {}, {}, {},
        {},  {},  {},  {24}, {24}, {}, {}, {}, {29}, {29}, {29}, {}, {}, {}};
    EXPECT_EQ(forwards, expected);
}

// The ends of the electronic addresses offered at pos.
std::vector<std::size_t> address_ends(const CodePoints& chars, std::size_t pos)
{
    std::vector<SpanCandidate> out;
    ReadingSink sink = ReadingSink::collect(out);
    sv_tag_electronic(chars, pos, sink);
    std::vector<std::size_t> ends;
    for (const SpanCandidate& candidate : out)
        ends.push_back(candidate.end);
    return ends;
}

// No address is longer than a domain name (or, with a user name, an e-mail
// address) can be, nor holds a longer label: from any start in a long run
// of ".se" labels the domains offered stop at that length, where each start
// offered one at every label to the run's end.
TEST(SwedishElectronic, OffersNoAddressLongerThanADomainNameCanBe)
{
    std::string run;
    while (run.size() < 2000)
        run += "se.";
    const CodePoints chars = to_code_points(run);
    std::size_t offered = 0;
    std::size_t longest = 0;
    for (std::size_t pos = 0; pos < chars.size(); ++pos)
        for (const std::size_t end : address_ends(chars, pos)) {
            longest = std::max(longest, end - pos);
            ++offered;
        }
    // From a start at an "e": "e.se" and on to the longest there is.
    EXPECT_EQ(longest, longest_domain_name);
    // From the run's start: "se.se", "se.se.se", ... up to the longest that fits.
    const auto from_start = address_ends(chars, 0);
    ASSERT_FALSE(from_start.empty());
    EXPECT_EQ(from_start.size(), (longest_domain_name - 2) / 3);
    EXPECT_EQ(*std::max_element(from_start.begin(), from_start.end()), 251u);
    EXPECT_LE(offered, chars.size() * longest_domain_name / 3);

    // A label of the longest length, and one character longer; the labels
    // after the first hold digits, which begin no domain suffix.
    const std::string letters(longest_domain_label, 'a');
    const std::string digits(longest_domain_label, '0');
    const std::string user(longest_mail_address - 5, 'u');
    const std::vector<std::pair<std::string, std::vector<std::size_t>>> cases{
        {letters + ".se", {letters.size() + 3}},
        {letters + "a.se", {}},
        {"ab." + digits + ".se", {digits.size() + 6}},
        {"ab." + digits + "0.se", {}},
        {"www." + digits + ".se", {digits.size() + 6, digits.size() + 7, digits.size() + 7}},
        {"www." + digits + "0.se", {}},
        {user + "@a.se", {longest_mail_address - 1, longest_mail_address}},
        {user + "u@a.se", {longest_mail_address}},
    };
    for (const auto& [text, ends] : cases)
        EXPECT_EQ(address_ends(to_code_points(text), 0), ends) << text;
}

} // namespace
} // namespace tavro::normaliser::sv
