// The readings of words before numbers: abbreviations, "nr." and "§" with a
// number, telephone numbers, and names, book parts and centuries with a
// Roman numeral.

#include "lang/common/numbers.h"
#include "lang/common/one_space.h"
#include "lang/nb/number.h"
#include "lang/nb/span.h"
#include "lang/nb/tables.h"
#include "lang/nb/telephone.h"
#include "lang/nb/text_parts.h"
#include "tables/abbreviation_maps.h"
#include "text/ascii_chars.h"

#include <algorithm>
#include <array>

namespace tavro::normaliser::nb {
namespace {

// Each prefix holds its closing space, so the number starts right after it. No prefix begins
// another, so at most one of them matches a text.
constexpr std::array<std::string_view, 6> number_prefixes{"nr. ", "nr ", "Nr. ", "Nr ", "No. ", "no. "};
constexpr std::string_view century_word = " århundre";
constexpr char number_sign_lead_byte = '\xC2'; // of "§" and "©" in UTF-8

// The value of a capital Roman numeral I to XXI written as the whole text.
std::optional<std::uint32_t> roman_value(std::string_view text)
{
    // XVIII is the longest numeral up to XXI.
    constexpr std::size_t longest_numeral = 5;
    // The length test also guards the copy below: chars has room for five, and a longer text would
    // run past its end. Letters such as "L" or "C", and lower case, are refused here.
    if (text.empty() || text.size() > longest_numeral ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c == 'I' || c == 'V' || c == 'X'; }))
        return std::nullopt;
    std::array<char32_t, longest_numeral> chars{};
    std::copy(text.begin(), text.end(), chars.begin());
    RomanOptions options;
    options.most = 21;
    const auto numeral = read_roman(std::span(chars).first(text.size()), 0, options);
    // The numeral must use up the whole text; a valid start followed by leftover letters is not
    // enough.
    if (!numeral || numeral->end != text.size())
        return std::nullopt;
    return numeral->value;
}

// "tjuende" for XX; the ordinal of its value otherwise.
std::optional<std::string> roman_ordinal(std::uint32_t value)
{
    if (value == 20)
        return std::string("tjuende");
    return nb_spell_ordinal(nb_decimal_text(value));
}

bool is_phone_mark(char c)
{
    return c == ' ' || c == '(' || c == ')' || c == '-' || c == '.';
}

// A century: "XX. århundre" or "det XX århundre".
std::optional<std::string> century_reading(std::string_view text)
{
    // The ending is ten bytes long, as "å" takes two in UTF-8. Text that is only the ending leaves
    // an empty numeral, which roman_value refuses.
    if (text.size() <= 9 || !text.ends_with(century_word))
        return std::nullopt;
    std::string_view numeral = text.substr(0, text.size() - century_word.size());
    std::string_view article = "den ";
    // "det XX. århundre" loses "det ", then the full stop, and XX gives "det tjuende århundre".
    // With no article written, "den " is supplied. A written "den " is not removed, so such a text
    // fails as a numeral.
    if (numeral.size() > 3 && numeral.starts_with("det ")) {
        article = "det ";
        numeral.remove_prefix(4);
    }
    if (numeral.ends_with("."))
        numeral.remove_suffix(1);
    const auto value = roman_value(numeral);
    if (!value)
        return std::nullopt;
    const auto ordinal = roman_ordinal(*value);
    if (!ordinal)
        return std::nullopt;
    return std::string(article) + *ordinal + std::string(century_word);
}

std::size_t longest_key(const TextMap& map)
{
    // The length is in bytes, like the size it is compared with; an empty map gives 0.
    std::size_t longest = 0;
    for (const auto& [written, spoken] : map)
        longest = std::max(longest, written.size());
    return longest;
}

} // namespace

void abbreviation_readings(Span& span)
{
    const std::string_view text = span.text;
    Texts readings;
    static const TextMap& abbreviations = nb_abbreviation_map();
    static const std::size_t longest_abbreviation = longest_key(abbreviations);
    // Text longer than the longest key cannot be in the map, so the lookup is skipped for it.
    if (text.size() <= longest_abbreviation)
        if (const auto spoken = look_up(abbreviations, text))
            readings.emplace_back(*spoken);
    // The prefixes start with "n" or "N", the signs with the same lead byte,
    // so most spans are refused at their first byte.
    const char lead = text.front();
    if (lead == 'n' || lead == 'N')
        for (const std::string_view prefix : number_prefixes)
            if (text.starts_with(prefix))
                if (const auto number = nb_spell_cardinal(text.substr(prefix.size())))
                    readings.push_back("nummer " + *number);
    if (lead == number_sign_lead_byte)
        for (const auto& [sign, word] : {std::pair<std::string_view, std::string_view>{"\u00A7", "paragraf "},
                                         std::pair<std::string_view, std::string_view>{"\u00A9", "copyright "}}) {
            // A sign standing alone is refused before the number is looked at. One space after the
            // sign is optional: "§ 5" and "§5" both hand "5" to the speller.
            if (text.size() <= sign.size() || !text.starts_with(sign))
                continue;
            if (const auto number = nb_spell_cardinal(drop_one_leading_space(text.substr(sign.size()))))
                readings.push_back(std::string(word) + *number);
        }
    for (const std::string& reading : readings)
        span.push_name(reading, rank::abbreviation, base_weight::abbreviation);
}

void telephone_readings(Span& span)
{
    const SpanFeatures& f = span.features;
    const std::string_view text = span.text;
    if (span.min < base_weight::telephone || !f.has_digit)
        return;
    const char first = text.front();
    const char last = text.back();
    // The first character may be a digit only when the span has a phone mark, so a plain run of
    // digits is not tried as a telephone number. An opening bracket or plus is enough without one.
    if (!(first == '(' || first == '+' || f.has_phone_mark))
        return;
    if (!(is_ascii_digit(first) || first == '(' || first == '+'))
        return;
    // The last byte may be a digit or a mark but not "+", which is_phone_mark leaves out.
    if (!(is_ascii_digit(last) || is_phone_mark(last)))
        return;
    for (const Reading& reading : nb_telephone_readings(text))
        span.push_name(reading.text, rank::telephone, base_weight::telephone, reading.penalty);
}

void name_readings(Span& span)
{
    if (!span.features.has_space || span.min < base_weight::name)
        return;
    const std::string_view text = span.text;
    // The cut is at the last space, so a name or keyword of several words stays whole in the head
    // and only the final word is tested as a numeral.
    const std::size_t space = text.rfind(' ');
    const std::string_view head = text.substr(0, space);
    const std::string_view tail = text.substr(space + 1);
    Texts readings;
    if (const auto value = roman_value(tail)) {
        // With the tail "V" the value is 5: a head found among the rulers is kept as written and
        // followed by " den " and the ordinal of 5.
        if (nb_look_up(nb_ruler_names(), head))
            if (const auto ordinal = roman_ordinal(*value))
                readings.push_back(std::string(head) + " den " + *ordinal);
        // A book part takes the cardinal, and the keyword's table value replaces the written head.
        // The result is used without a test, which relies on nb_spell_cardinal spelling the
        // decimal text of each value that roman_value returns.
        if (const auto keyword = nb_look_up(nb_book_keywords(), head))
            readings.push_back(std::string(*keyword) + " " + *nb_spell_cardinal(nb_decimal_text(*value)));
    }
    // The century is read from the whole text, outside the numeral test, because there the last
    // word is "århundre" and not the numeral.
    if (auto century = century_reading(text))
        readings.push_back(std::move(*century));
    for (const std::string& reading : readings)
        span.push_name(reading, rank::name, base_weight::name);
}

} // namespace tavro::normaliser::nb
