/*
 * Offers a single character from a fixed set as a word of its own, spoken as itself.
 */
#include "lang/vi/taggers/punctuation.h"

#include "text/utf8.h"

namespace tavro::normaliser::vi {

bool vi_is_punctuation(char32_t c)
{
    // The double quote and the backslash fall outside these ranges, so the character can go
    // between quotes as it is. The last three are the degree sign and the two prime marks.
    return c == '!' || c == '#' || (c >= '%' && c <= '/') || (c >= ':' && c <= '@') || (c >= '^' && c <= '`') ||
           (c >= '{' && c <= '~') || c == 0xB0 || c == 0x2032 || c == 0x2033;
}

void ViPunctuationTagger::propose(std::span<const char32_t> chars, std::size_t pos,
                                  std::vector<SpanCandidate>& out) const
{
    if (pos >= chars.size() || !vi_is_punctuation(chars[pos]))
        return;
    std::string text = "name: \"";
    append_utf8(text, chars[pos]);
    text += '"';
    out.push_back({std::move(text), static_cast<std::uint32_t>(pos + 1), vi_punctuation_weight, 0});
}

} // namespace tavro::normaliser::vi
