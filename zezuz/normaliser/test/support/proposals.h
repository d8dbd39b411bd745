#pragma once

// What a tagger proposes at one position of a text, asked alone or at
// every start before it as the lattice walks the text.

#include "language.h"
#include "text/utf8.h"

#include <cstddef>
#include <algorithm>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavro::normaliser::testing {

inline std::vector<SpanCandidate> proposed_at(const Tagger& tagger, std::span<const char32_t> chars,
                                              std::size_t pos = 0)
{
    std::vector<SpanCandidate> out;
    tagger.propose(chars, pos, out);
    return out;
}

inline std::vector<SpanCandidate> proposed_at(const Tagger& tagger, std::string_view text, std::size_t pos = 0)
{
    return proposed_at(tagger, to_code_points(text), pos);
}

// Asked at every start from the first on, so that what the tagger keeps of
// a text between starts is what it keeps in a walk.
inline std::vector<SpanCandidate> proposed_in_walk(const Tagger& tagger, std::span<const char32_t> chars,
                                                   std::size_t pos)
{
    std::vector<SpanCandidate> out;
    for (std::size_t p = 0; p <= pos; ++p) {
        out.clear();
        tagger.propose(chars, p, out);
    }
    return out;
}

// What every tagger of a language offers at each start of a text, asked
// from the first start on, each reading rendered: "tagger end weight text",
// sorted at each start.
inline std::vector<std::vector<std::string>> rendered_offers_in_walk(const Language& language,
                                                                     std::span<const char32_t> chars)
{
    std::vector<std::vector<std::string>> all;
    const auto taggers = language.taggers();
    for (std::size_t pos = 0; pos < chars.size(); ++pos) {
        std::vector<std::string> here;
        for (std::size_t t = 0; t < taggers.size(); ++t) {
            std::vector<SpanCandidate> out;
            taggers[t]->propose(chars, pos, out);
            for (SpanCandidate& c : out) {
                taggers[t]->render(chars, pos, c);
                here.push_back(std::to_string(t) + " " + std::to_string(c.end) + " " + std::to_string(c.weight) + " " +
                               c.text);
            }
        }
        std::sort(here.begin(), here.end());
        all.push_back(here);
    }
    return all;
}

// The offers of a walk of next made where last, a text of the same length,
// was walked first, as the next paragraph is: what a tagger keeps of a text
// (a run's end, a word's bounds) is emptied at its first position, so they
// are the offers of a walk of next alone. Empty when the lengths differ.
inline std::vector<std::vector<std::string>> rendered_offers_in_walk_after(const Language& language,
                                                                           std::string_view last,
                                                                           std::string_view next)
{
    CodePoints chars = to_code_points(last);
    const CodePoints text = to_code_points(next);
    if (chars.size() != text.size())
        return {};
    rendered_offers_in_walk(language, chars);
    std::copy(text.begin(), text.end(), chars.begin());
    return rendered_offers_in_walk(language, chars);
}

} // namespace tavro::normaliser::testing
