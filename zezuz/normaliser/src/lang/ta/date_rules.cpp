// Dates (numeric, year ranges, decades, in words), clock times and written
// ordinals, proposed by their weights.

#include "lang/common/last_code_point.h"
#include "lang/common/numbers.h"
#include "lang/ta/date_time.h"
#include "lang/ta/ordinal.h"
#include "lang/ta/tagger.h"
#include "lang/ta/text.h"
#include "text/split.h"

#include <vector>

namespace tavro::normaliser::ta {
namespace {

// Accepts "1995" and "2024", but neither "0995" nor "3000".
bool is_year(std::string_view text)
{
    const auto n = ta_parse_date_number(text, 4);
    return n && n->digit_count == 4 && (n->first_digit == 1 || n->first_digit == 2);
}
// The month is not known here, so 31 passes for a short month too.
bool is_day(std::string_view text)
{
    const auto n = ta_parse_date_number(text, 2);
    return n && n->value >= 1 && n->value <= 31;
}
bool is_month_number(std::string_view text)
{
    const auto n = ta_parse_date_number(text, 2);
    return n && n->value >= 1 && n->value <= 12;
}
// A number of one to four digits not led by zero.
bool is_short_year(std::string_view text)
{
    const auto n = ta_parse_date_number(text, 4);
    return n && n->first_digit != 0;
}

// Tries each date shape on its own, and one span may be offered more than once. Up to three spaces
// are allowed, enough for day, month, year and era.
void date_rule(const SpanFacts& span, Offer& offer)
{
    if (span.white_space >= 4 || (span.starts_with_digit && !span.first_word_numeric_like))
        return;
    const std::string_view t = span.text;
    // A quick way out for single words: without a separator or a decade ending, no shape below can
    // match. A new one-word shape must be let through here as well.
    if (span.white_space == 0 && t.find_first_of("-./") == std::string_view::npos &&
        t.find("\u2013") == std::string_view::npos && !t.ends_with("s") && !t.ends_with("கள்"))
        return;
    const auto propose = [&](std::int64_t weight) { offer.deferred(span.end, weight, date); };
    for (const char sep : {'/', '-', '.'}) {
        const std::size_t a = t.find(sep);
        if (a == std::string_view::npos)
            continue;
        const std::size_t b = t.find(sep, a + 1);
        if (b == std::string_view::npos || t.find(sep, b + 1) != std::string_view::npos)
            continue;
        const std::string_view p1 = t.substr(0, a), p2 = t.substr(a + 1, b - a - 1), p3 = t.substr(b + 1);
        // The day comes first: "12/05/2024" is 12 May, and "05/25/2024" is refused because 25 is
        // no month. Only the hyphen also allows the year first, as in "2024-05-12".
        if (is_day(p1) && is_month_number(p2) && is_year(p3))
            propose(1'080'000);
        if (sep == '-' && is_year(p1) && is_month_number(p2) && is_day(p3))
            propose(1'080'000);
    }
    // "2010 - 2015" matches just the spaced separator, since a bare "-" would leave a space in the
    // year. The order of the two years is not checked.
    for (std::string_view sep : {" - ", " \u2013 ", "-", "\u2013"})
        if (const auto split = split_first(t, sep); split && is_year(split->before) && is_year(split->after))
            propose(1'030'000);
    for (std::string_view ending : {"'s", "s", "-கள்", "கள்"}) {
        if (!t.ends_with(ending) || t.size() == ending.size())
            continue;
        const std::string_view year = t.substr(0, t.size() - ending.size());
        // "1990's" works through "'s"; the ending "s" leaves "1990'", which is no year. The last
        // digit must be 0.
        if (is_year(year) && digit_of(last_code_point(year)) == 0)
            propose(1'030'000);
    }
    const std::vector<std::string_view> parts = split_all(t, ' ');
    if (parts.size() < 2 || parts.size() > 4)
        return;
    // Two spaces in a row give an empty part, which rules out the worded forms.
    for (std::string_view part : parts)
        if (part.empty())
            return;
    if (ta_month_name(strip_suffix(parts[1], ",")) && is_day(parts[0])) {
        if (parts.size() == 2) {
            // A day and month alone may not end in a comma, which belongs to the sentence rather
            // than the date.
            if (!parts[1].ends_with(","))
                propose(1'080'000);
        } else if (is_short_year(parts[2])) {
            // A fourth word has to be an era name; otherwise the longer span is no date.
            if (parts.size() == 4 && !ta_era_name(parts[3]))
                return;
            propose(1'080'000);
        }
    }
    // Month first: the number may be any from 1 to 9999 without a leading zero, so a month
    // followed by "5" is offered as well.
    if (parts.size() <= 3 && ta_month_name(strip_suffix(parts[0], ",")) && is_short_year(parts[1])) {
        if (parts.size() == 3 && !ta_era_name(parts[2]))
            return;
        propose(1'080'000);
    }
    if (parts.size() == 2 && ta_era_name(parts[1]) && is_short_year(parts[0]))
        propose(1'080'000);
}

// Screens the span cheaply, then leaves the real decision to ta_time_shape.
void time_rule(const SpanFacts& span, Offer& offer)
{
    if (!span.starts_with_digit || span.white_space >= 3 || !span.plain_latin)
        return;
    const std::string_view t = span.text;
    bool marked = t.find(':') != std::string_view::npos;
    for (std::string_view end : {"am", "AM", "Am", "pm", "PM", "Pm"})
        marked = marked || t.ends_with(end);
    // Catches "5 p.m." and "5 P.M.", which end in a dot and so miss the list above.
    if (t.size() >= 3 && t.back() == '.' && (t[t.size() - 2] == 'm' || t[t.size() - 2] == 'M') &&
        t[t.size() - 3] == '.')
        marked = true;
    if (!marked)
        return;
    const TimeShape shape = ta_time_shape(t);
    // Code 2 means no time. "5:30 pm" costs 1.1 - 0.1 = 1.0, "17:30" costs 1.4 and "17:30:15"
    // costs 1.1.
    if (shape.code != 2)
        offer.deferred(span.end, weight_from_cost(1.1 + shape.adjustment), time);
}

void ordinal_rule(const SpanFacts& span, Offer& offer)
{
    // The last letters of "nd", "rd", "th" and "st", or the Tamil vowel sign u, are checked first
    // to spare most spans the full parse.
    if (!span.starts_with_digit ||
        !(span.last == U'd' || span.last == U'h' || span.last == U't' || span.last == 0x0BC1))
        return;
    if (ta_parse_ordinal_suffix(span.text))
        offer.deferred(span.end, 1'100'000, ordinal);
}

} // namespace

void ta_date_time_ordinal_rules(const SpanFacts& span, Offer& offer)
{
    date_rule(span, offer);
    time_rule(span, offer);
    ordinal_rule(span, offer);
}

} // namespace tavro::normaliser::ta
