#pragma once
// The kind of every Urdu reading: which reader proposed it, and so which
// one writes its token once the lattice chose it.

#include <cstdint>

namespace tavro::normaliser::ur {

enum class UrKind : std::int32_t {
    word = 0,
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
    raw_name = 13,
};

constexpr std::int32_t rank_of(UrKind kind)
{
    return static_cast<std::int32_t>(kind);
}

} // namespace tavro::normaliser::ur
