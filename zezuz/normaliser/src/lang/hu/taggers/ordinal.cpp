// Ordinals written as digits and a full stop ("21." → "huszonegyedik"), and
// ordinals typed as words ("huszonegyedik", "kettőezer huszonegyedik").

#include "lang/hu/numbers.h"
#include "lang/hu/spelled_numbers.h"
#include "lang/hu/tables.h"
#include "lang/hu/taggers/taggers.h"
#include "text/ascii_chars.h"

#include <algorithm>

namespace tavro::normaliser::hu {
namespace {

void digit_ordinals(std::span<const char32_t> chars, std::size_t pos, ReadingSink& sink)
{
    for (const NumberReading& r : read_number(chars, pos))
        if (r.end < chars.size() && chars[r.end] == '.')
            sink.emit(r.end + 1, number_weight + number_adjustment(r.value), 0, [&] {
                return "ordinal { integer: \"" + ordinal_word(number_words(r.value)) + "\" }";
            });
}

// Every span from pos that ends in "k", "ő" or "}" and is a valid ordinal,
// across spaces and hyphens, as far as the longest ordinal can reach, no
// further than the first word that is no number word and before a seventh
// "{word}".
void word_ordinals(std::span<const char32_t> chars, std::size_t pos, ReadingSink& sink)
{
    if (!starts_spelled_number(chars[pos]))
        return;
    const std::size_t limit = std::min(chars.size(), pos + longest_spelled_ordinal());
    std::size_t word_start = pos;
    std::size_t placeholders = 0;
    for (std::size_t i = pos; i < limit && in_spelled_number(chars[i]); ++i) {
        if (chars[i] == '{' && ++placeholders > most_placeholders)
            return;
        if (chars[i] == ' ' || chars[i] == '-') {
            // Only the last word of an ordinal is no number word.
            if (i > word_start && !made_of_number_words({chars.data() + word_start, i - word_start}))
                return;
            word_start = i + 1;
            continue;
        }
        if (chars[i] != 'k' && chars[i] != U'ő' && chars[i] != '}')
            continue;
        const std::u32string_view text(chars.data() + pos, i + 1 - pos);
        if (const auto cost = spelled_ordinal_cost(text))
            sink.emit(i + 1, number_weight + *cost, 0,
                      [&] { return "ordinal { integer: \"" + written(chars, pos, i + 1) + "\" }"; });
    }
}

} // namespace

void ordinal_tag(std::span<const char32_t> chars, std::size_t pos, ReadingSink& sink)
{
    if (pos >= chars.size())
        return;
    if (is_ascii_digit(chars[pos]))
        digit_ordinals(chars, pos, sink);
    else
        word_ordinals(chars, pos, sink);
}

} // namespace tavro::normaliser::hu
