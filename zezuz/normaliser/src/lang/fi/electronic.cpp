#include "lang/fi/electronic.h"

#include "lang/fi/clock.h"
#include "lang/fi/dates.h"
#include "lang/fi/number_words.h"
#include "lang/fi/tables.h"
#include "lang/fi/text_parts.h"
#include "text/ascii_chars.h"
#include "text/split.h"

#include <vector>

namespace tavro::normaliser::fi {
namespace {

std::optional<std::string> read_name_and_domain(std::string_view text)
{
    const std::size_t at = text.find('.');
    if (at == std::string_view::npos)
        return std::nullopt;
    const std::string_view before = text.substr(0, at);
    const std::string_view after = text.substr(at + 1);
    if (!is_ascii_word(before) || after.size() < 2 || !is_ascii_word(after))
        return std::nullopt;
    return std::string(before) + " piste " + std::string(after);
}

// "iOS 17.2". A word before a time or a date ("klo 14.30", "oli 5.6.2023")
// is no name of a version: the time or date keeps its own reading.
std::optional<std::string> read_name_and_version(std::string_view text)
{
    const std::size_t at = text.find(' ');
    if (at == std::string_view::npos || !is_ascii_word(text.substr(0, at)))
        return std::nullopt;
    const std::string_view rest = text.substr(at + 1);
    if (fi_spell_time_expression(rest) || fi_spell_date(rest))
        return std::nullopt;
    const auto version = fi_spell_dotted_numbers(rest, 2);
    return version ? std::optional<std::string>(std::string(text.substr(0, at)) + " " + *version) : std::nullopt;
}

std::optional<std::string> read_web_address(std::string_view text)
{
    for (const FiPair& prefix : fi_address_prefixes()) {
        if (!text.starts_with(prefix.written))
            continue;
        const auto rest = fi_spell_address_chars(text.substr(prefix.written.size()));
        return rest ? std::optional<std::string>(prefix.words + " " + *rest) : std::nullopt;
    }
    return std::nullopt;
}

std::optional<std::string> read_mail_address(std::string_view text)
{
    const std::size_t at = text.find('@');
    if (at == std::string_view::npos)
        return std::nullopt;
    const std::string_view local = text.substr(0, at);
    const std::string_view host = text.substr(at + 1);
    const std::size_t stop = host.rfind('.');
    if (stop == std::string_view::npos)
        return std::nullopt;
    const std::string_view domain = host.substr(0, stop);
    const std::string_view ending = host.substr(stop + 1);
    if (ending.size() < 2 || !is_ascii_word(ending) || fi_has_non_address_char(local) || fi_has_non_address_char(domain))
        return std::nullopt;
    const auto local_words = fi_spell_address_chars(local);
    const auto domain_words = fi_spell_address_chars(domain);
    if (!local_words || !domain_words)
        return std::nullopt;
    return *local_words + " miuku mauku " + *domain_words + " piste " + std::string(ending);
}

} // namespace

bool fi_has_non_address_char(std::string_view text)
{
    for (char c : text)
        if (!is_ascii_letter(c) && !is_ascii_digit(c) && c != '+' && c != '-' && c != '.' && c != '_')
            return true;
    return false;
}

std::optional<std::string> fi_spell_address_chars(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    std::string out;
    for (char c : text) {
        if (!out.empty())
            out += ' ';
        if (is_ascii_digit(c)) {
            out += fi_digit_words()[static_cast<std::size_t>(c - '0')];
        } else if (is_ascii_letter(c)) {
            out += c;
        } else if (const auto words = fi_pair_words(fi_address_symbols(), std::string_view(&c, 1))) {
            out += *words;
        } else {
            return std::nullopt;
        }
    }
    return out;
}

std::optional<std::string> fi_spell_dotted_numbers(std::string_view text, std::size_t least)
{
    const std::vector<std::string_view> parts = split_all(text, '.');
    if (parts.size() < least)
        return std::nullopt;
    std::string out;
    for (std::string_view part : parts) {
        const auto spelled = part.size() <= 4 && is_ascii_digits(part) ? fi_spell_cardinal(part) : std::nullopt;
        if (!spelled)
            return std::nullopt;
        out += out.empty() ? spelled->words : " piste " + spelled->words;
    }
    return out;
}

std::optional<std::string> fi_spell_electronic(std::string_view text)
{
    if (auto name = read_name_and_domain(text))
        return name;
    if (auto dotted = fi_spell_dotted_numbers(text, 3))
        return dotted;
    if ((text.starts_with('V') || text.starts_with('v')))
        if (auto version = fi_spell_dotted_numbers(text.substr(1), 2))
            return "versio " + *version;
    if (auto named = read_name_and_version(text))
        return named;
    if (auto web = read_web_address(text))
        return web;
    return read_mail_address(text);
}

} // namespace tavro::normaliser::fi
