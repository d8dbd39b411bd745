// Dates: day-month-year and year-month-day in digits, ranges of years,
// decades ("1990s", "1990లలో"), years with an era, and dates written with a
// month name.

#include "lang/common/last_code_point.h"
#include "lang/common/code_points.h"
#include "lang/te/date.h"

#include "built_once.h"
#include "lang/te/telugu.h"
#include "text/split.h"

#include <algorithm>
#include <array>
#include <vector>

namespace tavro::normaliser::te {
namespace {

constexpr std::int64_t date_weight = 1080000;
// Year ranges and decades are 50000 cheaper than other dates.
constexpr std::int64_t span_weight = 1030000;

// One or two digits with a value from 1 to 31, so "07" gives 7 and "0" or "32" give none. The
// month is not consulted.
std::optional<std::uint32_t> day_value(std::string_view text)
{
    const std::size_t count = code_point_count(text);
    if (count < 1 || count > 2 || !te_all_digits(text))
        return std::nullopt;
    std::uint32_t value = 0;
    // Digits are counted and read as code points, not bytes, so a digit that takes several bytes
    // still counts once.
    for (const char32_t c : code_point_string(text))
        value = value * 10 + *te_digit(c);
    if (value < 1 || value > 31)
        return std::nullopt;
    return value;
}

// Four digits starting with 1 or 2, that is 1000 to 2999. The narrow range keeps other four-digit
// numbers from being taken for years.
bool year4(std::string_view text)
{
    if (code_point_count(text) != 4 || !te_all_digits(text))
        return false;
    const unsigned first = *te_digit(first_code_point(text));
    return first == 1 || first == 2;
}

// Looser than year4, for places where an era or a month name already marks the number as a year:
// "476" passes, "0476" does not.
bool short_year(std::string_view text)
{
    const std::size_t count = code_point_count(text);
    return count >= 1 && count <= 4 && te_all_digits(text) && !te_is_zero_digit(first_code_point(text));
}

// Matches the written form exactly, without computing a value, so only spellings in the table
// count. Null means that the text is no month.
const std::string* month_of_number(std::string_view text)
{
    for (const TePair& pair : te_month_numbers())
        if (pair.written == text)
            return &pair.spoken;
    return nullptr;
}

std::string day_words(std::uint32_t day)
{
    std::string out;
    te_words_below_thousand(out, day);
    return out;
}

std::string year_words(std::string_view year)
{
    std::string out;
    te_push_cardinal_from_digits(out, year);
    return out;
}

// Writes the fields in the order given, which decides the order they are spoken in. An empty value
// is left out, so callers can pass an absent day or era as an empty string. The views may refer to
// temporaries of the calling expression, as they are used up before it ends.
std::string date_token(std::initializer_list<std::pair<std::string_view, std::string_view>> fields)
{
    std::string out = "date {";
    for (const auto& [key, value] : fields)
        if (!value.empty())
            te_push_field(out, key, value);
    out += " }";
    return out;
}

bool numeric_day_month_year(std::string_view text, std::uint32_t end, ReadingSink& sink)
{
    for (const char separator : {'/', '-', '.'}) {
        // The same separator must occur exactly twice, so "5/6-2024" matches none of the three.
        if (std::count(text.begin(), text.end(), separator) != 2)
            continue;
        const std::vector<std::string_view> parts = split_all(text, separator);
        if (parts.size() != 3)
            continue;
        const std::optional<std::uint32_t> day = day_value(parts[0]);
        const std::string* month = month_of_number(parts[1]);
        // A mismatch moves on to the next separator and does not end the search.
        if (!day || month == nullptr || !year4(parts[2]))
            continue;
        sink.emit(end, date_weight, class_date, [&] {
            return date_token({{"day", day_words(*day)}, {"month", *month}, {"year", year_words(parts[2])}});
        });
        return true;
    }
    return false;
}

// Year first is accepted with hyphens only. The fields are emitted year, month, day, so the speech
// keeps the written order.
bool numeric_year_month_day(std::string_view text, std::uint32_t end, ReadingSink& sink)
{
    if (std::count(text.begin(), text.end(), '-') != 2)
        return false;
    const std::vector<std::string_view> parts = split_all(text, '-');
    if (parts.size() != 3)
        return false;
    const std::string* month = month_of_number(parts[1]);
    const std::optional<std::uint32_t> day = day_value(parts[2]);
    if (!year4(parts[0]) || month == nullptr || !day)
        return false;
    sink.emit(end, date_weight, class_date, [&] {
        return date_token({{"year", year_words(parts[0])}, {"month", *month}, {"day", day_words(*day)}});
    });
    return true;
}

bool year_range(std::string_view text, std::uint32_t end, ReadingSink& sink)
{
    // The spaced forms are listed separately because year4 does not trim: splitting "1990 - 2000"
    // at the bare hyphen would leave "1990 ", which has five characters and fails.
    for (const std::string_view separator : {std::string_view(" - "), std::string_view(" – "), std::string_view("–"),
                                             std::string_view("-")}) {
        const auto sides = split_first(text, separator);
        if (!sides)
            continue;
        const std::string_view left = sides->before;
        const std::string_view right = sides->after;
        if (!year4(left) || !year4(right))
            continue;
        // Both years go into a single year field, joined by the word for "from", so the token
        // still looks like a date with just a year.
        sink.emit(end, span_weight, class_date,
                  [&] { return date_token({{"year", year_words(left) + " నుండి " + year_words(right)}}); });
        return true;
    }
    return false;
}

bool decade(std::string_view text, std::uint32_t end, ReadingSink& sink)
{
    for (const std::string_view suffix : {std::string_view("'s"), std::string_view("s"), std::string_view("ల దశాబ్దం"),
                                          std::string_view("లలో"), std::string_view("ల")}) {
        if (!text.ends_with(suffix))
            continue;
        const std::string_view year = text.substr(0, text.size() - suffix.size());
        // A decade must end in zero: "1990s" is accepted, "1995s" is not.
        if (!year4(year) || !te_is_zero_digit(last_code_point(year)))
            continue;
        sink.emit(end, span_weight, class_date, [&] {
            std::string words = year_words(year);
            // The year words get a final "ల" unless they already have one, so it is not doubled.
            if (!words.ends_with("ల"))
                words += "ల";
            // The vowel sign "ో" attaches to that final "ల" and makes "లో"; the other suffixes are
            // all spoken with the word for decade.
            words += suffix == "లలో" ? "ో" : " దశాబ్దం";
            return date_token({{"year", words}});
        });
        return true;
    }
    return false;
}

struct Era {
    std::string_view spoken; // empty: none
    std::string_view year;   // the text before the era
};

Era split_era(std::string_view text)
{
    for (const TePair& era : te_eras()) {
        // The extra two bytes leave room for a space and at least one character of text before the
        // era.
        if (text.size() < era.written.size() + 2 || !text.ends_with(era.written))
            continue;
        const std::size_t space = text.size() - era.written.size() - 1;
        if (text[space] == ' ')
            return {era.spoken, text.substr(0, space)};
    }
    // Without an era the text comes back whole, so the caller can use the year member in either
    // case.
    return {{}, text};
}

// Reads an optional day, a month name and an optional year, in that order. At least a day or a
// year must accompany the month.
bool month_name_form(std::string_view text, std::string_view era, std::uint32_t end, ReadingSink& sink)
{
    std::optional<std::uint32_t> day;
    std::string_view rest = text;
    if (const std::size_t space = text.find(' '); space != std::string_view::npos) {
        day = day_value(text.substr(0, space));
        // If the first word is no day, rest stays the whole text and the month name is looked for
        // at its start.
        if (day)
            rest = text.substr(space + 1);
    }
    if (rest.empty())
        return false;
    // Only the names that begin with the same character are compared; no bucket means that no
    // month can match.
    const std::vector<const TePair*>* forms = te_index_bucket(te_month_name_index(), first_code_point(rest));
    if (forms == nullptr)
        return false;
    for (const TePair* form : *forms) {
        // When a name matches only the start of a longer word, what follows is neither a space, a
        // comma with a space nor the end, so the next name is tried.
        if (!rest.starts_with(form->written))
            continue;
        std::string_view after = rest.substr(form->written.size());
        std::optional<std::string_view> year;
        if (after.starts_with(", "))
            after.remove_prefix(2);
        else if (after.starts_with(' '))
            after.remove_prefix(1);
        else if (!after.empty())
            continue;
        if (!after.empty())
            year = after;
        if (year) {
            if (!short_year(*year))
                continue;
            sink.emit(end, date_weight, class_date, [&] {
                return date_token({{"day", day ? day_words(*day) : std::string()},
                                   {"month", form->spoken},
                                   {"year", year_words(*year)},
                                   {"era", era}});
            });
            return true;
        }
        // Without a year, a month needs a day, and an era has nothing to refer to, so both cases
        // are refused.
        if (!day || !era.empty())
            continue;
        sink.emit(end, date_weight, class_date,
                  [&] { return date_token({{"day", day_words(*day)}, {"month", form->spoken}}); });
        return true;
    }
    return false;
}

} // namespace

const TeCharIndex& te_month_name_index()
{
    // The index is built on the first call and shared by later ones; being static, the returned
    // reference stays valid between calls.
    static const BuiltOnce<TeCharIndex> index([] { return te_index_by_first_char(te_month_names()); });
    return index.get();
}

// Tries the forms in turn and stops at the first that matches, so a span yields at most one date
// reading. The purely numeric forms come before those that need an era or a month name.
void te_date_tagger(std::string_view span, std::uint32_t end, ReadingSink& sink)
{
    if (numeric_day_month_year(span, end, sink) || (span.find('-') != std::string_view::npos &&
                                                    numeric_year_month_day(span, end, sink)))
        return;
    if (year_range(span, end, sink) || decade(span, end, sink))
        return;
    const Era era = split_era(span);
    // A number followed directly by an era is complete without a month: the year and the era are
    // emitted alone.
    if (!era.spoken.empty() && short_year(era.year)) {
        sink.emit(end, date_weight, class_date,
                  [&] { return date_token({{"year", year_words(era.year)}, {"era", era.spoken}}); });
        return;
    }
    // The era has already been cut off here, so the month form sees only the text before it and
    // gets the era's spoken form separately.
    month_name_form(era.year, era.spoken, end, sink);
}

} // namespace tavro::normaliser::te
