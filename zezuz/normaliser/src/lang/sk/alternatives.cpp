/*
 * Small UTF-8 helpers that test for Slovak letters, find dashes, measure characters and join
 * words. Positions and lengths are in bytes, so callers can slice the same text with them.
 */
#include "lang/sk/alternatives.h"

#include "text/utf8.h"

#include <array>

namespace tavro::normaliser::sk {

bool sk_is_letter(char32_t c)
{
    static constexpr std::u32string_view accented = U"áäčďéíĺľňóôŕšťúýžÁÄČĎÉÍĹĽŇÓÔŔŠŤÚÝŽ";
    if (c < 0x80)
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    return accented.find(c) != std::u32string_view::npos;
}

bool sk_is_letter_word(std::string_view text)
{
    // Without this the loop would accept an empty text.
    if (text.empty())
        return false;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = 0;
        if (!sk_is_letter(decode_at(text, i, length)))
            return false;
        i += length;
    }
    return true;
}

namespace {

// The first byte of the UTF-8 form of a code point.
unsigned char utf8_lead_byte(char32_t c)
{
    // The thresholds are where UTF-8 grows to two, three and four bytes. For U+2013, 0x2013 >> 12
    // is 2, which gives 0xE2.
    if (c < 0x80)
        return static_cast<unsigned char>(c);
    if (c < 0x800)
        return static_cast<unsigned char>(0xC0 | (c >> 6));
    if (c < 0x10000)
        return static_cast<unsigned char>(0xE0 | (c >> 12));
    return static_cast<unsigned char>(0xF0 | (c >> 18));
}

} // namespace

std::vector<std::size_t> sk_dash_positions(std::string_view text, std::u32string_view dashes)
{
    // The bytes that can start one of the dashes: the text is decoded only
    // where one stands.
    std::array<bool, 256> starts{};
    for (char32_t dash : dashes)
        starts[utf8_lead_byte(dash)] = true;
    std::vector<std::size_t> out;
    // Stepping by single bytes is enough: continuation bytes are 0x80 to 0xBF, which no lead byte
    // equals, so they are skipped.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!starts[static_cast<unsigned char>(text[i])])
            continue;
        std::size_t length = 0;
        // A lead byte is shared by many characters, "–" and "€" both starting with 0xE2, so the
        // decoded character decides.
        if (dashes.find(decode_at(text, i, length)) != std::u32string_view::npos)
            out.push_back(i);
    }
    return out;
}

std::size_t sk_char_length(std::string_view text, std::size_t i)
{
    std::size_t length = 0;
    decode_at(text, i, length);
    return length;
}

std::string join_words(std::string_view a, std::string_view b)
{
    std::string out(a);
    out += ' ';
    out += b;
    return out;
}

} // namespace tavro::normaliser::sk
