#include "lang/es/graph_utils.h"
#include "lang/es/es_language.h"
#include "lang/es/number_words.h"
#include "lang/es/tables.h"
#include "lang/es/taggers/reader.h"
#include "lang/es/taggers/taggers.h"
#include "text/ascii_chars.h"
#include "text/table_index.h"
#include "text_scratch.h"
#include "text/unicode_classes.h"
#include "text/utf8.h"

namespace tavro::normaliser::es {
namespace {

// The reader's own ranks (the group adds 5,000).
enum class DateRank : std::int32_t { day_first = 0, iso = 1, month_first = 2, roman_year = 3, era_year = 4 };

struct DateField {
    std::string_view key;
    std::string value; // two values are kept joined by one space
};

struct DateReading {
    std::vector<DateField> fields; // at most three, in written order
    std::size_t end = 0;
    std::int64_t weight = 0;
    bool preserve = false; // said in written order

    DateReading with(std::string_view key, std::string value, std::size_t new_end, std::int64_t added) const
    {
        DateReading out = *this;
        out.fields.push_back({key, std::move(value)});
        out.end = new_end;
        out.weight += added;
        return out;
    }
};

bool is_letter(char32_t c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 128 && is_alphabetic(c));
}

bool at(Chars chars, std::size_t pos, char32_t c)
{
    return pos < chars.size() && chars[pos] == c;
}

bool spells(Chars chars, std::size_t pos, std::string_view word)
{
    const CodePoints wanted = to_code_points(word);
    return es_spells(chars, pos, std::u32string_view(wanted.data(), wanted.size()));
}

struct Number {
    std::size_t end;
    unsigned value;
};

// One digit, and two where they make a number up to most; 0 never.
std::vector<Number> date_number(Chars chars, std::size_t pos, unsigned most)
{
    std::vector<Number> out;
    if (pos >= chars.size() || !is_ascii_digit(chars[pos]))
        return out;
    const unsigned d = chars[pos] - '0';
    if (d >= 1 && d <= most)
        out.push_back({pos + 1, d});
    if (pos + 1 < chars.size() && is_ascii_digit(chars[pos + 1])) {
        const unsigned v = d * 10 + (chars[pos + 1] - '0');
        if (v >= 1 && v <= most)
            out.push_back({pos + 2, v});
    }
    return out;
}

struct Year {
    std::size_t end;
    const EsYearWords* words;
};

// A whole run of two to four digits, the first not 0.
std::optional<Year> year_at(Chars chars, std::size_t pos)
{
    if (pos >= chars.size() || chars[pos] < '1' || chars[pos] > '9')
        return std::nullopt;
    std::size_t e = pos;
    unsigned value = 0;
    while (e < chars.size() && is_ascii_digit(chars[e]) && e - pos < 5)
        value = value * 10 + (chars[e++] - '0');
    if (e - pos < 2 || e - pos > 4)
        return std::nullopt;
    const auto& row = es_year_words_table()[value];
    if (!row)
        return std::nullopt;
    return Year{e, &*row};
}

struct DayStart {
    std::optional<std::string> weekday;
    std::int64_t weight = 0;
    std::size_t day_pos = 0;
};

// The plain start and up to three weekday abbreviations followed by a space
// and a digit.
std::vector<DayStart> day_starts(Chars chars, std::size_t p)
{
    std::vector<DayStart> out;
    PrefixWalk walk = word_table_prefix_walk(es_weekdays(), chars, p);
    while (const auto match = word_table_prefix_next(walk)) {
        const std::size_t q = p + match->consumed;
        if (out.size() < 3 && at(chars, q, ' ') && q + 1 < chars.size() && is_ascii_digit(chars[q + 1]))
            out.push_back({match->entry->spoken, match->entry->weight, q + 1});
    }
    out.push_back({std::nullopt, 0, p});
    return out;
}

void day_readings(Chars chars, std::size_t p, std::vector<DateReading>& out)
{
    for (const DayStart& start : day_starts(chars, p))
        for (const Number& day : date_number(chars, start.day_pos, 31)) {
            const auto words = es_cardinal_words(std::to_string(day.value));
            if (!words)
                continue;
            std::string value = start.weekday ? *start.weekday + " " + words->words : words->words;
            out.push_back(DateReading{}.with("day", std::move(value), day.end, start.weight + words->adjustment));
        }
}

// The day readings from p, each after the fields of before (which is not
// in out).
void add_days(Chars chars, std::size_t p, const DateReading& before, std::vector<DateReading>& out)
{
    const std::size_t first = out.size();
    day_readings(chars, p, out);
    for (std::size_t i = first; i < out.size(); ++i)
        out[i] = before.with("day", std::move(out[i].fields.front().value), out[i].end, out[i].weight);
}

void add_month_words(Chars chars, const DateReading& reading, std::size_t k, std::vector<DateReading>& out)
{
    for (const WordTableEntry& row : es_months().entries)
        if (spells(chars, k, row.spoken))
            out.push_back(reading.with("month", row.spoken, k + to_code_points(row.spoken).size(), 0));
    PrefixWalk walk = word_table_prefix_walk(es_month_abbreviations(), chars, k);
    while (const auto match = word_table_prefix_next(walk))
        out.push_back(reading.with("month", match->entry->spoken, k + match->consumed, match->entry->weight));
}

// Each reading followed by a space and a year, bare or after a connector,
// gains it; the readings themselves stay.
void add_year(Chars chars, std::vector<DateReading>& readings)
{
    const std::size_t count = readings.size();
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t k = readings[i].end;
        if (!at(chars, k, ' '))
            continue;
        if (const auto year = year_at(chars, k + 1))
            readings.push_back(readings[i].with("year", year->words->words, year->end, year->words->adjustment));
        for (const std::string_view connector : es_year_connectors) {
            const std::size_t after = k + 1 + to_code_points(connector).size();
            if (!spells(chars, k + 1, connector) || !at(chars, after, ' '))
                continue;
            if (const auto year = year_at(chars, after + 1))
                readings.push_back(readings[i].with("year", std::string(connector) + " " + year->words->words,
                                                    year->end, year->words->adjustment));
        }
    }
}

std::string date_text(const DateReading& reading)
{
    std::string out = "date {";
    for (const DateField& field : reading.fields)
        out += " " + std::string(field.key) + ": \"" + field.value + "\"";
    return out + (reading.preserve ? " preserve_order: true }" : " }");
}

void commit(Chars chars, std::size_t start, std::vector<DateReading>& readings, DateRank rank, bool preserve,
            ReadingSink& sink)
{
    for (DateReading& reading : readings) {
        if (reading.end < chars.size() && !es_is_boundary(chars[reading.end]))
            continue;
        reading.preserve = preserve;
        es_emit_kept(sink, start, reading.end, es_number_weight + reading.weight, static_cast<std::int32_t>(rank),
                     reading, date_text);
    }
    readings.clear();
}

void day_first(Chars chars, std::size_t start, std::vector<DateReading>& days, std::vector<DateReading>& out)
{
    day_readings(chars, start, days);
    std::erase_if(days, [&](const DateReading& day) {
        const std::size_t k = day.end;
        return k >= chars.size() || (chars[k] != ' ' && chars[k] != '-' && chars[k] != '.' && chars[k] != '/');
    });
    for (const DateReading& day : days) {
        for (std::size_t k = day.end;; k += 3) {
            if (at(chars, k, ' ') && k + 1 < chars.size() && is_letter(chars[k + 1]))
                add_month_words(chars, day, k + 1, out);
            if (!es_spells(chars, k, U" de"))
                break;
        }
    }
    add_year(chars, out);
    for (const char32_t separator : {U'.', U'-', U'/'})
        for (const DateReading& day : days) {
            if (!at(chars, day.end, separator))
                continue;
            for (const Number& month : date_number(chars, day.end + 1, 12)) {
                const WordTableEntry& name = es_months().entries.at(month.value - 1);
                // A day and month alone with a full stop have a month of two
                // digits ("25.12") or stand after a word of dates ("el 31.1");
                // "Lee 2.1", "9.5" and "el 3.2 del manual" are a version, a
                // decimal and a section.
                const DateReading with_month = day.with("month", name.spoken, month.end, name.weight);
                const bool year_follows =
                    at(chars, month.end, U'.') && month.end + 1 < chars.size() && is_ascii_digit(chars[month.end + 1]);
                if (separator != U'.' || month.end == day.end + 3 ||
                    (day_and_month_after_date_word(chars, start, month.end, U'.', es_date_frame) && !year_follows))
                    out.push_back(with_month);
                if (!at(chars, month.end, separator))
                    continue;
                if (const auto year = year_at(chars, month.end + 1))
                    out.push_back(with_month.with("year", year->words->words, year->end, year->words->adjustment));
            }
        }
}

void iso_date(Chars chars, std::size_t start, std::vector<DateReading>& out)
{
    if (start + 4 >= chars.size() || chars[start + 4] != '-')
        return;
    unsigned value = 0;
    for (std::size_t i = start; i < start + 4; ++i) {
        if (!is_ascii_digit(chars[i]))
            return;
        value = value * 10 + (chars[i] - '0');
    }
    const auto& year = es_year_words_table()[value];
    if (!year)
        return;
    for (const Number& month : date_number(chars, start + 5, 12)) {
        const WordTableEntry& name = es_months().entries.at(month.value - 1);
        const DateReading with_month =
            DateReading{}.with("year", year->words, month.end, year->adjustment).with("month", name.spoken, month.end, name.weight);
        out.push_back(with_month);
        if (at(chars, month.end, '-'))
            add_days(chars, month.end + 1, with_month, out);
    }
}

void month_day(Chars chars, const DateReading& month, std::vector<DateReading>& out)
{
    std::size_t p = month.end;
    while (p < chars.size() && (chars[p] == ' ' || chars[p] == '\t' || chars[p] == '\n' || chars[p] == '\r' ||
                                chars[p] == 0x00A0))
        ++p;
    if (p != month.end)
        add_days(chars, p, month, out);
}

// months is a working list, emptied first.
void month_first(Chars chars, std::size_t start, std::vector<DateReading>& months, std::vector<DateReading>& out)
{
    months.clear();
    DateReading empty;
    empty.end = start;
    add_month_words(chars, empty, start, months);
    for (const DateReading& month : months)
        month_day(chars, month, out);
    add_year(chars, out);
}

struct TextReading {
    std::string text;
    std::size_t end;
    std::int64_t weight;
};

// A number that ends the phrase keeps its whole one: "siglo veintiuno",
// not the "veintiún" said before a noun.
std::string full_one(std::string words)
{
    if (words.ends_with("ún"))
        words.replace(words.size() - std::string_view("ún").size(), std::string_view("ún").size(), "uno");
    else if (words == "un" || words.ends_with(" un"))
        words += "o";
    return words;
}

// "siglo " or "año " and a Roman numeral, read at every end of the run.
std::vector<TextReading> roman_readings(Chars chars, std::size_t start)
{
    std::vector<TextReading> out;
    if (!at(chars, start, 's') && !at(chars, start, 'a'))
        return out;
    for (const std::string_view prefix : {std::string_view("siglo "), std::string_view("año ")}) {
        if (!spells(chars, start, prefix))
            continue;
        const std::size_t p = start + to_code_points(prefix).size();
        for (std::size_t j = p; j < chars.size() && es_is_roman_letter(chars[j]); ++j)
            for (const EsRomanReading& roman : es_roman_to_int(chars.subspan(p, j + 1 - p)))
                if (const auto words = es_cardinal_words(roman.digits))
                    out.push_back({std::string(prefix) + full_one(words->words), j + 1,
                                   roman.weight + words->adjustment});
    }
    return out;
}

// The era abbreviations are written in any case ("a.C.", "d. C."): the text
// at q in lower case, as far as the longest of them reaches.
CodePoints lowered_from(Chars chars, std::size_t q)
{
    constexpr std::size_t longest_era = 16;
    CodePoints out;
    for (std::size_t i = q; i < chars.size() && out.size() < longest_era; ++i)
        out.push_back(chars[i] >= 'A' && chars[i] <= 'Z' ? chars[i] - 'A' + 'a' : chars[i]);
    return out;
}

bool era_follows(Chars chars, std::size_t pos)
{
    const auto begins = [&](std::size_t q) {
        if (q >= chars.size())
            return false;
        const CodePoints lowered = lowered_from(chars, q);
        PrefixWalk walk = word_table_prefix_walk(es_eras(), lowered, 0);
        return word_table_prefix_next(walk).has_value();
    };
    return begins(pos) || (at(chars, pos, ' ') && begins(pos + 1));
}

// Whether the sentence ends at the full stop at pos: at the text's end or
// before a blank and a capital.
bool sentence_ends_at(Chars chars, std::size_t pos)
{
    return pos + 1 == chars.size() ||
           (pos + 2 < chars.size() && chars[pos + 1] == ' ' && chars[pos + 2] >= 'A' && chars[pos + 2] <= 'Z');
}

std::vector<TextReading> era_readings(Chars chars, std::size_t start)
{
    std::vector<TextReading> bases;
    for (TextReading& roman : roman_readings(chars, start))
        if (era_follows(chars, roman.end))
            bases.push_back(std::move(roman));
    es_cardinal_span_ends(chars, start, [&](std::size_t e) {
        if (!era_follows(chars, e))
            return;
        const auto digits = es_grouped_digits(chars.subspan(start, e - start));
        const auto words = digits ? es_cardinal_words(*digits) : std::nullopt;
        if (words)
            bases.push_back({words->words, e, words->adjustment});
    });
    std::vector<TextReading> out;
    for (const TextReading& base : bases)
        for (const std::size_t q : {base.end, base.end + 1}) {
            if (q != base.end && !at(chars, base.end, ' '))
                continue;
            if (q >= chars.size())
                continue;
            const CodePoints lowered = lowered_from(chars, q);
            PrefixWalk walk = word_table_prefix_walk(es_eras(), lowered, 0);
            while (const auto match = word_table_prefix_next(walk)) {
                // The full stop of "a.C." that ends the sentence ends it still.
                std::size_t end = q + match->consumed;
                if (chars[end - 1] == '.' && sentence_ends_at(chars, end - 1))
                    --end;
                out.push_back({"year: \"" + base.text + (q == base.end ? "" : " ") + match->entry->spoken + "\"", end,
                               base.weight + match->entry->weight});
            }
        }
    return out;
}

// The working lists of one call, kept by the thread so that their storage
// is reused: the day readings a day-first date starts from (then the month
// readings a month-first one starts from), and the readings being built.
struct DateLists {
    std::vector<DateReading> days;
    std::vector<DateReading> readings;
    void clear()
    {
        days.clear();
        readings.clear();
    }
};

bool may_follow_digits(char32_t c)
{
    return c == '-' || c == '.' || c == '/' || c == '\t' || c == '\n' || c == '\r' || c == ' ' || c == 0x00A0 ||
           is_letter(c);
}

void scan_dates(Chars chars, std::size_t start, ReadingSink& sink)
{
    const char32_t first = chars[start];
    if (is_ascii_digit(first)) {
        std::size_t e = start;
        while (e < chars.size() && is_ascii_digit(chars[e]))
            ++e;
        if (e == chars.size() || !may_follow_digits(chars[e]))
            return;
    } else if (!in_char_index(es_date_start_chars(), first)) {
        return;
    }
    const auto lists = call_scratch<DateLists>();
    std::vector<DateReading>& readings = lists->readings;
    day_first(chars, start, lists->days, readings);
    commit(chars, start, readings, DateRank::day_first, true, sink);
    iso_date(chars, start, readings);
    commit(chars, start, readings, DateRank::iso, false, sink);
    if (is_letter(first)) {
        month_first(chars, start, lists->days, readings);
        commit(chars, start, readings, DateRank::month_first, false, sink);
        for (const TextReading& roman : roman_readings(chars, start))
            if (roman.end == chars.size() || es_is_boundary(chars[roman.end]))
                sink.emit(roman.end, es_number_weight + roman.weight, static_cast<std::int32_t>(DateRank::roman_year),
                          [&] { return "date { year: \"" + roman.text + "\" preserve_order: true }"; });
    }
    for (const TextReading& era : era_readings(chars, start))
        if (era.end == chars.size() || es_is_boundary(chars[era.end]))
            sink.emit(era.end, es_number_weight + era.weight, static_cast<std::int32_t>(DateRank::era_year), [&] { return "date { " + era.text + " }"; });
}

} // namespace

void EsDateTagger::propose(Chars chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    es_propose_with(scan_dates, chars, pos, out);
}

// Centuries and eras are not kept: they are read again.
void EsDateTagger::render(Chars chars, std::size_t start, SpanCandidate& candidate) const
{
    es_render_kept<DateReading>(scan_dates, date_text, chars, start, candidate);
}

} // namespace tavro::normaliser::es
