#include "lang/common/scores_ranges.h"

#include "lang/common/char_scan.h"
#include "text/unicode_classes.h"

#include <algorithm>
#include <vector>

namespace tavro::normaliser {
namespace {

// Words looked at before a pair for a result or range word, and after it
// for a result word ("3:1 gewonnen").
constexpr std::size_t words_before = 6;
constexpr std::size_t words_after = 2;
// Longer numbers are telephone numbers or codes, but for a range of years.
constexpr std::size_t longest_range_number = 3;
constexpr std::size_t longest_score_number = 2;
constexpr std::size_t longest_counted_number = 7;
constexpr unsigned first_year = 1000;
constexpr unsigned last_year = 2100;

bool ascii_digit(char32_t c)
{
    return c >= U'0' && c <= U'9';
}

// A letter, or a virama or nukta of the Indic scripts from Devanagari to
// Malayalam, which sit inside words ("स्कोर") without being letters.
bool word_char(char32_t c)
{
    return is_alphabetic(c) || (c >= 0x0900 && c < 0x0D80 && ((c & 0x7F) == 0x4D || (c & 0x7F) == 0x3C));
}

struct Word {
    std::size_t start;
    std::size_t end;
};

// The runs of word characters and of other characters in one text, and its
// sentence stops, found once: a pass that asks for the words around each of
// its pairs then jumps over a gap or a word at once. Walking them, a text of
// pairs without a word cost the square of its length.
class WordRuns {
public:
    explicit WordRuns(std::span<const char32_t> chars) : chars_(chars) {}

    std::span<const char32_t> chars() const { return chars_; }
    // The start of the run that holds the character before pos.
    std::size_t run_start(std::size_t pos) const
    {
        build();
        return run_start_[pos];
    }
    // The end of the run that holds the character at pos.
    std::size_t run_end(std::size_t pos) const
    {
        build();
        return run_end_[pos];
    }
    bool word_at(std::size_t index) const { return word_char(chars_[index]); }
    // Whether a full stop, "!" or "?" stands between from and to.
    bool stops_between(std::size_t from, std::size_t to) const
    {
        if (stops_before_.empty()) {
            stops_before_.assign(chars_.size() + 1, 0);
            for (std::size_t k = 0; k < chars_.size(); ++k) {
                const char32_t c = chars_[k];
                stops_before_[k + 1] = stops_before_[k] + (c == U'.' || c == U'!' || c == U'?' ? 1 : 0);
            }
        }
        return stops_before_[to] > stops_before_[from];
    }

private:
    void build() const
    {
        if (!run_start_.empty())
            return;
        const std::size_t n = chars_.size();
        run_start_.assign(n + 1, 0);
        run_end_.assign(n + 1, n);
        for (std::size_t pos = 2; pos <= n; ++pos)
            run_start_[pos] = word_at(pos - 2) == word_at(pos - 1) ? run_start_[pos - 1] : pos - 1;
        for (std::size_t pos = n - (n > 0 ? 1 : 0); pos-- > 0;)
            run_end_[pos] = word_at(pos + 1) == word_at(pos) ? run_end_[pos + 1] : pos + 1;
    }

    std::span<const char32_t> chars_;
    mutable std::vector<std::size_t> run_start_;
    mutable std::vector<std::size_t> run_end_;
    mutable std::vector<std::size_t> stops_before_;
};

// The words (runs of letters) before pos, nearest first, at most count.
template <class Each>
void each_word_before(const WordRuns& runs, std::size_t pos, std::size_t count, const Each& each)
{
    std::size_t at = pos;
    while (count > 0 && at > 0) {
        if (!runs.word_at(at - 1))
            at = runs.run_start(at);
        if (at == 0)
            return;
        const std::size_t end = at;
        at = runs.run_start(at);
        if (each(Word{at, end}))
            return;
        --count;
    }
}

template <class Each>
void each_word_after(const WordRuns& runs, std::size_t pos, std::size_t count, const Each& each)
{
    const std::size_t n = runs.chars().size();
    std::size_t at = pos;
    while (count > 0 && at < n) {
        if (!runs.word_at(at))
            at = runs.run_end(at);
        if (at == n)
            return;
        const std::size_t start = at;
        at = runs.run_end(at);
        if (each(Word{start, at}))
            return;
        --count;
    }
}

bool begins_with_lowered(std::span<const char32_t> chars, Word word, std::u32string_view beginning, bool whole)
{
    const std::size_t length = word.end - word.start;
    if (length < beginning.size() || (whole && length != beginning.size()))
        return false;
    for (std::size_t i = 0; i < beginning.size(); ++i)
        if (lowercase_of(chars[word.start + i]).value_or(chars[word.start + i]) != beginning[i])
            return false;
    return true;
}

bool any_word(std::span<const char32_t> chars, Word word, std::span<const std::u32string_view> list, bool whole)
{
    if (word.end == word.start)
        return std::any_of(list.begin(), list.end(), [&](std::u32string_view entry) { return begins_with_lowered(chars, word, entry, whole); });
    // Most entries differ in their first letter: lowered once, not for each.
    const char32_t first = lowercase_of(chars[word.start]).value_or(chars[word.start]);
    for (std::u32string_view entry : list)
        if ((entry.empty() || entry.front() == first) && begins_with_lowered(chars, word, entry, whole))
            return true;
    return false;
}

// Whether a time word stands right before or after the pair ("um 15:30 Uhr").
bool time_context(const WordRuns& runs, std::size_t start, std::size_t end, const ScoreAndRangeWords& words)
{
    const std::span<const char32_t> chars = runs.chars();
    bool time = false;
    each_word_before(runs, start, 1, [&](Word w) { return time = any_word(chars, w, words.time_words_before, true); });
    if (!time)
        each_word_after(runs, end, 1, [&](Word w) { return time = any_word(chars, w, words.time_words_after, true); });
    return time;
}

bool result_context(const WordRuns& runs, std::size_t start, std::size_t end,
                    const ScoreAndRangeWords& words)
{
    const std::span<const char32_t> chars = runs.chars();
    if (time_context(runs, start, end, words))
        return false;
    bool found = false;
    const auto check = [&](Word w) {
        return found = any_word(chars, w, words.score_words, false) && !any_word(chars, w, words.not_score_words, false);
    };
    each_word_before(runs, start, words_before, check);
    if (!found)
        each_word_after(runs, end, words_after, check);
    return found;
}

bool range_context(const WordRuns& runs, std::size_t start, std::size_t end,
                   const ScoreAndRangeWords& words)
{
    const std::span<const char32_t> chars = runs.chars();
    // What the range counts follows it: a word or a unit sign.
    std::size_t next = end;
    while (next < chars.size() && (chars[next] == U' ' || chars[next] == U'\u00A0'))
        ++next;
    if (next < chars.size() && (is_alphabetic(chars[next]) || std::u32string_view(U"%€$£°‰").find(chars[next]) !=
                                                                   std::u32string_view::npos))
        return true;
    bool found = false;
    each_word_before(runs, start, 1, [&](Word w) {
        found = any_word(chars, w, words.range_words, true) || any_word(chars, w, words.counted_before, false);
        for (const RangeOpener& opener : words.range_openers)
            found = found || begins_with_lowered(chars, w, opener.word, true);
        return found;
    });
    return found;
}

// The value of a run of ASCII digits, none with a leading zero unless it is
// "0" alone.
std::optional<unsigned> plain_number(std::span<const char32_t> chars, std::size_t start, std::size_t end)
{
    if (end == start || (chars[start] == U'0' && end - start > 1))
        return std::nullopt;
    unsigned value = 0;
    for (std::size_t i = start; i < end; ++i)
        value = value * 10 + static_cast<unsigned>(chars[i] - U'0');
    return value;
}

// Whether two numbers of the given digit counts may be the ends of a range.
bool range_ends(unsigned first, unsigned second, std::size_t first_digits, std::size_t second_digits,
                const ScoreAndRangeWords& words)
{
    if (first >= second)
        return false;
    const std::size_t longest = words.thousands_ranges ? longest_counted_number : longest_range_number;
    if (first_digits <= longest && second_digits <= longest)
        return true;
    return first >= first_year && second <= last_year;
}

// The separator and the two digits of minutes at at: "09:05" keeps the
// zero of its minutes, "9 h 5" reads as the language says it; minutes 00
// are left out, with the separator's trailing blank, where the language
// says so.
void write_minutes(std::span<const char32_t> chars, std::size_t at, const ScoreAndRangeWords& words, CodePoints& out)
{
    std::u32string_view separator = words.clock_separator;
    const bool colon = separator == U":";
    if (chars[at] == U'0' && chars[at + 1] == U'0' && !words.clock_zero_minutes) {
        while (!separator.empty() && separator.back() == U' ')
            separator.remove_suffix(1);
        out.insert(out.end(), separator.begin(), separator.end());
        return;
    }
    out.insert(out.end(), separator.begin(), separator.end());
    out.insert(out.end(), chars.begin() + static_cast<std::ptrdiff_t>(at + (chars[at] == U'0' && !colon ? 1 : 0)),
               chars.begin() + static_cast<std::ptrdiff_t>(at + 2));
}

// "1400 h" after a time word as "14:00" (or the language's own form).
std::optional<CodePoints> write_clock_digits(std::span<const char32_t> chars, const ScoreAndRangeWords& words)
{
    const WordRuns runs(chars);
    std::optional<CodePoints> out;
    if (words.clock_separator.empty())
        return out;
    std::size_t copied = 0;
    for (std::size_t a = next_ascii_digit(chars, 0); a < chars.size(); a = next_ascii_digit(chars, a + 1)) {
        if (a > 0 && (ascii_digit(chars[a - 1]) || is_alphabetic(chars[a - 1]) ||
                      std::u32string_view(U".,:-/").find(chars[a - 1]) != std::u32string_view::npos))
            continue;
        std::size_t b = a;
        while (b < chars.size() && ascii_digit(chars[b]))
            ++b;
        const std::size_t digits = b - a;
        const std::size_t from = a;
        a = b;
        // "18:30" where the language writes "18 h 30", unless a word of
        // results makes it a score.
        if (words.clock_separator != U":" && digits <= 2 && b + 3 <= chars.size() && chars[b] == U':' &&
            ascii_digit(chars[b + 1]) && ascii_digit(chars[b + 2]) &&
            (b + 3 == chars.size() || (!ascii_digit(chars[b + 3]) && chars[b + 3] != U':')) &&
            !result_context(runs, from, b + 3, words)) {
            const unsigned hours = digits == 1 ? static_cast<unsigned>(chars[from] - U'0')
                                               : static_cast<unsigned>((chars[from] - U'0') * 10 + (chars[from + 1] - U'0'));
            if (hours <= 23 && chars[b + 1] <= U'5') {
                if (!out)
                    out.emplace();
                out->insert(out->end(), chars.begin() + static_cast<std::ptrdiff_t>(copied),
                            chars.begin() + static_cast<std::ptrdiff_t>(from));
                out->insert(out->end(), chars.begin() + static_cast<std::ptrdiff_t>(from + (digits == 2 && hours < 10 ? 1 : 0)),
                            chars.begin() + static_cast<std::ptrdiff_t>(b));
                write_minutes(chars, b + 1, words, *out);
                copied = b + 3;
                a = b + 2;
            }
            continue;
        }
        // "9 h 05" and "14 h 00" as the language says them: the minutes
        // without their zero, none at all at 00.
        const std::u32string_view separator = words.clock_separator;
        if (separator != U":" && digits == 2 && chars[from] == U'0' && from > separator.size() &&
            std::equal(separator.begin(), separator.end(), chars.begin() + static_cast<std::ptrdiff_t>(from - separator.size())) &&
            ascii_digit(chars[from - separator.size() - 1]) && (b == chars.size() || !is_alphabetic(chars[b]))) {
            const bool zero = chars[from + 1] == U'0' && !words.clock_zero_minutes;
            std::size_t keep = from;
            while (zero && keep > 0 && chars[keep - 1] == U' ')
                --keep;
            if (!out)
                out.emplace();
            out->insert(out->end(), chars.begin() + static_cast<std::ptrdiff_t>(copied),
                        chars.begin() + static_cast<std::ptrdiff_t>(keep));
            copied = zero ? b : from + 1;
            continue;
        }
        if (digits != 4)
            continue;
        const unsigned hours = static_cast<unsigned>((chars[from] - U'0') * 10 + (chars[from + 1] - U'0'));
        const unsigned minutes = static_cast<unsigned>((chars[from + 2] - U'0') * 10 + (chars[from + 3] - U'0'));
        if (hours > 23 || minutes > 59)
            continue;
        std::size_t w = b;
        if (w < chars.size() && (chars[w] == U' ' || chars[w] == U'\u00A0'))
            ++w;
        std::size_t e = w;
        while (e < chars.size() && is_alphabetic(chars[e]))
            ++e;
        if (e == w || (w == b && e - w > 3))
            continue;
        const Word unit{w, e};
        if (!any_word(chars, unit, words.time_words_after, true) && !begins_with_lowered(chars, unit, U"hrs", true))
            continue;
        bool after_time_word = false;
        each_word_before(runs, from, 1, [&](Word before) {
            return after_time_word = any_word(chars, before, words.time_words_before, true);
        });
        if (!after_time_word)
            continue;
        if (!out)
            out.emplace();
        out->insert(out->end(), chars.begin() + static_cast<std::ptrdiff_t>(copied),
                    chars.begin() + static_cast<std::ptrdiff_t>(from));
        // "09:30" keeps its zero, "9 h 30" has none.
        const bool colon = words.clock_separator == U":";
        out->insert(out->end(), chars.begin() + static_cast<std::ptrdiff_t>(from + (hours < 10 && !colon ? 1 : 0)),
                    chars.begin() + static_cast<std::ptrdiff_t>(from + 2));
        write_minutes(chars, from + 2, words, *out);
        out->insert(out->end(), words.clock_unit.begin(), words.clock_unit.end());
        copied = e;
        a = e;
    }
    if (out)
        out->insert(out->end(), chars.begin() + static_cast<std::ptrdiff_t>(copied), chars.end());
    return out;
}

// The text up to the sign at i copied to out, then joiner in its place.
void put_joiner(std::span<const char32_t> chars, std::size_t i, std::u32string_view joiner, std::size_t& copied,
                std::optional<CodePoints>& out)
{
    if (!out)
        out.emplace();
    out->insert(out->end(), chars.begin() + static_cast<std::ptrdiff_t>(copied),
                chars.begin() + static_cast<std::ptrdiff_t>(i));
    out->insert(out->end(), joiner.begin(), joiner.end());
    copied = i + 1;
}

char32_t ascii_capital(char32_t c)
{
    return c >= U'a' && c <= U'z' ? c - U'a' + U'A' : c;
}

void copy_span(std::span<const char32_t> chars, std::size_t from, std::size_t to, CodePoints& out)
{
    out.insert(out.end(), chars.begin() + static_cast<std::ptrdiff_t>(from), chars.begin() + static_cast<std::ptrdiff_t>(to));
}

// The range whose first number starts at a and whose sign stands at i,
// joined as the word before it wants: the between word's joiner, an
// opener's joiner (and its spoken word in its place), or the range joiner
// with the language's opening word said before the first number.
void put_range(const WordRuns& runs, std::size_t a, std::size_t i, const ScoreAndRangeWords& words,
               std::size_t& copied, std::optional<CodePoints>& out)
{
    const std::span<const char32_t> chars = runs.chars();
    std::optional<Word> before;
    each_word_before(runs, a, 1, [&](Word w) {
        before = w;
        return true;
    });
    if (before && !words.between_word.empty() && begins_with_lowered(chars, *before, words.between_word, true)) {
        put_joiner(chars, i, words.between_joiner, copied, out);
        return;
    }
    // Only blanks between the word and the number, or punctuation that
    // ends a sentence before it.
    const std::size_t gap = before ? before->end : 0;
    bool adjacent = before.has_value();
    for (std::size_t k = gap; adjacent && k < a; ++k)
        adjacent = chars[k] == U' ' || chars[k] == U'\u00A0';
    const bool sentence_start = !before || runs.stops_between(gap, a);
    if (adjacent)
        for (const RangeOpener& opener : words.range_openers) {
            if (!begins_with_lowered(chars, *before, opener.word, true))
                continue;
            if (opener.said.empty() || before->start < copied) {
                put_joiner(chars, i, opener.joiner, copied, out);
                return;
            }
            if (!out)
                out.emplace();
            copy_span(chars, copied, before->start, *out);
            // A capitalised word's stand-in keeps its capital ("Nel" is "Dal").
            const char32_t initial = chars[before->start];
            out->push_back(lowercase_of(initial).value_or(initial) != initial ? ascii_capital(opener.said.front())
                                                                               : opener.said.front());
            out->insert(out->end(), opener.said.begin() + 1, opener.said.end());
            copy_span(chars, before->end, i, *out);
            out->insert(out->end(), opener.joiner.begin(), opener.joiner.end());
            copied = i + 1;
            return;
        }
    if (!out)
        out.emplace();
    copy_span(chars, copied, a, *out);
    if (!words.range_opener.empty()) {
        // An ASCII opening word takes a capital where a sentence begins.
        const char32_t first = words.range_opener.front();
        out->push_back(sentence_start ? ascii_capital(first) : first);
        out->insert(out->end(), words.range_opener.begin() + 1, words.range_opener.end());
    }
    copy_span(chars, a, i, *out);
    out->insert(out->end(), words.range_joiner.begin(), words.range_joiner.end());
    copied = i + 1;
}

// A number with at most one or two decimals after a point or comma, from
// start: its end and its value in hundredths; none for anything else.
struct DecimalEnd {
    std::size_t end;
    unsigned hundredths;
    bool decimal;
};
std::optional<DecimalEnd> decimal_after(std::span<const char32_t> chars, std::size_t start)
{
    std::size_t b = start;
    while (b < chars.size() && ascii_digit(chars[b]))
        ++b;
    const std::optional<unsigned> whole = b - start <= longest_range_number ? plain_number(chars, start, b) : std::nullopt;
    if (!whole)
        return std::nullopt;
    if (b + 1 >= chars.size() || (chars[b] != U'.' && chars[b] != U',') || !ascii_digit(chars[b + 1]))
        return DecimalEnd{b, *whole * 100, false};
    std::size_t e = b + 1;
    while (e < chars.size() && ascii_digit(chars[e]))
        ++e;
    if (e - b - 1 > 2)
        return std::nullopt;
    const unsigned tenths = static_cast<unsigned>(chars[b + 1] - U'0');
    const unsigned hundredths = e - b - 1 == 2 ? static_cast<unsigned>(chars[b + 2] - U'0') : 0;
    return DecimalEnd{e, *whole * 100 + tenths * 10 + hundredths, true};
}

// "1,5-2,5 kg": a range whose ends hold a decimal, before what it counts or
// after a range word; the sign's place, or none.
bool decimal_range_at(const WordRuns& runs, std::size_t i, const ScoreAndRangeWords& words)
{
    const std::span<const char32_t> chars = runs.chars();
    if (words.range_joiner.empty() || (chars[i] != U'-' && chars[i] != U'\u2013') || i == 0)
        return false;
    // The first number: back over its digits, a mark and its whole part.
    std::size_t a = i;
    while (a > 0 && ascii_digit(chars[a - 1]))
        --a;
    if (a == i)
        return false;
    if (a > 1 && (chars[a - 1] == U'.' || chars[a - 1] == U',') && ascii_digit(chars[a - 2])) {
        --a;
        while (a > 0 && ascii_digit(chars[a - 1]))
            --a;
    }
    if (a > 0 && (is_alphabetic(chars[a - 1]) || std::u32string_view(U".,:-/\u2013+").find(chars[a - 1]) !=
                                                      std::u32string_view::npos))
        return false;
    const auto first = decimal_after(chars, a);
    const auto second = decimal_after(chars, i + 1);
    if (!first || first->end != i || !second || (!first->decimal && !second->decimal))
        return false;
    const std::size_t b = second->end;
    if (b < chars.size() && (std::u32string_view(U"-:/\u2013").find(chars[b]) != std::u32string_view::npos ||
                             ((chars[b] == U'.' || chars[b] == U',') && b + 1 < chars.size() && ascii_digit(chars[b + 1]))))
        return false;
    return first->hundredths < second->hundredths && range_context(runs, a, b, words);
}

std::optional<CodePoints> join_pairs(std::span<const char32_t> chars, const ScoreAndRangeWords& words)
{
    const WordRuns runs(chars);
    std::optional<CodePoints> out;
    std::size_t copied = 0;
    // Only a hyphen, an en dash or a colon joins a pair.
    const auto joining_sign = [](char32_t c) { return (c == U'-') | (c == U'\u2013') | (c == U':'); };
    for (std::size_t i = next_char_of(chars, 0, joining_sign); i < chars.size();
         i = next_char_of(chars, i + 1, joining_sign)) {
        const char32_t sign = chars[i];
        if (decimal_range_at(runs, i, words)) {
            std::size_t a = i;
            while (a > 0 && (ascii_digit(chars[a - 1]) || chars[a - 1] == U'.' || chars[a - 1] == U','))
                --a;
            put_range(runs, a, i, words, copied, out);
            continue;
        }
        // A run of digits on each side, alone: no digit, letter, point or
        // further sign next to them.
        std::size_t a = i;
        while (a > 0 && ascii_digit(chars[a - 1]))
            --a;
        std::size_t b = i + 1;
        while (b < chars.size() && ascii_digit(chars[b]))
            ++b;
        if (a == i || b == i + 1)
            continue;
        if (a > 0 && (is_alphabetic(chars[a - 1]) || std::u32string_view(U".,:-/\u2013+").find(chars[a - 1]) !=
                                                          std::u32string_view::npos))
            continue;
        if (b < chars.size() && std::u32string_view(U"-:/\u2013").find(chars[b]) != std::u32string_view::npos)
            continue;
        if (b + 1 < chars.size() && (chars[b] == U'.' || chars[b] == U',') && ascii_digit(chars[b + 1]))
            continue;
        // A unit written onto the second number ("5-10km") makes a range.
        const bool unit_glued = b < chars.size() && is_alphabetic(chars[b]);
        const std::optional<unsigned> first = plain_number(chars, a, i);
        const std::optional<unsigned> second = plain_number(chars, i + 1, b);
        if (!first || !second)
            continue;
        // A clock's minutes have two digits: "2:2" and "1:0" are a score.
        const bool single_after_colon =
            sign == U':' && b - i - 1 == 1 && !words.colon_score_needs_word && !time_context(runs, a, b, words);
        // Right after a noun of counted things ("Seiten 12-15") a hyphen
        // joins a range even where the sentence speaks of a result.
        // So it does after a word that opens a range ("tra 50-60 persone").
        bool after_counted = false;
        if (sign != U':')
            each_word_before(runs, a, 1, [&](Word w) {
                after_counted = any_word(chars, w, words.counted_before, false) ||
                                (!words.between_word.empty() && begins_with_lowered(chars, w, words.between_word, true));
                for (const RangeOpener& opener : words.range_openers)
                    after_counted = after_counted || begins_with_lowered(chars, w, opener.word, true);
                return true;
            });
        // Right before a noun of counted things ("2-3 αγώνες") it is no score.
        bool before_counted = false;
        if (sign != U':' && !words.counted_after.empty() && range_ends(*first, *second, i - a, b - i - 1, words))
            each_word_after(runs, b, 1, [&](Word w) {
                return before_counted = any_word(chars, w, words.counted_after, false);
            });
        const bool clock_minutes = sign == U':' && words.colon_two_digits_clock && b - i - 1 == 2;
        if (after_counted && !words.range_joiner.empty() && range_ends(*first, *second, i - a, b - i - 1, words))
            put_range(runs, a, i, words, copied, out);
        else if (!unit_glued && !before_counted && !clock_minutes && !words.score_joiner.empty() &&
                 (sign == U':' || !words.colon_scores_only) &&
                 i - a <= longest_score_number && b - i - 1 <= longest_score_number &&
                 (single_after_colon || result_context(runs, a, b, words)))
            put_joiner(chars, i, words.score_joiner, copied, out);
        else if (!words.range_joiner.empty() && sign != U':' && range_ends(*first, *second, i - a, b - i - 1, words) &&
                 (unit_glued || range_context(runs, a, b, words)))
            put_range(runs, a, i, words, copied, out);
    }
    if (out)
        out->insert(out->end(), chars.begin() + static_cast<std::ptrdiff_t>(copied), chars.end());
    return out;
}

// "2 x 1" where the sentence speaks of a result: the score's joiner in
// place of the spaced sign. Two small numbers alone on each side, as the
// pairs of a hyphen; anywhere else ("3 x 4 metros") the sign stays.
std::optional<CodePoints> join_spaced_scores(std::span<const char32_t> chars, const ScoreAndRangeWords& words)
{
    const WordRuns runs(chars);
    std::optional<CodePoints> out;
    std::size_t copied = 0;
    for (std::size_t i = 2; i + 2 < chars.size(); ++i) {
        if (chars[i] != words.spaced_score_sign || chars[i - 1] != U' ' || chars[i + 1] != U' ')
            continue;
        std::size_t a = i - 1;
        while (a > 0 && ascii_digit(chars[a - 1]))
            --a;
        std::size_t b = i + 2;
        while (b < chars.size() && ascii_digit(chars[b]))
            ++b;
        if (a == i - 1 || b == i + 2 || i - 1 - a > longest_score_number || b - i - 2 > longest_score_number)
            continue;
        if (a > 0 && (is_alphabetic(chars[a - 1]) || std::u32string_view(U".,:-/\u2013+").find(chars[a - 1]) !=
                                                         std::u32string_view::npos))
            continue;
        if (b < chars.size() && (is_alphabetic(chars[b]) || std::u32string_view(U"-:/\u2013").find(chars[b]) !=
                                                                std::u32string_view::npos))
            continue;
        if (b + 1 < chars.size() && (chars[b] == U'.' || chars[b] == U',') && ascii_digit(chars[b + 1]))
            continue;
        if (!result_context(runs, a, b, words))
            continue;
        put_joiner(chars, i - 1, words.score_joiner, copied, out);
        copied = i + 2;
    }
    if (out)
        out->insert(out->end(), chars.begin() + static_cast<std::ptrdiff_t>(copied), chars.end());
    return out;
}

} // namespace

std::optional<CodePoints> join_scores_and_ranges(std::span<const char32_t> chars, const ScoreAndRangeWords& words)
{
    std::optional<CodePoints> spaced = words.spaced_score_sign != 0 ? join_spaced_scores(chars, words) : std::nullopt;
    const std::span<const char32_t> scored = spaced ? std::span<const char32_t>(*spaced) : chars;
    std::optional<CodePoints> clock = write_clock_digits(scored, words);
    std::optional<CodePoints> joined = join_pairs(clock ? std::span<const char32_t>(*clock) : scored, words);
    if (joined)
        return joined;
    return clock ? std::move(clock) : std::move(spaced);
}

std::optional<CodePoints> join_unspaced_scores(std::span<const char32_t> chars,
                                               std::span<const std::u32string_view> score_words,
                                               std::u32string_view joiner,
                                               std::span<const std::u32string_view> result_particles)
{
    const std::u32string_view text(chars.data(), chars.size());
    std::optional<bool> match;
    std::optional<CodePoints> out;
    std::size_t copied = 0;
    for (std::size_t i = 1; i + 1 < chars.size(); ++i) {
        const char32_t sign = chars[i];
        if (sign != U':' && sign != U'\uFF1A' && sign != U'-')
            continue;
        std::size_t a = i;
        while (a > 0 && ascii_digit(chars[a - 1]))
            --a;
        std::size_t b = i + 1;
        while (b < chars.size() && ascii_digit(chars[b]))
            ++b;
        if (a == i || b == i + 1 || i - a > longest_score_number || b - i - 1 > longest_score_number ||
            (a > 0 && std::u32string_view(U".,:\uFF1A-/+").find(chars[a - 1]) != std::u32string_view::npos) ||
            (b < chars.size() && std::u32string_view(U".,:\uFF1A-/").find(chars[b]) != std::u32string_view::npos))
            continue;
        if (!match) {
            match = false;
            for (std::u32string_view word : score_words)
                if (text.find(word) != std::u32string_view::npos)
                    match = true;
        }
        bool particle = false;
        for (std::u32string_view word : result_particles)
            particle = particle || text.substr(b).starts_with(word);
        // A colon with two digits after it is a clock time, score words or none.
        if (sign != U'-' ? b - i - 1 != 1 : !*match && !particle)
            continue;
        put_joiner(chars, i, joiner, copied, out);
    }
    if (out)
        out->insert(out->end(), chars.begin() + static_cast<std::ptrdiff_t>(copied), chars.end());
    return out;
}

std::optional<CodePoints> join_unspaced_ranges(std::span<const char32_t> chars, std::u32string_view joiner,
                                               std::span<const std::u32string_view> counted_before,
                                               std::u32string_view (*repeat)(std::u32string_view after),
                                               bool (*counts)(std::u32string_view after))
{
    const std::u32string_view text(chars.data(), chars.size());
    std::optional<CodePoints> out;
    std::size_t copied = 0;
    for (std::size_t i = 1; i + 1 < chars.size(); ++i) {
        const char32_t sign = chars[i];
        if (sign != U'-' && sign != U'\u2013' && sign != U'~' && sign != U'\uFF5E')
            continue;
        std::size_t a = i;
        while (a > 0 && ascii_digit(chars[a - 1]))
            --a;
        std::size_t b = i + 1;
        while (b < chars.size() && ascii_digit(chars[b]))
            ++b;
        bool noun_before = false;
        for (std::u32string_view noun : counted_before)
            noun_before = noun_before || text.substr(0, a).ends_with(noun);
        // Years of four digits before 年 or 년 ("1990-1995年").
        const bool years = i - a == 4 && b - i - 1 == 4 && b < chars.size() && (chars[b] == U'年' || chars[b] == U'년');
        // Thousands before what counts them ("1500-1600명"), none led by a
        // zero.
        const bool thousands = counts && i - a <= longest_counted_number && b - i - 1 <= longest_counted_number &&
                               a < i && chars[a] != U'0' && b > i + 1 && chars[i + 1] != U'0' && b < chars.size() &&
                               counts(text.substr(b));
        if (a == i || b == i + 1 ||
            ((i - a > longest_range_number || b - i - 1 > longest_range_number) && !years && !thousands) ||
            (!noun_before && a > 0 && std::u32string_view(U".,:-/+\u2013~\uFF5E").find(chars[a - 1]) != std::u32string_view::npos) ||
            (b < chars.size() && std::u32string_view(U".,:-/\u2013~\uFF5E").find(chars[b]) != std::u32string_view::npos))
            continue;
        // A counter of those scripts, or what the language says counts the
        // range ("km" in "1000-2000km").
        const bool counter_after = b < chars.size() && ((chars[b] >= 0x2E80 && is_alphabetic(chars[b])) ||
                                                        (counts && counts(text.substr(b))));
        if (!counter_after && !noun_before)
            continue;
        unsigned first = 0;
        unsigned second = 0;
        for (std::size_t k = a; k < i; ++k)
            first = first * 10 + static_cast<unsigned>(chars[k] - U'0');
        for (std::size_t k = i + 1; k < b; ++k)
            second = second * 10 + static_cast<unsigned>(chars[k] - U'0');
        if (first >= second)
            continue;
        const std::u32string_view counter = repeat && counter_after ? repeat(text.substr(b)) : std::u32string_view();
        if (!out)
            out.emplace();
        out->insert(out->end(), chars.begin() + static_cast<std::ptrdiff_t>(copied),
                    chars.begin() + static_cast<std::ptrdiff_t>(i));
        out->insert(out->end(), counter.begin(), counter.end());
        out->insert(out->end(), joiner.begin(), joiner.end());
        copied = i + 1;
    }
    if (out)
        out->insert(out->end(), chars.begin() + static_cast<std::ptrdiff_t>(copied), chars.end());
    return out;
}

} // namespace tavro::normaliser

namespace tavro::normaliser {
namespace {

struct ClockTime {
    std::size_t end;
    std::size_t hours_end;
    bool zero_minutes;
    bool one = false;
};

// The clock time "H:MM", "HH:MM" (or with a letter of separators, "14h00"
// or "14h") from at, or none.
std::optional<ClockTime> clock_time_at(std::u32string_view text, std::size_t at, std::u32string_view separators)
{
    std::size_t hours_end = at;
    while (hours_end < text.size() && ascii_digit(text[hours_end]) && hours_end - at <= 2)
        ++hours_end;
    if (hours_end == at || hours_end - at > 2 || hours_end >= text.size())
        return std::nullopt;
    const unsigned hours = hours_end - at == 1 ? text[at] - U'0' : (text[at] - U'0') * 10 + (text[at + 1] - U'0');
    if (hours > 24)
        return std::nullopt;
    const char32_t sign = text[hours_end];
    const bool letter = separators.find(sign) != std::u32string_view::npos;
    if (sign != U':' && !letter)
        return std::nullopt;
    std::size_t end = hours_end + 1;
    bool zero = true;
    if (end + 1 < text.size() && ascii_digit(text[end]) && ascii_digit(text[end + 1])) {
        if (text[end] > U'5')
            return std::nullopt;
        zero = text[end] == U'0' && text[end + 1] == U'0';
        end += 2;
    } else if (!letter) {
        return std::nullopt;
    }
    if (end < text.size() && (ascii_digit(text[end]) || text[end] == U':' || (letter && word_char(text[end]))))
        return std::nullopt;
    return ClockTime{end, hours_end, zero, hours == 1};
}

// The word of the text that ends at end (after which a space or the end
// follows), from the last space before it.
std::size_t word_start(std::u32string_view text, std::size_t end)
{
    std::size_t start = end;
    while (start > 0 && text[start - 1] != U' ')
        --start;
    return start;
}

bool same_lower(std::u32string_view written, std::u32string_view lower)
{
    if (written.size() != lower.size() || written.empty())
        return false;
    const char32_t first = written[0] >= U'A' && written[0] <= U'Z' ? written[0] + (U'a' - U'A') : written[0];
    return first == lower[0] && written.substr(1) == lower.substr(1);
}

// The words said before a clock time, with a plural article ending them
// (before their last space, if any) made singular before one o'clock.
void append_text(CodePoints& out, std::u32string_view text, bool capital, bool one = false,
                 std::span<const std::pair<std::u32string_view, std::u32string_view>> before_one = {})
{
    const std::size_t from = out.size();
    const std::size_t words_end = !text.empty() && text.back() == U' ' ? text.size() - 1 : text.size();
    const std::u32string_view words = text.substr(0, words_end);
    const auto swapped = std::find_if(before_one.begin(), before_one.end(), [&](const auto& pair) {
        const std::size_t cut = words.size() - std::min(words.size(), pair.first.size());
        return one && words.ends_with(pair.first) && (cut == 0 || words[cut - 1] == U' ');
    });
    if (swapped == before_one.end()) {
        out.insert(out.end(), text.begin(), text.end());
    } else {
        const std::u32string_view kept = words.substr(0, words.size() - swapped->first.size());
        out.insert(out.end(), kept.begin(), kept.end());
        out.insert(out.end(), swapped->second.begin(), swapped->second.end());
        out.insert(out.end(), text.begin() + static_cast<std::ptrdiff_t>(words_end), text.end());
    }
    if (capital && from < out.size() && out[from] >= U'a' && out[from] <= U'z')
        out[from] -= U'a' - U'A';
}

void append_clock(CodePoints& out, std::u32string_view text, std::size_t start, const ClockTime& clock, bool hours_alone,
                  std::u32string_view unit)
{
    const std::size_t end = hours_alone ? clock.hours_end : clock.end;
    out.insert(out.end(), text.begin() + static_cast<std::ptrdiff_t>(start), text.begin() + static_cast<std::ptrdiff_t>(end));
    out.insert(out.end(), unit.begin(), unit.end());
}

} // namespace

std::optional<CodePoints> join_clock_ranges(std::span<const char32_t> chars, const ClockRangeWords& words)
{
    const std::u32string_view text(chars.data(), chars.size());
    std::optional<CodePoints> out;
    std::size_t copied = 0;
    for (std::size_t sign = text.find_first_of(words.signs); sign != std::u32string_view::npos;
         sign = text.find_first_of(words.signs, sign + 1)) {
        const std::size_t first_end = sign > 0 && text[sign - 1] == U' ' ? sign - 1 : sign;
        if (first_end < 3 ||
            (!ascii_digit(text[first_end - 1]) && words.letter_separators.find(text[first_end - 1]) == std::u32string_view::npos))
            continue;
        std::optional<ClockTime> first;
        std::size_t a = 0;
        for (std::size_t length = std::min<std::size_t>(5, first_end); length >= 2 && !first; --length) {
            a = first_end - length;
            if (a > 0 && (ascii_digit(text[a - 1]) || text[a - 1] == U':'))
                continue;
            first = clock_time_at(text, a, words.letter_separators);
            if (first && first->end != first_end)
                first.reset();
        }
        if (!first || a < copied || (a > 0 && !words.unspaced && text[a - 1] != U' ' && text[a - 1] != U'('))
            continue;
        const std::size_t b = sign + 1 < text.size() && text[sign + 1] == U' ' ? sign + 2 : sign + 1;
        const std::optional<ClockTime> second = clock_time_at(text, b, words.letter_separators);
        if (!second)
            continue;
        // A word naming the hours after the second.
        std::size_t unit_at = second->end;
        while (unit_at < text.size() && text[unit_at] == U' ')
            ++unit_at;
        std::size_t unit_end = unit_at;
        while (unit_end < text.size() && word_char(text[unit_end]))
            ++unit_end;
        const std::u32string_view after = text.substr(unit_at, unit_end - unit_at);
        const bool unit_follows = std::any_of(words.unit_words.begin(), words.unit_words.end(),
                                              [&](std::u32string_view w) { return same_lower(after, w); });
        // The words before the first.
        std::size_t start = a;
        while (start > 0 && text[start - 1] == U' ')
            --start;
        const std::size_t word = word_start(text, start);
        const std::u32string_view before = text.substr(word, start - word);
        std::u32string_view two_words;
        std::size_t earlier = word;
        if (word > 1 && text[word - 1] == U' ') {
            earlier = word_start(text, word - 1);
            two_words = text.substr(earlier, start - earlier);
        }
        const RangeOpener* opener = nullptr;
        std::size_t opener_start = word;
        for (const RangeOpener& o : words.openers) {
            const bool two = o.word.find(U' ') != std::u32string_view::npos;
            if (two ? same_lower(two_words, o.word) : same_lower(before, o.word)) {
                opener = &o;
                opener_start = two ? earlier : word;
                break;
            }
        }
        if (!out)
            out.emplace();
        std::u32string_view joiner = words.joiner;
        if (opener) {
            joiner = opener->joiner;
            if (!opener->said.empty() && opener_start >= copied) {
                out->insert(out->end(), chars.begin() + static_cast<std::ptrdiff_t>(copied),
                            chars.begin() + static_cast<std::ptrdiff_t>(opener_start));
                const char32_t initial = text[opener_start];
                append_text(*out, opener->said, initial >= U'A' && initial <= U'Z', first->one, words.before_one);
                out->push_back(U' ');
            } else {
                out->insert(out->end(), chars.begin() + static_cast<std::ptrdiff_t>(copied), chars.begin() + static_cast<std::ptrdiff_t>(a));
            }
        } else {
            out->insert(out->end(), chars.begin() + static_cast<std::ptrdiff_t>(copied), chars.begin() + static_cast<std::ptrdiff_t>(a));
            append_text(*out, words.opener, start == 0, first->one, words.before_one);
        }
        const bool with_unit = !words.unit.empty();
        const bool both_alone =
            !with_unit && unit_follows && first->zero_minutes && second->zero_minutes && !first->one && !second->one;
        append_clock(*out, text, a, *first, with_unit ? first->zero_minutes : both_alone,
                     with_unit && !first->zero_minutes ? words.unit : std::u32string_view{});
        append_text(*out, joiner, false, second->one, words.before_one);
        append_clock(*out, text, b, *second, with_unit ? second->zero_minutes : both_alone,
                     with_unit && !unit_follows ? words.unit : std::u32string_view{});
        copied = second->end;
        // "das 9:30-13:00 horas" is "das 9:30 às 13:00": the clocks name
        // their hours.
        if (!with_unit && unit_follows && !both_alone) {
            copied = unit_end;
            // Punctuation after the word stays apart from the clock time.
            if (copied < text.size() && text[copied] != U' ')
                out->push_back(U' ');
        }
        sign = copied - 1;
    }
    if (out)
        out->insert(out->end(), chars.begin() + static_cast<std::ptrdiff_t>(copied), chars.end());
    return out;
}

} // namespace tavro::normaliser
