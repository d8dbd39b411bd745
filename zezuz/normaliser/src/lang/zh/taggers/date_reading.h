#pragma once
// Date pieces: the month and day number slots, the recognisers of month,
// day and year-led spans, and the continuation that emits a date and the
// ranges from it to a second date.

#include "lang/zh/records.h"
#include "lang/zh/tables.h"
#include "lang/zh/taggers/scan.h"
#include "lang/zh/taggers/sink.h"

#include <array>
#include <optional>
#include <string_view>

namespace tavro::normaliser::zh {

// Words of two-digit keys in slots 0 to 99, of one-digit keys in 100 to 109.
struct ZhNumberSlots {
    std::array<std::string_view, 110> words{};
    std::string_view two(std::size_t a, std::size_t b) const { return words[10 * a + b]; }
    std::string_view one(std::size_t d) const { return words[100 + d]; }
};

// The slots of a table of number keys; a key that is no digit or longer
// than two is a fault, and so, for time keys, is a key given twice (a
// date's slot keeps its first word).
ZhNumberSlots zh_build_number_slots(const WordTable& table, bool time_keys);

const ZhNumberSlots& zh_month_slots();
const ZhNumberSlots& zh_day_slots();

// The month word of one or two digits; empty for none.
std::string_view zh_month_word(ZhText digits);

struct ZhNumberMatch {
    std::size_t end;
    std::string_view word;
};
// One or two digits at start and a suffix (the first kind of them).
std::optional<ZhNumberMatch> zh_match_number_with_suffix(ZhText text, std::size_t start, const ZhNumberSlots& slots,
                                                         std::u32string_view suffixes, std::size_t kind);
// The era words before a year, in the order they are tried.
inline constexpr std::array<std::u32string_view, 6> zh_era_prefixes{U"公元", U"西元", U"公元前", U"西元前", U"纪元", U"纪元前"};
inline constexpr std::array<std::string_view, 6> zh_era_prefix_words{"公元", "西元", "公元前", "西元前", "纪元", "纪元前"};

inline constexpr std::u32string_view zh_month_suffixes = U"月";
inline constexpr std::u32string_view zh_day_suffixes = U"号號日";

// Year only, year and month, year, month and day.
struct ZhYearDates {
    std::optional<ZhDateItem> items[3];
};
ZhYearDates zh_parse_year_date(ZhText text, std::size_t start);

// Whether text[start, end) is a month and day with a slash after a word
// that takes a date (日期是6/30), which the date reader reads.
bool zh_month_and_day_after_date_word(ZhText text, std::size_t start, std::size_t end);

// Emits the date (unless 从 opened it) and the ranges from it.
void zh_date_continue(ZhCandidateSink& sink, bool from_prefix, const ZhDateItem& item);

// Calls f(end, era word) for every era suffix the text continues with at pos.
template <class F>
void zh_each_era_suffix(ZhText text, std::size_t pos, F&& f);

inline bool zh_is_date_separator(char32_t c) { return c == U'-' || c == U'.' || c == U'/' || c == U'·'; }

// Hands emit every date that starts with the digits at m, in this order:
// year dates, year dates with an era after them, a month and a month with
// its day, a day, digit dates with separators, a year with an era after it.
template <class Emit>
void zh_dates_at_digits(ZhText text, std::size_t m, Emit&& emit);

} // namespace tavro::normaliser::zh

namespace tavro::normaliser::zh {

template <class F>
void zh_each_era_suffix(ZhText text, std::size_t pos, F&& f)
{
    if (pos >= text.size() || std::u32string_view(U"ABCabc").find(text[pos]) == std::u32string_view::npos)
        return;
    PrefixWalk walk = word_table_prefix_walk(zh_era_table(), text, pos);
    while (const std::optional<PrefixMatch> match = word_table_prefix_next(walk))
        f(pos + match->consumed, std::string_view(match->entry->spoken));
}

template <class Emit>
void zh_dates_at_digits(ZhText text, std::size_t m, Emit&& emit)
{
    const ZhYearDates years = zh_parse_year_date(text, m);
    for (const auto& item : years.items)
        if (item)
            emit(*item);
    for (const auto& item : years.items)
        if (item)
            zh_each_era_suffix(text, item->end, [&](std::size_t end, std::string_view era) {
                ZhDateItem with = *item;
                with.era = era;
                with.era_first = false;
                with.end = static_cast<std::uint32_t>(end);
                emit(with);
            });
    if (const auto month = zh_match_number_with_suffix(text, m, zh_month_slots(), zh_month_suffixes, 1)) {
        ZhDateItem second;
        second.month = month->word;
        second.end = static_cast<std::uint32_t>(month->end);
        emit(second);
        if (const auto day = zh_match_number_with_suffix(text, month->end, zh_day_slots(), zh_day_suffixes, 3)) {
            second.day = day->word;
            second.end = static_cast<std::uint32_t>(day->end);
            emit(second);
        }
    }
    if (const auto day = zh_match_number_with_suffix(text, m, zh_day_slots(), zh_day_suffixes, 3)) {
        ZhDateItem second;
        second.day = day->word;
        second.end = static_cast<std::uint32_t>(day->end);
        emit(second);
    }
    const std::size_t u = zh_digit_run_end(text, m);
    if (u - m >= 2 && u - m <= 4 && u < text.size() && zh_is_date_separator(text[u])) {
        const std::size_t i = zh_digit_run_end(text, u + 1);
        const std::string_view month = zh_month_word(text.subspan(u + 1, i - u - 1));
        if (!month.empty() && i < text.size() && zh_is_date_separator(text[i])) {
            PrefixWalk walk = word_table_prefix_walk(zh_day_number_table(), text, i + 1);
            while (const std::optional<PrefixMatch> day = word_table_prefix_next(walk)) {
                ZhDateItem second;
                second.has_year = true;
                second.year_start = static_cast<std::uint32_t>(m);
                second.year_end = static_cast<std::uint32_t>(u);
                second.month = month;
                second.day = day->entry->spoken;
                second.end = static_cast<std::uint32_t>(i + 1 + day->consumed);
                emit(second);
            }
        }
    }
    zh_each_era_suffix(text, u, [&](std::size_t end, std::string_view era) {
        ZhDateItem second;
        second.has_year = true;
        second.year_start = static_cast<std::uint32_t>(m);
        second.year_end = static_cast<std::uint32_t>(u);
        second.era = era;
        second.end = static_cast<std::uint32_t>(end);
        emit(second);
    });
}


} // namespace tavro::normaliser::zh
