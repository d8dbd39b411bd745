/*
 * Turns a span of text into candidate spoken Thai dates and years. date_readings looks at the
 * span's first and last characters to choose which form readers to try, and each reader that
 * matches appends to the same Readings list. No match stops the later readers, so one span can get
 * several readings, told apart by cost. The readers share small number helpers that return nothing
 * on bad input, and a reading is added only when all its parts could be spoken.
 */
#include "lang/th/dates.h"

#include "lang/common/one_space.h"
#include "lang/th/number_words.h"
#include "lang/th/tables.h"
#include "tag/fields.h"
#include "text/split.h"
#include "text/utf8.h"

#include <algorithm>
#include <array>

namespace tavro::normaliser::th {
namespace {

constexpr std::string_view day_word = "วันที่";
constexpr std::string_view buddhist_era = "พุทธศักราช";
constexpr std::string_view christian_era = "คริสต์ศักราช";
constexpr std::string_view before_christ = "ปีก่อนคริสตกาล";
// Added to the form's own cost for each spoken reading, while an ISO date carries this amount
// alone. A numeric date thus costs 1010000 + 1030000 = 2040000 against 1030000 for the ISO form.
constexpr std::int64_t step_cost = 1030000;

struct EraSuffix {
    std::string_view written;
    bool before_christ;
};
// The leading space is part of each suffix. It makes the number stand apart from the era, and it
// keeps the entries distinct: " B.C.E." does not end with " C.E.", since a point and not a space
// comes before its C.
constexpr std::array<EraSuffix, 9> era_suffixes{{{" BC", true},
                                                 {" B.C.", true},
                                                 {" BCE", true},
                                                 {" B.C.E.", true},
                                                 {" ปีก่อนคริสตกาล", true},
                                                 {" AD", false},
                                                 {" A.D.", false},
                                                 {" CE", false},
                                                 {" C.E.", false}}};

// The value of one or two digits, or none. Length is counted in characters and the loop moves by
// the byte length digit_at reports, because a digit may take more than one byte. "07" goes 0, then
// 0 * 10 + 7 = 7.
std::optional<unsigned> small_value(std::string_view text)
{
    const std::size_t count = char_count(text);
    if (count < 1 || count > 2 || !read_digits(text))
        return std::nullopt;
    unsigned value = 0;
    // read_digits has already accepted the text, which is why digit_at is dereferenced without a
    // test.
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = 0;
        value = value * 10 + *digit_at(text, i, length);
        i += length;
    }
    return value;
}

// Accepts 1 to 99. Going through the value drops a leading zero, so "05" is spoken as "5".
std::optional<std::string> say_day_number(std::string_view text)
{
    const auto value = small_value(text);
    if (!value || *value == 0)
        return std::nullopt;
    return say_digit_string(std::to_string(*value));
}

// Exactly four digits count as a year here; shorter years are spoken only by the readers that call
// say_nonzero themselves.
std::optional<std::string> say_year_number(std::string_view text)
{
    if (char_count(text) != 4 || !read_digits(text))
        return std::nullopt;
    return say_nonzero(text);
}

// The months table must be in calendar order: "03" has the value 3 and picks index 2.
std::optional<std::string_view> month_name_for_number(std::string_view text)
{
    const auto value = small_value(text);
    if (!value || *value < 1 || *value > 12)
        return std::nullopt;
    return months()[*value - 1].name;
}

void add_spoken(Readings& out, std::string text, std::int64_t cost)
{
    out.push_back({*name_field(text), cost + step_cost});
}

// Year, month, day with hyphens, the one form given as a date token with separate fields and not
// as a name. The day field includes the day word.
void iso_date(std::string_view text, Readings& out)
{
    // Exactly two hyphens mean three parts, which the indexing below relies on.
    if (std::count(text.begin(), text.end(), '-') != 2)
        return;
    const auto parts = split_at_any(text, "-");
    // Month and day need two characters each, so "2024-3-5" is refused, while numeric_dates takes
    // "5/3/2024".
    if (char_count(parts[1]) != 2 || char_count(parts[2]) != 2)
        return;
    const auto year = say_year_number(parts[0]);
    const auto month = month_name_for_number(parts[1]);
    const auto day = say_day_number(parts[2]);
    if (year && month && day)
        out.push_back({"date { year: \"" + *year + "\" month: \"" + std::string(*month) + "\" day: \"" +
                           std::string(day_word) + *day + "\" }",
                       step_cost});
}

// Day, month, year with the same separator twice. A mixed "5/3.2024" holds neither separator twice
// and gives nothing.
void numeric_dates(std::string_view text, Readings& out)
{
    for (const char separator : {'/', '.'}) {
        if (std::count(text.begin(), text.end(), separator) != 2)
            continue;
        const auto parts = split_at_any(text, std::string_view(&separator, 1));
        const auto day = say_day_number(parts[0]);
        const auto month = month_name_for_number(parts[1]);
        const auto year = say_year_number(parts[2]);
        if (day && month && year)
            add_spoken(out, std::string(day_word) + *day + " " + std::string(*month) + " " + *year, 1010000);
    }
}

void era_suffix_years(std::string_view text, Readings& out)
{
    for (const EraSuffix& suffix : era_suffixes) {
        if (!text.ends_with(suffix.written))
            continue;
        const auto words = say_nonzero(text.substr(0, text.size() - suffix.written.size()));
        // The two eras are spoken on different sides of the number: "500 BC" puts the era words
        // after it, "500 AD" before it.
        if (words)
            add_spoken(out, suffix.before_christ ? *words + std::string(before_christ) : std::string(christian_era) + *words,
                       1040000);
    }
}

// Tries each dash as the split point. Both sides must be four-digit years, so "2020-2024" matches,
// but "2024-03-05" does not, as neither of its splits leaves a year on both sides.
void year_ranges(std::string_view text, Readings& out)
{
    for (const DashAt dash : dashes_after_first(text)) {
        const std::string_view left = left_of(text, dash);
        const std::string_view right = right_of(text, dash);
        const auto l = say_year_number(left);
        const auto r = say_year_number(right);
        if (l && r)
            add_spoken(out, *l + "ถึง" + *r, 1050000);
    }
}

// The byte length of one or two leading digits, or none.
std::optional<std::size_t> day_digits(std::string_view text)
{
    std::size_t at = 0;
    // Stops after two digits even if more follow. "123" yields the length of "12", and the "3"
    // left over then fails the month test in day_with_month.
    for (int count = 0; count < 2 && at < text.size(); ++count) {
        std::size_t length = 0;
        if (!digit_at(text, at, length))
            break;
        at += length;
    }
    if (at == 0)
        return std::nullopt;
    return at;
}

// A day number, one space or none, a month's name or abbreviation (with or
// without its point), and nothing more, a year or an era year: the month
// can only stand right after the day.
void day_with_month(std::string_view text, Readings& out)
{
    const auto day_end = day_digits(text);
    if (!day_end)
        return;
    const auto day = say_day_number(text.substr(0, *day_end));
    if (!day)
        return;
    const bool space_before = text.substr(*day_end).starts_with(' ');
    const std::size_t at = *day_end + (space_before ? 1 : 0);
    const std::string_view from_month = text.substr(at);
    // Every month word begins with a Thai letter (three bytes led by 0xE0).
    if (from_month.empty() || static_cast<unsigned char>(from_month[0]) != 0xE0)
        return;
    for (const Month& month : months()) {
        const std::string_view abbreviation = month.abbreviation;
        const bool dotted = from_month.starts_with(abbreviation) && from_month.size() > abbreviation.size() &&
                            from_month[abbreviation.size()] == '.';
        // Tries the full name, the abbreviation and the abbreviation with its point. Without a
        // point the third pattern is empty and is skipped below, since an empty pattern would
        // match any text.
        for (const std::string_view pattern : {std::string_view(month.name), abbreviation,
                                               dotted ? from_month.substr(0, abbreviation.size() + 1) : std::string_view()}) {
            if (pattern.empty() || !from_month.starts_with(pattern))
                continue;
            // The spoken text has a space after the day only if the written text had one, and the
            // month is always given by its full name.
            std::string spoken = std::string(day_word) + *day + (space_before ? " " : "") + month.name;
            const std::string_view rest = from_month.substr(pattern.size());
            if (rest.empty()) {
                add_spoken(out, spoken, 1030000);
                continue;
            }
            const bool space_after = rest.starts_with(' ');
            const std::string_view year_text = drop_one_leading_space(rest);
            // An era year is tried first, then a plain number. In "5 มีนาคม 2567" the rest is "
            // 2567"; without its space it is four bytes, too short for an era, so say_nonzero
            // reads it.
            auto year = say_era_year(year_text);
            if (!year)
                year = say_nonzero(year_text);
            if (year)
                add_spoken(out, spoken + (space_after ? " " : "") + *year, 1020000);
        }
    }
}

} // namespace

std::optional<std::string> say_era_year(std::string_view text)
{
    // The shortest prefixes, "พ.ศ." and "ค.ศ.", take 3 + 1 + 3 + 1 = 8 bytes, so a shorter text
    // can't hold one.
    if (text.size() < 8)
        return std::nullopt;
    // Short and long written forms lead to the same spoken long form.
    constexpr std::array<std::pair<std::string_view, std::string_view>, 4> prefixes{
        {{"พ.ศ.", buddhist_era}, {buddhist_era, buddhist_era}, {"ค.ศ.", christian_era}, {christian_era, christian_era}}};
    for (const auto& [prefix, era] : prefixes) {
        if (!text.starts_with(prefix))
            continue;
        std::string_view rest = text.substr(prefix.size());
        // Up to two spaces between era and number are dropped; a third would stay in the text
        // handed to say_nonzero.
        for (int skip = 0; skip < 2 && rest.starts_with(' '); ++skip)
            rest.remove_prefix(1);
        if (auto words = say_nonzero(rest))
            return std::string(era) + *words;
    }
    return std::nullopt;
}

// The text must not be empty, because its last byte is read at once.
Readings date_readings(std::string_view text)
{
    Readings out;
    // Which forms may end with the span's last character: a digit ends a
    // numbered date, a year or a day; "s" a decade; a letter or point an
    // era suffix; a Thai letter a month word or the Thai era suffix.
    const auto last = static_cast<unsigned char>(text.back());
    const bool digit_last = last >= '0' && last <= '9';
    // True for the last byte of any non-ASCII character, which lets spans ending in Thai digits
    // through as well as those ending in letters.
    const bool thai_last = last >= 0x80;
    if (digit_last || thai_last) {
        iso_date(text, out);
        numeric_dates(text, out);
    }
    // "2020s" loses its "s", and the remaining four digits are spoken after the decade word.
    if (last == 's')
        if (const auto year = say_year_number(text.substr(0, text.size() - 1)))
            add_spoken(out, "ทศวรรษ " + *year, 1030000);
    if (text.starts_with("พ") || text.starts_with("ค"))
        if (auto era = say_era_year(text))
            add_spoken(out, std::move(*era), 1040000);
    if (last == 'C' || last == 'D' || last == '.' || text.ends_with("ล"))
        era_suffix_years(text, out);
    if ((digit_last || thai_last) && (text.find('-') != std::string_view::npos ||
                                      text.find("\u2013") != std::string_view::npos ||
                                      text.find("\u2014") != std::string_view::npos))
        year_ranges(text, out);
    // One space after the day word is accepted but not spoken, so "วันที่ 5" and "วันที่5" give
    // the same text.
    if (text.starts_with(day_word))
        if (const auto day = say_day_number(drop_one_leading_space(text.substr(day_word.size()))))
            add_spoken(out, std::string(day_word) + *day, 1030000);
    if (digit_last || thai_last)
        day_with_month(text, out);
    return out;
}

} // namespace tavro::normaliser::th
