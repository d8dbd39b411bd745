#include "lang/tl/contacts.h"

#include "lang/common/field_text.h"
#include "lang/common/one_space.h"
#include "lang/tl/graph_utils.h"
#include "lang/tl/tables.h"
#include "tag/fields.h"
#include "text/ascii_chars.h"

#include <array>

namespace tavro::normaliser::tl {
namespace {

constexpr std::array<std::string_view, 5> address_prefixes{"https://www.", "http://www.", "https://", "http://",
                                                           "www."};
constexpr std::size_t structured_digits = 7;
constexpr std::size_t mobile_digits = 11;
constexpr std::size_t least_free_digits = 7;
constexpr std::size_t most_free_digits = 15;

bool is_letter_or_digit(char c) { return is_ascii_digit(c) || is_ascii_letter(c); }

template <class Test>
bool all_of(std::string_view text, Test test)
{
    for (const char c : text)
        if (!test(c))
            return false;
    return true;
}

bool is_path_char(char c) { return is_letter_or_digit(c) || std::string_view(".-_:~#+=?&%").find(c) != std::string_view::npos; }
bool is_user_char(char c) { return is_path_char(c) || c == '/'; }
bool is_label_char(char c) { return is_letter_or_digit(c) || c == '-' || c == '_'; }

// The parts of text between separators, empty ones included.
template <typename Visit>
bool each_part(std::string_view text, char separator, Visit visit)
{
    std::size_t from = 0;
    while (true) {
        const std::size_t at = text.find(separator, from);
        const std::string_view part = text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from);
        if (!visit(part))
            return false;
        if (at == std::string_view::npos)
            return true;
        from = at + 1;
    }
}

bool known_ending(std::string_view host)
{
    const std::string_view label = host.substr(host.rfind('.') + 1);
    for (const auto& [ending, spoken] : tl_domain_endings())
        if (std::string_view(ending).substr(1) == label)
            return true;
    return false;
}

std::string digits_of(std::string_view text)
{
    std::string digits;
    for (const char c : text)
        if (is_ascii_digit(c))
            digits += c;
    return digits;
}

// Groups of digits apart by single spaces, hyphens or points.
bool digit_groups(std::string_view text)
{
    if (text.empty())
        return false;
    return each_part(text, ' ', [](std::string_view spaced) {
        return each_part(spaced, '-', [](std::string_view hyphened) {
            return each_part(hyphened, '.', [](std::string_view group) { return !group.empty() && all_of(group, is_ascii_digit); });
        });
    });
}

std::optional<std::string> structured_telephone(std::string_view span)
{
    std::optional<std::string> country;
    std::string_view rest = span;
    if (span.starts_with('+')) {
        const std::size_t separator = span.find_first_of("- ");
        if (separator == std::string_view::npos)
            return std::nullopt;
        const std::string_view code = span.substr(1, separator - 1);
        if (code.empty() || code.size() > 3 || !all_of(code, is_ascii_digit))
            return std::nullopt;
        rest = span.substr(separator + 1);
        if (rest.empty())
            return std::nullopt;
        country = tl_say_digits(code);
    } else if (!span.starts_with('0') && !span.starts_with("(0")) {
        return std::nullopt;
    }
    std::string_view local = rest;
    if (rest.starts_with('(')) {
        const std::size_t close = rest.find(')');
        if (close == std::string_view::npos || close == 1 || !all_of(rest.substr(1, close - 1), is_ascii_digit))
            return std::nullopt;
        local = rest.substr(close + 1);
        local = drop_one_leading_space(local);
    }
    const std::string digits = digits_of(rest);
    // A local number of seven digits, a mobile number from 09 of eleven, a
    // landline with its bracketed area code, or a mobile number from 9 after
    // the country code, each of ten.
    const bool mobile = country ? digits.size() == mobile_digits - 1 && digits.starts_with('9')
                                : digits.size() == mobile_digits && digits.starts_with("09");
    const bool with_area = !country && rest.starts_with("(0") && digits.size() == mobile_digits - 1;
    if (!digit_groups(local) || (digits.size() != structured_digits && !mobile && !with_area))
        return std::nullopt;
    std::string fields;
    if (country)
        fields = field_text("country_code", "plus " + *country) + " ";
    fields += field_text("number_part", *tl_say_digits(digits)) + " preserve_order: true";
    return "telephone { " + fields + " }";
}

std::optional<std::string> free_telephone(std::string_view span)
{
    // A number ends with a digit or a bracket: a full stop or hyphen after it
    // belongs to the sentence.
    if (!span.starts_with('+') || span.size() < 2 || (!is_ascii_digit(span.back()) && span.back() != ')'))
        return std::nullopt;
    for (const char c : span.substr(1))
        if (!is_ascii_digit(c) && std::string_view(" ()-.").find(c) == std::string_view::npos)
            return std::nullopt;
    const std::string digits = digits_of(span);
    if (digits.size() < least_free_digits || digits.size() > most_free_digits)
        return std::nullopt;
    return name_field("dagdag " + *tl_say_digits(digits));
}

} // namespace

bool tl_is_address(std::string_view text, bool dot_required)
{
    const std::size_t slash = text.find('/');
    const std::string_view host_and_port = text.substr(0, slash);
    const std::size_t colon = host_and_port.find(':');
    const std::string_view host = host_and_port.substr(0, colon);
    if (dot_required && host.find('.') == std::string_view::npos)
        return false;
    if (!each_part(host, '.', [](std::string_view label) { return !label.empty() && all_of(label, is_label_char); }))
        return false;
    if (colon != std::string_view::npos) {
        const std::string_view port = host_and_port.substr(colon + 1);
        if (port.empty() || port.size() > 5 || !all_of(port, is_ascii_digit))
            return false;
    }
    if (slash == std::string_view::npos)
        return true;
    return each_part(text.substr(slash + 1), '/', [](std::string_view segment) {
        if (segment.empty())
            return true;
        const char last = segment.back();
        return all_of(segment, is_path_char) && (is_letter_or_digit(last) || last == '=' || last == '_');
    });
}

std::optional<std::string> tl_electronic_text(std::string_view span)
{
    if (const std::size_t at = span.find('@'); at != std::string_view::npos) {
        const std::string_view user = span.substr(0, at);
        const std::string_view domain = span.substr(at + 1);
        if (user.empty() || !all_of(user, is_user_char) || !tl_is_address(domain, true))
            return std::nullopt;
        return "electronic { " + field_text("username", user) + " " + field_text("domain", domain) + " preserve_order: true }";
    }
    for (const std::string_view prefix : address_prefixes)
        if (span.starts_with(prefix)) {
            const std::string_view rest = span.substr(prefix.size());
            if (!tl_is_address(rest, false))
                return std::nullopt;
            return "electronic { " + field_text("protocol", prefix) + " " + field_text("domain", rest) + " preserve_order: true }";
        }
    if (!tl_is_address(span, true) || !known_ending(span.substr(0, span.find_first_of(":/"))))
        return std::nullopt;
    return "electronic { " + field_text("domain", span) + " preserve_order: true }";
}

std::vector<std::string> tl_telephone_texts(std::string_view span)
{
    std::vector<std::string> texts;
    if (auto structured = structured_telephone(span))
        texts.push_back(std::move(*structured));
    if (auto free = free_telephone(span))
        texts.push_back(std::move(*free));
    return texts;
}

} // namespace tavro::normaliser::tl
