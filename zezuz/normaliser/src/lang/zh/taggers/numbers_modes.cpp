// Plain numbers written in digits: signed integers (mode 6) and signed
// decimals with an optional magnitude word (mode 7).

#include "lang/zh/numbers.h"
#include "lang/zh/taggers/scan.h"
#include "lang/zh/taggers/search.h"
#include "lang/zh/taggers/writers.h"
#include "text/ascii_chars.h"

namespace tavro::normaliser::zh {

// Reads plain numbers at the sink's start, with one function for integers and one for decimals.
// Both take an optional sign, then offer several ends, so 123 yields 1, 12 and 123 and 1.25 yields
// 1.2 and 1.25. An integer is written from the start position, sign included, while a decimal is
// gathered in a ZhDecimalItem and passed to zh_emit_decimal.
void zh_read_cardinals(ZhCandidateSink& sink)
{
    const ZhText text = sink.text();
    const std::size_t start = sink.start();
    std::size_t p = start;
    if (text[p] == U'-' || text[p] == U'负')
        ++p;
    else if (!is_ascii_digit(text[p]))
        return;
    const ZhNumberEnds ends = zh_number_ends(text, p);
    for (std::size_t e = ends.first; !ends.empty() && e <= ends.last; ++e)
        sink.emit(e, 0, [&] {
            std::string out;
            zh_write_cardinal(text, start, e, out);
            return out;
        });
}

void zh_read_decimals(ZhCandidateSink& sink)
{
    const ZhText text = sink.text();
    const std::size_t start = sink.start();
    ZhDecimalItem item;
    std::size_t p = start;
    if (text[p] == U'负' || text[p] == U'負') {
        item.sign = ZhSign::fu;
        ++p;
    } else if (text[p] == U'-') {
        item.sign = ZhSign::hyphens;
        // The whole row of dashes belongs to the sign and its length is kept, where
        // zh_read_cardinals accepts a single one.
        p = zh_hyphen_run_end(text, p);
        item.hyphen_count = static_cast<std::uint32_t>(p - start);
    } else if (!is_ascii_digit(text[p])) {
        return;
    }
    const std::size_t point = zh_digit_run_end(text, p);
    // The integer part is required: ".5" and "05.5" give nothing.
    if (!zh_at(text, point, U'.') || !zh_whole_run_is_number(text, p, point))
        return;
    const std::size_t frac_run = zh_digit_run_end(text, point + 1);
    item.int_start = static_cast<std::uint32_t>(p);
    item.point = static_cast<std::uint32_t>(point);
    for (std::size_t f = point + 2; f <= frac_run; ++f) {
        item.frac_end = static_cast<std::uint32_t>(f);
        zh_each_magnitude_word(text, f, [&](std::u32string_view word) {
            // The copy keeps the word out of item, which is emitted without one after the loop
            // over words.
            ZhDecimalItem with = item;
            with.quantity = word;
            with.end = static_cast<std::uint32_t>(f + word.size());
            zh_emit_decimal(sink, with);
        });
        item.quantity = {};
        item.end = static_cast<std::uint32_t>(f);
        zh_emit_decimal(sink, item);
    }
}

} // namespace tavro::normaliser::zh
