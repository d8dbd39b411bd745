#pragma once

// Whether a span matcher tells that a span it offered repeats its start's
// offers as a walk from the start to the span's end would: not where a sign
// read as a word lies between them, otherwise as it tells of the text with
// those signs made full stops. Checked over random texts of an alphabet, of
// 2 to longest + 1 characters, each walked from its first start on, so that
// what the matcher keeps of one text never answers for the next.

#include "language.h"
#include "text/utf8.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace tavro::normaliser::testing {

// How many ends were asked about.
inline std::size_t expect_repeats_offers_as_a_walk(const Tagger& matcher, std::u32string_view read_signs,
                                                   std::u32string_view alphabet, int texts, std::size_t longest)
{
    std::mt19937 random(186);
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::size_t asked = 0;
    for (int n = 0; n < texts; ++n) {
        std::u32string chars;
        for (std::size_t i = 0; i < 2 + static_cast<std::size_t>(n) % longest; ++i)
            chars.push_back(alphabet[pick(random)]);
        std::u32string stopped = chars;
        for (char32_t& c : stopped)
            if (read_signs.find(c) != std::u32string_view::npos)
                c = U'.';
        for (std::size_t start = 0; start < chars.size(); ++start) {
            std::vector<SpanCandidate> offered;
            matcher.propose(chars, start, offered);
            for (const SpanCandidate& c : offered) {
                if (c.end >= chars.size())
                    continue;
                const std::u32string_view between(chars.data() + start, c.end + 1 - start);
                const bool walked = between.find_first_of(read_signs) == std::u32string_view::npos &&
                                    matcher.repeats_offers(stopped, start, c.end);
                EXPECT_EQ(matcher.repeats_offers(chars, start, c.end), walked)
                    << to_utf8(chars) << " from " << start << " at " << c.end;
                ++asked;
            }
        }
    }
    return asked;
}

} // namespace tavro::normaliser::testing
