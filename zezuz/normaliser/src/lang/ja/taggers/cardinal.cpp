// Negative numbers ("-5", マイナス5). A positive number standing alone is
// read by the date class as a bare year.

#include "lang/common/reading_sink.h"
#include "lang/ja/number_words.h"
#include "lang/ja/taggers/mod.h"
#include "lang/ja/taggers/signs.h"

namespace tavro::normaliser::ja {

void ja_cardinal_read(const JaSentenceTagger&, Chars chars, std::size_t p, ReadingSink& sink)
{
    const std::size_t s = ja_after_sign(chars, p);
    if (s == p || !ja_digit_at(chars, s))
        return;
    const std::size_t limit = ja_number_limit(chars, s);
    for (std::size_t e = s + 1; e <= limit; ++e)
        sink.emit(e, ja_w_cardinal, 1, [&] {
            std::string text = "cardinal { negative: \"-\" integer: \"";
            ja_kanji_number(chars.subspan(s, e - s), text);
            return text + "\" }";
        });
}

} // namespace tavro::normaliser::ja
