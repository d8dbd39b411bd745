#pragma once
// Running one English group member the way the group does, in text mode or
// in propose mode, for the tagger tables and the agreement tests.

#include "lang/en/english.h"
#include "lang/en/tagging_state.h"
#include "lang/en/text_scan.h"
#include "text/utf8.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tavro::normaliser::en::test {

// Indices of the members these tests reach.
enum Member : std::size_t {
    whitelist_member = 0,
    time_member = 1,
    date_member = 2,
    decimal_member = 3,
    measure_member = 4,
    ordinal_member = 6,
    money_member = 7,
    telephone_member = 8,
    electronic_member = 9,
    fraction_member = 10,
    range_member = 11,
    serial_member = 12,
    money_range_member = 13,
};

inline const Tagger& member(std::size_t index)
{
    return *static_cast<const EnglishLanguage&>(en_language()).group().member(index).tagger;
}

// The member's spans at pos, kept as the group keeps them (ending at a boundary).
inline std::vector<SpanCandidate> member_spans(const Tagger& tagger, std::span<const char32_t> chars,
                                               std::size_t pos, bool propose_mode)
{
    std::vector<SpanCandidate> out;
    {
        const ReadingModeScope mode(propose_mode, std::nullopt, 0);
        tagger.propose(chars, pos, out);
    }
    std::erase_if(out, [&](const SpanCandidate& c) { return c.end != chars.size() && !en_is_boundary(chars, c.end); });
    return out;
}

// The texts a member writes in text mode for its spans of the whole text,
// in the order it proposes them.
inline std::vector<std::string> whole_texts(std::size_t index, std::string_view text)
{
    const CodePoints chars = to_code_points(text);
    std::vector<std::string> texts;
    for (const SpanCandidate& s : member_spans(member(index), chars, 0, false))
        if (s.end == chars.size())
            texts.push_back(s.text);
    return texts;
}

// The suffix a written ordinal takes after the last digits of n: "st" for
// 1 and 21, "th" for 11 to 13.
inline std::string ordinal_suffix(std::uint64_t n)
{
    if (n % 100 >= 11 && n % 100 <= 13)
        return "th";
    switch (n % 10) {
    case 1: return "st";
    case 2: return "nd";
    case 3: return "rd";
    default: return "th";
    }
}

// The digits of n with thousands commas ("1,001").
inline std::string with_commas(std::uint64_t n)
{
    std::string digits = std::to_string(n);
    for (std::size_t at = digits.size(); at > 3; at -= 3)
        digits.insert(at - 3, ",");
    return digits;
}

// A golden case: the token text of the span the member proposes in text
// mode from the input's start up to the end of span, or none there.
struct SpanCase {
    const char* input;
    const char* span; // the input up to the end looked at
    std::string expected; // empty: no span ends there
    std::int64_t weight = 0; // checked when not 0
};

inline void check_table(std::size_t index, std::span<const SpanCase> cases)
{
    for (const SpanCase& c : cases) {
        SCOPED_TRACE(std::string(c.input) + " up to " + c.span);
        const CodePoints chars = to_code_points(c.input);
        const auto end = static_cast<std::uint32_t>(to_code_points(c.span).size());
        const std::vector<SpanCandidate> spans = member_spans(member(index), chars, 0, false);
        const auto found =
            std::find_if(spans.begin(), spans.end(), [&](const SpanCandidate& s) { return s.end == end; });
        if (std::string_view(c.expected).empty()) {
            if (found != spans.end()) {
                ADD_FAILURE() << "unexpected span: " << found->text;
            }
            continue;
        }
        ASSERT_NE(found, spans.end());
        EXPECT_EQ(found->text, c.expected);
        if (c.weight != 0) {
            EXPECT_EQ(found->weight, c.weight);
        }
    }
}

} // namespace tavro::normaliser::en::test
