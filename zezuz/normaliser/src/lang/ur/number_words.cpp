/*
 * Turns digits, with or without group commas, into Urdu number words and a weight, either as one
 * number or digit by digit. The outer functions check the input and return no value for what they
 * refuse; read_digits then splits a number into a head of one or two digits, a scale word and a
 * rest that it reads by calling itself. While ur_state().render is off the readings carry empty
 * words but the same weights, so one path serves both weighing and rendering.
 */
#include "lang/ur/number_words.h"

#include "built_once.h"
#include "lang/common/append_word.h"
#include "lang/ur/embedded_tables.h"
#include "lang/ur/state.h"
#include "lang/ur/table_options.h"
#include "text/ascii_chars.h"
#include "text/split.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <vector>

namespace tavro::normaliser::ur {
namespace {

constexpr std::string_view zero_word = "صفر";
constexpr std::int64_t step = 100'000;
constexpr std::int64_t leading_zero_cost = 500'000;

using NumberWords = std::array<std::string, 100>;

// Rows "value<TAB>word"; a later row for a value replaces an earlier one,
// rows that are no value up to 99 are skipped.
void read_number_words(std::string_view text, NumberWords& words)
{
    for (const TsvRow& row : read_tsv_rows(text, ur_pair_options())) {
        std::string_view number = row[0];
        // std::from_chars takes no plus sign, so one is removed first. The test on end below
        // refuses a value with anything left behind it, and the limit of 99 keeps the index inside
        // the array.
        if (!number.empty() && number.front() == '+')
            number.remove_prefix(1);
        unsigned value = 0;
        const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
        if (number.empty() || error != std::errc() || end != number.data() + number.size() || value > 99)
            continue;
        words[value] = row[1];
    }
}

// Zero to nine.
NumberWords build_digit_words()
{
    NumberWords words;
    words[0] = zero_word;
    read_number_words(tables::one_to_nine_tsv(), words);
    return words;
}

// Ten to ninety-nine; the slots below ten stay empty.
NumberWords build_two_digit_words()
{
    NumberWords words;
    read_number_words(tables::two_digit_words_tsv(), words);
    return words;
}

const NumberWords& digit_words()
{
    return built_once<NumberWords, build_digit_words>();
}

const NumberWords& two_digit_words()
{
    return built_once<NumberWords, build_two_digit_words>();
}

struct Scale {
    std::string_view word;
    std::size_t tail_digits;
};

// The scale word of a number of n digits (3 to 13) and how many digits
// follow its head of one or two digits.
Scale scale_of(std::size_t n)
{
    // Each step leaves a head of one or two digits: 4 and 5 digits keep 3 for the tail, 6 and 7
    // keep 5. Beyond 13 digits the head would have three, which ur_small_number_words refuses.
    if (n == 3)
        return {"سو", 2};
    if (n <= 5)
        return {"ہزار", 3};
    if (n <= 7)
        return {"لاکھ", 5};
    if (n <= 9)
        return {"کروڑ", 7};
    if (n <= 11)
        return {"ارب", 9};
    return {"کھرب", 11};
}

bool all_digits(std::span<const char32_t> chars)
{
    return std::all_of(chars.begin(), chars.end(), is_ascii_digit);
}

bool words_wanted()
{
    return ur_state().render;
}

std::optional<UrReading> read_digits(std::span<const char32_t> d)
{
    const std::size_t n = d.size();
    if (n <= 2)
        return ur_small_number_words(d);
    const Scale scale = scale_of(n);
    const std::span<const char32_t> head = d.first(n - scale.tail_digits);
    const std::span<const char32_t> tail = d.last(scale.tail_digits);
    // Refuses numbers with a leading zero, such as the "0123" left from "0,123". The recursive
    // call never gets here with one, since the zeros of the tail are stripped first.
    if (head.size() == 1 && head[0] == U'0')
        return std::nullopt;
    auto reading = ur_small_number_words(head);
    if (!reading)
        return std::nullopt;
    const std::int64_t head_weight = reading->weight;
    const auto first_non_zero = std::find_if(tail.begin(), tail.end(), [](char32_t c) { return c != U'0'; });
    const auto zeros = static_cast<std::size_t>(first_non_zero - tail.begin());
    const std::int64_t zeros_cost = step * static_cast<std::int64_t>(zeros);
    // Nothing but zeros after the head: the scale word ends the number, and each zero lowers the
    // weight by one step. "500" weighs 0 - 2 * 100'000 = -200'000.
    if (zeros == tail.size()) {
        if (words_wanted())
            append_word(reading->words, scale.word);
        reading->weight = head_weight - step * static_cast<std::int64_t>(scale.tail_digits);
        return reading;
    }
    const std::span<const char32_t> rest = tail.subspan(zeros);
    const auto rest_reading = read_digits(rest);
    if (!rest_reading)
        return std::nullopt;
    if (words_wanted()) {
        append_word(reading->words, scale.word);
        append_word(reading->words, rest_reading->words);
    }
    // A rest of two digits gets back the step that its own reading took off, so "125" weighs
    // -100'000 + 0 + 100'000 = 0. In "1205" the rest "205" loses one step for its inner zero, and
    // the whole number weighs -100'000.
    reading->weight = rest_reading->weight + head_weight + (rest.size() == 2 ? step : 0) - zeros_cost;
    return reading;
}

} // namespace

std::string_view ur_digit_word(unsigned digit)
{
    // at throws std::out_of_range for an index above 99.
    return digit_words().at(digit);
}

std::string_view ur_two_digit_word(unsigned value)
{
    return two_digit_words().at(value);
}

std::optional<std::string> ur_digit_words(std::span<const char32_t> digits)
{
    if (digits.empty() || !all_digits(digits))
        return std::nullopt;
    std::string words;
    // With rendering off the result is an empty string, not a missing value, so callers can still
    // tell valid digits from refused ones.
    if (words_wanted())
        for (const char32_t c : digits)
            append_word(words, digit_words()[c - U'0']);
    return words;
}

std::optional<std::string> ur_digit_words(std::string_view text)
{
    const std::u32string digits(text.begin(), text.end());
    if (std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
        return std::nullopt;
    return ur_digit_words(std::span<const char32_t>(digits));
}

std::optional<UrReading> ur_small_number_words(std::span<const char32_t> d)
{
    if (d.empty() || d.size() > 2 || !all_digits(d))
        return std::nullopt;
    if (d.size() == 1)
        return UrReading{words_wanted() ? std::string(digit_words()[d[0] - U'0']) : std::string(), 0};
    const unsigned value = (d[0] - U'0') * 10 + (d[1] - U'0');
    const std::string_view word = ur_two_digit_word(value);
    // A value without a word is refused even when no words are wanted, so that weighing never
    // accepts what rendering could not speak. "05" fails here, as its slot is among the empty
    // ones.
    if (word.empty())
        return std::nullopt;
    return UrReading{words_wanted() ? std::string(word) : std::string(), -step};
}

std::optional<UrReading> ur_cardinal_readings(std::span<const char32_t> digits)
{
    if (digits.empty() || digits.size() > ur_most_number_digits || !all_digits(digits))
        return std::nullopt;
    return read_digits(digits);
}

std::optional<UrReading> ur_read_short_number(std::string_view text)
{
    if (!is_ascii_digits(text))
        return std::nullopt;
    const std::u32string digits(text.begin(), text.end());
    // Up to three digits are read as one number, longer texts such as "2024" digit by digit at
    // weight 0. "007" falls under the first case and gives no value because of its leading zero.
    if (digits.size() <= 3)
        return ur_cardinal_readings(digits);
    return UrReading{*ur_digit_words(std::span<const char32_t>(digits)), 0};
}

std::optional<std::string> ur_strip_group_commas(std::string_view text)
{
    std::vector<std::string_view> groups = split_all(text, ',');
    if (groups.size() < 2)
        return std::nullopt;
    for (const std::string_view group : groups)
        if (!is_ascii_digits(group))
            return std::nullopt;
    if (groups.back().size() != 3 || groups.front().size() > 3)
        return std::nullopt;
    // Groups of three throughout, as in "1,234,567", or groups of two between a short first group
    // and a last one of three, as in "12,34,567". "1,234" fits both patterns; "123,45,678" fits
    // neither.
    const bool thousands =
        std::all_of(groups.begin() + 1, groups.end(), [](std::string_view g) { return g.size() == 3; });
    const bool lakhs = groups.front().size() <= 2 &&
                       std::all_of(groups.begin() + 1, groups.end() - 1, [](std::string_view g) { return g.size() == 2; });
    if (!thousands && !lakhs)
        return std::nullopt;
    std::string digits;
    for (const std::string_view group : groups)
        digits += group;
    return digits;
}

std::optional<UrReading> ur_cardinal_words(std::span<const char32_t> chars)
{
    if (chars.empty())
        return std::nullopt;
    // A number of groups has a comma for each digit at most, and no more
    // digits than a number is read with: a text this long is only a number
    // read digit by digit after its leading zero.
    if (chars.size() >= 2 * ur_most_number_digits && chars[0] != U'0')
        return std::nullopt;
    if (std::find(chars.begin(), chars.end(), U',') != chars.end()) {
        // Must come before the copy into a narrow string, which would cut a code point down to its
        // low byte: U+0135 would turn into the digit "5".
        if (std::any_of(chars.begin(), chars.end(), [](char32_t c) { return c >= 0x80; }))
            return std::nullopt;
        const std::string text(chars.begin(), chars.end());
        const auto digits = ur_strip_group_commas(text);
        if (!digits)
            return std::nullopt;
        return ur_cardinal_readings(std::u32string(digits->begin(), digits->end()));
    }
    if (!all_digits(chars))
        return std::nullopt;
    // A lone "0" is still the number zero; only longer texts with a leading zero, such as "007",
    // are read digit by digit at the extra cost.
    if (chars.size() == 1 || chars[0] != U'0')
        return ur_cardinal_readings(chars);
    return UrReading{*ur_digit_words(chars), leading_zero_cost};
}

} // namespace tavro::normaliser::ur
