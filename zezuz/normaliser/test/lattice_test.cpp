/*
 * Runs the lattice over toy languages and compares the token text it writes, next to direct checks
 * of the profile tables, which say what kinds of span may follow one another. ScriptedTagger
 * offers spans fixed by the test and adds "!" on rendering, so an expected string shows which of
 * its spans won and were rendered. CountingMatcher wraps the shared span matcher to measure how
 * often it is asked. Scripted taggers are handed over as pointers, so each must live until its run
 * has ended.
 */
#include "lattice/lattice.h"
#include "lattice/profiles.h"
#include "lang/common/span_matcher.h"
#include "support/toy_language.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace tavro::normaliser {
namespace {

using testing::ToyLanguage;

CodePoints cps(std::u32string_view text)
{
    return CodePoints(text.begin(), text.end());
}

// Proposes fixed spans (start, end, text, weight, rank) and records renders.
class ScriptedTagger : public Tagger {
public:
    struct Span {
        std::size_t start, end;
        std::string text;
        std::int64_t weight = 0;
        std::int32_t rank = 0;
    };
    explicit ScriptedTagger(std::vector<Span> spans) : spans_(std::move(spans)) {}

    void propose(std::span<const char32_t>, std::size_t pos, std::vector<SpanCandidate>& out) const override
    {
        // The sentence itself is ignored and the ends are not checked, so a test can also offer
        // spans that do not fit the text. Spans with the same start go out in list order.
        for (const Span& s : spans_)
            if (s.start == pos)
                out.push_back({s.text, static_cast<std::uint32_t>(s.end), s.weight, s.rank});
    }
    void render(std::span<const char32_t>, std::size_t start, SpanCandidate& candidate) const override
    {
        rendered.push_back(start);
        candidate.text += "!";
    }

    // Start positions in the order of the render calls; mutable because render is const.
    mutable std::vector<std::size_t> rendered;

private:
    std::vector<Span> spans_;
};

TEST(Profiles, TransitionTablesMatchTheLanguagesRules)
{
    struct Path {
        int profile;
        std::vector<SpanKind> kinds;
        bool allowed;
    };
    using K = SpanKind;
    const std::vector<Path> paths{
        {0, {K::token, K::whitespace, K::token}, true},    {0, {K::token, K::token}, false},
        {0, {K::whitespace, K::punctuation}, true},        {1, {K::punctuation}, false},
        {1, {K::token, K::token}, true},                   {2, {K::token, K::token}, false},
        {2, {K::token, K::punctuation, K::token}, false},  {2, {K::token, K::punctuation, K::whitespace, K::token}, true},
        {2, {K::punctuation, K::whitespace, K::token}, false}, {4, {K::punctuation, K::punctuation}, false},
        {4, {K::punctuation, K::punctuation, K::token}, true}, {5, {K::punctuation, K::whitespace}, true},
        {7, {K::token, K::punctuation}, false},            {9, {K::punctuation, K::whitespace, K::token}, false},
        {9, {K::token, K::whitespace, K::token}, true},    {10, {K::token, K::whitespace}, false},
    };
    for (const Path& path : paths) {
        // Each path starts in state 0. A refused transition empties the state and the remaining
        // kinds are skipped; a path that gets through must still stop in a final state. A refusal
        // can therefore come from a step or from the place where the path ends.
        std::optional<std::uint8_t> state = 0;
        for (SpanKind kind : path.kinds)
            if (state)
                state = profile_transition(path.profile, *state, kind);
        const bool allowed = state && profile_final(path.profile, *state);
        EXPECT_EQ(allowed, path.allowed) << "profile " << path.profile << " with " << path.kinds.size() << " spans";
    }
    // Indexed by profile number without a bounds check, so a new profile needs its state count
    // added here.
    const std::vector<int> states{2, 4, 4, 4, 5, 4, 1, 3, 3, 5, 1};
    for (int p = 0; p < profile_count; ++p)
        EXPECT_EQ(profile_state_count(p), states[p]);
}

TEST(Lattice, CoversTheSentenceWithTheCheapestPath)
{
    const ToyLanguage toy;
    EXPECT_EQ(run_lattice(toy, cps(U"ab 12, cd")),
              "tokens { name: \"ab\" } tokens { cardinal { integer: \"12\" } } tokens { name: \",\" } "
              "tokens { name: \"cd\" }");
    EXPECT_EQ(run_lattice(toy, cps(U"ab\t\ncd")), "tokens { name: \"ab\" } tokens { name: \"cd\" }");
    EXPECT_EQ(run_lattice(toy, cps(U"ab\u2009cd")), std::nullopt); // not lattice whitespace
    EXPECT_EQ(run_lattice(toy, cps(U"ab ☃")), std::nullopt);       // nothing covers the snowman
    // A text of whitespace alone is covered without any token and gives an empty string, which
    // differs from the std::nullopt of a text that no path covers.
    EXPECT_EQ(run_lattice(toy, cps(U"   ")), "");
}

TEST(Lattice, FewerDigitSpansThenLowerRankBreakTies)
{
    ToyLanguage toy;
    // Both readings weigh 0. The split one has two digit spans, 12 and 345, and the whole one has
    // a single span, so the whole one wins although its tagger is listed second.
    const ScriptedTagger split({{0, 2, "a: \"12\""}, {3, 6, "a: \"345\""}});
    const ScriptedTagger whole({{0, 6, "b: \"12 345\""}});
    toy.set_taggers({&split, &whole});
    EXPECT_EQ(run_lattice(toy, cps(U"12 345")), "tokens { b: \"12 345\"! }");

    // Same span, weight and own rank: the tagger listed first wins. Below, a rank of -1001 is low
    // enough to outdo that advantage from second place.
    const ScriptedTagger first({{0, 2, "first: \"x\""}});
    const ScriptedTagger second({{0, 2, "second: \"x\""}});
    toy.set_taggers({&first, &second});
    EXPECT_EQ(run_lattice(toy, cps(U"ab")), "tokens { first: \"x\"! }");
    const ScriptedTagger ranked({{0, 2, "ranked: \"x\"", 0, -1001}});
    toy.set_taggers({&first, &ranked});
    EXPECT_EQ(run_lattice(toy, cps(U"ab")), "tokens { ranked: \"x\"! }");
}

TEST(Lattice, RendersOnlyTheWinningSpansLastFirst)
{
    ToyLanguage toy("de", 1); // tokens may touch
    // The single span over "xy" costs 5, while the two spans of one character cost 0 together, so
    // they win. The dearer span also starts at 0, and three recorded starts rather than four show
    // that it was never rendered.
    const ScriptedTagger tagger({{0, 2, "a: \"1\"", 5}, {0, 1, "b: \"1\""}, {1, 2, "c: \"1\""}, {3, 4, "d: \"1\""}});
    toy.set_taggers({&tagger});
    EXPECT_EQ(run_lattice(toy, cps(U"xy z")), "tokens { b: \"1\"! } tokens { c: \"1\"! } tokens { d: \"1\"! }");
    EXPECT_EQ(tagger.rendered, (std::vector<std::size_t>{3, 1, 0}));
}

TEST(Lattice, ProfileThreeChargesInnerWhitespace)
{
    ToyLanguage ru("ru", 3, 1100000);
    // The weight is just under the charge for the space: were the inner space free, the two words
    // would win with a total of 0.
    const ScriptedTagger joined({{0, 3, "j: \"1\"", 1000000}});
    const ScriptedTagger words({{0, 1, "w: \"1\""}, {2, 3, "w: \"2\""}});
    ru.set_taggers({&joined, &words});
    // Two words and a charged space (1100000) lose to one span of 1000000.
    EXPECT_EQ(run_lattice(ru, cps(U"a b")), "tokens { j: \"1\"! }");
    // Leading and trailing whitespace cost nothing.
    const ScriptedTagger padded({{1, 2, "p: \"1\"", 0}});
    ru.set_taggers({&padded});
    EXPECT_EQ(run_lattice(ru, cps(U" a ")), "tokens { p: \"1\"! }");
}

TEST(Lattice, DropsCandidatesOutsideTheSentence)
{
    ToyLanguage toy;
    // The first span is empty and the second ends at 9 in a text of length 1. Both weigh as little
    // as the good one and stand before it, so only dropping them lets it win.
    const ScriptedTagger bad({{0, 0, "zero: \"1\""}, {0, 9, "far: \"1\""}, {0, 1, "ok: \"1\""}});
    toy.set_taggers({&bad});
    EXPECT_EQ(run_lattice(toy, cps(U"a")), "tokens { ok: \"1\"! }");
}

// The shared span matcher, counting the positions it is asked at.
class CountingMatcher : public Tagger {
public:
    void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const override
    {
        ++asked;
        matcher_.propose(chars, pos, out);
    }
    void render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const override
    {
        matcher_.render(chars, start, candidate);
    }
    bool repeats_offers(std::span<const char32_t> chars, std::size_t start, std::size_t pos) const override
    {
        // Passed on because the base class has an answer of its own: without this override the
        // lattice would hear that one instead of the matcher's, and the count would not measure
        // the real matcher.
        return matcher_.repeats_offers(chars, start, pos);
    }

    mutable std::size_t asked = 0;

private:
    SpanMatcher matcher_ = span_matcher_new(1100000);
};

class CountedMatcherLanguage : public ToyLanguage {
public:
    using ToyLanguage::ToyLanguage;
    // Points at this object's own member, so each language counts from zero and the test can read
    // the count after the run.
    const Tagger* span_matcher() const override { return &matcher; }

    CountingMatcher matcher;
};

// A word from the text's start may take any length of the marks after it,
// as a language's word of last resort does: the marks of the run are each a
// start of the matcher's spans to every later end, and the lattice asks it
// at the run's first marks only, however long the run.
TEST(Lattice, AsksTheMatcherAtTheFirstMarksOfARunAfterAWord)
{
    constexpr std::int64_t word_weight = 100000000;
    struct Case {
        std::uint8_t profile;
        std::string_view reading; // for a run of four marks
    };
    // In profile 2 the scripted word takes all four marks. In profile 4 the span has no "!", so it
    // did not come from the scripted tagger, whose words weigh far more.
    const Case cases[] = {
        {2, "tokens { w: \"4\"! }"},
        {4, "tokens { name: \"....\" }"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("profile " + std::to_string(c.profile));
        std::vector<std::size_t> asked;
        for (std::size_t length : {4u, 100u, 2000u}) {
            std::vector<ScriptedTagger::Span> words;
            // One word for each end, with the end as its text: a run of four offers "1" to "4",
            // and the reading tells which length won.
            for (std::size_t end = 1; end <= length; ++end)
                words.push_back({0, end, "w: \"" + std::to_string(end) + "\"", word_weight});
            const ScriptedTagger word(words);
            CountedMatcherLanguage language("xx", c.profile);
            language.set_taggers({&word});
            const std::optional<std::string> tags = run_lattice(language, CodePoints(length, U'.'));
            if (length == 4) {
                EXPECT_EQ(tags, c.reading);
            }
            asked.push_back(language.matcher.asked);
        }
        // At most three questions for 2,000 marks, and below the same number as for four marks, so
        // the count does not grow with the run.
        EXPECT_LE(asked.back(), 3u);
        EXPECT_EQ(asked.front(), asked.back()) << "asked at " << asked.back() << " of 2,000 marks";
    }
}

// The switch is read once per process, so each case runs the lattice in a
// fresh copy of this program.
TEST(Lattice, WritesTheDebugLineOnlyWhenAsked)
{
    // The "fast" style only forks, and a child would inherit a switch that an earlier test had
    // already caused to be read.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        bool switched_on;
        const char* written; // the whole of standard error
    };
    // The anchors make each pattern cover the whole output; without them an empty pattern would
    // match anything.
    const Case cases[] = {
        {true, "^\\[en\\] tags: tokens \\{ name: \"ab\" \\}\n$"},
        {false, "^$"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.switched_on ? "DEBUG_TAGS set" : "DEBUG_TAGS not set");
        // The environment is changed inside the child process, so neither case leaks into the
        // other or into later tests. The block must leave through std::exit(0), since a death test
        // whose statement returns counts as failed.
        EXPECT_EXIT(
            {
                if (c.switched_on)
                    ::setenv("DEBUG_TAGS", "", 1);
                else
                    ::unsetenv("DEBUG_TAGS");
                run_lattice(ToyLanguage(), cps(U"ab"));
                std::exit(0);
            },
            ::testing::ExitedWithCode(0), c.written);
    }
}

} // namespace
} // namespace tavro::normaliser
