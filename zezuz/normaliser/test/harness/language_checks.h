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
#include <functional>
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

// The checks of a language whose ICU locale is its code and which compares
// the adapter's count of random numbers: its code, its object, the largest
// number its cardinal speller spells, and its readings.
inline LanguageChecks checks_of(std::string code, const Language& (*language)(), std::uint64_t largest,
                                std::vector<Reading> readings)
{
    OracleAdapter oracles{std::move(readings), largest, code};
    return {std::move(code), language, std::move(oracles)};
}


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

// How a language's checks read one written number: the words for the
// whole text, or none.
using Reader = std::function<std::optional<std::string>(const std::string&)>;
using Speller = std::function<std::optional<std::string>(std::uint64_t)>;

// The speller of a number written as its digits between a prefix and a
// suffix ("5", "5.", "ke-5"), read by read.
inline Speller written_digits(Reader read, std::string prefix = {}, std::string suffix = {})
{
    return [read = std::move(read), prefix = std::move(prefix), suffix = std::move(suffix)](std::uint64_t n) {
        return read(prefix + std::to_string(n) + suffix);
    };
}

// The speller of a number written in groups of three apart by separator.
inline Speller written_grouped(Reader read, std::string separator)
{
    return [read = std::move(read), separator = std::move(separator)](std::uint64_t n) {
        return read(grouped_digits(n, separator));
    };
}

// The digits of n in a script of its own, whose digits follow its zero
// (U+0966 for Devanagari).
inline std::string script_digits(std::uint64_t n, char32_t zero)
{
    std::string written;
    for (const char digit : std::to_string(n))
        append_utf8(written, zero + static_cast<char32_t>(digit - '0'));
    return written;
}

// The speller of a number written in a script's own digits.
inline Speller written_in_script(Reader read, char32_t zero)
{
    return [read = std::move(read), zero](std::uint64_t n) { return read(script_digits(n, zero)); };
}

// The words before an ending the reading must end in ("en million" before
// " kilogram"); none when they do not end so.
inline std::optional<std::string> without_ending(std::optional<std::string> words, std::string_view ending)
{
    if (!words || !words->ends_with(ending))
        return std::nullopt;
    words->resize(words->size() - ending.size());
    return words;
}

// The words after a start the reading must begin with; none when they do
// not begin so.
inline std::optional<std::string> without_start(std::optional<std::string> words, std::string_view start)
{
    if (!words || !words->starts_with(start))
        return std::nullopt;
    return words->substr(start.size());
}

// A tagger that keeps only the candidates whose rank lies in [from, to),
// so that a text with several readings ("3." a plain word and an ordinal)
// is read as the one compared.
class RanksOnly final : public Tagger {
public:
    RanksOnly(const Tagger& tagger, std::int32_t from, std::int32_t to) : tagger_(tagger), from_(from), to_(to) {}
    void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const override
    {
        std::vector<SpanCandidate> all;
        tagger_.propose(chars, pos, all);
        for (SpanCandidate& c : all)
            if (c.rank >= from_ && c.rank < to_)
                out.push_back(std::move(c));
    }
    void render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const override
    {
        tagger_.render(chars, start, candidate);
    }

private:
    const Tagger& tagger_;
    std::int32_t from_;
    std::int32_t to_;
};

} // namespace tavro::normaliser::harness
