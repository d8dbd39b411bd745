#pragma once
// What the Vietnamese taggers share around their recognitions: each
// recognition is one routine that reports its readings to a ReadingSink
// with weights relative to the tagger's base, so one routine serves
// proposing (bare spans), rendering (the one chosen reading) and readers
// that read it as part of a longer span (every reading, with text).

#include "lang/common/holds_at.h"
#include "lang/common/reading_sink.h"
#include "text/ascii_chars.h"

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavro::normaliser::vi {

// The base weight of the Vietnamese taggers' candidates.
inline constexpr std::int64_t vi_tagger_base = 1'100'000;

// A recognition at one start, reporting to a sink.
using ViScan = std::function<void(ReadingSink&)>;

// Appends every reading of scan as a candidate weighing base plus the
// reading's weight.
void vi_propose_readings(std::vector<SpanCandidate>& out, std::int64_t base, const ViScan& scan);
// The text of the first reading of scan with the candidate's end and
// weight (less base); a reading not found again is a fault the sentence
// driver contains.
std::string vi_render_reading(const SpanCandidate& candidate, std::int64_t base, const ViScan& scan);

// `class { ` [`negative: "true" `] fields ` }`.
std::string vi_token(std::string_view token_class, std::string_view fields, bool negative);

// A number's readings from a start, for a tagger whose number may follow a
// "-": it proposes the readings after the sign where signed_at says one
// stands, and renders one after a "-" as a token marked negative.
using ViNumberScan = void (*)(std::span<const char32_t> text, std::size_t start, ReadingSink& sink);
void vi_propose_signed(std::span<const char32_t> chars, std::size_t pos, bool signed_at, ViNumberScan scan,
                       std::vector<SpanCandidate>& out);
void vi_render_signed(std::span<const char32_t> chars, std::size_t start, std::string_view token_class,
                      ViNumberScan scan, SpanCandidate& candidate);

// Up to 21 ASCII digits of one number, collected without separators.
class ViDigits {
public:
    static constexpr std::size_t capacity = 21;
    // False, leaving the digits as they were, when full.
    bool push(char32_t digit)
    {
        if (size_ == capacity)
            return false;
        bytes_[size_++] = static_cast<char>(digit);
        return true;
    }
    void clear() { size_ = 0; }
    std::size_t size() const { return size_; }
    bool full() const { return size_ == capacity; }
    std::string_view view() const { return {bytes_.data(), size_}; }

private:
    std::array<char, capacity> bytes_{};
    std::size_t size_ = 0;
};

// Walks a number written in groups of thousands from start: a head of one
// to three digits, then up to six groups of "." and three digits, the
// first right after the head. Groups are read only while the text has room
// for one (four characters after the head, seven after the previous dot).
// at_group(end, digits) runs after each group with the digits read so far,
// separators left out, and returns whether to go on.
template <class AtGroup>
void vi_walk_groups(std::span<const char32_t> text, std::size_t start, AtGroup&& at_group)
{
    const std::size_t n = text.size();
    ViDigits digits;
    std::size_t p = start;
    while (p < n && p - start < 3 && is_ascii_digit(text[p]))
        digits.push(text[p++]);
    if (p == start || p + 3 >= n)
        return;
    for (int group = 0; group < 6; ++group) {
        if (text[p] != U'.' || !is_ascii_digit(text[p + 1]) || !is_ascii_digit(text[p + 2]) || !is_ascii_digit(text[p + 3]))
            return;
        for (std::size_t i = 1; i <= 3; ++i)
            digits.push(text[p + i]);
        if (!at_group(p + 4, digits.view()))
            return;
        if (p + 7 >= n)
            return;
        p += 4;
    }
}

// The same for a UTF-8 key; the length it covers in code points, or 0.
std::size_t vi_text_match(std::span<const char32_t> text, std::size_t pos, std::string_view key);

} // namespace tavro::normaliser::vi
