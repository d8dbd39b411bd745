#pragma once
// Tamil identifier readings: letters by their Tamil names, digit groups,
// dotted numbers, and the readers of electronic addresses, telephone
// numbers, Roman numerals and composite codes. Each reader returns its
// readings in the order it finds them, with a weight adjustment.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavro::normaliser::ta {

struct TaReading {
    std::string text;
    double adjustment = 0.0;
};

std::optional<std::string> ta_spell_letters(std::string_view text);
bool ta_is_tamil_sign(char32_t c);
std::optional<std::string> ta_read_number_group(std::string_view text);
std::optional<std::string> ta_read_dotted_number(std::string_view text, std::size_t minimum_parts);

bool ta_is_path_char(char32_t c);
std::vector<TaReading> ta_electronic_readings(std::string_view text);
std::vector<TaReading> ta_telephone_readings(std::string_view text);
std::vector<std::string> ta_roman_readings(std::string_view text);
// With words false the readings carry their adjustments only, which is
// all proposing needs; the words are built when one is written.
std::vector<TaReading> ta_composite_readings(std::string_view text, bool words = true);

} // namespace tavro::normaliser::ta
