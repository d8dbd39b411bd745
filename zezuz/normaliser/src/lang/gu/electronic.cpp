// Electronic addresses of one span (e-mail and web addresses, paths, IPv4
// addresses, domain and file names, formulas with subscript digits), and
// their spoken form: letter runs as written, digits and marks as words.

#include "lang/gu/gujarati.h"
#include "lang/common/code_points.h"
#include "tables/shared_rows.h"
#include "lang/common/spaces.h"
#include "text/ascii_chars.h"
#include "text/split.h"

#include <algorithm>

namespace tavro::normaliser::gu {
namespace {

// The weight of a web address after the first shared prefix.
constexpr std::int64_t first_web_prefix_weight = 3100000;

bool ascii_alnum(char32_t c)
{
    return is_ascii_letter(c) || (c >= U'0' && c <= U'9');
}

bool is_subscript(char32_t c)
{
    return c >= 0x2080 && c <= 0x2089;
}

bool address_char(char32_t c)
{
    return ascii_alnum(c) || (c >= gujarati_zero && c <= gujarati_zero + 9) || is_subscript(c);
}

bool all_of(std::u32string_view text, auto test)
{
    return std::all_of(text.begin(), text.end(), test);
}

bool windows_path(std::u32string_view t)
{
    return t.size() >= 3 && gu_utf8(t).size() >= 4 && is_ascii_letter(t[0]) && t[1] == U':' && t[2] == U'\\' &&
           all_of(t.substr(3), [](char32_t c) { return address_char(c) || gu_symbol_in_context(c, ctx_windows) || c == U' '; });
}

bool unix_char(char32_t c)
{
    return address_char(c) || gu_symbol_in_context(c, ctx_unix);
}

bool is_path(std::u32string_view t)
{
    if (windows_path(t))
        return true;
    if (t.size() > 1 && t[0] == U'/' && all_of(t.substr(1), unix_char))
        return true;
    const std::size_t slash = t.find(U'/');
    if (slash != std::u32string_view::npos && slash > 0 && t[0] != U'$' && all_of(t.substr(0, slash), unix_char) &&
        all_of(t.substr(slash + 1), unix_char))
        return true;
    return t.size() > 1 && t[0] == U'\\' && all_of(t.substr(1), [](char32_t c) {
               return address_char(c) || (gu_symbol_in_context(c, ctx_unix) && c != U'/') || c == U' ' || c == U'\\';
           });
}

bool is_ipv4(std::u32string_view t)
{
    const auto pieces = split_all(t, U'.');
    return pieces.size() == 4 && std::all_of(pieces.begin(), pieces.end(), [](std::u32string_view p) {
               return !p.empty() && p.size() <= 3 && all_of(p, [](char32_t c) { return c >= U'0' && c <= U'9'; });
           });
}

bool is_domain(std::u32string_view t)
{
    if (!t.empty() && t.back() == U'/')
        t.remove_suffix(1);
    const auto pieces = split_all(t, U'.');
    if (pieces.size() < 2)
        return false;
    for (std::u32string_view p : pieces)
        if (p.empty() || !all_of(p, [](char32_t c) { return ascii_alnum(c) || c == U'-'; }))
            return false;
    return pieces.back().size() >= 2 && all_of(pieces.back(), is_ascii_letter);
}

bool is_file_name(std::string_view span)
{
    if (span.find("..") == std::string_view::npos)
        return false;
    for (const auto& [extension, same] : gu_file_extensions().rows()) {
        if (span.size() <= extension.size() || !span.ends_with(extension))
            continue;
        const std::size_t dot = span.size() - extension.size() - 1;
        if (span[dot] != '.')
            continue;
        const std::u32string head = code_point_string(span.substr(0, dot));
        if (!head.empty() && all_of(head, [](char32_t c) { return ascii_alnum(c) || c == U'_' || c == U'-'; }))
            return true;
    }
    return false;
}

bool is_formula(std::u32string_view t)
{
    if (!std::any_of(t.begin(), t.end(), is_subscript))
        return false;
    if (!all_of(t, [](char32_t c) { return ascii_alnum(c) || is_subscript(c) || gu_symbol_in_context(c, ctx_chem); }))
        return false;
    if (t.back() == U')' && t.find(U'(') == std::u32string_view::npos)
        return false;
    bool flag = false;
    for (char32_t c : t) {
        if (gu_url_symbol_names().find(gu_utf8(std::u32string_view(&c, 1)))) {
            flag = true;
        } else if (gu_symbol_in_context(c, ctx_chem)) {
        } else if (!flag) {
            return false;
        } else if (!((c >= U'0' && c <= U'9') || is_subscript(c))) {
            return false;
        }
    }
    return flag;
}

void push_electronic(GuSink& out, std::int64_t weight, const std::string& fields)
{
    out.push(weight, class_electronic, [&] { return "electronic { " + fields + " }"; });
}

} // namespace

void gu_electronic_candidates(std::string_view span, GuSink& out)
{
    const std::u32string t = code_point_string(span);
    // An address holds a letter or a digit: marks alone ("///", "...") are none.
    if (!std::any_of(t.begin(), t.end(), address_char))
        return;
    // What each test needs before it is made: a mark of its kind, or a
    // domain's last piece of letters.
    const bool slash = t.find_first_of(U"/\\") != std::u32string::npos;
    const bool subscript = std::any_of(t.begin(), t.end(), is_subscript);
    const std::size_t dots = static_cast<std::size_t>(std::count(t.begin(), t.end(), U'.'));
    const std::u32string_view unslashed =
        !t.empty() && t.back() == U'/' ? std::u32string_view(t).substr(0, t.size() - 1) : std::u32string_view(t);
    const bool letter_end = unslashed.size() >= 2 && is_ascii_letter(unslashed.back()) &&
                            is_ascii_letter(unslashed[unslashed.size() - 2]);
    const bool words = out.text();
    const auto field = [&](std::string_view key, std::string_view value) {
        return words ? field_text(key, value) : std::string();
    };
    if (const std::size_t at = span.find('@'); at != std::string_view::npos) {
        const std::u32string local = code_point_string(span.substr(0, at));
        const std::u32string domain = code_point_string(span.substr(at + 1));
        if (!local.empty() && !domain.empty() &&
            all_of(local, [](char32_t c) { return ascii_alnum(c) || gu_symbol_in_context(c, ctx_email); }) &&
            all_of(domain, [](char32_t c) { return ascii_alnum(c) || c == U'-' || c == U'.'; }))
            push_electronic(out, 2100000,
                            field("username", span.substr(0, at)) + " " + field("domain", span.substr(at + 1)));
    }
    for (const UrlPrefix& row : url_prefixes()) {
        if (span.size() <= row.written.size() || !span.starts_with(row.written))
            continue;
        const std::string_view rest = span.substr(row.written.size());
        if (all_of(code_point_string(rest), [](char32_t c) { return address_char(c) || gu_symbol_in_context(c, ctx_url); }))
            push_electronic(out, first_web_prefix_weight + row.weight_over_first,
                            field("protocol", row.protocol_key) + " " + field("domain", rest));
    }
    if (slash && is_path(t))
        push_electronic(out, 2100000, field("path", span));
    if (dots == 3 && is_ipv4(t))
        push_electronic(out, 2100000, field("domain", span));
    if (dots >= 1 && letter_end && is_domain(t))
        push_electronic(out, 2200000, field("domain", span));
    if (dots >= 2 && is_file_name(span))
        push_electronic(out, 2200000, field("domain", span));
    if (subscript && is_formula(t))
        push_electronic(out, 2300000, field("fragment_id", span));
}

std::optional<std::string> gu_spell_electronic(std::string_view value, bool name_letters)
{
    std::vector<std::string> items;
    std::string pending;
    for (char32_t c : code_point_string(value)) {
        if (!name_letters && is_ascii_letter(c)) {
            pending += static_cast<char>(c);
            continue;
        }
        if (!pending.empty())
            items.push_back(std::move(pending));
        pending.clear();
        std::optional<std::string_view> item;
        const std::string written = gu_utf8(std::u32string_view(&c, 1));
        if (name_letters && is_ascii_letter(c))
            item = gu_latin_letter_name(c >= U'a' ? c - 32 : c);
        else if (auto digit = gu_digit(c))
            item = gu_digit_word(*digit);
        else if (auto subscript = gu_subscript_digits().find(written))
            item = subscript;
        else
            item = gu_electronic_symbol_names().find(written);
        if (!item)
            return std::nullopt;
        items.emplace_back(*item);
    }
    if (!pending.empty())
        items.push_back(std::move(pending));
    return join_with_spaces(items);
}

std::optional<std::string> gu_verbalize_electronic(const FieldList& fields)
{
    if (fields.empty())
        return std::nullopt;
    const auto plain = [](const TokenField& field) -> std::optional<std::string_view> {
        if (field.kind != TokenField::Kind::text || field.value.find('"') != std::string::npos)
            return std::nullopt;
        return std::string_view(field.value);
    };
    const auto first = plain(fields[0]);
    if (!first)
        return std::nullopt;
    const std::string_view key = fields[0].key;
    if (key == "path" || key == "domain")
        return fields.size() == 1 ? gu_spell_electronic(*first, false) : std::nullopt;
    if (key == "fragment_id")
        return fields.size() == 1 ? gu_spell_electronic(*first, true) : std::nullopt;
    if (key != "protocol" && key != "username")
        return std::nullopt;
    if (fields.size() != 2 || fields[1].key != "domain")
        return std::nullopt;
    const auto domain_value = plain(fields[1]);
    if (!domain_value)
        return std::nullopt;
    const auto domain = gu_spell_electronic(*domain_value, false);
    if (!domain)
        return std::nullopt;
    if (key == "protocol") {
        const auto protocol = gu_protocol_words().find(*first);
        if (!protocol)
            return std::nullopt;
        return std::string(*protocol) + " " + *domain;
    }
    const auto user = gu_spell_electronic(*first, false);
    if (!user)
        return std::nullopt;
    return *user + " એટ " + *domain;
}

} // namespace tavro::normaliser::gu
