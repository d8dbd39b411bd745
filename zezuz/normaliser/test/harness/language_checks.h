#pragma once
// What a language's test supplies the shared checks (harness/*_tests.cpp):
// its code and object, and the adapter through which its number words meet
// the oracles. Each language defines language_checks() in
// test/lang/<code>/checks.cpp; tn_language_checks(<code>) builds the rest.

#include "harness/language_data.h"
#include "harness/oracle_compare.h"
#include "language.h"
#include "tag/token_text.h"
#include "text/utf8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavro::normaliser::harness {

struct LanguageChecks {
    std::string code;
    const Language& (*language)();
    OracleAdapter oracles;
};

const LanguageChecks& language_checks();


// The digits of n in groups of three from the right with separator between
// them, as a grouped number is written ("1 234 567", "1.234.567").
inline std::string grouped_digits(std::uint64_t n, std::string_view separator)
{
    std::string digits = std::to_string(n);
    for (std::size_t at = digits.size(); at > 3; at -= 3)
        digits.insert(at - 3, separator);
    return digits;
}

inline void expect_no_problems(const std::vector<std::string>& problems)
{
    for (const std::string& problem : problems)
        ADD_FAILURE() << problem;
}

// A candidate rendered and verbalised as one token; none when its text is
// not one token.
template <typename Verbalize>
std::optional<std::string> spoken_candidate(const Tagger& tagger, const CodePoints& chars, SpanCandidate& candidate,
                                            Verbalize verbalize)
{
    tagger.render(chars, 0, candidate);
    const auto items = parse_token_text("tokens { " + candidate.text + " }");
    if (!items || items->size() != 1 || items->front().size() != 1)
        return std::nullopt;
    return verbalize(items->front().front().children);
}

// What a reader says for the whole written text, as a sentence would read
// it: the first candidate that spans all of it, rendered and verbalised as
// one token; none when no candidate spans it or its text is not one token.
template <typename Verbalize>
std::optional<std::string> whole_reading(const Tagger& tagger, const std::string& written, Verbalize verbalize)
{
    const CodePoints chars = to_code_points(written);
    std::vector<SpanCandidate> proposed;
    tagger.propose(chars, 0, proposed);
    for (SpanCandidate& candidate : proposed)
        if (candidate.end == chars.size())
            return spoken_candidate(tagger, chars, candidate, verbalize);
    return std::nullopt;
}

// The same for a reader that offers several readings of the whole text:
// the one the lattice takes (lowest weight, then lowest rank).
template <typename Verbalize>
std::optional<std::string> chosen_whole_reading(const Tagger& tagger, const std::string& written, Verbalize verbalize)
{
    const CodePoints chars = to_code_points(written);
    std::vector<SpanCandidate> proposed;
    tagger.propose(chars, 0, proposed);
    std::erase_if(proposed, [&](const SpanCandidate& c) { return c.end != chars.size(); });
    if (proposed.empty())
        return std::nullopt;
    SpanCandidate chosen = *std::min_element(proposed.begin(), proposed.end(), [](const auto& a, const auto& b) {
        return a.weight != b.weight ? a.weight < b.weight : a.rank < b.rank;
    });
    return spoken_candidate(tagger, chars, chosen, verbalize);
}

} // namespace tavro::normaliser::harness
