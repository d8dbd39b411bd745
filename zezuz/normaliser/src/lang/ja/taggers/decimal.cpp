// Decimals (12.5), signed or not; the digits after the point are spoken one
// by one (12.05 is 十二点零五).

#include "lang/common/reading_sink.h"
#include "lang/ja/number_words.h"
#include "lang/ja/taggers/sentence_tagger.h"
#include "lang/ja/taggers/signs.h"

namespace tavro::normaliser::ja {
namespace {

void decimals_at(Chars chars, std::size_t s, bool negative, ReadingSink& sink)
{
    if (!ja_digit_at(chars, s))
        return;
    // A result of 0 means the digits give no number to use. Otherwise point must index a period
    // with a digit right after it, so "12." alone is no decimal.
    const std::size_t point = ja_whole_number_end(chars, s);
    if (point == 0 || point >= chars.size() || chars[point] != U'.' || !ja_digit_at(chars, point + 1))
        return;
    const std::size_t last = ja_run_end(chars, point + 1);
    // Each count of fraction digits is a reading of its own. For 12.05, point is 2 and last is 5,
    // so e takes 4 and 5 and the readings cover 12.0 and 12.05.
    for (std::size_t e = point + 2; e <= last; ++e)
        sink.emit(e, ja_w_decimal, negative ? 1 : 0, [&] {
            std::string text = negative ? "decimal { negative: \"マイナス\" integer_part: \""
                                        : "decimal { integer_part: \"";
            ja_kanji_number(chars.subspan(s, point - s), text);
            text += "\" fractional_part: \"";
            ja_spoken_digits(chars.subspan(point + 1, e - point - 1), text);
            return text + "\" }";
        });
}

} // namespace

void ja_decimal_read(const JaSentenceTagger&, Chars chars, std::size_t p, ReadingSink& sink)
{
    decimals_at(chars, p, false, sink);
    // The two calls never both read: at a digit ja_after_sign returns p, and at a sign the
    // unsigned call above finds no digit.
    const std::size_t s = ja_after_sign(chars, p);
    if (s != p)
        decimals_at(chars, s, true, sink);
}

} // namespace tavro::normaliser::ja
