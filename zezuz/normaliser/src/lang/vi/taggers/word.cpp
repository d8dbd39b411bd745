#include "lang/vi/taggers/word.h"

#include "text/utf8.h"

#include <algorithm>
#include <array>

namespace tavro::normaliser::vi {
namespace {

constexpr std::int64_t ascii_word_weight = 99'000'000;
constexpr std::int64_t other_word_weight = 100'000'000;

constexpr std::array<char32_t, 39> symbol_chars{
    '#',    '$',    '%',    '&',    '^',    '~',    0xA0,   0xA2,   0xA3,   0xA5,   0xA7,   0xA9,   0xAE,
    0xB0,   0xB1,   0xB2,   0xB3,   0xBC,   0xBD,   0xBE,   0x03A9, 0x058F, 0x09F3, 0x0E3F, 0x2030, 0x2032,
    0x2033, 0x20A3, 0x20A6, 0x20B1, 0x20B4, 0x20B5, 0x20B9, 0x20BA, 0x20BD, 0x2103, 0x2109, 0x2122, 0x2126};

bool is_ascii_letter(char32_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

} // namespace

bool vi_is_symbol_char(char32_t c)
{
    if ((c >= '0' && c <= '9') || (c >= 0x20A8 && c <= 0x20AC) || (c >= 0x2150 && c <= 0x215E))
        return true;
    return std::find(symbol_chars.begin(), symbol_chars.end(), c) != symbol_chars.end();
}

void ViWordTagger::propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    bool ascii = true;
    for (std::size_t k = pos; k < chars.size() && vi_is_word_char(chars[k]); ++k) {
        ascii = ascii && is_ascii_letter(chars[k]);
        out.push_back({std::string(), static_cast<std::uint32_t>(k + 1), ascii ? ascii_word_weight : other_word_weight, 0});
    }
}

void ViWordTagger::render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const
{
    if (!candidate.text.empty())
        return;
    std::string text = "name: \"";
    for (std::size_t k = start; k < candidate.end; ++k)
        append_utf8(text, chars[k]);
    text += '"';
    candidate.text = std::move(text);
}

} // namespace tavro::normaliser::vi
