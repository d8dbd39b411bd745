/*
 * Reads the parts of a date at a given position, builds their spoken words and writes them as
 * quoted fields. Four digits go through singular_year or plural_year, en_year_readings adds
 * decades and years before an era to these, and en_scan_year_after handles the separator in front.
 * The scanners hand results to a callback, and those given an Accept test drop the ends it
 * refuses. In propose mode the words of a year reading come out empty, so a YearReference keeps
 * offsets and kind, from which the words can be read again out of the same characters.
 */
#include "lang/en/taggers/date_readers.h"

#include "lang/common/span_white.h"
#include "lang/en/date_time_tables.h"
#include "lang/en/number_words.h"
#include "lang/en/tagging_state.h"
#include "tag/token_text.h"
#include "text/ascii_chars.h"

#include <array>
#include <utility>

namespace tavro::normaliser::en {
namespace {

constexpr std::size_t max_month_reports = 8;

// The caller must have checked that c is an ASCII digit; anything else wraps to a meaningless
// value.
std::uint8_t digit_value(char32_t c)
{
    return static_cast<std::uint8_t>(c - '0');
}

std::string digit_word(std::uint8_t d)
{
    return en_spell_digits_to_string({d});
}

// The words of a day value 1-31.
std::string day_words(unsigned value)
{
    // The leading zero is passed on too: 5 goes in as {0, 5}, 31 as {3, 1}.
    return en_spell_digits_to_string({static_cast<std::uint8_t>(value / 10), static_cast<std::uint8_t>(value % 10)});
}

// "a b" where pair(a, b) exists; none for "00".
std::optional<std::string> pair_words(std::uint8_t a, std::uint8_t b)
{
    if (a == 0)
        return b == 0 ? std::nullopt : std::optional<std::string>("oh " + digit_word(b));
    // The teens are irregular, so 1 and 7 are looked up together instead of being joined from two
    // words.
    if (a == 1)
        return en_two_digit_words(1, b);
    if (b == 0)
        return en_two_digit_words(a, 0);
    // From 2 up the tens word and the digit word are joined: 8 and 5 look up (8, 0) and add the
    // word for 5. The dereference relies on the table having an entry for these tens.
    return *en_two_digit_words(a, 0) + " " + digit_word(b);
}

// Looks at the last letter alone, so in a phrase just the last word changes: "nineteen eighty"
// becomes "nineteen eighties".
std::string plural(std::string words)
{
    if (!words.empty() && words.back() == 'y')
        return words.substr(0, words.size() - 1) + "ies";
    return words + "s";
}

std::optional<std::string> singular_year(const std::array<std::uint8_t, 4>& d)
{
    // Must come before the reading by pairs, which would turn 2005 into "twenty oh five" instead
    // of "two thousand five".
    if (d[1] == 0 && d[2] == 0 && d[0] != 0)
        return d[3] == 0 ? digit_word(d[0]) + " thousand" : digit_word(d[0]) + " thousand " + digit_word(d[3]);
    const auto high = pair_words(d[0], d[1]);
    const auto low = pair_words(d[2], d[3]);
    if (high && low)
        return *high + " " + *low;
    // pair_words has nothing for "00", so 1900 arrives here with high but no low and becomes
    // "nineteen hundred".
    if (d[2] == 0 && d[3] == 0 && d[0] != 0 && high)
        return *high + " hundred";
    return std::nullopt;
}

std::optional<std::string> plural_year(const std::array<std::uint8_t, 4>& d)
{
    // 2000 gives "two thousands", while 2005 has no plural and ends here.
    if (d[1] == 0 && d[2] == 0 && d[0] != 0)
        return d[3] == 0 ? std::optional<std::string>(digit_word(d[0]) + " thousands") : std::nullopt;
    if (d[3] != 0)
        return std::nullopt;
    // 1980 is looked up as (1, 9) and (8, 0), and plural turns the result into "nineteen
    // eighties".
    if (d[0] == 1 && d[2] >= 2)
        return plural(*en_two_digit_words(1, d[1]) + " " + *en_two_digit_words(d[2], 0));
    if (d[0] == 1 && d[2] == 1)
        return plural(*en_two_digit_words(1, d[1]) + " ten");
    // Covers whole centuries such as 1900, "nineteen hundreds"; years like 2000 have already
    // returned above.
    if (d[2] == 0)
        if (const auto high = pair_words(d[0], d[1]))
            return plural(*high + " hundred");
    // "2010s", "2020s": the decades after two thousand, as "twenty ten" names
    // their first year.
    if (d[0] >= 2 && d[2] >= 1)
        if (const auto high = d[1] == 0 ? en_two_digit_words(d[0], 0) : pair_words(d[0], d[1]))
            return plural(*high + " " + *en_two_digit_words(d[2], 0));
    // Left over are digits that begin with 0, such as 0510, or 0000.
    return std::nullopt;
}

// Words are built whatever the mode and dropped in propose mode, so both
// modes find the same readings.
std::string for_mode(std::string words)
{
    return in_propose_mode() ? std::string() : std::move(words);
}

// Adds a reading for each era key that matches at q and whose end is accepted, so keys that begin
// alike can give several ends for one year.
void walk_era(Chars chars, std::size_t q, const std::string& words, const Accept& accept,
              std::vector<YearReading>& out)
{
    if (q >= chars.size())
        return;
    PrefixWalk walk = word_table_prefix_walk(en_era_table(), chars, q);
    while (const auto match = word_table_prefix_next(walk)) {
        const std::size_t end = q + match->consumed;
        if (accept(end))
            out.push_back({end, for_mode(words + " " + match->entry->spoken)});
    }
}

// The position after the blanks at pos and whether an era key starts there.
std::pair<std::size_t, bool> en_era_follows(Chars chars, std::size_t pos)
{
    const std::size_t q = skip_blanks(chars, pos);
    if (q >= chars.size())
        return {q, false};
    PrefixWalk walk = word_table_prefix_walk(en_era_table(), chars, q);
    return {q, word_table_prefix_next(walk).has_value()};
}

} // namespace

// Tries three lengths independently, so "1980s" can give both the bare year and the decade if
// accept allows both ends. Fewer than four digits give an empty result.
std::vector<YearLength> en_year_words(Chars chars, std::size_t pos, const Accept& accept)
{
    std::vector<YearLength> out;
    std::array<std::uint8_t, 4> d{};
    for (std::size_t i = 0; i < 4; ++i) {
        if (!is_ascii_digit(peek(chars, pos + i)))
            return out;
        d[i] = digit_value(chars[pos + i]);
    }
    if (accept(pos + 4))
        if (auto words = singular_year(d))
            out.push_back({4, for_mode(std::move(*words))});
    if (peek(chars, pos + 4) == 's' && accept(pos + 5))
        if (auto words = plural_year(d))
            out.push_back({5, for_mode(std::move(*words))});
    // A space before the "s" is allowed as well: "1980 s" has length 6 and the same words as
    // "1980s".
    if (peek(chars, pos + 4) == ' ' && peek(chars, pos + 5) == 's' && accept(pos + 6))
        if (auto words = plural_year(d))
            out.push_back({6, for_mode(std::move(*words))});
    return out;
}

// The order of the results matters: plain years and their plurals come first, then short decades,
// then years with an era, and en_year_reference_words takes the first one that fits.
std::vector<YearReading> en_year_readings(Chars chars, std::size_t pos, const Accept& accept)
{
    std::vector<YearReading> out;
    const char32_t c = peek(chars, pos);
    // Without an era just 1000 to 2999 count as years; the era loop below has no such limit on the
    // first digit.
    if (c == '1' || c == '2')
        for (YearLength& y : en_year_words(chars, pos, accept))
            out.push_back({pos + y.length, std::move(y.words)});
    // The apostrophe is optional. For "'80s" at pos, p is pos + 1 and the end is pos + 4, with the
    // words "eighties". The tens digit must be at least 2, so "10s" and "00s" are not read.
    const std::size_t p = c == '\'' ? pos + 1 : pos;
    if (is_ascii_digit(peek(chars, p)) && peek(chars, p) >= '2' && peek(chars, p + 1) == '0' &&
        peek(chars, p + 2) == 's' && accept(p + 3))
        out.push_back({p + 3, for_mode(plural(*en_two_digit_words(digit_value(chars[p]), 0)))});
    // Years of four and of three digits are tried, and neither counts here unless an era key
    // follows, with or without blanks between.
    for (std::size_t t : {std::size_t{4}, std::size_t{3}}) {
        if (pos + t > chars.size())
            continue;
        const auto [q, era] = en_era_follows(chars, pos + t);
        if (!era)
            continue;
        std::optional<std::string> words;
        if (t == 4) {
            std::array<std::uint8_t, 4> d{};
            bool digits = true;
            for (std::size_t i = 0; i < 4; ++i) {
                digits = digits && is_ascii_digit(chars[pos + i]);
                d[i] = digits ? digit_value(chars[pos + i]) : 0;
            }
            if (digits)
                words = singular_year(d);
        } else if (is_ascii_digit(chars[pos]) && is_ascii_digit(chars[pos + 1]) && is_ascii_digit(chars[pos + 2])) {
            // Three digits are split after the first: 753 becomes the words for 7 followed by
            // those for 53. If either part has no words, the year is dropped.
            const auto first = en_small_cardinal_words(ascii_text(chars, pos, pos + 1));
            const auto rest = en_small_cardinal_words(ascii_text(chars, pos + 1, pos + 3));
            if (first && rest)
                words = *first + " " + *rest;
        }
        if (words)
            walk_era(chars, q, *words, accept, out);
    }
    return out;
}

// Looks at two characters and no further, so on "1985" it gives the words for 19; what may follow
// is for the caller to check.
std::optional<std::string> en_two_digit_year_words(Chars chars, std::size_t pos)
{
    if (!is_ascii_digit(peek(chars, pos)) || !is_ascii_digit(peek(chars, pos + 1)))
        return std::nullopt;
    const std::string digits = ascii_text(chars, pos, pos + 2);
    if (auto words = en_small_cardinal_words(digits))
        return words;
    // Digits that have no number words are spoken one by one.
    return en_spell_digit_by_digit(digits);
}

void en_scan_year_after(Chars chars, std::size_t pos, const Accept& accept,
                        const std::function<void(std::size_t, const std::string&, const YearReference&)>& found)
{
    // The reference starts at the year itself and records the separator as a code, while the
    // prefix goes inside the quoted year. With " 1999" at 10 the reference is 11 to 15 with
    // separator 0. It is filled in both modes, though the text stays empty in propose mode.
    const auto years_at = [&](std::size_t from, std::uint8_t separator, std::string_view prefix) {
        for (const YearReading& y : en_year_readings(chars, from, accept)) {
            std::string text;
            if (!in_propose_mode()) {
                text = " ";
                push_quoted_field(text, "year", std::string(prefix) + y.words);
            }
            found(y.end, text,
                  {static_cast<std::uint32_t>(from), static_cast<std::uint32_t>(y.end), separator, YearKind::full});
        }
    };
    const char32_t c = peek(chars, pos);
    if (c == ' ') {
        years_at(pos + 1, 0, "");
    } else if (c == ',') {
        // A comma may stand directly before the year or be followed by one space; both are tried,
        // and a space at pos + 1 gives no year for the first.
        years_at(pos + 1, 1, ",");
        if (peek(chars, pos + 1) == ' ')
            years_at(pos + 2, 2, ", ");
    }
}

void en_scan_day_numbers(Chars chars, std::size_t pos, const Accept& accept,
                         const std::function<void(std::size_t, const std::string&, unsigned)>& found)
{
    std::vector<std::size_t> starts{pos};
    if (text_at(chars, pos, "the "))
        starts.push_back(pos + 4);
    for (std::size_t b : starts) {
        const char32_t d = peek(chars, b);
        if (!is_ascii_digit(d))
            continue;
        // The one-digit reading is kept even when a second digit follows, and accept decides
        // between the ends.
        std::vector<std::pair<std::size_t, unsigned>> readings{{b + 1, digit_value(d)}};
        const char32_t e = peek(chars, b + 1);
        // Limits two-digit values to 10-31: "31" gives 3 and 31, "32" gives just 3, and "05" gives
        // just 0.
        if (is_ascii_digit(e) && (d == '1' || d == '2' || (d == '3' && (e == '0' || e == '1'))))
            readings.emplace_back(b + 2, digit_value(d) * 10 + digit_value(e));
        for (const auto& [e0, value] : readings) {
            std::vector<std::size_t> ends;
            if (accept(e0))
                ends.push_back(e0);
            // An ending is not compared with the value, so any listed one may follow any number.
            // The fixed step of 2 relies on endings of two characters.
            for (std::string_view suffix : ordinal_endings)
                if (text_at(chars, e0, suffix) && accept(e0 + 2))
                    ends.push_back(e0 + 2);
            if (ends.empty())
                continue;
            // Zero is still called back, with empty words in both modes, since day_words starts at
            // 1; callers can tell it by the value.
            const std::string words = value == 0 ? std::string() : for_mode(day_words(value));
            for (std::size_t end : ends)
                found(end, words, value);
        }
    }
}

void en_scan_month_names(Chars chars, std::size_t pos,
                         const std::function<void(std::size_t, const std::string&)>& found)
{
    if (pos >= chars.size())
        return;
    // Holds pointers to the names inside the month table, so the entries must stay in place during
    // the scan.
    std::vector<std::pair<std::size_t, const std::string*>> reported;
    const auto report = [&](std::size_t end, const std::string& name) {
        // Names are compared by content, so two table rows with the same spoken name and end are
        // reported once.
        for (const auto& [e, n] : reported)
            if (e == end && *n == name)
                return;
        if (reported.size() == max_month_reports)
            return;
        reported.emplace_back(end, &name);
        found(end, name);
    };
    PrefixWalk walk = word_table_prefix_walk(en_month_table(), chars, pos);
    while (const auto match = word_table_prefix_next(walk)) {
        const std::size_t e = pos + match->consumed;
        report(e, match->entry->spoken);
        // Rows of weight 1 may also take a full stop, which gives a second end one character later
        // for the same name.
        if (match->entry->weight == 1 && peek(chars, e) == '.')
            report(e + 1, match->entry->spoken);
    }
}

bool en_month_follows_day(Chars chars, std::size_t end)
{
    // At least one white character is required, so a month joined directly to the day does not
    // count.
    if (!is_span_white(peek(chars, end)))
        return false;
    return table_key_at(en_month_table(), chars, skip_blanks(chars, end));
}

// Expects index to be on the separator and wants the same one after the month number: "-05-" can
// pass, "-05/" cannot.
bool en_month_number_follows(Chars chars, std::size_t index)
{
    const char32_t s = peek(chars, index);
    if (s != '-' && s != '.' && s != '/')
        return false;
    if (index + 1 >= chars.size())
        return false;
    PrefixWalk walk = word_table_prefix_walk(en_month_number_table(), chars, index + 1);
    // Goes on through longer keys, because a short one may match and still be followed by another
    // digit instead of the separator.
    while (const auto match = word_table_prefix_next(walk))
        if (peek(chars, index + 1 + match->consumed) == s)
            return true;
    return false;
}

std::string en_year_reference_words(const YearReference& ref, Chars chars)
{
    if (ref.kind == YearKind::two_digit)
        return en_two_digit_year_words(chars, ref.start).value_or(std::string());
    if (ref.kind == YearKind::full) {
        // Accepting just the stored end repeats the earlier choice among several readings. The
        // characters must be the ones the reference was made from, and the words are empty again
        // in propose mode.
        const auto readings = en_year_readings(chars, ref.start, [&](std::size_t e) { return e == ref.end; });
        if (!readings.empty())
            return readings.front().words;
    }
    return std::string();
}

void en_write_day_field(std::string& out, unsigned day)
{
    // The day is turned into text without a leading zero; a value without words leaves the field
    // empty.
    push_quoted_field(out, "day", en_small_cardinal_words(std::to_string(day)).value_or(std::string()));
}

void en_write_month_field(std::string& out, std::string_view month)
{
    push_quoted_field(out, "month", month);
}

void en_write_year_field(std::string& out, const YearReference& ref, Chars chars)
{
    // The field is written even when there is no year, with an empty value.
    push_quoted_field(out, "year", ref.kind == YearKind::none ? std::string() : en_year_reference_words(ref, chars));
}

} // namespace tavro::normaliser::en
