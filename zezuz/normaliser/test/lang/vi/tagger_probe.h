#pragma once
// Runs a Vietnamese tagger through the Tagger interface the way the
// lattice does: what it proposes at a position, and the text it renders for
// one of its candidates. A test takes the probe's words (and the matchers
// they are checked with) by `using namespace probe`.

#include "language.h"
#include "text/utf8.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavro::normaliser::vi::probe {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

// The weight the number, measure and money taggers give a candidate of
// their own; the tests state the others against it.
inline constexpr std::int64_t base = 1'100'000;

struct Span {
    std::uint32_t end;
    std::int64_t weight;
    bool operator==(const Span&) const = default;
};

inline std::vector<Span> proposed(const Tagger& tagger, std::string_view text, std::size_t pos = 0)
{
    const CodePoints chars = to_code_points(text);
    std::vector<SpanCandidate> out;
    tagger.propose(chars, pos, out);
    std::vector<Span> spans;
    for (const SpanCandidate& c : out) {
        EXPECT_EQ(c.text, "") << text << ": a candidate carries its text from proposing";
        EXPECT_EQ(c.rank, 0) << text;
        spans.push_back({c.end, c.weight});
    }
    return spans;
}

// The text rendered for the first candidate with this end (and weight,
// when given); none when no such candidate was proposed.
inline std::optional<std::string> rendered(const Tagger& tagger, std::string_view text, std::uint32_t end,
                                           std::optional<std::int64_t> weight = std::nullopt, std::size_t pos = 0)
{
    const CodePoints chars = to_code_points(text);
    std::vector<SpanCandidate> out;
    tagger.propose(chars, pos, out);
    for (SpanCandidate& c : out) {
        if (c.end != end || (weight && c.weight != *weight))
            continue;
        tagger.render(chars, pos, c);
        return c.text;
    }
    return std::nullopt;
}

// One expected render: the text, the candidate's end and weight (relative
// to the tagger's base weight) and the token text it writes.
struct RenderCase {
    std::string_view text;
    std::uint32_t end;
    std::int64_t weight;
    std::string_view token;
};

// Each case rendered by a tagger of the given kind.
template <class TaggerKind>
void expect_renders(std::initializer_list<RenderCase> cases)
{
    const TaggerKind tagger;
    for (const RenderCase& c : cases)
        EXPECT_EQ(rendered(tagger, c.text, c.end, base + c.weight).value_or("<not proposed>"), c.token)
            << c.text << " end " << c.end << " weight " << c.weight;
}

} // namespace tavro::normaliser::vi::probe
