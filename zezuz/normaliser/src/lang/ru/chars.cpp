/*
 * Tests and changes case in UTF-8 text one character at a time, each loop moving on by the length
 * decode_at reports. Case mapping knows ASCII and the Russian alphabet only; other characters pass
 * through as they are.
 */
#include "lang/ru/chars.h"

#include "text/ascii_chars.h"
#include "text/unicode_classes.h"
#include "text/utf8.h"

namespace tavro::normaliser::ru {
namespace {

char32_t upper(char32_t c)
{
    // In both alphabets the cases lie 32 apart: "я" 0x44F becomes "Я" 0x42F. "ё" stands outside
    // that block, 80 from its capital, and needs its own test.
    if ((c >= U'a' && c <= U'z') || (c >= 0x430 && c <= 0x44F))
        return c - 32;
    if (c == 0x451)
        return 0x401;
    return c;
}

char32_t lower(char32_t c)
{
    if ((c >= U'A' && c <= U'Z') || (c >= 0x410 && c <= 0x42F))
        return c + 32;
    if (c == 0x401)
        return 0x451;
    return c;
}

template <char32_t (*Map)(char32_t)>
std::string mapped(std::string_view text)
{
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t length = 0;
        append_utf8(out, Map(decode_at(text, at, length)));
        at += length;
    }
    return out;
}

} // namespace

std::size_t first_char_size(std::string_view text)
{
    if (text.empty())
        return 0;
    std::size_t length = 0;
    decode_at(text, 0, length);
    return length;
}

// An empty text passes, as it has no character to fail, whereas contains_cyrillic is false for it.
bool all_cyrillic(std::string_view text)
{
    for (std::size_t at = 0; at < text.size();) {
        std::size_t length = 0;
        if (!is_cyrillic(decode_at(text, at, length)))
            return false;
        at += length;
    }
    return true;
}

bool contains_cyrillic(std::string_view text)
{
    for (std::size_t at = 0; at < text.size();) {
        std::size_t length = 0;
        if (is_cyrillic(decode_at(text, at, length)))
            return true;
        at += length;
    }
    return false;
}

std::string capitalize_first(std::string_view text)
{
    if (text.empty())
        return {};
    std::string out;
    append_utf8(out, upper(first_code_point(text)));
    out += text.substr(first_char_size(text));
    return out;
}

std::string to_upper(std::string_view text)
{
    return mapped<upper>(text);
}

std::string to_lower(std::string_view text)
{
    return mapped<lower>(text);
}

} // namespace tavro::normaliser::ru
