#include "lang/id/electronic.h"

#include "lang/id/number.h"
#include "lang/id/tables.h"
#include "lang/id/text_parts.h"
#include "text/split.h"
#include "text/unicode_classes.h"
#include "text/utf8.h"
#include "lang/common/spaces.h"

#include <array>
#include <vector>

namespace tavro::normaliser::id {
namespace {

constexpr double electronic_cost = 1.11;
constexpr std::size_t longest_port = 5;
constexpr std::array<std::string_view, 5> web_prefixes{"https://www.", "http://www.", "https://", "http://", "www."};

bool is_ascii_alphanumeric(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool is_label(std::string_view label)
{
    if (label.empty())
        return false;
    for (char c : label)
        if (!is_ascii_alphanumeric(c) && c != '-' && c != '_')
            return false;
    return true;
}

bool is_path_segment(std::string_view segment)
{
    for (char c : segment)
        if (!is_ascii_alphanumeric(c) && std::string_view("-_.?=&+~#%").find(c) == std::string_view::npos)
            return false;
    return true;
}

bool is_user(std::string_view user)
{
    if (user.empty())
        return false;
    for (char c : user)
        if (!is_ascii_alphanumeric(c) && std::string_view("+-._~").find(c) == std::string_view::npos)
            return false;
    return true;
}

std::string electronic_text(std::string_view first_key, std::string_view first, std::string_view domain)
{
    std::string out = "electronic { ";
    if (!first_key.empty())
        out += id_field(first_key, first) + " ";
    return out + id_field("domain", domain) + " preserve_order: true }";
}

} // namespace

bool id_is_web_address(std::string_view text, bool require_dot)
{
    if (require_dot && text.find('.') == std::string_view::npos)
        return false;
    const std::size_t slash = text.find('/');
    std::string_view host = text.substr(0, slash);
    if (slash != std::string_view::npos)
        for (std::string_view segment : split_all(text.substr(slash + 1), "/"))
            if (!is_path_segment(segment))
                return false;
    if (const std::size_t colon = host.find(':'); colon != std::string_view::npos) {
        const std::string_view port = host.substr(colon + 1);
        if (!port.empty() && (!is_ascii_digits(port) || port.size() > longest_port))
            return false;
        host = host.substr(0, colon);
    }
    const std::vector<std::string_view> labels = split_all(host, ".");
    for (std::string_view label : labels)
        if (!is_label(label))
            return false;
    return labels.size() >= 2 || !require_dot;
}

std::string id_spell_electronic(std::string_view text, SpellMode mode)
{
    std::vector<std::string> words;
    bool letter_run = false;
    for (std::size_t at = 0; at < text.size();) {
        const std::string_view rest = text.substr(at);
        bool matched = false;
        if (mode == SpellMode::domain)
            for (const IdPair& ending : id_domain_words()) {
                if (!rest.starts_with(ending.written))
                    continue;
                const std::string_view after = rest.substr(ending.written.size());
                if (after.empty() || after.front() == ':' || after.front() == '.' || after.front() == '/') {
                    words.push_back(ending.spoken);
                    at += ending.written.size();
                    matched = true;
                    break;
                }
            }
        if (matched) {
            letter_run = false;
            continue;
        }
        std::size_t length = 0;
        const char32_t c = decode_at(text, at, length);
        const std::string_view character = text.substr(at, length);
        at += length;
        for (const IdPair& symbol : id_symbol_words())
            if (symbol.written == character) {
                words.push_back(symbol.spoken);
                matched = true;
                break;
            }
        if (matched || (c >= '0' && c <= '9')) {
            if (!matched)
                words.push_back(*id_spell_digits(character));
            letter_run = false;
            continue;
        }
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= 0x80 && is_alphabetic(c));
        if (mode != SpellMode::protocol && letter && letter_run) {
            words.back() += character;
            continue;
        }
        words.emplace_back(character);
        letter_run = mode != SpellMode::protocol && letter;
    }
    return join_with_spaces(words);
}

void id_read_electronic(std::string_view span, IdEmitter& out)
{
    if (const std::size_t at = span.find('@'); at != std::string_view::npos) {
        const std::string_view user = span.substr(0, at);
        const std::string_view domain = span.substr(at + 1);
        if (is_user(user) && id_is_web_address(domain, true)) {
            out.push(electronic_cost, reading::electronic,
                     [user, domain] { return electronic_text("username", user, domain); });
            return;
        }
    }
    for (std::string_view prefix : web_prefixes)
        if (span.starts_with(prefix) && id_is_web_address(span.substr(prefix.size()), false)) {
            out.push(electronic_cost, reading::electronic, [prefix, rest = span.substr(prefix.size())] {
                return electronic_text("protocol", prefix, rest);
            });
            return;
        }
    std::string_view host = span.substr(0, span.find('/'));
    host = host.substr(0, host.find(':'));
    const std::vector<std::string_view> labels = split_all(host, ".");
    if (labels.size() < 2)
        return;
    for (std::string_view label : labels)
        if (!is_label(label))
            return;
    if (id_is_domain_ending("." + std::string(labels.back())) && id_is_web_address(span, true))
        out.push(electronic_cost, reading::electronic, [span] { return electronic_text({}, {}, span); });
}

} // namespace tavro::normaliser::id
