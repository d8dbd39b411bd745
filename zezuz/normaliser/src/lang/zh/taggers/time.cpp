// Times (mode 4): clock times (12:30, 12:30:05), hours, minutes and seconds
// with their unit words (3点15分, 15分钟, 两个小时), and the 差 forms that
// count short of the hour (3点差5分, 差3点5分, 5分差10秒); each with an am or
// pm marker after it or without.

#include "built_once.h"
#include "lang/zh/tables.h"
#include "lang/zh/taggers/date_reading.h"
#include "lang/zh/taggers/scan.h"
#include "lang/zh/taggers/search.h"
#include "text/ascii_chars.h"

#include <algorithm>
#include <array>

namespace tavro::normaliser::zh {
namespace {

const ZhNumberSlots& hour_slots()
{
    static const BuiltOnce<ZhNumberSlots> slots([] { return zh_build_number_slots(zh_hour_number_table(), true); });
    return slots.get();
}

const ZhNumberSlots& minute_words()
{
    static const BuiltOnce<ZhNumberSlots> slots([] { return zh_build_number_slots(zh_time_number_table(), true); });
    return slots.get();
}

// Seconds take the same numbers and words as minutes.
const ZhNumberSlots& second_words() { return minute_words(); }

// A unit as the text may write it, and the spelling the record keeps: 點 is matched as written but
// stored as 点.
struct UnitWord {
    std::u32string_view written;
    std::string_view canonical;
};

constexpr std::array<UnitWord, 10> hour_words{{{U"点", "点"},
                                                {U"點", "点"},
                                                {U"个点", "个点"},
                                                {U"個點", "個点"},
                                                {U"小时", "小时"},
                                                {U"小時", "小时"},
                                                {U"个小时", "个小时"},
                                                {U"個小時", "个小时"},
                                                {U"个钟头", "个钟头"},
                                                {U"個鐘頭", "个钟头"}}};
constexpr std::array<UnitWord, 4> minute_unit_words{{{U"分", "分"}, {U"刻", "刻"}, {U"分钟", "分钟"}, {U"刻钟", "刻钟"}}};
constexpr std::array<UnitWord, 3> second_unit_words{{{U"秒", "秒"}, {U"秒钟", "秒钟"}, {U"秒鐘", "秒钟"}}};

// Holds the first character of each hour, minute and second word above. A new unit word needs its
// first character here too, or hours with it are dropped before the words are compared.
constexpr std::u32string_view unit_start_chars = U"个個分刻小点秒點";

bool is_colon(ZhText text, std::size_t p) { return zh_at(text, p, U':') || zh_at(text, p, U'：'); }
bool at_unit_start(ZhText text, std::size_t p)
{
    return p < text.size() && unit_start_chars.find(text[p]) != std::u32string_view::npos;
}

struct Number {
    std::string_view word;
    std::size_t end;
};

// The one- and two-digit numbers at p that the slots have words for.
template <class F>
void each_time_number(ZhText text, std::size_t p, const ZhNumberSlots& slots, F&& f)
{
    // Offers both lengths, the shorter first: at 12点 the slots are asked for 1, ending before the
    // 2, and then for 12. The caller sorts out which fits by looking at what follows. A number the
    // slots have no word for is passed over.
    if (p >= text.size() || !is_ascii_digit(text[p]))
        return;
    const std::size_t d = text[p] - U'0';
    if (!slots.one(d).empty())
        f(Number{slots.one(d), p + 1});
    if (p + 1 < text.size() && is_ascii_digit(text[p + 1])) {
        const std::string_view two = slots.two(d, text[p + 1] - U'0');
        if (!two.empty())
            f(Number{two, p + 2});
    }
}

// Reports each word that matches and not just the longest: 分钟 gives 分 with one end and 分钟 with an
// end one further on, and both go on as separate readings.
template <std::size_t N, class F>
void each_time_unit(ZhText text, std::size_t p, const std::array<UnitWord, N>& words, F&& f)
{
    for (const UnitWord& w : words)
        if (zh_starts_with(text, p, w.written))
            f(w.canonical, p + w.written.size());
}

// Two of a duration's units is 两 ("两分钟", "两秒钟"), where a clock's
// minute stays 二 ("三点二分").
ZhTimeField field_of(const Number& n, ZhTimeUnit kind, std::string_view unit, std::size_t end)
{
    // Compares the canonical spelling, so 秒鐘 counts as 秒钟 here. Hour units are not in the list and
    // keep the word their number came with.
    const bool duration = unit == "分钟" || unit == "刻钟" || unit == "秒钟";
    return {duration && n.word == "二" ? std::string_view("两") : n.word, kind, unit, static_cast<std::uint32_t>(end)};
}

// Every second part at p: a number and a second word.
template <class F>
void each_second(ZhText text, std::size_t p, F&& f)
{
    each_time_number(text, p, second_words(), [&](const Number& s) {
        each_time_unit(text, s.end, second_unit_words, [&](std::string_view unit, std::size_t end) {
            f(field_of(s, ZhTimeUnit::seconds, unit, end));
        });
    });
}

// Every minute part at p, only where a unit may start after the number.
template <class F>
void each_minute(ZhText text, std::size_t p, bool needs_unit_start, F&& f)
{
    each_time_number(text, p, minute_words(), [&](const Number& m) {
        // Saves the comparison with each unit word; it rejects nothing that the words themselves
        // would accept, which is why callers may turn it off.
        if (needs_unit_start && !at_unit_start(text, m.end))
            return;
        each_time_unit(text, m.end, minute_unit_words, [&](std::string_view unit, std::size_t end) {
            f(field_of(m, ZhTimeUnit::minutes, unit, end));
        });
    });
}

template <class F>
void each_hour(ZhText text, std::size_t p, F&& f)
{
    each_time_number(text, p, hour_slots(), [&](const Number& h) {
        if (!at_unit_start(text, h.end))
            return;
        each_time_unit(text, h.end, hour_words, [&](std::string_view unit, std::size_t end) {
            f(field_of(h, ZhTimeUnit::hours, unit, end));
        });
    });
}

ZhTimeRecord unit_fields(ZhTimeField a, ZhTimeField b = {}, ZhTimeField c = {})
{
    ZhTimeRecord r;
    r.shape = ZhTimeShape::unit_fields;
    r.fields[0] = a;
    r.fields[1] = b;
    r.fields[2] = c;
    // The end of the record is that of its last set field. This relies on an omitted argument
    // having the kind none.
    r.end = (c.kind != ZhTimeUnit::none ? c : b.kind != ZhTimeUnit::none ? b : a).end;
    return r;
}

// Gives p itself when no 差 stands there, so the distance from p is the number of 差.
std::size_t cha_run_end(ZhText text, std::size_t p)
{
    while (p < text.size() && text[p] == U'差')
        ++p;
    return p;
}

// Emits the time with each am or pm marker that follows it, and without.
void zh_time_suffix_continue(ZhCandidateSink& sink, const ZhTimeRecord& record)
{
    const ZhText text = sink.text();
    const std::size_t e = record.end;
    // Only these characters are looked up as the start of a marker, the space included. A marker
    // in the tables that begins with another one would not be tried.
    if (e < text.size() && std::u32string_view(U"APap ").find(text[e]) != std::u32string_view::npos) {
        for (const WordTable* markers : {&zh_am_table(), &zh_pm_table()}) {
            PrefixWalk walk = word_table_prefix_walk(*markers, text, e);
            while (const std::optional<PrefixMatch> match = word_table_prefix_next(walk)) {
                // Each marker works on its own copy, so the plain record emitted last keeps its
                // end and has no suffix.
                ZhTimeRecord with = record;
                with.suffix = match->entry->spoken;
                with.end = static_cast<std::uint32_t>(e + match->consumed);
                sink.emit_record(with.end, 0, ZhRenderRecord(with));
            }
        }
    }
    sink.emit_record(e, 0, ZhRenderRecord(record));
}

} // namespace

// Tries the shapes in turn: clock times, times with unit words, then the 差 forms. They all go out
// with offset 0 and the same rank, so when two readings share an end the one emitted first is
// kept. Changing the order of the blocks can therefore change what is spoken.
void zh_read_times(ZhCandidateSink& sink)
{
    const ZhText text = sink.text();
    const std::size_t start = sink.start();
    const bool digit_start = is_ascii_digit(text[start]);
    if (digit_start) {
        // A quick way out for most numbers: the character after the whole digit run must be one
        // that can go on a time. Digits that run to the end of the text are no time either.
        const std::size_t run = zh_digit_run_end(text, start);
        if (run >= text.size() || zh_time_after_digits.find(text[run]) == std::u32string_view::npos)
            return;
    } else if (text[start] != U'差') {
        return;
    }
    auto emit = [&](const ZhTimeRecord& r) { zh_time_suffix_continue(sink, r); };

    // The hour has one or two digits, so the colon of 3:05 is at start + 1 and that of 12:30 at
    // start + 2.
    if (digit_start && (is_colon(text, start + 1) || is_colon(text, start + 2))) {
        each_time_number(text, start, hour_slots(), [&](const Number& h) {
            // Drops the half-read hour: in 12:30 the hour 1 is followed by 2 and not by a colon,
            // so only 12 goes on.
            if (!is_colon(text, h.end))
                return;
            each_time_number(text, h.end + 1, minute_words(), [&](const Number& m) {
                ZhTimeRecord r;
                r.shape = ZhTimeShape::clock;
                // Clock fields get a number only. Their place gives their meaning: 0 for hours, 1
                // for minutes, 2 for seconds.
                r.fields[0].number = h.word;
                r.fields[1].number = m.word;
                // 12:30:05 is offered with its seconds, and 12:30 on its own as well, with an
                // earlier end.
                if (is_colon(text, m.end) && m.end + 1 < text.size() && is_ascii_digit(text[m.end + 1]))
                    each_time_number(text, m.end + 1, second_words(), [&](const Number& s) {
                        ZhTimeRecord with = r;
                        with.fields[2].number = s.word;
                        with.end = static_cast<std::uint32_t>(s.end);
                        emit(with);
                    });
                r.end = static_cast<std::uint32_t>(m.end);
                emit(r);
            });
        });
    }
    if (digit_start) {
        // Each level also emits what it has so far: 3点15分20秒 gives the whole time, then 3点15分,
        // then 3点. Seconds may also follow the hour directly.
        each_hour(text, start, [&](const ZhTimeField& hour) {
            each_minute(text, hour.end, true, [&](const ZhTimeField& minute) {
                each_second(text, minute.end, [&](const ZhTimeField& second) { emit(unit_fields(hour, minute, second)); });
                emit(unit_fields(hour, minute));
            });
            each_second(text, hour.end, [&](const ZhTimeField& second) { emit(unit_fields(hour, second)); });
            emit(unit_fields(hour));
        });
        each_minute(text, start, false, [&](const ZhTimeField& minute) {
            each_second(text, minute.end, [&](const ZhTimeField& second) { emit(unit_fields(minute, second)); });
            emit(unit_fields(minute));
        });
        each_second(text, start, [&](const ZhTimeField& second) { emit(unit_fields(second)); });
    }

    // Six characters are enough to meet the first 差 of a form that has one. The longest start
    // before it is two digits and a three-character hour word: in 12个小时差5分 the 差 is at start + 5,
    // the last place in the window. A longer hour word would need a wider one.
    const std::size_t window = std::min(text.size(), start + 6);
    if (std::find(text.begin() + static_cast<std::ptrdiff_t>(start), text.begin() + static_cast<std::ptrdiff_t>(window),
                  U'差') == text.begin() + static_cast<std::ptrdiff_t>(window))
        return;
    const std::size_t a_end = cha_run_end(text, start);
    // Covers 差 before the hour, after it or on both sides. 差3点5分 gives a = 1 and b = 0, 3点差5分
    // gives a = 0 and b = 1. With no 差 at either place the time was already emitted above, so it
    // is left out here.
    each_hour(text, a_end, [&](const ZhTimeField& hour) {
        const std::size_t b_end = cha_run_end(text, hour.end);
        const auto a = static_cast<std::uint32_t>(a_end - start);
        const auto b = static_cast<std::uint32_t>(b_end - hour.end);
        // A time is spoken with at most one 差 on each side of its hour; a
        // reading of more could not be spoken and would leave its whole
        // sentence as written.
        if (a + b == 0 || a > 1 || b > 1)
            return;
        auto counted = [&](ZhTimeField second_part, ZhTimeField third_part) {
            ZhTimeRecord r;
            r.shape = ZhTimeShape::cha_counted;
            r.cha_before = a;
            r.cha_after = b;
            r.fields[0] = hour;
            r.fields[1] = second_part;
            r.fields[2] = third_part;
            // The third part is empty when only minutes or only seconds are counted; the end then
            // comes from the second part.
            r.end = (third_part.kind != ZhTimeUnit::none ? third_part : second_part).end;
            emit(r);
        };
        // Minutes go out alone and again with the seconds after them: 3点差5分10秒 gives a reading
        // that ends at 分 and one that ends at 秒.
        each_minute(text, b_end, false, [&](const ZhTimeField& minute) {
            counted(minute, {});
            each_second(text, minute.end, [&](const ZhTimeField& second) { counted(minute, second); });
        });
        each_second(text, b_end, [&](const ZhTimeField& second) { counted(second, {}); });
    });
    // The last form begins with its minutes, so a text that starts with 差 cannot have it.
    if (!digit_start)
        return;
    each_minute(text, start, false, [&](const ZhTimeField& minute) {
        if (!zh_at(text, minute.end, U'差'))
            return;
        // Steps over exactly one 差: in 5分差10秒 the minute ends at offset 2 and the seconds are read
        // from offset 3. With a second 差 no digit stands there and nothing is emitted.
        each_second(text, minute.end + 1, [&](const ZhTimeField& second) {
            ZhTimeRecord r;
            r.shape = ZhTimeShape::cha_between;
            r.fields[0] = minute;
            r.fields[1] = second;
            r.end = second.end;
            emit(r);
        });
    });
}

} // namespace tavro::normaliser::zh
