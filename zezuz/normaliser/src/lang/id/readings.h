#pragma once
// How every Indonesian reader reports a reading of one span: its kind
// (the rank), its cost, and a builder of its token text that runs only when
// the lattice chose that reading and it is rendered again.

#include "lang/common/numbers.h"
#include "lang/common/reading_sink.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavro::normaliser::id {

// The kinds of reading, in the order the dispatcher tries them; the rank
// of a candidate.
namespace reading {
inline constexpr std::int32_t abbreviation = 0;
inline constexpr std::int32_t roman = 1000;
inline constexpr std::int32_t clock = 2000;
inline constexpr std::int32_t date = 3000;
inline constexpr std::int32_t money = 4000;
inline constexpr std::int32_t money_range = 5000;
inline constexpr std::int32_t measure = 6000;
inline constexpr std::int32_t number = 7000;
inline constexpr std::int32_t fraction = 8000;
inline constexpr std::int32_t ordinal = 9000;
inline constexpr std::int32_t decimal = 10000;
inline constexpr std::int32_t telephone = 11000;
inline constexpr std::int32_t electronic = 12000;
inline constexpr std::int32_t serial = 13000;
inline constexpr std::int32_t plain = 14000;
} // namespace reading

inline constexpr double number_base_cost = 1.1;
inline constexpr double plain_word_cost = 100.0;

// What the characters of a span hold, gathered while it grows; the
// dispatcher skips the readings a span cannot have.
namespace feature {
inline constexpr std::uint16_t digit = 0x0001;
inline constexpr std::uint16_t vulgar_fraction = 0x0002;
inline constexpr std::uint16_t superscript = 0x0004;
inline constexpr std::uint16_t whitespace = 0x0008;
inline constexpr std::uint16_t dollar = 0x0010;
inline constexpr std::uint16_t separator = 0x0020;
inline constexpr std::uint16_t colon = 0x0040;
inline constexpr std::uint16_t letter_like = 0x0080;
inline constexpr std::uint16_t comma_or_point = 0x0100;
inline constexpr std::uint16_t quantity_start = 0x0200;
inline constexpr std::uint16_t multi_word_lead = 0x0400;
} // namespace feature

std::uint16_t id_span_features(char32_t c);
bool id_is_vulgar_fraction(char32_t c);

// Hands a reader's readings to the reading sink with the span's end, and
// lets the dispatcher see what was proposed since it began on the span.
class IdEmitter {
public:
    IdEmitter(ReadingSink& sink, const std::vector<SpanCandidate>* proposed, std::size_t end)
        : sink_(sink), proposed_(proposed), end_(end), entry_(proposed != nullptr ? proposed->size() : 0)
    {
    }

    template <class Build>
    void push(double cost, std::int32_t id, Build&& build)
    {
        sink_.emit(end_, weight_from_cost(cost), id, std::forward<Build>(build));
    }
    bool wants_text() const { return sink_.wants_text(); }
    // Whether a reading lighter than the threshold was proposed for this
    // span (never while rendering, which runs one kind of reading).
    bool proposed_lighter_than(std::int64_t threshold) const
    {
        if (proposed_ == nullptr)
            return false;
        for (std::size_t i = entry_; i < proposed_->size(); ++i)
            if ((*proposed_)[i].weight < threshold)
                return true;
        return false;
    }

private:
    ReadingSink& sink_;
    const std::vector<SpanCandidate>* proposed_;
    std::size_t end_;
    std::size_t entry_;
};

} // namespace tavro::normaliser::id
