/*
 * Finds written dates at a position and turns them into date token text. en_date_candidates runs
 * DateForms, which tries the allowed forms and stores each reading both as field text and as a
 * compact DateReading. propose filters the ends and logs the packed reading; render hands the log
 * helper a callback that unpacks it and lets en_date_fields write the fields again. DateForms and
 * en_date_fields therefore have to produce the same fields in the same order for a given shape, or
 * one reading would get two different texts.
 */
#include "lang/en/taggers/date.h"

#include "lang/common/span_white.h"
#include "lang/common/word_before.h"
#include "lang/en/date_time_tables.h"
#include "lang/en/number_words.h"
#include "lang/en/packed_members.h"
#include "lang/en/taggers/taggers.h"
#include "tag/token_text.h"
#include "text/ascii_chars.h"

#include <array>

namespace tavro::normaliser::en {
namespace {

// Readings cost 0 here, so dates go out at 1090000 against the cardinal tagger's base of 1100000.
// Changing either number shifts how 2024 as a year stands against 2024 as a number.
constexpr std::int64_t date_weight = 1090000;
// Begins with a space because it is appended straight after the last field.
constexpr std::string_view preserve_order = " preserve_order: true";
// Indexed by the written digit less one, so 3Q takes index 2, "third". Halves use the first two
// entries.
constexpr std::array<std::string_view, 4> quarter_ordinals{"first", "second", "third", "fourth"};
constexpr std::array<char32_t, 3> separators{'-', '/', '.'};
// Words a month and day with a slash stand after as a date ("on 3/15",
// "until 1/2"), and words that make them a fraction ("on 3/4 of the days").
constexpr std::array<std::u32string_view, 4> date_words{U"on", U"by", U"until", U"the deadline is"};
constexpr std::array<std::u32string_view, 1> fraction_words_after{U"of"};
// Words of change and comparison before "by", after which comes an amount
// ("rose by 3/16", "cut by 1/3", "larger by 1/4"), not a date.
constexpr std::array<std::u32string_view, 60> change_words_before_by{
    U"rose",      U"rise",      U"rises",     U"risen",     U"fell",       U"fall",      U"falls",    U"fallen",
    U"grew",      U"grow",      U"grows",     U"grown",     U"cut",        U"cuts",      U"increased", U"increase",
    U"increases", U"decreased", U"decrease",  U"decreases", U"reduced",    U"reduce",    U"reduces",  U"dropped",
    U"drop",      U"drops",     U"declined",  U"decline",   U"declines",   U"shrank",    U"shrink",   U"shrinks",
    U"climbed",   U"jumped",    U"gained",    U"slipped",   U"multiplied", U"multiply",  U"divided",  U"divide",
    U"up",        U"down",      U"raised",    U"raise",     U"lowered",    U"boosted",   U"expanded", U"widened",
    U"narrowed",  U"trimmed",   U"slashed",   U"scaled",    U"larger",     U"smaller",   U"bigger",   U"higher",
    U"lower",     U"more",      U"less",      U"shorter"};

// Whether "by" ends one space before at after a word of change, or after
// one with its object of one or two words between ("rose by", "divide it
// by", "multiply the sum by").
bool amount_by(Chars chars, std::size_t at)
{
    std::u32string_view word = word_one_space_before(chars, at);
    if (!lowered_equals(word, U"by"))
        return false;
    // Three rounds allow two words between. In "divide it by 3/4" the first round finds "it"
    // before "by", which is no word of change, and the second finds "divide". An empty word ends
    // the walk early.
    for (int back = 0; back < 3 && !word.empty(); ++back) {
        // Moves to the first character of the word just read; the 1 is the space after it.
        at -= 1 + word.size();
        if (word_one_space_before_is(chars, at, change_words_before_by))
            return true;
        word = word_one_space_before(chars, at);
    }
    return false;
}

// For days whose own end need not end the span, since a year or a dash may still follow. Callers
// test end_ok_ themselves before they insert.
bool accept_all(std::size_t)
{
    return true;
}

// Tries the date forms at one position and puts what it finds into out_. Every reading goes in at
// cost 0, so cost cannot decide between two forms that share an end.
class DateForms {
public:
    DateForms(Chars chars, std::size_t pos, const Accept& end_ok, BestPerEnd<DateFound>& out)
        : chars_(chars), pos_(pos), end_ok_(end_ok), out_(out), text_(!in_propose_mode())
    {
    }

    void run()
    {
        // Scanned before the gate, which needs to know whether a month name starts here; form 1
        // then reuses the list.
        std::vector<std::pair<std::size_t, std::string>> months;
        en_scan_month_names(chars_, pos_, [&](std::size_t e, const std::string& m) { months.emplace_back(e, m); });
        if (!gate(months.empty()))
            return;
        // The number tested here must be the one the methods below it pass to insert, because that
        // number is logged with the reading.
        if (form_allowed(1))
            for (const auto& [e, m] : months)
                month_name_first(e, m);
        if (form_allowed(2)) {
            numbers();
            month_and_day_after_date_word();
        }
        if (form_allowed(3))
            day_then_month();
        if (form_allowed(4))
            year_month_day();
        if (form_allowed(5))
            year_alone();
        if (form_allowed(6))
            quarter_or_half();
    }

private:
    // Callers look ahead without a bounds check, as in c(pos_ + 2), and leave positions past the
    // end to peek.
    char32_t c(std::size_t i) const { return peek(chars_, i); }

    // A cheap refusal before the forms run. Passing it proves nothing, as the forms still check
    // their own input, but a new way to start a date must be let through here too.
    bool gate(bool no_months) const
    {
        const char32_t first = c(pos_);
        // Without a month name a date can start with an apostrophe ('90s), a digit, or "the " and
        // a digit (the 5th May); 4 is the length of "the ".
        if (no_months && first != '\'' && !is_ascii_digit(first) &&
            !(text_at(chars_, pos_, "the ") && pos_ + 4 < chars_.size() && is_ascii_digit(c(pos_ + 4))))
            return false;
        if (!is_ascii_digit(first))
            return true;
        // Five digits or more are no year or day, three or four may be a year such as 753 or 2024,
        // and one or two need a telling character or a month name after them.
        const std::size_t length = digit_run_end(chars_, pos_) - pos_;
        if (length > 4)
            return false;
        if (length >= 3)
            return true;
        std::size_t r = pos_ + length;
        const char32_t after = c(r);
        if (after == '-' || after == '.' || after == '/' || after == 'H' || after == 'Q' || after == 's')
            return true;
        // The step of 2 relies on two-letter endings. In "5th May" r moves from the t to the
        // blank, and the month is looked up after it; "5 apples" fails that lookup.
        for (std::string_view suffix : ordinal_endings) {
            if (text_at(chars_, r, suffix)) {
                r += 2;
                break;
            }
        }
        return is_span_white(c(r)) && table_key_at(en_month_table(), chars_, skip_blanks(chars_, r));
    }

    void insert(std::size_t end, std::uint8_t form, const DateReading& reading, std::string text)
    {
        // In propose mode the text is dropped and the reading alone is kept, from which the fields
        // can be written later.
        out_.insert(u32(end), 0, text_ ? std::move(text) : std::string(), {form, reading});
    }

    static std::string month_field(const std::string& month)
    {
        std::string f;
        en_write_month_field(f, month);
        return f;
    }

    static std::string day_field(const std::string& words)
    {
        std::string f;
        push_quoted_field(f, "day", words);
        return f;
    }

    static std::string year_field(const std::string& words)
    {
        std::string f;
        push_quoted_field(f, "year", words);
        return f;
    }

    // A day of 0 means no day was written, and an empty YearReference no year. The year is kept as
    // positions in chars, so a reading can be worded only with the text it was found in.
    static DateReading reading(const std::string& month, YearReference year, DateShape shape, unsigned day)
    {
        DateReading r;
        r.month = static_cast<std::uint8_t>(en_month_number(month));
        r.year = year;
        r.shape = shape;
        r.day = static_cast<std::uint8_t>(day);
        return r;
    }

    // A day as found: words go into the field text, value into the reading, and end is the
    // position just after it.
    struct Day {
        std::size_t end;
        std::string words;
        unsigned value;
    };

    std::vector<Day> days(std::size_t at, const Accept& accept) const
    {
        // Gathered in a list because month_name_first goes over the same days twice, first alone
        // and then with a year.
        std::vector<Day> out;
        en_scan_day_numbers(chars_, at, accept,
                            [&](std::size_t e, const std::string& w, unsigned v) { out.push_back({e, w, v}); });
        return out;
    }

    // e is the position just after the month name. "May 5, 2024" can give "May 5", ending at 5,
    // and the whole date, ending at 11, when both ends pass the test.
    void month_name_first(std::size_t e, const std::string& m)
    {
        const std::string mf = month_field(m);
        std::vector<Day> a;
        if (is_span_white(c(e)))
            a = days(skip_blanks(chars_, e), accept_all);
        // The first list skips a whole run of blanks, this one exactly one space. After a single
        // space both hold the same days, and out_ receives the same end twice with equal readings.
        std::vector<Day> b;
        if (c(e) == ' ')
            b = days(e + 1, accept_all);
        for (const std::vector<Day>* list : {&a, &b})
            for (const Day& d : *list)
                if (end_ok_(d.end))
                    insert(d.end, 1, reading(m, {}, DateShape::month_day_year, d.value),
                           mf + " " + day_field(d.words) + std::string(preserve_order));
        // Month and year with no day, as in "May 2024"; the 0 later keeps the day field out.
        en_scan_year_after(chars_, e, end_ok_, [&](std::size_t y, const std::string& yt, const YearReference& ref) {
            insert(y, 1, reading(m, ref, DateShape::month_day_year, 0), mf + yt + std::string(preserve_order));
        });
        for (const Day& d : a)
            en_scan_year_after(chars_, d.end, end_ok_,
                               [&](std::size_t y, const std::string& yt, const YearReference& ref) {
                                   insert(y, 1, reading(m, ref, DateShape::month_day_year, d.value),
                                          mf + " " + day_field(d.words) + yt + std::string(preserve_order));
                               });
        // From here on the dashed form, May-5 or May-5-2024, where the day must follow the dash
        // directly.
        if (c(e) != '-')
            return;
        for (const Day& d : days(e + 1, accept_all)) {
            if (end_ok_(d.end))
                insert(d.end, 1, reading(m, {}, DateShape::month_day_year, d.value),
                       mf + " " + day_field(d.words) + std::string(preserve_order));
            // Checked even if the day's end was refused above, because the whole date may still
            // end well.
            if (c(d.end) != '-')
                continue;
            for (const YearReading& y : en_year_readings(chars_, d.end + 1, end_ok_))
                insert(y.end, 1,
                       reading(m, {u32(d.end + 1), u32(y.end), 0, YearKind::full}, DateShape::month_day_year, d.value),
                       mf + " " + day_field(d.words) + " " + year_field(y.words) + std::string(preserve_order));
        }
    }

    // Every month-number key at from that the separator s follows: (end, month name).
    std::vector<std::pair<std::size_t, std::string>> month_numbers(std::size_t from, char32_t s) const
    {
        std::vector<std::pair<std::size_t, std::string>> out;
        if (from >= chars_.size())
            return out;
        // Keys of different lengths can match at one place. In 12/25 a key 1 is dropped because a
        // 2 follows it, and 12 is kept because the slash does.
        PrefixWalk walk = word_table_prefix_walk(en_month_number_table(), chars_, from);
        while (const auto match = word_table_prefix_next(walk))
            if (c(from + match->consumed) == s)
                out.emplace_back(from + match->consumed, match->entry->spoken);
        return out;
    }

    // Days at from, and after a leading zero.
    std::vector<Day> days_after_separator(std::size_t from, const Accept& accept) const
    {
        std::vector<Day> out = days(from, accept);
        // For 5/07/2024 this second scan starts at the 7. Its ends are still positions in chars,
        // so the two lists can simply be joined.
        if (c(from) == '0') {
            std::vector<Day> more = days(from + 1, accept);
            out.insert(out.end(), more.begin(), more.end());
        }
        return out;
    }

    // Full years at from, then the two-digit year.
    void years_after(std::size_t from, std::uint8_t form, const std::string& month, DateShape shape, unsigned day,
                     const std::string& before)
    {
        for (const YearReading& y : en_year_readings(chars_, from, end_ok_))
            insert(y.end, form, reading(month, {u32(from), u32(y.end), 0, YearKind::full}, shape, day),
                   before + " " + year_field(y.words) + std::string(preserve_order));
        // The end is fixed two characters on, which in 5/7/2024 would fall after the 20, so the
        // end test has to refuse that place.
        const auto two = en_two_digit_year_words(chars_, from);
        if (two && end_ok_(from + 2))
            insert(from + 2, form, reading(month, {u32(from), u32(from + 2), 0, YearKind::two_digit}, shape, day),
                   before + " " + year_field(*two) + std::string(preserve_order));
    }

    void numbers()
    {
        // One separator is tried at a time and must stand in both places: 5/7/2024 matches,
        // 5/7-2024 does not.
        for (char32_t s : separators) {
            for (const auto& [q, m] : month_numbers(pos_, s)) {
                // Makes the day stop at the second separator, so that d.end + 1 is where the year
                // starts.
                const Accept separator_follows = [&, s](std::size_t d) { return c(d) == s; };
                for (const Day& d : days_after_separator(q + 1, separator_follows))
                    years_after(d.end + 1, 2, m, DateShape::numeric_month_first, d.value,
                                month_field(m) + " " + day_field(d.words));
            }
            // Day first needs exactly two digits before the separator.
            if (!is_ascii_digit(c(pos_)) || !is_ascii_digit(c(pos_ + 1)) || c(pos_ + 2) != s)
                continue;
            const std::string two = ascii_text(chars_, pos_, pos_ + 2);
            // Two digits that name a month stay month first, so 12/05/2024 is December 5 and never
            // 12 May, while 25/12/2024 goes on.
            if (word_table_get(en_month_number_table(), two).next() != nullptr)
                continue;
            const std::size_t day_end = pos_ + 2;
            // Accepts only the full two digits, or the 2 of 25 could pass as a day by itself. The
            // month then starts after the separator, at pos_ + 3.
            for (const Day& d : days(pos_, [day_end](std::size_t e) { return e == day_end; }))
                for (const auto& [q, m] : month_numbers(pos_ + 3, s))
                    years_after(q + 1, 2, m, DateShape::numeric_day_first, d.value,
                                day_field(d.words) + " " + month_field(m));
        }
    }

    // "on 3/15", "the deadline is 6/30": a month and day with a slash and
    // no year after a word that takes a date, where no "of" makes them a
    // fraction and no word of change before "by" an amount.
    void month_and_day_after_date_word()
    {
        if (!phrase_one_space_before_is(chars_, pos_, date_words) || amount_by(chars_, pos_))
            return;
        // A slash after the day means a year may follow, so 3/15/2024 is not cut short to 3/15.
        const Accept alone = [this](std::size_t e) { return c(e) != '/' && end_ok_(e); };
        for (const auto& [q, m] : month_numbers(pos_, '/'))
            for (const Day& d : days_after_separator(q + 1, alone)) {
                if (phrase_one_space_after_is(chars_, d.end, fraction_words_after))
                    continue;
                // Takes the month_day_year shape although it is written in numbers, because the
                // numeric shapes always write a year field and there is none here.
                insert(d.end, 2, reading(m, {}, DateShape::month_day_year, d.value),
                       month_field(m) + " " + day_field(d.words) + std::string(preserve_order));
            }
    }

    void day_then_month()
    {
        // Drops a day with no month after it before any month scan is made.
        const Accept month_follows = [this](std::size_t e) { return en_month_follows_day(chars_, e); };
        for (const Day& d : days(pos_, month_follows)) {
            en_scan_month_names(chars_, skip_blanks(chars_, d.end), [&](std::size_t e, const std::string& m) {
                const std::string head = day_field(d.words) + " " + month_field(m);
                // "5 May 2024" can yield an end after May and another after 2024; both are
                // inserted, and the choice is left to the caller.
                if (end_ok_(e))
                    insert(e, 3, reading(m, {}, DateShape::day_month_year, d.value),
                           head + std::string(preserve_order));
                en_scan_year_after(chars_, e, end_ok_,
                                   [&](std::size_t y, const std::string& yt, const YearReference& ref) {
                                       insert(y, 3, reading(m, ref, DateShape::day_month_year, d.value),
                                              head + yt + std::string(preserve_order));
                                   });
            });
        }
    }

    void year_month_day()
    {
        // Brings full and two-digit years into one list, so the loops below treat both alike while
        // ref remembers which kind it was.
        struct Year {
            std::size_t end;
            std::string words;
            YearReference ref;
        };
        std::vector<Year> years;
        const Accept month_number_follows = [this](std::size_t e) { return en_month_number_follows(chars_, e); };
        for (YearReading& y : en_year_readings(chars_, pos_, month_number_follows))
            years.push_back({y.end, std::move(y.words), {u32(pos_), u32(y.end), 0, YearKind::full}});
        // The two-digit year always ends at pos_ + 2, so the month number is looked for there
        // before the year is worded.
        if (en_month_number_follows(chars_, pos_ + 2))
            if (auto two = en_two_digit_year_words(chars_, pos_))
                years.push_back({pos_ + 2, std::move(*two), {u32(pos_), u32(pos_ + 2), 0, YearKind::two_digit}});
        // In 2024-05-07 y.end is the first dash, the month starts after it, and q is the second
        // dash. Both must be the same separator, so 2024-05/07 gives nothing.
        for (char32_t s : separators)
            for (const Year& y : years) {
                if (c(y.end) != s)
                    continue;
                for (const auto& [q, m] : month_numbers(y.end + 1, s))
                    for (const Day& d : days_after_separator(q + 1, accept_all))
                        if (end_ok_(d.end))
                            insert(d.end, 4, reading(m, y.ref, DateShape::year_month_day, d.value),
                                   year_field(y.words) + " " + month_field(m) + " " + day_field(d.words));
            }
    }

    void year_alone()
    {
        for (const YearReading& y : en_year_readings(chars_, pos_, end_ok_))
            insert(y.end, 5, reading("", {u32(pos_), u32(y.end), 0, YearKind::full}, DateShape::year_alone, 0),
                   year_field(y.words));
    }

    void quarter_or_half()
    {
        if (pos_ + 1 >= chars_.size())
            return;
        const char32_t d = c(pos_), unit = c(pos_ + 1);
        // Halves stop at 2 and quarters at 4, so 3H24 is refused and 3Q24 is not. The limits also
        // keep quarter_ordinal within 0 to 3.
        const bool half = (d == '1' || d == '2') && unit == 'H';
        const bool quarter = (d >= '1' && d <= '4') && unit == 'Q';
        if (!half && !quarter)
            return;
        const auto words = en_two_digit_year_words(chars_, pos_ + 2);
        // The digit, the unit and two year digits make four characters: 1Q24 ends at pos_ + 4,
        // with its year at pos_ + 2.
        if (!words || !end_ok_(pos_ + 4))
            return;
        DateReading r =
            reading("", {u32(pos_ + 2), u32(pos_ + 4), 0, YearKind::two_digit}, DateShape::quarter_or_half, 0);
        r.quarter_ordinal = static_cast<std::uint8_t>(d - '1');
        r.quarter = quarter;
        std::string text;
        push_quoted_field(text, "text",
                          std::string(quarter_ordinals.at(r.quarter_ordinal)) + (quarter ? " quarter" : " half"));
        insert(pos_ + 4, 6, r, text + " " + year_field(*words));
    }

    Chars chars_;
    std::size_t pos_;
    // Held by reference, like out_, so the caller's objects must outlive this one;
    // en_date_candidates uses it within a single call.
    const Accept& end_ok_;
    BestPerEnd<DateFound>& out_;
    bool text_;
};

std::string month_name(std::uint8_t month)
{
    // Month 5 is entry 4, which relies on the first twelve table entries being in calendar order.
    // Month 0, used when there is no month, gives an empty name.
    return month >= 1 && month <= 12 ? en_month_name_table().entries.at(month - 1u).spoken : std::string();
}

void year_part(std::string& out, const DateReading& r, Chars chars)
{
    // Returns before the space is written, so a date without a year gets no stray blank.
    if (r.year.kind == YearKind::none)
        return;
    // The separator goes inside the quoted year value: with separator 2 the year of "May 5, 2024"
    // starts with a comma and a space. A value above 2 makes at throw.
    static constexpr std::array<std::string_view, 3> prefixes{"", ",", ", "};
    out.push_back(' ');
    push_quoted_field(out, "year",
                      std::string(prefixes.at(r.year.separator)) + en_year_reference_words(r.year, chars));
}

std::string date_token_text(const std::string& fields)
{
    return "date { " + fields + " }";
}

} // namespace

// pack and unpack rest on the member list in date.h. A field added to DateReading but not to that
// list would be lost between propose and render.
void DateReading::pack(std::uint32_t* v) const { pack_members(*this, v); }
DateReading DateReading::unpack(const std::uint32_t* v) { return unpack_members<DateReading>(v); }

void en_date_candidates(Chars chars, std::size_t pos, const Accept& end_ok, BestPerEnd<DateFound>& out)
{
    DateForms(chars, pos, end_ok, out).run();
}

// Writes from a reading the fields DateForms writes while scanning. A change of order, spacing or
// preserve_order in one has to be made in the other.
std::string en_date_fields(Chars chars, const DateReading& r)
{
    std::string out;
    const std::string month = month_name(r.month);
    switch (r.shape) {
    case DateShape::month_day_year:
        en_write_month_field(out, month);
        // Day 0 is a month without a day, as in "May 2024".
        if (r.day != 0) {
            out.push_back(' ');
            en_write_day_field(out, r.day);
        }
        year_part(out, r, chars);
        out += preserve_order;
        break;
    case DateShape::day_month_year:
        en_write_day_field(out, r.day);
        out.push_back(' ');
        en_write_month_field(out, month);
        year_part(out, r, chars);
        out += preserve_order;
        break;
    case DateShape::numeric_month_first:
    case DateShape::numeric_day_first:
        // The two shapes differ only in which comes first, month or day. The year after them is
        // written without a check, so a reading with no year must not use these shapes.
        if (r.shape == DateShape::numeric_month_first) {
            en_write_month_field(out, month);
            out.push_back(' ');
            en_write_day_field(out, r.day);
        } else {
            en_write_day_field(out, r.day);
            out.push_back(' ');
            en_write_month_field(out, month);
        }
        out.push_back(' ');
        en_write_year_field(out, r.year, chars);
        out += preserve_order;
        break;
    case DateShape::year_month_day:
        en_write_year_field(out, r.year, chars);
        out.push_back(' ');
        en_write_month_field(out, month);
        out.push_back(' ');
        en_write_day_field(out, r.day);
        break;
    case DateShape::year_alone:
        en_write_year_field(out, r.year, chars);
        break;
    case DateShape::quarter_or_half:
        // The mask keeps an unpacked value within the four ordinals.
        push_quoted_field(out, "text", std::string(quarter_ordinals.at(r.quarter_ordinal & 3u)) +
                                           (r.quarter ? " quarter" : " half"));
        out.push_back(' ');
        en_write_year_field(out, r.year, chars);
        break;
    }
    return out;
}

void DateTagger::propose(Chars chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    const char32_t first = peek(chars, pos);
    // The first letters of the month names, and t for "the". The range test must come before the
    // cast, which could otherwise turn a wider character such as U+016A into a plain j.
    const bool month_or_the_letter =
        first < 0x80 && std::string_view("jfmasondtJFMASONDT").find(static_cast<char>(first)) != std::string_view::npos;
    if (!is_ascii_digit(first) && first != '\'' && !month_or_the_letter)
        return;
    BestPerEnd<DateFound> found;
    en_date_candidates(chars, pos, [chars](std::size_t p) { return en_span_end_ok(chars, p); }, found);
    for (auto& r : found.entries) {
        // An end must be wanted by the caller, lie on a boundary and leave a span that is not
        // empty.
        if (!wanted_end_allows(r.end) || !en_is_boundary(chars, r.end) || r.end <= pos)
            continue;
        const std::int64_t weight = r.cost + date_weight;
        // The packed reading goes into the log beside the span, and the text is passed as a
        // function, to be built only if it is called for.
        propose_logged(out, date_kind, pos, r.end, weight, r.payload.form,
                       packed_payload(date_payload_tag, r.payload.reading), [&] { return date_token_text(r.text); });
    }
}

void DateTagger::render(Chars chars, std::size_t start, SpanCandidate& candidate) const
{
    // Kind and payload tag must be those propose logged with, since the callback unpacks the
    // values as a DateReading without checking them.
    render_from_log(*this, date_kind, date_payload_tag, chars, start, candidate,
                    [&](const TagPayload& p) -> std::optional<std::string> {
                        return date_token_text(en_date_fields(chars, DateReading::unpack(p.values.data())));
                    });
}

} // namespace tavro::normaliser::en
