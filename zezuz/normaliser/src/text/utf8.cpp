/*
 * Turns UTF-8 bytes into code points and back. The readers all go through read_one, which decides
 * how many bytes to consume, so decode_at, decode_lossy and to_code_points agree on where
 * characters begin and on what replaces broken input. append_utf8 is the one encoder, used by
 * to_utf8 and for the replacements in decode_lossy.
 */
#include "text/utf8.h"

#include <cstdint>

namespace tavro::normaliser {
namespace {

constexpr char32_t replacement = 0xFFFD;

// Reads one character at text[i]. Returns its code point and how many bytes
// it takes; an invalid sequence gives U+FFFD over its maximal valid prefix
// (at least one byte).
std::pair<char32_t, std::size_t> read_one(std::string_view text, std::size_t i)
{
    // The cast keeps bytes from 0x80 up positive where char is signed.
    auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(text[k]); };
    const std::uint8_t lead = byte(i);
    if (lead < 0x80)
        return {lead, 1};
    std::size_t need = 0;
    char32_t cp = 0;
    // Bounds for the next byte. Some leads narrow them for the second byte only: E0 and F0 shut
    // out overlong forms, ED the surrogates from U+D800, F4 anything above U+10FFFF.
    std::uint8_t lo = 0x80, hi = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        need = 1;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        need = 2;
        cp = lead & 0x0F;
        if (lead == 0xE0)
            lo = 0xA0;
        if (lead == 0xED)
            hi = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        need = 3;
        cp = lead & 0x07;
        if (lead == 0xF0)
            lo = 0x90;
        if (lead == 0xF4)
            hi = 0x8F;
    } else {
        // Continuation bytes, C0, C1 and F5 upwards cannot start a character.
        return {replacement, 1};
    }
    std::size_t k = 1;
    for (; k <= need; ++k) {
        if (i + k >= text.size())
            return {replacement, k};
        const std::uint8_t b = byte(i + k);
        // The offending byte is not consumed but read afresh: E2 82 41 gives U+FFFD over two
        // bytes, then 'A'.
        if (b < lo || b > hi)
            return {replacement, k};
        lo = 0x80;
        hi = 0xBF;
        // E2 82 AC builds 0x02, then 0x82, then 0x20AC.
        cp = (cp << 6) | (b & 0x3F);
    }
    return {cp, k};
}

} // namespace

char32_t decode_at(std::string_view text, std::size_t i, std::size_t& length)
{
    auto [cp, used] = read_one(text, i);
    length = used;
    return cp;
}

std::string decode_lossy(const char* bytes, std::size_t length)
{
    if (bytes == nullptr || length == 0)
        return {};
    const std::string_view text(bytes, length);
    std::string out;
    out.reserve(length);
    for (std::size_t i = 0; i < text.size();) {
        auto [cp, used] = read_one(text, i);
        // A U+FFFD that was valid in the input comes out as the same three bytes, so the two cases
        // need no telling apart.
        if (cp == replacement)
            append_utf8(out, cp);
        else
            out.append(text, i, used);
        i += used;
    }
    return out;
}

CodePoints to_code_points(std::string_view text)
{
    CodePoints out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        auto [cp, used] = read_one(text, i);
        out.push_back(cp);
        i += used;
    }
    return out;
}

void append_utf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string to_utf8(std::span<const char32_t> cps)
{
    std::string out;
    out.reserve(cps.size());
    for (char32_t cp : cps)
        append_utf8(out, cp);
    return out;
}

} // namespace tavro::normaliser
