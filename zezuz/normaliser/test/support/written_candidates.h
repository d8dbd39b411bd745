#pragma once

// A tagger's candidates written as the lattice writes the one it chose,
// over every start of a text (random sentences of a language's pieces, say).

#include "language.h"
#include "tag/token_text.h"
#include "text/utf8.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <span>
#include <string>
#include <vector>

namespace tavro::normaliser::testing {

// A text of one to most pieces drawn at random.
template <typename Pieces>
std::string random_pieces(std::mt19937& random, const Pieces& pieces, int most)
{
    std::string text;
    const int length = 1 + static_cast<int>(random() % static_cast<unsigned>(most));
    for (int i = 0; i < length; ++i)
        text += pieces[random() % std::size(pieces)];
    return text;
}

// Proposes at every start of the text and writes each candidate, checking
// what a tagger owes every candidate: an end past its start and within the
// text, no text while proposed, and once written token text that parses.
// also(proposed, written, start) checks more of each. Returns how many were
// written; a fault names the text, the start, the candidate's rank and end,
// and the first stops the walk (and every walk after it in the test).
template <typename Also>
std::size_t expect_writes_what_it_proposes(const Tagger& tagger, std::span<const char32_t> chars, Also also)
{
    std::size_t written = 0;
    for (std::size_t pos = 0; pos < chars.size(); ++pos) {
        std::vector<SpanCandidate> proposed;
        tagger.propose(chars, pos, proposed);
        for (const SpanCandidate& candidate : proposed) {
            const std::string where = '"' + to_utf8(chars) + "\" at " + std::to_string(pos) + " rank " +
                                      std::to_string(candidate.rank) + " to " + std::to_string(candidate.end);
            EXPECT_GT(candidate.end, pos) << where;
            EXPECT_LE(candidate.end, chars.size()) << where;
            EXPECT_TRUE(candidate.text.empty()) << where << ": proposed with its text " << candidate.text;
            SpanCandidate chosen = candidate;
            EXPECT_NO_THROW(tagger.render(chars, pos, chosen)) << where;
            EXPECT_FALSE(chosen.text.empty()) << where;
            EXPECT_TRUE(parse_token_text("tokens { " + chosen.text + " }")) << where << ": " << chosen.text;
            also(candidate, chosen, pos);
            if (::testing::Test::HasFailure())
                return written;
            ++written;
        }
    }
    return written;
}

// For a tagger whose every candidate is one token: checks that of each.
inline void expect_one_token(const SpanCandidate&, const SpanCandidate& written, std::size_t)
{
    const auto items = parse_token_text("tokens { " + written.text + " }");
    EXPECT_TRUE(items && items->size() == 1) << written.text;
}

inline std::size_t expect_writes_what_it_proposes(const Tagger& tagger, std::span<const char32_t> chars)
{
    return expect_writes_what_it_proposes(tagger, chars, [](const SpanCandidate&, const SpanCandidate&, std::size_t) {});
}

} // namespace tavro::normaliser::testing
