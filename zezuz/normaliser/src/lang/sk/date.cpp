// Dates, years, year ranges, eras and decades; ISO dates.

#include "lang/sk/classes.h"
#include "lang/common/one_space.h"
#include "lang/sk/tables.h"
#include "tag/fields.h"
#include "text/ascii_chars.h"

namespace tavro::normaliser::sk {
namespace {

// Turns one span of text into spoken Slovak dates. sk_date_alternatives hands the whole span to a
// row of small readers, and each adds an entry to the shared list when its own shape fits, so one
// span can gather several readings with different weights. The readers share clean_year for year
// endings and small_number for days and months, and leave the number words to the tables.
// sk_iso_date_token_text stands apart: it accepts one fixed shape and returns a tagged date token
// instead of a list.
constexpr double weight_day_month = 0.08;
constexpr double weight_day_month_year = 0.06;
constexpr double weight_numeric_date = 0.07;
constexpr double weight_year_phrase = 0.09;
constexpr double weight_era_or_decade = 0.05;

// The view points into the caller's text and must not outlive it. The flag records that an ending
// was cut, which numeric_date takes as proof that the number is a year whatever its length.
struct CleanYear {
    std::string_view year;
    bool dropped = false;
};

// Cuts at most one ending and leaves the digits unchecked; callers pass the result to
// sk_number_words for that.
CleanYear clean_year(std::string_view year)
{
    // The order matters, because the first ending that fits wins: "2020r." ends in both "r." and
    // ".", and with the bare full stop first it would become "2020r", which is no number.
    for (std::string_view ending : {std::string_view(" roku"), std::string_view("г."), std::string_view("g."),
                                    std::string_view("r."), std::string_view(".")})
        if (year.size() >= ending.size() && year.ends_with(ending))
            return {year.substr(0, year.size() - ending.size()), true};
    return {year, false};
}

// One or two ASCII digits in range, as days and months are written.
std::optional<unsigned> small_number(std::string_view field, unsigned largest)
{
    // The limit of two digits keeps the sum below 100, so it cannot overflow. A leading zero is
    // accepted: "05" gives 5.
    if (field.empty() || field.size() > 2 || !is_ascii_digits(field))
        return std::nullopt;
    unsigned value = 0;
    for (char c : field)
        value = value * 10 + static_cast<unsigned>(c - '0');
    // Zero is refused here, so "0" and "00" are neither a day nor a month.
    if (value < 1 || value > largest)
        return std::nullopt;
    return value;
}

void day_month_word_year(Alternatives& list, std::string_view text)
{
    // The first space ends the day: "24. decembra 2023" splits into "24." and "decembra 2023", and
    // the full stop is then cut from the day. Without a space there is no month word to look for.
    const std::size_t space = text.find(' ');
    if (space == std::string_view::npos)
        return;
    std::string_view day_field = text.substr(0, space);
    if (day_field.ends_with('.'))
        day_field.remove_suffix(1);
    const auto day = small_number(day_field, 31);
    if (!day)
        return;
    const std::string_view rest = text.substr(space + 1);
    const std::size_t next = rest.find(' ');
    // With no second space next is npos, and substr then takes the whole rest as the month. The
    // month word is spoken as it was written, while numeric_date has to look its month up by
    // number.
    const std::string_view month = rest.substr(0, next);
    if (!sk_is_month_word(month))
        return;
    if (next == std::string_view::npos) {
        add_alternative(list, weight_day_month, [&] { return join_words(sk_day_ordinal(*day), month); });
        return;
    }
    // Everything after the month has to be the year, with or without an ending, so further words
    // make sk_number_words the judge of the whole remainder.
    const auto year = sk_number_words(clean_year(rest.substr(next + 1)).year);
    if (year)
        add_alternative(list, weight_day_month_year,
                        [&] { return join_words(join_words(sk_day_ordinal(*day), month), *year); });
}

void numeric_date(Alternatives& list, std::string_view text)
{
    // Both marks of a date have to be the same: "5.3/2020" has only one of each and finds no
    // second separator in either round.
    for (char separator : {'.', '/'}) {
        const std::size_t first = text.find(separator);
        if (first == std::string_view::npos)
            continue;
        const std::size_t second = text.find(separator, first + 1);
        if (second == std::string_view::npos)
            continue;
        const auto day = small_number(text.substr(0, first), 31);
        // One space after a separator is allowed, so "5. 3. 2020" gives the fields "5", "3" and
        // "2020" just as "5.3.2020" does.
        const auto month = small_number(drop_one_leading_space(text.substr(first + 1, second - first - 1)), 12);
        const CleanYear year = clean_year(drop_one_leading_space(text.substr(second + 1)));
        const auto year_words = sk_number_words(year.year);
        // A bare year needs two or four digits, which keeps other dotted numbers out. An ending
        // lifts that rule: "5.3.800r." passes because clean_year cut "r." and set dropped.
        if (!day || !month || !year_words || !(year.year.size() == 2 || year.year.size() == 4 || year.dropped))
            continue;
        add_alternative(list, weight_numeric_date, [&] {
            return join_words(join_words(sk_day_ordinal(*day), sk_month_genitive(*month)), *year_words);
        });
    }
}

// "v roku 1990", "v 1990 r.", "v 1990": a bare number after "v" is a year
// only with four digits ("v 2 triedach" counts classes).
void in_year(Alternatives& list, std::string_view text, std::string_view lead)
{
    if (text.size() < lead.size() || !text.starts_with(lead))
        return;
    // Each ending is cut together with its space, so "v 1990 r." leaves "1990" and counts as
    // marked. Without an ending, only a lead that contains "roku" marks the number as a year.
    std::string_view rest = text.substr(lead.size());
    bool marked = true;
    if (rest.size() >= 5 && rest.ends_with(" roku"))
        rest.remove_suffix(5);
    else if (rest.size() >= 3 && rest.ends_with(" r."))
        rest.remove_suffix(3);
    else
        marked = lead.find("roku") != std::string_view::npos;
    // An unmarked number must also not begin with zero. This test also stops the second call for
    // "v roku 1990": with the lead "v " the rest is "roku 1990", which is not four bytes long.
    if (!marked && (rest.size() != 4 || !is_ascii_digits(rest) || rest[0] == '0'))
        return;
    if (const auto year = sk_number_words(rest))
        add_alternative(list, weight_year_phrase, [&] { return "v roku " + *year; });
}

void year_range(Alternatives& list, std::string_view text)
{
    // Four bytes, a dash of one to three bytes, four bytes.
    if (text.size() < 9 || text.size() > 11)
        return;
    // The positions are byte offsets, and the dash length has to be added because it varies:
    // "1990-1995" is 9 bytes long, and the same range with an en dash is 11.
    for (std::size_t dash : sk_dash_positions(text, U"-\u2013\u2014")) {
        const std::size_t after = dash + sk_char_length(text, dash);
        // Only a dash right after the fourth byte with four bytes behind it counts.
        // sk_number_words then decides whether both sides are numbers.
        if (dash != 4 || text.size() - after != 4)
            continue;
        const auto from = sk_number_words(text.substr(0, 4));
        const auto to = sk_number_words(text.substr(after));
        if (from && to)
            add_alternative(list, weight_year_phrase, [&] { return *from + " až " + *to; });
    }
}

void era(Alternatives& list, std::string_view text)
{
    for (const TsvRow& row : sk_era_rows()) {
        if (row.size() < 2)
            continue;
        const std::string_view era_text = row[0];
        // The length test comes first, because it ensures there is a byte before the era text for
        // the space test to read. That space is left out of the year.
        if (text.size() <= era_text.size() || !text.ends_with(era_text) ||
            text[text.size() - era_text.size() - 1] != ' ')
            continue;
        if (const auto year = sk_number_words(text.substr(0, text.size() - era_text.size() - 1)))
            add_alternative(list, weight_era_or_decade, [&] { return join_words(*year, row[1]); });
    }
}

void decades(Alternatives& list, std::string_view text)
{
    // "80-te roky" is read as one span, so that "roky" is not spoken twice.
    for (std::string_view suffix : {std::string_view("-te"), std::string_view("s"), std::string_view(". roky"),
                                    std::string_view("-te roky")}) {
        // No two of these suffixes can end the same text, so at most one lookup is made. For
        // "80-te roky" the key is "80".
        if (!text.ends_with(suffix))
            continue;
        if (const auto decade = sk_lookup(sk_decade_rows(), text.substr(0, text.size() - suffix.size())))
            add_alternative(list, weight_era_or_decade, [&] { return std::string(*decade) + " roky"; });
    }
    const auto first_year = [&]() -> std::optional<std::string> {
        // The fourth character has to be "0", since a decade starts at a round year: "1980s"
        // qualifies and "1985s" does not. The length is tested first so that index 3 exists.
        if (text.size() < 4 || text[3] != '0')
            return std::nullopt;
        return sk_number_words(text.substr(0, 4));
    };
    const auto add_decade = [&](const std::optional<std::string>& year) {
        if (year)
            add_alternative(list, weight_era_or_decade, [&] { return "desaťročie od roku " + *year; });
    };
    // The exact lengths leave room for four characters before the ending: 4 + 3 for "1980-te", 4 +
    // 1 for "1980s", and 4 + 5 for the two forms with "roky" below.
    if ((text.size() == 7 && text.ends_with("-te")) || (text.size() == 5 && text.ends_with('s')))
        add_decade(first_year());
    if (text.size() == 9 && text.ends_with(" roky"))
        add_decade(first_year());
    if (text.size() == 9 && text.ends_with("-roky"))
        add_decade(first_year());
}

} // namespace

Alternatives sk_date_alternatives(std::string_view text)
{
    Alternatives list;
    // The calls fix the order of the list. The two in_year leads overlap on texts that start "v
    // roku ", and the checks inside in_year sort them out.
    day_month_word_year(list, text);
    numeric_date(list, text);
    in_year(list, text, "v roku ");
    in_year(list, text, "v ");
    year_range(list, text);
    // Every era and decade form ends in a letter, a dot or a dash.
    if (!text.empty() && text.back() >= '0' && text.back() <= '9')
        return list;
    era(list, text);
    decades(list, text);
    return list;
}

std::optional<std::string> sk_iso_date_token_text(std::string_view text)
{
    // The length is tested first, so the fixed indexes are in range: "2023-12-24" has its hyphens
    // at 4 and 7 and its fields at 0, 5 and 8.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    const auto year = sk_number_words(text.substr(0, 4));
    const std::string_view month_field = text.substr(5, 2);
    const std::string_view day_field = text.substr(8, 2);
    const auto month = small_number(month_field, 12);
    const auto day = small_number(day_field, 31);
    if (!year || !month || !day)
        return std::nullopt;
    // The check stands after all the parsing, so a thread that only proposes accepts exactly the
    // same texts. An empty string means a match, nullopt means none.
    if (sk_recognise_only())
        return std::string();
    const auto year_field = quoted_field(field_key::year, *year);
    const auto month_value = quoted_field(field_key::month, sk_month_genitive(*month));
    const auto day_value = quoted_field(field_key::day, sk_day_ordinal(*day));
    return "date { " + *year_field + " " + *month_value + " " + *day_value + " }";
}

} // namespace tavro::normaliser::sk
