// Dates (mode 0): year dates (2024年3月5日), month and day alone, digit dates
// with separators (2024-03-05), years with a Latin era after them (221BC)
// and after a Chinese era word (公元前221年); each goes on to ranges.

#include "lang/common/date_frame.h"
#include "lang/zh/taggers/date_reading.h"
#include "lang/zh/taggers/search.h"
#include "text/ascii_chars.h"

#include <algorithm>

namespace tavro::normaliser::zh {
namespace {

// Words a month and day with a slash stand after as a date (日期是6/30,
// 定于7/15举行).
constexpr std::u32string_view date_words[] = {U"日期是", U"日期为", U"定于"};

// Whether a weekday in brackets stands at text[at] (（周五）, (星期五)).
bool weekday_in_brackets_at(ZhText text, std::size_t at)
{
    if (at >= text.size() || (text[at] != U'（' && text[at] != U'('))
        return false;
    std::size_t day = at + 1;
    if (zh_starts_with(text, day, U"星期"))
        day += 2;
    else if (zh_starts_with(text, day, U"周"))
        day += 1;
    else
        return false;
    return day + 1 < text.size() && std::u32string_view(U"一二三四五六日天").find(text[day]) != std::u32string_view::npos &&
           (text[day + 1] == U'）' || text[day + 1] == U')');
}

std::string_view day_word(ZhText digits)
{
    if (digits.size() == 2)
        return zh_day_slots().two(static_cast<std::size_t>(digits[0] - U'0'), static_cast<std::size_t>(digits[1] - U'0'));
    return zh_day_slots().one(static_cast<std::size_t>(digits[0] - U'0'));
}

// 截止日期是6/30, 请于6/30前, 3/15（周五）: the date; 6/30 alone is a fraction.
void month_and_day_after_date_word(ZhCandidateSink& sink)
{
    const ZhText text = sink.text();
    const std::size_t start = sink.start();
    const std::size_t slash = zh_digit_run_end(text, start);
    const std::size_t end = slash < text.size() ? zh_digit_run_end(text, slash + 1) : slash;
    if (!zh_month_and_day_after_date_word(text, start, end))
        return;
    ZhDateItem item;
    item.month = zh_month_word(text.subspan(start, slash - start));
    item.day = day_word(text.subspan(slash + 1, end - slash - 1));
    item.end = static_cast<std::uint32_t>(end);
    if (!item.month.empty() && !item.day.empty())
        sink.emit_record(end, -2000000, ZhRenderRecord(item));
}

} // namespace

bool zh_month_and_day_after_date_word(ZhText text, std::size_t start, std::size_t end)
{
    const std::u32string_view before(text.data(), start);
    const auto read = two_part_date_at(text, start, U'/', false);
    if (!read || read->end != end || (end < text.size() && zh_is_date_separator(text[end])) ||
        follows_another_number(text, start))
        return false;
    // 请于6/30前提交: a deadline; 活动时间：3/15（周五）: a day of the week.
    return std::any_of(std::begin(date_words), std::end(date_words),
                       [&](std::u32string_view word) { return before.ends_with(word); }) ||
           (before.ends_with(U"于") && end < text.size() && text[end] == U'前') || weekday_in_brackets_at(text, end);
}

void zh_read_dates(ZhCandidateSink& sink)
{
    const ZhText text = sink.text();
    const std::size_t start = sink.start();
    const char32_t c = text[start];
    if (is_ascii_digit(c)) {
        month_and_day_after_date_word(sink);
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
