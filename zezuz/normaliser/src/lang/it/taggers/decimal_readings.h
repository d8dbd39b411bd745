#pragma once
// Italian decimal numbers ("3,14", "1.234,5") and numbers followed by a
// quantity word ("5 milioni", "2,5 miliardi"): every reading that starts at
// a position, found once per position of a text and shared by the decimal,
// measure and money readers.

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <span>
#include <string>
#include <vector>

namespace tavro::normaliser {
struct WordTable;
}

namespace tavro::normaliser::it {

// The quantity words a number may stand before ("milioni").
const WordTable& it_quantity_words();

struct ItDecimalReading {
    bool has_fraction = false;
    std::size_t fraction_start = 0;
    std::size_t fraction_end = 0;
    bool has_quantity = false;
    std::size_t quantity_start = 0;
    std::size_t quantity_end = 0;
    std::size_t end = 0;
    std::int64_t weight = 0;
    std::string integer_digits; // separators left out
    bool fix_final_uno = false;
};

using ItDecimalReadings = std::shared_ptr<const std::vector<ItDecimalReading>>;

// The readings at pos of the text being tagged, in a fixed order.
ItDecimalReadings it_decimal_readings(std::span<const char32_t> chars, std::size_t pos);
// Empties the thread's readings for a new text of len characters.
void it_reset_decimal_cache(std::size_t len);
// integer_part, then fractional_part and quantity where the reading has them.
void it_write_decimal_fields(const ItDecimalReading& reading, std::span<const char32_t> chars, std::string& out);

// The words of fractional digits and their weight, or none.
struct ItFractionWords {
    std::string words;
    std::int64_t weight = 0;
};
std::optional<ItFractionWords> it_fraction_words(std::string_view digits);

// Calls at(end, digits) after every digit and every thousands group of the
// integer at start: a run of up to 24 digits, and after a run of one to
// three, groups of a space or "." and three digits while at most 21 digits
// have been read.
template <class At>
void it_walk_integer(std::span<const char32_t> chars, std::size_t start, At&& at)
{
    std::string digits;
    std::size_t i = start;
    while (i < chars.size() && chars[i] >= '0' && chars[i] <= '9' && digits.size() < 24) {
        digits += static_cast<char>(chars[i]);
        ++i;
        at(i, std::string_view(digits));
    }
    if (digits.empty() || digits.size() > 3 || (i < chars.size() && chars[i] >= '0' && chars[i] <= '9'))
        return;
    while (digits.size() <= 21 && i + 3 < chars.size() && (chars[i] == ' ' || chars[i] == '.')) {
        for (std::size_t k = 1; k <= 3; ++k)
            if (chars[i + k] < '0' || chars[i + k] > '9')
                return;
        for (std::size_t k = 1; k <= 3; ++k)
            digits += static_cast<char>(chars[i + k]);
        i += 4;
        at(i, std::string_view(digits));
    }
}

} // namespace tavro::normaliser::it
