/*
 * Finds clock times that start at a given position and pushes each reading with its end, weight
 * and field text. The parsers work by callback: each takes a position and calls its continuation
 * once for every way it can match, so alternatives branch without being collected. The helpers
 * then and colon_field chain parsers, adding up weights and joining the Pieces matched so far. run
 * picks the parsers from the first characters, and run_parser allows a day part before or after
 * the time. Text is written only at the end, from the positions kept in the Pieces.
 */
#include "lang/ko/tables.h"
#include "lang/ko/taggers/taggers.h"
#include "text/ascii_chars.h"

#include <array>

namespace tavro::normaliser::ko {
namespace {

// Tells write_piece which field to write and how. hours_zero stands for 0시, 00시, a colon time with
// hour 0, and 자정, which are all written as 영시.
enum class PieceKind : std::uint8_t { hours_native, hours_sino, hours_zero, noon, half, half_approx, unit, day_part };

// One field of a time, kept as positions until the text is written.
struct Piece {
    PieceKind kind;
    std::size_t start = 0;
    std::size_t end = 0;
    // The views do not own their text: spoken points into the native hours table, key and unit at
    // string literals.
    std::string_view spoken{}; // native hours
    std::string_view key{};    // unit fields
    std::string_view unit{};   // unit fields
};

// The fields of a time in written order; at most a day part, three clock
// fields and a day part again.
struct Pieces {
    std::array<Piece, 6> items{};
    std::size_t count = 0;
    // Returns a new list and leaves both inputs alone, since other branches may still extend them.
    // Fields past the sixth slot would be dropped silently; the longest chain built here has five:
    // day part, hours, minutes, seconds, day part.
    Pieces joined(const Pieces& other) const
    {
        Pieces all = *this;
        for (std::size_t i = 0; i < other.count && all.count < all.items.size(); ++i)
            all.items[all.count++] = other.items[i];
        return all;
    }
    static Pieces of(const Piece& piece)
    {
        Pieces one;
        one.items[0] = piece;
        one.count = 1;
        return one;
    }
};

void write_piece(std::string& out, Chars text, const Piece& p)
{
    switch (p.kind) {
    case PieceKind::hours_native:
        ko_write_field(out, "hours", [&](std::string& o) { o += p.spoken; o += "시"; });
        return;
    case PieceKind::hours_sino:
        ko_write_field(out, "hours", [&](std::string& o) { ko_read_cardinal_digits(text, p.start, p.end, o); o += "시"; });
        return;
    case PieceKind::hours_zero: ko_write_field(out, "hours", "영시"); return;
    case PieceKind::noon: ko_write_field(out, "hours", "열두시"); return;
    case PieceKind::half: ko_write_field(out, "minutes", "반"); return;
    // Here start and end cover just the 쯤 or 경 after 반, so 반 itself is written as a literal.
    case PieceKind::half_approx:
        ko_write_field(out, "minutes", [&](std::string& o) { o += "반"; ko_append_utf8(o, text, p.start, p.end); });
        return;
    case PieceKind::unit:
        ko_write_field(out, p.key, [&](std::string& o) { ko_read_cardinal_digits(text, p.start, p.end, o); o += p.unit; });
        return;
    // The field is called suffix whether the day part stood before or after the time.
    case PieceKind::day_part:
        ko_write_field(out, "suffix", [&](std::string& o) { ko_append_utf8(o, text, p.start, p.end); });
        return;
    }
}

// Reads times from one text. It keeps a reference to the push callback, so it must not outlive the
// call that made it.
class TimeReader {
public:
    TimeReader(Chars text, KoPush& push) : t_(text), n_(text.size()), push_(push) {}

    void run(std::size_t p)
    {
        if (p >= n_)
            return;
        if (is_ascii_digit(t_[p])) {
            const std::size_t d = ko_digit_run_end(t_, p);
            // A time that starts with digits needs a unit or a colon after them, so a run that
            // reaches the end of the text cannot be one.
            if (d >= n_)
                return;
            // A unit must touch the digits, while a colon may stand after spaces, as in "12 : 30".
            if (t_[d] == U'분' || t_[d] == U'초' || t_[d] == U'시') {
                run_parser(p, [self = this](std::size_t q, const auto& k) { self->unit_forms(q, k); });
            } else if (at(ko_skip_space(t_, d)) == U':') {
                run_parser(p, [self = this](std::size_t q, const auto& k) { self->colon_minutes(q, k); });
                run_parser(p, [self = this](std::size_t q, const auto& k) { self->colon_seconds(q, k); });
            }
            return;
        }
        // Without a digit a time can start with 반, with 자 of 자정, with 정 of 정오, or with a day part.
        const char32_t c = t_[p];
        if (c != U'반' && c != U'자' && c != U'정' && !day_part_starts(p))
            return;
        run_parser(p, [self = this](std::size_t q, const auto& k) { self->noon_midnight(q, k); });
        run_parser(p, [self = this](std::size_t q, const auto& k) { self->unit_forms(q, k); });
        run_parser(p, [self = this](std::size_t q, const auto& k) { self->colon_minutes(q, k); });
        run_parser(p, [self = this](std::size_t q, const auto& k) { self->colon_seconds(q, k); });
    }

private:
    char32_t at(std::size_t i) const { return i < n_ ? t_[i] : 0; }
    bool day_part_starts(std::size_t q) const { return ko_shortest_key_at(ko_day_part_words(), t_, q).has_value(); }

    void push(std::size_t e, std::int64_t w, const Pieces& pieces)
    {
        // The writer captures pieces by reference, so push_ must run it before returning and must
        // not store it.
        push_(e, w, false, [&](std::string& out) {
            for (std::size_t i = 0; i < pieces.count; ++i) {
                if (i > 0)
                    out += ' ';
                write_piece(out, t_, pieces.items[i]);
            }
        });
    }

    // A plain pass, and a pass with a day part after the time only where the
    // plain pass saw one.
    template <class Parser>
    void run_parser(std::size_t p, const Parser& parser)
    {
        // Set when some reading of the first pass ends just before a day part, spaces aside. The
        // second pass then parses everything again, so "3시 오후" can give both the reading that ends
        // at 시 and the longer one. The flag is kept per parser, so one parser's find does not
        // cause a second pass for another.
        bool seen = false;
        with_day_part(p, parser, [&](std::size_t e, std::int64_t w, const Pieces& pieces) {
            if (day_part_starts(ko_skip_space(t_, e)))
                seen = true;
            push(e, w, pieces);
        });
        if (!seen)
            return;
        with_day_part(p, parser, then([self = this](std::size_t q, const auto& k) { self->day_part_at(q, k); },
                                      [this](std::size_t e, std::int64_t w, const Pieces& pieces) { push(e, w, pieces); }));
    }

    template <class Parser, class K>
    void with_day_part(std::size_t p, const Parser& parser, const K& k)
    {
        // The parser is tried at p itself first, then behind each day part that matches there, so
        // "오후 3시" is reached through the second call.
        parser(p, k);
        if (day_part_starts(p))
            day_part_at(p, then(parser, k));
    }

    // The next component after optional whitespace, its fields joined on.
    template <class Parser, class K>
    auto then(const Parser& parser, const K& k)
    {
        // parser is copied but k is held by reference, so k must outlive the returned callable.
        // run_parser uses it within one expression; unit_forms gives the inner callable a name for
        // this reason.
        return [this, parser, &k](std::size_t e, std::int64_t w, const Pieces& first) {
            const std::size_t last = ko_skip_space(t_, e);
            // Every start from e to the end of the spaces is tried; with no space the loop runs
            // once.
            for (std::size_t r = e; r <= last; ++r)
                parser(r, [&](std::size_t e2, std::int64_t w2, const Pieces& second) { k(e2, w + w2, first.joined(second)); });
        };
    }

    // Digit ranges at q as (range start, end): a 0 alone or up to 17 digits,
    // then the same after a leading zero.
    template <class Each>
    void digit_ends(std::size_t q, const Each& each) const
    {
        if (q >= n_ || !is_ascii_digit(t_[q]))
            return;
        auto from = [&](std::size_t s, std::size_t most) {
            // A range that starts with 0 stops after that digit. "05" therefore gives "0" and
            // then, from the second call below, "5"; "12" gives "1" and "12".
            if (t_[s] == U'0') {
                each(s, s + 1);
                return;
            }
            const std::size_t last = std::min(ko_digit_run_end(t_, s), most);
            for (std::size_t j = s + 1; j <= last; ++j)
                each(s, j);
        };
        from(q, q + ko_longest_number);
        if (t_[q] == U'0' && q + 1 < n_ && is_ascii_digit(t_[q + 1]))
            from(q + 1, q + 1 + ko_longest_number);
    }

    template <class K>
    void number_unit(std::size_t q, std::string_view key, char32_t unit, std::string_view unit_text, const K& k)
    {
        // digit_ends also offers shorter ranges, and the unit test drops them: in "30분" the range
        // "3" is followed by 0. In "05분" the range "5" passes. The value has no upper limit here,
        // so "90분" is read as well.
        digit_ends(q, [&](std::size_t s, std::size_t j) {
            if (at(j) == unit)
                k(j + 1, 0, Pieces::of({PieceKind::unit, s, j, {}, key, unit_text}));
        });
    }

    template <class K>
    void minutes_part(std::size_t q, const K& k)
    {
        half_forms(q, k);
        number_unit(q, "minutes", U'분', "분", k);
    }
    template <class K>
    void half_forms(std::size_t q, const K& k)
    {
        if (at(q) != U'반')
            return;
        // A bare 반 is offered even when 쯤 or 경 follows, as a shorter reading beside the longer
        // one.
        k(q + 1, 0, Pieces::of({PieceKind::half}));
        if (at(q + 1) == U'쯤' || at(q + 1) == U'경')
            k(q + 2, 0, Pieces::of({PieceKind::half_approx, q + 1, q + 2}));
    }
    template <class K>
    void seconds_part(std::size_t q, const K& k)
    {
        number_unit(q, "seconds", U'초', "초", k);
    }
    template <class K>
    void day_part_at(std::size_t q, const K& k)
    {
        PrefixWalk walk = word_table_prefix_walk(ko_day_part_words(), t_, q);
        // Each table entry that matches at q continues on its own with the weight from the table,
        // so a short and a long day part can both be tried.
        while (const auto match = word_table_prefix_next(walk))
            k(q + match->consumed, match->entry->weight, Pieces::of({PieceKind::day_part, q, q + match->consumed}));
    }

    // Native hours at q (and after a leading zero), each key followed by
    // `after` when it is given.
    template <class K>
    void native_hours(std::size_t q, bool with_unit, const K& k)
    {
        // Runs a second time from q + 1 when q holds a 0, so "03시" finds the key for 3.
        for (std::size_t s = q; s <= q + (at(q) == U'0' ? 1 : 0); ++s) {
            PrefixWalk walk = word_table_prefix_walk(ko_native_hours(), t_, s);
            while (const auto match = word_table_prefix_next(walk)) {
                const std::size_t e = s + match->consumed;
                // With a unit, a key that stops short of 시 is dropped: in "11시" a key "1" would be
                // followed by another 1. Colon times pass false and check for the colon later.
                if (with_unit && at(e) != U'시')
                    continue;
                k(with_unit ? e + 1 : e, match->entry->weight,
                  Pieces::of({PieceKind::hours_native, s, e, match->entry->spoken}));
            }
        }
    }
    // True for two digits from 13 to 19 or from 20 to 24. These hours are read as cardinals, and
    // other values are left to the native hours table or the zero forms.
    bool sino_hour(std::size_t q) const
    {
        const char32_t a = at(q);
        const char32_t b = at(q + 1);
        return (a == U'1' && b >= U'3' && b <= U'9') || (a == U'2' && b >= U'0' && b <= U'4');
    }

    template <class K>
    void hours(std::size_t q, const K& k)
    {
        if (sino_hour(q) && at(q + 2) == U'시')
            k(q + 3, 0, Pieces::of({PieceKind::hours_sino, q, q + 2}));
        if (at(q) == U'0' && at(q + 1) == U'시')
            k(q + 2, 0, Pieces::of({PieceKind::hours_zero}));
        if (at(q) == U'0' && at(q + 1) == U'0' && at(q + 2) == U'시')
            k(q + 3, 0, Pieces::of({PieceKind::hours_zero}));
        native_hours(q, true, k);
    }

    template <class K>
    void colon_hours(std::size_t q, const K& k)
    {
        native_hours(q, false, k);
        if (at(q) == U'0' && at(q + 1) == U'0')
            k(q + 2, 0, Pieces::of({PieceKind::hours_zero}));
        // This also matches the first digit of "00" or "05", but colon_field then finds a digit
        // where it needs a space or a colon, so that branch ends without a reading.
        if (at(q) == U'0')
            k(q + 1, 0, Pieces::of({PieceKind::hours_zero}));
        if (sino_hour(q))
            k(q + 2, 0, Pieces::of({PieceKind::hours_sino, q, q + 2}));
    }

    // A colon after the component and the field after it; a field of 00 is
    // left out, and the time may end at the colon.
    template <class N>
    auto colon_field(std::string_view key, std::string_view unit_text, const N& next)
    {
        // next is held by reference and must outlive the returned callable.
        return [this, key, unit_text, &next](std::size_t e, std::int64_t w, const Pieces& pieces) {
            const std::size_t last_c = ko_skip_space(t_, e);
            for (std::size_t c = e; c <= last_c && c < n_; ++c) {
                if (t_[c] != U':')
                    continue;
                const std::size_t last_m = ko_skip_space(t_, c + 1);
                for (std::size_t m = c + 1; m <= last_m; ++m) {
                    // "3:00" can thus end after the zeros with the hour alone.
                    if (at(m) == U'0' && at(m + 1) == U'0')
                        next(m + 2, w, pieces);
                    next(m, w, pieces);
                    // Shorter ranges are offered too: "3:30" gives ends after the colon, after "3"
                    // and after "30". A 00 also comes through here as its second 0, so "3:00:20"
                    // keeps a minutes field, without which ko_verbalize_time refuses hours with
                    // seconds.
                    digit_ends(m, [&](std::size_t s, std::size_t j) {
                        next(j, w, pieces.joined(Pieces::of({PieceKind::unit, s, j, {}, key, unit_text})));
                    });
                }
            }
        };
    }

    bool colon_follows(std::size_t q) const
    {
        // run_parser also calls the colon parsers at a day part, where there is no digit; they
        // stop here and are called again behind it.
        if (!is_ascii_digit(at(q)))
            return false;
        return at(ko_skip_space(t_, ko_digit_run_end(t_, q))) == U':';
    }

    template <class K>
    void colon_minutes(std::size_t q, const K& k)
    {
        if (colon_follows(q))
            colon_hours(q, colon_field("minutes", "분", k));
    }
    template <class K>
    void colon_seconds(std::size_t q, const K& k)
    {
        if (!colon_follows(q))
            return;
        // Needs a name because the minutes callable keeps a reference to it while colon_hours
        // runs.
        const auto seconds = colon_field("seconds", "초", k);
        colon_hours(q, colon_field("minutes", "분", seconds));
    }

    template <class K>
    void noon_midnight(std::size_t q, const K& k)
    {
        if (at(q) == U'정' && at(q + 1) == U'오')
            k(q + 2, 0, Pieces::of({PieceKind::noon}));
        if (at(q) == U'자' && at(q + 1) == U'정')
            k(q + 2, 0, Pieces::of({PieceKind::hours_zero}));
    }

    template <class K>
    void unit_forms(std::size_t q, const K& k)
    {
        enum class Class { word, hour, minute, second, none };
        Class c = Class::word;
        if (q < n_ && is_ascii_digit(t_[q])) {
            // The character after the digit run decides which component can come first, so parsers
            // that cannot match are skipped. word means there is no digit at q, and rules nothing
            // out.
            const char32_t after = at(ko_digit_run_end(t_, q));
            c = after == U'시' ? Class::hour : after == U'분' ? Class::minute : after == U'초' ? Class::second : Class::none;
        }
        if (c == Class::none)
            return;
        auto minutes = [self = this](std::size_t r, const auto& kk) { self->minutes_part(r, kk); };
        auto seconds = [self = this](std::size_t r, const auto& kk) { self->seconds_part(r, kk); };
        if (c == Class::word || c == Class::hour) {
            // The hour is offered alone, with minutes, and with minutes and seconds. Hours
            // followed directly by seconds are not joined, in line with ko_verbalize_time.
            hours(q, k);
            hours(q, then(minutes, k));
            const auto with_seconds = then(seconds, k);
            hours(q, then(minutes, with_seconds));
            if (c == Class::hour)
                return;
        }
        if (c == Class::word || c == Class::minute) {
            half_forms(q, k);
            number_unit(q, "minutes", U'분', "분", k);
            const auto with_seconds = then(seconds, k);
            half_forms(q, with_seconds);
            number_unit(q, "minutes", U'분', "분", with_seconds);
            if (c == Class::minute)
                return;
        }
        seconds_part(q, k);
    }

    Chars t_;
    std::size_t n_;
    KoPush& push_;
};

} // namespace

void ko_time_candidates(Chars text, std::size_t start, KoPush& push)
{
    TimeReader(text, push).run(start);
}

} // namespace tavro::normaliser::ko
