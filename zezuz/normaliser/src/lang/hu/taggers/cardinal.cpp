// Whole numbers written with digits: plain and grouped, with a sign, with a
// leading zero (read digit by digit), with a case suffix after a hyphen
// ("3-as"), and ranges ("5-10").

#include "lang/common/cardinal_token.h"
#include "lang/hu/agreement.h"
#include "lang/hu/numbers.h"
#include "lang/hu/tables.h"
#include "lang/hu/taggers/taggers.h"

#include "text/ascii_chars.h"
#include "text/utf8.h"

#include <algorithm>
#include <array>

namespace tavro::normaliser::hu {
namespace {

enum CardinalKind : std::int32_t { plain = 0, suffixed = 1, range = 2 };

// The letters of the longest suffix ("szoros"): no longer run can be one.
constexpr std::size_t longest_case_suffix = 6;

bool is_case_suffix(std::span<const char32_t> chars, std::size_t from, std::size_t to)
{
    const std::string text = written(chars, from, to);
    return has_row(case_suffix_rows(), text);
}

// Whether the word after the space at `at` ends in "-ig" ("3-4 napig"): the
// noun says "until" itself, so the range is "három-négy", not "háromtól
// négyig".
bool before_until_noun(std::span<const char32_t> chars, std::size_t at)
{
    if (at >= chars.size() || chars[at] != ' ')
        return false;
    std::size_t end = at + 1;
    while (end < chars.size() && is_hu_letter(chars[end]))
        ++end;
    return end - at - 1 >= 4 && chars[end - 2] == 'i' && chars[end - 1] == 'g';
}

// Whether the word after the space at `at` starts with a small letter: a
// noun or adjective the range counts ("3-4 napon belül", "5-6 éves").
bool before_counted_word(std::span<const char32_t> chars, std::size_t at)
{
    if (at + 1 >= chars.size() || chars[at] != ' ')
        return false;
    const char32_t c = chars[at + 1];
    static constexpr std::u32string_view accented = U"áéíóöőúüű";
    return (c >= 'a' && c <= 'z') || accented.find(c) != std::u32string_view::npos;
}

// Whether the word after the space at `at` is word.
bool next_word_is(std::span<const char32_t> chars, std::size_t at, std::u32string_view word)
{
    if (at + 1 + word.size() > chars.size() || chars[at] != ' ' ||
        std::u32string_view(chars.data() + at + 1, word.size()) != word)
        return false;
    return at + 1 + word.size() == chars.size() || !is_hu_letter(chars[at + 1 + word.size()]);
}

// Whether the word after the space at `at` is one a number may count: not
// a verb or a particle that follows it without being counted ("2-1 lett").
bool counts_next_word(std::span<const char32_t> chars, std::size_t at)
{
    std::size_t end = at + 1;
    while (end < chars.size() && is_hu_letter(chars[end]))
        ++end;
    return end == at + 1 || hu_counted_form("kettő", written(chars, at + 1, end)).has_value();
}

bool right_before_between(std::span<const char32_t> chars, std::size_t at)
{
    return std::any_of(between_words.begin(), between_words.end(),
                       [&](std::u32string_view word) { return next_word_is(chars, at, word); });
}

// Whether "között" follows the range ending at `at`, right after it or
// after the noun it counts ("9-12 között", "9-12 óra között"): its ends are
// then joined by "és", neither with a case ending.
bool range_before_between(std::span<const char32_t> chars, std::size_t at)
{
    if (right_before_between(chars, at))
        return true;
    if (at >= chars.size() || chars[at] != ' ')
        return false;
    std::size_t end = at + 1;
    while (end < chars.size() && is_hu_letter(chars[end]))
        ++end;
    return end > at + 1 && right_before_between(chars, end);
}

// "két" for a number that ends in "kettő", before a noun ("két-három napig").
std::string before_noun(std::string words)
{
    constexpr std::string_view two = "kettő";
    if (words.ends_with(two))
        words.replace(words.size() - two.size(), two.size(), "két");
    return words;
}

// "2:1-re", "3-0-ra": a score with a case suffix on its second number,
// "kettő-egyre", "három-nullára".
void score_with_suffix(std::span<const char32_t> chars, const NumberReading& r, bool negative, std::int64_t w,
                       ReadingSink& sink)
{
    if (negative || r.end + 1 >= chars.size() || (chars[r.end] != ':' && chars[r.end] != '-') || r.value > 99)
        return;
    for (const NumberReading& second : read_number(chars, r.end + 1)) {
        const std::size_t dash = second.end;
        if (second.value > 99 || dash + 1 >= chars.size() || chars[dash] != '-')
            continue;
        for (std::size_t l = dash + 1; l < chars.size() && l - dash <= longest_case_suffix && is_hu_letter(chars[l]);
             ++l)
            if (is_case_suffix(chars, dash + 1, l + 1) && (l + 1 == chars.size() || !is_hu_letter(chars[l + 1])))
                sink.emit(l + 1, w + number_adjustment(second.value), suffixed, [&] {
                    const std::string suffix = written(chars, dash + 1, l + 1);
                    return cardinal_token_text(false, number_words(r.value) + "-" +
                                                          fix_suffixed_stem(number_words(second.value) + suffix));
                });
    }
}

// Lower-case beginnings of the words that speak of a match's result.
constexpr std::array<std::u32string_view, 26> result_words = {
    U"eredmény", U"végeredmény", U"félid",    U"állás",     U"meccs",   U"mérkőzés", U"győz",
    U"nyer",     U"kikap",       U"döntetlen", U"vesztett", U"gól",     U"játszma",  U"döntő",
    U"legyőz",   U"megnyer",     U"vereség",  U"veszít",    U"véget",   U"végződ",   U"összesít",
    U"szünet",   U"idegenben",   U"forduló",  U"bajnok",    U"alulmarad"};

// Whether a word of result stands in the sentence before `at`
// ("Végeredmény: 4-2").
bool after_result_word(std::span<const char32_t> chars, std::size_t at)
{
    // The sentence begins after a "!", a "?" or a full stop before a
    // capital; an abbreviation's full stop ("kb. 2-1") ends none.
    const auto ends_sentence = [&](std::size_t i) {
        if (chars[i] == '!' || chars[i] == '?')
            return true;
        if (chars[i] != '.')
            return false;
        std::size_t next = i + 1;
        while (next < at && chars[next] == ' ')
            ++next;
        return next < at && hu_lower(chars[next]) != chars[next];
    };
    std::size_t start = at;
    while (start > 0 && !ends_sentence(start - 1))
        --start;
    for (std::size_t i = start; i < at; ++i) {
        if (!is_hu_letter(chars[i]) || (i > start && is_hu_letter(chars[i - 1])))
            continue;
        for (const std::u32string_view word : result_words) {
            if (i + word.size() > at)
                continue;
            bool same = true;
            for (std::size_t k = 0; k < word.size() && same; ++k) {
                const char32_t c = chars[i + k];
                same = hu_lower(c) == word[k];
            }
            if (same)
                return true;
        }
    }
    return false;
}

// "2:0", "4-2" after a word of result: a score, the two numbers joined by a
// hyphen ("kettő-nulla"). A colon before one digit is no clock time, so it
// is a score wherever it stands.
void plain_score(std::span<const char32_t> chars, const NumberReading& r, bool negative, std::int64_t w,
                 ReadingSink& sink)
{
    if (negative || r.value > 99 || r.end + 1 >= chars.size() || (chars[r.end] != ':' && !is_dash(chars[r.end])))
        return;
    const bool colon = chars[r.end] == ':';
    for (const NumberReading& second : read_number(chars, r.end + 1)) {
        if (second.value > 99 || (second.end < chars.size() && (is_ascii_digit(chars[second.end]) ||
                                                                 is_hu_letter(chars[second.end]) ||
                                                                 chars[second.end] == '-' || chars[second.end] == ':')))
            continue;
        // Before the noun it counts a dash joins a range ("3-4 napig"); two
        // numbers whose second is no greater, or before a word that counts
        // nothing ("2-1 lett"), count nothing.
        const bool counts = (before_counted_word(chars, second.end) || before_until_noun(chars, second.end)) &&
                            r.value < second.value && counts_next_word(chars, second.end);
        const bool one_digit = second.end == r.end + 2;
        if (!(colon && one_digit) && (colon || counts || !after_result_word(chars, r.end)))
            continue;
        sink.emit(second.end, w + number_adjustment(second.value) - 1, range, [&] {
            return cardinal_token_text(false, number_words(r.value) + "-" + number_words(second.value));
        });
    }
}

} // namespace

void cardinal_tag(std::span<const char32_t> chars, std::size_t pos, ReadingSink& sink)
{
    if (pos >= chars.size())
        return;
    const bool negative = is_minus(chars[pos]);
    const std::size_t s = negative ? pos + 1 : pos;
    if (s >= chars.size() || !is_ascii_digit(chars[s]))
        return;
    if (chars[s] == '0' && s + 1 < chars.size()) {
        for (std::size_t j = s + 2; j <= chars.size() && is_ascii_digit(chars[j - 1]); ++j)
            sink.emit(j, number_weight, plain, [&] {
                std::string words;
                for (std::size_t i = s; i < j; ++i) {
                    if (i > s)
                        words += ' ';
                    words_below_thousand(chars[i] - '0', words);
                }
                return cardinal_token_text(false, words);
            });
    }
    for (const NumberReading& r : read_number(chars, s)) {
        const std::int64_t w = number_weight + number_adjustment(r.value);
        sink.emit(r.end, w, plain, [&] { return cardinal_token_text(negative, number_words(r.value)); });
        score_with_suffix(chars, r, negative, w, sink);
        plain_score(chars, r, negative, w, sink);
        if (r.end >= chars.size() || !is_dash(chars[r.end]))
            continue;
        if (chars[r.end] == '-')
            for (std::size_t l = r.end + 1; l < chars.size() && l - r.end <= longest_case_suffix && is_hu_letter(chars[l]); ++l)
                if (is_case_suffix(chars, r.end + 1, l + 1))
                    sink.emit(l + 1, w, suffixed, [&] {
                        const std::string suffix = written(chars, r.end + 1, l + 1);
                        return cardinal_token_text(negative, fix_suffixed_stem(number_words(r.value) + suffix));
                    });
        std::size_t t = r.end + 1;
        const bool second_negative = t < chars.size() && is_minus(chars[t]);
        if (second_negative)
            ++t;
        for (const NumberReading& second : read_number(chars, t)) {
            // "a 10-12. oldalt": a range of ordinals before the noun they
            // count, "a tizedik-tizenkettedik oldalt".
            if (!negative && !second_negative && r.value < second.value && second.value < 1000 &&
                second.end < chars.size() && chars[second.end] == '.' && before_counted_word(chars, second.end + 1))
                sink.emit(second.end + 1, w + number_adjustment(second.value), range, [&] {
                    return "cardinal { integer: \"" + ordinal_word(number_words(r.value)) + "-" +
                           ordinal_word(number_words(second.value)) + "\" }";
                });
            sink.emit(second.end, w + number_adjustment(second.value), range, [&] {
                // Before what it counts a range is two numbers, as before a
                // noun in "-ig"; years and other large numbers keep "-tól
                // -ig".
                const bool counted =
                    before_until_noun(chars, second.end) ||
                    (r.value < 1000 && second.value < 1000 && before_counted_word(chars, second.end));
                // "9-17 óráig" is a clock's range: "kilenctől tizenhét
                // óráig"; "3-4 óráig", a few hours apart, lasts three or
                // four hours.
                const bool few_hours = r.value < second.value && second.value - r.value <= 2 && second.value <= 8;
                if (!negative && !second_negative && range_before_between(chars, second.end)) {
                    if (right_before_between(chars, second.end))
                        return "cardinal { integer: \"" + number_words(r.value) + " és " + number_words(second.value) +
                               "\" }";
                    return "cardinal { integer: \"" + before_noun(number_words(r.value)) + " és " +
                           before_noun(number_words(second.value)) + "\" }";
                }
                if (!negative && !second_negative && next_word_is(chars, second.end, U"óráig") && !few_hours)
                    return "cardinal { integer: \"" + from_form(number_words(r.value, true)) + " " +
                           number_words(second.value) + "\" }";
                // Before a verb it counts nothing: "2-1 volt" is "kettő-egy".
                if (!negative && !second_negative && counted && !counts_next_word(chars, second.end))
                    return "cardinal { integer: \"" + number_words(r.value) + "-" + number_words(second.value) +
                           "\" }";
                if (!negative && !second_negative && counted)
                    return "cardinal { integer: \"" + before_noun(number_words(r.value)) + "-" +
                           number_words(second.value) + "\" }";
                return "cardinal { integer: \"" + range_words(negative, r.value, second_negative, second.value) +
                       "\" }";
            });
        }
    }
}

} // namespace tavro::normaliser::hu
