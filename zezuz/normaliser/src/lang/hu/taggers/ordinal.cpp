// Ordinals written as digits and a full stop ("21." → "huszonegyedik").

#include "lang/hu/numbers.h"
#include "lang/hu/taggers/taggers.h"

namespace tavro::normaliser::hu {

void ordinal_tag(std::span<const char32_t> chars, std::size_t pos, ReadingSink& sink)
{
    if (pos >= chars.size() || !is_digit(chars[pos]))
        return;
    for (const NumberReading& r : read_number(chars, pos))
        if (r.end < chars.size() && chars[r.end] == '.')
            sink.emit(r.end + 1, number_weight + number_adjustment(r.value), 0, [&] {
                return "ordinal { integer: \"" + ordinal_word(number_words(r.value)) + "\" }";
            });
}

} // namespace tavro::normaliser::hu
