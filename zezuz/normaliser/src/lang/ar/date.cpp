/*
 * Dates, years with an era and decades are read in two steps joined by the candidate's rank.
 * ar_date_propose measures the digit run at start and lets DateProposal append a candidate for
 * each form that fits, marked with a DateKind. ar_date_render switches on that kind to parse the
 * same characters again and write the field text, so a new kind needs a branch in both. Decades go
 * through one table of written and spoken forms, which both steps search. ar_date_verbalize then
 * joins the fields into the spoken phrase.
 */
#include "lang/ar/date.h"

#include "built_once.h"
#include "lang/ar/digits.h"
#include "lang/ar/number_words.h"
#include "lang/ar/tables.h"
#include "lang/common/code_points.h"
#include "lang/common/numbers.h"
#include "text/utf8.h"

#include <array>
#include <string_view>

namespace tavro::normaliser::ar {
namespace {

// A decade costs this flat amount, while the other forms add ar_hundred_groups of their year on
// top of their base cost.
constexpr double decade_cost = 1.0;
constexpr double numeric_cost = 1.1;
// 1.1 − 0.2 in double arithmetic, one unit in the last place above 0.9.
constexpr double era_sign_cost = 1.1 - 0.2;

// Travels in SpanCandidate::rank from propose to render. The enum is unscoped so that it converts
// to the integer rank and serves as a case label there.
enum DateKind : std::int32_t {
    decade = 0,
    day_month_year = 1,
    year_month_day = 2,
    year_with_meem = 3,
    year_with_heh = 4,
    year_space_heh = 5,
    year_before_era = 6,
    year_of_era = 7,
    year_space_meem = 8,
};

constexpr std::string_view common_era = "ميلادي";
constexpr std::string_view hijri_era = "هجري";
constexpr std::string_view before_common_era = "قبل الميلاد";

struct EraAbbreviation {
    std::u32string_view written;
    DateKind kind;
};

// Matched letter for letter after a single space, so lower-case spellings do not count. Several
// spellings share a kind because only the kind reaches the rendering.
constexpr std::array<EraAbbreviation, 8> era_abbreviations{{
    {U"BC", year_before_era},
    {U"B.C.", year_before_era},
    {U"BCE", year_before_era},
    {U"B.C.E.", year_before_era},
    {U"AD", year_of_era},
    {U"A.D.", year_of_era},
    {U"CE", year_of_era},
    {U"C.E.", year_of_era},
}};

// Keyed by the first two digits of the year, so the ordinal is one higher: "19" names the
// twentieth century.
constexpr std::array<std::pair<std::string_view, std::string_view>, 6> centuries{{
    {"15", "القرن السادس عشر"},
    {"16", "القرن السابع عشر"},
    {"17", "القرن الثامن عشر"},
    {"18", "القرن التاسع عشر"},
    {"19", "القرن العشرين"},
    {"20", "القرن الحادي والعشرين"},
}};
constexpr std::array<std::pair<std::string_view, std::string_view>, 8> decade_words{{
    {"20", "عشرينيات"},
    {"30", "ثلاثينيات"},
    {"40", "أربعينيات"},
    {"50", "خمسينيات"},
    {"60", "ستينيات"},
    {"70", "سبعينيات"},
    {"80", "ثمانينيات"},
    {"90", "تسعينيات"},
}};
// Decades ending in 00 and 10 have no entry in decade_words, so they are spelled out whole. Those
// not listed here, such as "1700s", are absent from the table and are not proposed as decades.
constexpr std::array<std::pair<std::string_view, std::string_view>, 6> named_decades{{
    {"1800", "عقد ألف وثمان مئة"},
    {"1810", "عقد ألف وثمان مئة وعشرة"},
    {"1900", "عقد ألف وتسع مئة"},
    {"1910", "عقد ألف وتسع مئة وعشرة"},
    {"2000", "عقد الألفين"},
    {"2010", "عقد ألفان وعشرة"},
}};

// Crosses centuries with decade_words, so "19" and "90" give "1990s" and "1990's", both spoken as
// "تسعينيات القرن العشرين". The named decades get the same two spellings. Short forms such as
// "'90s" name no century and take the article "ال" instead. The keys are code points, to be
// compared directly with the input.
DecadeTable build_decade_table()
{
    DecadeTable table;
    const auto add_both = [&](std::string_view year, std::string_view spoken) {
        table.emplace_back(code_point_string(std::string(year) + "s"), std::string(spoken));
        table.emplace_back(code_point_string(std::string(year) + "'s"), std::string(spoken));
    };
    for (const auto& [prefix, century] : centuries)
        for (const auto& [decade_digits, word] : decade_words)
            add_both(std::string(prefix) + std::string(decade_digits), std::string(word) + " " + std::string(century));
    for (const auto& [year, phrase] : named_decades)
        add_both(year, phrase);
    for (const auto& [decade_digits, word] : decade_words) {
        const std::string spoken = "ال" + std::string(word);
        table.emplace_back(code_point_string("'" + std::string(decade_digits) + "s"), spoken);
        table.emplace_back(code_point_string("\u2019" + std::string(decade_digits) + "s"), spoken);
    }
    return table;
}


// A cheap screen that spares most positions the walk through the whole table. It may let through
// text the table lacks, since the table has the last word, but it must accept the shape of each
// key: a new spelling in build_decade_table that fails here would never be found. Only ASCII
// digits pass, as in the keys.
bool may_start_decade(std::span<const char32_t> chars, std::size_t start)
{
    const std::size_t n = chars.size();
    const char32_t c = chars[start];
    if ((c == U'1' || c == U'2') && start + 4 < n)
        return is_ascii_digit(chars[start + 1]) && is_ascii_digit(chars[start + 2]) &&
               is_ascii_digit(chars[start + 3]) && (chars[start + 4] == U's' || chars[start + 4] == U'\'');
    if ((c == U'\'' || c == U'\u2019') && start + 3 < n)
        return is_ascii_digit(chars[start + 1]) && is_ascii_digit(chars[start + 2]) && chars[start + 3] == U's';
    return false;
}

bool is_date_separator(char32_t c) { return c == U'-' || c == U'.' || c == U'/'; }

std::int64_t weight_of_year(double cost, std::uint32_t year) { return weight_from_cost(cost + ar_hundred_groups(year)); }

// Borrows the arguments of one ar_date_propose call, so it must not outlive it. Its methods only
// append to out, and several of them may add candidates for the same start.
struct DateProposal {
    const CharSet& punctuation;
    std::span<const char32_t> chars;
    std::vector<SpanCandidate>& out;

    void add(std::size_t end, std::int64_t weight, DateKind kind)
    {
        out.push_back({std::string(), static_cast<std::uint32_t>(end), weight, kind});
    }
    bool edge(std::size_t p) const { return is_word_edge(punctuation, chars, p); }
    char32_t first_digit(std::size_t p) const { return ar_digit_char(chars, p); }

    void decades(std::size_t start)
    {
        if (!may_start_decade(chars, start))
            return;
        for (const auto& [written, spoken] : ar_decade_table())
            if (holds_at(chars, start, written) && edge(start + written.size()))
                add(start + written.size(), weight_from_cost(decade_cost), decade);
    }

    // Reads the second and third numbers of a date whose first number spans start to e, with run
    // digits. The length of the first number settles the order: one or two digits mean day first,
    // four mean year first, and three fit neither.
    void numeric(std::size_t start, std::size_t run, std::size_t e)
    {
        const std::size_t n = chars.size();
        if (e + 1 >= n || !is_date_separator(chars[e]))
            return;
        const char32_t separator = chars[e];
        const std::size_t p2 = e + 1;
        // The limit is one more than the longest accepted run, so a month of three digits shows up
        // as 3 and is refused instead of being cut to two. The limit of 5 for the last number does
        // the same for years.
        const std::size_t r2 = ar_digit_run_length(chars, p2, 3);
        const std::size_t e2 = p2 + r2;
        // Both separators must be the same character: "5/3/2024" goes on, "5/3-2024" stops here.
        if (r2 < 1 || r2 > 2 || e2 >= n || chars[e2] != separator || e2 + 1 >= n)
            return;
        const std::size_t p3 = e2 + 1;
        const std::size_t r3 = ar_digit_run_length(chars, p3, 5);
        const std::size_t e3 = p3 + r3;
        const std::uint32_t month = ar_digit_run_value(chars, p2, e2);
        const bool month_ok = month >= 1 && month <= 12;
        const auto day_ok = [](std::uint32_t day) { return day >= 1 && day <= 31; };
        const auto year_leads = [&](std::size_t p) { return first_digit(p) == U'1' || first_digit(p) == U'2'; };
        // "5/3/2024" is day 5, month 3. The year needs exactly four digits starting with 1 or 2,
        // and the day is held to 1 to 31 whatever the month.
        if ((run == 1 || run == 2) && r3 == 4 && year_leads(p3) && day_ok(ar_digit_run_value(chars, start, e)) &&
            month_ok && edge(e3))
            add(e3, weight_of_year(numeric_cost, ar_digit_run_value(chars, p3, e3)), day_month_year);
        // "2024-3-5" is year, month, day. Dots are refused in this order, though "5.3.2024" is
        // accepted above.
        if (run == 4 && year_leads(start) && separator != U'.' && (r3 == 1 || r3 == 2) && month_ok &&
            day_ok(ar_digit_run_value(chars, p3, e3)) && edge(e3))
            add(e3, weight_of_year(numeric_cost, ar_digit_run_value(chars, start, e)), year_month_day);
    }

    // Whether "عام" or "سنة" ends the word before start ("في عام", "لسنة").
    bool after_year_word(std::size_t start) const
    {
        std::size_t at = start;
        while (at > 0 && chars[at - 1] == U' ')
            --at;
        const std::u32string_view before(chars.data(), at);
        // At least one space must have been skipped. Matching the end of the text, not a whole
        // word, is what lets prefixed forms through.
        return at < start && (before.ends_with(U"عام") || before.ends_with(U"سنة") || before.ends_with(U"سنه"));
    }

    // Takes four-digit years starting with 1 or 2, followed by a meem, or by a heh with its
    // tatweel, joined or after one space. The branches exclude one another, so a start gets at
    // most one candidate here. The spaced meem alone also needs a year word before the number.
    void era_sign(std::size_t start, std::size_t run, std::size_t e)
    {
        const std::size_t n = chars.size();
        if (run != 4 || (first_digit(start) != U'1' && first_digit(start) != U'2') || e >= n)
            return;
        const std::int64_t weight = weight_of_year(era_sign_cost, ar_digit_run_value(chars, start, e));
        if (chars[e] == U'\u0645' && edge(e + 1))
            add(e + 1, weight, year_with_meem);
        else if (holds_at(chars, e, U"\u0647\u0640") && edge(e + 2))
            add(e + 2, weight, year_with_heh);
        else if (holds_at(chars, e, U" \u0647\u0640") && edge(e + 3))
            add(e + 3, weight, year_space_heh);
        // "عام 2020 م" is the year of the common era; a meem apart from a
        // number elsewhere is metres.
        else if (holds_at(chars, e, U" \u0645") && edge(e + 2) && after_year_word(start))
            add(e + 2, weight, year_space_meem);
    }

    // Unlike era_sign, this takes years of one to four digits, so "44 BC" reads as year 44. A
    // leading zero is refused, and exactly one space must part the number from the abbreviation.
    void era_abbreviation(std::size_t start, std::size_t e)
    {
        if (e >= chars.size() || first_digit(start) == U'0' || chars[e] != U' ')
            return;
        for (const EraAbbreviation& era : era_abbreviations)
            if (holds_at(chars, e + 1, era.written) && edge(e + 1 + era.written.size()))
                add(e + 1 + era.written.size(), weight_of_year(numeric_cost, ar_digit_run_value(chars, start, e)),
                    era.kind);
    }
};

// The runs of digits between start and end, each ended by one character.
std::array<std::uint32_t, 3> three_runs(std::span<const char32_t> chars, std::size_t start, std::size_t end)
{
    // Values come back in written order, "2024-03-05" as 2024, 3, 5, and the caller's binding
    // gives them their meaning. The extra 1 steps over the separator; after the last run p lies
    // past end but is not used again.
    std::array<std::uint32_t, 3> values{};
    std::size_t p = start;
    for (std::uint32_t& value : values) {
        const std::size_t run = ar_digit_run_length(chars, p, end - p);
        value = ar_digit_run_value(chars, p, p + run);
        p += run + 1;
    }
    return values;
}

std::string day_month_year_text(std::uint32_t day, std::uint32_t month, std::uint32_t year)
{
    // The fields go out as day, month, year whichever order was written, since ar_date_verbalize
    // reads them in that order. A month without a name would leave an empty field, which is
    // refused there; proposed dates have months 1 to 12.
    return "date { day: \"" + ar_number_words(day) + "\" month: \"" + ar_month_name(month).value_or(std::string()) +
           "\" year: \"" + ar_number_words(year) + "\" }";
}

} // namespace

const DecadeTable& ar_decade_table()
{
    return built_once<DecadeTable, build_decade_table>();
}

void ar_date_propose(const CharSet& punctuation, std::span<const char32_t> chars, std::size_t start,
                     std::vector<SpanCandidate>& out)
{
    if (start >= chars.size() || !has_clear_left(punctuation, chars, start))
        return;
    DateProposal proposal{punctuation, chars, out};
    // Decades come before the digit test because a short form such as "'90s" starts with an
    // apostrophe.
    proposal.decades(start);
    if (!reads_as_digit(chars, start))
        return;
    // A result of 5 means five digits or more, too long for any day or year here, so the later
    // methods can count on a run of one to four.
    const std::size_t run = ar_digit_run_length(chars, start, 5);
    if (run == 5)
        return;
    const std::size_t e = start + run;
    proposal.numeric(start, run, e);
    proposal.era_sign(start, run, e);
    proposal.era_abbreviation(start, e);
}

void ar_date_render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate)
{
    const std::size_t end = candidate.end;
    switch (candidate.rank) {
    case decade:
        for (const auto& [written, spoken] : ar_decade_table())
            if (start + written.size() == end && holds_at(chars, start, written)) {
                candidate.text = "date { text: \"" + spoken + "\" }";
                return;
            }
        return;
    case day_month_year: {
        const auto [day, month, year] = three_runs(chars, start, end);
        candidate.text = day_month_year_text(day, month, year);
        return;
    }
    case year_month_day: {
        const auto [year, month, day] = three_runs(chars, start, end);
        candidate.text = day_month_year_text(day, month, year);
        return;
    }
    case year_with_meem:
    case year_with_heh:
    case year_space_heh:
    case year_space_meem:
    case year_before_era:
    case year_of_era: {
        // The digit run stops before the space, letter or abbreviation that follows, so the year
        // needs no separate end position.
        const std::uint32_t year = ar_digit_run_value(chars, start, start + ar_digit_run_length(chars, start, 5));
        // Kinds not named in this choice, the two meem forms and year_of_era, fall to the common
        // era.
        const std::string_view era = candidate.rank == year_before_era ? before_common_era
                                     : candidate.rank == year_with_heh || candidate.rank == year_space_heh
                                         ? hijri_era
                                         : common_era;
        candidate.text = "date { year: \"" + ar_number_words(year) + "\" era: \"" + std::string(era) + "\" }";
        return;
    }
    default:
        return;
    }
}

const ArModule date_module{ar_date_propose, ar_date_render};

// Accepts a lone text, or day, month and year, or year and era; an unmatched shape gives none. The
// reads follow the order in which ar_date_render writes the fields.
std::optional<std::string> ar_date_verbalize(const FieldList& fields)
{
    FieldCursor cursor{&fields};
    const OptionalFieldValue text = next_optional_string_field(cursor, "text");
    if (text.outcome == OptionalField::error)
        return std::nullopt;
    if (text.outcome == OptionalField::present) {
        if (fields.size() != 1 || text.value.empty())
            return std::nullopt;
        return std::string(text.value);
    }
    const OptionalFieldValue day = next_optional_string_field(cursor, "day");
    const OptionalFieldValue month = next_optional_string_field(cursor, "month");
    const OptionalFieldValue year = next_optional_string_field(cursor, "year");
    const OptionalFieldValue era = next_optional_string_field(cursor, "era");
    for (const OptionalFieldValue* field : {&day, &month, &year, &era})
        if (field->outcome == OptionalField::error)
            return std::nullopt;
    // A year is required in both remaining shapes, and the index must have reached the end, so
    // that a field left unread makes the token fail instead of being dropped silently.
    if (year.outcome != OptionalField::present || cursor.index != fields.size() || year.value.empty())
        return std::nullopt;
    const bool has_day = day.outcome == OptionalField::present;
    const bool has_month = month.outcome == OptionalField::present;
    if (has_day && has_month) {
        if (day.value.empty() || month.value.empty())
            return std::nullopt;
        return std::string(day.value) + " " + std::string(month.value) + " " + std::string(year.value);
    }
    if (era.outcome == OptionalField::present && !era.value.empty())
        return std::string(year.value) + " " + std::string(era.value);
    // A year with neither a full day and month nor an era is not spoken as a date.
    return std::nullopt;
}

} // namespace tavro::normaliser::ar
