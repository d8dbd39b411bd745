// The Finnish pieces the golden tables reach only indirectly: the order in
// which the span reader lists its readings, the "~" stage that runs only
// while proposing, the render's refusal of a reading it cannot read again,
// and the bounds on how far a span grows.

#include "lang/common/numbers.h"
#include "lang/fi/span_reader.h"
#include "lang/fi/tagger.h"
#include "text/utf8.h"

#include "support/proposals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <stdexcept>
#include <tuple>

namespace tavro::normaliser::fi {
namespace {

std::vector<SpanCandidate> proposed(const std::string& text, std::size_t pos = 0)
{
    return testing::proposed_at(FiTagger(), text, pos);
}

std::vector<std::string> texts_of(const FiReadings& readings)
{
    std::vector<std::string> out;
    for (const FiReading& r : readings)
        out.push_back(r.text);
    return out;
}

TEST(FinnishSpanReader, ListsReadingsInTheOrderOfItsStages)
{
    const FiReadings twelve = fi_read_span("12", false);
    ASSERT_EQ(twelve.size(), 2u);
    EXPECT_EQ(twelve[0].order, order::plain);
    EXPECT_EQ(twelve[0].text, "name: \"12\"");
    EXPECT_EQ(twelve[1].order, order::cardinal);
    EXPECT_DOUBLE_EQ(twelve[1].score, 1.12);
    // While proposing the plain reading is left to the render.
    EXPECT_EQ(fi_read_span("12", true).front().text, "");

    // The numeric forms come before the letter codes and the powers.
    const auto co2 = texts_of(fi_read_span("CO2", false));
    const auto c_o = std::find(co2.begin(), co2.end(), "name: \"C\u00A0O\u00A0kaksi\"");
    const auto co = std::find(co2.begin(), co2.end(), "name: \"CO\u00A0kaksi\"");
    ASSERT_NE(c_o, co2.end());
    ASSERT_NE(co, co2.end());
    EXPECT_LT(c_o, co);
    const auto power = texts_of(fi_read_span("x^2", false));
    const auto second = std::find(power.begin(), power.end(), "name: \"x\u00A0toiseen\"");
    const auto spelled = std::find(power.begin(), power.end(), "name: \"x\u00A0potenssiin\u00A0kaksi\"");
    ASSERT_NE(second, power.end());
    ASSERT_NE(spelled, power.end());
    EXPECT_LT(second, spelled);
}

TEST(FinnishSpanReader, ReadsASignedOrZeroLedNumberOnlyAsSuch)
{
    for (const auto& [span, words, score] : {std::tuple{"-5", "miinus\u00A0viisi", 1.12},
                                             std::tuple{"007", "nolla\u00A0nolla\u00A0seitsemän", 1.22},
                                             std::tuple{"-007", "miinus\u00A0nolla\u00A0nolla\u00A0seitsemän", 1.22}}) {
        const FiReadings readings = fi_read_span(span, false);
        std::vector<const FiReading*> numbers;
        for (const FiReading& r : readings)
            if (r.order == order::cardinal)
                numbers.push_back(&r);
        ASSERT_EQ(numbers.size(), 1u) << span;
        EXPECT_EQ(numbers[0]->text, std::string("name: \"") + words + "\"") << span;
        EXPECT_DOUBLE_EQ(numbers[0]->score, score) << span;
    }
}

TEST(FinnishSpanReader, ReadsASignAtEntryAsTheOnlyReading)
{
    const FiReadings readings = fi_read_span("nro 5", true);
    ASSERT_EQ(readings.size(), 1u);
    EXPECT_EQ(readings[0].order, order::abbreviation);
    EXPECT_EQ(readings[0].text, "name: \"numero\u00A0viisi\"");
}

TEST(FinnishSpanReader, ReadsWhatFollowsApproximatelyOnlyWhileProposing)
{
    const std::string noin = "name: \"noin\" } tokens { ";
    const auto proposing = texts_of(fi_read_span("~12:30", true));
    EXPECT_NE(std::find(proposing.begin(), proposing.end(),
                        noin + "name: \"kaksitoista\u00A0kolmekymmentä\""),
              proposing.end());
    for (const std::string& text : texts_of(fi_read_span("~12:30", false)))
        EXPECT_NE(text.rfind(noin, 0), 0u) << text;
}

// The tagger offers a span of marks alone longer than fi_longest_mark_reading
// as written without asking the readers: each reading of marks alone must
// fit the bound, and every longer span read as written only.
TEST(FinnishSpanReader, ReadsMarksAloneOnlyWithinTheirBound)
{
    for (std::string_view marks : {"\u2212\u215E", "-\u00BD", "\u215E", "&", "\u2122", "\u00A9", "\u00A7", "\u00AE"}) {
        const FiReadings readings = fi_read_span(marks, true);
        EXPECT_TRUE(std::any_of(readings.begin(), readings.end(),
                                [](const FiReading& r) { return r.order != order::plain; }))
            << marks;
        EXPECT_LE(marks.size(), fi_longest_mark_reading) << marks;
    }
    EXPECT_EQ(std::string_view("\u2212\u215E").size(), fi_longest_mark_reading);

    const CodePoints alphabet = to_code_points(".,:;!?-\u2212\u2013\u2014/\\()[]@#%&*+=<>'\"\u00BD\u215E\u00A2\u00A9\u00A7\u00AE\u2122\u2026~\u00B1\u00AB\u00BB");
    std::mt19937 random(186);
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    for (int n = 0; n < 3000; ++n) {
        std::string span;
        const std::size_t length = 1 + n % 12;
        for (std::size_t i = 0; i < length; ++i)
            append_utf8(span, alphabet[pick(random)]);
        if (!fi_marks_read_as_written_only(first_code_point(span), span.size()))
            continue;
        const FiReadings readings = fi_read_span(span, true);
        ASSERT_EQ(readings.size(), 1u) << span;
        EXPECT_EQ(readings[0].order, order::plain) << span;
        EXPECT_DOUBLE_EQ(readings[0].score, score::plain) << span;
    }
    // What follows "~" or "\u00B1" is read however long it is.
    for (std::string_view led : {"~.......", "\u00B1--------"})
        EXPECT_GT(fi_read_span(led, true).size(), 1u) << led;
}

// Every span of a long run of marks that the tagger cuts is offered as the
// readers read it: as written only, but where "~" or "\u00B1" leads it.
TEST(FinnishTagger, OffersTheSpansOfALongRunOfMarksAsTheReadersReadThem)
{
    using Offer = std::pair<std::int64_t, std::int32_t>;
    EXPECT_EQ(proposed(std::string(3 * fi_longest_span, '.'), 5).size(), fi_longest_span);
    for (std::string_view piece :
         {".", ":", "-", "\u2026", "-.", "()", "&.", "\u2212.", "\u00BD.", "\u00A2,", "~.", "\u00B1-"}) {
        std::string text;
        while (text.size() < 3 * fi_longest_span)
            text += piece;
        const CodePoints chars = to_code_points(text);
        for (std::size_t pos : {std::size_t{0}, std::size_t{1}, std::size_t{6}}) {
            std::map<std::uint32_t, std::vector<Offer>> offered;
            for (const SpanCandidate& c : proposed(text, pos))
                offered[c.end].emplace_back(c.weight, c.rank);
            for (auto& [end, offers] : offered) {
                std::vector<Offer> read;
                for (const FiReading& r : fi_read_span(to_utf8(std::span(chars).subspan(pos, end - pos)), true))
                    read.emplace_back(weight_from_cost(r.score), static_cast<std::int32_t>(r.order));
                std::sort(offers.begin(), offers.end());
                std::sort(read.begin(), read.end());
                EXPECT_EQ(offers, read) << piece << " at " << pos << " to " << end;
            }
        }
    }
}

TEST(FinnishTagger, RefusesToRenderAReadingItCannotReadAgain)
{
    const CodePoints chars = to_code_points("talo");
    for (const std::int32_t rank : {0, 2, 8, 9, 13}) {
        SpanCandidate candidate{std::string(), 4, 1000000, rank};
        EXPECT_THROW(FiTagger().render(chars, 0, candidate), std::logic_error) << rank;
    }
    SpanCandidate plain{std::string(), 4, 100000000, 100};
    FiTagger().render(chars, 0, plain);
    EXPECT_EQ(plain.text, "name: \"talo\"");
}

TEST(FinnishTagger, StopsASpanLedByACurrencyWordPastTheLongestReading)
{
    std::string text = "USD 5 miljoonaa euroa";
    while (text.size() < 2048)
        text += " ja yhtiö sijoitti";
    std::size_t longest = 0;
    for (const SpanCandidate& c : proposed(text))
        longest = std::max<std::size_t>(longest, c.end);
    EXPECT_GE(longest, 5u);
    EXPECT_LE(longest, fi_longest_spaced_span);
}

TEST(FinnishTagger, StopsDigitsApartByWhitespaceBeforeTheirSeventhPiece)
{
    for (const SpanCandidate& c : proposed("1 2 3 4 5 6 7 8"))
        EXPECT_LE(c.end, 11u);
    // Six pieces still read as a telephone number.
    bool telephone = false;
    for (const SpanCandidate& c : proposed("040 12 34 56 78 90 1"))
        telephone = telephone || (c.end == 18 && c.rank == static_cast<std::int32_t>(order::telephone));
    EXPECT_TRUE(telephone);
}

} // namespace
} // namespace tavro::normaliser::fi
