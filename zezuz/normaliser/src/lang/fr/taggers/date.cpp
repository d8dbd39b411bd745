#include "lang/common/reading_sink.h"
#include "lang/common/holds_at.h"
#include "lang/common/word_start.h"
#include "lang/fr/taggers/digit_run.h"
#include "lang/fr/taggers/taggers.h"
#include "lang/fr/word_tables.h"
#include "text/ascii_chars.h"
#include "text/unicode_classes.h"

#include <algorithm>
#include <array>

namespace tavro::normaliser::fr {
namespace {

// A day as written at a position: an optional "le " or "les ", then one
// digit, "0" and a digit, or a number from 10 to 31.
struct DayForm {
    std::u32string_view prefix;
    std::size_t digits_from; // the digits spoken (a leading "0" is not)
    std::size_t digits_to;
    std::size_t end;
};

// Words after which a day and month apart by a slash are a fraction of a
// quantity ("le 3/4 du temps", "le 1/4 de tasse", "2/3 litre").
constexpr std::array<std::u32string_view, 36> quantity_words{
    U"de",      U"du",      U"des",      U"d'",        U"d\u2019",    U"l",         U"L",       U"cl",      U"ml",
    U"kg",      U"g",       U"litre",    U"litres",    U"kilo",       U"kilos",     U"gramme",  U"grammes", U"tasse",
    U"tasses",  U"verre",   U"verres",   U"cuillère",  U"cuillères",  U"heure",     U"heures",  U"livre",   U"livres",
    U"tonne",   U"mètre",   U"mètres",   U"bouteille", U"bouteilles", U"portion",   U"part",    U"pinte",   U"douzaine"};

// "Le" begins a sentence.
constexpr std::array<std::u32string_view, 4> day_prefixes{U"", U"le ", U"les ", U"Le "};

std::vector<DayForm> day_forms(Chars chars, std::size_t q)
{
    std::vector<DayForm> forms;
    for (const std::u32string_view prefix : day_prefixes) {
        if (!holds_at(chars, q, prefix))
            continue;
        const std::size_t d = q + prefix.size();
        if (d >= chars.size() || !is_ascii_digit(chars[d]))
            continue;
        const char32_t first = chars[d];
        const char32_t second = d + 1 < chars.size() ? chars[d + 1] : 0;
        if (first != '0')
            forms.push_back({prefix, d, d + 1, d + 1});
        if (first == '0' && second >= '1' && second <= '9')
            forms.push_back({prefix, d + 1, d + 2, d + 2});
        if (first >= '1' && first <= '3' && is_ascii_digit(second) && (first - '0') * 10 + (second - '0') <= 31)
            forms.push_back({prefix, d, d + 2, d + 2});
    }
    return forms;
}

// The run of characters a chain of days holds before white space.
struct ChainCharsRun : KeptRun {};

// The readings of one run of the recognition, in the order they are found;
// each reading's rank is its place in that order.
class DateScan {
public:
    DateScan(Chars chars, ReadingSink& sink) : chars_(chars), sink_(sink) {}

    void run(std::size_t p)
    {
        const char32_t first = chars_[p];
        // A date begins no later than its number's first digit ("32/01" holds
        // no "2/01").
        if ((!is_ascii_digit(first) && first != 'l' && first != 'L') || (p > 0 && is_ascii_digit(chars_[p - 1])))
            return;
        const std::vector<DayForm> days = day_forms(chars_, p);
        if (!is_ascii_digit(first) && days.empty())
            return;
        for (const char32_t separator : {U'/', U'.', U'-'})
            for (const DayForm& day : days)
                numeric_dates(day, separator);
        for (const DayForm& day : days)
            month_names_after({day});
        decades(p);
        if (!chain_reaches_space(p))
            return;
        for (const char32_t separator : {U'-', U'/'})
            day_ranges(days, separator);
    }

private:
    using Days = std::vector<DayForm>;

    // Whether a chain of days from p may reach the space before a month's
    // name: only digits, separators and the letters of "le", "les" and "Le"
    // come before it. Every start inside one long run of days finds the
    // run's ends at once, where each walked its chains to the run's end.
    bool chain_reaches_space(std::size_t p) const
    {
        const std::size_t white = word_run_end(chars_, p);
        if (white == chars_.size() || chars_[white] != U' ')
            return false;
        return kept_run_end<ChainCharsRun>(chars_, p, [this](std::size_t at) {
                   const char32_t c = chars_[at];
                   return is_ascii_digit(c) || c == U'-' || c == U'/' || c == U'l' || c == U'e' || c == U's' ||
                          c == U'L';
               }) >= white;
    }

    char32_t at(std::size_t i) const { return i < chars_.size() ? chars_[i] : 0; }

    // Whether a word of quantity_words follows at, past one space ("d'"
    // written onto the next word).
    bool before_quantity(std::size_t at) const
    {
        if (this->at(at) != U' ')
            return false;
        const std::size_t start = at + 1;
        std::size_t end = start;
        while (end < chars_.size() && is_word_char(chars_[end]))
            ++end;
        if (end < chars_.size() && (chars_[end] == U'\'' || chars_[end] == U'\u2019'))
            ++end;
        const std::u32string_view word(chars_.data() + start, end - start);
        return std::find(quantity_words.begin(), quantity_words.end(), word) != quantity_words.end();
    }

    // Appends a reading; its text is built only when it is the wanted one.
    template <class Build>
    void add(std::size_t end, Build&& build)
    {
        const auto rank = static_cast<std::int32_t>(counter_++);
        sink_.emit(end, fr_number_weight, rank, [&] {
            std::string text = "date { ";
            build(text);
            text += " preserve_order: true }";
            return text;
        });
    }

    void add_day_text(const Days& days, std::string& text) const
    {
        text += "day: \"";
        for (std::size_t i = 0; i < days.size(); ++i) {
            if (i > 0)
                text += ' ';
            for (const char32_t c : days[i].prefix)
                append_utf8(text, c);
            // The first of the month is "premier" ("le premier mai").
            if (days[i].digits_to - days[i].digits_from == 1 && chars_[days[i].digits_from] == U'1')
                text += "premier";
            else
                fr_spell_cardinal(chars_.subspan(days[i].digits_from, days[i].digits_to - days[i].digits_from), text);
        }
        text += '"';
    }

    // A day and month, then the same with a year of two to four digits
    // after separator (the first "1" to "9").
    // A day and month that may be a fraction before a quantity are read
    // only with their year.
    void with_years(const Days& days, std::string_view month, std::size_t month_end, char32_t separator,
                    bool fraction_like = false)
    {
        const auto day_month = [&](std::string& text) {
            add_day_text(days, text);
            text += " month: \"";
            text += month;
            text += '"';
        };
        if (!fraction_like)
            add(month_end, day_month);
        if (at(month_end) != separator || at(month_end + 1) < '1' || at(month_end + 1) > '9')
            return;
        const std::size_t year = month_end + 1;
        for (std::size_t length = 2; length <= 4 && is_ascii_digit(at(year + length - 1)); ++length)
            if (!is_ascii_digit(at(year + length)))
                add(year + length, [&](std::string& text) {
                day_month(text);
                text += " year: \"";
                fr_spell_cardinal(chars_.subspan(year, length), text);
                text += '"';
            });
    }

    void numeric_dates(const DayForm& day, char32_t separator)
    {
        const std::size_t x = day.end;
        if (at(x) != separator)
            return;
        const auto& months = fr_month_by_number();
        const char32_t m1 = at(x + 1);
        const char32_t m2 = at(x + 2);
        // The month is the whole number after the separator ("3/13" is no
        // "3/1" and a "3").
        // "3/4" before a quantity ("le 3/4 du temps", "le 1/4 de tasse") is
        // a fraction: a day smaller than its month after a slash.
        unsigned day_value = 0;
        for (std::size_t i = day.digits_from; i < day.digits_to; ++i)
            day_value = day_value * 10 + static_cast<unsigned>(chars_[i] - U'0');
        const auto fraction_like = [&](unsigned month, std::size_t month_end) {
            return separator == U'/' && day_value < month && before_quantity(month_end);
        };
        if (m1 >= '1' && m1 <= '9' && months[m1 - '0'] && !is_ascii_digit(m2))
            with_years({day}, *months[m1 - '0'], x + 2, separator, fraction_like(static_cast<unsigned>(m1 - '0'), x + 2));
        const bool two_digit_month = (m1 == '0' && m2 >= '1' && m2 <= '9') || (m1 == '1' && m2 >= '0' && m2 <= '2');
        if (two_digit_month && !is_ascii_digit(at(x + 3))) {
            const unsigned number = static_cast<unsigned>((m1 - '0') * 10 + (m2 - '0'));
            const auto& name = months[number];
            if (name)
                with_years({day}, *name, x + 3, separator, fraction_like(number, x + 3));
        }
    }

    // Month names after the last day and a space.
    void month_names_after(const Days& days)
    {
        const std::size_t space = days.back().end;
        if (at(space) != ' ')
            return;
        for (const std::u32string& name : fr_month_name_chars()) {
            // A month name is a whole word: "3 maisons" holds no date.
            const std::size_t end = space + 1 + name.size();
            if (name.empty() || at(space + 1) != name[0] || !holds_at(chars_, space + 1, name) ||
                (end < chars_.size() && is_word_char(chars_[end])))
                continue;
            std::string spoken;
            for (const char32_t c : name)
                append_utf8(spoken, c);
            with_years(days, spoken, end, U' ');
        }
    }

    void decades(std::size_t p)
    {
        PrefixWalk walk = word_table_prefix_walk(fr_decade_names(), chars_, p);
        while (const auto match = word_table_prefix_next(walk)) {
            const std::string& spoken = match->entry->spoken;
            add(p + match->consumed, [&](std::string& text) { text += "year: \"" + spoken + '"'; });
        }
    }

    // Chains of days apart by one separator ("3-5", "les 3/4"), each ending
    // in a month name. A chain is kept as its last day and a link to the rest,
    // so a long chain costs one step per day.
    void day_ranges(const Days& first_days, char32_t separator)
    {
        struct Link {
            DayForm day;
            std::size_t previous; // none for the first day
        };
        constexpr std::size_t none = static_cast<std::size_t>(-1);
        std::vector<Link> links;
        std::vector<std::size_t> open;
        for (const DayForm& day : first_days)
            if (at(day.end) == separator) {
                open.push_back(links.size());
                links.push_back({day, none});
            }
        while (!open.empty()) {
            std::vector<std::size_t> longer;
            for (const std::size_t chain : open) {
                for (const DayForm& next : day_forms(chars_, links[chain].day.end + 1)) {
                    if (at(next.end) == separator) {
                        longer.push_back(links.size());
                        links.push_back({next, chain});
                    } else if (at(next.end) == ' ') {
                        Days days{next};
                        for (std::size_t i = chain; i != none; i = links[i].previous)
                            days.insert(days.begin(), links[i].day);
                        month_names_after(days);
                    }
                }
            }
            open = std::move(longer);
        }
    }

    Chars chars_;
    ReadingSink& sink_;
    std::size_t counter_ = 0;
};

} // namespace

void FrDateTagger::propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    ReadingSink sink = ReadingSink::collect(out);
    DateScan(chars, sink).run(pos);
}

void FrDateTagger::render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const
{
    render_by_rerun(candidate, [&](ReadingSink& sink) { DateScan(chars, sink).run(start); });
}

} // namespace tavro::normaliser::fr
