/*
 * Turns a telephone number written with digits, spaces, brackets, plus signs, hyphens and full
 * stops into Norwegian words. nb_telephone_readings refuses text with any other byte, then tries
 * the digit-by-digit form, the patterns cut at spaces and the pattern cut at hyphens,
 * independently of one another. Whatever fits is added to one list, so a number can have several
 * readings and an unmatched one gives an empty list. The group functions return no value for a
 * piece they cannot spell, and that drops the pattern asking for it.
 */
#include "lang/nb/telephone.h"

#include "lang/nb/basic.h"
#include "lang/nb/number.h"
#include "lang/nb/text_parts.h"
#include "text/ascii_chars.h"

#include <algorithm>
#include <vector>

namespace tavro::normaliser::nb {
namespace {

// The longest pattern cut at spaces is a country code and four groups.
constexpr std::size_t most_pieces = 5;

bool phone_byte(char c)
{
    return is_ascii_digit(c) || c == ' ' || c == '(' || c == ')' || c == '+' || c == '-' || c == '.';
}

// For every split of the last group in two: first, ", ", second, " ", and
// the two halves apart by a space; lead goes in front when not empty.
void split_last_group(std::string_view lead, const std::string& first, const std::string& second,
                      std::string_view last, Readings& out)
{
    // k stops short of the full size, so neither half is empty: "4455" is tried as 4 and 455, 44
    // and 55, 445 and 5. A split with a half that cannot be spelled is skipped, and the others
    // still count.
    for (std::size_t k = 1; k < last.size(); ++k) {
        const auto a = nb_phone_group(last.substr(0, k));
        const auto b = nb_phone_group(last.substr(k));
        if (!a || !b)
            continue;
        std::string reading(lead);
        if (!lead.empty())
            reading += ' ';
        reading += first + ", " + second + " " + *a + " " + *b;
        out.push_back({std::move(reading), 0.0});
    }
}

void by_piece_count(const std::vector<std::string_view>& pieces, Readings& out)
{
    if (pieces.size() == 2) {
        const std::string_view a = pieces[0];
        const std::string_view b = pieces[1];
        const std::size_t dash = b.find('-');
        // The size test comes first because front() and back() need a piece that is not empty, and
        // two neighbouring spaces produce an empty one.
        if (a.size() < 2 || a.front() != '(' || a.back() != ')' || dash == std::string_view::npos)
            return;
        const std::string_view rest = b.substr(dash + 1);
        if (rest.size() < 2)
            return;
        // "(22) 33-4455" gives the area "22", the exchange "33" and the rest "4455", which is then
        // split in two in each possible way.
        const auto area = nb_phone_zero_group(a.substr(1, a.size() - 2));
        const auto exchange = nb_phone_zero_group(b.substr(0, dash));
        if (area && exchange)
            split_last_group("", *area, *exchange, rest, out);
    } else if (pieces.size() == 3) {
        // Here the first piece holds two groups: "22-33 44 55" is read as 22, a comma, then 33 44
        // 55.
        const std::size_t dash = pieces[0].find('-');
        if (dash == std::string_view::npos)
            return;
        const auto first = nb_phone_zero_group(pieces[0].substr(0, dash));
        const auto second = nb_phone_zero_group(pieces[0].substr(dash + 1));
        const auto third = nb_phone_group(pieces[1]);
        const auto fourth = nb_phone_group(pieces[2]);
        if (first && second && third && fourth)
            out.push_back({*first + ", " + *second + " " + *third + " " + *fourth, 0.0});
    } else if (pieces.size() == 4) {
        const auto country = nb_phone_country_code(pieces[0]);
        // The last piece is split in two, as in "+47 22 33 4455", so it needs at least two bytes.
        if (!country || pieces[3].size() < 2)
            return;
        const auto b = nb_phone_zero_group(pieces[1]);
        const auto c = nb_phone_zero_group(pieces[2]);
        if (b && c)
            split_last_group(*country, *b, *c, pieces[3], out);
    } else if (pieces.size() == 5) {
        const auto country = nb_phone_country_code(pieces[0]);
        if (!country)
            return;
        // "+47 22 33 44 55" gets two readings that differ in the comma: here it follows the
        // country code, below it follows the first group. Both use nb_phone_group on the same four
        // pieces, so they appear together or not at all.
        if (const auto groups = nb_phone_four_groups(std::span(pieces).subspan(1)))
            out.push_back({*country + ", " + *groups, 0.0});
        std::vector<std::string> words;
        for (std::size_t i = 1; i < 5; ++i) {
            auto group = nb_phone_group(pieces[i]);
            if (!group)
                return;
            words.push_back(std::move(*group));
        }
        out.push_back({*country + " " + words[0] + ", " + words[1] + " " + words[2] + " " + words[3], 0.0});
    }
}

} // namespace

std::optional<std::string> nb_phone_group(std::string_view group)
{
    if (auto words = nb_spell_cardinal(group))
        return words;
    // Reached only when the cardinal speller refuses the group. Two bytes starting with zero are
    // then read one by one, "05" as "null" and the word for 5.
    if (group.size() == 2 && group[0] == '0')
        if (const auto digit = nb_spell_digits(group.substr(1)))
            return "null " + *digit;
    return std::nullopt;
}

std::optional<std::string> nb_phone_zero_group(std::string_view group)
{
    if (auto words = nb_spell_cardinal(group))
        return words;
    if (!group.starts_with("0"))
        return std::nullopt;
    // One zero is taken off and the rest goes through nb_phone_group, which can itself take a zero
    // before a single digit. A refused "047" thus becomes "null" and the words of "47".
    if (const auto rest = nb_phone_group(group.substr(1)))
        return "null " + *rest;
    return std::nullopt;
}

std::optional<std::string> nb_phone_country_code(std::string_view code)
{
    if (!code.starts_with("+"))
        return std::nullopt;
    if (const auto words = nb_spell_cardinal(code.substr(1)))
        return "pluss " + *words;
    return std::nullopt;
}

std::optional<std::string> nb_phone_four_groups(std::span<const std::string_view> pieces)
{
    if (pieces.size() != 4)
        return std::nullopt;
    std::string out;
    for (const std::string_view piece : pieces) {
        const auto group = nb_phone_group(piece);
        // One piece that cannot be spelled discards the whole reading, so a partly read number
        // does not get out.
        if (!group)
            return std::nullopt;
        if (!out.empty())
            out += ' ';
        out += *group;
    }
    return out;
}

Readings nb_telephone_readings(std::string_view text)
{
    if (!std::all_of(text.begin(), text.end(), phone_byte))
        return {};
    Readings out;
    // The plus must be the first byte and the only one. The marks between the digits are dropped,
    // so "+47 22 33 44 55" is counted as ten digits, within the accepted 7 to 15.
    if (text.starts_with("+") && text.find('+', 1) == std::string_view::npos) {
        std::string digits;
        for (const char c : text.substr(1))
            if (is_ascii_digit(c))
                digits += c;
        if (digits.size() >= 7 && digits.size() <= 15)
            out.push_back({"pluss " + *nb_spell_digits(digits), 0.0});
    }
    const auto pieces = split_at(text, ' ');
    if (pieces.size() <= most_pieces) {
        if (auto groups = nb_phone_four_groups(pieces))
            out.push_back({std::move(*groups), 0.0});
        by_piece_count(pieces, out);
    }
    // Text with hyphens and no spaces is a single piece above, so "+47-22-33-4455" needs this cut
    // of its own.
    const auto parts = split_at(text, '-');
    if (parts.size() == 4 && parts[3].size() >= 2) {
        const auto country = nb_phone_country_code(parts[0]);
        const auto second = nb_phone_zero_group(parts[1]);
        const auto third = nb_phone_zero_group(parts[2]);
        if (country && second && third)
            split_last_group(*country, *second, *third, parts[3], out);
    }
    return out;
}

} // namespace tavro::normaliser::nb
