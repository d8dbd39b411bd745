// Quantities with a unit of measure or a percent sign.

#include "lang/common/last_code_point.h"
#include "lang/common/one_space.h"
#include "lang/ro/readers.h"

#include "lang/ro/tables.h"
#include "text/utf8.h"

#include <array>

namespace tavro::normaliser::ro {
namespace {

struct Percent {
    std::string_view sign;
    std::string_view words;
};
constexpr std::array<Percent, 2> percents{{{"%", "la sută"}, {"‰", "la mie"}}};

// The text must end with the form, as its length is cut off unchecked; ro_measure_readings tests
// that first.
void add_unit_readings(Words& out, std::string_view text, const RoMeasureUnit& unit, std::string_view form)
{
    const std::string_view amount = drop_one_trailing_space(text.substr(0, text.size() - form.size()));
    std::string_view number = amount;
    std::string prefix(ro_take_minus(number));
    bool signed_or_approximate = !prefix.empty();
    // The minus comes off before "~", so "-~5 kg" is accepted and "~-5 kg" is not.
    if (number.starts_with('~')) {
        number.remove_prefix(1);
        prefix += "aproximativ ";
        signed_or_approximate = true;
    }
    if (auto words = ro_quantity_words(number, unit.singular, unit.plural, unit.gender))
        out.push_back(prefix + *words);
    // A decimal amount always takes the plural noun, without "de".
    if (auto words = ro_decimal_digit_words(number, masculine))
        out.push_back(prefix + *words + " " + unit.plural);
    // Ranges and the fixed half phrases below apply only to amounts with neither a minus nor "~".
    if (signed_or_approximate)
        return;
    // The noun is spoken once, after the right side: in "5-10 km" the left gives only number words
    // and the right a full quantity.
    ro_each_range(number, [&](std::string_view left, std::string_view right) {
        const auto l = ro_number_words(left, masculine);
        if (!l)
            return;
        if (auto r = ro_quantity_words(right, unit.singular, unit.plural, unit.gender))
            out.push_back(*l + " până la " + *r);
    });
    if ((number == "1/2" || number == "½") && (form == "h" || form == "oră"))
        out.emplace_back("o jumătate de oră");
    if ((number == "1/2" || number == "½") && (form == "kg" || form == "kilogram"))
        out.emplace_back("o jumătate de kilogram");
    if ((number == "2 1/2" || number == "2½") && (form == "kg" || form == "kilogram" || form == "kilograme"))
        out.emplace_back("două kilograme și jumătate");
}

void add_percent_readings(Words& out, std::string_view text, const Percent& percent)
{
    std::string_view number = drop_one_trailing_space(text.substr(0, text.size() - percent.sign.size()));
    std::string prefix;
    // "±" and a minus exclude each other: after "±" a further minus stays in the text and makes
    // the number fail.
    if (number.size() >= 2 && number.starts_with("±")) {
        number.remove_prefix(std::string_view("±").size());
        prefix = "plus-minus ";
    } else {
        prefix = ro_take_minus(number);
    }
    const std::string tail = " " + std::string(percent.words);
    if (auto words = ro_number_words(number, masculine))
        out.push_back(prefix + *words + tail);
    // The whole part of a decimal percentage is offered in both genders, the feminine first.
    if (auto words = ro_decimal_digit_words(number, feminine))
        out.push_back(prefix + *words + tail);
    if (auto words = ro_decimal_digit_words(number, masculine))
        out.push_back(prefix + *words + tail);
    if (!prefix.empty())
        return;
    ro_each_range(number, [&](std::string_view left, std::string_view right) {
        const auto l = ro_number_words(left, masculine);
        const auto r = ro_number_words(right, masculine);
        if (l && r)
            out.push_back(*l + " până la " + *r + tail);
    });
}

} // namespace

// Chooses noun and form from the value. 1 takes the singular and the short form that stands before
// a noun ("un", "o"), 5 the plural, and 20 or 100 the plural after "de". Zero takes the plural
// without "de".
std::optional<std::string> ro_quantity_words(std::string_view number, std::string_view singular,
                                             std::string_view plural, std::uint8_t gender)
{
    const auto value = ro_parse_grouped_number(number);
    if (!value)
        return std::nullopt;
    if (*value == 1) {
        const std::uint8_t form = gender == feminine ? feminine_one : gender == neuter ? neuter_one : masculine_one;
        // The dereference here and the one below hold because the same text has already been
        // parsed.
        return *ro_number_words(number, form) + " " + std::string(singular);
    }
    std::string out = *ro_number_words(number, gender);
    if (*value % 100 >= 20 || (*value % 100 == 0 && *value != 0))
        out += " de";
    out.push_back(' ');
    out += plural;
    return out;
}

// Accepts exactly one digit after the separator, so "2,5" is read and "2,50" is not. In "1.234,5"
// the "." is passed over, as more than one character follows it, and "1.234" becomes the whole
// part.
std::optional<std::string> ro_decimal_digit_words(std::string_view text, std::uint8_t form)
{
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] != '.' && text[at] != ',')
            continue;
        const auto whole = ro_number_words(text.substr(0, at), form);
        if (!whole || text.size() - at - 1 != 1)
            continue;
        if (auto digit = ro_number_words(text.substr(at + 1), masculine))
            return *whole + " virgulă " + *digit;
    }
    return std::nullopt;
}

Words ro_measure_readings(std::string_view text)
{
    Words out;
    if (text.empty())
        return out;
    // The index lists the forms of each last character in table order.
    const auto& index = ro_measure_unit_index();
    // The last character narrows the search to a few forms. Several can fit, as "km" and "m" would
    // for "5 km"; the shorter then leaves "5 k", which is no number and yields nothing.
    if (const auto found = index.find(last_code_point(text)); found != index.end())
        for (const SuffixEntry& entry : found->second)
            if (text.ends_with(entry.form))
                add_unit_readings(out, text, ro_measure_units()[entry.row], entry.form);
    for (const Percent& percent : percents)
        if (text.ends_with(percent.sign))
            add_percent_readings(out, text, percent);
    return out;
}

// Looks at the ending only, so a unit with no amount before it also counts. The percent signs are
// tested apart from the unit index.
bool ro_ends_with_measure_unit(std::string_view text)
{
    if (text.empty())
        return false;
    if (text.ends_with("%") || text.ends_with("‰"))
        return true;
    return ro_ends_with_listed(ro_measure_unit_index(), text);
}

// The text must not be empty, since its last character is the key; both callers check this first.
bool ro_ends_with_listed(const SuffixIndex& index, std::string_view text)
{
    const auto found = index.find(last_code_point(text));
    if (found == index.end())
        return false;
    for (const SuffixEntry& entry : found->second)
        if (text.ends_with(entry.form))
            return true;
    return false;
}

} // namespace tavro::normaliser::ro
