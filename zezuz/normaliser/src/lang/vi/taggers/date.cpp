/*
 * Finds dates, decades and numbers with an era at one position and hands each reading to a sink as
 * an end, a weight and a callback that builds its fields. One DateRun is made per scan; it tries
 * the worded forms and the decades first, then, if the position holds a digit, the other numeric
 * ones. Shared helpers walk the possible day, month, year and era lengths and pass each to a
 * nested callback, so one start can give many overlapping readings. Proposing and rendering run
 * the same scan.
 */
#include "lang/vi/taggers/date.h"

#include "lang/common/field_text.h"
#include "lang/vi/graph_utils.h"
#include "lang/vi/tables/indexes.h"
#include "lang/vi/taggers/readings.h"
#include "text/ascii_chars.h"

#include <algorithm>
#include <array>
#include <string>

namespace tavro::normaliser::vi {

namespace {

bool date_is_sep(char32_t c)
{
    return c == U'-' || c == U'.' || c == U'/';
}

std::string date_cardinal(std::string_view digits)
{
    // The validity that vi_read_cardinal returns is not passed on, so callers must hand in digits
    // that can be read.
    std::string words;
    vi_read_cardinal(digits, words);
    return words;
}

bool date_ascii_lower(char c)
{
    return c >= 'a' && c <= 'z';
}

bool date_ascii_upper(char c)
{
    return c >= 'A' && c <= 'Z';
}

char date_fold(char c)
{
    // 32 is the distance from 'A' to 'a' in ASCII; other characters pass unchanged.
    return date_ascii_upper(c) ? static_cast<char>(c + 32) : c;
}

bool date_same_ignoring_case(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (date_fold(a[i]) != date_fold(b[i]))
            return false;
    return true;
}

class DateRun {
public:
    // Keeps only a view of the text and a reference to the sink, so both must outlive the object.
    DateRun(std::span<const char32_t> text, ReadingSink& sink) : text_(text), n_(text.size()), sink_(sink) {}

    // s must lie inside the text: apostrophe_decade and the digit test below index text_[s]
    // without a check.
    void run(std::size_t s)
    {
        decade(s);
        apostrophe_decade(s);
        with_day_word(s);
        with_month_word(s);
        ordinal_year(s);
        with_year_word(s);
        // The remaining forms start with a digit, and year_month_day relies on this test for its
        // first one.
        if (!is_ascii_digit(text_[s]))
            return;
        year_month_day(s);
        day_month_year(s);
        number_with_era(s);
    }

private:
    template <class Build>
    void emit(std::size_t end, std::int64_t weight, Build&& build)
    {
        sink_.emit(end, weight, std::forward<Build>(build));
    }

    bool has(std::size_t pos, std::u32string_view word) const { return holds_at(text_, pos, word); }
    bool digit_at(std::size_t pos) const { return pos < n_ && is_ascii_digit(text_[pos]); }

    // Copies up to four characters into buffer_ and returns a view of it. The next call overwrites
    // them, so callers copy the result into a string at once. They also test first that the
    // characters are digits, since the cast to char would mangle others.
    std::string_view digits(std::size_t from, std::size_t count)
    {
        for (std::size_t i = 0; i < count; ++i)
            buffer_[i] = static_cast<char>(text_[from + i]);
        return {buffer_.data(), count};
    }

    // The day or month number at p, one digit then two: each form with a
    // word, and the position after it.
    template <class Each>
    void number_at(const DigitKeyTable& table, std::size_t p, Each&& each) const
    {
        // Both lengths are tried, so "15" is offered as "1" ending at p + 1 and as "15" ending at
        // p + 2, if the table has them. A caller that needs a separator next thereby drops the
        // short form.
        if (digit_at(p))
            if (const auto word = table.lookup(text_.subspan(p, 1)))
                each(*word, p + 1);
        if (digit_at(p) && digit_at(p + 1))
            if (const auto word = table.lookup(text_.subspan(p, 2)))
                each(*word, p + 2);
    }

    // Each valid year prefix of one to four digits at y: its digits, end
    // and weight.
    template <class Each>
    void years_at(std::size_t y, Each&& each)
    {
        // At "2020" the prefixes are "2", "20", "202" and "2020"; four is also the size of
        // buffer_. The view given to the callback dies with the lap, so it must be used within the
        // call.
        for (std::size_t k = 1; k <= 4 && digit_at(y + k - 1); ++k) {
            const std::string year(digits(y, k));
            const ViReading reading = vi_cardinal_weight(year);
            if (reading.valid)
                each(std::string_view(year), y + k, reading.weight);
        }
    }

    // Each era after a number ending at e: its end and spoken words.
    template <class Each>
    void eras_after(std::size_t e, Each&& each) const
    {
        if (e >= n_ || text_[e] != U' ' || e + 1 >= n_)
            return;
        const char32_t c = text_[e + 1];
        // The ASCII test comes first because c is the index into the table.
        if (c >= 0x80 || !vi_era_table()[c])
            return;
        // Longest first, without stopping at a match: for "200 TCN" with e = 3 the words looked up
        // are "TCN" ending at 7, "TC" ending at 6 and "T" ending at 5.
        for (std::size_t m = 3; m >= 1; --m) {
            if (e + 1 + m > n_)
                continue;
            std::string word;
            bool ascii = true;
            for (std::size_t i = 0; i < m; ++i) {
                const char32_t ch = text_[e + 1 + i];
                ascii = ascii && ch < 0x80;
                // The mask only keeps the cast in range; a word with a non-ASCII character is
                // dropped below.
                word += static_cast<char>(ch & 0x7F);
            }
            if (!ascii)
                continue;
            if (const auto era = vi_era_lookup(word))
                each(e + 1 + m, *era);
        }
    }

    // The end of a decade written "1990s" or "1990's" from s, or 0.
    std::size_t decade_end(std::size_t s) const
    {
        // The length test guards the direct reads of text_[s] and text_[s + 3]. The fourth digit
        // has to be 0, so "1990s" ends at s + 5 while "1995s" gives 0, a value no real end can
        // have.
        if (s + 4 > n_ || (text_[s] != U'1' && text_[s] != U'2') || !digit_at(s + 1) || !digit_at(s + 2) ||
            text_[s + 3] != U'0')
            return 0;
        if (s + 5 <= n_ && text_[s + 4] == U's')
            return s + 5;
        if (s + 6 <= n_ && text_[s + 4] == U'\'' && text_[s + 5] == U's')
            return s + 6;
        return 0;
    }

    // "1990s", "1990's".
    void decade(std::size_t s)
    {
        const std::size_t end = decade_end(s);
        if (end == 0)
            return;
        const std::string year(digits(s, 4));
        const ViReading reading = vi_cardinal_weight(year);
        if (reading.valid)
            emit(end, reading.weight, [&] { return "text: \"những năm " + date_cardinal(year) + "\""; });
    }

    // "'90s".
    void apostrophe_decade(std::size_t s)
    {
        // The first digit must not be 0 and the second must be: "'90s" gives the digits "90" and
        // ends at s + 4, while "'00s" and "'95s" are not read.
        if (text_[s] != U'\'' || s + 4 > n_ || !digit_at(s + 1) || text_[s + 1] == U'0' || text_[s + 2] != U'0' ||
            text_[s + 3] != U's')
            return;
        const std::string decade_digits(digits(s + 1, 2));
        emit(s + 4, 0, [&] { return "text: \"những năm " + date_cardinal(decade_digits) + "\""; });
    }

    void emit_day_month(std::size_t end, std::string_view day, std::string_view month)
    {
        // Day and month words come ready from their tables and add no weight.
        emit(end, 0, [&] {
            std::string fields;
            append_field(fields, "day", day);
            append_field(fields, "month", month);
            return fields;
        });
    }

    void emit_years_after_day_month(std::size_t y, std::string_view day, std::string_view month)
    {
        // One reading for each year prefix, with the year's cardinal as the only cost.
        years_at(y, [&](std::string_view year, std::size_t end, std::int64_t weight) {
            emit(end, weight, [&] {
                std::string fields;
                append_field(fields, "day", day);
                append_field(fields, "month", month);
                append_field(fields, "year", date_cardinal(year));
                return fields;
            });
        });
    }

    // "ngày 5-6", "ngày 5-6-2020", "ngày 15 tháng 4", "ngày 15 tháng 4 năm 2020".
    void with_day_word(std::size_t s)
    {
        if (!has(s, U"ngày ") || s + 5 >= n_)
            return;
        // In "ngày 5-6-2020" the day starts at s + 5 and t is s + 6, the month starts at s + 7 and
        // u is s + 8, and the year prefixes start at s + 9. The date without its year is emitted
        // too.
        number_at(vi_day_table(), s + 5, [&](std::string_view day, std::size_t t) {
            if (t < n_ && date_is_sep(text_[t]) && digit_at(t + 1)) {
                const char32_t sep = text_[t];
                number_at(vi_month_table(), t + 1, [&](std::string_view month, std::size_t u) {
                    emit_day_month(u, day, month);
                    // The second separator must repeat the first: "5-6/2020" is read no further
                    // than the month.
                    if (u < n_ && text_[u] == sep && u + 1 < n_)
                        emit_years_after_day_month(u + 1, day, month);
                });
            }
            // 7 is the length of " tháng " with both spaces, as 5 below is that of " năm ". The
            // bound also keeps the read of text_[t + 7] inside the text.
            if (t + 7 < n_ && has(t, U" tháng ") && is_ascii_digit(text_[t + 7])) {
                number_at(vi_month_table(), t + 7, [&](std::string_view month, std::size_t w) {
                    emit_day_month(w, day, month);
                    if (w + 5 < n_ && has(w, U" năm "))
                        emit_years_after_day_month(w + 5, day, month);
                });
            }
        });
    }

    // "tháng 6/2020", "tháng 6 2020".
    void with_month_word(std::size_t s)
    {
        if (!has(s, U"tháng ") || s + 6 >= n_)
            return;
        number_at(vi_month_table(), s + 6, [&](std::string_view month, std::size_t p) {
            // A space may stand here as well as a date separator. With nothing after the month
            // there is no reading, since only a month with a year is emitted.
            if (p >= n_ || (text_[p] != U' ' && !date_is_sep(text_[p])) || p + 1 >= n_)
                return;
            years_at(p + 1, [&](std::string_view year, std::size_t end, std::int64_t weight) {
                emit(end, weight, [&] {
                    std::string fields;
                    append_field(fields, "month", month);
                    append_field(fields, "year", date_cardinal(year));
                    return fields;
                });
            });
        });
    }

    // "năm thứ 5 TCN": only with an era.
    void ordinal_year(std::size_t s)
    {
        if (!has(s, U"năm thứ ") || s + 8 >= n_)
            return;
        years_at(s + 8, [&](std::string_view number, std::size_t end, std::int64_t weight) {
            // The emit sits inside eras_after, so a number without an era behind it leaves no
            // reading.
            eras_after(end, [&](std::size_t era_end, std::string_view era) {
                emit(era_end, weight, [&] {
                    std::string fields;
                    append_field(fields, "ordinal", date_cardinal(number));
                    append_field(fields, "era", era);
                    return fields;
                });
            });
        });
    }

    // "năm 2020", "năm 2020 TCN".
    void with_year_word(std::size_t s)
    {
        if (!has(s, U"năm ") || s + 4 >= n_)
            return;
        // "những năm 1980s": the decade after its own word "năm".
        if (const std::size_t end = decade_end(s + 4); end != 0) {
            // The span starts at "năm", so the text repeats that word but not "những", which would
            // stand before the span.
            const std::string year(digits(s + 4, 4));
            const ViReading reading = vi_cardinal_weight(year);
            if (reading.valid)
                emit(end, reading.weight, [&] { return "text: \"năm " + date_cardinal(year) + "\""; });
        }
        years_at(s + 4, [&](std::string_view year, std::size_t end, std::int64_t weight) {
            // For "năm 2020 TCN" the year alone and the year with its era are both emitted, at the
            // same weight and with different ends.
            emit(end, weight, [&] {
                std::string fields;
                append_field(fields, "year", date_cardinal(year));
                return fields;
            });
            eras_after(end, [&](std::size_t era_end, std::string_view era) {
                emit(era_end, weight, [&] {
                    std::string fields;
                    append_field(fields, "year", date_cardinal(year));
                    append_field(fields, "era", era);
                    return fields;
                });
            });
        });
    }

    // "2020-06-15".
    void year_month_day(std::size_t s)
    {
        // Eight characters make the shortest form, "2020-6-1". The bound also covers the read of
        // text_[s + 4].
        if (s + 8 > n_ || !digit_at(s + 1) || !digit_at(s + 2) || !digit_at(s + 3) || !date_is_sep(text_[s + 4]))
            return;
        const std::string year(digits(s, 4));
        // Weighed once, before month and day are tried, since the cost depends on the year alone.
        const ViReading reading = vi_group_weight(year);
        if (!reading.valid)
            return;
        const char32_t sep = text_[s + 4];
        // In "2020-06-15" from s = 0 the month "06" leaves v = 7, where the first separator must
        // come again. The day is then "1" ending at 9 and "15" ending at 10, as far as the table
        // has them.
        number_at(vi_month_table(), s + 5, [&](std::string_view month, std::size_t v) {
            if (v >= n_ || text_[v] != sep || !digit_at(v + 1))
                return;
            const auto emit_day = [&](std::size_t end, std::string_view day) {
                emit(end, reading.weight, [&] {
                    std::string fields;
                    append_field(fields, "year", date_cardinal(year));
                    append_field(fields, "month", month);
                    append_field(fields, "day", day);
                    return fields;
                });
            };
            if (const auto day = vi_day_table().lookup(text_.subspan(v + 1, 1)))
                emit_day(v + 2, *day);
            // The first day digit was tested above; the two-character subspan needs this test to
            // stay inside the text.
            if (digit_at(v + 2))
                if (const auto day = vi_day_table().lookup(text_.subspan(v + 1, 2)))
                    emit_day(v + 3, *day);
        });
    }

    // "15-06-2020": a year of exactly four digits, not led by 0.
    void day_month_year(std::size_t s)
    {
        number_at(vi_day_table(), s, [&](std::string_view day, std::size_t t) {
            if (t >= n_ || !date_is_sep(text_[t]) || !digit_at(t + 1))
                return;
            const char32_t sep = text_[t];
            number_at(vi_month_table(), t + 1, [&](std::string_view month, std::size_t p) {
                // In "15-06-2020" from s = 0, p is 5, the year fills 6 to 9 and the end is 10. The
                // length test guards the direct reads of text_[p] and text_[p + 1].
                if (p + 5 > n_ || text_[p] != sep || !digit_at(p + 1) || !digit_at(p + 2) || !digit_at(p + 3) ||
                    !digit_at(p + 4) || text_[p + 1] == U'0')
                    return;
                const std::string year(digits(p + 1, 4));
                // A year such as 2005, with two middle zeros and a last digit other than 0, takes
                // the extra weight; 2000 and 2020 take 0.
                const std::int64_t weight =
                    year[1] == '0' && year[2] == '0' && year[3] != '0' ? vi_linh_tail_weight : 0;
                emit(p + 5, weight, [&] {
                    std::string fields;
                    append_field(fields, "day", day);
                    append_field(fields, "month", month);
                    append_field(fields, "year", date_cardinal(year));
                    return fields;
                });
            });
        });
    }

    // "200 TCN".
    void number_with_era(std::size_t s)
    {
        // The number and its era become one text field here, where with_year_word gives them
        // separate fields. As there, the era adds no weight.
        years_at(s, [&](std::string_view number, std::size_t end, std::int64_t weight) {
            eras_after(end, [&](std::size_t era_end, std::string_view era) {
                emit(era_end, weight, [&] {
                    return "text: \"" + date_cardinal(number) + " " + std::string(era) + "\"";
                });
            });
        });
    }

    std::span<const char32_t> text_;
    std::size_t n_;
    ReadingSink& sink_;
    // Room for four digits, the longest number digits() is asked for; it holds only the latest
    // one.
    std::array<char, 4> buffer_{};
};

} // namespace

std::optional<std::string_view> vi_era_lookup(std::string_view word)
{
    // std::all_of is true for an empty range, so the emptiness test keeps an empty word from
    // counting as lower or upper case.
    const bool all_lower =
        !word.empty() && std::all_of(word.begin(), word.end(), [](char c) { return date_ascii_lower(c); });
    const bool all_upper =
        !word.empty() && std::all_of(word.begin(), word.end(), [](char c) { return date_ascii_upper(c); });
    for (const TsvRow& row : vi_era_words()) {
        if (row.size() < 2)
            continue;
        const std::string_view key = row[0];
        // Rows are tried in order and the first that fits wins, be it by an exact match or by the
        // looser one below.
        if (key == word)
            return row[1];
        // A key that spells "cn" in whatever case can match only exactly, so it skips the looser
        // test.
        if (date_same_ignoring_case(key, "cn"))
            continue;
        // "tcn" fits a key "TCN" here, while a word in mixed case such as "Tcn" needs a key
        // written just so.
        if (!key.empty() && key.size() <= 3 && date_same_ignoring_case(key, word) && (all_lower || all_upper))
            return row[1];
    }
    return std::nullopt;
}

void vi_date_tagger(std::span<const char32_t> text, std::size_t start, ReadingSink& sink)
{
    // DateRun indexes the start without a check of its own.
    if (start >= text.size())
        return;
    DateRun(text, sink).run(start);
}

void ViDateTagger::propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    vi_propose_readings(out, vi_tagger_base, [&](ReadingSink& sink) { vi_date_tagger(chars, pos, sink); });
}

void ViDateTagger::render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const
{
    if (!candidate.text.empty())
        return;
    // The rerun gives the bare fields of the chosen reading; the "date" frame goes on afterwards.
    const std::string fields =
        vi_render_reading(candidate, vi_tagger_base, [&](ReadingSink& sink) { vi_date_tagger(chars, start, sink); });
    candidate.text = vi_token("date", fields, false);
}

} // namespace tavro::normaliser::vi
