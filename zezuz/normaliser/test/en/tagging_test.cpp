/*
 * Puts small fake taggers into an English tagger group to check where the group asks its members,
 * which spans it keeps, how it ranks them and what it does with the shared tagging state. The
 * fakes go in through with_member, and a silent tagger fills the other slots, so what comes out is
 * the fake's own work. The reading mode and the proposal log outlive a single call, so tests open
 * propose mode with a ReadingModeScope and clear the log by hand. Later tests take the helpers one
 * by one: text rebuilding, the proposal log, boundaries, plurals, the word tables and the word
 * tagger run without a group.
 */
#include "lang/common/span_matcher.h"
#include "lang/en/english.h"
#include "lang/en/plural.h"
#include "lang/en/tagger_group.h"
#include "lang/en/tagging_state.h"
#include "lang/en/taggers/word.h"
#include "lang/en/word_tables.h"
#include "registry.h"
#include "text/utf8.h"

#include <tavro_testing/case_names.hpp>

#include <gtest/gtest.h>

#include <stdexcept>

namespace tavro::normaliser::en {
namespace {

const EnglishTaggerGroup& group()
{
    // The cast is unchecked, so it holds as long as en_language() hands out an EnglishLanguage
    // object.
    return static_cast<const EnglishLanguage&>(en_language()).group();
}

// Records where it was asked and what the tagging state was; proposes one
// span of fixed end and weight.
class ProbeTagger final : public Tagger {
public:
    ProbeTagger(std::uint32_t end_offset, bool fail = false) : end_offset_(end_offset), fail_(fail) {}
    void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const override
    {
        // Recorded before anything else, so a call that goes on to throw still counts as asked.
        asked.push_back(pos);
        saw_propose_mode = in_propose_mode();
        // Both values stay in the shared reading mode when this call returns or throws. The group
        // has to put them back, and the restore test looks for no wanted end and form 0 instead of
        // 99 and 7.
        reading_mode().wanted_end = 99;
        reading_mode().form = 7;
        if (fail_)
            throw std::runtime_error("tagger fault");
        // Clamped to the text, so an offset past the last character gives a span that ends at the
        // text's end.
        const std::size_t end = std::min(chars.size(), pos + end_offset_);
        // The text is left empty, as render fills it later. Rank 3 is the member's own rank,
        // before the group adds its mark.
        out.push_back({"", static_cast<std::uint32_t>(end), 1000, 3});
    }
    void render(std::span<const char32_t>, std::size_t, SpanCandidate& c) const override
    {
        // Keeps the rank as the member sees it, which shows whether the group took its mark off
        // before the call.
        rendered_rank = c.rank;
        c.text = "rendered";
    }
    // Mutable because propose and render are const, yet the tests read back what happened in them.
    mutable std::vector<std::size_t> asked;
    mutable bool saw_propose_mode = false;
    // Stays -1 until render runs, so finding 3 here proves the call was made.
    mutable std::int32_t rendered_rank = -1;

private:
    std::uint32_t end_offset_;
    bool fail_;
};

// Fills the other slots of a group under test.
class SilentTagger final : public Tagger {
public:
    void propose(std::span<const char32_t>, std::size_t, std::vector<SpanCandidate>&) const override {}
};

// The group members hold pointers, so the tagger passed in must outlive every group built from the
// result. The index must be below group_size, as the subscript is not checked.
std::array<GroupMember, group_size> with_member(std::size_t index, const Tagger& tagger, bool needs_digit)
{
    // Static because the returned array points at it after this function has ended.
    static const SilentTagger quiet;
    std::array<GroupMember, group_size> members;
    members.fill({&quiet, false});
    members[index] = {&tagger, needs_digit};
    return members;
}

// Offers the group each position in turn and returns those that got through to the probe in slot
// 5. What is missing from the list was filtered out by the group, since the probe records every
// call.
std::vector<std::size_t> positions_asked(const std::string& text, bool needs_digit)
{
    const ProbeTagger probe(1);
    const EnglishTaggerGroup g(with_member(5, probe, needs_digit));
    const CodePoints chars = to_code_points(text);
    std::vector<SpanCandidate> out;
    for (std::size_t pos = 0; pos < chars.size(); ++pos)
        g.propose(chars, pos, out);
    return probe.asked;
}

TEST(EnglishGroup, HoldsSixteenMembersWithTheirDigitFlags)
{
    // The place in the array is the member index, so a member added or moved in the group shifts
    // the flags here too. Slot 1 needs a digit, slot 2 does not.
    const std::array<bool, group_size> needs_digit{false, true, false, true, false, true, true, true,
                                                    false, false, false, true, false, true, false, true};
    for (std::size_t i = 0; i < group_size; ++i)
        EXPECT_EQ(group().member(i).needs_digit, needs_digit[i]) << i;
    EXPECT_EQ(language_for_code("en"), &en_language());
    // The language shows the whole group as a single tagger, however many members it holds.
    EXPECT_EQ(en_language().taggers().size(), 1u);
    const auto* matcher = dynamic_cast<const SpanMatcher*>(en_language().span_matcher());
    // Stops the test here on a failed cast, as the next line reads through the pointer.
    ASSERT_NE(matcher, nullptr);
    EXPECT_EQ(matcher->weight(), 2100000);
}

TEST(EnglishGroup, RunsOnlyAtWordStartsAndWhereADigitLiesAhead)
{
    struct Case {
        std::string text;
        bool needs_digit;
        std::vector<std::size_t> asked;
    };
    // A position counts as a start at the beginning of the text or after a boundary character. In
    // "(1) 2" that gives 0, 1 after the bracket, 3 after the closing bracket and 4 after the
    // space, but not 2, which follows the digit. With the digit flag, "x12 y" loses position 4
    // because no digit is left from there on, while "abc12" keeps 0 although its digits come later
    // in the word.
    for (const Case& c : {Case{"abc", false, {0}}, Case{"abc12", true, {0}}, Case{"(12)", true, {0, 1}}, Case{"(12)", false, {0, 1}}, Case{"(1) 2", false, {0, 1, 3, 4}},
                          Case{"x12 y", true, {0}}, Case{"x12 y", false, {0, 4}},
                          Case{"12 apples", true, {0}}, Case{"12 apples", false, {0, 3}}})
        EXPECT_EQ(positions_asked(c.text, c.needs_digit), c.asked) << c.text << " needs digit " << c.needs_digit;
}

TEST(EnglishGroup, KeepsSpansEndingAtABoundaryAndMarksTheMemberInTheRank)
{
    struct Case {
        std::string text;
        std::uint32_t end_offset;
        bool kept;
    };
    // In "50%" the span ends before "%" and in "1/2" before "/", and neither is a boundary, so
    // both are dropped. "(5)" is kept because ")" is one, and "ab" because its span ends with the
    // text.
    for (const Case& c : {Case{"(5)", 1, true}, Case{"50%", 2, false}, Case{"1/2", 1, false}, Case{"ab", 2, true},
                          Case{"a b", 1, true}}) {
        const ProbeTagger probe(c.end_offset);
        const EnglishTaggerGroup g(with_member(5, probe, false));
        const CodePoints chars = to_code_points(c.text);
        // The bracket case looks at the span that starts at the digit, one character in.
        const std::size_t start = c.text[0] == '(' ? 1 : 0;
        std::vector<SpanCandidate> out;
        g.propose(chars, 0, out);
        // The call at 0 comes first, as in a walk over the text. Its spans are cleared so that the
        // count below covers the later start alone.
        if (start > 0) {
            out.clear();
            g.propose(chars, start, out);
        }
        ASSERT_EQ(out.size(), c.kept ? 1u : 0u) << c.text;
        if (!c.kept)
            continue;
        // The group's mark is the member index times 1000 added to the member's rank: 5 * 1000 + 3
        // = 5003.
        EXPECT_EQ(out[0].rank, 5003);
        // Render passes the member its plain rank 3 and puts 5003 back afterwards, so the
        // candidate can still be traced to its member.
        g.render(chars, start, out[0]);
        EXPECT_EQ(probe.rendered_rank, 3);
        EXPECT_EQ(out[0].rank, 5003);
        EXPECT_EQ(out[0].text, "rendered");
    }
}

TEST(EnglishGroup, RestoresTheTaggingStateAfterEveryMemberEvenAFailingOne)
{
    // The fake changes the mode before it throws, so both rounds leave the same values to be
    // undone.
    for (bool fail : {false, true}) {
        const ProbeTagger probe(1, fail);
        const EnglishTaggerGroup g(with_member(0, probe, false));
        const CodePoints chars = to_code_points("a");
        std::vector<SpanCandidate> out;
        if (fail)
            EXPECT_THROW(g.propose(chars, 0, out), std::runtime_error);
        else
            g.propose(chars, 0, out);
        // Shows that the group itself turns propose mode on for its members, as the test opens no
        // scope of its own.
        EXPECT_TRUE(probe.saw_propose_mode);
        EXPECT_FALSE(in_propose_mode());
        // A leftover wanted end of 99 would reach whatever runs next, and a tagger that honours it
        // would drop its spans with other ends.
        EXPECT_FALSE(reading_mode().wanted_end.has_value());
        EXPECT_EQ(reading_mode().form, 0);
    }
}

// Both probes propose end 1, weight 1000 and rank 3, so the member's mark alone separates them. By
// the rule that gives slot 5 the rank 5003, slot 3 gets 3003 and slot 9 gets 9003.
TEST(EnglishGroup, EqualSpansOfTwoMembersRankTheLowerIndexFirst)
{
    const ProbeTagger first(1);
    const ProbeTagger second(1);
    auto members = with_member(3, first, false);
    members[9] = {&second, false};
    const EnglishTaggerGroup g(members);
    const CodePoints chars = to_code_points("a");
    std::vector<SpanCandidate> out;
    g.propose(chars, 0, out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].weight, out[1].weight);
    EXPECT_LT(out[0].rank, out[1].rank);
}

TEST(ProposalLog, RecordsOnlyInProposeModeAndIsEmptiedAtEachSentence)
{
    // The log is shared with other tests, and a leftover record could satisfy or spoil the lookups
    // below.
    tagging_state().log.clear();
    // The arguments are kind, start, end, weight, form and payload. Outside propose mode the call
    // leaves the log as it was.
    log_span_proposal(5, 0, 2, 10, 0, {});
    EXPECT_TRUE(tagging_state().log.empty());
    {
        const ReadingModeScope propose_mode(true, std::nullopt, 0);
        log_span_proposal(5, 0, 2, 10, 0, {});
    }
    // The lookup runs after the scope has closed, so records survive the mode they were written
    // in. Kind, start, end and weight must all match: weight 11 or kind 6 finds nothing.
    ASSERT_NE(find_span_proposal(5, 0, 2, 10), nullptr);
    EXPECT_EQ(find_span_proposal(5, 0, 2, 11), nullptr);
    EXPECT_EQ(find_span_proposal(6, 0, 2, 10), nullptr);
    std::vector<SpanCandidate> out;
    // A proposal at position 0 marks a new sentence and drops the records of the previous one.
    group().propose(to_code_points("next sentence"), 0, out);
    EXPECT_EQ(find_span_proposal(5, 0, 2, 10), nullptr);
}

// A long text's records, several under one start and two under each key:
// every key finds its first record, and only a logged key finds one.
TEST(ProposalLog, FindsTheFirstRecordOfEveryKeyOfALongText)
{
    // A log of its own, apart from the shared one: 2000 starts with 3 ends and 2 forms each make
    // 12000 records under 6000 keys.
    ProposalLog log;
    for (std::uint32_t start = 0; start < 2000; ++start)
        for (std::uint32_t end = start + 1; end <= start + 3; ++end)
            for (std::uint8_t form : {1, 2})
                log.add({10, start, end, electronic_kind, form, {}});
    for (std::uint32_t start = 0; start < 2000; ++start)
        for (std::uint32_t end = start + 1; end <= start + 3; ++end) {
            const ProposalRecord* found = log.find(electronic_kind, start, end, 10);
            ASSERT_NE(found, nullptr) << start << " " << end;
            // Form 1 was added before form 2 under the same key, so getting 2 would mean a later
            // record had hidden the first.
            EXPECT_EQ(found->form, 1) << start << " " << end;
        }
    // Start 5 was logged with ends 6, 7 and 8, so end 9 must miss although the start is known. The
    // next check repeats a logged span under another kind.
    EXPECT_EQ(log.find(electronic_kind, 5, 9, 10), nullptr);
    EXPECT_EQ(log.find(date_kind, 5, 6, 10), nullptr);
    // The key looked up next was in the log until now, so clearing has to reach whatever the
    // lookup uses, not just the records.
    log.clear();
    EXPECT_EQ(log.find(electronic_kind, 0, 1, 10), nullptr);
}

// Builds its text only in text mode and honours the wanted end, as the
// taggers that rebuild by a re-run do.
class TwoEndsTagger final : public Tagger {
public:
    void propose(std::span<const char32_t>, std::size_t, std::vector<SpanCandidate>& out) const override
    {
        // In propose mode the spans carry an empty text, so a text such as "end 2" proves a run in
        // text mode.
        for (std::uint32_t end : {1u, 2u})
            if (wanted_end_allows(end))
                out.push_back({in_propose_mode() ? "" : "end " + std::to_string(end), end, 10, 0});
    }
};

// A chosen span the re-run does not report again is a fault of the tagger,
// which the sentence driver contains; the reading mode is restored either way.
TEST(RebuildSpanText, TakesTheRerunSpanOfTheSameEndAndWeight)
{
    const CodePoints chars = to_code_points("ab");
    const TwoEndsTagger tagger;
    // Rebuilding starts inside propose mode, so it has to switch to text mode for the re-run and
    // then come back.
    const ReadingModeScope propose_mode(true, std::nullopt, 0);
    SpanCandidate chosen{"", 2, 10, 0};
    rebuild_span_text(tagger, 0, chars, 0, chosen);
    EXPECT_EQ(chosen.text, "end 2");
    EXPECT_TRUE(in_propose_mode());
    EXPECT_FALSE(reading_mode().wanted_end.has_value());
    // The tagger gives end 2 the weight 10, so a chosen weight of 11 matches no span of the re-run
    // and the call throws.
    SpanCandidate other_weight{"", 2, 11, 0};
    EXPECT_THROW(rebuild_span_text(tagger, 0, chars, 0, other_weight), std::logic_error);
    // Checked again after the throw, as the restore must also work while an exception unwinds.
    EXPECT_TRUE(in_propose_mode());
    EXPECT_FALSE(reading_mode().wanted_end.has_value());
}

// Logs its span with a payload in propose mode; in text mode builds the text
// of the form it is asked for.
class LoggingTagger final : public Tagger {
public:
    explicit LoggingTagger(std::uint16_t payload_tag) : payload_tag_(payload_tag) {}
    void propose(std::span<const char32_t>, std::size_t pos, std::vector<SpanCandidate>& out) const override
    {
        TagPayload payload;
        payload.tag = payload_tag_;
        payload.values[0] = 42;
        // Logged with form 3 while the current mode may hold another form, so "rerun form 3" can
        // come from the record alone. In text mode this call records nothing.
        log_span_proposal(5, static_cast<std::uint32_t>(pos), 2, 10, 3, payload);
        const std::uint8_t form = reading_mode().form;
        out.push_back({in_propose_mode() ? "" : "rerun form " + std::to_string(form), 2, 10, 0});
    }

private:
    std::uint16_t payload_tag_;
};

TEST(RenderFromLog, BuildsFromItsOwnPayloadElseRerunsWithTheRightForm)
{
    struct Case {
        std::uint16_t logged_tag;
        bool logged;
        std::string text;
    };
    const CodePoints chars = to_code_points("ab");
    // The renderer is given tag 10 as its own. A record with that tag is built straight from its
    // payload, giving "payload 42". Tags 10 and 18 differ, so 18 is re-run, with form 0; tag 11 is
    // re-run with the logged form 3. With no record at all, the re-run uses form 0.
    for (const Case& c : {Case{10, true, "payload 42"}, Case{18, true, "rerun form 0"}, Case{11, true, "rerun form 3"},
                          Case{10, false, "rerun form 0"}}) {
        const LoggingTagger tagger(c.logged_tag);
        // Without this the unlogged case would find the record of the case before it.
        tagging_state().log.clear();
        if (c.logged) {
            std::vector<SpanCandidate> out;
            const ReadingModeScope propose_mode(true, std::nullopt, 0);
            tagger.propose(chars, 0, out);
        }
        // End 2 and weight 10 must equal the logged span, as they are part of the key the record
        // is found by.
        SpanCandidate chosen{"", 2, 10, 0};
        render_from_log(tagger, 5, 10, chars, 0, chosen,
                        [](const TagPayload& p) { return "payload " + std::to_string(p.values[0]); });
        EXPECT_EQ(chosen.text, c.text) << c.logged_tag << " logged " << c.logged;
    }
    // Leaves the shared log empty for the tests that follow.
    tagging_state().log.clear();
}

TEST(BestPerEnd, KeepsTheCheapestReadingPerEndInFirstSeenOrder)
{
    BestPerEnd<int> list;
    list.insert(4, 10, "first", 1);
    // A tie keeps the earlier entry: a reading has to be strictly cheaper to replace it.
    list.insert(4, 10, "same cost", 2);
    ASSERT_EQ(list.entries.size(), 1u);
    EXPECT_EQ(list.entries[0].text, "first");
    list.insert(7, 0, "other end", 3);
    // Weight -100 beats 10, so text and payload are both replaced, but the entry keeps its place
    // ahead of end 7.
    list.insert(4, -100, "cheaper", 4);
    ASSERT_EQ(list.entries.size(), 2u);
    EXPECT_EQ(list.entries[0].end, 4u);
    EXPECT_EQ(list.entries[0].text, "cheaper");
    EXPECT_EQ(list.entries[0].payload, 4);
    EXPECT_EQ(list.entries[1].end, 7u);
}

TEST(BoundaryTest, AcceptsTheListedCharactersOnly)
{
    for (char32_t c : std::u32string(U"\t\n\r !\"'(),-.:;<>?[\\]`{}\u00A0\u2014\u201C"))
        EXPECT_TRUE(en_is_boundary(std::u32string_view(&c, 1), 0)) << static_cast<std::uint32_t>(c);
    // "/" and "%" are in this list, which is why the group drops the spans of "1/2" and "50%"
    // above.
    for (char32_t c : std::u32string(U"#$%&*+/=^_|~a0@"))
        EXPECT_FALSE(en_is_boundary(std::u32string_view(&c, 1), 0)) << static_cast<std::uint32_t>(c);
    // An index equal to the length counts as a boundary, so a span may end with the text. One past
    // that throws.
    EXPECT_TRUE(en_is_boundary(std::u32string_view(U"a"), 1));
    EXPECT_THROW(en_is_boundary(std::u32string_view(U"a"), 2), std::out_of_range);
}

TEST(Pluralize, TableFirstThenTheSpellingRules)
{
    struct Case {
        std::string singular;
        std::string plural;
    };
    // In a phrase with "per" the word before it takes the plural: "meter per hour" gives "meters
    // per hour". A "y" after a consonant turns into "ies" and after a vowel takes "s", as in
    // "city" and "key". Case counts: "Sky" gives "Skies", but the capital ending of "SKY" just
    // gains an "s".
    for (const Case& c : {Case{"hertz", "hertz"}, Case{"kroner", "krone"},
                          Case{"megabyte per second", "megabytes  per second"},
                          Case{"kilobit per second", "kilobits per second"},
                          Case{"kilo bit per second", "kilo bits per second"}, Case{"meter per hour", "meters per hour"},
                          Case{"degree Fahrenheit", "degrees Fahrenheit"}, Case{"CC", "CC"}, Case{"MA", "MA"},
                          Case{"city", "cities"}, Case{"key", "keys"}, Case{"match", "matches"}, Case{"baby", "babies"},
                          Case{"day", "days"}, Case{"box", "boxes"}, Case{"bus", "buses"}, Case{"church", "churches"},
                          Case{"dish", "dishes"}, Case{"dollar", "dollars"}, Case{"foot", "feet"},
                          Case{"sheep", "sheep"}, Case{"Y", "Ys"}, Case{"Sky", "Skies"}, Case{"SKY", "SKYs"}})
        EXPECT_EQ(en_pluralize(c.singular), c.plural) << c.singular;
    // Pins the table's size, so adding or removing an entry means changing this number too.
    EXPECT_EQ(en_plural_table().entries.size(), 112u);
    std::size_t with_plural = 0;
    for (const auto& e : en_plural_table().entries)
        with_plural += e.spoken != e.written ? 1 : 0;
    // "kelvin" lists itself as its plural.
    EXPECT_EQ(with_plural + 1, 53u);
}

TEST(WordTables, OrdinalEndingsCardPhrasesAndAddressWords)
{
    struct Case {
        std::string cardinal;
        std::string ordinal;
    };
    // The last word alone changes, so "one hundred one" gives "one hundred first". A phrase that
    // already ends in an ordinal, such as "twenty sixth", comes back as it was.
    for (const Case& c : {Case{"twenty one", "twenty first"}, Case{"twelve", "twelfth"}, Case{"ninety", "ninetieth"},
                          Case{"eleven", "eleventh"}, Case{"six", "sixth"}, Case{"hundred", "hundredth"},
                          Case{"twenty sixth", "twenty sixth"}, Case{"one hundred one", "one hundred first"},
                          Case{"twenty", "twentieth"}})
        EXPECT_EQ(en_ordinal_word(c.cardinal), c.ordinal) << c.cardinal;
    // The trailing space is part of the key: the same phrase without it finds nothing.
    WordLookup with_space = word_table_get(en_card_phrase_table(), "credit card ");
    EXPECT_NE(with_space.next(), nullptr);
    WordLookup without = word_table_get(en_card_phrase_table(), "credit card");
    EXPECT_EQ(without.next(), nullptr);
    // Keys are matched by exact case, so a caller has to ask in capitals.
    WordLookup upper = word_table_get(en_address_word_keys(), "RUVIDO");
    EXPECT_NE(upper.next(), nullptr);
    WordLookup lower = word_table_get(en_address_word_keys(), "ruvido");
    EXPECT_EQ(lower.next(), nullptr);
    EXPECT_EQ(en_address_word_keys().entries.size(), 16u);
    EXPECT_EQ(en_electronic_symbol_table().entries.size(), 19u);
}

struct WordCase {
    std::string text;
    std::vector<std::pair<std::string, std::int64_t>> spans; // rendered text, weight
};

class WordTaggerTable : public ::testing::TestWithParam<WordCase> {};

TEST_P(WordTaggerTable, ProposesThePiecesWhereTheWordBreaks)
{
    const WordCase& c = GetParam();
    const CodePoints chars = to_code_points(c.text);
    const WordTagger word;
    std::vector<SpanCandidate> out;
    {
        // Propose mode ends with this block, so the render calls below run in text mode.
        const ReadingModeScope propose_mode(true, std::nullopt, 0);
        word.propose(chars, 0, out);
    }
    std::vector<std::pair<std::string, std::int64_t>> got;
    // Taken by reference, because render writes the text into the candidate.
    for (SpanCandidate& s : out) {
        word.render(chars, 0, s);
        got.emplace_back(s.text, s.weight);
    }
    // Compares order as well as content, so the pieces must come out from the shortest to the
    // longest as listed.
    EXPECT_EQ(got, c.spans) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Examples, WordTaggerTable,
    ::testing::Values(
        WordCase{"hello world", {{R"(name: "hello")", 99999900}}},
        WordCase{"hello", {{R"(name: "hello")", 99999900}}},
        WordCase{"abc123", {{R"(name: "abc123")", 100000000}}},
        WordCase{"$5", {{R"(name: "$5")", 100000000}}},
        WordCase{"a-b", {{R"(name: "a")", 99999900}, {R"(name: "a-b")", 99999900}}},
        WordCase{"12-3", {{R"(name: "12")", 100000000}}},
        WordCase{"don't", {{R"(name: "don")", 99999900}, {R"(name: "don't")", 99999900}}},
        WordCase{"[sic]", {{R"(name: "[sic")", 99999900}, {R"(name: "[sic]")", 100000000}}},
        WordCase{"[sic", {{R"(name: "[sic")", 99999900}}},
        WordCase{"[HH AH0 L OW1]",
                 {{R"(name: "[HH")", 99999900}, {"name: \"[HH\u00A0AH0\u00A0L\u00A0OW1]\"", 100000000}}},
        WordCase{"[ˈhɛloʊ]", {{"name: \"[ˈhɛloʊ\"", 99999900}, {"name: \"[ˈhɛloʊ]\"", 100000000}}}),
    [](const auto& info) { return tavro::test_rules::caseName(info.index, info.param.text); });

} // namespace
} // namespace tavro::normaliser::en

namespace tavro::normaliser::en {
namespace {

// Proposes without rendering, so callers should rely on the ends and weights, not on the texts.
std::vector<SpanCandidate> word_spans(const std::string& text)
{
    const CodePoints chars = to_code_points(text);
    std::vector<SpanCandidate> out;
    const ReadingModeScope propose_mode(true, std::nullopt, 0);
    WordTagger().propose(chars, 0, out);
    return out;
}

TEST(WordTagger, LongTextsWithoutSpacesStayLinear)
{
    std::string dotted;
    for (int i = 0; i < 100; ++i)
        dotted += "a.";
    const auto spans = word_spans(dotted);
    // Pieces end before each of the first 65 full stops; the walk stops at
    // the 65th.
    ASSERT_EQ(spans.size(), 65u);
    EXPECT_EQ(spans.front().end, 1u);
    // Full stop number k stands at index 2k - 1, so the 65th is at 129, and the piece before it
    // ends there.
    EXPECT_EQ(spans.back().end, 129u);

    // A bracket span weighs 100000000; the same text as a plain piece less.
    const std::string short_bracket = "[" + std::string(200, 'a') + "]";
    // The text is ASCII, so its byte size, 202, equals its length in code points and can be
    // compared with a span end.
    EXPECT_EQ(word_spans(short_bracket).back().end, short_bracket.size());
    EXPECT_EQ(word_spans(short_bracket).back().weight, word_base_weight);
    // At 302 characters the bracket is no longer taken as one span, so no candidate may reach the
    // base weight.
    const std::string long_bracket = "[" + std::string(300, 'a') + "]";
    for (const SpanCandidate& c : word_spans(long_bracket))
        EXPECT_EQ(c.weight, word_base_weight - 100) << c.end;
}

} // namespace
} // namespace tavro::normaliser::en
