// Decades, numeric dates, dates with a month name, years with "r." or
// "roku", year ranges, years with an era, and ISO dates (a date token the
// token verbaliser speaks day first).

#include "lang/pl/datetime_words.h"
#include "lang/common/code_points.h"
#include "lang/common/one_space.h"
#include "lang/pl/counted_nouns.h"
#include "lang/pl/frame.h"
#include "lang/pl/number_readers.h"
#include "lang/pl/number_words.h"
#include "lang/pl/taggers/taggers.h"
#include "tag/fields.h"
#include "text/ascii_chars.h"
#include "text/split.h"

#include <algorithm>
#include <array>

namespace tavro::normaliser::pl {
namespace {

using Pair = std::pair<std::string_view, std::string_view>;

constexpr std::array<Pair, 10> decades{{
    {"lata 90.", "lata dziewięćdziesiąte"},
    {"lata 90-te", "lata dziewięćdziesiąte"},
    {"lata 90", "lata dziewięćdziesiąte"},
    {"lata 1990.", "lata tysiąc dziewięćset dziewięćdziesiąte"},
    {"lata 1990-te", "lata tysiąc dziewięćset dziewięćdziesiąte"},
    {"lata 1990", "lata tysiąc dziewięćset dziewięćdziesiąte"},
    {"2020s", "lata dwudzieste"},
    {"1990s", "lata dziewięćdziesiąte"},
    {"1980s", "lata osiemdziesiąte"},
    {"2010s", "lata dwutysięczne dziesiąte"},
}};

constexpr std::array<Pair, 12> eras{{
    {"p.n.e.", "przed naszą erą"},
    {"p.n.e", "przed naszą erą"},
    {"BC", "przed naszą erą"},
    {"BCE", "przed naszą erą"},
    {"B.C.", "przed naszą erą"},
    {"B.C.E.", "przed naszą erą"},
    {"n.e.", "naszej ery"},
    {"n.e", "naszej ery"},
    {"AD", "naszej ery"},
    {"CE", "naszej ery"},
    {"A.D.", "naszej ery"},
    {"C.E.", "naszej ery"},
}};

// The longest date read: a day, a month's name, a year and "roku".
constexpr std::size_t longest_date = 32;
constexpr std::array<std::string_view, 3> year_marks{" r.", " r", " roku"};

std::optional<unsigned> month_number(std::string_view digits)
{
    if (digits.size() > 2 || !is_ascii_digits(digits))
        return std::nullopt;
    const unsigned v = digits.size() == 1 ? unsigned(digits[0] - '0') : unsigned((digits[0] - '0') * 10 + (digits[1] - '0'));
    return v >= 1 && v <= 12 ? std::optional<unsigned>(v) : std::nullopt;
}

std::optional<unsigned> month_by_name(std::string_view name)
{
    const auto& months = pl_month_names();
    const auto found = std::find(months.begin(), months.end(), name);
    return found != months.end() ? std::optional<unsigned>(static_cast<unsigned>(found - months.begin()) + 1)
                                 : std::nullopt;
}

// The letter run may only grow into a date word, or pass a month name and a space.
bool run_may_continue(std::string_view run)
{
    for (const DateWord& w : pl_date_words_starting(run.front()))
        if (w.word.starts_with(run) ||
            (w.month && run.size() > w.word.size() && run.starts_with(w.word) && run[w.word.size()] == ' '))
            return true;
    return false;
}

// Masculine genitive ordinal words in the locative, which the instrumental
// shares ("tysiąc dziewięćset dziewięćdziesiątego roku" after "w" is "…
// dziewięćdziesiątym roku", "dziewiątego" after "po" "dziewiątym").
std::string ordinals_in_locative(const std::string& genitive)
{
    std::string out;
    for (std::string_view word : split_all(genitive, ' ')) {
        std::string w(word);
        if (w.ends_with("iego"))
            w.replace(w.size() - 4, 4, "im");
        else if (w.ends_with("ego"))
            w.replace(w.size() - 3, 3, "ym");
        if (!out.empty())
            out += ' ';
        out += w;
    }
    return out;
}

// A date's day is in the genitive, or after "po" or "przed" in the
// locative or instrumental ("po 9 maja" is "po dziewiątym maja").
std::string day_words(const std::string& genitive, bool locative)
{
    return locative ? ordinals_in_locative(genitive) : genitive;
}

void add_numeric_date(Readings& out, std::string_view t, char separator, bool day_locative)
{
    const auto first = t.find(separator);
    if (first == std::string_view::npos)
        return;
    const auto second = t.find(separator, first + 1);
    if (second == std::string_view::npos)
        return;
    const auto month = month_number(t.substr(first + 1, second - first - 1));
    const auto day = pl_day_ordinal(t.substr(0, first));
    const auto year = pl_year_words(t.substr(second + 1));
    if (month && day && year)
        out.push_back({day_words(*day, day_locative) + " " + std::string(pl_month_names()[*month - 1]) + " " + *year, 0});
}

void add_month_name_date(Readings& out, std::string_view t, bool day_locative)
{
    const auto parts = split_all(t, ' ');
    if (parts.size() < 2 || parts.size() > 4)
        return;
    std::string_view day_text = parts[0];
    if (day_text.ends_with('.'))
        day_text.remove_suffix(1);
    const auto month = month_by_name(parts[1]);
    const auto day = pl_day_ordinal(day_text);
    if (!month || !day)
        return;
    if (parts.size() == 4 && parts[3] != "r" && parts[3] != "r." && parts[3] != "roku")
        return;
    std::string reading = day_words(*day, day_locative) + " " + std::string(parts[1]);
    if (parts.size() >= 3) {
        const auto year = pl_year_words(parts[2]);
        if (!year)
            return;
        reading += " " + *year;
    }
    out.push_back({reading, 0});
}

Readings date_readings(std::string_view t, bool day_locative)
{
    Readings out;
    for (const auto& [written, spoken] : decades)
        if (t == written)
            out.push_back({std::string(spoken), 0});
    add_numeric_date(out, t, '.', day_locative);
    add_numeric_date(out, t, '/', day_locative);
    add_month_name_date(out, t, day_locative);
    for (std::string_view mark : year_marks) {
        if (!t.ends_with(mark))
            continue;
        const std::string_view marked = t.substr(0, t.size() - mark.size());
        if (const auto year = pl_year_words(marked))
            out.push_back({*year, 0});
        // A numeric date's year already ends in "roku": the mark adds no word,
        // where reading it apart would say "roku roku".
        add_numeric_date(out, marked, '.', day_locative);
        add_numeric_date(out, marked, '/', day_locative);
    }
    for (std::string_view dash : pl_dashes)
        if (t.size() == 8 + dash.size() && t.substr(4, dash.size()) == dash) {
            const auto from = pl_grouped_cardinal_words(t.substr(0, 4), false, false);
            const auto to = pl_grouped_cardinal_words(t.substr(4 + dash.size()), false, false);
            if (from && to)
                out.push_back({*from + " do " + *to, 0});
        }
    for (const auto& [suffix, spoken] : eras) {
        if (t.size() <= suffix.size() || !t.ends_with(suffix))
            continue;
        std::string_view number = t.substr(0, t.size() - suffix.size());
        number = drop_one_trailing_space(number);
        if (const auto words = pl_grouped_cardinal_words(number, false, false))
            out.push_back({*words + " " + std::string(spoken), 0});
    }
    return out;
}

std::optional<std::string> iso_date_token(std::string_view t)
{
    const auto first = t.find('-');
    if (first == std::string_view::npos)
        return std::nullopt;
    const auto second = t.find('-', first + 1);
    if (second == std::string_view::npos)
        return std::nullopt;
    const auto year = pl_year_words(t.substr(0, first));
    const auto month = month_number(t.substr(first + 1, second - first - 1));
    const auto day = pl_day_ordinal(t.substr(second + 1));
    if (!year || !month || !day)
        return std::nullopt;
    const auto y = quoted_field(field_key::year, *year);
    const auto m = quoted_field(field_key::month, pl_month_names()[*month - 1]);
    const auto d = quoted_field(field_key::day, *day);
    if (!y || !m || !d)
        return std::nullopt;
    return "date { " + *y + " " + *m + " " + *d + " }";
}

} // namespace

namespace {

// Whether t is a year alone with its mark ("1990 roku", "1990 r.").
bool year_with_mark(std::string_view t)
{
    if (t.size() < 5 || !is_ascii_digits(t.substr(0, 4)))
        return false;
    const std::string_view mark = t.substr(4);
    return std::find(year_marks.begin(), year_marks.end(), mark) != year_marks.end();
}

} // namespace

void PlDateTagger::propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    const std::u32string before = pl_word_before(chars, pos);
    const bool after_in = pl_is_one_of(before, {U"w", U"we"});
    const bool day_locative = pl_is_one_of(before, {U"po", U"przed"});
    if (!pl_char_class(2, chars, pos))
        return;
    std::optional<std::size_t> run_start;
    const auto accept = [&](char32_t c, std::string_view t) {
        if (c == ':')
            return false;
        if (!run_start && pl_is_letter(c))
            run_start = t.size() - utf8_length(c);
        if (!run_start)
            return true;
        const std::string_view run = t.substr(*run_start);
        return static_cast<unsigned char>(run.front()) < 128 && run_may_continue(run);
    };
    const auto evaluate = [&](std::size_t end, std::string_view t, std::vector<SpanCandidate>& found) {
        // Every reading needs a letter, a full stop, a slash or a dash.
        if (t.find_first_not_of("0123456789 ") == std::string_view::npos)
            return;
        // "r." ending the sentence ends it too: the year is read up to "r",
        // and its full stop stays the sentence's.
        if (end == chars.size() && t.ends_with(" r."))
            return;
        Readings readings = date_readings(t, day_locative);
        if (after_in && year_with_mark(t))
            for (SpokenAlternative& reading : readings)
                if (reading.text.ends_with(" roku"))
                    reading.text = ordinals_in_locative(reading.text);
        push_readings(found, end, pl_date_weight, readings);
        if (auto token = iso_date_token(t))
            found.push_back({std::move(*token), static_cast<std::uint32_t>(end), pl_date_weight, 0});
    };
    run_frame(chars, pos, out, {pl_date_weight, false, longest_date}, accept, evaluate);
}

} // namespace tavro::normaliser::pl
