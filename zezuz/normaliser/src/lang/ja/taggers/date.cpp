// Dates: years, months and days written with 年, 月 and 日, numeric dates
// (2024-01-05, 2024/1/5, 2024.1.5), eras and their abbreviations (令和6年,
// H.30), weekdays in brackets, 上旬, centuries (世紀), decades (年代) and,
// since nothing else reads them, plain positive numbers as bare years.

#include "lang/common/date_frame.h"
#include "lang/common/reading_sink.h"
#include "lang/ja/number_words.h"
#include "lang/ja/tables.h"
#include "lang/ja/taggers/date.h"
#include "lang/ja/taggers/sentence_tagger.h"
#include "text/ascii_chars.h"
#include "text_scratch.h"

#include <algorithm>
#include <numeric>

namespace tavro::normaliser::ja {
namespace {

using Form = JaDateItem::Form;

constexpr std::size_t months_in_year = 12;

bool is_date_space(char32_t c)
{
    return c == U' ' || c == 0x00A0 || c == 0x202F;
}

bool is_separator(char32_t c)
{
    return c == U'-' || c == U'.' || c == U'/';
}

// Words a month and day with a slash stand after as a date (締め切りは6/30).
constexpr std::u32string_view date_words[] = {U"締め切りは"};

bool after_date_word(Chars chars, std::size_t q)
{
    const std::u32string_view before(chars.data(), q);
    return std::any_of(std::begin(date_words), std::end(date_words),
                       [&](std::u32string_view word) { return before.ends_with(word); });
}

// Whether month/day may be a fraction as written, less than one and in its
// lowest terms with a small denominator: "1/2まで" may be "up to a half",
// "6/30まで" and "3/15まで" are only dates.
bool may_be_fraction(unsigned month, unsigned day)
{
    // 1/2 passes; 3/15 fails on the denominator limit, 2/4 on the common divisor, and 5/3 because
    // it is not below one.
    return month < day && day <= 10 && std::gcd(month, day) == 1;
}

bool in_era_start(char32_t c)
{
    const auto& set = ja_era_start_chars();
    return std::binary_search(set.begin(), set.end(), c);
}

// The grammar at one start, pushing each item while its continuation runs.
class DateWalk {
public:
    DateWalk(Chars chars, std::size_t start, ReadingSink& sink, std::vector<JaDateItem>& stack)
        : chars_(chars), start_(start), sink_(sink), stack_(stack)
    {
    }

    // Tries the forms of date one after another from the same start and records each end reached;
    // several paths may end at the same place. For 2024年1月5日 the readings end after 1 to 4
    // characters (bare prefixes), 5 (年), 7 (月) and 9 (日).
    void run()
    {
        const std::size_t p = start_;
        // Testing the first character once avoids walking the era names where none can match.
        const bool era_here = !is_ascii_digit(chars_[p]) && in_era_start(chars_[p]);
        const auto end = [this](std::size_t q) { end_rule(q); };
        numeric_rule(p);
        slash_month_day_rule(p);
        if (era_here)
            each_era(p, [this](std::size_t q) { numeric_rule(q); });
        year_rule(p, end);
        month_rule(p, end);
        day_rule(p, end);
        // A weekday alone ends its reading: a second group after it would
        // make a date of two weekdays, which no reading could speak.
        weekday_group(p, [this](std::size_t q) { record(q); });
        bare_rule(p);
        if (era_here)
            each_era(p, [this](std::size_t q) { bare_rule(q); });
        abbreviated_era(p);
        // The year alone was recorded above, so this pass records only once a month has followed,
        // with or without a day.
        year_rule(p, [this](std::size_t q) {
            month_rule(q, [this](std::size_t r) {
                end_rule(r);
                day_rule(r, [this](std::size_t s) { end_rule(s); });
            });
        });
        month_rule(p, [this](std::size_t q) { day_rule(q, [this](std::size_t r) { end_rule(r); }); });
        decade_rule(p);
        if (era_here)
            each_era(p, [this](std::size_t q) { decade_rule(q); });
    }

private:
    bool char_is(std::size_t q, char32_t c) const { return q < chars_.size() && chars_[q] == c; }

    // The item is on the stack exactly while next runs, so whatever next records sees the full
    // path that led there. An item holds views, not text, so its words must outlive the call; here
    // they come from the tables or from literals.
    template <class Next>
    void with(JaDateItem item, std::size_t q, Next&& next)
    {
        stack_.push_back(item);
        next(q);
        stack_.pop_back();
    }

    JaDateItem digits(std::size_t first, std::size_t last, std::string_view key, std::string_view suffix) const
    {
        return {Form::digits, first, last, {}, {}, {}, key, suffix};
    }
    static JaDateItem text(std::string_view value, std::string_view key, std::string_view suffix)
    {
        return {Form::text, 0, 0, value, {}, {}, key, suffix};
    }

    // N directly followed by the mark: its end, or 0.
    std::size_t number_before(std::size_t q, char32_t mark) const
    {
        if (!ja_digit_at(chars_, q))
            return 0;
        // A run such as 05 or one of thirteen digits gives 0 here, so 05日 is not read. 0 can stand
        // for "none" because a real end lies past q.
        const std::size_t e = ja_whole_number_end(chars_, q);
        return e != 0 && char_is(e, mark) ? e : 0;
    }

    template <class Next>
    void each_era(std::size_t q, Next&& next)
    {
        ja_each_match(ja_era_name_order(), chars_, q, [&](const JaMatchEntry& era, std::size_t after) {
            with(text(era.spoken, "era", ""), after, next);
        });
    }

    template <class Next>
    void year_rule(std::size_t q, Next&& next)
    {
        if (q >= chars_.size())
            return;
        if (is_ascii_digit(chars_[q])) {
            if (const std::size_t e = number_before(q, U'年'))
                with(digits(q, e, "year", "年"), e + 1, next);
            return;
        }
        if (!in_era_start(chars_[q]))
            return;
        // The era stays on the stack below the year, so 令和6年 becomes an era field followed by a
        // year field; an era with no year after it records nothing here.
        each_era(q, [&](std::size_t after) {
            if (const std::size_t e = number_before(after, U'年'))
                with(digits(after, e, "year", "年"), e + 1, next);
        });
    }

    template <class Next>
    void month_rule(std::size_t q, Next&& next)
    {
        if (q >= chars_.size())
            return;
        if (is_ascii_digit(chars_[q])) {
            const auto month_at = [&](std::size_t at) {
                if (!ja_digit_at(chars_, at))
                    return;
                const unsigned one = chars_[at] - U'0';
                if (one >= 1 && char_is(at + 1, U'月'))
                    with(text(ja_month_table().entries[one - 1].spoken, "month", "月"), at + 2, next);
                // Two digits are held to 1 to 12 before they index the table, so 13月 and 00月 give
                // no month.
                if (ja_digit_at(chars_, at + 1) && char_is(at + 2, U'月')) {
                    const unsigned two = one * 10 + (chars_[at + 1] - U'0');
                    if (two >= 1 && two <= months_in_year)
                        with(text(ja_month_table().entries[two - 1].spoken, "month", "月"), at + 3, next);
                }
            };
            month_at(q);
            // The second try skips a leading 0, which admits 012月; 05月 is reached by both tries
            // with the same word and end.
            if (chars_[q] == U'0')
                month_at(q + 1);
        }
        // These words fill the month field whole, with no 月 added, so 2024年上旬 is a year and a
        // month.
        if ((chars_[q] == U'上' || chars_[q] == U'中' || chars_[q] == U'下') && char_is(q + 1, U'旬')) {
            static constexpr std::string_view parts[] = {"上旬", "中旬", "下旬"};
            const std::size_t which = chars_[q] == U'上' ? 0 : chars_[q] == U'中' ? 1 : 2;
            with(text(parts[which], "month", ""), q + 2, next);
        }
    }

    template <class Next>
    void day_rule(std::size_t q, Next&& next)
    {
        if (const std::size_t e = number_before(q, U'日'))
            with(digits(q, e, "day", "日"), e + 1, next);
    }

    // Year, month and day apart by "-", "." or "/". A second year before
    // the month (1-2-3-4) is no date: no reading of it could be spoken.
    void numeric_rule(std::size_t q)
    {
        if (!ja_digit_at(chars_, q))
            return;
        const std::size_t y = ja_whole_number_end(chars_, q);
        if (y == 0 || y >= chars_.size() || !is_separator(chars_[y]))
            return;
        with(digits(q, y, "year", "年"), y + 1, [&](std::size_t m) {
            ja_table_number(chars_, m, ja_month_table(), [&](std::string_view month, std::size_t after) {
                // This separator need not equal the first, so 2024-1/5 is read too.
                if (after >= chars_.size() || !is_separator(chars_[after]))
                    return;
                with(text(month, "month", "月"), after + 1, [&](std::size_t d) {
                    // One and two digits are both visited, so 2024-1-15 yields day 1 ending at 8
                    // and day 15 ending at 9.
                    ja_table_number(chars_, d, ja_day_table(), [&](std::string_view day, std::size_t end) {
                        with(text(day, "day", "日"), end, [this](std::size_t r) { end_rule(r); });
                    });
                });
            });
        });
    }

    // 3/15(金), 締め切りは6/30 and 6/30まで: a month and day with a slash
    // before a weekday in brackets, as notices write dates, after a word
    // that takes a date, or before まで where no fraction could be; 3/15
    // alone is a fraction.
    void slash_month_day_rule(std::size_t q)
    {
        if (follows_another_number(chars_, q))
            return;
        const bool after_word = after_date_word(chars_, q);
        ja_table_number(chars_, q, ja_month_table(), [&](std::string_view month, std::size_t after) {
            if (!char_is(after, U'/'))
                return;
            with(text(month, "month", "月"), after + 1, [&](std::size_t d) {
                ja_table_number(chars_, d, ja_day_table(), [&](std::string_view day, std::size_t end) {
                    // Drops a day that stops inside a longer number or runs on into another part:
                    // in 3/15(金) day 1 is refused because 5 follows, and 3/15/20 gives nothing in
                    // this rule.
                    if (end < chars_.size() && (is_ascii_digit(chars_[end]) || is_separator(chars_[end])))
                        return;
                    const bool framed = after_word || ja_month_and_day_after_date_word(chars_, q, end);
                    with(text(day, "day", "日"), end, [&](std::size_t r) {
                        // Without a frame only the closing bracket makes it a date: 3/15(金) ends
                        // at 7 alone, while 締め切りは6/30(金) may end after the 30 or after the
                        // bracket.
                        if (framed)
                            record(r);
                        weekday_group(r, [this](std::size_t s) { record(s); });
                    });
                });
            });
        });
    }

    void bare_rule(std::size_t q)
    {
        if (!ja_digit_at(chars_, q))
            return;
        const std::size_t limit = ja_number_limit(chars_, q);
        // Each prefix of the run is a reading of its own: 2024 ends at 1, 2, 3 and 4.
        for (std::size_t e = q + 1; e <= limit; ++e) {
            with(digits(q, e, "year", ""), e, [this](std::size_t r) { end_rule(r); });
            if (ja_text_at(chars_, e, U"世紀"))
                with(digits(q, e, "year", "世紀"), e + 2, [this](std::size_t r) { end_rule(r); });
        }
    }

    void decade_rule(std::size_t q)
    {
        if (!ja_digit_at(chars_, q))
            return;
        // The number must be whole, so 1990年代 gives one end here, 6. It is recorded directly, so
        // no weekday group can follow a decade.
        const std::size_t e = ja_whole_number_end(chars_, q);
        if (e != 0 && ja_text_at(chars_, e, U"年代"))
            with(digits(q, e, "year", "年代"), e + 2, [this](std::size_t r) { record(r); });
    }

    // R.6, H.30: the era, then a year, said with 年 though none is written.
    void abbreviated_era(std::size_t p)
    {
        // A digit must touch the abbreviation; with H.30 the year is read once as 3 and once as
        // 30.
        ja_each_match(ja_era_abbreviation_order(), chars_, p, [&](const JaMatchEntry& era, std::size_t after) {
            with(text(era.spoken, "era", ""), after, [&](std::size_t q) {
                if (!ja_digit_at(chars_, q))
                    return;
                const std::size_t limit = ja_number_limit(chars_, q);
                for (std::size_t e = q + 1; e <= limit; ++e)
                    with(digits(q, e, "year", "年"), e, [this](std::size_t r) { end_rule(r); });
            });
        });
    }

    std::size_t skip_spaces(std::size_t q) const
    {
        while (q < chars_.size() && is_date_space(chars_[q]))
            ++q;
        return q;
    }

    // (月), （月曜日）, (月・火), (月〜金), with spaces around; next runs after
    // the closing bracket.
    template <class Next>
    void weekday_group(std::size_t q, Next&& next)
    {
        q = skip_spaces(q);
        if (q >= chars_.size() || (chars_[q] != U'(' && chars_[q] != U'（'))
            return;
        const std::size_t open = skip_spaces(q + 1);
        // 0 stands for no bracket. Half-width and full-width brackets need not pair up, so （月)
        // closes as well.
        const auto close = [&](std::size_t after) {
            const std::size_t c = skip_spaces(after);
            return c < chars_.size() && (chars_[c] == U')' || chars_[c] == U'）') ? c + 1 : 0;
        };
        // In (月曜日) the entry 月 matches first, but close() fails on 曜, and the search goes on to
        // the longer names.
        ja_each_match(ja_weekday_order(), chars_, open, [&](const JaMatchEntry& first, std::size_t after) {
            if (const std::size_t end = close(after))
                with(text(first.spoken, "weekday", ""), end, next);
            // The joiner must touch both weekdays: spaces are skipped next to the brackets but not
            // here.
            if (after >= chars_.size() || (chars_[after] != U'・' && chars_[after] != U'〜'))
                return;
            const std::string_view joiner = chars_[after] == U'〜' ? "から" : "";
            ja_each_match(ja_weekday_order(), chars_, after + 1, [&](const JaMatchEntry& second, std::size_t last) {
                if (const std::size_t end = close(last))
                    with({Form::range, 0, 0, first.spoken, second.spoken, joiner, "weekday", ""}, end, next);
            });
        });
    }

    // A reading ends here; a weekday group may follow it, and the reading
    // then ends after its bracket and after each space that follows.
    void end_rule(std::size_t q)
    {
        record(q);
        // The inner calls record directly instead of coming back here, so a second group is never
        // added. For 1月5日(金) and a space, the ends recorded are 4, 7 and 8.
        weekday_group(q, [this](std::size_t r) {
            record(r);
            for (std::size_t s = r; s < chars_.size() && is_date_space(chars_[s]); ++s)
                record(s + 1);
        });
    }

    void record(std::size_t q)
    {
        // token_text() reads the live stack, so any call to it must come before emit returns;
        // afterwards with() pops the items.
        if (q > start_)
            sink_.emit(q, ja_w_date, 0, [this] { return token_text(); });
    }

    // Fields come out in stack order, the order in which the rules matched: 2024年 gives date {
    // year: "二千二十四年" }.
    std::string token_text() const
    {
        std::string text = "date {";
        for (const JaDateItem& item : stack_) {
            text += ' ';
            text += item.key;
            text += ": \"";
            switch (item.form) {
            case Form::digits:
                // The rules push only runs that ja_kanji_number can spell, at most twelve digits
                // and no leading 0 but the lone one, so the field is never left without its
                // number.
                ja_kanji_number(chars_.subspan(item.first, item.last - item.first), text);
                break;
            case Form::text:
                text += item.text;
                break;
            case Form::range:
                text += item.text;
                text += item.joiner;
                text += item.text2;
                break;
            }
            text += item.suffix;
            text += '"';
        }
        return text + " }";
    }

    Chars chars_;
    std::size_t start_;
    ReadingSink& sink_;
    std::vector<JaDateItem>& stack_;
};

} // namespace

bool ja_month_and_day_after_date_word(Chars chars, std::size_t start, std::size_t end)
{
    // The date must end exactly at the caller's end. After a date word the fraction test is
    // skipped, so 締め切りは1/2 can be a date where 1/2まで is not.
    const auto read = two_part_date_at(chars, start, U'/', false);
    return read && read->end == end && !follows_another_number(chars, start) &&
           (after_date_word(chars, start) ||
            (ja_text_at(chars, end, U"まで") && !may_be_fraction(read->month, read->day)));
}

// Must accept each character a rule can start with: digits, era initials, the opening brackets,
// the spaces that weekday_group skips, and 上, 中 and 下. A rule with a new first character needs it
// added here, or ja_date_read leaves before trying it.
bool ja_date_start_char(char32_t c)
{
    return is_ascii_digit(c) || c == U' ' || c == U'(' || c == 0x00A0 || c == 0x202F || c == U'（' || c == U'上' ||
           c == U'下' || c == U'中' || in_era_start(c);
}

void ja_date_read(const JaSentenceTagger&, Chars chars, std::size_t p, ReadingSink& sink)
{
    if (!ja_date_start_char(chars[p]))
        return;
    // DateWalk holds a reference to these items, so the scratch object has to stay alive until
    // run() is done.
    auto stack = call_scratch<JaDateStack>();
    DateWalk(chars, p, sink, stack->items).run();
}

} // namespace tavro::normaliser::ja
