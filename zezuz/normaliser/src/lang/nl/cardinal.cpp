/*
 * Spells Dutch whole numbers and weighs their alternative spellings. The nl_spell functions give
 * one fixed form, built by appending groups of up to three digits to a string. The reading
 * functions return several forms with penalties, and nl_cardinal_readings calls itself on what
 * follows the millions or milliards. nl_cardinal_penalties works out the same penalties from the
 * value alone, without building words, so a change to the forms or their costs has to be made in
 * both places.
 */
#include "lang/nl/cardinal.h"

#include "lang/nl/tables.h"
#include "text/ascii_chars.h"

namespace tavro::normaliser::nl {
namespace {

constexpr double less_usual = 0.00001;   // a space after "duizend", or "eenduizend"
constexpr double hundred_and_unit = 0.01; // a group of 101..109, "honderdvijf"

bool hundred_and_unit_group(std::uint64_t group)
{
    return group >= 101 && group <= 109;
}

double group_penalty(std::uint64_t group)
{
    return hundred_and_unit_group(group) ? hundred_and_unit : 0.0;
}

// Zero gives the unit word for 0, so callers test for a zero remainder first; otherwise 100 would
// end in a spoken zero.
void append_below_100(unsigned value, std::string& out)
{
    if (value <= 9) {
        out += nl_unit_word(value);
    } else if (value <= 19) {
        out += nl_tens_word(value);
    } else {
        // Dutch puts the unit before the ten: 42 appends the joined form of 2 and then the word
        // for 40. A round ten such as 40 has only the second part.
        if (value % 10 != 0)
            out += nl_joined_unit_word(value % 10);
        out += nl_tens_word(value / 10 * 10);
    }
}

} // namespace

void nl_append_below_1000(unsigned value, std::string& out)
{
    if (value <= 99) {
        append_below_100(value, out);
        return;
    }
    // From 100 to 199 no unit word is added, so 100 is "honderd" and not "eenhonderd".
    if (value >= 200)
        out += nl_unit_word(value / 100);
    out += "honderd";
    if (value % 100 != 0)
        append_below_100(value % 100, out);
}

std::string nl_spell_below_1000(unsigned value)
{
    std::string out;
    nl_append_below_1000(value, out);
    return out;
}

std::string nl_spell_below_million(std::uint32_t value)
{
    if (value <= 999)
        return nl_spell_below_1000(value);
    std::string out;
    // From 1000 to 1999 "duizend" stands without "een", and the remainder is joined to it with no
    // space. From 2000 on a space follows "duizend", so 1005 is one word and 2005 is two.
    if (value <= 1999) {
        out = "duizend";
        if (value % 1000 != 0)
            nl_append_below_1000(value % 1000, out);
        return out;
    }
    nl_append_below_1000(value / 1000, out);
    out += "duizend";
    if (value % 1000 != 0) {
        out += ' ';
        nl_append_below_1000(value % 1000, out);
    }
    return out;
}

std::optional<std::string> nl_spell_cardinal(std::string_view digits)
{
    // Twelve digits are the limit because the largest group is the milliard and append_group takes
    // at most 999 of them. A leading zero is allowed only in "0" itself.
    if (digits.empty() || digits.size() > 12 || !is_ascii_digits(digits) || (digits.size() > 1 && digits[0] == '0'))
        return std::nullopt;
    std::uint64_t value = *digits_value(digits);
    if (value < 1000000)
        return nl_spell_below_million(static_cast<std::uint32_t>(value));
    std::string out;
    auto append_group = [&out](std::uint64_t group) {
        // The space goes only between groups, so the first one written does not start with a
        // blank.
        if (!out.empty())
            out += ' ';
        nl_append_below_1000(static_cast<unsigned>(group), out);
    };
    if (value >= 1000000000) {
        append_group(value / 1000000000);
        out += " miljard";
        value %= 1000000000;
    }
    if (value >= 1000000) {
        append_group(value / 1000000);
        out += " miljoen";
        value %= 1000000;
    }
    // Skipped for round numbers: 1000000 stays "een miljoen" with no spoken zero after it.
    if (value != 0) {
        out += ' ';
        out += nl_spell_below_million(static_cast<std::uint32_t>(value));
    }
    return out;
}

std::optional<std::string> nl_spell_year_hundreds(std::string_view digits)
{
    if (digits.size() != 4 || !is_ascii_digits(digits))
        return std::nullopt;
    const auto value = static_cast<unsigned>(*digits_value(digits));
    // The range keeps value / 100 between 11 and 19, each of which is a single word. 1984 becomes
    // the word for 19, "honderd" and the words for 84; 1900 stops after "honderd".
    if (value < 1100 || value > 1999)
        return std::nullopt;
    std::string out(nl_tens_word(value / 100));
    out += "honderd";
    if (value % 100 != 0)
        append_below_100(value % 100, out);
    return out;
}

Readings nl_small_cardinal_readings(std::string_view text, std::size_t most_bytes)
{
    if (text == "0")
        return {{"nul", 0.0}};
    // The limit counts the bytes of the text, so a leading "+" uses up one of them.
    if (text.empty() || text.size() > most_bytes || text[0] == '0')
        return {};
    std::string_view digits = text;
    if (digits.size() > 1 && digits[0] == '+')
        digits.remove_prefix(1);
    if (!is_ascii_digits(digits))
        return {};
    const std::uint64_t value = *digits_value(digits);
    if (value <= 999)
        return {{nl_spell_below_1000(static_cast<unsigned>(value)), group_penalty(value)}};
    if (most_bytes == 3 || value > 999999)
        return {};
    const std::uint64_t rest = value % 1000;
    const std::uint64_t thousands = value / 1000;
    Readings out;
    if (digits.size() == 4)
        if (auto hundreds = nl_spell_year_hundreds(digits))
            out.push_back({std::move(*hundreds), 0.0});
    const std::string rest_words = rest != 0 ? nl_spell_below_1000(static_cast<unsigned>(rest)) : std::string();
    const double rest_penalty = group_penalty(rest);
    if (value <= 1999 && rest != 0) {
        // From 1100 on, the reading in hundreds is the free one, so the forms with "duizend" cost
        // a little more. For 1984 the penalties are 0 in hundreds, 0.00001 for "duizend" joined,
        // 0.00002 with a space and 0.00001 for "eenduizend". For 1050, which has no form in
        // hundreds, the joined "duizend" is free.
        const double longer = rest >= 100 ? less_usual : 0.0;
        out.push_back({"duizend" + rest_words, rest_penalty + longer});
        out.push_back({"duizend " + rest_words, rest_penalty + longer + less_usual});
    }
    if (value == 1000)
        out.push_back({"duizend", 0.0});
    // For 1000 to 1999 this gives the explicit "eenduizend", which explicit_one makes dearer. From
    // 2000 on it is the only form.
    const std::string lead = nl_spell_below_1000(static_cast<unsigned>(thousands)) + "duizend";
    const double lead_penalty = group_penalty(thousands);
    const double explicit_one = thousands == 1 ? less_usual : 0.0;
    if (rest != 0)
        out.push_back({lead + " " + rest_words, rest_penalty + lead_penalty + explicit_one});
    else
        out.push_back({lead, lead_penalty + explicit_one});
    return out;
}

Readings nl_cardinal_readings(std::string_view digits)
{
    const std::size_t n = digits.size();
    if (n <= 6)
        return nl_small_cardinal_readings(digits, 6);
    if (n > 12)
        return {};
    // Seven to nine digits are cut before the last six, ten to twelve before the last nine, so the
    // lead has one to three digits.
    const std::size_t rest_size = n <= 9 ? 6 : 9;
    const std::string_view group_word = n <= 9 ? "miljoen" : "miljard";
    const std::string_view lead = digits.substr(0, n - rest_size);
    std::string_view rest = digits.substr(n - rest_size);
    const Readings leads = nl_small_cardinal_readings(lead, 3);
    Readings out;
    // When only zeros follow, the lead and the scale word are the whole reading. This also ensures
    // that the search for a non-zero digit below finds one.
    if (rest.find_first_not_of('0') == std::string_view::npos) {
        for (const Reading& l : leads)
            out.push_back({l.text + " " + std::string(group_word), l.penalty});
        return out;
    }
    // nl_small_cardinal_readings refuses a leading zero, so the "000005" of 1000005 has to become
    // "5" first.
    rest.remove_prefix(rest.find_first_not_of('0'));
    const Readings rests = nl_cardinal_readings(rest);
    // Each reading of the rest is kept and the penalties add up: 5001984 has four readings, one
    // for each reading of 1984.
    for (const Reading& l : leads)
        for (const Reading& r : rests)
            out.push_back({l.text + " " + std::string(group_word) + " " + r.text, l.penalty + r.penalty});
    return out;
}

CardinalPenalties nl_cardinal_penalties(std::uint64_t value)
{
    CardinalPenalties out;
    auto push = [&out](double penalty) {
        // Penalties beyond the capacity of the array are dropped without notice.
        if (out.count < out.values.size())
            out.values[out.count++] = penalty;
    };
    if (value <= 999) {
        push(group_penalty(value));
    } else if (value == 1000) {
        push(0.0);
        push(less_usual);
    } else if (value <= 1099) {
        // The order follows nl_small_cardinal_readings: "duizend" joined, "duizend" with a space,
        // "eenduizend".
        push(0.0);
        push(less_usual);
        push(less_usual);
    } else if (value <= 1999) {
        const double l = group_penalty(value % 1000);
        const double m = l + (value % 1000 >= 100 ? less_usual : 0.0);
        // The same order as the readings of 1100 to 1999: hundreds, joined, spaced, "eenduizend".
        // For 1105 that is 0, 0.01001, 0.01002 and 0.01001, as the group 105 adds 0.01 to all but
        // the first.
        push(0.0);
        push(m);
        push(m + less_usual);
        push(less_usual + l);
    } else if (value <= 999999) {
        push(group_penalty(value / 1000) + group_penalty(value % 1000));
    } else {
        const std::uint64_t scale = value < 1000000000 ? 1000000 : 1000000000;
        const double h = group_penalty(value / scale);
        if (value % scale == 0) {
            push(h);
        } else {
            // The remainder is a number, so leading zeros need no care here. Each of its penalties
            // is raised by that of the leading group, as in the pairing of leads and rests in
            // nl_cardinal_readings.
            const CardinalPenalties rest = nl_cardinal_penalties(value % scale);
            for (std::size_t i = 0; i < rest.count; ++i)
                push(rest.values[i] + h);
        }
    }
    return out;
}

} // namespace tavro::normaliser::nl
