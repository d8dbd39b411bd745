// The readings the tagger asks the readers for: clock times, dates,
// ordinals, cardinals, decimals, money, measures, fractions and electronic
// addresses, each behind its gate on the span and on the cheapest reading
// found so far.

#include "lang/common/numbers.h"
#include "lang/common/one_space.h"
#include "lang/common/span_white.h"
#include "lang/nb/basic.h"
#include "lang/nb/date.h"
#include "lang/nb/electronic.h"
#include "lang/nb/measure.h"
#include "lang/nb/money.h"
#include "lang/nb/number.h"
#include "lang/nb/span.h"
#include "lang/nb/tables.h"
#include "lang/nb/text_parts.h"
#include "text/ascii_chars.h"

#include <algorithm>
#include <array>

namespace tavro::normaliser::nb {
namespace {

// "ca. 5 km" starts with both "ca." and "ca. ", and measures tries each row that matches, so the
// rest is read once as " 5 km" and once as "5 km". The row order settles only the order of the
// readings.
constexpr std::array<std::pair<std::string_view, std::string_view>, 3> measure_prefixes{
    {{"~", "omtrent "}, {"ca.", "cirka "}, {"ca. ", "cirka "}}};

// The cost gate: a reader goes on only while span.min is no lower than the given base weight. A
// minimum equal to the base still passes.
bool reaches(const Span& span, std::int64_t base)
{
    return span.min >= base;
}

bool numeric_first(char32_t c)
{
    // U+2212 is the typographic minus sign, taken beside the ASCII hyphen so that a negative
    // number passes in either spelling.
    return (c >= '0' && c <= '9') || c == '-' || c == 0x2212;
}

bool ends_with_any(std::string_view text, const NbTable& table)
{
    return std::any_of(table.rows.begin(), table.rows.end(),
                       [&](const TsvRow& row) { return text.ends_with(row[0]); });
}

// The last byte of every written form of the tables.
std::string last_bytes_of(std::initializer_list<const NbTable*> tables)
{
    std::string out;
    for (const NbTable* table : tables)
        for (const TsvRow& row : table->rows)
            out += row[0].back();
    return out;
}

void push_texts(Span& span, const Texts& texts, std::int32_t rank, std::int64_t base)
{
    for (const std::string& text : texts)
        span.push_name(text, rank, base);
}

void push_readings(Span& span, const Readings& readings, std::int32_t rank, std::int64_t base)
{
    for (const Reading& reading : readings)
        span.push_name(reading.text, rank, base, reading.penalty);
}

// A time zone after a clock time, with an offset: "12:00 UTC+2".
void zone_readings(std::string_view text, Texts& readings)
{
    for (const TsvRow& zone : nb_time_zones().rows) {
        // The search goes on from at + 1, so an occurrence whose tail cannot be read does not hide
        // a later one.
        for (std::size_t at = text.find(zone[0]); at != std::string_view::npos; at = text.find(zone[0], at + 1)) {
            const std::string_view after = text.substr(at + zone[0].size());
            std::string offset;
            // A zone that closes the text leaves the offset empty. Otherwise the tail must be a
            // sign and a number that can be spelled, or this occurrence is skipped: "UTC+2" leaves
            // "+2", which becomes " pluss " and the words of "2".
            if (!after.empty()) {
                std::string_view sign_word;
                std::string_view rest;
                if (after.starts_with("+")) {
                    sign_word = "pluss";
                    rest = after.substr(1);
                } else if (const auto minus = after_minus(after)) {
                    sign_word = "minus";
                    rest = *minus;
                } else {
                    continue;
                }
                const auto words = nb_spell_cardinal(rest);
                if (!words)
                    continue;
                offset = " " + std::string(sign_word) + " " + *words;
            }
            // For "12:00 UTC+2" the time reader gets "12:00", without the space before the zone.
            // If it finds no time there, nothing is added.
            for (const std::string& time : nb_time_readings(drop_one_trailing_space(text.substr(0, at))))
                readings.push_back(time + " " + zone[1] + offset);
        }
    }
}

void clock_times(Span& span)
{
    const SpanFeatures& f = span.features;
    const std::string_view text = span.text;
    if (!f.has_letter_colon_or_dot || !reaches(span, base_weight::time))
        return;
    if (!is_ascii_digit(f.first) && !text.starts_with("kl") && !text.starts_with("Kl"))
        return;
    if (is_span_white(f.last))
        return;
    // Built on the first call and kept, so the tables are walked once for this string and not for
    // each span.
    static const std::string time_last_bytes = last_bytes_of({&nb_time_suffixes(), &nb_time_zones()});
    // A span that does not end in a digit must end in a time suffix or a zone. The one-byte search
    // comes first because it is cheap; ends_with_any, which may walk a whole table, runs only for
    // a byte that some row ends with.
    if (!is_ascii_digit(f.last) && (time_last_bytes.find(text.back()) == std::string::npos ||
                                 (!ends_with_any(text, nb_time_suffixes()) && !ends_with_any(text, nb_time_zones()))))
        return;
    Texts readings = nb_time_readings(text);
    // A range such as "10.30-12.00" is read as every left time with every right time, joined by
    // "til". The right side is read once per dash, before the loop over the left side.
    for_each_dash_split(text, [&](std::string_view left, std::string_view right) {
        const Texts rights = nb_clock_readings(right);
        for (const std::string& l : nb_clock_readings(left))
            for (const std::string& r : rights)
                readings.push_back(l + " til " + r);
    });
    if (f.has_letter)
        zone_readings(text, readings);
    push_texts(span, readings, rank::time, base_weight::time);
}

bool ends_as_date(std::string_view text)
{
    // No date ending ends with a digit; the last bytes of the others are
    // gathered once, so that most spans are refused at one byte.
    static const std::string last_bytes = [] {
        // The literal is added byte by byte: its "s" and "t" let decades and "-tallet" through.
        // Its other bytes only let a few more spans reach the full tests below, which still
        // decide.
        std::string out = last_bytes_of({&nb_month_abbreviations(), &nb_eras()}) + "s-tallet";
        for (unsigned month = 1; month <= 12; ++month)
            out += nb_month_word(month).back();
        return out;
    }();
    // A final digit counts only as the end of a four-digit run: "17.5.2024" passes and "17.5.24"
    // does not. The size test must come first, or the subtraction would wrap for shorter text.
    if (is_ascii_digit(text.back()))
        return text.size() >= 4 && is_ascii_digits(text.substr(text.size() - 4));
    if (last_bytes.find(text.back()) == std::string::npos)
        return false;
    // A digit and then "s", as in "1980s".
    if (text.size() >= 2 && text.back() == 's' && is_ascii_digit(text[text.size() - 2]))
        return true;
    if (text.ends_with("-tallet") || ends_with_any(text, nb_month_abbreviations()) || ends_with_any(text, nb_eras()))
        return true;
    for (unsigned month = 1; month <= 12; ++month)
        if (text.ends_with(nb_month_word(month)))
            return true;
    return false;
}

void dates(Span& span)
{
    const SpanFeatures& f = span.features;
    if (!reaches(span, base_weight::date) || !is_ascii_digit(f.first))
        return;
    // Without a letter or dash, at least two separators are needed, which keeps out plain decimals
    // such as "17.5".
    if (f.separator_count < 2 && !f.has_letter_or_dash)
        return;
    if (is_span_white(f.last) || !ends_as_date(span.text))
        return;
    push_readings(span, nb_date_readings(span.text), rank::date, base_weight::date);
}

void ordinals(Span& span)
{
    static constexpr std::array<std::string_view, 7> suffixes{".", "ste", "dre", "dje", "de", "ende", "te"};
    const SpanFeatures& f = span.features;
    std::string_view rest = span.text;
    // Each suffix in the list ends in "." or "e", so the last character alone refuses most spans.
    // A new suffix with another ending would have to be added to this test too.
    if (!reaches(span, base_weight::ordinal) || (f.last != '.' && f.last != 'e'))
        return;
    std::string_view prefix;
    // After "den " only the full stop counts as a suffix, so "den 3." is tried and "den 3dje" is
    // not. Without the article the span has to start with a digit.
    if (rest.size() > 3 && (rest.starts_with("den ") || rest.starts_with("Den "))) {
        prefix = rest.substr(0, 4);
        rest.remove_prefix(4);
    } else if (!is_ascii_digit(f.first)) {
        return;
    }
    Readings readings;
    // Suffixes overlap and the loop does not stop at the first match: "7ende" is tried as "7en"
    // with "de" and as "7" with "ende". nb_spell_ordinal decides which of the remainders is a
    // number.
    for (const std::string_view suffix : suffixes) {
        if (!rest.ends_with(suffix) || (!prefix.empty() && suffix != "."))
            continue;
        const std::string_view number = rest.substr(0, rest.size() - suffix.size());
        const auto words = nb_spell_ordinal(number);
        if (!words)
            continue;
        readings.push_back({std::string(prefix) + *words, 0.0});
        // Numbers from 100 to 199, and 1000, get a second reading with "ett" in front. It is free
        // for exactly 100 and 1000 and costs 0.1 for the others, so "150." prefers the form
        // without "ett".
        if (number == "1000" || number == "100")
            readings.push_back({std::string(prefix) + "ett " + *words, 0.0});
        else if (number.size() == 3 && number[0] == '1')
            readings.push_back({std::string(prefix) + "ett " + *words, 0.1});
    }
    push_readings(span, readings, rank::ordinal, base_weight::ordinal);
}

void measures(Span& span)
{
    const std::string_view text = span.text;
    Readings readings = nb_measure_readings(text);
    for (const auto& [written, spoken] : measure_prefixes) {
        if (!text.starts_with(written))
            continue;
        for (const Reading& reading : nb_measure_readings(text.substr(written.size())))
            readings.push_back({std::string(spoken) + reading.text, reading.penalty});
    }
    // In "5-10 km" only the right side carries the unit: it must read as a measure, while the left
    // is a bare quantity. With no reading on the right the left is not tried.
    for_each_dash_split(text, [&](std::string_view left, std::string_view right) {
        const Readings rights = nb_measure_readings(right);
        if (rights.empty())
            return;
        // The left number is read in both genders, as the unit that would settle it stands on the
        // other side. The penalties of the two sides add up, and equal texts from the two passes
        // are not filtered here.
        for (const bool neuter : {false, true})
            for (const Reading& l : nb_quantity_readings(left, neuter))
                for (const Reading& r : rights)
                    readings.push_back({l.text + " til " + r.text, l.penalty + r.penalty});
    });
    push_readings(span, readings, rank::measure, base_weight::measure);
}

// Each gate reads span.min afresh, so a minimum lowered by an earlier reader can close the gates
// of the later ones. Changing the order of the calls can therefore change which readings are
// tried.
void digit_readings(Span& span, const SpanAnalysis& analysis)
{
    const SpanFeatures& f = span.features;
    const std::string_view text = span.text;
    clock_times(span);
    dates(span);
    ordinals(span);
    // Every number the cardinal, decimal and percent readers take apart is
    // read as grouped digits, which hold no letter, so a span that grew
    // across a word is refused before they run.
    const bool letterless = !f.has_letter;
    if (letterless && reaches(span, base_weight::cardinal) && numeric_first(f.first) &&
        !analysis.grouped_cardinal && is_ascii_digit(f.last))
        push_readings(span, nb_cardinal_readings(text), rank::cardinal, base_weight::cardinal);
    // Besides a digit, the span may end in a percent or per mille sign (U+2030), and it may open
    // with a plus-minus sign (U+00B1).
    if (letterless && (f.first == U'\u00B1' || numeric_first(f.first)) && !analysis.decimal &&
        reaches(span, base_weight::decimal) && (is_ascii_digit(f.last) || f.last == '%' || f.last == U'\u2030'))
        push_texts(span, nb_percent_readings(text), rank::decimal, base_weight::decimal);
    if (reaches(span, base_weight::money) && analysis.money == MoneyOutcome::no_money)
        push_texts(span, nb_read_money(text), rank::money, base_weight::money);
}

} // namespace

void module_readings(Span& span, const SpanAnalysis& analysis)
{
    const SpanFeatures& f = span.features;
    const std::string_view text = span.text;
    if (f.has_digit)
        digit_readings(span, analysis);
    const bool quantity_start = numeric_first(f.first) || f.first == '~';
    // A vulgar fraction is enough by itself, with or without a digit. Otherwise a digit is needed,
    // together with a numeric start, "~" or "ca.": "~5 kg" and "ca. 5 kg" qualify, "kg 5" does
    // not.
    const bool quantities = (f.has_digit && (quantity_start || f.has_vulgar_fraction)) ||
                            (f.has_digit && text.starts_with("ca.")) || (!f.has_digit && f.has_vulgar_fraction);
    if (quantities) {
        // A measure has to end in something other than a digit, so "5 km" goes on and "5" does
        // not. A span that the analysis marks with measure_shape is left out here.
        if (!is_ascii_digit(f.last) && !analysis.measure_shape)
            measures(span);
        // Fractions, like their whole parts, hold no letter.
        if (!f.has_letter && (quantity_start || f.has_vulgar_fraction) && reaches(span, base_weight::abbreviation) &&
            (is_ascii_digit(f.last) || f.has_vulgar_fraction))
            push_readings(span, nb_fraction_readings(text), rank::fraction, base_weight::fraction);
    }
    // Without a digit an address is read only with an ASCII letter or an
    // "@": a run of full stops or colons is not cut into pieces at every end.
    if (reaches(span, base_weight::telephone) &&
        (f.has_digit || (f.has_address_mark && (f.has_letter || f.has_at))) &&
        (f.no_whitespace || text.starts_with("iOS ")))
        push_readings(span, nb_electronic_readings(text), rank::electronic, base_weight::electronic);
}

} // namespace tavro::normaliser::nb
