/*
 * Reads a Roman numeral beside a known word, or a Greek alphabetic numeral after a ruler's name.
 * The numeral is cut off by after_word or at the first space and must then equal a table entry
 * exactly. Rulers and centuries take its ordinal. A division takes the cardinal in the general
 * reader and the ordinal in el_recognize_division_ordinal, so the caller picks the reading by the
 * function it calls.
 */
#include "lang/el/roman.h"

#include "lang/el/numeric.h"
#include "lang/el/tables.h"

#include <array>

namespace tavro::normaliser::el {
namespace {

constexpr std::array<std::string_view, 3> numeral_marks{"'", "\u0384", "\u2019"};

const ElRomanNumeral* roman_numeral(std::string_view text)
{
    for (const ElRomanNumeral& numeral : el_roman_numeral_table())
        if (numeral.written == text)
            return &numeral;
    return nullptr;
}

// The masculine ordinal of a Greek alphabetic numeral with its final mark.
const std::string* greek_numeral_ordinal(std::string_view text)
{
    for (const std::string_view mark : numeral_marks) {
        if (!text.ends_with(mark))
            continue;
        const unsigned value = el_greek_numeral_value(text.substr(0, text.size() - mark.size()));
        // Zero means the letters are not in the table; it must be caught before the subtraction
        // below.
        if (value == 0)
            return nullptr;
        // The value is used as a place in the Roman table: 11 takes the row at index 10. That
        // table must therefore run from 1 upwards without gaps and reach the largest Greek value.
        return &el_roman_numeral_table()[value - 1].ordinal;
    }
    return nullptr;
}

// The text after "<head> " when the text begins so; none otherwise.
std::optional<std::string_view> after_word(std::string_view text, std::string_view head)
{
    // The length test comes first, so that the character after the head exists and at least the
    // space follows it.
    if (text.size() <= head.size() || !text.starts_with(head) || text[head.size()] != ' ')
        return std::nullopt;
    return text.substr(head.size() + 1);
}

} // namespace

Words el_recognize_roman_context(std::string_view span)
{
    for (const std::string& name : el_regnal_name_table()) {
        const auto numeral = after_word(span, name);
        // A name that fits but has an unreadable numeral does not end the search; later names,
        // divisions and centuries are still tried.
        if (!numeral)
            continue;
        if (const ElRomanNumeral* roman = roman_numeral(*numeral))
            return accepted([&] { return joined(name, roman->ordinal); });
        if (const std::string* ordinal = greek_numeral_ordinal(*numeral))
            return accepted([&] { return joined(name, *ordinal); });
    }
    for (const ElWrittenSpoken& division : el_division_table())
        if (const auto numeral = after_word(span, division.written))
            if (const ElRomanNumeral* roman = roman_numeral(*numeral))
                return accepted([&] { return joined(division.spoken, roman->cardinal); });
    for (const ElWrittenSpoken& century : el_century_table()) {
        if (const auto numeral = after_word(span, century.written))
            if (const ElRomanNumeral* roman = roman_numeral(*numeral))
                return accepted([&] { return joined(century.spoken, roman->ordinal); });
        // The century word may also follow the numeral, as in "XX αιώνας". All text after the
        // first space must be the written form, which may itself hold spaces.
        const std::size_t space = span.find(' ');
        if (space != std::string_view::npos && span.substr(space + 1) == century.written)
            if (const ElRomanNumeral* roman = roman_numeral(span.substr(0, space)))
                return accepted([&] { return joined(roman->ordinal, century.spoken); });
    }
    return std::nullopt;
}

Words el_recognize_division_ordinal(std::string_view span)
{
    for (const ElWrittenSpoken& division : el_division_table())
        if (const auto numeral = after_word(span, division.written))
            if (const ElRomanNumeral* roman = roman_numeral(*numeral))
                return accepted([&] { return joined(division.spoken, roman->ordinal); });
    return std::nullopt;
}

} // namespace tavro::normaliser::el
