/*
 * Turns written digits into Punjabi words and a cost, or gives none when the text is not a number
 * it can read. Numbers with commas have their grouping checked, longer ones with a leading zero
 * are spelled digit by digit, and the rest go to a recursive builder that splits off the highest
 * scale word and then reads what stands below it. Costs are whole multiples of pa_cost_step:
 * two-digit words and inner zeros lower them, a spelled-out number raises them. A failed reading
 * may already have appended words, so callers must drop or clear the output.
 */
#include "lang/pa/number_words.h"

#include "built_once.h"
#include "lang/common/code_points.h"
#include "lang/pa/embedded_tables.h"
#include "lang/pa/graph_utils.h"
#include "lang/pa/table_lines.h"
#include "text/utf8.h"

#include <array>

namespace tavro::normaliser::pa {
namespace {

constexpr std::array<std::string_view, 10> digit_words{"ਸਿਫ਼ਰ", "ਇੱਕ", "ਦੋ", "ਤਿੰਨ", "ਚਾਰ",
                                                       "ਪੰਜ",   "ਛੇ",  "ਸੱਤ", "ਅੱਠ",  "ਨੌਂ"};

// One split of a number: word names the scale and lower_digits is how many digits stay below it.
// For lengths 3 to 13 the rows leave a head of one or two digits, so the head needs no scale word
// of its own. Seven digits split as 2 + 5, six as 1 + 5.
struct ScaleRow {
    std::size_t lower_digits;
    std::string_view word;
};

// By the number of digits read, 3 to 13.
ScaleRow scale_for(std::size_t digits)
{
    if (digits == 3)
        return {2, "ਸੌ"};
    if (digits <= 5)
        return {3, "ਹਜ਼ਾਰ"};
    if (digits <= 7)
        return {5, "ਲੱਖ"};
    if (digits <= 9)
        return {7, "ਕਰੋੜ"};
    if (digits <= 11)
        return {9, "ਅਰਬ"};
    return {11, "ਖਰਬ"};
}

std::array<std::optional<std::string_view>, 100> build_two_digit_words()
{
    std::array<std::optional<std::string_view>, 100> words;
    pa_for_each_line(tables::two_digit_words_tsv(), [&](const PaTableLine& line) {
        const std::string_view key = line.written;
        // Keys are two ASCII digits from 10 to 99, so the slots below 10 stay empty. Gurmukhi
        // numbers find the same words because the lookup is by value.
        if (line.has_tab && key.size() == 2 && key[0] >= '1' && key[0] <= '9' && key[1] >= '0' && key[1] <= '9')
            words[static_cast<std::size_t>((key[0] - '0') * 10 + (key[1] - '0'))] = line.spoken;
    });
    return words;
}

// Comma groups: digits and commas only, at most thirteen digits, no empty
// group, the last of three digits and those before it Indian (1 or 2, then
// twos) or Western (1 to 3, then threes). Gives the digits.
std::optional<std::u32string> grouped_digits(std::string_view text)
{
    std::u32string digits;
    std::vector<std::size_t> groups{0};
    for (char32_t c : PaChars(text)) {
        if (c == U',') {
            groups.push_back(0);
            continue;
        }
        if (!pa_is_digit(c))
            return std::nullopt;
        digits.push_back(c);
        ++groups.back();
    }
    if (digits.size() > pa_most_cardinal_digits || groups.back() != 3)
        return std::nullopt;
    for (std::size_t size : groups)
        if (size == 0)
            return std::nullopt;
    // Both patterns stay open until a group rules one out; the last group is already known to have
    // three digits. 12,34,567 has sizes 2, 2, 3 and is Indian, 123,456 is Western, and 1,234 fits
    // both.
    bool indian = groups[0] <= 2;
    bool western = groups[0] <= 3;
    for (std::size_t i = 1; i + 1 < groups.size(); ++i) {
        indian = indian && groups[i] == 2;
        western = western && groups[i] == 3;
    }
    if (!indian && !western)
        return std::nullopt;
    return digits;
}

} // namespace

std::optional<std::string_view> pa_two_digit_word(unsigned number)
{
    static const BuiltOnce<std::array<std::optional<std::string_view>, 100>> words(build_two_digit_words);
    return number < 100 ? words.get()[number] : std::nullopt;
}

std::string_view pa_digit_word(unsigned value)
{
    // at throws std::out_of_range for a value above 9.
    return digit_words.at(value);
}

bool pa_all_digits(std::string_view text)
{
    if (text.empty())
        return false;
    for (char32_t c : PaChars(text))
        if (!pa_is_digit(c))
            return false;
    return true;
}

std::optional<std::string> pa_read_digits(std::string_view text)
{
    if (!pa_all_digits(text))
        return std::nullopt;
    std::string words;
    for (char32_t c : PaChars(text)) {
        if (!words.empty())
            words += ' ';
        words += digit_words[pa_digit(c)];
    }
    return words;
}

PaCost pa_build_cardinal(std::span<const char32_t> digits, std::string* out)
{
    const std::size_t n = digits.size();
    if (n == 0 || !pa_is_digit(digits[0]))
        return std::nullopt;
    if (n == 1) {
        pa_write(out, digit_words[pa_digit(digits[0])]);
        return 0;
    }
    // A number of two or more digits may not start with zero. This is why the tail is passed on
    // below without its leading zeros.
    if (n > pa_most_cardinal_digits || pa_is_zero_digit(digits[0]))
        return std::nullopt;
    if (n == 2) {
        // The two digits of a pair must be of one script, so 1੨ is refused.
        if (!pa_is_digit(digits[1]) || (digits[0] < 0x80) != (digits[1] < 0x80))
            return std::nullopt;
        const auto word = pa_two_digit_word(pa_digit(digits[0]) * 10 + pa_digit(digits[1]));
        if (!word)
            return std::nullopt;
        pa_write(out, *word);
        return -pa_cost_step;
    }
    const ScaleRow scale = scale_for(n);
    // The head is written before the tail has been checked, so a bad character further on fails
    // with the head already in out.
    const PaCost head = pa_build_cardinal(digits.first(n - scale.lower_digits), out);
    if (!head)
        return std::nullopt;
    const auto tail = digits.last(scale.lower_digits);
    std::size_t zeros = 0;
    while (zeros < tail.size() && pa_is_digit(tail[zeros]) && pa_is_zero_digit(tail[zeros]))
        ++zeros;
    pa_write(out, " ");
    pa_write(out, scale.word);
    // Each zero at the start of the tail takes one step off. 1005 has the tail 005 and costs
    // -200000; 100 costs the same and ends after its scale word.
    const std::int64_t so_far = *head - static_cast<std::int64_t>(zeros) * pa_cost_step;
    if (zeros == tail.size())
        return so_far;
    pa_write(out, " ");
    const PaCost rest = pa_build_cardinal(tail.subspan(zeros), out);
    if (!rest)
        return std::nullopt;
    // A two-digit remainder brings a step down of its own, and adding one back cancels it. So 125
    // costs 0, and 1025 costs -100000 for its one zero.
    return so_far + *rest + (tail.size() - zeros == 2 ? pa_cost_step : 0);
}

PaCost pa_cardinal_words(std::string_view text, std::string* out)
{
    std::array<char32_t, pa_most_cardinal_digits> chars;
    std::size_t count = 0;
    for (char32_t c : PaChars(text)) {
        // A fourteenth character ends the reading before it could overrun the array. Whether the
        // characters are digits is left to the builder.
        if (count == chars.size())
            return std::nullopt;
        chars[count++] = c;
    }
    return pa_build_cardinal(std::span<const char32_t>(chars.data(), count), out);
}

PaCost pa_digits_cost(std::string_view text)
{
    if (!pa_all_digits(text))
        return std::nullopt;
    return pa_cardinal_words(text, nullptr);
}

PaCost pa_number_words(std::string_view text, std::string* out)
{
    if (text.find(',') != std::string_view::npos) {
        const auto digits = grouped_digits(text);
        if (!digits)
            return std::nullopt;
        return pa_build_cardinal(*digits, out);
    }
    // A lone 0 passes by and reads as a plain cardinal at cost 0, while 007 is spelled as three
    // words at cost 500000.
    if (code_point_count(text) > 1 && pa_is_digit(first_code_point(text)) && pa_is_zero_digit(first_code_point(text))) {
        const auto words = pa_read_digits(text);
        if (!words)
            return std::nullopt;
        pa_write(out, *words);
        return 5 * pa_cost_step;
    }
    return pa_cardinal_words(text, out);
}

std::optional<std::string> pa_number_text(std::string_view text)
{
    std::string words;
    if (!pa_number_words(text, &words))
        return std::nullopt;
    return words;
}

// rest points into text, so the text must outlive the result; field points to literals. One space
// is dropped after ~ and ± but not after a minus: "~ 5" leaves "5", "- 5" leaves " 5".
PaSign pa_split_sign(std::string_view text)
{
    static constexpr std::string_view negative = "negative: \"true\" ";
    const auto after_space = [&](std::size_t at) {
        std::string_view rest = text.substr(at);
        if (!rest.empty() && rest.front() == ' ')
            rest.remove_prefix(1);
        return rest;
    };
    if (text.starts_with("-"))
        return {text.substr(1), negative};
    if (text.starts_with("−"))
        return {text.substr(std::string_view("−").size()), negative};
    if (text.starts_with("~"))
        return {after_space(1), "negative: \"approx\" "};
    if (text.starts_with("±"))
        return {after_space(std::string_view("±").size()), "negative: \"pm\" "};
    return {text, {}};
}

} // namespace tavro::normaliser::pa
