// A tagger asked at every start of a long run finds the run's end once: the
// places it looks at grow with the run, not with the run times its starts.
// And what it keeps never answers for another text or outside the run.

#include "lang/common/mark_run.h"
#include "lang/common/span_matcher.h"
#include "lang/common/word_start.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace tavro::normaliser {
namespace {

struct CountedRun : KeptRun {};

TEST(KeptRuns, AreWalkedOnceForEveryStartInsideThem)
{
    std::u32string text(1000, U'x');
    text += U" yy";
    std::size_t looked = 0;
    const auto holds = [&](std::size_t at) {
        ++looked;
        return text[at] != U' ';
    };
    for (std::size_t pos = 0; pos < 1000; ++pos)
        ASSERT_EQ(kept_run_end<CountedRun>(text, pos, holds), 1000u) << pos;
    EXPECT_EQ(looked, 1001u);
    // A start past the run walks its own.
    EXPECT_EQ(kept_run_end<CountedRun>(text, 1001, holds), text.size());
    // A text asked from its start again is walked again, even at the same
    // place in memory.
    text[500] = U' ';
    EXPECT_EQ(kept_run_end<CountedRun>(text, 0, holds), 500u);
    EXPECT_EQ(kept_run_end<CountedRun>(text, 501, holds), 1000u);
}

TEST(MarkRuns, KeepingTheRunAheadChangesNoEnd)
{
    // Runs of marks of many lengths, some longer than a reading holds.
    std::u32string text;
    for (std::size_t length : {3u, 70u, 1u, 200u, 64u, 65u, 130u}) {
        text += std::u32string(length, length % 2 == 0 ? U'.' : U'-');
        text += U"ab";
    }
    const CharSet& marks = default_span_matcher().members();
    MarkRunAhead kept;
    for (std::size_t pos = 0; pos < text.size(); ++pos) {
        MarkRun plain(marks);
        MarkRun keeping(marks, {}, &kept);
        for (std::size_t end = pos; end <= text.size(); ++end) {
            std::size_t a = end;
            std::size_t b = end;
            ASSERT_EQ(plain.worth_ending(text, a), keeping.worth_ending(text, b)) << pos << " " << end;
            ASSERT_EQ(a, b) << pos << " " << end;
        }
    }
}

} // namespace
} // namespace tavro::normaliser
