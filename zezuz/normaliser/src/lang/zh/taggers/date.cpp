// Dates (mode 0): year dates (2024年3月5日), month and day alone, digit dates
// with separators (2024-03-05), years with a Latin era after them (221BC)
// and after a Chinese era word (公元前221年); each goes on to ranges.

#include "lang/zh/taggers/date_reading.h"
#include "lang/zh/taggers/search.h"
#include "text/ascii_chars.h"

namespace tavro::normaliser::zh {
void zh_read_dates(ZhCandidateSink& sink)
{
    const ZhText text = sink.text();
    const std::size_t start = sink.start();
    const char32_t c = text[start];
    if (is_ascii_digit(c)) {
        const std::size_t run = zh_digit_run_end(text, start);
        if (run >= text.size() || zh_date_after_digits.find(text[run]) == std::u32string_view::npos)
            return;
    } else if (c != U'从' && c != U'公' && c != U'纪' && c != U'西') {
        return;
    }
    const bool from = c == U'从';
    const std::size_t p = from ? start + 1 : start;
    if (p >= text.size())
        return;
    if (is_ascii_digit(text[p])) {
        zh_dates_at_digits(text, p, [&](const ZhDateItem& item) { zh_date_continue(sink, from, item); });
        return;
    }
    if (text[p] != U'公' && text[p] != U'纪' && text[p] != U'西')
        return;
    for (std::size_t w = 0; w < zh_era_prefixes.size(); ++w) {
        if (!zh_starts_with(text, p, zh_era_prefixes[w]))
            continue;
        const ZhYearDates years = zh_parse_year_date(text, p + zh_era_prefixes[w].size());
        for (const auto& item : years.items) {
            if (!item)
                continue;
            ZhDateItem with = *item;
            with.era = zh_era_prefix_words[w];
            with.era_first = true;
            zh_date_continue(sink, from, with);
        }
    }
}

} // namespace tavro::normaliser::zh
