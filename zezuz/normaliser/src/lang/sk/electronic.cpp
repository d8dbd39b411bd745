// Web and e-mail addresses, domain names, IPv4 addresses, dotted numbers
// and versions, dictated: letters as written, digits one by one, marks by
// their names.

#include "lang/sk/address_run.h"
#include "lang/sk/classes.h"
#include "lang/sk/tables.h"
#include "text/ascii_chars.h"
#include "text/split.h"

#include <algorithm>

namespace tavro::normaliser::sk {
namespace {

// Spells out addresses and dotted numbers so that they can be spoken. sk_electronic_readings tests
// the span against each shape in turn, and those that fit add a reading of weight 0.0, so a span
// may end up with more than one. Addresses go through spell_address_part with the set of marks
// allowed in that place, and numbers go through dotted_digit_words. sk_spells_address_char uses
// the same mark lookup, so its answer for a character agrees with what the speller accepts.
std::optional<std::string_view> mark_name(char c, std::string_view marks)
{
    if (marks.find(c) == std::string_view::npos)
        return std::nullopt;
    return sk_lookup(sk_address_mark_rows(), std::string_view(&c, 1));
}

// Letters are copied as they stand and run together, while digits and marks get a space on both
// sides so that their names do not merge with the letters. One character outside the allowed set
// refuses the whole part, as does an empty part.
std::optional<std::string> spell_address_part(std::string_view text, std::string_view marks)
{
    if (text.empty())
        return std::nullopt;
    std::string out;
    for (char c : text) {
        if (is_ascii_letter(c)) {
            out += c;
        } else if (is_ascii_digit(c)) {
            out += " " + std::string(*sk_digit_words(std::string_view(&c, 1))) + " ";
        } else if (const auto name = mark_name(c, marks)) {
            out += " " + std::string(*name) + " ";
        } else {
            return std::nullopt;
        }
    }
    // The loop has run to its end by now, so proposing and reading accept the same texts.
    return sk_recognise_only() ? std::string() : out;
}

// Splits at the last full stop. What follows has to be at least two letters, which keeps decimals
// such as "1.5" out, and an empty label, as left by two full stops in a row, is refused.
bool is_domain(std::string_view text)
{
    const std::size_t last = text.rfind('.');
    if (last == std::string_view::npos)
        return false;
    const std::string_view top = text.substr(last + 1);
    if (top.size() < 2 || !std::all_of(top.begin(), top.end(), is_ascii_letter))
        return false;
    for (std::string_view label : split_all(text.substr(0, last), '.'))
        if (label.empty() || !std::all_of(label.begin(), label.end(),
                                          [](char c) { return is_ascii_letter(c) || is_ascii_digit(c) || c == '-'; }))
            return false;
    return true;
}

// Reads pieces digit by digit with "bodka" between them. The minimum lets each caller say how many
// pieces make its shape: two for a version, three or four for plain dotted numbers.
std::optional<std::string> dotted_digit_words(std::string_view text, std::size_t minimum)
{
    const auto pieces = split_all(text, '.');
    if (pieces.size() < minimum)
        return std::nullopt;
    std::string out;
    for (std::string_view piece : pieces) {
        const auto words = sk_digit_words(piece);
        if (!words)
            return std::nullopt;
        out += (out.empty() ? "" : " bodka ") + *words;
    }
    return sk_recognise_only() ? std::string() : out;
}

bool is_octet(std::string_view piece)
{
    // These tests have to run before std::stoi, which throws on text without digits and on values
    // out of range. A lone "0" is an octet, "01" is not.
    if (piece.empty() || piece.size() > 3 || !is_ascii_digits(piece) || (piece[0] == '0' && piece.size() > 1))
        return false;
    return std::stoi(std::string(piece)) <= 255;
}

// "1.000.000" and "24.12.2023" belong to the numbers and the dates.
bool grouped_or_date(const std::vector<std::string_view>& p)
{
    // Indexes three pieces and the first byte of the first, so the caller checks the count and the
    // digits beforehand. "1.2.3" is neither kind: its second piece is too short for a group and
    // its third too short for a year.
    const bool grouped = p[0].size() <= 3 && p[0][0] != '0' && p[1].size() == 3 && p[2].size() == 3;
    const bool date = p[0].size() <= 2 && p[1].size() <= 2 && p[2].size() >= 2 && p[2].size() <= 4;
    return grouped || date;
}

// "5.3.2020", "05.03.20": three numbers apart by full stops, shaped as a date.
bool dotted_date(std::string_view text)
{
    const auto pieces = split_all(text, '.', 4);
    return pieces.size() == 3 && std::all_of(pieces.begin(), pieces.end(), is_ascii_digits) &&
           pieces[0].size() <= 2 && pieces[1].size() <= 2 && pieces[2].size() >= 2 && pieces[2].size() <= 4;
}

void web_address(Alternatives& list, std::string_view text, std::string_view prefix, std::string_view spoken)
{
    // A full stop that ends the span ends the sentence, not the address.
    if (!text.starts_with(prefix) || text.ends_with('.'))
        return;
    // The prefix is spoken from the fixed text and only the remainder is spelled. A span that is
    // nothing but the prefix gets no reading, because spell_address_part refuses an empty part.
    if (const auto rest = spell_address_part(text.substr(prefix.size()), sk_url_marks))
        add_alternative(list, 0.0, [&] { return std::string(spoken) + *rest; });
}

} // namespace

bool sk_spells_address_char(char32_t c, std::string_view marks)
{
    // The range test has to come before the cast: U+012E cut down to one byte would become 0x2E, a
    // full stop, and pass as a mark.
    return is_ascii_alnum(c) || (c < 0x80 && mark_name(static_cast<char>(c), marks).has_value());
}

Alternatives sk_electronic_readings(std::string_view text)
{
    Alternatives list;
    web_address(list, text, "https://", "h t t p s dvojbodka lomka lomka ");
    if (!text.starts_with("https://"))
        web_address(list, text, "http://", "h t t p dvojbodka lomka lomka ");
    web_address(list, text, "www.", "w w w bodka ");
    const std::size_t at = text.find('@');
    // The npos test comes first because npos + 1 wraps to 0, and the whole text would then be
    // tested as a domain. A second "@" lands in the domain part and is refused there.
    if (at != std::string_view::npos && is_domain(text.substr(at + 1))) {
        const auto user = spell_address_part(text.substr(0, at), sk_email_user_marks);
        const auto domain = spell_address_part(text.substr(at + 1), sk_domain_marks);
        if (user && domain)
            add_alternative(list, 0.0, [&] { return *user + " zavináč " + *domain; });
    }
    if (is_domain(text))
        if (const auto domain = spell_address_part(text, sk_domain_marks))
            add_alternative(list, 0.0, [&] { return *domain; });
    const auto pieces = split_all(text, '.', 4);
    // Four octets are read as an address. Three numbers are read here only if they look like
    // neither grouped thousands nor a date, and the count is tested first because grouped_or_date
    // indexes the pieces.
    if (pieces.size() == 4 && std::all_of(pieces.begin(), pieces.end(), is_octet)) {
        if (const auto words = dotted_digit_words(text, 4))
            add_alternative(list, 0.0, [&] { return *words; });
    } else if (pieces.size() == 3 && std::all_of(pieces.begin(), pieces.end(), is_ascii_digits) &&
               !grouped_or_date(pieces)) {
        if (const auto words = dotted_digit_words(text, 3))
            add_alternative(list, 0.0, [&] { return *words; });
    }
    // At least two pieces are needed, so "v1.2" is a version and "v2" is not. A space after the
    // letter stays in the first piece, which is then no run of digits.
    if (text.starts_with('v') || text.starts_with('V'))
        if (const auto words = dotted_digit_words(text.substr(1), 2))
            add_alternative(list, 0.0, [&] { return "verzia " + *words; });
    // A product's name before its version ("Android 4.4"): a capitalised
    // word, so that "a 0.5" and "Predaj 5.000" keep their numbers, and a
    // version that is no date, so that "Je 5.3.2020." keeps its date.
    const std::size_t space = text.find(' ');
    if (space != std::string_view::npos && space >= 2 && text[0] >= 'A' && text[0] <= 'Z' &&
        std::all_of(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(space), is_ascii_letter) &&
        !sk_grouped_number_words(text.substr(space + 1), sk_group_separators) &&
        !dotted_date(text.substr(space + 1)))
        if (const auto words = dotted_digit_words(text.substr(space + 1), 2))
            add_alternative(list, 0.0, [&] { return std::string(text.substr(0, space)) + " " + *words; });
    return list;
}

} // namespace tavro::normaliser::sk
