#pragma once
// Ranges: two number-like sides joined by "-" or "–" ("5-10", "8:00-17:30",
// "100.000 - 200.000 đồng"), proposed as one plain word "<left> đến
// <right>" with both sides already spoken.

#include "language.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavro::normaliser::vi {

// One spoken reading of one side of a range.
struct RangeSideReading {
    std::string text; // spoken words, never token text
    std::size_t end;
    std::int64_t weight; // without the base weight
};

// The readings of one side, and which ends the caller will use: readings
// that end elsewhere are neither spoken nor kept.
class RangeSide {
public:
    RangeSide(std::span<const char32_t> chars, std::size_t start, bool ends_before_dash_only);

    std::span<const char32_t> chars() const { return chars_; }
    std::size_t start() const { return start_; }
    bool wants(std::size_t end) const;
    // Whether some ends are not wanted.
    bool picks_ends() const { return ends_before_dash_only_; }
    const std::vector<RangeSideReading>& readings() const { return readings_; }
    std::vector<RangeSideReading>& readings() { return readings_; }

    // The push routines: each speaks a piece of token text and keeps it
    // with its end and weight when the verbaliser accepts it.
    // A cardinal of ASCII digits, grouped when the text up to end holds ".".
    void push_cardinal(std::size_t end, std::string_view digits, std::int64_t weight);
    // The fields of a decimal item.
    void push_decimal(std::size_t end, std::string_view fields, std::int64_t weight);
    // The fields of a time item, weight 0.
    void push_time(std::size_t end, std::string_view fields);
    // The fields of a date item.
    void push_date(std::size_t end, std::string_view fields, std::int64_t weight);
    // A whole item, such as a measure or a money item.
    void push_parsed(std::size_t end, std::string_view token_text, std::int64_t weight);

private:
    void keep(std::size_t end, std::string_view token_text, std::int64_t weight);

    std::span<const char32_t> chars_;
    std::size_t start_;
    bool ends_before_dash_only_;
    std::vector<RangeSideReading> readings_;
};

inline bool vi_is_range_dash(char32_t c) { return c == '-' || c == 0x2013; }

// Where the dash between a range's sides stands after a left side that ends
// at end: at end, or after one space there; none without a dash.
inline std::optional<std::size_t> vi_range_dash_after(std::span<const char32_t> chars, std::size_t end)
{
    if (end < chars.size() && chars[end] == ' ')
        ++end;
    if (end >= chars.size() || !vi_is_range_dash(chars[end]))
        return std::nullopt;
    return end;
}

// Where the right side starts after a left side that ends at end: after the
// dash and one space after it; none without a dash.
inline std::optional<std::size_t> vi_range_right_start(std::span<const char32_t> chars, std::size_t end)
{
    const std::optional<std::size_t> dash = vi_range_dash_after(chars, end);
    if (!dash)
        return std::nullopt;
    std::size_t start = *dash + 1;
    if (start < chars.size() && chars[start] == ' ')
        ++start;
    return start;
}

// Appends every reading of a side that starts at the side's start.
void vi_range_side_readings(RangeSide& side);

class ViRangeTagger final : public Tagger {
public:
    void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;
};

// Forgets what the range tagger keeps for the text being tagged.
void vi_range_begin_text();

} // namespace tavro::normaliser::vi
