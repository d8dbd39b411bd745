/*
 * Small text helpers for the Tamil readers: digit tests that decode UTF-8 code by code point, and
 * splits and trims that copy nothing. The views returned point into the caller's text, which must
 * outlive them.
 */
#include "lang/ta/text.h"

#include "text/utf8.h"

namespace tavro::normaliser::ta {

char32_t first_char(std::string_view text)
{
    char32_t c = 0;
    Chars chars(text);
    return chars.next(c) ? c : 0;
}

std::string_view drop_last_char(std::string_view text)
{
    // Cuts where the last code point starts, so a multi-byte Tamil character is removed whole.
    return text.empty() ? text : text.substr(0, zezuz::utf8::start_before(text, text.size()));
}

bool all_digits(std::string_view text)
{
    Chars chars(text);
    for (char32_t c = 0; chars.next(c);)
        if (!is_digit(c))
            return false;
    return true;
}

bool has_digit(std::string_view text)
{
    Chars chars(text);
    for (char32_t c = 0; chars.next(c);)
        if (is_digit(c))
            return true;
    return false;
}

std::optional<Split> split_first(std::string_view text, std::string_view sep)
{
    const std::size_t at = text.find(sep);
    if (at == std::string_view::npos)
        return std::nullopt;
    return Split{text.substr(0, at), text.substr(at + sep.size())};
}

std::optional<Split> split_range(std::string_view text)
{
    // The order of separators decides, not their position in the text: "1-2 - 3" splits into "1-2"
    // and "3", because the spaced hyphen is tried before the bare one.
    for (std::string_view sep : {std::string_view(" - "), std::string_view(" \u2013 "), std::string_view("-"),
                                 std::string_view("\u2013")})
        if (auto split = split_first(text, sep))
            return split;
    return std::nullopt;
}

std::string_view strip_prefix(std::string_view text, std::string_view prefix)
{
    return text.starts_with(prefix) ? text.substr(prefix.size()) : text;
}

std::string_view strip_suffix(std::string_view text, std::string_view suffix)
{
    return text.ends_with(suffix) ? text.substr(0, text.size() - suffix.size()) : text;
}

} // namespace tavro::normaliser::ta
