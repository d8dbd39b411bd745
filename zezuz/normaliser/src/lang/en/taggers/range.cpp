/*
 * Reads spans that are spoken as one unit, such as ranges, sums and approximations, from a single
 * start position. RangeTagger::propose first rules out most positions with a look at the first
 * character and a short window after it, then runs the Readings methods that fit. They collect
 * into one list, which propose filters by end and by quotability before adding the base weight. In
 * propose mode the candidates carry ends and costs but empty text, and render has the words made
 * for one candidate. The time and year helpers still work in text mode inside, since they
 * verbalise what they find.
 */
#include "lang/en/taggers/taggers.h"

#include "lang/en/number_words.h"
#include "lang/en/taggers/date.h"
#include "lang/en/taggers/time.h"
#include "lang/en/tagging_state.h"
#include "lang/en/verbalize/verbalizers.h"
#include "tag/fields.h"
#include "tag/token_text.h"
#include "text/ascii_chars.h"

#include <algorithm>

namespace tavro::normaliser::en {
namespace {

// Added to the cost of every reading that propose emits, so the costs inside Readings stay small
// and rank the range readings among themselves.
constexpr std::int64_t range_base_weight = 1100000;
// How far from the start propose looks for a hyphen, plus or "...". A first part so long that its
// joiner lies 48 or more characters on gets no reading.
constexpr std::size_t window_size = 48;
// A sum chain stops after this many terms: without a limit every term of a
// long "1 + 1 + ..." starts a chain to the end, and 16 KB of it took 13
// seconds and 500 MB.
constexpr std::size_t max_sum_terms = 32;

// One way to read one part of a span: its words, the position after it and its cost. terms counts
// the numbers joined so far and matters to sums_and_dots, which compares it with max_sum_terms.
struct Spoken {
    std::string words;
    std::size_t end;
    std::int64_t cost;
    std::size_t terms = 1;
};

// The spoken words of one time or date item's fields, or none.
std::optional<std::string> en_verbalize_class_token(std::string_view class_name, const std::string& fields)
{
    // The verbalizers take parsed fields, so the field text is wrapped as a token, "time { ... }
    // ", and parsed back. Anything but one token with one nested field of that name gives no
    // words.
    const auto items = parse_token_text(std::string(class_name) + " { " + fields + " } ");
    if (!items || items->size() != 1 || (*items)[0].size() != 1)
        return std::nullopt;
    const TokenField& field = (*items)[0][0];
    if (field.kind != TokenField::Kind::nested || field.key != class_name)
        return std::nullopt;
    return class_name == "time" ? en_verbalize_time(field.children) : en_verbalize_date(field.children);
}

// Time readings at pos with their spoken words, read in text mode.
std::vector<Spoken> time_words_at(Chars chars, std::size_t pos)
{
    std::vector<Spoken> out;
    // The words are built from the fields inside the callback, so the fields must be read in text
    // mode even while the caller is proposing.
    const ReadingModeScope text_mode(false, std::nullopt, 0);
    en_time_scan(chars, pos, [](std::size_t) { return true; }, [&](std::size_t end, const TimeParse& r) {
        if (auto words = en_verbalize_class_token("time", en_time_fields(chars, r)))
            out.push_back({std::move(*words), end, 0});
    });
    return out;
}

// Year readings of d digits at p (and a plural "s"), read by the date reader in text mode.
std::vector<Spoken> en_year_words_at(Chars chars, std::size_t p, std::size_t d)
{
    std::vector<Spoken> out;
    for (std::size_t i = 0; i < d; ++i)
        if (!is_ascii_digit(peek(chars, p + i)))
            return out;
    // For "1990s" with d = 4 this accepts the ends p + 4 and p + 5. Other ends are dropped, so a
    // longer date that begins with the same digits is not taken for a year.
    const auto year_end_ok = [&](std::size_t e) { return e == p + d || (peek(chars, p + d) == 's' && e == p + d + 1); };
    BestPerEnd<DateFound> found;
    {
        const ReadingModeScope text_mode(false, std::nullopt, 0);
        en_date_candidates(chars, p, year_end_ok, found);
    }
    for (const auto& r : found.entries)
        if (year_end_ok(r.end))
            if (auto words = en_verbalize_class_token("date", r.text))
                out.push_back({std::move(*words), r.end, r.cost});
    return out;
}

// Takes the whole number run at p; a shorter part of it is not tried. Empty when p holds no digit
// or the run has no cardinal words.
std::optional<Spoken> en_range_number_reading(Chars chars, std::size_t p)
{
    if (!is_ascii_digit(peek(chars, p)))
        return std::nullopt;
    const std::size_t end = number_run_end(chars, p);
    auto words = en_cardinal_words_with_and(ascii_text(chars, p, end));
    if (!words)
        return std::nullopt;
    return Spoken{std::move(words->words), end, words->cost};
}

// pos must not lie past the end of chars, or the search range would be reversed. propose calls
// this after finding a digit at pos, which ensures it.
bool window_holds(Chars chars, std::size_t pos, char32_t c)
{
    const auto last = chars.begin() + static_cast<std::ptrdiff_t>(std::min(chars.size(), pos + window_size));
    return std::find(chars.begin() + static_cast<std::ptrdiff_t>(pos), last, c) != last;
}

bool window_holds_dots(Chars chars, std::size_t pos)
{
    const std::size_t last = std::min(chars.size(), pos + window_size);
    // All three dots must fit in the window, so the last start tried is pos + 45.
    for (std::size_t i = pos; i + 3 <= last; ++i)
        if (text_at(chars, i, "..."))
            return true;
    return false;
}

// The starts after a hyphen at s: s + 1, and s + 2 after one space.
std::vector<std::size_t> after_hyphen(Chars chars, std::size_t s)
{
    std::vector<std::size_t> starts{s + 1};
    if (peek(chars, s + 1) == ' ')
        starts.push_back(s + 2);
    return starts;
}

// Gathers the readings of one start position in list. The mode is taken once, at construction, so
// the text-mode scopes opened by the helpers do not change whether words are stored.
class Readings {
public:
    explicit Readings(Chars chars) : chars_(chars), text_(!in_propose_mode()) {}

    // The words come as a callback so that propose mode skips joining strings. Ends and costs are
    // the same in both modes.
    void add(std::size_t end, std::int64_t cost, const std::function<std::string()>& spoken)
    {
        list.insert(static_cast<std::uint32_t>(end), cost, text_ ? spoken() : std::string(), {});
    }

    void time_ranges(std::size_t pos)
    {
        // A first scan just asks whether any time reading is followed by a hyphen, since
        // verbalising every reading is wasted work when none is.
        bool hyphen_follows = false;
        en_time_scan(chars_, pos, [](std::size_t) { return true; }, [&](std::size_t e, const TimeParse&) {
            const std::size_t s = peek(chars_, e) == ' ' ? e + 1 : e;
            hyphen_follows = hyphen_follows || peek(chars_, s) == '-';
        });
        if (!hyphen_follows)
            return;
        for (const Spoken& first : time_words_at(chars_, pos)) {
            // One space may stand before the hyphen. In "10:00 - 11:30" the first time ends at 5,
            // the hyphen is at 6, and the second time is tried from 7 and from 8.
            const std::size_t s = peek(chars_, first.end) == ' ' ? first.end + 1 : first.end;
            if (peek(chars_, s) != '-')
                continue;
            for (std::size_t t : after_hyphen(chars_, s))
                for (const Spoken& second : time_words_at(chars_, t))
                    add(second.end, 0, [&] { return first.words + " to " + second.words; });
        }
    }

    void year_ranges(std::size_t pos)
    {
        for (const Spoken& first : en_year_words_at(chars_, pos, 4)) {
            const std::size_t s = peek(chars_, first.end) == ' ' ? first.end + 1 : first.end;
            if (peek(chars_, s) != '-')
                continue;
            for (std::size_t t : after_hyphen(chars_, s)) {
                // In "1990-95" the first year ends at 4 and t is 5: four digits fail there, while
                // two digits end at 7. The same two digits are also offered below as a plain
                // cardinal with its own cost.
                for (std::size_t digits : {std::size_t{4}, std::size_t{2}})
                    for (const Spoken& second : en_year_words_at(chars_, t, digits))
                        add(second.end, first.cost + second.cost, [&] { return first.words + " to " + second.words; });
                if (t + 1 < chars_.size() && is_ascii_digit(chars_[t]) && is_ascii_digit(chars_[t + 1]))
                    if (auto two = en_cardinal_words_with_and(ascii_text(chars_, t, t + 2)))
                        add(t + 2, first.cost + two->cost, [&] { return first.words + " to " + two->words; });
            }
        }
    }

    void sums_and_dots(std::size_t pos)
    {
        const auto first = en_range_number_reading(chars_, pos);
        if (!first)
            return;
        // A chain keeps one joiner throughout, so "1+2 + 3" is read as far as "1+2". Each step
        // adds a reading, so "1+2+3" gives the ends 3 and 5, with the costs of the terms summed.
        for (std::string_view joiner : {std::string_view("+"), std::string_view(" + ")}) {
            std::vector<Spoken> stack{*first};
            while (!stack.empty()) {
                const Spoken item = std::move(stack.back());
                stack.pop_back();
                if (item.terms == max_sum_terms || !text_at(chars_, item.end, joiner))
                    continue;
                const auto next = en_range_number_reading(chars_, item.end + joiner.size());
                if (!next)
                    continue;
                Spoken chained{text_ ? item.words + " plus " + next->words : std::string(), next->end,
                               item.cost + next->cost, item.terms + 1};
                add(chained.end, chained.cost, [&] { return chained.words; });
                stack.push_back(std::move(chained));
            }
        }
        for (std::string_view joiner : {std::string_view("..."), std::string_view(" ... ")}) {
            if (!text_at(chars_, first->end, joiner))
                continue;
            if (const auto second = en_range_number_reading(chars_, first->end + joiner.size()))
                add(second->end, first->cost + second->cost, [&] { return first->words + " ... " + second->words; });
        }
    }

    void approximation(std::size_t pos)
    {
        for (const Spoken& t : time_words_at(chars_, pos + 1))
            add(t.end, 0, [&] { return "approximately " + t.words; });
        if (const auto number = en_range_number_reading(chars_, pos + 1))
            add(number->end, number->cost, [&] { return "approximately " + number->words; });
    }

    void mid(std::size_t pos)
    {
        // pos + 4 skips "mid-". In "mid-90s" two digits are found at 4, giving the ends 6 and 7,
        // the latter with the plural "s".
        for (std::size_t digits : {std::size_t{4}, std::size_t{2}})
            for (const Spoken& y : en_year_words_at(chars_, pos + 4, digits))
                add(y.end, y.cost, [&] { return "mid " + y.words; });
    }

    BestPerEnd<char> list;

private:
    Chars chars_;
    bool text_;
};

// A cheap test before the date reader is run: a hyphen, with or without one space before it, after
// four characters or after four and an "s". The digits themselves are checked later by
// en_year_words_at.
bool year_hyphen_at(Chars chars, std::size_t pos)
{
    if (pos + 4 >= chars.size())
        return false;
    const auto hyphen_after = [&](std::size_t t) { return peek(chars, peek(chars, t) == ' ' ? t + 1 : t) == '-'; };
    return hyphen_after(pos + 4) || (chars[pos + 4] == 's' && hyphen_after(pos + 5));
}

} // namespace

void RangeTagger::propose(Chars chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    const char32_t c = peek(chars, pos);
    const bool digit = is_ascii_digit(c);
    const bool hyphen = digit && window_holds(chars, pos, '-');
    // A digit needs a possible joiner in its window. Any other start must be "~" or the "m" of
    // "mid-".
    if (digit ? !hyphen && !window_holds(chars, pos, '+') && !window_holds_dots(chars, pos) : c != '~' && c != 'm')
        return;
    Readings readings(chars);
    if (hyphen)
        readings.time_ranges(pos);
    if (digit && year_hyphen_at(chars, pos))
        readings.year_ranges(pos);
    const std::size_t r = number_run_end(chars, pos);
    // These tests mirror the joiners in sums_and_dots. A joiner added there must be let through
    // here and by the window test above.
    if (digit && (peek(chars, r) == '+' || text_at(chars, r, " + ") || text_at(chars, r, "...") ||
                  text_at(chars, r, " ... ")))
        readings.sums_and_dots(pos);
    if (c == '~')
        readings.approximation(pos);
    if (text_at(chars, pos, "mid-"))
        readings.mid(pos);
    for (auto& reading : readings.list.entries) {
        // quotable is asked before name_field, whose result is unwrapped below without a check.
        if (!wanted_end_allows(reading.end) || !en_is_boundary(chars, reading.end) || !quotable(reading.text))
            continue;
        std::string text;
        if (!in_propose_mode())
            text = name_field(reading.text).value();
        out.push_back({std::move(text), reading.end, reading.cost + range_base_weight, 0});
    }
}

void RangeTagger::render(Chars chars, std::size_t start, SpanCandidate& candidate) const
{
    rebuild_span_text(*this, 0, chars, start, candidate);
}

} // namespace tavro::normaliser::en
