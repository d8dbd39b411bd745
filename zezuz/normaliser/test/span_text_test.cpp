// UTF-8 text of a code-point span and the offsets between the two.

#include "text/span_text.h"
#include "text/utf8.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace tavro::normaliser {
namespace {

TEST(Utf8SpanText, MapsBytesAndCodePointsBothWays)
{
    // One byte, two bytes, three bytes, four bytes, one byte.
    const CodePoints chars = to_code_points("a\u00e9\u0915\U0001F600z");
    const Utf8SpanText span(chars);
    EXPECT_EQ(span.size(), 5u);
    EXPECT_EQ(span.text().size(), 11u);
    const std::size_t starts[] = {0, 1, 3, 6, 10, 11};
    for (std::size_t i = 0; i < std::size(starts); ++i) {
        EXPECT_EQ(span.byte_of(i), starts[i]) << i;
        EXPECT_EQ(span.code_point_at(starts[i]), i) << i;
    }
    for (const std::size_t inside : {2u, 4u, 5u, 7u, 9u, 12u})
        EXPECT_FALSE(span.code_point_at(inside).has_value()) << inside;
    EXPECT_EQ(span.between(1, 3), "\u00e9\u0915");
    EXPECT_EQ(span.between(5, 5), "");
    EXPECT_THROW(span.between(2, 6), std::out_of_range);
    EXPECT_THROW(span.byte_of(6), std::out_of_range);
    const Utf8SpanText empty(std::span<const char32_t>{});
    EXPECT_EQ(empty.code_point_at(0), 0u);
}

} // namespace
} // namespace tavro::normaliser
