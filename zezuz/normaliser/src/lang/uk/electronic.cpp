// E-mail and web addresses, domain names, IP addresses and version
// numbers, spelled character by character.

#include "lang/uk/number_words.h"
#include "lang/uk/readers.h"
#include "text/ascii_chars.h"
#include "text/split.h"

#include <vector>

namespace tavro::normaliser::uk {
namespace {

bool all_ascii_letters(std::string_view text)
{
    if (text.empty())
        return false;
    for (char c : text)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
            return false;
    return true;
}

// The rank is added to uk_electronic_weight: 0 where the last label has a word of its own, 1 where
// it is spelled.
struct DomainReading {
    std::string text;
    std::int32_t rank = 0;
};

// Splits at the last full stop, since the final label decides whether the text is a domain at all.
// The labels before it are spelled one by one, and an empty label, as in "a..ua", refuses the
// whole because uk_spell_chars gives nothing for empty text.
std::optional<DomainReading> read_domain(std::string_view text)
{
    const std::size_t dot = text.rfind('.');
    if (dot == std::string_view::npos || dot == 0)
        return std::nullopt;
    const std::string_view top = text.substr(dot + 1);
    const auto rank = uk_top_level_rank(top);
    if (!rank)
        return std::nullopt;
    std::string out;
    for (std::string_view label : split_all(text.substr(0, dot), '.')) {
        const auto words = uk_spell_chars(label, uk_domain_label_marks);
        if (!words)
            return std::nullopt;
        out += *words + " крапка ";
    }
    // Both dereferences rest on uk_top_level_rank: it returns 0 only after finding this table
    // word, and 1 only after spelling the same letters. A change to its conditions must keep that
    // true.
    if (*rank == 0)
        out += *uk_lookup(uk_top_level_word_rows(), top);
    else
        out += *uk_spell_chars(top, "");
    return DomainReading{out, *rank};
}

// Spells each part digit by digit, so "3.11" has "one one" after the full stop, not "eleven". The
// parts must not be empty, which dotted_digits ensures, as the result of uk_spell_chars is
// dereferenced unchecked.
std::optional<std::string> spelled_parts(std::span<const std::string_view> parts)
{
    std::string out;
    for (std::string_view part : parts) {
        if (!is_ascii_digits(part))
            return std::nullopt;
        if (!out.empty())
            out += " крапка ";
        out += *uk_spell_chars(part, "");
    }
    return out;
}

// The parts of a version: digits between full stops. Any other text, a
// run of full stops too, has none, and is not split at each full stop.
std::vector<std::string_view> dotted_digits(std::string_view text)
{
    if (text.empty() || text.find_first_not_of("0123456789.") != std::string_view::npos || text.front() == '.' ||
        text.back() == '.' || text.find("..") != std::string_view::npos)
        return {};
    return split_all(text, '.');
}

// A version written without "v" is refused where it looks like a grouped
// number or a date.
bool looks_like_number_or_date(std::span<const std::string_view> parts)
{
    // Needs at least one part, and a first part that is not empty. "1.234.567" is refused as
    // grouped and "12.05.2024" as a date, while "1.2.3" passes, its last part being too short for
    // either. "2024.05.12" passes too, because a first part of four digits settles the matter at
    // once.
    if (parts[0].size() > 3)
        return false;
    bool grouped = parts[0].front() != '0';
    for (std::size_t k = 1; k < parts.size(); ++k)
        grouped = grouped && parts[k].size() == 3;
    const bool date = parts.size() == 3 && parts[0].size() <= 2 && parts[1].size() <= 2 &&
                      (parts[2].size() == 2 || parts[2].size() == 4);
    return grouped || date;
}

} // namespace

// Two or three ASCII letters are accepted; the result is the rank that read_domain adds to the
// weight.
std::optional<std::int32_t> uk_top_level_rank(std::string_view top)
{
    if (top.size() < 2 || top.size() > 3 || !all_ascii_letters(top))
        return std::nullopt;
    if (uk_lookup(uk_top_level_word_rows(), top))
        return 0;
    // Every three-letter domain read has its word in the table.
    if (top.size() == 3 || !uk_spell_chars(top, ""))
        return std::nullopt;
    return 1;
}

// Digits and named letters need no permission; any other character is read only if the caller
// lists it in allowed and the symbol table names it. The row number in the number table must equal
// the digit's value.
std::optional<std::string_view> uk_spelled_char(char c, std::string_view allowed)
{
    if (c >= '0' && c <= '9')
        return uk_number_word_rows().at(static_cast<std::size_t>(c - '0')).at(1);
    if (const auto letter = uk_letter_name(c))
        return letter;
    if (allowed.find(c) != std::string_view::npos)
        return uk_lookup(uk_symbol_name_rows(), std::string_view(&c, 1));
    return std::nullopt;
}

// All or nothing: one character without a name refuses the whole text, so no partial spelling
// reaches a reading.
std::optional<std::string> uk_spell_chars(std::string_view text, std::string_view allowed)
{
    if (text.empty())
        return std::nullopt;
    std::string out;
    for (char c : text) {
        const auto word = uk_spelled_char(c, allowed);
        if (!word)
            return std::nullopt;
        if (!out.empty())
            out += ' ';
        out += *word;
    }
    return out;
}

void uk_electronic_readings(std::string_view text, WeightedTexts& out)
{
    if (const std::size_t at = text.find('@'); at != std::string_view::npos) {
        const auto user = uk_spell_chars(text.substr(0, at), ".-_+");
        const auto domain = read_domain(text.substr(at + 1));
        if (user && domain)
            out.push_back({*user + " собака " + domain->text, uk_electronic_weight + domain->rank});
    }
    // Here the rest is spelled as it stands, with no domain check, so paths are open to it as far
    // as uk_web_address_marks allows. A prefix with nothing after it gives no reading.
    for (const TsvRow& prefix : uk_url_prefix_rows())
        if (prefix.size() == 2 && text.starts_with(prefix[0]))
            if (const auto rest = uk_spell_chars(text.substr(prefix[0].size()), uk_web_address_marks))
                out.push_back({prefix[1] + " " + *rest, uk_electronic_weight});
    if (const auto domain = read_domain(text))
        out.push_back({domain->text, uk_electronic_weight + domain->rank});
    if (const auto parts = split_all(text, '.', 4); parts.size() == 4) {
        std::string words;
        bool ok = true;
        for (std::string_view part : parts) {
            // The order of the tests matters: length and digits are checked before std::stoi,
            // which would throw on other text or on a number too large. "255" fits, "256" does
            // not.
            const bool fits = part.size() <= 3 && is_ascii_digits(part) && std::stoi(std::string(part)) <= 255;
            const auto number = fits ? uk_cardinal_words(part) : std::nullopt;
            if (!number) {
                ok = false;
                break;
            }
            words += (words.empty() ? "" : " крапка ") + *number;
        }
        if (ok)
            out.push_back({words, uk_electronic_weight});
    }
    // The name is kept as written and only the version is spelled. A second space lands in the
    // version text, which dotted_digits then refuses.
    if (const std::size_t space = text.find(' '); space != std::string_view::npos) {
        const std::string_view name = text.substr(0, space);
        const auto parts = dotted_digits(text.substr(space + 1));
        if (all_ascii_letters(name) && parts.size() >= 2)
            if (const auto version = spelled_parts(parts))
                out.push_back({std::string(name) + " " + *version, uk_electronic_weight});
    }
    std::string_view rest = text;
    std::string prefix;
    if (rest.starts_with('v') || rest.starts_with('V')) {
        prefix = "версія ";
        rest.remove_prefix(1);
    }
    const auto parts = dotted_digits(rest);
    // The "v" lowers the bar: "v1.5" is a version with two parts, while a bare "1.5" is left
    // alone. It also lifts the number-or-date check below, so "v12.05.2024" is still a version.
    if (parts.size() < (prefix.empty() ? 3U : 2U))
        return;
    const auto version = spelled_parts(parts);
    if (version && (!prefix.empty() || !looks_like_number_or_date(parts)))
        out.push_back({prefix + *version, uk_electronic_weight});
}

} // namespace tavro::normaliser::uk
