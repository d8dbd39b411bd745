/*
 * Turns a context word and the Roman numeral after it into spoken Arabic in two steps. Proposing
 * looks up the words filed under the character at start, reads the numeral after the following
 * space and pushes a candidate whose text is still empty. The word class travels in the
 * candidate's rank, which later decides between ordinal and cardinal. Rendering finds the numeral
 * again by walking back from the candidate's end, so it relies on the span that proposing chose.
 */
#include "lang/ar/roman.h"

#include "lang/ar/digits.h"
#include "lang/ar/number_words.h"
#include "lang/ar/tables.h"
#include "lang/common/numbers.h"
#include "tag/fields.h"
#include "text/utf8.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace tavro::normaliser::ar {
namespace {

constexpr std::int64_t roman_weight = 1'050'000;
constexpr int feminine_class = 1;
constexpr int cardinal_class = 2;
constexpr std::uint32_t most_masculine = 999;
constexpr std::uint32_t most_feminine = 99;

constexpr std::array<std::string_view, 11> feminine_units{
    "", "الأولى", "الثانية", "الثالثة", "الرابعة", "الخامسة", "السادسة", "السابعة", "الثامنة", "التاسعة", "العاشرة"};
// Compounds such as 11 and 21 take this word for one instead of feminine_units[1].
constexpr std::string_view feminine_compound_one = "الحادية";
constexpr std::array<std::string_view, 10> feminine_tens{
    "", "", "العشرون", "الثلاثون", "الأربعون", "الخمسون", "الستون", "السبعون", "الثمانون", "التسعون"};

// Upper-case letters only, any order of them ("IIII" is 4, "IC" 99).
std::optional<RomanNumeral> numeral_at(std::span<const char32_t> chars, std::size_t pos, std::uint32_t most)
{
    RomanOptions options;
    options.strict = false;
    options.most = most;
    return read_roman(chars, pos, options);
}

// n must be at most 99, since n / 10 indexes a ten-entry array; the renderer clamps to that. 14 is
// the unit word plus "عشرة", 40 is feminine_tens[4] alone, and 21 joins "الحادية" and
// feminine_tens[2] with "و".
std::string feminine_ordinal(std::uint32_t n)
{
    const auto compound_unit = [](std::uint32_t u) { return u == 1 ? feminine_compound_one : feminine_units[u]; };
    if (n <= 10)
        return std::string(feminine_units[n]);
    if (n < 20)
        return std::string(compound_unit(n - 10)).append(" عشرة");
    if (n % 10 == 0)
        return std::string(feminine_tens[n / 10]);
    return std::string(compound_unit(n % 10)).append(" و").append(feminine_tens[n / 10]);
}

struct ContextMatch {
    std::size_t numeral_start;
    int word_class;
};

// Each context word that stands at start, followed by one space.
template <class Visit>
void for_each_context(std::span<const char32_t> chars, std::size_t start, Visit&& visit)
{
    const RomanContextIndex& index = ar_roman_context_words();
    const auto words = index.find(chars[start]);
    if (words == index.end())
        return;
    for (const RomanContextWord& entry : words->second) {
        const std::size_t space = start + entry.word.size();
        // The length test must come first, because std::equal reads entry.word.size() characters
        // from start. It also demands at least one character after the space.
        if (space + 1 >= chars.size() || chars[space] != U' ' ||
            !std::equal(entry.word.begin(), entry.word.end(), chars.begin() + static_cast<std::ptrdiff_t>(start)))
            continue;
        visit(ContextMatch{space + 1, entry.word_class});
    }
}

} // namespace

void ar_roman_propose(const CharSet& punctuation, std::span<const char32_t> chars, std::size_t start,
                      std::vector<SpanCandidate>& out)
{
    if (start >= chars.size() || !has_clear_left(punctuation, chars, start))
        return;
    for_each_context(chars, start, [&](const ContextMatch& match) {
        // Feminine words get the lower limit because feminine_ordinal has no words from 100 up.
        const auto numeral = numeral_at(chars, match.numeral_start,
                                        match.word_class == feminine_class ? most_feminine : most_masculine);
        if (numeral && is_word_edge(punctuation, chars, numeral->end))
            out.push_back({std::string(), static_cast<std::uint32_t>(numeral->end), roman_weight, match.word_class});
    });
}

void ar_roman_render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate)
{
    const std::span<const char32_t> span = chars.first(candidate.end);
    std::size_t numeral_start = candidate.end;
    // The last space before the end marks where the numeral begins: with "الفصل XIV" at start 0
    // the end is 9 and the walk stops at 6.
    while (numeral_start > start && span[numeral_start - 1] != U' ')
        --numeral_start;
    const auto numeral = numeral_at(span, numeral_start, most_masculine);
    const std::uint32_t value = numeral ? numeral->value : 1;
    std::string words;
    if (candidate.rank == cardinal_class)
        words = ar_number_words(value);
    else if (candidate.rank == feminine_class)
        words = feminine_ordinal(std::min(value, most_feminine));
    else
        words = ar_ordinal_words(value).value_or(std::string());
    std::string text = to_utf8(span.subspan(start, numeral_start - start));
    text += words;
    candidate.text = name_field(text).value_or(std::string());
}

const ArModule roman_module{ar_roman_propose, ar_roman_render};

} // namespace tavro::normaliser::ar
