/*
 * Turns the digit run after a four-character head into ordinal candidates, one for each prefix
 * that can be read, and leaves the choice of where the number ends to the caller.
 */
#include "lang/vi/taggers/ordinal.h"

#include "lang/vi/graph_utils.h"
#include "lang/vi/taggers/base.h"
#include "text/ascii_chars.h"

namespace tavro::normaliser::vi {
namespace {

constexpr std::size_t ordinal_digits_most = 21;

std::string ordinal_text(std::string_view words) { return "ordinal { integer: \"" + std::string(words) + "\" }"; }

} // namespace

void ViOrdinalTagger::propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    if (!vi_has_ordinal_head(chars, pos) || pos + 4 >= chars.size() || !is_ascii_digit(chars[pos + 4]))
        return;
    // These two words cover one digit only, even when more follow: "thứ 14" still gets a "nhất"
    // that ends after the "1".
    const char32_t first = chars[pos + 4];
    if (first == '1' || first == '4')
        out.push_back({ordinal_text(first == '1' ? "nhất" : "tư"), static_cast<std::uint32_t>(pos + 5), vi_base_weight, 0});
    std::string digits;
    // Each pass adds one digit, so "thứ 12" at 0 gives "1" ending at 5 and "12" ending at 6.
    for (std::size_t k = pos + 4; k < chars.size() && is_ascii_digit(chars[k]) && digits.size() < ordinal_digits_most; ++k) {
        digits.push_back(static_cast<char>(chars[k]));
        std::string words;
        const ViReading reading = vi_read_cardinal(digits, words);
        if (reading.valid)
            out.push_back({ordinal_text(words), static_cast<std::uint32_t>(k + 1), vi_base_weight + reading.weight, 0});
    }
}

} // namespace tavro::normaliser::vi
