// Times: hours, minutes and seconds written with 時, 分 and 秒, 半, 頃 and
// 過ぎ, durations with 時間, clock times with colons (15:30:05), each
// after an optional word for the time of day (午後3時半).

#include "lang/common/reading_sink.h"
#include "lang/ja/number_words.h"
#include "lang/ja/tables.h"
#include "lang/ja/taggers/sentence_tagger.h"
#include "text/ascii_chars.h"

#include <algorithm>
#include <array>

namespace tavro::normaliser::ja {
namespace {

// One field of a time token. The positions index the sentence; in a decimal, int_end is the index
// of the point and the digits after it run from int_end + 1 to frac_end. The views own nothing, so
// their text must outlive the walk. Items are also built by position in braces, so the order of
// the fields matters.
struct TimeItem {
    enum class Form : unsigned char { number, decimal, text };
    Form form = Form::number;
    std::size_t int_begin = 0, int_end = 0, frac_end = 0; // number and decimal
    std::string_view text;
    std::string_view key;
    std::string_view suffix1;
    std::string_view suffix2;
    std::size_t end = 0;
};

// The deepest path is hours, minutes and seconds. The push in with checks no bound, so a grammar
// that nests deeper must raise this.
constexpr std::size_t most_items = 3;

bool in_time_word_start(char32_t c)
{
    // The binary search relies on the set being sorted.
    const auto& set = ja_time_word_start_chars();
    return std::binary_search(set.begin(), set.end(), c);
}

bool is_time_mark(char32_t c)
{
    return c == U'分' || c == U'時' || c == U'秒';
}

// Walks the time grammar depth-first from one start. items_ is the current path, shared by all the
// steps: with pushes an item, the steps inside it extend the path, and record offers the path as
// it stands, so each shorter time is offered as well as the longer ones built on it.
class TimeWalk {
public:
    TimeWalk(Chars chars, std::size_t start, ReadingSink& sink) : chars_(chars), start_(start), sink_(sink) {}

    void grammar(std::size_t q, std::string_view prefix)
    {
        // Resetting the prefix and the path lets one walk be run again for another time word.
        prefix_ = prefix;
        count_ = 0;
        numbers_before(q, U'時', [&](TimeItem h) {
            h.key = "hours";
            h.suffix1 = "時";
            after_hours(h);
            // The hour has already been read with plain 時; now the longer mark is tried from its
            // own end. 3時間半 gives 三時 ending at 2, then 三時間 ending at 3, and from there 半 as its
            // minutes.
            if (char_is(h.end, U'頃') || char_is(h.end, U'間')) {
                h.suffix1 = chars_[h.end] == U'頃' ? "時頃" : "時間";
                ++h.end;
                after_hours(h);
            }
        });
        minutes_at(q, true, [&](const TimeItem& m) { after_minutes(m); });
        if (!char_is(q, U'半'))
            seconds_at(q, [&](const TimeItem& s) { with(s, [&] { record(); }); });
    }

    // Reads hours, minutes and seconds through the number tables. 15:30:05 is recorded at 5, after
    // the minutes, and at 8, after the seconds. The hours end at the colon and are never recorded
    // alone, except in the ":00" case.
    void clock(std::size_t p)
    {
        prefix_ = {};
        count_ = 0;
        ja_table_number(chars_, p, ja_hour_table(), [&](std::string_view hours, std::size_t e) {
            if (!char_is(e, U':'))
                return;
            TimeItem h{TimeItem::Form::text, 0, 0, 0, hours, "hours", "時", "", e};
            // "3:00": the hour alone, as "三時".
            if (char_is(e + 1, U'0') && char_is(e + 2, U'0') &&
                !(e + 3 < chars_.size() && chars_[e + 3] >= U'0' && chars_[e + 3] <= U'9')) {
                // A copy is extended, so that h still ends at the colon for the minutes below.
                TimeItem whole = h;
                whole.end = e + 3;
                with(whole, [&] { record(); });
            }
            with(h, [&] {
                ja_table_number(chars_, e + 1, ja_minute_table(), [&](std::string_view minutes, std::size_t f) {
                    with({TimeItem::Form::text, 0, 0, 0, minutes, "minutes", "分", "", f}, [&] {
                        record();
                        if (!char_is(f, U':'))
                            return;
                        ja_table_number(chars_, f + 1, ja_second_table(), [&](std::string_view seconds, std::size_t g) {
                            with({TimeItem::Form::text, 0, 0, 0, seconds, "seconds", "秒", "", g}, [&] { record(); });
                        });
                    });
                });
            });
        });
    }

private:
    bool char_is(std::size_t q, char32_t c) const { return q < chars_.size() && chars_[q] == c; }

    template <class Next>
    void with(const TimeItem& item, Next&& next)
    {
        // The item is copied and popped again afterwards, so the caller may change its own item
        // and try the next alternative from the same path.
        items_[count_++] = item;
        next();
        --count_;
    }

    // N or N.M directly followed by the mark; the item ends after the mark.
    template <class Visit>
    void numbers_before(std::size_t q, char32_t mark, Visit&& visit) const
    {
        if (!ja_digit_at(chars_, q))
            return;
        // Only the whole digit run counts, with no shorter prefixes; 0 means it gives no usable
        // number.
        const std::size_t n = ja_whole_number_end(chars_, q);
        if (n == 0)
            return;
        if (char_is(n, mark))
            visit(TimeItem{TimeItem::Form::number, q, n, n, {}, {}, {}, {}, n + 1});
        // For 1.5時, n is 1 and m is 3, so the item ends at 4.
        if (char_is(n, U'.') && ja_digit_at(chars_, n + 1)) {
            const std::size_t m = ja_whole_number_end(chars_, n + 1);
            if (m != 0 && char_is(m, mark))
                visit(TimeItem{TimeItem::Form::decimal, q, n, m, {}, {}, {}, {}, m + 1});
        }
    }

    // Minutes: N分, N.M分, or 半 where the grammar allows it.
    template <class Visit>
    void minutes_at(std::size_t q, bool half_here, Visit&& visit) const
    {
        numbers_before(q, U'分', [&](TimeItem m) {
            m.key = "minutes";
            m.suffix1 = "分";
            visit(m);
        });
        // The value is empty and 半 stands in the suffix, so the field is written as 半 alone.
        if (half_here && char_is(q, U'半'))
            visit(TimeItem{TimeItem::Form::text, 0, 0, 0, "", "minutes", "半", "", q + 1});
    }

    template <class Visit>
    void seconds_at(std::size_t q, Visit&& visit) const
    {
        numbers_before(q, U'秒', [&](TimeItem s) {
            s.key = "seconds";
            s.suffix1 = "秒";
            visit(s);
        });
    }

    void after_hours(const TimeItem& h)
    {
        // 3時半 is recorded twice, as the hour ending at 2 and with the half ending at 3.
        with(h, [&] {
            record();
            minutes_at(h.end, true, [&](const TimeItem& m) { after_minutes(m); });
        });
    }

    // The minutes as they are, then with 過ぎ or else 頃 after them; each
    // reading alone and with seconds.
    void after_minutes(TimeItem m)
    {
        const auto with_seconds = [&](const TimeItem& minutes) {
            with(minutes, [&] {
                record();
                seconds_at(minutes.end, [&](const TimeItem& s) { with(s, [&] { record(); }); });
            });
        };
        with_seconds(m);
        // m is this call's own copy, so the longer mark can be added after the plain reading is
        // done. In 3時5分過ぎ the minutes end at 4, then at 6 with 過ぎ.
        if (ja_text_at(chars_, m.end, U"過ぎ")) {
            m.suffix2 = "過ぎ";
            m.end += 2;
            with_seconds(m);
        } else if (char_is(m.end, U'頃')) {
            m.suffix2 = "頃";
            m.end += 1;
            with_seconds(m);
        }
    }

    void record()
    {
        // The items follow one another, so the last one's end is the end of the reading; at least
        // one item must be on the path.
        const std::size_t end = items_[count_ - 1].end;
        // The builder reads the path when it runs, so it must run inside emit, before with pops
        // the item.
        if (end > start_)
            sink_.emit(end, ja_w_time, 0, [this] { return token_text(); });
    }

    void write_value(const TimeItem& item, std::string& out) const
    {
        switch (item.form) {
        case TimeItem::Form::number:
            ja_kanji_number(chars_.subspan(item.int_begin, item.int_end - item.int_begin), out);
            break;
        case TimeItem::Form::decimal:
            ja_kanji_number(chars_.subspan(item.int_begin, item.int_end - item.int_begin), out);
            out += "点";
            ja_kanji_number(chars_.subspan(item.int_end + 1, item.frac_end - item.int_end - 1), out);
            break;
        case TimeItem::Form::text:
            out += item.text;
            break;
        }
    }

    std::string token_text() const
    {
        std::string text = "time {";
        if (!prefix_.empty()) {
            // The word for the time of day goes into the field named suffix although it stands
            // before the time; a word with an empty spoken form writes no field.
            text += " suffix: \"";
            text += prefix_;
            text += '"';
        }
        for (std::size_t i = 0; i < count_; ++i) {
            text += ' ';
            text += items_[i].key;
            text += ": \"";
            write_value(items_[i], text);
            text += items_[i].suffix1;
            text += items_[i].suffix2;
            text += '"';
        }
        return text + " }";
    }

    Chars chars_;
    std::size_t start_;
    ReadingSink& sink_;
    std::string_view prefix_;
    // Only the first count_ items belong to the path; the slots after them may hold leftovers.
    std::array<TimeItem, most_items> items_{};
    std::size_t count_ = 0;
};

// Whether the digits at p lead to a time: the run must end in ":", 分, 時
// or 秒, or in a point, digits and one of the three.
bool digits_lead_to_time(Chars chars, std::size_t p)
{
    // No reading takes more than twelve digits before its mark.
    const std::size_t r = ja_run_end_within(chars, p, ja_most_digits);
    if (r >= chars.size())
        return false;
    // A colon counts only after the first run; after a point, one of the three marks must follow.
    // For 1.5時, r is 1 and s is 3.
    if (chars[r] == U':' || is_time_mark(chars[r]))
        return true;
    if (chars[r] != U'.' || !ja_digit_at(chars, r + 1))
        return false;
    const std::size_t s = ja_run_end_within(chars, r + 1, ja_most_digits);
    return s < chars.size() && is_time_mark(chars[s]);
}

} // namespace

void ja_time_read(const JaSentenceTagger&, Chars chars, std::size_t p, ReadingSink& sink)
{
    const char32_t c = chars[p];
    TimeWalk walk(chars, p, sink);
    if (is_ascii_digit(c)) {
        // This cheap look ahead turns away most plain numbers before the grammar and the tables
        // are tried.
        if (!digits_lead_to_time(chars, p))
            return;
        walk.grammar(p, {});
        walk.clock(p);
        return;
    }
    if (c != U'半' && !in_time_word_start(c))
        return;
    // Without a digit at p, only 半 can match here; the time words follow below.
    walk.grammar(p, {});
    PrefixWalk words = word_table_prefix_walk(ja_time_word_table(), chars, p);
    // Each time word that matches at p starts the grammar again after the word, with its spoken
    // form as the prefix. The walk's start stays at p, so the reading covers the word too.
    while (const auto match = word_table_prefix_next(words))
        walk.grammar(p + match.value().consumed, match.value().entry->spoken);
}

} // namespace tavro::normaliser::ja
