#pragma once
// A day and month written with figures alone ("24/12", "1.1") are a date
// only where the text can only be one: after a word that stands before a
// date ("el", "am", "até") with no word of quantities after them ("el 1/3
// de los encuestados" is a third) or with words that go on a date after
// them ("el 1/5 de cada año", "el 6/8 de madrugada"), after a word only a
// date follows ("no dia 2/5"), as the two ends of a range of dates ("de
// 10/7 a 31/7", "del 3/9 al 8/9"), or with a leading zero no fraction or
// decimal has ("15/03").

#include "lang/common/word_before.h"
#include "text/ascii_chars.h"

#include <cstddef>
#include <optional>
#include <utility>
#include <span>
#include <string_view>

namespace tavro::normaliser {

// A language's words around a day and month.
struct DateFrameWords {
    // Lower-case words a date stands after ("el", "até").
    std::span<const std::u32string_view> before;
    // Lower-case words a fraction or decimal stands before and a date does
    // not ("de" in "1/3 de los", "hora" in "1/2 hora", "por ciento").
    std::span<const std::u32string_view> quantity_after;
    // Lower-case words that open a range and join its ends ("de", "a").
    std::span<const std::u32string_view> range_openers;
    std::span<const std::u32string_view> range_joiners;
    // Lower-case words only a date stands after ("día" in "el día 5/10").
    std::span<const std::u32string_view> only_date_before = {};
    // Lower-case phrases that go on a date and no amount ("de cada año",
    // "de madrugada", "de lunes", "para férias"), which a word of quantities
    // may start.
    std::span<const std::u32string_view> date_after = {};
    // Lower-case openers of a range that only dates take ("del", "do").
    std::span<const std::u32string_view> dated_range_openers = {};
};

struct DayAndMonth {
    unsigned day = 0;
    unsigned month = 0;
    std::size_t end = 0;
    bool leading_zero = false;
};

// A day and month of one or two digits each (the day 1 to 31, the month 1
// to 12), the separator between them, at text[at], where no further digit
// follows: the day first ("24/12"), or the month ("12/24").
inline std::optional<DayAndMonth> two_part_date_at(std::span<const char32_t> chars, std::size_t at, char32_t separator,
                                                   bool day_first)
{
    DayAndMonth read;
    unsigned* parts[2] = {&read.day, &read.month};
    if (!day_first)
        std::swap(parts[0], parts[1]);
    for (unsigned* part : parts) {
        const std::size_t from = at;
        while (at < chars.size() && is_ascii_digit(chars[at]) && at - from < 3)
            *part = *part * 10 + static_cast<unsigned>(chars[at++] - U'0');
        if (at == from || at - from > 2)
            return std::nullopt;
        read.leading_zero = read.leading_zero || (at - from == 2 && chars[from] == U'0');
        if (part == parts[0] && (at >= chars.size() || chars[at++] != separator))
            return std::nullopt;
    }
    if ((at < chars.size() && is_ascii_digit(chars[at])) || read.day < 1 || read.day > 31 || read.month < 1 ||
        read.month > 12)
        return std::nullopt;
    read.end = at;
    return read;
}

// Whether the figures at text[at] go on another number ("15" in "3.2.1/15"
// and "3,5/15"), so that they begin no day and month of their own.
inline bool follows_another_number(std::span<const char32_t> chars, std::size_t at)
{
    return at > 0 && (is_ascii_digit(chars[at - 1]) ||
                      std::u32string_view(U".,:/-").find(chars[at - 1]) != std::u32string_view::npos);
}

inline std::optional<DayAndMonth> day_and_month_at(std::span<const char32_t> chars, std::size_t at, char32_t separator)
{
    return two_part_date_at(chars, at, separator, true);
}

// Where the number after a range's joiner one space after end starts
// ("4.1" in "3.2 al 4.1"), none where no joiner and figure follow.
inline std::optional<std::size_t> after_range_joiner(std::span<const char32_t> chars, std::size_t end,
                                                     const DateFrameWords& words)
{
    if (end >= chars.size() || chars[end] != U' ')
        return std::nullopt;
    for (const std::u32string_view joiner : words.range_joiners) {
        const std::size_t at = end + 1 + joiner.size() + 1;
        if (lowered_word_at(chars, end + 1, joiner) && at < chars.size() && chars[at - 1] == U' ' &&
            is_ascii_digit(chars[at]))
            return at;
    }
    return std::nullopt;
}

// Whether a word of quantities follows the number ending at end, or ends a
// range it opens ("del 3.2 al 4.1 por ciento").
inline bool quantity_follows(std::span<const char32_t> chars, std::size_t end, const DateFrameWords& words)
{
    if (phrase_one_space_after_is(chars, end, words.date_after))
        return false;
    if (phrase_one_space_after_is(chars, end, words.quantity_after))
        return true;
    if (std::optional<std::size_t> next = after_range_joiner(chars, end, words)) {
        std::size_t at = *next;
        while (at < chars.size() && (is_ascii_digit(chars[at]) || chars[at] == U'.' || chars[at] == U'/' ||
                                     chars[at] == U','))
            ++at;
        while (!is_ascii_digit(chars[at - 1]))
            --at;
        return phrase_one_space_after_is(chars, at, words.quantity_after);
    }
    return false;
}

// Whether text[start, end) is a day and month (with separator) after one
// of the words before a date and before no word of quantities. A slash's
// fraction is less than one ("1/3"): "el 24/12 de cada año" is a date.
inline bool day_and_month_after_date_word(std::span<const char32_t> chars, std::size_t start, std::size_t end,
                                          char32_t separator, const DateFrameWords& words)
{
    const auto read = day_and_month_at(chars, start, separator);
    if (!read || read->end != end)
        return false;
    if (word_one_space_before_is(chars, start, words.only_date_before))
        return true;
    if (!word_one_space_before_is(chars, start, words.before))
        return false;
    const bool may_be_quantity = separator != U'/' || read->day < read->month;
    return !(may_be_quantity && quantity_follows(chars, end, words));
}

// Whether day / month, as a fraction, is in lowest terms, as a written
// fraction is ("3/9" is no fraction anyone writes).
inline bool in_lowest_terms(const DayAndMonth& read)
{
    unsigned a = read.day;
    unsigned b = read.month;
    while (b != 0)
        a = std::exchange(b, a % b);
    return a == 1;
}

// Whether a range of two days and months goes on in time, or over the
// turn of the year ("1/12 a 6/1").
inline bool goes_forward(const DayAndMonth& from, const DayAndMonth& to)
{
    if (from.month != to.month)
        return from.month < to.month || (from.month >= 10 && to.month <= 3);
    return from.day < to.day;
}

// Whether a fraction is one a cook or a share writes: a half, third,
// quarter or eighth.
inline bool common_fraction(const DayAndMonth& read)
{
    return read.month == 2 || read.month == 3 || read.month == 4 || read.month == 8;
}

// Whether the two days and months read as a range: "de 10/7 a 31/7"; where
// both are below one as fractions, a range forward in time that only dates
// take ("del 3/9 al 8/9", "de 1/7 a 3/8 para férias", "de 1/7 a 3/8."), not
// "de 1/4 a 1/2" nor "de 1/2 a 3/4 taza", two amounts.
inline bool range_of_dates(std::span<const char32_t> chars, std::size_t first, const DayAndMonth& from,
                           const DayAndMonth& to, const DateFrameWords& words)
{
    if (!word_one_space_before_is(chars, first, words.range_openers) || quantity_follows(chars, to.end, words))
        return false;
    if (from.day >= from.month || to.day >= to.month)
        return true;
    if (!goes_forward(from, to))
        return false;
    // The sentence or clause ends after the range (its mark parted by a
    // space as sentences are prepared, or not).
    std::size_t mark = to.end;
    if (mark + 1 < chars.size() && chars[mark] == U' ')
        ++mark;
    const bool closes = to.end == chars.size() ||
                        std::u32string_view(U".,;:!?)").find(chars[mark]) != std::u32string_view::npos;
    return word_one_space_before_is(chars, first, words.dated_range_openers) || !in_lowest_terms(from) ||
           !in_lowest_terms(to) || phrase_one_space_after_is(chars, to.end, words.date_after) ||
           (closes && !(common_fraction(from) && common_fraction(to)));
}

// Whether text[start, end) is a day and month with a slash that is one end
// of a range of dates.
inline bool end_of_range_of_dates(std::span<const char32_t> chars, std::size_t start, const DayAndMonth& read,
                                  const DateFrameWords& words)
{
    if (const std::optional<std::size_t> next = after_range_joiner(chars, read.end, words))
        if (const auto to = day_and_month_at(chars, *next, U'/'))
            if (range_of_dates(chars, start, read, *to, words))
                return true;
    if (!word_one_space_before_is(chars, start, words.range_joiners))
        return false;
    const std::size_t joiner_start = start - 1 - word_one_space_before(chars, start).size();
    if (joiner_start < 2 || chars[joiner_start - 1] != U' ')
        return false;
    std::size_t first = joiner_start - 1;
    while (first > 0 && (is_ascii_digit(chars[first - 1]) || chars[first - 1] == U'/'))
        --first;
    const auto from = day_and_month_at(chars, first, U'/');
    return from && from->end == joiner_start - 1 && range_of_dates(chars, first, *from, read, words);
}

// Whether text[start, end) is a day and month with a slash that stands
// where only a date does: after a word before dates and before no word of
// quantities, as an end of a range of dates, or with a leading zero.
inline bool framed_day_and_month(std::span<const char32_t> chars, std::size_t start, std::size_t end,
                                 const DateFrameWords& words)
{
    const auto read = day_and_month_at(chars, start, U'/');
    if (!read || read->end != end)
        return false;
    return read->leading_zero || day_and_month_after_date_word(chars, start, end, U'/', words) ||
           end_of_range_of_dates(chars, start, *read, words);
}

} // namespace tavro::normaliser
