// The Spanish telephone reader looks at a run of digits and marks only as
// far as its longest number reaches: the numbers whose sign (eight digits,
// three full stops or "800") comes last stay read, after a long run of
// marks too.

#include "lang/common/reading_sink.h"
#include "lang/es/taggers/taggers.h"
#include "text/utf8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace tavro::normaliser::es {
namespace {

bool reads_whole(const CodePoints& chars, std::size_t start)
{
    const ReadingModeScope only_proposing(true, std::nullopt, 0);
    std::vector<SpanCandidate> out;
    ReadingSink sink = ReadingSink::collect(out);
    es_scan_telephone_numbers(chars, start, sink);
    return std::any_of(out.begin(), out.end(), [&](const SpanCandidate& c) { return c.end == chars.size(); });
}

TEST(SpanishTelephones, AreReadWithinTheirLongestReach)
{
    for (const std::string number : {"+123 -(800) abcdefgh-abcdefgh-abcdefgh ext. 1234", "+1 -(234) 567-8901",
                                     "+123 -(456) 789-0123", "(234) 567-8901", "123.456.789.012", "1234-5678"}) {
        const CodePoints chars = to_code_points(number);
        EXPECT_LE(chars.size(), es_longest_telephone) << number;
        EXPECT_TRUE(reads_whole(chars, 0)) << number;
        CodePoints after_run(200, U'(');
        after_run.insert(after_run.end(), chars.begin(), chars.end());
        EXPECT_TRUE(reads_whole(after_run, 200)) << number;
        EXPECT_FALSE(reads_whole(after_run, 0)) << number;
    }
}

} // namespace
} // namespace tavro::normaliser::es
