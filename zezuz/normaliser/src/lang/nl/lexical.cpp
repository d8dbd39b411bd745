/*
 * Looks words up in the Dutch tables and builds readings for letter codes and for Roman numerals
 * beside a name, a book part or "eeuw". A numeral goes through nl_roman_value to a number, then as
 * decimal digits to the ordinal or cardinal speller. The restricted flag narrows which of these
 * forms are produced.
 */
#include "lang/nl/lexical.h"

#include "lang/nl/cardinal.h"
#include "lang/nl/ordinal.h"
#include "lang/nl/tables.h"
#include "tables/abbreviation_maps.h"
#include "text/ascii.h"

#include <array>
#include <string>
#include <utility>

namespace tavro::normaliser::nl {
namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 3> letter_codes{{
    {"XL", "X L"}, {"CD", "C D"}, {"MIX", "M I X"},
}};

bool is_book_part_word(std::string_view word, bool restricted)
{
    // "jaren" may lead a number, but it is no book part, so "jaren XX" gets no reading here.
    if (word == "jaren" || !nl_is_number_lead_word(word))
        return false;
    return !restricted || (word != "Klasse" && word != "klasse");
}

} // namespace

std::optional<std::string_view> nl_abbreviation_lookup(std::string_view text)
{
    return look_up(nl_abbreviation_map(), text);
}

std::optional<std::string_view> nl_spelled_letter_code(std::string_view text)
{
    for (const auto& [code, spelled] : letter_codes)
        if (text == code)
            return spelled;
    return std::nullopt;
}

std::optional<unsigned> nl_roman_value(std::string_view text)
{
    // The value is dereferenced unchecked, so the second column of the table must hold plain
    // digits in each row.
    if (const TsvRow* row = find_row(nl_roman_numerals(), text))
        return static_cast<unsigned>(*digits_value((*row)[1]));
    return std::nullopt;
}

bool nl_is_regnal_name(std::string_view word)
{
    return find_row(nl_regnal_names(), word) != nullptr;
}

bool nl_is_number_lead_word(std::string_view word)
{
    return find_row(nl_number_lead_words(), word) != nullptr;
}

Readings nl_lexical_readings(std::string_view text, bool restricted)
{
    Readings out;
    if (!restricted)
        if (const auto spelled = nl_spelled_letter_code(text))
            out.push_back({std::string(*spelled), 0.9});
    if (const std::size_t space = text.find(' '); space != std::string_view::npos) {
        const std::string_view name = text.substr(0, space);
        if (const auto value = nl_roman_value(text.substr(space + 1))) {
            const std::string digits = std::to_string(*value);
            const bool regnal = nl_is_regnal_name(name) && !(restricted && (name == "Peter" || name == "Alexander"));
            if (regnal)
                out.push_back({std::string(name) + " de " + *nl_spell_ordinal(digits), 0.95});
            // A word found in both tables yields both readings, the regnal one 0.01 cheaper.
            // Unrestricted, "Hoofdstuk XII" has its lead word put in lower case before the
            // cardinal of 12.
            if (is_book_part_word(name, restricted))
                out.push_back({(restricted ? std::string(name) : ascii_lower(name)) + " " + *nl_spell_cardinal(digits), 0.96});
        }
    }
    if (text.size() > 4 && text.ends_with(" eeuw")) {
        // The suffix is five bytes with its space: "XIXe eeuw" leaves "XIXe", then "XIX" without
        // the ending, and so 19. "XIX eeuw" gives the same reading.
        std::string_view numeral = text.substr(0, text.size() - 5);
        if (numeral.ends_with('e'))
            numeral.remove_suffix(1);
        if (const auto value = nl_roman_value(numeral))
            out.push_back({*nl_spell_ordinal(std::to_string(*value)) + " eeuw", 0.97});
    }
    return out;
}

} // namespace tavro::normaliser::nl
