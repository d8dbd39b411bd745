/*
 * Proposes a single punctuation character as a one-character span and names it later. propose only
 * tests the character and leaves the text empty; render fills the text through name_field for a
 * candidate at its start.
 */
#include "lang/el/classifier.h"

#include "tag/fields.h"

#include <string_view>

namespace tavro::normaliser::el {
namespace {

constexpr std::int64_t punctuation_weight = 1'100'000;

// 44 characters; a character belongs when its UTF-8 form occurs here.
constexpr std::string_view punctuation_chars =
    "!\"#$%&'()*+,-./:;<=>?@[]^_`{|}~\u00B7\u0387\u037E\u00AB\u00BB\u201E\u201C\u201D\u2018\u2019\u2013\u2014\u2026";

} // namespace

bool el_is_punctuation(char32_t c)
{
    // The first 31 bytes of the list are its ASCII members. Both slices depend on that count, so
    // adding an ASCII character means changing 31 in both places.
    if (c < 0x80)
        return c != 0 && punctuation_chars.substr(0, 31).find(static_cast<char>(c)) != std::string_view::npos;
    // Every member beyond ASCII is below U+2030: most characters are refused
    // before they are encoded.
    if (c > 0x2026 || (c > 0xBB && c < 0x37E))
        return false;
    char encoded[4];
    std::size_t length = 0;
    if (c < 0x800) {
        encoded[0] = static_cast<char>(0xC0 | (c >> 6));
        encoded[1] = static_cast<char>(0x80 | (c & 0x3F));
        length = 2;
    } else {
        // U+2026 becomes E2 80 A6.
        encoded[0] = static_cast<char>(0xE0 | (c >> 12));
        encoded[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        encoded[2] = static_cast<char>(0x80 | (c & 0x3F));
        length = 3;
    }
    // The encoded form starts with a lead byte, so it cannot match across two neighbouring
    // characters.
    return punctuation_chars.substr(31).find(std::string_view(encoded, length)) != std::string_view::npos;
}

void ElPunctuationMatcher::propose(std::span<const char32_t> chars, std::size_t pos,
                                   std::vector<SpanCandidate>& out) const
{
    if (pos < chars.size() && el_is_punctuation(chars[pos]))
        out.push_back({std::string(), static_cast<std::uint32_t>(pos + 1), punctuation_weight, 0});
}

void ElPunctuationMatcher::render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const
{
    candidate.text = name_field(chars.subspan(start, 1)).value_or(std::string());
}

} // namespace tavro::normaliser::el
