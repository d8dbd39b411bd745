#pragma once
// What every Bengali reader shares: the rank of each kind of reading (the
// tie value among readings of one weight) and the way a reader is called.

#include "lang/common/reading_sink.h"

#include <cstdint>
#include <string_view>

namespace tavro::normaliser::bn {

enum class BnKind : std::int32_t {
    whitelist = 0,
    cardinal = 1,
    decimal = 2,
    fraction = 3,
    date = 4,
    time = 5,
    measure = 6,
    money = 7,
    telephone = 8,
    ordinal = 9,
    electronic = 10,
    serial = 11,
    roman = 12,
    plain_word = 13,
};

constexpr std::int32_t rank_of(BnKind kind)
{
    return static_cast<std::int32_t>(kind);
}

// A reader reads the whole text of one span ending at end and reports every
// reading of it to the sink.
using BnReader = void (*)(std::string_view span, std::size_t end, ReadingSink& sink);

// What a reader of one span holds while it reads: the span, its end and the
// sink its readings, all of one kind, go to.
template <BnKind kind>
class BnSpanReading {
public:
    BnSpanReading(std::string_view span, std::size_t end, ReadingSink& sink) : span_(span), end_(end), sink_(sink) {}

protected:
    void emit(std::int64_t weight, const auto& build) { sink_.emit(end_, weight, rank_of(kind), build); }

    std::string_view span_;
    std::size_t end_;
    ReadingSink& sink_;
};

} // namespace tavro::normaliser::bn
