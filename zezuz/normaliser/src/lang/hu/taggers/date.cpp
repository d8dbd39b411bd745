// Dates in year-month-day order ("2024. március 15.", "2024. márc. 15-én",
// "2024. III. 15.", "március 15-én"), ISO dates ("2024-03-15") and
// day-month-year dates ("15.03.2024").

#include "built_once.h"
#include "lang/common/numbers.h"
#include "lang/common/span_white.h"
#include "lang/hu/numbers.h"
#include "lang/hu/tables.h"
#include "lang/hu/taggers/taggers.h"
#include "text/ascii.h"
#include "text/ascii_chars.h"
#include "text/utf8.h"

#include <array>
#include <sstream>
#include <unordered_map>

namespace tavro::normaliser::hu {
namespace {

// Offers the sink the dates that can begin at one position. date_tag tries the layouts one after
// another and none stops the next, so overlapping readings of different lengths go out, all with
// number_weight. A month by name or number leads to day_step, which reads the day after it; the
// layouts joined by punctuation are read whole by their own functions. They share one set of
// tables that maps months and days, with or without a case ending, to spoken words. A day with an
// ending is looked up as a complete form, so only endings the tables know are read.
enum DateKind : std::int32_t { full_date = 0, year_and_month = 1, day_first = 2 };

// Slot 0 of both arrays stays empty so that a month or day number is its own index; callers check
// the range before they index.
struct DateTables {
    std::array<std::string, 13> months;  // by number; 0 unused
    std::array<std::string, 32> days;    // by day; 0 unused
    WordTable month_keys;                // written month → its name
    // Holds two kinds of key: digits with a hyphen and ending ("15-én", no leading zero) and the
    // spoken forms themselves, which map to themselves.
    std::unordered_map<std::string, std::string> day_forms; // written day → spoken
};

// The small-letter numeral for a month: 3 gives "iii".
std::string lower_roman(unsigned n)
{
    return ascii_lower(roman_standard_form(n));
}

// Rows with a month above 12 or a day above 31 throw through at(), as does a row with too few
// columns.
DateTables build_date_tables()
{
    DateTables t;
    std::vector<std::pair<std::string, std::string>> keys;
    for (const TsvRow& row : month_rows()) {
        const unsigned m = static_cast<unsigned>(std::stoul(row.at(0)));
        const std::string& name = row.at(1);
        t.months.at(m) = name;
        // March gives "március", "Március", "márc.", "Márc.", "iii." and "III.". The full stop
        // after the abbreviation is added here, so the table's third column holds it without one.
        for (const std::string& key :
             {name, map_first_letter(name), row.at(2) + ".", map_first_letter(row.at(2)) + ".", lower_roman(m) + ".",
              roman_standard_form(m) + "."})
            keys.emplace_back(key, name);
    }
    // Where two months share a written form, the one from the earlier row is kept.
    t.month_keys = first_wins_table(keys);
    std::unordered_map<std::string, std::vector<std::string>> endings;
    // Groups the endings by the last letter of the day words they replace; the second column lists
    // them with blanks between. This has to be filled before the day words are read below.
    for (const TsvRow& row : day_case_ending_rows()) {
        std::istringstream in(row.at(1));
        for (std::string e; in >> e;)
            endings[row.at(0)].push_back(e);
    }
    for (const TsvRow& row : day_word_rows()) {
        const unsigned d = static_cast<unsigned>(std::stoul(row.at(0)));
        const std::string& word = row.at(1);
        t.days.at(d) = word;
        const std::string digits = std::to_string(d);
        // A word in "-je" is written with both letters after the digits, any other with its last
        // letter alone: "tizenötödike" gives "15-e".
        const bool je = word.size() >= 2 && word.compare(word.size() - 2, 2, "je") == 0;
        // Takes one byte, so a day word must be non-empty and end in an ASCII letter to find its
        // endings.
        const std::string last(1, word.back());
        t.day_forms.emplace(digits + (je ? "-je" : "-" + last), word);
        t.day_forms.emplace(word, word);
        // The ending replaces the final vowel: "tizenötödike" loses its "e" and with "én" becomes
        // "tizenötödikén".
        const std::string stem = word.substr(0, word.size() - 1);
        const bool eje = word.size() >= 3 && word.compare(word.size() - 3, 3, "eje") == 0;
        for (const std::string& ending : endings[last]) {
            t.day_forms.emplace(stem + ending, stem + ending);
            // The stem of a word in "-eje" ends in "j", and that letter is written after the
            // hyphen too, so its key is the digits, "-j" and the ending. For the others it is
            // "15-" and "én". emplace keeps the first form when a key comes up twice.
            t.day_forms.emplace(digits + (eje ? "-j" : "-") + ending, stem + ending);
        }
    }
    return t;
}

const DateTables& date_tables()
{
    return built_once<DateTables, build_date_tables>();
}

// The value of count digits at pos, when all are digits.
std::optional<unsigned> digits_at(std::span<const char32_t> chars, std::size_t pos, std::size_t count)
{
    // Lets callers ask for more digits than the text has left and get nullopt. The callers here
    // ask for at most four, so the sum below cannot overflow.
    if (pos + count > chars.size())
        return std::nullopt;
    unsigned v = 0;
    for (std::size_t i = pos; i < pos + count; ++i) {
        if (!is_ascii_digit(chars[i]))
            return std::nullopt;
        v = v * 10 + (chars[i] - '0');
    }
    return v;
}

// The length of the run of digits at pos.
std::size_t digit_run(std::span<const char32_t> chars, std::size_t pos)
{
    std::size_t i = pos;
    while (i < chars.size() && is_ascii_digit(chars[i]))
        ++i;
    return i - pos;
}

// Takes in the hyphen and full stop so that "15-én" and "15." are each one run; a blank ends it.
bool is_day_run_char(char32_t c) { return is_hu_letter(c) || is_ascii_digit(c) || c == '-' || c == '.'; }

// The month and day arrive as words, only the year is turned into words here. A missing year or
// day leaves its field out, while the month is always written. preserve_order goes with the year,
// month, day order of the fields.
std::string date_text(std::optional<unsigned> year, std::string_view month, std::optional<std::string_view> day)
{
    std::string out = "date { ";
    if (year)
        out += "year: \"" + number_words(*year) + "\" ";
    out += "month: \"" + std::string(month) + "\"";
    if (day)
        out += " day: \"" + std::string(*day) + "\"";
    return out + " preserve_order: true }";
}

// "2024.03.15-én", "2024-03-15-ig": a day written with digits, then a
// hyphen and a case ending, as the day's form ("tizenötödikén"); calls
// emit(end, form) for the ending that the day forms know.
template <class Emit>
void day_with_ending(std::span<const char32_t> chars, std::size_t end, unsigned day, Emit&& emit)
{
    if (end + 1 >= chars.size() || chars[end] != '-' || !is_hu_letter(chars[end + 1]))
        return;
    // Takes the whole run of letters, so an ending is matched complete or not at all.
    std::size_t stop = end + 1;
    while (stop < chars.size() && is_hu_letter(chars[stop]))
        ++stop;
    // Built from the number, not from the text, so "05-én" looks up "5-én", the way the keys are
    // written.
    std::string key = std::to_string(day);
    for (std::size_t i = end; i < stop; ++i)
        append_utf8(key, chars[i]);
    const DateTables& t = date_tables();
    if (const auto form = t.day_forms.find(key); form != t.day_forms.end()) {
        emit(stop, form->second);
        return;
    }
    // "31-ig", "15-től": the ending is written without the day word's
    // linking vowel ("harmincegyedikéig", "tizenötödikétől").
    const std::string digits = std::to_string(day);
    // For "31-ig" this tries "31-éig" first and then "31-áig"; the first one known is emitted and
    // ends the search.
    for (std::string_view vowel : {"é", "á"})
        if (const auto form = t.day_forms.find(digits + "-" + std::string(vowel) + key.substr(digits.size() + 1));
            form != t.day_forms.end()) {
            emit(stop, form->second);
            return;
        }
}

// Expects i just past the month. The day needs one blank there; without it only the year and month
// can be read.
void day_step(std::span<const char32_t> chars, std::size_t i, std::optional<unsigned> year, const std::string& month,
              ReadingSink& sink)
{
    const DateTables& t = date_tables();
    if (i + 1 < chars.size() && is_span_white(chars[i])) {
        const std::size_t from = i + 1;
        std::size_t run_end = from;
        while (run_end < chars.size() && is_day_run_char(chars[run_end]))
            ++run_end;
        // Counts the whole run of digits, so "155" has three and gives no day instead of being cut
        // to 15.
        const std::size_t digits = digit_run(chars, from);
        // 0, which is no day, unless one or two digits start there
        const unsigned day = (digits >= 1 && digits <= 2 ? digits_at(chars, from, digits) : std::nullopt).value_or(0);
        const bool day_in_range = day >= 1 && day <= 31;
        std::string run;
        // Grows the run one character at a time and tests each length, so "15." is offered both as
        // "15" and with its full stop. The sink has to call the lambdas before emit returns, since
        // they refer to locals.
        for (std::size_t j = from + 1; j <= run_end; ++j) {
            append_utf8(run, chars[j - 1]);
            // A day in words is looked up at each length, because its end is not known beforehand.
            if (is_hu_letter(chars[from])) {
                if (const auto form = t.day_forms.find(run); form != t.day_forms.end())
                    sink.emit(j, number_weight, full_date, [&] { return date_text(year, month, form->second); });
                continue;
            }
            // Also stops a run that starts with a hyphen or full stop, since day is then 0.
            if (!day_in_range)
                break;
            const std::size_t length = j - from;
            // For "15" the length 1 is neither bare nor long enough for an ending, so the "1"
            // alone is not read as a day.
            const bool bare = length == digits || (length == digits + 1 && chars[j - 1] == '.');
            if (bare) {
                sink.emit(j, number_weight, full_date, [&] { return date_text(year, month, t.days[day]); });
            } else if (length > digits + 1 && chars[from + digits] == '-') {
                if (const auto form = t.day_forms.find(run); form != t.day_forms.end())
                    sink.emit(j, number_weight, full_date, [&] { return date_text(year, month, form->second); });
                else if (j == run_end)
                    // "március 31-ig": the ending without its linking vowel.
                    day_with_ending(chars, from + digits, day, [&](std::size_t stop, const std::string& form) {
                        // Only tried once the full run is reached without a match, and it also
                        // finds "05-én", whose leading zero no key has.
                        sink.emit(stop, number_weight, full_date, [&] { return date_text(year, month, form); });
                    });
            }
        }
    }
    // A month without a year or a day gives no reading, as the word alone is no date.
    if (year)
        sink.emit(i, number_weight, year_and_month, [&] { return date_text(year, month, std::nullopt); });
}

void iso_date(std::span<const char32_t> chars, std::size_t p, ReadingSink& sink)
{
    const std::size_t year_digits = digit_run(chars, p);
    if (year_digits < 2 || year_digits > 4 || chars[p] == '0')
        return;
    const unsigned year = *digits_at(chars, p, year_digits);
    std::size_t m = p + year_digits;
    if (m >= chars.size() || chars[m] != '-')
        return;
    ++m;
    // Three stands for "too many" and is turned away by the next check.
    const std::size_t month_digits = std::min<std::size_t>(digit_run(chars, m), 3);
    if (month_digits < 1 || month_digits > 2)
        return;
    const unsigned month = *digits_at(chars, m, month_digits);
    const std::size_t d = m + month_digits;
    if (month < 1 || month > 12 || d >= chars.size() || chars[d] != '-')
        return;
    const DateTables& t = date_tables();
    // Both lengths are offered: "2024-03-15" gives day 1, ending before the "5", and day 15. Only
    // the second can take a case ending, which needs a hyphen right after the day.
    for (std::size_t length = 1; length <= 2; ++length) {
        const auto day = digits_at(chars, d + 1, length);
        if (day && ((length == 1 && *day >= 1) || (length == 2 && *day >= 1 && *day <= 31))) {
            sink.emit(d + 1 + length, number_weight, full_date,
                      [&] { return date_text(year, t.months[month], t.days[*day]); });
            if (*day <= 31)
                day_with_ending(chars, d + 1 + length, *day, [&](std::size_t stop, const std::string& form) {
                    sink.emit(stop, number_weight, full_date, [&] { return date_text(year, t.months[month], form); });
                });
        }
    }
}

// "2024.03.15.": year, month and day apart by full stops without spaces,
// the day's own full stop optional.
void compact_date(std::span<const char32_t> chars, std::size_t p, ReadingSink& sink)
{
    // Unlike the hyphenated form this one needs exactly four year digits and reads the day's
    // digits as a whole, so "2024.03.155" gives nothing.
    const std::size_t year_digits = digit_run(chars, p);
    const std::size_t m = p + year_digits + 1;
    if (year_digits != 4 || chars[p] == '0' || m >= chars.size() || chars[m - 1] != '.')
        return;
    const std::size_t month_digits = digit_run(chars, m);
    const std::size_t d = m + month_digits + 1;
    if (month_digits < 1 || month_digits > 2 || d >= chars.size() || chars[d - 1] != '.')
        return;
    const unsigned month = *digits_at(chars, m, month_digits);
    const std::size_t day_digits = digit_run(chars, d);
    if (month < 1 || month > 12 || day_digits < 1 || day_digits > 2)
        return;
    const unsigned day = *digits_at(chars, d, day_digits);
    if (day < 1 || day > 31)
        return;
    const unsigned year = *digits_at(chars, p, year_digits);
    const DateTables& t = date_tables();
    const std::size_t end = d + day_digits;
    // The day's full stop, unless it also ends the text and so its sentence.
    const std::size_t with_stop = end + 1 < chars.size() && chars[end] == '.' ? end + 1 : end;
    sink.emit(with_stop, number_weight, full_date, [&] { return date_text(year, t.months[month], t.days[day]); });
    // Starts at end, not with_stop, because the hyphen follows the digits directly.
    day_with_ending(chars, end, day, [&](std::size_t stop, const std::string& form) {
        sink.emit(stop, number_weight, full_date, [&] { return date_text(year, t.months[month], form); });
    });
}

void day_month_year(std::span<const char32_t> chars, std::size_t p, ReadingSink& sink)
{
    const DateTables& t = date_tables();
    // The separator after the day and the month fixes their lengths: in "15.03.2024" the one-digit
    // day fails because "5" is no separator. Both separators must be the same character, so
    // "15.03/2024" is no date.
    for (std::size_t day_digits = 1; day_digits <= 2; ++day_digits) {
        const auto day = digits_at(chars, p, day_digits);
        const std::size_t s = p + day_digits;
        if (!day || *day < 1 || *day > 31 || s >= chars.size() ||
            (chars[s] != '-' && chars[s] != '.' && chars[s] != '/'))
            continue;
        for (std::size_t month_digits = 1; month_digits <= 2; ++month_digits) {
            const auto month = digits_at(chars, s + 1, month_digits);
            const std::size_t s2 = s + 1 + month_digits;
            if (!month || *month < 1 || *month > 12 || s2 >= chars.size() || chars[s2] != chars[s] ||
                s2 + 1 >= chars.size() || chars[s2 + 1] == '0')
                continue;
            // Nothing closes the year, so "15.03.2024" is offered with the years 20, 202 and 2024.
            for (std::size_t year_digits = 2; year_digits <= 4; ++year_digits)
                if (const auto year = digits_at(chars, s2 + 1, year_digits))
                    sink.emit(s2 + 1 + year_digits, number_weight, day_first, [&] {
                        // Written out here because date_text puts the year first and asks for that
                        // order to be kept.
                        return "date { day: \"" + t.days[*day] + "\" month: \"" + t.months[*month] + "\" year: \"" +
                               number_words(*year) + "\" }";
                    });
        }
    }
}

} // namespace

void date_tag(std::span<const char32_t> chars, std::size_t p, ReadingSink& sink)
{
    if (p >= chars.size())
        return;
    std::optional<unsigned> year;
    std::size_t e = p;
    const std::size_t year_digits = digit_run(chars, p);
    // "2024. " counts as a year only with a blank after the full stop; without it e stays at p and
    // the text is tried as a month. e may then equal the text's size, which the checks below allow
    // for.
    if (year_digits >= 2 && year_digits <= 4 && chars[p] != '0' && p + year_digits + 1 < chars.size() &&
        chars[p + year_digits] == '.' && is_span_white(chars[p + year_digits + 1])) {
        year = digits_at(chars, p, year_digits);
        e = p + year_digits + 2;
    }
    if (is_ascii_digit(chars[p])) {
        iso_date(chars, p, sink);
        compact_date(chars, p, sink);
    }
    if (e < chars.size() && !is_ascii_digit(chars[e])) {
        PrefixWalk walk = word_table_prefix_walk(date_tables().month_keys, chars, e);
        // A month opening a sentence says its name with a capital.
        const bool capital = e == p && opens_sentence_capitalised(chars, p);
        // Each month key that matches here gets its own day_step, starting right after the
        // characters it consumed.
        while (auto match = word_table_prefix_next(walk))
            day_step(chars, e + match->consumed, year,
                     capital ? with_capital(match->entry->spoken) : match->entry->spoken, sink);
    } else if (e < chars.size()) {
        // Month in digits with a full stop: "2024. 03. 15." reaches this at "03", and "3. 15."
        // without a year at its first character.
        const std::size_t month_digits = digit_run(chars, e);
        if (month_digits >= 1 && month_digits <= 2) {
            const unsigned month = *digits_at(chars, e, month_digits);
            const std::size_t dot = e + month_digits;
            if (month >= 1 && month <= 12 && dot < chars.size() && chars[dot] == '.')
                day_step(chars, dot + 1, year, date_tables().months[month], sink);
        }
    }
    if (is_ascii_digit(chars[p]))
        day_month_year(chars, p, sink);
}

} // namespace tavro::normaliser::hu
