/*
 * Parses digits into an integer and trims whitespace by narrowing the caller's view, so a trimmed
 * result lives only as long as that text.
 */
#include "lang/ru/unsigned_number.h"

#include "lang/common/last_code_point.h"
#include "lang/ru/chars.h"
#include "text/ascii_chars.h"
#include "text/utf8.h"

#include <charconv>

namespace tavro::normaliser::ru {

std::optional<std::uint64_t> ru_unsigned_number(std::string_view text)
{
    if (text.starts_with('+'))
        text.remove_prefix(1);
    // A lone "+" is empty by now, and "++5" still holds a sign, so both give none.
    if (text.empty() || !all_ascii_digits(text))
        return std::nullopt;
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // With only digits left, this is overflow, as for 18446744073709551616.
    if (error != std::errc())
        return std::nullopt;
    return value;
}

std::string_view ru_trim_end(std::string_view text)
{
    while (!text.empty()) {
        const char32_t c = last_code_point(text);
        if (!is_unicode_white_space(c))
            break;
        // Encoding the character again gives its byte length: a no-break space takes off two
        // bytes.
        std::string encoded;
        append_utf8(encoded, c);
        text.remove_suffix(encoded.size());
    }
    return text;
}

std::string_view ru_trim(std::string_view text)
{
    while (!text.empty() && is_unicode_white_space(first_code_point(text)))
        text.remove_prefix(first_char_size(text));
    return ru_trim_end(text);
}

} // namespace tavro::normaliser::ru
