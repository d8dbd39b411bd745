#include "lang/es/taggers/cardinal.h"

#include "lang/es/es_language.h"
#include "lang/es/number_words.h"
#include "lang/es/taggers/taggers.h"
#include "tag/fields.h"

namespace tavro::normaliser::es {

void es_cardinal_scan(Chars chars, std::size_t pos, ReadingSink& sink)
{
    const bool negative = chars[pos] == '-';
    const std::size_t s = pos + (negative ? 1 : 0);
    if (s >= chars.size())
        return;
    es_cardinal_span_ends(chars, s, [&](std::size_t m) {
        if (m < chars.size() && !es_is_boundary(chars[m]))
            return;
        const auto digits = es_grouped_digits(chars.subspan(s, m - s));
        if (!digits)
            return;
        const auto adjustment = es_cardinal_cost(*digits);
        if (!adjustment)
            return;
        sink.emit(m, es_number_weight + *adjustment, 0, [&] {
            const std::string words = es_cardinal_words(*digits).value().words;
            return std::string("cardinal { ") + (negative ? "negative: \"true\" " : "") +
                   quoted_field("integer", words).value() + " }";
        });
    });
}

} // namespace tavro::normaliser::es
