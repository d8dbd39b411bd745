#include "lang/ar/ordinal.h"

#include "lang/ar/digits.h"
#include "lang/ar/tables.h"
#include "tag/fields.h"

namespace tavro::normaliser::ar {
namespace {

constexpr std::u32string_view article = U"\u0627\u0644";
// Four digits are read so that a four-digit number is refused whole.
constexpr std::size_t most_ordinal_digits = 4;

// Native digits count as their ASCII digit; the separators end the digits.
bool ordinal_digit(char32_t c) { return is_ar_digit(c) && c != 0x066B && c != 0x066C; }

// The ordinal of the digits start..end-1, as the table keys them (no
// leading zero, 1 to 999).
std::optional<std::string> ordinal_of_digits(std::span<const char32_t> chars, std::size_t start, std::size_t end)
{
    if (start == end || ar_digit_char(chars, start) == U'0' || end - start > 3)
        return std::nullopt;
    return ar_ordinal_words(ar_digit_run_value(chars, start, end));
}

} // namespace

void ar_ordinal_propose(const CharSet& punctuation, std::span<const char32_t> chars, std::size_t start,
                        std::vector<SpanCandidate>& out)
{
    if (!has_clear_left(punctuation, chars, start) || !holds_at(chars, start, article))
        return;
    const std::size_t first = start + article.size();
    for (std::size_t i = first; i < chars.size() && i - first < most_ordinal_digits && ordinal_digit(chars[i]); ++i)
        if (is_word_edge(punctuation, chars, i + 1) && ordinal_of_digits(chars, first, i + 1))
            out.push_back({std::string(), static_cast<std::uint32_t>(i + 1), ar_path_weight, 0});
}

void ar_ordinal_render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate)
{
    const std::size_t first = start + article.size();
    if (candidate.end > chars.size() || first > candidate.end)
        return;
    if (const auto words = ordinal_of_digits(chars, first, candidate.end)) {
        candidate.text = "ordinal { ";
        push_quoted_field(candidate.text, field_key::integer, *words);
        candidate.text += " }";
    }
}

const ArModule ordinal_module{ar_ordinal_propose, ar_ordinal_render};

} // namespace tavro::normaliser::ar
