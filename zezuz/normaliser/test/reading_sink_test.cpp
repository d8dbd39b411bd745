// The reading sink, the re-run renderer and the tagger group every language
// builds its taggers on.

#include "lang/common/reading_sink.h"
#include "lang/common/tagger_group.h"
#include "text/utf8.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

namespace tavro::normaliser {
namespace {

// Reports three readings from any start: ends 1 and 2 (weight 5, ranks 0
// and 1) and end 2 again with rank 1 but another text; counts its builds.
struct ThreeReadings {
    // Mutable because run() is const; it goes up when a sink calls a text builder, not when a
    // reading is reported.
    mutable int builds = 0;
    // The order matters. The last two readings agree in end, weight and rank, so just their order
    // tells which text a re-run has to pick.
    void run(ReadingSink& sink) const
    {
        sink.emit(1, 5, 0, [&] { ++builds; return std::string("one"); });
        sink.emit(2, 5, 1, [&] { ++builds; return std::string("two"); });
        sink.emit(2, 5, 1, [&] { ++builds; return std::string("two again"); });
    }
};

// Collecting keeps all three readings, the repeated one included, but leaves the text builders
// uncalled.
TEST(ReadingSink, CollectsBareSpansWithoutBuildingText)
{
    const ThreeReadings reader;
    std::vector<SpanCandidate> out;
    ReadingSink sink = ReadingSink::collect(out);
    reader.run(sink);
    EXPECT_EQ(reader.builds, 0);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[1].end, 2u);
    EXPECT_EQ(out[1].rank, 1);
    EXPECT_TRUE(out[1].text.empty());
    EXPECT_FALSE(sink.wants_text());
}

TEST(ReadingSink, EachHandsOverEveryReadingWithTextOnlyWhenAskedFor)
{
    for (const bool with_text : {false, true}) {
        const ThreeReadings reader;
        std::vector<std::string> seen;
        ReadingSink sink = ReadingSink::each(
            [&](std::size_t end, std::int64_t weight, std::string text) {
                seen.push_back(std::to_string(end) + "/" + std::to_string(weight) + "/" + text);
            },
            with_text);
        EXPECT_EQ(sink.wants_text(), with_text);
        reader.run(sink);
        // The sink still takes readings after the third, so a reader that asks done() would not
        // stop early.
        EXPECT_FALSE(sink.done());
        if (with_text) {
            EXPECT_EQ(reader.builds, 3);
            EXPECT_EQ(seen, (std::vector<std::string>{"1/5/one", "2/5/two", "2/5/two again"}));
        } else {
            // The callback still gets end and weight for all three readings; the text it receives
            // is empty.
            EXPECT_EQ(reader.builds, 0);
            EXPECT_EQ(seen, (std::vector<std::string>{"1/5/", "2/5/", "2/5/"}));
        }
    }
}

TEST(RenderByRerun, BuildsOnlyTheFirstReadingOfTheSameEndWeightAndRank)
{
    struct Case {
        std::uint32_t end;
        std::int64_t weight;
        std::int32_t rank;
        const char* text; // none: the reading is not reported again
    };
    // The rows without a text each miss a reported reading by one field: the rank in {2, 5, 0},
    // the weight in {2, 6, 1} and the end in {3, 5, 0}. All three fields must therefore take part
    // in the match.
    const Case cases[] = {
        {1, 5, 0, "one"}, {2, 5, 1, "two"}, {2, 5, 0, nullptr}, {2, 6, 1, nullptr}, {3, 5, 0, nullptr},
    };
    for (const Case& c : cases) {
        const ThreeReadings reader;
        SpanCandidate chosen{"", c.end, c.weight, c.rank};
        // Wrapped in a lambda so that the same call can be run plainly or inside EXPECT_THROW.
        const auto render = [&] { render_by_rerun(chosen, [&](ReadingSink& sink) { reader.run(sink); }); };
        if (c.text == nullptr) {
            // A chosen span that the reader does not report again raises an error instead of being
            // left with an empty text.
            EXPECT_THROW(render(), std::logic_error) << c.end << ' ' << c.weight << ' ' << c.rank;
            continue;
        }
        render();
        EXPECT_EQ(chosen.text, c.text);
        // For end 2 and rank 1 two readings match, yet one text is built: the search ends its
        // interest at the first match, "two".
        EXPECT_EQ(reader.builds, 1) << c.text;
    }
}

// The scope's mode holds inside it; the end of a block, a return and an
// exception each put back the mode from before it, an outer scope's or,
// at the outermost, the thread's own.
TEST(ReadingModeScope, PutsTheModeBackOnEveryExit)
{
    // Copies the three fields, so a mode taken earlier can be compared with the one in force
    // later.
    const auto mode = [] {
        const ReadingMode& now = reading_mode();
        return std::tuple{now.propose_only, now.wanted_end, now.form};
    };
    const auto before = mode();
    {
        // These values differ in all three fields from those of the scopes opened inside, so a
        // field that was not put back would be noticed.
        const ReadingModeScope outer(false, 7, 2);
        const auto outer_mode = std::tuple{false, std::optional<std::uint32_t>(7), std::uint8_t{2}};
        ASSERT_EQ(mode(), outer_mode);
        {
            const ReadingModeScope inner(true, 3, 1);
            EXPECT_EQ(mode(), (std::tuple{true, std::optional<std::uint32_t>(3), std::uint8_t{1}}));
        }
        EXPECT_EQ(mode(), outer_mode) << "at the end of a block";
        const auto proposing = [] {
            const ReadingModeScope inner(true, std::nullopt, 0);
            // The return value is read before the inner scope is destroyed, so the caller sees
            // true although the mode is already back.
            return reading_mode().propose_only;
        };
        EXPECT_TRUE(proposing());
        EXPECT_EQ(mode(), outer_mode) << "after a return";
        EXPECT_THROW(
            {
                const ReadingModeScope inner(true, std::nullopt, 0);
                EXPECT_TRUE(reading_mode().propose_only);
                throw std::runtime_error("reader failed");
            },
            std::runtime_error);
        EXPECT_EQ(mode(), outer_mode) << "after an exception";
    }
    EXPECT_EQ(mode(), before) << "after the outermost scope";
}

// Proposes one span of length one with the given rank; renders it with its
// name and the rank it was handed, and records the mode it proposed in.
class NamedProbe final : public Tagger {
public:
    NamedProbe(std::string name, std::int32_t rank) : name_(std::move(name)), rank_(rank) {}
    void propose(std::span<const char32_t>, std::size_t pos, std::vector<SpanCandidate>& out) const override
    {
        // Overwritten by each call, so it tells about the latest proposal alone.
        proposed_in_propose_mode = reading_mode().propose_only;
        out.push_back({{}, static_cast<std::uint32_t>(pos + 1), 1, rank_});
    }
    void render(std::span<const char32_t>, std::size_t, SpanCandidate& candidate) const override
    {
        // Putting the rank in the text shows which rank the member was handed. If a group passed
        // its own rank through, the second member would write "x 1004" instead of "x 4".
        candidate.text = name_ + " " + std::to_string(candidate.rank);
    }
    mutable bool proposed_in_propose_mode = false;

private:
    std::string name_;
    std::int32_t rank_;
};

bool is_x(char32_t c)
{
    return c == 'x';
}

TEST(TaggerGroup, GatesMembersAndRoutesRenderByRankBand)
{
    const NamedProbe any("any", 3), only_x("x", 4), digit("digit", 5);
    // A member's second value asks for a digit in the word at the start position, its third is a
    // test on the character there. The first member has neither and is asked everywhere.
    const TaggerGroup group({{&any, false, nullptr}, {&only_x, false, is_x}, {&digit, true, nullptr}},
                            {.sets_reading_mode = true});
    struct Case {
        const char* text;
        std::size_t pos;
        std::vector<std::string> rendered;
    };
    const Case cases[] = {
        {"ab", 0, {"any 3"}},
        {"xb", 0, {"any 3", "x 4"}},
        {"x1 b", 0, {"any 3", "x 4", "digit 5"}},
        {"b x1", 2, {"any 3", "x 4", "digit 5"}},
        {"1 x", 2, {"any 3", "x 4"}}, // the digit lies in another word
        {"\u00e9x", 0, {"any 3"}},     // a gate above ASCII
    };
    for (const Case& c : cases) {
        const CodePoints chars = to_code_points(c.text);
        // Proposing at 0 first makes the group meet the same text twice. In "1 x" the word at 0
        // has a digit and the word at 2 has none, so an answer kept from the first call would
        // wrongly let the digit member in.
        if (c.pos != 0) {
            std::vector<SpanCandidate> first;
            group.propose(chars, 0, first);
        }
        std::vector<SpanCandidate> out;
        group.propose(chars, c.pos, out);
        std::vector<std::string> rendered;
        for (SpanCandidate& candidate : out) {
            const std::int32_t rank = candidate.rank;
            group.render(chars, c.pos, candidate);
            EXPECT_EQ(candidate.rank, rank) << "the rank is handed back as proposed";
            rendered.push_back(candidate.text);
        }
        EXPECT_EQ(rendered, c.rendered) << c.text;
    }
    EXPECT_TRUE(any.proposed_in_propose_mode);
    EXPECT_FALSE(reading_mode().propose_only);

    // Reuses the same probe, whose flag is still true from the group above; this proposal has to
    // set it to false.
    const TaggerGroup leaves_mode({{&any}});
    std::vector<SpanCandidate> out;
    leaves_mode.propose(to_code_points("a"), 0, out);
    EXPECT_FALSE(any.proposed_in_propose_mode) << "a group of readers that do not read the mode leaves it alone";
}

TEST(TaggerGroup, RanksInEachMembersBandAndKeepsGivenTexts)
{
    const NamedProbe first("first", 7), second("second", 7);
    const TaggerGroup group({{&first}, {&second}});
    const CodePoints chars = to_code_points("a");
    std::vector<SpanCandidate> out;
    group.propose(chars, 0, out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].rank, 7);
    // Bands are 1000 wide: the second member's own rank 7 becomes 1 * 1000 + 7.
    EXPECT_EQ(out[1].rank, 1007);
    // A text that is already there wins; otherwise the member would write "second 7" over it.
    out[1].text = "given";
    group.render(chars, 0, out[1]);
    EXPECT_EQ(out[1].text, "given");
}

std::optional<std::size_t> always_second(const SpanCandidate&)
{
    return 1;
}

// Member and rank are normally worked out from the banded rank alone, so a negative rank, or one
// past the last band, points to no member.
TEST(TaggerGroup, ARankOutsideEveryBandIsAFaultUnlessTheGroupKnowsTheMember)
{
    const NamedProbe low("low", -5), high("high", -5);
    const CodePoints chars = to_code_points("a");
    const TaggerGroup plain({{&low}, {&high}});
    SpanCandidate negative{"", 1, 1, -5};
    EXPECT_THROW(plain.render(chars, 0, negative), std::logic_error);
    // 2500 falls in band 2, while two members fill bands 0 and 1.
    SpanCandidate beyond{"", 1, 1, 2500};
    EXPECT_THROW(plain.render(chars, 0, beyond), std::out_of_range);

    const TaggerGroup routed({{&low}, {&high}}, {.member_of = always_second});
    SpanCandidate chosen{"", 1, 1, -5};
    routed.render(chars, 0, chosen);
    // The callback picks member 1, and its band start is still taken off: -5 - 1000 = -1005. The
    // candidate gets its -5 back afterwards.
    EXPECT_EQ(chosen.text, "high -1005");
    EXPECT_EQ(chosen.rank, -5);
}

bool drop_all(std::span<const char32_t>, std::size_t)
{
    return false;
}

TEST(TaggerGroup, DropsSpansThatMayNotEndThereButKeepsTheTextsEnd)
{
    const NamedProbe probe("p", 0);
    const TaggerGroup group({{&probe}}, {.may_end = drop_all});
    std::vector<SpanCandidate> out;
    group.propose(to_code_points("ab"), 0, out);
    EXPECT_TRUE(out.empty());
    // The span from 1 ends at 2, the end of the text, and is kept although drop_all refuses every
    // position. The one from 0 ended at 1 and was dropped.
    group.propose(to_code_points("ab"), 1, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].end, 2u);
}

} // namespace
} // namespace tavro::normaliser
