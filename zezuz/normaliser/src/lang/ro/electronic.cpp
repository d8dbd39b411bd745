// IP addresses, domain names, e-mail and web addresses, spelt out.

#include "lang/ro/readers.h"

#include "lang/ro/tables.h"
#include "text/split.h"

namespace tavro::normaliser::ro {
namespace {

constexpr std::size_t ip_parts = 4;
constexpr std::size_t longest_ip_part = 3;

// Needs four parts of one to three bytes, each read as a whole number. A part with a leading zero,
// such as "010", has no number words and drops the reading.
void add_ip(Words& out, std::string_view text)
{
    const auto parts = split_all(text, '.');
    if (parts.size() != ip_parts)
        return;
    std::string words;
    for (const std::string_view part : parts) {
        if (part.empty() || part.size() > longest_ip_part)
            return;
        const auto part_words = ro_number_words(part, masculine);
        if (!part_words)
            return;
        if (!words.empty())
            words += " punct ";
        words += *part_words;
    }
    out.push_back(std::move(words));
}

void add_domain(Words& out, std::string_view text)
{
    // Cuts at the first dot. Everything after it must be a known domain word and is kept as
    // written, while the name before it is spelt letter by letter.
    const std::size_t dot = text.find('.');
    if (dot == std::string_view::npos || !ro_is_domain_word(text.substr(dot + 1)))
        return;
    if (auto name = ro_spell_chars(text.substr(0, dot)))
        out.push_back(*name + " punct " + std::string(text.substr(dot + 1)));
}

void add_email(Words& out, std::string_view text)
{
    const std::size_t at = text.find('@');
    if (at == std::string_view::npos || at == 0)
        return;
    const std::string_view host = text.substr(at + 1);
    const std::size_t dot = host.find('.');
    if (dot == std::string_view::npos)
        return;
    const auto first = ro_spell_chars(host.substr(0, dot));
    const auto second = ro_spell_chars(host.substr(dot + 1));
    if (!first || !second)
        return;
    std::string user;
    // Going byte by byte is enough here, because a byte of a non-ASCII character is refused by
    // ro_spell_chars and ends the attempt.
    for (const char c : text.substr(0, at)) {
        std::string piece;
        if (c == '_') {
            piece = " linie jos ";
        } else if (c == '-') {
            piece = " liniuță ";
        } else if (c == '.') {
            piece = " punct ";
        } else if (auto spelt = ro_spell_chars(std::string_view(&c, 1))) {
            piece = std::move(*spelt);
        } else {
            return;
        }
        if (!user.empty())
            user.push_back(' ');
        user += piece;
    }
    out.push_back(user + " arond " + *first + " punct " + *second);
}

// Removes a listed prefix, then cuts the rest at "/" into a host and path segments, and the host
// at ":" into labels and a port. A part that cannot be spelt drops the reading for this prefix
// only; the next prefix is still tried.
void add_web(Words& out, std::string_view text)
{
    for (const auto& [written, spoken] : ro_url_prefixes()) {
        if (!text.starts_with(written))
            continue;
        const auto segments = split_all(text.substr(written.size()), '/');
        const auto host = split_all(segments[0], ':');
        if (host.size() > 2)
            continue;
        std::string words = spoken + " ";
        // The break below leaves only the loop over labels, so the flag carries the failure out to
        // the loop over prefixes.
        bool failed = false;
        std::string labels;
        for (const std::string_view label : split_all(host[0], '.')) {
            const auto spelt = ro_spell_chars(label);
            if (!spelt) {
                failed = true;
                break;
            }
            if (!labels.empty())
                labels += " punct ";
            labels += *spelt;
        }
        if (failed)
            continue;
        words += labels;
        if (host.size() == 2) {
            // A port must be present after the colon and be all digits. It is read digit by digit,
            // so leading zeros are allowed and its length has no limit.
            if (host[1].empty() || !all_ascii_digits(host[1]))
                continue;
            words += " două puncte";
            for (const char c : host[1]) {
                words.push_back(' ');
                words += ro_digit_word(static_cast<unsigned>(c - '0'));
            }
        }
        // Segment 0 was the host. An empty segment cannot be spelt, so an address with a trailing
        // slash or a double slash in its path gets no reading.
        for (std::size_t i = 1; i < segments.size() && !failed; ++i) {
            const auto spelt = ro_spell_chars(segments[i]);
            if (!spelt)
                failed = true;
            else
                words += " slash " + *spelt;
        }
        if (!failed)
            out.push_back(std::move(words));
    }
}

} // namespace

Words ro_electronic_readings(std::string_view text)
{
    return ro_readings_of<std::string>(text, {add_ip, add_domain, add_email, add_web});
}

} // namespace tavro::normaliser::ro
