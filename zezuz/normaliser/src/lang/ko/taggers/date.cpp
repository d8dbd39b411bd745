/*
 * Finds the Korean dates that may start at one position of the text and pushes a candidate for
 * each reading. ko_date_candidates builds a DateReader, whose run picks the grammar by the first
 * character. The grammar methods hand an end, a weight and the pieces read so far to a callback,
 * which reads the next field or, at the end of the chain, pushes the candidate. Pieces hold
 * positions and spoken weekday names, and push turns them into written fields.
 * ko_month_day_with_weekday_at shares the weekday lookup but only answers whether one bracketed
 * form is there.
 */
#include "lang/common/date_frame.h"
#include "lang/ko/tables.h"
#include "lang/ko/taggers/taggers.h"
#include "lang/common/letters.h"
#include "text/ascii_chars.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace tavro::normaliser::ko {
namespace {

enum class DateKind : std::uint8_t { era, year, decade, month, day, weekday };

// One field of a date, kept as positions until the text is written.
struct DatePiece {
    DateKind kind;
    std::size_t start = 0; // digits read (era: the word)
    std::size_t end = 0;
    // month and weekday in brackets: a particle written from particle_start
    // to particle_end ("3월은", "(목)은")
    std::size_t particle_start = 0;
    std::size_t particle_end = 0;
    std::string_view first{};     // weekday: spoken names and what joins them,
                                  // or the name written from start to end
    std::string_view joiner{};
    std::string_view second{};
    bool glued = false;  // written right after the previous field
    bool listed = false; // weekday: a list of days from start to end
    bool ending = false; // the particle is the whole ending glued to a bracket
};

// The fields of one reading in spoken order. It is a plain value: plus and joined return copies,
// so several readings can grow from the same prefix without changing each other.
struct DatePieces {
    std::array<DatePiece, 8> items{};
    std::size_t count = 0;
    DatePieces plus(const DatePiece& piece) const
    {
        DatePieces more = *this;
        // A piece past the eighth is dropped without an error. The longest chain built here has
        // five: era, year, month, day and weekday.
        if (more.count < more.items.size())
            more.items[more.count++] = piece;
        return more;
    }
    DatePieces joined(const DatePieces& other) const
    {
        DatePieces all = *this;
        for (std::size_t i = 0; i < other.count; ++i)
            all = all.plus(other.items[i]);
        return all;
    }
};

// Leaves start and end at 0, so write_weekday_names copies nothing from the text and writes just
// the three views. The values are positional, so a field added to DatePiece before second must be
// added here too.
DatePiece weekday_piece(std::string_view first, std::string_view joiner = {}, std::string_view second = {})
{
    return {DateKind::weekday, 0, 0, 0, 0, first, joiner, second};
}

void write_particle(std::string& out, Chars text, const DatePiece& p)
{
    if (p.particle_end > p.particle_start)
        ko_append_utf8(out, text, p.particle_start, p.particle_end);
}

// Months 6 and 10 drop a final consonant before 월 (유월, 시월), so they can't go through the cardinal
// reader. The range must come without its leading zero: "06" arrives here as "6".
void write_month_number(std::string& out, Chars text, std::size_t start, std::size_t end)
{
    if (end - start == 2 && text[start] == U'1' && text[start + 1] == U'0')
        out += "시";
    else if (end - start == 1 && text[start] == U'6')
        out += "유";
    else
        ko_read_cardinal_digits(text, start, end, out);
}

// A list of days as written, each day spoken, days written together apart
// by a space.
void write_day_list(std::string& out, Chars text, std::size_t start, std::size_t end)
{
    for (std::size_t i = start; i < end; ++i) {
        const auto day = ko_weekday_at(text, i);
        // List marks and spaces between the days are copied unchanged, so "월, 수" keeps its ", ".
        if (!day) {
            ko_append_utf8(out, text, i, i + 1);
            continue;
        }
        // In "월화" the character before 화 is itself a day, so a space goes between the two names;
        // after a mark or a space none is added.
        if (i > start && ko_weekday_at(text, i - 1))
            out += ' ';
        out += *day;
    }
}

void write_weekday_names(std::string& out, Chars text, const DatePiece& p)
{
    if (p.listed) {
        write_day_list(out, text, p.start, p.end);
        return;
    }
    // Pieces from weekday_piece have an empty range and skip this; pieces from full_names have a
    // range and empty views, so the writes below add nothing.
    if (p.end > p.start) // a full name, as written
        ko_append_utf8(out, text, p.start, p.end);
    out += p.first;
    out += p.joiner;
    out += p.second;
}

// Writes one piece as a key with a quoted value. Year and decade share the key "year" and differ
// in the unit after the number, and a particle goes inside the quotes of its month or weekday.
void write_piece(std::string& out, Chars text, const DatePiece& p)
{
    switch (p.kind) {
    case DateKind::era:
        ko_write_field(out, "era", [&](std::string& o) { ko_append_utf8(o, text, p.start, p.end); });
        return;
    case DateKind::year:
    case DateKind::decade:
        ko_write_field(out, "year", [&](std::string& o) {
            ko_read_cardinal_digits(text, p.start, p.end, o);
            o += p.kind == DateKind::year ? "년" : "년대";
        });
        return;
    case DateKind::month:
        ko_write_field(out, "month", [&](std::string& o) {
            write_month_number(o, text, p.start, p.end);
            o += "월";
            write_particle(o, text, p);
        });
        return;
    case DateKind::day:
        ko_write_field(out, "day", [&](std::string& o) { ko_read_cardinal_digits(text, p.start, p.end, o); o += "일"; });
        return;
    case DateKind::weekday:
        ko_write_field(out, "weekday", [&](std::string& o) {
            write_weekday_names(o, text, p);
            write_particle(o, text, p);
        });
        return;
    }
}

// The names differ and have the same length, so at most one matches at a position. The last one, a
// public holiday, takes the place of a weekday.
constexpr std::array<std::u32string_view, 8> full_weekdays{U"월요일", U"화요일", U"수요일", U"목요일",
                                                             U"금요일", U"토요일", U"일요일", U"공휴일"};

bool is_open(char32_t c) { return c == U'(' || c == 0xFF08; }
bool is_close(char32_t c) { return c == U')' || c == 0xFF09; }
bool is_separator(char32_t c) { return c == U'-' || c == U'.' || c == U'/'; }
// Beside the ASCII marks these are the full-width and ideographic commas, the two middle dots, the
// wave dash, the full-width tilde and the en dash.
bool is_list_mark(char32_t c)
{
    return c == U',' || c == 0xFF0C || c == 0x3001 || c == 0x00B7 || c == 0x30FB || c == U'/' || c == U'~' ||
           c == 0x301C || c == 0xFF5E || c == U'-' || c == 0x2013;
}

// The days in calendar order: two written together are a list of days only
// in that order ("월화", "토일"), so that words such as 금일 stay words.
constexpr std::u32string_view calendar_days = U"월화수목금토일";
bool next_in_week(char32_t a, char32_t b)
{
    // The week does not wrap: 일 has no successor, so "일월" is not a run. "금일" fails too, since 토
    // follows 금.
    const std::size_t i = calendar_days.find(a);
    return i != std::u32string_view::npos && i + 1 < calendar_days.size() && calendar_days[i + 1] == b;
}

// Reads the dates at one start. Methods that take k call it as k(end, weight, pieces) once per
// reading, with end one past the last character covered, and don't call it when nothing matches.
class DateReader {
public:
    DateReader(Chars text, KoPush& push) : t_(text), n_(text.size()), push_(push) {}

    void run(std::size_t p)
    {
        if (p >= n_)
            return;
        const char32_t c = t_[p];
        if (is_ascii_digit(c)) {
            // The character after the whole digit run decides which forms are worth trying: "3월5일"
            // stops at 월, so just the forms that begin with a month are read.
            const std::size_t j = ko_digit_run_end(t_, p);
            if (j >= n_)
                return;
            if (is_separator(t_[j])) {
                numeric_ymd(p);
                numeric_md(p, true);
                numeric_md(p, false);
                month_day_with_weekday(p);
            } else if (t_[j] == U'년' || t_[j] == U'월' || t_[j] == U'일') {
                korean_forms(p, t_[j] == U'년', t_[j] == U'월', t_[j] == U'일');
            }
            return;
        }
        // 기 may begin an era word, which a numeric date or a year with its unit can follow. Both
        // readers check the full word themselves.
        if (c == U'기') {
            numeric_ymd(p);
            korean_forms(p, true, false, false);
            return;
        }
        if (ko_is_space_or_nbsp(c) || is_open(c) || ko_weekday_at(t_, p))
            standalone_weekdays(p);
    }

private:
    // Gives 0 past the end, which equals none of the characters tested for, so the readers can
    // look ahead without bounds checks of their own.
    char32_t at(std::size_t i) const { return i < n_ ? t_[i] : 0; }

    void push(std::size_t e, std::int64_t w, const DatePieces& pieces)
    {
        // A date that takes the ending glued to its bracket ("(금)이다"
        // before ".") is read before one that leaves it a word apart.
        const auto* const last = pieces.items.begin() + static_cast<std::ptrdiff_t>(pieces.count);
        // The smaller weight is the preferred one, hence the decrement. It is taken once, however
        // many pieces carry an ending.
        if (std::any_of(pieces.items.begin(), last, [](const DatePiece& p) { return p.ending; }))
            --w;
        // The writer refers to pieces, which belongs to the caller, so it must not be kept after
        // push_ returns.
        push_(e, w, false, [&](std::string& out) {
            for (std::size_t i = 0; i < pieces.count; ++i) {
                const DatePiece& piece = pieces.items[i];
                // Weekdays written together (월화) share one field, since a
                // token keeps one field per key, and are spoken in order.
                if (i > 0 && piece.kind == DateKind::weekday && pieces.items[i - 1].kind == DateKind::weekday) {
                    // Takes off the closing quote of the field just written, so that the next
                    // weekday lands inside the same value; the quote is put back afterwards.
                    out.pop_back();
                    out += ' ';
                    write_weekday_names(out, t_, piece);
                    out += '"';
                    continue;
                }
                if (i > 0 && !piece.glued)
                    out += ' ';
                write_piece(out, t_, piece);
            }
        });
    }
    // Wraps push as the last callback of a chain. It holds this, so it must not outlive the
    // reader.
    auto pusher()
    {
        return [this](std::size_t e, std::int64_t w, const DatePieces& pieces) { push(e, w, pieces); };
    }

    // Number ranges of a field at s as (first digit read, end); day and
    // month fields may cover one leading zero they do not read.
    template <class Each>
    void number_ranges(std::size_t s, bool skip_zero, const Each& each) const
    {
        // Reports each prefix of the digit run, shortest first, and leaves it to the caller to
        // check what follows. "15" gives "1" and "15".
        auto from = [&](std::size_t f) {
            if (f >= n_ || !is_ascii_digit(t_[f]))
                return;
            // A zero is a number by itself and does not start a longer one. With skip_zero, "05"
            // gives "0" here and then "5" from the call below; a second zero is not skipped.
            if (t_[f] == U'0') {
                each(f, f + 1);
                return;
            }
            // The cap keeps a range within ko_longest_number digits, however long the run is.
            const std::size_t last = std::min(ko_digit_run_end(t_, f), f + ko_longest_number);
            for (std::size_t e = f + 1; e <= last; ++e)
                each(f, e);
        };
        from(s);
        if (skip_zero && at(s) == U'0' && s + 1 < n_)
            from(s + 1);
    }

    std::optional<std::size_t> era_at(std::size_t pos) const
    {
        // Both era words have three characters, which is where the 3 comes from.
        if (ko_starts_with(t_, pos, U"기원전") || ko_starts_with(t_, pos, U"기원후"))
            return pos + 3;
        return std::nullopt;
    }

    // Reads a number with its unit. The unit test picks the right prefix: in "12월" the range "1"
    // is followed by 2 and dropped, while "12" is followed by 월 and reported with the end past the
    // unit.
    template <class K>
    void unit_component(std::size_t pos, DateKind kind, char32_t unit, const K& k)
    {
        number_ranges(pos, true, [&](std::size_t f, std::size_t e) {
            if (at(e) == unit)
                k(e + 1, 0, DatePieces{}.plus({kind, f, e}));
        });
    }
    template <class K>
    void month_at(std::size_t pos, const K& k) { unit_component(pos, DateKind::month, U'월', k); }
    template <class K>
    void day_at(std::size_t pos, const K& k) { unit_component(pos, DateKind::day, U'일', k); }

    // Up to three zeros, then one to four digits not beginning with 0.
    std::optional<std::pair<std::size_t, std::size_t>> year_number(std::size_t y) const
    {
        std::size_t f = y;
        // The loop may step over a fourth zero so that the test below can see it and refuse the
        // number. "00024" gives the range of "24", while "00005" gives none.
        while (at(f) == U'0' && f - y < 4)
            ++f;
        if (f - y > 3 || at(f) < U'1' || at(f) > U'9')
            return std::nullopt;
        // Takes the whole run, unlike number_ranges, so a run of five digits such as "12024" is
        // refused and not cut down to four.
        const std::size_t e = ko_digit_run_end(t_, f);
        if (e - f > 4)
            return std::nullopt;
        return std::pair{f, e};
    }

    template <class K>
    void year_at(std::size_t pos, const K& k)
    {
        auto from = [&](std::size_t y, const DatePieces& era) {
            const auto year = year_number(y);
            if (year && at(year->second) == U'년')
                k(year->second + 1, 0, era.plus({DateKind::year, year->first, year->second}));
        };
        // The digits must follow the era word directly. At an era word the plain call below finds
        // no digit and reports nothing, so one position gives one reading at most.
        if (const auto era_end = era_at(pos))
            from(*era_end, DatePieces{}.plus({DateKind::era, pos, *era_end}));
        from(pos, DatePieces{});
    }

    // Weekday forms in parentheses after optional whitespace at q: each end
    // with the spoken weekday.
    template <class Each>
    void parenthesised_weekdays(std::size_t q, const Each& each) const
    {
        // Whitespace is skipped before the bracket, inside it on both sides, and after it.
        const std::size_t o = ko_skip_space(t_, q);
        if (!is_open(at(o)))
            return;
        const std::size_t k = ko_skip_space(t_, o + 1);
        const auto first = ko_weekday_at(t_, k);
        if (!first)
            return;
        // Finishes a form whose last weekday ends at after. Without a closing bracket there,
        // nothing is reported.
        auto ends = [&](std::size_t after, const DatePiece& piece) {
            const std::size_t c = ko_skip_space(t_, after);
            if (!is_close(at(c)))
                return;
            // Spaces after the bracket may belong to the date or be left to what follows, so each
            // end is reported: "(월)" and two spaces give three.
            const std::size_t last = ko_skip_space(t_, c + 1);
            for (std::size_t e = c + 1; e <= last; ++e)
                each(e, piece);
            auto with_particle = [&](std::size_t end, bool ending) {
                DatePiece with = piece;
                with.particle_start = c + 1;
                with.particle_end = end;
                with.ending = ending;
                each(end, with);
            };
            // each_particle_end reports the shorter end first, so the last one stored is the
            // longest. The ending below is then tried only if the syllables run on past it.
            std::size_t longest = c + 1;
            each_particle_end(c + 1, [&](std::size_t end) {
                with_particle(end, false);
                longest = end;
            });
            // Any other ending glued to the bracket goes with the weekday as
            // a particle does ("(금)까지입니다", "(월)이다").
            const std::size_t run = hangul_run_end(c + 1);
            if (run > longest)
                with_particle(run, true);
        };
        // At most one of these three forms reports anything: with a mark after the first weekday,
        // this call meets the mark where it needs the closing bracket. A range is spoken with 부터
        // between the names, a pair with nothing between them.
        ends(k + 1, weekday_piece(*first));
        if (at(k + 1) == U'〜')
            if (const auto second = ko_weekday_at(t_, k + 2))
                ends(k + 3, weekday_piece(*first, "부터", *second));
        if (at(k + 1) == U'・')
            if (const auto second = ko_weekday_at(t_, k + 2))
                ends(k + 3, weekday_piece(*first, {}, *second));
    }

    std::size_t hangul_run_end(std::size_t p) const
    {
        // The bounds are those of the precomposed Hangul syllables in Unicode.
        while (p < n_ && t_[p] >= 0xAC00 && t_[p] <= 0xD7A3)
            ++p;
        return p;
    }

    bool weekday_may_follow(std::size_t q) const
    {
        // A bare weekday has to stand right at q, while a bracket may come after whitespace.
        return ko_weekday_at(t_, q).has_value() || is_open(at(ko_skip_space(t_, q)));
    }

    // Extends a date ending at q by a weekday, in brackets or bare, and then passes on the date
    // without one, so k is called at least once.
    template <class K>
    void weekday_suffix(std::size_t q, std::int64_t w, const DatePieces& b, const K& k)
    {
        if (weekday_may_follow(q)) {
            parenthesised_weekdays(q, [&](std::size_t e, const DatePiece& day) { k(e, w, b.plus(day)); });
            if (const auto day = ko_weekday_at(t_, q))
                k(q + 1, w, b.plus(weekday_piece(*day)));
        }
        k(q, w, b);
    }
    auto then_suffix()
    {
        return [this](std::size_t e, std::int64_t w, const DatePieces& b) { weekday_suffix(e, w, b, pusher()); };
    }

    // A full weekday name right after a day or month: first glued, then
    // after a space.
    void full_names(std::size_t p, std::int64_t w, const DatePieces& b)
    {
        // Reports a matched name twice, since "15일금요일" can be written with its two fields touching
        // or with a space between them. A further weekday may follow the name.
        for (std::u32string_view name : full_weekdays) {
            if (!ko_starts_with(t_, p, name))
                continue;
            const std::size_t end = p + name.size();
            DatePiece written{DateKind::weekday, p, end};
            written.glued = true;
            weekday_suffix(end, w, b.plus(written), pusher());
            written.glued = false;
            weekday_suffix(end, w, b.plus(written), pusher());
        }
    }

    // The ends of the particles a date may take at p: 에, 은, 는, 에는.
    template <class Each>
    void each_particle_end(std::size_t p, const Each& each) const
    {
        const char32_t c = at(p);
        // At "에는" both ends are reported, p + 1 for 에 and then p + 2. parenthesised_weekdays
        // relies on this order.
        if (c == U'에' || c == U'은' || c == U'는')
            each(p + 1);
        if (ko_starts_with(t_, p, U"에는"))
            each(p + 2);
    }

    void particles(std::size_t p, std::int64_t w, const DatePieces& m)
    {
        each_particle_end(p, [&](std::size_t end) {
            DatePieces more = m;
            // Hangs the particle on the last piece, so m must not be empty; korean_forms passes a
            // single month.
            more.items[more.count - 1].particle_start = p;
            more.items[more.count - 1].particle_end = end;
            weekday_suffix(end, w, more, pusher());
        });
    }

    // Chains two readers: next starts where the first one ended, the weights are added and the
    // pieces joined in order. The result copies next but refers to k, so k must live as long as
    // the result is used.
    template <class Next, class K>
    auto then(const Next& next, const K& k)
    {
        return [next, &k](std::size_t e, std::int64_t w, const DatePieces& first) {
            next(e, [&](std::size_t e2, std::int64_t w2, const DatePieces& second) { k(e2, w + w2, first.joined(second)); });
        };
    }

    // Tries the forms a first field allows, each on its own, so "3월5일" gives the month alone as
    // well as the month and day. The flags name the unit after the first number; an era start
    // passes just year. Fields must touch, because no reader here skips a space between them.
    void korean_forms(std::size_t p, bool year, bool month, bool day)
    {
        const auto suffix = then_suffix();
        auto months = [self = this](std::size_t q, const auto& k) { self->month_at(q, k); };
        auto days = [self = this](std::size_t q, const auto& k) { self->day_at(q, k); };
        auto names = [this](std::size_t e, std::int64_t w, const DatePieces& b) { full_names(e, w, b); };
        if (day)
            day_at(p, names);
        if (month)
            month_at(p, names);
        if (year)
            year_at(p, suffix);
        if (month)
            month_at(p, [this](std::size_t e, std::int64_t w, const DatePieces& b) { particles(e, w, b); });
        if (month)
            month_at(p, suffix);
        if (day)
            day_at(p, suffix);
        if (year) {
            year_at(p, then(months, suffix));
            const auto with_day = then(days, suffix);
            year_at(p, then(months, with_day));
        }
        if (month)
            month_at(p, then(days, suffix));
        if (year)
            decades(p);
    }

    void decades(std::size_t start)
    {
        auto from = [&](std::size_t p, const DatePieces& era) {
            // Zeros are not skipped in a decade. Of the prefixes of "1990년대" just the full "1990"
            // stands before 년대, and it is pushed directly, with no weekday after it.
            number_ranges(p, false, [&](std::size_t f, std::size_t e) {
                if (ko_starts_with(t_, e, U"년대"))
                    push(e + 2, 0, era.plus({DateKind::decade, f, e}));
            });
        };
        from(start, DatePieces{});
        if (const auto era_end = era_at(start))
            from(*era_end, DatePieces{}.plus({DateKind::era, start, *era_end}));
    }

    void standalone_weekdays(std::size_t start)
    {
        // A start on whitespace counts only if a bracket follows the whitespace; a day outside
        // brackets must stand at start itself.
        const std::size_t o = ko_skip_space(t_, start);
        if (!is_open(at(o)) && !ko_weekday_at(t_, start))
            return;
        parenthesised_weekdays(start, [&](std::size_t e, const DatePiece& day) {
            weekday_suffix(e, 0, DatePieces{}.plus(day), pusher());
        });
        if (const auto end = day_list_end(start)) {
            DatePiece list{DateKind::weekday, start, *end};
            list.listed = true;
            weekday_suffix(*end, 0, DatePieces{}.plus(list), pusher());
        }
    }

    // A weekday's syllable standing alone is mostly a word of its own (할 수
    // 있다, 금 반지, 일 년): outside brackets it is a day only in a list of
    // days, written together ("월화") or apart by list marks ("월, 수, 금"),
    // read whole from its first day. The list's end, when one starts at p.
    std::optional<std::size_t> day_list_end(std::size_t p) const
    {
        const auto first = day_item(p);
        // A start inside a run or inside a list is refused, so "월, 수, 금" is reported from 월 and
        // not again from 수 or 금.
        if (!first || first->first != p || listed_before(p))
            return std::nullopt;
        std::size_t end = first->second;
        // Two days written together are already a list. In "월, 수, 금" the first item ends at 1, and
        // the loop moves the end to 4 and then to 7.
        bool several = end - p >= 2;
        while (const auto next = listed_after(end)) {
            end = *next;
            several = true;
        }
        if (!several)
            return std::nullopt;
        return end;
    }

    // The end of the day that follows a list mark after the day ending at e.
    std::optional<std::size_t> listed_after(std::size_t e) const
    {
        const std::size_t mark = ko_skip_space(t_, e);
        if (!is_list_mark(at(mark)))
            return std::nullopt;
        const std::size_t next = ko_skip_space(t_, mark + 1);
        const auto item = day_item(next);
        if (!item || item->first != next)
            return std::nullopt;
        return item->second;
    }

    // Whether a day and a list mark come before the day starting at p.
    bool listed_before(std::size_t p) const
    {
        // Walks back over spaces, one mark and spaces again. From 수 in "월, 수" it reaches the end
        // of 월, and day_item confirms that a run of days ends right there.
        std::size_t before = p;
        while (before > 0 && ko_is_space_or_nbsp(t_[before - 1]))
            --before;
        if (before == 0 || !is_list_mark(t_[before - 1]))
            return false;
        --before;
        while (before > 0 && ko_is_space_or_nbsp(t_[before - 1]))
            --before;
        const auto previous = before > 0 ? day_item(before - 1) : std::nullopt;
        return previous && previous->second == before;
    }

    // The days written together around p, in calendar order, as a word of
    // their own; none when p holds no day or a letter touches the run.
    std::optional<std::pair<std::size_t, std::size_t>> day_item(std::size_t p) const
    {
        if (!ko_weekday_at(t_, p))
            return std::nullopt;
        // Grows both ways, so any position inside "월화수" gives the same range.
        std::size_t b = p;
        while (b > 0 && next_in_week(t_[b - 1], t_[b]))
            --b;
        std::size_t e = p + 1;
        while (e < n_ && next_in_week(t_[e - 1], t_[e]))
            ++e;
        // A letter or digit on either side makes the syllable part of another word: 화 in "화요일" and
        // 월 in "3월" are no day items.
        if ((b > 0 && is_alnum_any_script(t_[b - 1])) || (e < n_ && is_alnum_any_script(t_[e])))
            return std::nullopt;
        return std::pair{b, e};
    }

    // Numeric dates: the date alone, then its weekday forms.
    void numeric_suffix(std::size_t q, std::int64_t w, const DatePieces& d)
    {
        push(q, w, d);
        numeric_weekdays(q, w, d);
    }

    // A numeric date's weekday forms glued, then after a space.
    void numeric_weekdays(std::size_t q, std::int64_t w, const DatePieces& d)
    {
        if (!weekday_may_follow(q))
            return;
        // Each weekday form is pushed twice, with and without a space before the weekday field.
        for (const bool glued : {true, false}) {
            auto with = [&](std::size_t e, DatePiece day) {
                day.glued = glued;
                push(e, w, d.plus(day));
            };
            parenthesised_weekdays(q, with);
            if (const auto day = ko_weekday_at(t_, q))
                with(q + 1, weekday_piece(*day));
        }
    }

    void numeric_ymd(std::size_t start)
    {
        auto from = [&](std::size_t y, const DatePieces& era) {
            // The year has four digits and starts with 1 or 2. The two separators are checked one
            // by one and need not be the same.
            const char32_t c = at(y);
            if ((c != U'1' && c != U'2') || !is_ascii_digit(at(y + 1)) || !is_ascii_digit(at(y + 2)) ||
                !is_ascii_digit(at(y + 3)) || !is_separator(at(y + 4)))
                return;
            const DatePieces year = era.plus({DateKind::year, y, y + 4});
            // In "2024-03-15" the range "0" is followed by 3 and dropped, and "3" is followed by
            // the separator. The day then gives two candidates, "1" and "15", as nothing has to
            // follow it.
            number_ranges(y + 5, true, [&](std::size_t m, std::size_t e) {
                if (!is_separator(at(e)))
                    return;
                const DatePieces with_month = year.plus({DateKind::month, m, e});
                number_ranges(e + 1, true, [&](std::size_t d, std::size_t f) {
                    numeric_suffix(f, 0, with_month.plus({DateKind::day, d, f}));
                });
            });
        };
        from(start, DatePieces{});
        if (const auto era_end = era_at(start))
            from(*era_end, DatePieces{}.plus({DateKind::era, start, *era_end}));
    }

    // Accepts two digits from 01 to 12. A single digit fails, which keeps the fixed offsets in
    // numeric_md valid.
    bool valid_month(std::size_t a) const
    {
        const char32_t x = at(a);
        const char32_t y = at(a + 1);
        return (x == U'0' && y >= U'1' && y <= U'9') || (x == U'1' && y >= U'0' && y <= U'2');
    }
    bool valid_day(std::size_t a) const
    {
        const char32_t x = at(a);
        const char32_t y = at(a + 1);
        return ((x == U'1' || x == U'2') && is_ascii_digit(y)) || (x == U'3' && (y == U'0' || y == U'1')) ||
               (x == U'0' && y >= U'1' && y <= U'9');
    }

    // A month or day of one or two digits at [s, e), 1 to most; the piece
    // reads it without a leading zero.
    std::optional<DatePiece> short_field(std::size_t s, std::size_t e, DateKind kind, unsigned most) const
    {
        // Callers pass a digit run, so the subtraction below is sound. "05" has the value 5 and a
        // piece that starts at the 5; "0" and "00" fail the range test.
        if (e <= s || e - s > 2)
            return std::nullopt;
        unsigned value = 0;
        for (std::size_t i = s; i < e; ++i)
            value = value * 10 + static_cast<unsigned>(t_[i] - U'0');
        if (value < 1 || value > most)
            return std::nullopt;
        return DatePiece{kind, at(s) == U'0' ? s + 1 : s, e};
    }

    // "3/15(금)": a month and day with a slash before a weekday in
    // brackets, as notices write dates; "3/15" alone is a fraction.
    void month_day_with_weekday(std::size_t a)
    {
        if (follows_another_number(t_, a))
            return;
        const std::size_t slash = ko_digit_run_end(t_, a);
        if (at(slash) != U'/' || !is_ascii_digit(at(slash + 1)))
            return;
        const std::size_t end = ko_digit_run_end(t_, slash + 1);
        const auto month = short_field(a, slash, DateKind::month, 12);
        const auto day = short_field(slash + 1, end, DateKind::day, 31);
        // Calls numeric_weekdays and not numeric_suffix, because the latter would also push the
        // bare "3/15".
        if (month && day && is_open(at(ko_skip_space(t_, end))))
            numeric_weekdays(end, 0, DatePieces{}.plus(*month).plus(*day));
    }

    // Reads two digits, a separator, two digits, a separator and a year, at fixed offsets from a.
    // Since run tries both orders, "03/04/2024" is read as month 3, day 4 and as day 3, month 4,
    // while "13/04/2024" fits the day-first order alone. The pieces keep the order of the text.
    void numeric_md(std::size_t a, bool month_first)
    {
        const bool first_ok = month_first ? valid_month(a) : valid_day(a);
        const bool second_ok = month_first ? valid_day(a + 3) : valid_month(a + 3);
        if (!first_ok || !is_separator(at(a + 2)) || !second_ok || !is_separator(at(a + 5)))
            return;
        auto field = [&](std::size_t s, DateKind kind) {
            const std::size_t f = at(s) == U'0' ? s + 1 : s;
            return DatePiece{kind, f, s + 2};
        };
        const DatePiece first = field(a, month_first ? DateKind::month : DateKind::day);
        const DatePiece second = field(a + 3, month_first ? DateKind::day : DateKind::month);
        const std::size_t y = a + 6;
        auto with_year = [&](std::size_t end, std::int64_t w, std::size_t digits) {
            numeric_suffix(end, w, DatePieces{}.plus(first).plus(second).plus({DateKind::year, y, y + digits}));
        };
        if ((at(y) == U'1' || at(y) == U'2') && is_ascii_digit(at(y + 1)) && is_ascii_digit(at(y + 2)) && is_ascii_digit(at(y + 3)))
            with_year(y + 4, 0, 4);
        // A two-digit year costs more, so the four-digit reading is preferred. "03/04/2024" yields
        // both: one ending at 10 with weight 0, and one ending at 8 with the added weight.
        if (at(y) >= U'1' && at(y) <= U'9' && is_ascii_digit(at(y + 1)))
            with_year(y + 2, 1000000, 2);
    }

    Chars t_;
    std::size_t n_;
    KoPush& push_;
};

} // namespace

// Gives the spoken form of the first table entry that matches at pos, or none past the end. The
// view points into the table entry. Callers move on by one character after a match, so they count
// on keys of one character.
std::optional<std::string_view> ko_weekday_at(Chars text, std::size_t pos)
{
    if (pos >= text.size())
        return std::nullopt;
    PrefixWalk walk = word_table_prefix_walk(ko_weekdays(), text, pos);
    if (const auto match = word_table_prefix_next(walk))
        return std::string_view(match->entry->spoken);
    return std::nullopt;
}

// Tests for the form that month_day_with_weekday reads, up to the closing bracket, without
// building a candidate. In "3/15(금・토)" the slash is at 1, the digits end at 4 and the bracket
// closes at 8.
bool ko_month_day_with_weekday_at(Chars text, std::size_t pos)
{
    auto number = [&](std::size_t from, std::size_t to) {
        unsigned value = 0;
        for (std::size_t i = from; i < to; ++i)
            value = value * 10 + static_cast<unsigned>(text[i] - U'0');
        return value;
    };
    if (follows_another_number(text, pos))
        return false;
    const std::size_t slash = ko_digit_run_end(text, pos);
    if (slash == pos || slash - pos > 2 || slash + 1 >= text.size() || text[slash] != U'/')
        return false;
    const std::size_t end = ko_digit_run_end(text, slash + 1);
    const unsigned month = number(pos, slash);
    // A very long run may wrap the unsigned value, but the length test below refuses it anyway.
    // That test counts the slash, so 2 or 3 means one or two digits.
    const unsigned day = number(slash + 1, end);
    const std::size_t open = ko_skip_space(text, end);
    if (end - slash < 2 || end - slash > 3 || month < 1 || month > 12 || day < 1 || day > 31 ||
        open >= text.size() || !is_open(text[open]))
        return false;
    std::size_t k = ko_skip_space(text, open + 1);
    if (!ko_weekday_at(text, k))
        return false;
    // "(금〜일)", "(금・토)": a second weekday after a mark.
    if (k + 2 < text.size() && (text[k + 1] == U'〜' || text[k + 1] == U'・') && ko_weekday_at(text, k + 2))
        k += 2;
    const std::size_t close = ko_skip_space(text, k + 1);
    return close < text.size() && is_close(text[close]);
}

void ko_date_candidates(Chars text, std::size_t start, KoPush& push)
{
    DateReader(text, push).run(start);
}

} // namespace tavro::normaliser::ko
