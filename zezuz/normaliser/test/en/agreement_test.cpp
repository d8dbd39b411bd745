// The three ways a logging English tagger builds the text of a span it
// proposed: from its proposal log, by a re-run restricted to the recorded
// form, and in text mode from the start. They must give one text, and
// propose mode must give empty texts with text mode's ends and weights.

#include "generated_corpus.h"
#include "tagger_support.h"

#include <gtest/gtest.h>

namespace tavro::normaliser::en::test {
namespace {

struct Logging {
    std::size_t member;
    std::uint8_t kind;
};
constexpr Logging logging_members[] = {
    {whitelist_member, 9}, {time_member, 7},      {date_member, 2},        {decimal_member, 5},
    {measure_member, 1},   {ordinal_member, 8},   {money_member, 3},       {telephone_member, 10},
    {electronic_member, 4}, {fraction_member, 6}};

void compare_at(const std::string& sentence, const CodePoints& chars, std::size_t pos, const Logging& m,
                std::size_t& spans_seen)
{
    const Tagger& tagger = member(m.member);
    tagging_state().log.clear();
    const std::vector<SpanCandidate> proposed = member_spans(tagger, chars, pos, true);
    const std::size_t logged = tagging_state().log.size();
    const std::vector<SpanCandidate> built = member_spans(tagger, chars, pos, false);
    ASSERT_EQ(proposed.size(), built.size()) << sentence << " at " << pos;
    for (std::size_t i = 0; i < proposed.size(); ++i) {
        const SpanCandidate& p = proposed[i];
        ASSERT_TRUE(p.text.empty()) << sentence;
        ASSERT_EQ(p.end, built[i].end) << sentence << " at " << pos;
        ASSERT_EQ(p.weight, built[i].weight) << sentence << " at " << pos;
        const auto first_built = std::find_if(built.begin(), built.end(), [&](const SpanCandidate& b) {
            return b.end == p.end && b.weight == p.weight;
        });
        const ProposalRecord* record =
            find_span_proposal(m.kind, static_cast<std::uint32_t>(pos), p.end, p.weight);
        ASSERT_NE(record, nullptr) << sentence << " at " << pos << " end " << p.end;

        SpanCandidate from_log = p;
        tagger.render(chars, pos, from_log);
        SpanCandidate rerun = p;
        rebuild_span_text(tagger, record->form, chars, pos, rerun);

        EXPECT_FALSE(from_log.text.empty()) << sentence << " at " << pos;
        EXPECT_EQ(from_log.text, first_built->text) << sentence << " at " << pos << " end " << p.end;
        EXPECT_EQ(rerun.text, first_built->text) << sentence << " at " << pos << " end " << p.end;
        ++spans_seen;
    }
    EXPECT_EQ(logged, proposed.size()) << sentence << " at " << pos;
}

TEST(LoggingTaggers, LogRerunAndTextModeGiveOneText)
{
    for (const Logging& m : logging_members) {
        SCOPED_TRACE("member " + std::to_string(m.member));
        std::size_t spans_seen = 0;
        for (const std::string& sentence : generated_corpus(600, 38)) {
            const CodePoints chars = to_code_points(sentence);
            for (std::size_t pos = 0; pos < chars.size(); ++pos)
                if (pos == 0 || en_is_boundary(chars, pos - 1))
                    compare_at(sentence, chars, pos, m, spans_seen);
        }
        // The corpus must exercise every member, or the comparison proves nothing.
        EXPECT_GT(spans_seen, 20u);
    }
}

} // namespace
} // namespace tavro::normaliser::en::test
