#include "wrapper/text_steps.h"

#include "text/unicode_classes.h"
#include "text/utf8.h"
#include "text/whitespace.h"

#include <algorithm>
#include <array>
#include <span>

namespace tavro::normaliser {
namespace {

constexpr char32_t ordinal_period = 0xE013;
constexpr std::u32string_view spacing_marks = U".!?,;:\u0964\u06D4\u060C\u061B\u061F\u0589\u0965";
constexpr std::u32string_view spacing_closing = U"\"')]\u00BB\u201D\u2019";
constexpr std::u32string_view ordinal_closing = U"\"')]\u00BB\u201D";
constexpr std::array<std::string_view, 10> ordinal_languages{"hu", "sv", "pl", "tr", "cs", "da", "fi", "nb", "sk", "he"};
constexpr std::array<std::u32string_view, 26> hungarian_months{
    U"január", U"február", U"március", U"április", U"május", U"június", U"július", U"augusztus", U"szeptember",
    U"október", U"november", U"december", U"jan.", U"feb.", U"febr.", U"márc.", U"ápr.", U"máj.", U"jún.",
    U"júl.", U"aug.", U"szep.", U"szept.", U"okt.", U"nov.", U"dec."};

bool is_roman_letter(char32_t c)
{
    return c == 'I' || c == 'V' || c == 'X';
}

// One to four of I, V, X directly followed by a full stop.
bool roman_with_period_at(const CodePoints& c, std::size_t k)
{
    std::size_t m = k;
    while (m < c.size() && m - k < 5 && is_roman_letter(c[m]))
        ++m;
    return m > k && m - k <= 4 && m < c.size() && c[m] == '.';
}

bool is_year(const CodePoints& c, std::size_t from, std::size_t to)
{
    if (to - from != 4)
        return false;
    unsigned value = 0;
    for (std::size_t k = from; k < to; ++k)
        value = value * 10 + digit_value(c[k]);
    return value >= 1000 && value <= 2999;
}

bool is_hungarian_ordinal_word(std::span<const char32_t> word)
{
    const std::u32string_view w(word.data(), word.size());
    if (w == U"a" || w == U"az")
        return true;
    if (w.size() >= 2 && w.size() <= 5 && w.back() == '.') {
        const auto body = w.substr(0, w.size() - 1);
        const bool digits = std::all_of(body.begin(), body.end(), [](char32_t c) { return is_decimal_digit(c); });
        const bool roman = std::all_of(body.begin(), body.end(), is_roman_letter);
        if (digits || roman)
            return true;
    }
    return std::any_of(hungarian_months.begin(), hungarian_months.end(),
                       [&](std::u32string_view month) { return matches_ignoring_case(word, month); });
}

// The full stop after a number that ended the judged checks: ordinal or not.
bool judge_period(const CodePoints& c, std::size_t start, std::size_t period, bool grouped, std::string_view code)
{
    const std::size_t n = c.size();
    std::size_t k = period + 1;
    while (k < n && is_whitespace(c[k]))
        ++k;
    if (k < n && !contains(ordinal_closing, c[k]))
        return is_lowercase_letter(c[k]) || is_decimal_digit(c[k]) || roman_with_period_at(c, k);
    const bool year = !grouped && is_year(c, start, period);
    const bool alone = std::all_of(c.begin(), c.begin() + start, [](char32_t cp) { return is_whitespace(cp); });
    if (alone && !year)
        return true;
    if (code != "hu" || start == 0 || !is_whitespace(c[start - 1]))
        return false;
    std::size_t word_end = start;
    while (word_end > 0 && is_whitespace(c[word_end - 1]))
        --word_end;
    std::size_t word_start = word_end;
    while (word_start > 0 && !is_whitespace(c[word_start - 1]))
        --word_start;
    if (word_start == word_end)
        return false;
    return is_hungarian_ordinal_word(std::span<const char32_t>(c.data() + word_start, word_end - word_start));
}

// Whether the digits from start to period are a month of 1 to 12 after a
// day of 1 to 31 and its full stop, after a word of the language that goes
// before dates ("den 24.12."), and the period ends the text.
// The words before a day and month ending the sentence, in Danish and
// Swedish; none for other languages.
std::span<const std::u32string_view> date_lead_words(std::string_view code)
{
    static constexpr std::array<std::u32string_view, 9> danish{U"den", U"Den", U"d.",    U"fra", U"til",
                                                              U"siden", U"inden", U"efter", U"før"};
    static constexpr std::array<std::u32string_view, 2> swedish{U"den", U"Den"};
    if (code == "da")
        return danish;
    if (code == "sv")
        return swedish;
    return {};
}

bool after_day_at_end(const CodePoints& c, std::size_t start, std::size_t period, std::string_view code)
{
    const auto value = [&](std::size_t from, std::size_t to) {
        unsigned v = 0;
        for (std::size_t k = from; k < to; ++k)
            v = v * 10 + digit_value(c[k]);
        return v;
    };
    if (period - start > 2 || start < 2 || c[start - 1] != '.' || period + 1 != c.size())
        return false;
    std::size_t day = start - 1;
    while (day > 0 && start - 1 - day < 2 && is_decimal_digit(c[day - 1]))
        --day;
    if (day == start - 1 || (day > 0 && (is_decimal_digit(c[day - 1]) || c[day - 1] == '.')))
        return false;
    const unsigned d = value(day, start - 1);
    const unsigned m = value(start, period);
    if (d < 1 || d > 31 || m < 1 || m > 12 || day < 2 || c[day - 1] != ' ')
        return false;
    // After a word that goes before dates ("den 24.12.", "fra 1.5.").
    std::size_t word = day - 1;
    while (word > 0 && !is_whitespace(c[word - 1]))
        --word;
    const std::u32string_view before(c.data() + word, day - 1 - word);
    const auto words = date_lead_words(code);
    return std::find(words.begin(), words.end(), before) != words.end();
}

} // namespace

bool matches_ignoring_case(std::span<const char32_t> run, std::u32string_view word)
{
    if (run.empty() || run.size() != word.size())
        return false;
    for (std::size_t i = 0; i < run.size(); ++i) {
        const char32_t w = word[i];
        if ((w == 's' && run[i] == 0x017F) || (w == 'i' && (run[i] == 0x0130 || run[i] == 0x0131)))
            continue;
        const auto lower = lowercase_of(run[i]);
        if (!lower || *lower != w)
            return false;
    }
    return true;
}

std::string mark_ordinal_periods(std::string_view text, std::string_view code)
{
    if (std::find(ordinal_languages.begin(), ordinal_languages.end(), code) == ordinal_languages.end())
        return std::string(text);
    const CodePoints c = to_code_points(text);
    const std::size_t n = c.size();
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < n;) {
        const bool starts = is_decimal_digit(c[i]) && !(i > 0 && is_decimal_digit(c[i - 1])) &&
                            !(i > 1 && c[i - 1] == ' ' && is_decimal_digit(c[i - 2]));
        if (!starts) {
            append_utf8(out, c[i++]);
            continue;
        }
        std::size_t j = i;
        while (j < n && is_decimal_digit(c[j]))
            ++j;
        bool grouped = false;
        if (j - i <= 3) {
            while (j + 3 < n && c[j] == ' ' && is_decimal_digit(c[j + 1]) && is_decimal_digit(c[j + 2]) &&
                   is_decimal_digit(c[j + 3]) && !(j + 4 < n && is_decimal_digit(c[j + 4]))) {
                j += 4;
                grouped = true;
            }
        }
        for (std::size_t k = i; k < j; ++k)
            append_utf8(out, c[k]);
        if (j >= n || c[j] != '.') {
            i = j;
            continue;
        }
        bool judged = true;
        const std::size_t after = j + 1;
        if (after < n && !is_whitespace(c[after]) && !contains(ordinal_closing, c[after])) {
            judged = false;
        } else if (after < n && contains(ordinal_closing, c[after])) {
            std::size_t m = after;
            while (m < n && contains(ordinal_closing, c[m]))
                ++m;
            while (m < n && is_whitespace(c[m]))
                ++m;
            judged = m == n;
        }
        if (judged && after_day_at_end(c, i, j, code)) {
            // "den 24.12." ending the sentence: the date keeps its full stop
            // and the sentence gets its own.
            append_utf8(out, ordinal_period);
            out += " .";
            i = j + 1;
            continue;
        }
        const bool ordinal = judged && judge_period(c, i, j, grouped, code);
        append_utf8(out, ordinal ? ordinal_period : U'.');
        i = j + 1;
    }
    return out;
}

std::string space_number_punctuation(std::string_view text)
{
    const CodePoints c = to_code_points(text);
    std::string out;
    out.reserve(text.size() + text.size() / 2);
    for (std::size_t i = 0; i < c.size(); ++i) {
        if (i > 0 && is_decimal_digit(c[i - 1]) && contains(spacing_marks, c[i])) {
            std::size_t k = i + 1;
            while (k < c.size() && contains(spacing_closing, c[k]))
                ++k;
            if (k == c.size() || is_whitespace(c[k]))
                out.push_back(' ');
        }
        append_utf8(out, c[i] == ordinal_period ? U'.' : c[i]);
    }
    return out;
}

} // namespace tavro::normaliser
