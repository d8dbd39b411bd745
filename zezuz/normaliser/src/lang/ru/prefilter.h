#pragma once
// The character automaton that tells, while the tagger grows a span from a
// word start, which of the ten classes may still read it: one flag per
// class (they only ever clear), the confirmation bits of the tell-tale
// characters seen, and whether the span has a digit or is all digits.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace tavro::normaliser::ru {

// The ten classes in the tagger's trial order.
enum RuClass : std::size_t {
    class_time, class_fraction, class_date, class_decimal, class_measure,
    class_cardinal, class_ordinal, class_money, class_telephone, class_electronic,
};
inline constexpr std::size_t ru_class_count = 10;
// The bit a class needs to have seen before it is asked (0: none).
inline constexpr std::array<std::uint16_t, ru_class_count> ru_class_confirm_bits{1, 2, 4, 8, 16, 0, 32, 64, 128, 256};

struct ScanState {
    std::array<bool, ru_class_count> viable{};
    std::uint16_t seen = 0;
    bool digit_seen = false;
    bool all_digits = true;
    bool prev_vulgar = false;
    // What the rules ask of the span so far, kept as it grows.
    bool prefix_all_cyrillic = true;
    bool prefix_has_letter = false;
    std::size_t approx_word = 0; // bytes of the approximate-quantity word it starts with
    bool letter_after_approx = false;

    bool any_viable() const;
};

ScanState ru_scan_start(std::span<const char32_t> chars, std::size_t pos);
// Feeds the span's l-th character c; prefix is the UTF-8 of the first l-1.
void ru_scan_char(ScanState& state, char32_t c, std::string_view prefix, std::size_t l);

} // namespace tavro::normaliser::ru
