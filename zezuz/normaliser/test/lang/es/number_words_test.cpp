// The ends of a Spanish grouped number: each reader takes a span's digits
// through es_grouped_digits, which has none past 24 digits, so the ends stop
// where the number would pass them, however many groups follow.

#include "lang/es/number_words.h"
#include "text/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavro::normaliser::es {
namespace {

TEST(SpanishGroupedNumbers, EndsStopWhereTheNumberWouldPassTwentyFourDigits)
{
    struct Case {
        std::string head;
        std::string separator;
        std::size_t groups; // that the ends reach
    };
    const Case cases[] = {{"1", " ", 7}, {"12", ".", 7}, {"123", " ", 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.head + " and groups after \"" + c.separator + "\"");
        std::string text = c.head;
        for (int g = 0; g < 40; ++g)
            text += c.separator + "000";
        const CodePoints chars = to_code_points(text);
        std::vector<std::size_t> ends;
        es_cardinal_span_ends(chars, 0, [&](std::size_t end) { ends.push_back(end); });
        ASSERT_EQ(ends.size(), c.groups + 1);
        for (std::size_t g = 0; g <= c.groups; ++g)
            EXPECT_EQ(ends[g], c.head.size() + 4 * g);
        const auto digits = [&](std::size_t end) { return es_grouped_digits(std::span(chars).first(end)); };
        EXPECT_TRUE(digits(ends.back()).has_value());
        EXPECT_FALSE(digits(ends.back() + 4).has_value()) << "a group more would pass 24 digits";
    }
}

} // namespace
} // namespace tavro::normaliser::es
