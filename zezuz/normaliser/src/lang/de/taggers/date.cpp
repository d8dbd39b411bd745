/*
 * Proposes dates that begin with a digit, either day first ("3. April 1985", "24.12.1985") or year
 * first ("1985", "1985-04-03"). Small readers return the possible days and months together with
 * the position where each ends, and the two drivers combine them and emit a span for each
 * combination that fits. A day and month in figures could also be a decimal, so they need a full
 * stop or a framing word. A year is classified once into a reading and a weight, and the callback
 * later speaks it by that same reading.
 */
#include "lang/de/taggers/date.h"

#include "built_once.h"
#include "lang/common/date_frame.h"
#include "lang/common/word_before.h"
#include "lang/de/tables.h"
#include "lang/de/taggers/cardinal.h"
#include "lang/de/taggers/taggers.h"
#include "text/utf8.h"

#include <algorithm>
#include <array>
#include <optional>
#include <stdexcept>
#include <vector>

namespace tavro::normaliser::de {
namespace {

// DeCardinalTagger::tag starts from the same base, so a date and a cardinal over the same digits
// differ by what is added to it: the year's weight here, de_cardinal_cost there.
constexpr std::int64_t date_weight = 1100000;

// end is the position in the text just past the name, with its full stop where that was taken;
// weight is added to date_weight.
struct MonthCandidate {
    std::string name;
    std::size_t end;
    std::int64_t weight;
};

// end is the position after the last digit, where the callers look for the separator.
struct Numbered {
    unsigned value;
    std::size_t end;
};

// Keeps one candidate per end. A later match with the same end replaces the first only when its
// weight is lower, so the order of the matches matters just for ties.
void de_push_month_candidate(std::vector<MonthCandidate>& list, const std::string& full_name, std::size_t end,
                             std::int64_t weight)
{
    WordLookup lookup = word_table_get(de_month_name_table(), full_name);
    const WordTableEntry* entry = lookup.next();
    // A month matched by its abbreviation is looked up by its full name, so each full name the
    // abbreviation table gives must also be found among the month names.
    if (entry == nullptr)
        throw std::logic_error("month name");
    const auto same = std::find_if(list.begin(), list.end(), [&](const MonthCandidate& m) { return m.end == end; });
    if (same == list.end())
        list.push_back({entry->spoken, end, weight});
    else if (weight < same->weight)
        *same = {entry->spoken, end, weight};
}

// Walks the month names and abbreviations over source (from source_start),
// mapping matched lengths to text positions from text_start.
void match_months(Text source, std::size_t source_start, Text text, std::size_t text_start,
                  std::vector<MonthCandidate>& list)
{
    PrefixWalk names = word_table_prefix_walk(de_month_name_table(), source, source_start);
    while (const auto match = word_table_prefix_next(names))
        de_push_month_candidate(list, match->entry->spoken, text_start + match->consumed, 0);
    // A bare abbreviation weighs 100, and one that takes its full stop along weighs 0 and ends one
    // character later. Where a whole name ends at the same place as a bare abbreviation, the
    // name's 0 stays.
    PrefixWalk abbreviations = word_table_prefix_walk(de_month_abbreviation_table(), source, source_start);
    while (const auto match = word_table_prefix_next(abbreviations)) {
        const std::size_t e = text_start + match->consumed;
        de_push_month_candidate(list, match->entry->spoken, e, 100);
        // "Mai" is the whole name: a full stop after it ends the sentence.
        if (e < text.size() && text[e] == '.' && match->entry->written != match->entry->spoken)
            de_push_month_candidate(list, match->entry->spoken, e + 1, 0);
    }
}

std::vector<MonthCandidate> written_months(Text text, std::size_t s)
{
    std::vector<MonthCandidate> list;
    match_months(text, s, text, s, list);
    // Retries with the first letter lowered, for text whose capital differs from the table's
    // spelling. The other letters must already stand as the tables have them.
    if (text[s] >= 'A' && text[s] <= 'Z') {
        std::vector<char32_t> copy(text.begin() + static_cast<std::ptrdiff_t>(s),
                                   text.begin() + static_cast<std::ptrdiff_t>(std::min(text.size(), s + 12)));
        // Lowering swaps one code point for one, so lengths matched in the copy still count from s
        // in the text. The full stop is looked up in the text itself, so the copy's cut at 12 does
        // not hide it.
        copy[0] = copy[0] - 'A' + 'a';
        match_months(copy, 0, text, s, list);
    }
    return list;
}

// Takes 1 to 31, as numbers_at delivers them; 0 would give an empty string. 24 is passed on as
// tens 2 and ones 4.
std::string de_day_words(unsigned value)
{
    if (value == 1)
        return de_number_word_set().one;
    std::string out;
    de_three_digit_words(0, value / 10, value % 10, out);
    return out;
}

// A one-digit value (1 to 9) and a two-digit value up to limit (a leading
// zero allowed) starting at at.
std::vector<Numbered> numbers_at(Text text, std::size_t at, unsigned limit)
{
    std::vector<Numbered> out;
    if (at >= text.size() || !is_ascii_digit(text[at]))
        return out;
    const unsigned first = text[at] - '0';
    // A leading zero is no number by itself: "05" yields just 5 with both digits taken, and "00"
    // yields nothing.
    if (first >= 1)
        out.push_back({first, at + 1});
    if (at + 1 < text.size() && is_ascii_digit(text[at + 1])) {
        // Both readings are returned and the caller's separator decides. "24" gives 2 and 24, and
        // before a "." the 2 falls out, because a 4 follows it. "32" with limit 31 gives just 3.
        const unsigned two = first * 10 + (text[at + 1] - '0');
        if (two >= 1 && two <= limit)
            out.push_back({two, at + 2});
    }
    return out;
}

// A null year leaves the field out. The flag preserve_order is written in both cases, and the
// fields stand in the order day, month, year.
std::string day_month_token(const std::string& day, const std::string& month, const std::string* year)
{
    std::string out = "date { day: \"" + day + "\" month: \"" + month + '"';
    if (year != nullptr)
        out += " year: \"" + *year + '"';
    out += " preserve_order: true }";
    return out;
}

// Whether the month's full stop stands at e, or the sentence's, which
// preparation sets apart from the digits before it ("am 3.4." as "am 3.4 .").
bool month_stop_at(Text text, std::size_t e)
{
    if (e < text.size() && text[e] == '.')
        return true;
    if (e + 1 >= text.size() || text[e] != ' ' || text[e + 1] != '.')
        return false;
    // A full stop set apart counts only when no letter or digit follows it up to the end of the
    // text, so "3.4 . Dann" does not pass.
    return std::none_of(text.begin() + static_cast<std::ptrdiff_t>(e + 2), text.end(),
                        [](char32_t c) { return de_is_alphanumeric(c); });
}

// The words after which a day and month stand as a date ("am 24.12",
// "seit dem 1.1"), where no unit or further digit follows them.
constexpr auto date_frame_words = std::to_array<std::u32string_view>({U"am", U"dem", U"vom", U"zum", U"den"});

// The spoken units of one word, and their plurals ("meter", "stunden").
std::vector<CodePoints> build_unit_words()
{
    std::vector<CodePoints> words;
    for (const WordTableEntry& unit : de_unit_table().entries) {
        // Units with an ordinary or a no-break space are left out, because the list is compared
        // with a single word.
        if (unit.spoken.find(' ') != std::string::npos || unit.spoken.find("\u00A0") != std::string::npos)
            continue;
        words.push_back(to_code_points(unit.spoken));
        // A plural row replaces an ending: its written side is cut from the unit and its spoken
        // side put there. A row from "stunde" to "stunden" would add "stunden" beside "stunde".
        // Each row that fits adds a form.
        for (const WordTableEntry& plural : de_unit_plural_table().entries)
            if (unit.spoken.ends_with(plural.written))
                words.push_back(to_code_points(unit.spoken.substr(0, unit.spoken.size() - plural.written.size()) +
                                               plural.spoken));
    }
    return words;
}

// Whether a unit written out follows one space after end ("den 3.5 Meter
// langen Balken"): the number is a decimal.
bool unit_word_after(Text text, std::size_t end)
{
    const auto& words = built_once<std::vector<CodePoints>, build_unit_words>();
    return end < text.size() && text[end] == U' ' &&
           std::any_of(words.begin(), words.end(), [&](const CodePoints& word) {
               return lowered_word_at(text, end + 1, {word.data(), word.size()});
           });
}

constexpr auto range_joiner_words = std::to_array<std::u32string_view>({U"bis"});

// Whether the day and month at pos follow "bis" after a day and month in
// the frame, as the end of a range of dates ("vom 1.3 bis 5.3", "vom
// 1.3. bis 5.3").
bool ends_range_of_dates(Text text, std::size_t pos)
{
    if (!word_one_space_before_is(text, pos, range_joiner_words))
        return false;
    // In "vom 1.3 bis 5.3" pos is 12 and joiner 8, so first_end is 7; walking back over digits and
    // full stops brings first to 4, where "1.3" starts.
    const std::size_t joiner = pos - 1 - range_joiner_words[0].size();
    // At least two characters before the joiner keep the index first_end - 1 below within the
    // text.
    if (joiner < 2 || text[joiner - 1] != U' ')
        return false;
    std::size_t first_end = joiner - 1;
    // The month's own full stop in "1.3. bis" is dropped, so that the end can be compared with
    // that of a two-part date.
    if (text[first_end - 1] == U'.')
        --first_end;
    std::size_t first = first_end;
    while (first > 0 && (is_ascii_digit(text[first - 1]) || text[first - 1] == U'.'))
        --first;
    const auto read = two_part_date_at(text, first, U'.', true);
    // The first date must fill the whole stretch walked over and have a framing word itself;
    // "Kapitel 1.3 bis 5.3" fails on the second condition.
    return read && read->end == first_end && word_one_space_before_is(text, first, date_frame_words);
}

bool in_date_frame(Text text, std::size_t pos, std::size_t end)
{
    // Another digit, a letter or a hyphen straight after the month rules the frame out: in "am
    // 3.12" the month read as 1 is dropped because a 2 follows.
    if (end < text.size() && text[end] != U' ' && text[end] != U',' && text[end] != U';')
        return false;
    return (word_one_space_before_is(text, pos, date_frame_words) || ends_range_of_dates(text, pos)) &&
           !unit_word_after(text, end);
}

void day_first(Text text, std::size_t pos, ReadingSink& sink)
{
    // Days that are not followed by a full stop are dropped, so at most one of the two readings of
    // a two-digit day goes on.
    for (const Numbered& day : numbers_at(text, pos, 31)) {
        const std::size_t r = day.end;
        if (r >= text.size() || text[r] != '.')
            continue;
        const auto day_words = [&] { return de_day_words(day.value); };
        // The month's name may follow the full stop directly or after one space: "3.April" and "3.
        // April".
        for (std::size_t s : {r + 1, r + 2}) {
            if (s == r + 2 && !(r + 1 < text.size() && text[r + 1] == ' '))
                continue;
            if (s >= text.size() || !de_is_letter(text[s]))
                continue;
            for (const MonthCandidate& month : written_months(text, s)) {
                const std::size_t e = month.end;
                sink.emit(e, date_weight + month.weight,
                                  [&] { return day_month_token(day_words(), month.name, nullptr); });
                // The year needs exactly one space before it and takes e + 1 to e + 4, hence the
                // end at e + 5. The span without the year is proposed as well.
                if (e + 5 <= text.size() && text[e] == ' ') {
                    const DeYearClass year = de_classify_year(text, e + 1);
                    if (year.reading != DeYearReading::none)
                        sink.emit(e + 5, date_weight + month.weight + year.weight, [&] {
                            const std::string words = de_year_words(text, e + 1, year.reading);
                            return day_month_token(day_words(), month.name, &words);
                        });
                }
            }
        }
        if (r + 1 >= text.size() || !is_ascii_digit(text[r + 1]))
            continue;
        for (const Numbered& month : numbers_at(text, r + 1, 12)) {
            const std::string& name = de_month_names()[month.value - 1];
            const std::size_t e = month.end;
            // A day and month alone are written with the month's full stop
            // ("am 3.4."), or stand where a date does ("am 24.12 um"):
            // "Kapitel 3.2" and "Siehe 3.2" are no dates.
            const bool stop = month_stop_at(text, e);
            if (!stop && !in_date_frame(text, pos, e))
                continue;
            sink.emit(e, date_weight, [&] { return day_month_token(day_words(), name, nullptr); });
            // A year in figures follows the month's full stop, so a date accepted by its frame
            // alone ends here.
            if (!stop)
                continue;
            // When the full stop is set apart by a space, e + 1 is the full stop itself, and the
            // classification finds no year.
            const DeYearClass year = de_classify_year(text, e + 1);
            if (year.reading != DeYearReading::none)
                sink.emit(e + 5, date_weight + year.weight, [&] {
                    const std::string words = de_year_words(text, e + 1, year.reading);
                    return day_month_token(day_words(), name, &words);
                });
        }
    }
}

// Below a four-digit cardinal's weight: a number of 1100 to 1999 beside a
// word of years is a year ("im Jahr 1871", "seit 1848", "1985 geboren").
constexpr std::int64_t year_context_bonus = 2000;
// These lists are in lower case because de_word_listed lowers the text and not the list: an entry
// with a capital would never match.
constexpr std::array<std::u32string_view, 27> year_words_before = {
    U"jahr",     U"jahre",  U"jahres",   U"jahren", U"im",     U"seit",     U"bis",     U"von",     U"vom",
    U"ab",       U"anno",   U"zwischen", U"um",     U"gegen",  U"sommer",   U"winter",  U"herbst",  U"frühjahr",
    U"frühling", U"nach",   U"vor",      U"anfang", U"ende",   U"mitte",    U"jahrgang", U"baujahr", U"geburtsjahr"};
// Words that follow a year and never a count ("1685 in Eisenach", "1915
// die Verwandlung"): a number counts the noun after it, and German nouns
// are written with a capital.
constexpr std::array<std::u32string_view, 16> year_function_words_after = {
    U"in", U"an", U"auf", U"bei", U"die", U"der", U"das", U"den", U"dem", U"des", U"war", U"wurde", U"wurden",
    U"ist", U"hat", U"als"};
// Participles of building, founding, birth and death, making and ending
// that date what a sentence tells ("1905 gebaut", "1871 gegründet").
constexpr auto year_words_after = std::to_array<std::u32string_view>(
    {U"geboren",     U"gestorben",     U"verstorben",    U"erbaut",       U"gebaut",        U"umgebaut",
     U"aufgebaut",   U"wiederaufgebaut", U"errichtet",   U"gegründet",    U"eröffnet",      U"geschlossen",
     U"eingeweiht",  U"fertiggestellt", U"vollendet",    U"renoviert",    U"restauriert",   U"zerstört",
     U"abgerissen",  U"entstanden",    U"veröffentlicht", U"erschienen",  U"geschrieben",   U"gemalt",
     U"komponiert",  U"erfunden",      U"entdeckt",      U"getauft",      U"geheiratet",    U"verheiratet",
     U"gekrönt",     U"ermordet",      U"hingerichtet",  U"uraufgeführt", U"aufgeführt",    U"gedreht",
     U"unterzeichnet", U"aufgelöst",   U"eingeführt"});

// The three umlauts lie equally far from their capitals, so one offset serves them all; ß and
// other characters come back unchanged.
char32_t de_lower_letter(char32_t c)
{
    if (c >= U'A' && c <= U'Z')
        return c - U'A' + U'a';
    if (c == U'Ä' || c == U'Ö' || c == U'Ü')
        return c + (U'ä' - U'Ä');
    return c;
}

// Decides where the neighbouring words of a year end. A character outside this set, such as é,
// cuts the word there.
bool de_letter(char32_t c)
{
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || c == U'ä' || c == U'ö' || c == U'ü' || c == U'ß' ||
           c == U'Ä' || c == U'Ö' || c == U'Ü';
}

// Whether the word from start to end, lowered, is one of words.
template <std::size_t N>
bool de_word_listed(Text text, std::size_t start, std::size_t end, const std::array<std::u32string_view, N>& words)
{
    for (std::u32string_view word : words) {
        if (word.size() != end - start)
            continue;
        bool same = true;
        for (std::size_t i = 0; i < word.size() && same; ++i)
            same = de_lower_letter(text[start + i]) == word[i];
        if (same)
            return true;
    }
    return false;
}

bool beside_year_word(Text text, std::size_t pos)
{
    // Before the year any number of spaces is skipped, but at least one is required by end < pos
    // below: "im 1848" counts and "im1848" does not.
    std::size_t end = pos;
    while (end > 0 && text[end - 1] == U' ')
        --end;
    std::size_t start = end;
    while (start > 0 && de_letter(text[start - 1]))
        --start;
    // A participle dates what it tells before the year too ("abgerissen 1961").
    if (start < end && end < pos &&
        (de_word_listed(text, start, end, year_words_before) || de_word_listed(text, start, end, year_words_after)))
        return true;
    // pos must be the start of four digits. After them exactly one space is accepted, unlike
    // before the year.
    std::size_t after = pos + 4;
    if (after >= text.size() || text[after] != U' ')
        return false;
    ++after;
    std::size_t stop = after;
    while (stop < text.size() && de_letter(text[stop]))
        ++stop;
    // Participles count in either case, function words only with a small first letter: "1915 die"
    // is a context, "1915 Die" is not.
    return stop > after && (de_word_listed(text, after, stop, year_words_after) ||
                            (text[after] >= U'a' && text[after] <= U'z' &&
                             de_word_listed(text, after, stop, year_function_words_after)));
}

void year_first(Text text, std::size_t pos, ReadingSink& sink)
{
    const DeYearClass year = de_classify_year(text, pos);
    if (year.reading == DeYearReading::none)
        return;
    // Years read as a plain cardinal get no bonus. For 1848 the weight is 1101000 alone and
    // 1099000 in "seit 1848", which puts it below the cardinal base.
    const bool in_context = year.reading != DeYearReading::whole && text[pos] == U'1' && beside_year_word(text, pos);
    const std::int64_t weight = date_weight + year.weight - (in_context ? year_context_bonus : 0);
    const auto year_words = [&] { return de_year_words(text, pos, year.reading); };
    sink.emit(pos + 4, weight, [&] { return "date { year: \"" + year_words() + "\" }"; });
    if (pos + 4 >= text.size() || text[pos + 4] != '-')
        return;
    // "1985-12-24" gives the months 1 and 12. Both are proposed with the year, but only 12 has a
    // hyphen after it and goes on to the days 2 and 24. "1985-04" gives just 4.
    const std::vector<Numbered> months = numbers_at(text, pos + 5, 12);
    for (const Numbered& month : months)
        sink.emit(month.end, weight, [&] {
            return "date { year: \"" + year_words() + "\" month: \"" + de_month_names()[month.value - 1] + "\" }";
        });
    for (const Numbered& month : months) {
        if (month.end >= text.size() || text[month.end] != '-')
            continue;
        for (const Numbered& day : numbers_at(text, month.end + 1, 31))
            sink.emit(day.end, weight, [&] {
                return "date { year: \"" + year_words() + "\" month: \"" + de_month_names()[month.value - 1] +
                       "\" day: \"" + de_day_words(day.value) + "\" }";
            });
    }
}

// Refuses "00" alone, a half for which there would be no words.
bool de_valid_year_half(char32_t c0, char32_t c1)
{
    return c0 != '0' || c1 != '0';
}

} // namespace

// Reads exactly four characters; a fifth digit does not change the answer. Too short a text, a
// character that is no digit, or a start other than 1, 20 or 21 returns the untouched default,
// which callers recognise by the reading none.
DeYearClass de_classify_year(Text text, std::size_t pos)
{
    DeYearClass out;
    if (pos + 4 > text.size())
        return out;
    for (std::size_t i = pos; i < pos + 4; ++i)
        if (!is_ascii_digit(text[i]))
            return out;
    const char32_t c0 = text[pos], c1 = text[pos + 1], c2 = text[pos + 2], c3 = text[pos + 3];
    // 2000 to 2199 are first read as a whole cardinal with its cost: 2018 gives whole with 0, then
    // 1000 at the end.
    if (c0 == '2' && (c1 == '0' || c1 == '1')) {
        if (const auto k = de_cardinal_cost(text.subspan(pos, 4)))
            out = {DeYearReading::whole, *k};
        // Years from 2100 stop here, so they are not offered a split reading.
        if (c1 == '1') {
            out.weight += 1000;
            return out;
        }
    } else if (c0 != '1') {
        return out;
    }
    const bool round_hundred = c2 == '0' && c3 == '0';
    // A reading already found gives way only when its weight is above 0, so whole stays for 2018,
    // whose cost is 0.
    const auto replace = [&](DeYearReading reading) {
        if (out.reading == DeYearReading::none || out.weight > 0)
            out = {reading, 0};
    };
    if (!round_hundred && de_valid_year_half(c0, c1))
        replace(DeYearReading::split);
    // 1900 has no second half to speak and becomes "hundred"; 2000 keeps whole from above, as this
    // asks for a leading 1.
    if (c0 == '1' && round_hundred)
        replace(DeYearReading::hundred);
    out.weight += 1000;
    return out;
}

// reading must come from de_classify_year at the same pos; none, or digits the number words
// refuse, end in the exception.
std::string de_year_words(Text text, std::size_t pos, DeYearReading reading)
{
    std::string out;
    bool ok = false;
    switch (reading) {
    case DeYearReading::whole:
        ok = de_number_words(text.subspan(pos, 4), out);
        break;
    case DeYearReading::split: {
        // "neunzehn hundert sieben und achtzig": the hundreds are said.
        ok = de_small_number_words(text.subspan(pos, 2), out);
        out += " hundert ";
        // de_small_number_words refuses a leading zero, so for 1905 the second half is just "5".
        // It cannot be "0", because round hundreds are not classified as split.
        const std::size_t second = text[pos + 2] == '0' ? pos + 3 : pos + 2;
        ok = ok && de_small_number_words(text.subspan(second, pos + 4 - second), out);
        break;
    }
    case DeYearReading::hundred:
        ok = de_small_number_words(text.subspan(pos, 2), out);
        out += " hundert";
        break;
    case DeYearReading::none:
        break;
    }
    // The fixed words may already be in out after a refusal; throwing discards them, so no
    // half-spoken year is returned.
    if (!ok)
        throw std::logic_error("year");
    return out;
}

bool DeDateTagger::can_start(char32_t c) const
{
    return is_ascii_digit(c);
}

// Both readers run at the same digit. For "1985" the first finds no full stop after 1 or 19 and
// proposes nothing, and the second proposes the year.
void DeDateTagger::tag(Text text, std::size_t pos, ReadingSink& sink) const
{
    if (!is_ascii_digit(text[pos]))
        return;
    day_first(text, pos, sink);
    year_first(text, pos, sink);
}

} // namespace tavro::normaliser::de
