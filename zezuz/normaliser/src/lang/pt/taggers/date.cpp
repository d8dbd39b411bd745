/*
 * Turns a date written at a digit into the text of a date token, with day, month and year already
 * spelled as Portuguese words. The tagger tries up to three readings for each possible span end: a
 * day and year around a month name, then three fields split by one separator, then a framed day
 * and month with no year. The first reading that fits supplies the single candidate for that end.
 * The readers share one set of tables holding month names, day words and separators, and they
 * refuse a text by returning nullopt, so the order of the attempts decides which reading wins.
 */
#include "built_once.h"
#include "lang/pt/tables.h"
#include "lang/pt/taggers/cardinal.h"
#include "lang/pt/taggers/taggers.h"
#include "text/ascii_chars.h"
#include "text/utf8.h"
#include "text/whitespace.h"

#include <algorithm>
#include <array>

namespace tavro::normaliser::pt {
namespace {

// Added to the weight of a numeric date that fits with the month first and not with the day first,
// which keeps the two kinds apart in the ranking.
constexpr std::int64_t month_first_weight = 50000;
// "25 de dezembro de 2023" is five words, the longest layout written_month accepts when spaces
// part its fields.
constexpr std::size_t most_written_month_words = 5;

// One spelling to match in the input and the word to speak for it; a lower-case and a capitalised
// entry share the same spoken word.
struct MonthName {
    CodePoints written;
    std::string spoken;
};

struct PtDateTables {
    std::array<std::string, 13> months;   // by number, slot 0 empty
    std::array<std::string, 32> day_words; // the cardinal words of 0 to 31
    std::vector<MonthName> month_names;
    std::vector<char32_t> separators;
};

PtDateTables build_date_tables()
{
    // The first row for a month number supplies its spoken word, while every different name in the
    // rows becomes matchable, so spelling variants can be added as further rows with the same
    // number.
    PtDateTables t;
    std::vector<std::string> distinct;
    for (const TsvRow& row : pt_months_rows()) {
        if (row.size() < 2)
            continue;
        // The length and digit tests come before std::stoi, which would throw on an empty or
        // non-numeric cell.
        const bool number = !row[0].empty() && row[0].size() <= 2 &&
                            std::all_of(row[0].begin(), row[0].end(), [](char c) { return c >= '0' && c <= '9'; });
        const int value = number ? std::stoi(row[0]) : 0;
        if (value >= 1 && value <= 12 && t.months[value].empty())
            t.months[value] = row[1];
        if (std::find(distinct.begin(), distinct.end(), row[1]) == distinct.end())
            distinct.push_back(row[1]);
    }
    for (int d = 0; d < 32; ++d) {
        const CodePoints digits = to_code_points(std::to_string(d));
        t.day_words[d] = pt_spell_plain_digits(digits).value_or(PtReading{}).words;
    }
    // Each name is stored as listed and again with a capital first letter, so "janeiro" also
    // matches "Janeiro" but not "JANEIRO"; both are spoken as "janeiro".
    for (const std::string& name : distinct) {
        CodePoints written = to_code_points(name);
        t.month_names.push_back({written, name});
        // Every month name starts with an ASCII letter; its capital is ASCII.
        if (!written.empty() && written[0] >= 'a' && written[0] <= 'z') {
            written[0] = written[0] - 'a' + 'A';
            t.month_names.push_back({written, name});
        }
    }
    for (const TsvRow& row : pt_date_separator_rows()) {
        if (row.empty())
            continue;
        // Separators are compared with single code points later, so a cell that is not exactly one
        // code point after trimming is passed over.
        const CodePoints c = to_code_points(trim_whitespace(row[0]));
        if (c.size() == 1)
            t.separators.push_back(c[0]);
    }
    return t;
}

const PtDateTables& date_tables()
{
    return built_once<PtDateTables, build_date_tables>();
}

bool is_ascii_digits(Chars s)
{
    // True for an empty span as well, so callers test the length themselves.
    return std::all_of(s.begin(), s.end(), is_ascii_digit);
}

int value_of(Chars s)
{
    // Needs ASCII digits and has no overflow check; both callers limit the input to two digits.
    int v = 0;
    for (char32_t c : s)
        v = v * 10 + static_cast<int>(c - '0');
    return v;
}

// One or two digits: 1 to 9 with one digit or a leading zero, 10 and up
// with two digits not starting with zero.
std::optional<int> small_number(Chars s, int low, int high)
{
    if (s.empty() || s.size() > 2 || !is_ascii_digits(s))
        return std::nullopt;
    const int v = value_of(s);
    if (v < low || v > high)
        return std::nullopt;
    if (v >= 10 ? (s.size() != 2 || s[0] == '0') : false)
        return std::nullopt;
    return v;
}

std::optional<std::string> year_words(Chars s)
{
    // Accepts 1000 to 9999: "0999" and the short form "23" are both refused.
    if (s.size() != 4 || s[0] < '1' || s[0] > '9' || !is_ascii_digits(s))
        return std::nullopt;
    auto read = pt_spell_plain_digits(s);
    return read ? std::optional(read->words) : std::nullopt;
}

std::optional<std::string> month_word(Chars s)
{
    const auto v = small_number(s, 1, 12);
    return v ? std::optional(date_tables().months[*v]) : std::nullopt;
}

// The day of a date: 1 is "primeiro", 2 to 31 their cardinal words.
std::optional<std::string> pt_day_words(Chars digits)
{
    if (digits.empty() || digits.size() > 2 || !is_ascii_digits(digits))
        return std::nullopt;
    const int v = value_of(digits);
    // Both "1" and "01" come here; the ordinal table is keyed by the cardinal word, hence the
    // lookup through unit_words[1].
    if (v == 1)
        return pt_table_word(pt_ordinal_units(), pt_cardinal_words().unit_words[1]);
    // A leading zero is accepted, so "05" and "5" give the same word.
    if (v >= 2 && v <= 9)
        return date_tables().day_words[v];
    if (v >= 10 && v <= 31 && digits.size() == 2 && digits[0] != '0')
        return date_tables().day_words[v];
    return std::nullopt;
}

// The fields are written day, month, year whatever the input order; preserve is true for day-first
// and month-first input and false for year-first.
std::string date_text(const std::string& day, const std::string& month, const std::string& year, bool preserve)
{
    return "date { day: \"" + day + "\" month: \"" + month + "\" year: \"" + year + "\"" +
           (preserve ? " preserve_order: true }" : " }");
}

// "d", "e" after optional whitespace, then optional whitespace.
bool skip_de(Chars s, std::size_t& i)
{
    // i moves past the whitespace even when "de" is missing, so a caller must not go on using it
    // after a false result.
    i = pt_skip_space(s, i);
    if (!pt_starts_with(s, i, U"de"))
        return false;
    i = pt_skip_space(s, i + 2);
    return true;
}

std::optional<std::string> written_month(Chars s)
{
    std::size_t d = 0;
    while (d < s.size() && is_ascii_digit(s[d]))
        ++d;
    // With no leading digit the span is empty and pt_day_words refuses it; a text of digits alone
    // stops here too.
    const auto day = pt_day_words(s.subspan(0, d));
    if (!day || d == s.size())
        return std::nullopt;
    std::size_t i = d;
    if (!skip_de(s, i))
        return std::nullopt;
    for (const MonthName& m : date_tables().month_names) {
        if (!pt_starts_with(s, i, m.written))
            continue;
        std::size_t j = i + m.written.size();
        // The year must be exactly the last four characters. A name that is just the beginning of
        // the written word fails at "de", and the loop goes on to the next name.
        if (!skip_de(s, j) || s.size() - j != 4)
            continue;
        const auto year = year_words(s.subspan(j));
        if (!year)
            continue;
        // Written without spaces between the fields, as the token verbaliser
        // splits them again.
        return "date { day: \"" + *day + "\"month: \"" + m.spoken + "\"year: \"" + *year + "\" preserve_order: true }";
    }
    return std::nullopt;
}

std::optional<std::pair<std::string, std::int64_t>> numeric(Chars s, char32_t c)
{
    const auto first = std::find(s.begin(), s.end(), c);
    if (first == s.end())
        return std::nullopt;
    const auto second = std::find(first + 1, s.end(), c);
    // Exactly two separators are required, so "1/2/3/4" is refused, as is "10/7".
    if (second == s.end() || std::find(second + 1, s.end(), c) != s.end())
        return std::nullopt;
    const std::size_t a = static_cast<std::size_t>(first - s.begin()), b = static_cast<std::size_t>(second - s.begin());
    const Chars part1 = s.subspan(0, a), part2 = s.subspan(a + 1, b - a - 1), part3 = s.subspan(b + 1);
    const auto one_or_two = [](Chars p) { return !p.empty() && p.size() <= 2 && is_ascii_digits(p); };
    if (one_or_two(part1)) {
        if (!one_or_two(part2))
            return std::nullopt;
        auto day = pt_day_words(part1);
        auto month = month_word(part2);
        std::int64_t extra = 0;
        // Day first has priority: with "/" as separator, "05/04/2023" is 5 April. "12/25/2023"
        // fails because there is no month 25, so the parts are swapped to day 25, month 12, and
        // the extra weight is set.
        if (!day || !month) {
            day = pt_day_words(part2);
            month = month_word(part1);
            extra = month_first_weight;
        }
        if (day && month)
            if (auto year = year_words(part3))
                return std::pair(date_text(*day, *month, *year, true), extra);
    }
    // Year first is read as year, month, day with no swap. A text that began with one or two
    // digits but had no valid year also gets here, and year_words then refuses its first part.
    if (!one_or_two(part2) || !one_or_two(part3))
        return std::nullopt;
    const auto year = year_words(part1);
    const auto month = month_word(part2);
    const auto day = pt_day_words(part3);
    if (!year || !month || !day)
        return std::nullopt;
    return std::pair(date_text(*day, *month, *year, false), std::int64_t{0});
}

} // namespace

void PtDateTagger::propose(Chars chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    if (!is_ascii_digit(chars[pos]))
        return;
    // Looks past the first word for "de" to choose how many words to try; without it a date must
    // fit in one word.
    const std::size_t after = pt_skip_space(chars, pt_word_end(chars, pos));
    const std::size_t limit = pt_starts_with(chars, after, U"de") ? most_written_month_words : 1;
    for (std::size_t end : pt_word_ends(chars, pos, limit)) {
        const Chars s = chars.subspan(pos, end - pos);
        if (auto text = written_month(s)) {
            out.push_back({std::move(*text), static_cast<std::uint32_t>(end), weight_, 0});
            continue;
        }
        bool read_numeric = false;
        for (char32_t c : date_tables().separators)
            if (auto read = numeric(s, c)) {
                // end counts from the start of chars, not from pos, as in every candidate pushed
                // here.
                out.push_back({std::move(read->first), static_cast<std::uint32_t>(end), weight_ + read->second, 0});
                read_numeric = true;
                break;
            }
        // A day and month alone after a word of dates ("até 31/12"), as an
        // end of a range of dates ("de 10/7 a 31/7"), or with a leading zero
        // ("15/03"), read as the day-first date is.
        if (!read_numeric && framed_day_and_month(chars, pos, end, pt_date_frame)) {
            // Relies on framed_day_and_month accepting just spans that hold a "/", since the part
            // after it is taken unchecked. There is no month-first fallback: "10/13" yields
            // nothing.
            const auto slash = static_cast<std::size_t>(std::find(s.begin(), s.end(), U'/') - s.begin());
            const auto day = pt_day_words(s.subspan(0, slash));
            const auto month = month_word(s.subspan(slash + 1));
            if (day && month)
                out.push_back({"date { day: \"" + *day + "\" month: \"" + *month + "\" preserve_order: true }",
                               static_cast<std::uint32_t>(end), weight_, 0});
        }
    }
}

} // namespace tavro::normaliser::pt
