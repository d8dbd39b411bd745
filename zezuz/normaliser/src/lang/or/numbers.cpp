/*
 * Turns digit texts into Odia words, with each reader giving nothing when the text does not fit
 * its form. or_number_readings asks the integer, decimal and fraction readers in turn; grouped
 * integers are first stripped of their separators, and integers end in or_write_number_words,
 * which cuts a value into scale steps over the table of 0 to 99. The thirteen-digit limit holds
 * these together, because the top scale can take a count of at most 99 from that table. The table
 * is the shared state and is handed out as const.
 */
#include "lang/or/numbers.h"

#include "built_once.h"
#include "lang/common/code_points.h"
#include "lang/common/one_space.h"
#include "lang/or/embedded_tables.h"
#include "lang/or/fractions.h"
#include "lang/or/graph_utils.h"
#include "text/utf8.h"
#include "text/word_table.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace tavro::normaliser::odia {
namespace {

constexpr std::size_t most_digits = 13;

// A row's place is its number, so the rows must stand in order from 0 and be exactly 100. The
// spoken word is the second column.
std::vector<std::string> build_number_words()
{
    TsvOptions options;
    options.without_tab = TsvOptions::WithoutTab::skipped;
    std::vector<std::string> words;
    for (TsvRow& row : read_tsv_rows(tables::number_words_tsv(), options))
        words.push_back(std::move(row.at(1)));
    if (words.size() != 100)
        throw std::logic_error("the Odia number words need 100 rows");
    return words;
}

const std::vector<std::string>& number_words()
{
    return built_once<std::vector<std::string>, build_number_words>();
}

struct Scale {
    std::uint64_t value;
    std::string_view word;
};
// Largest first, because the writer takes the first scale not above n. Each is 100 times the next,
// so the count in front of a word stays below 100.
constexpr std::array<Scale, 5> scales{{
    {100'000'000'000, "ଖରବ"},
    {1'000'000'000, "ଅରବ"},
    {10'000'000, "କୋଟି"},
    {100'000, "ଲକ୍ଷ"},
    {1'000, "ହଜାର"},
}};

struct ScaleSuffix {
    std::string_view written;
    std::string_view word;
};
// Tested in this order at the end of a decimal's text.
constexpr std::array<ScaleSuffix, 7> scale_word_suffixes{{
    {"କୋଟି", "କୋଟି"},
    {"ଲକ୍ଷ", "ଲକ୍ଷ"},
    {"ହଜାର", "ହଜାର"},
    {"ମିଲିଅନ୍", "ମିଲିଅନ୍"},
    {"ମିଲିୟନ", "ମିଲିଅନ୍"},
    {"ବିଲିଅନ୍", "ବିଲିଅନ୍"},
    {"ବିଲିୟନ", "ବିଲିଅନ୍"},
}};

std::optional<std::string_view> letter_scale(char last)
{
    switch (last) {
    case 'k':
    case 'K':
        return "ହଜାର";
    case 'M':
        return "ମିଲିଅନ୍";
    case 'B':
        return "ବିଲିଅନ୍";
    default:
        return std::nullopt;
    }
}

bool all_digits(std::string_view text)
{
    const auto digits = or_read_digits(text);
    return digits && digits->count > 0;
}

} // namespace

void or_add_reading(OrReadings& readings, std::string text)
{
    if (std::find(readings.begin(), readings.end(), text) == readings.end())
        readings.push_back(std::move(text));
}

// n must be below 100, as the index is not checked. The view points into the shared table and not
// into a copy.
std::string_view or_table_word(unsigned n)
{
    return number_words()[n];
}

// Splits off the largest scale, writes its count and recurses on the rest: 250'100 gives 2 ଲକ୍ଷ,
// then 50 ହଜାର, then 100. At 10^13 the count of the top scale would run past the 100-word table.
void or_write_number_words(std::string& out, std::uint64_t n, std::string_view separator, bool long_hundred)
{
    if (n < 100) {
        out += or_table_word(static_cast<unsigned>(n));
        return;
    }
    if (n < 1000) {
        if (n == 100 && !long_hundred) {
            out += or_exact_hundred;
            return;
        }
        out += or_table_word(static_cast<unsigned>(n / 100));
        out += separator;
        out += "ଶହ";
        if (n % 100 != 0) {
            out += separator;
            out += or_table_word(static_cast<unsigned>(n % 100));
        }
        return;
    }
    const Scale& scale = *std::find_if(scales.begin(), scales.end(), [n](const Scale& s) { return n >= s.value; });
    out += or_table_word(static_cast<unsigned>(n / scale.value));
    out += separator;
    out += scale.word;
    if (n % scale.value != 0) {
        out += separator;
        or_write_number_words(out, n % scale.value, separator, long_hundred);
    }
}

std::optional<OrDigits> or_read_digits(std::string_view text)
{
    OrDigits digits;
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        int d = -1;
        if (byte >= '0' && byte <= '9') {
            d = byte - '0';
            ++i;
        } else {
            std::size_t length = 0;
            const char32_t c = decode_at(text, i, length);
            if (!or_is_digit(c))
                return std::nullopt;
            d = or_digit_of(c);
            i += length;
        }
        if (digits.count++ == 0)
            digits.first = d;
        // Nineteen digits always fit in 64 bits and twenty may not. Past that, count goes on but
        // value stands still, so callers must check count before they use value.
        if (digits.count <= 19)
            digits.value = digits.value * 10 + static_cast<std::uint64_t>(d);
    }
    return digits;
}

std::optional<std::vector<int>> or_digit_values(std::string_view text)
{
    std::vector<int> values;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = 0;
        const char32_t c = decode_at(text, i, length);
        if (!or_is_digit(c))
            return std::nullopt;
        values.push_back(or_digit_of(c));
        i += length;
    }
    return values;
}

std::optional<std::string> or_number_words(std::string_view text)
{
    const auto digits = or_read_digits(text);
    if (!digits || digits->count == 0 || digits->count > most_digits || (digits->first == 0 && digits->count > 1))
        return std::nullopt;
    std::string out;
    or_write_number_words(out, digits->value, " ", false);
    return out;
}

std::optional<std::string> or_digit_words(std::string_view text)
{
    const auto digits = or_digit_values(text);
    if (!digits || digits->empty())
        return std::nullopt;
    std::string out;
    for (const int d : *digits) {
        if (!out.empty())
            out += ' ';
        out += or_table_word(static_cast<unsigned>(d));
    }
    return out;
}

// Commas and spaces count alike and may be mixed. The last group must have three digits; those
// between must all have three after a first group of one to three (123,456,789), or all two after
// one or two (12,34,567). The first digit may not be 0.
std::optional<std::string> or_strip_digit_groups(std::string_view text)
{
    // Past this test a separator is present and does not come last, so there are at least two
    // groups and the range between first and last below is valid.
    if (text.find_first_of(", ") == std::string_view::npos || text.ends_with(',') || text.ends_with(' '))
        return std::nullopt;
    std::vector<std::size_t> lengths;
    for (std::size_t from = 0;;) {
        const std::size_t at = std::min(text.find_first_of(", ", from), text.size());
        const std::string_view group = text.substr(from, at - from);
        if (!all_digits(group))
            return std::nullopt;
        // Counted in code points, since an Odia digit takes three bytes.
        lengths.push_back(code_point_count(group));
        if (at == text.size())
            break;
        from = at + 1;
    }
    if (or_digit_of(first_code_point(text)) == 0 || lengths.back() != 3)
        return std::nullopt;
    const std::size_t first = lengths.front();
    const auto middle_all = [&](std::size_t width) {
        return std::all_of(lengths.begin() + 1, lengths.end() - 1, [width](std::size_t n) { return n == width; });
    };
    const bool western = first >= 1 && first <= 3 && middle_all(3);
    const bool indian = first >= 1 && first <= 2 && middle_all(2);
    if (!western && !indian)
        return std::nullopt;
    return or_remove_group_separators(text);
}

std::string or_remove_group_separators(std::string_view text)
{
    std::string out;
    for (const char c : text)
        if (c != ' ' && c != ',')
            out.push_back(c);
    return out;
}

std::optional<std::string> or_grouped_number_words(std::string_view text)
{
    if (const auto digits = or_strip_digit_groups(text))
        return or_number_words(*digits);
    return or_number_words(text);
}

// Takes off, in this order, ~ or ±, a minus, and a scale word or letter, then splits the rest at
// its last point or comma. So 1,234.5 has the integer 1,234 and the fraction 5, and the fraction
// is read digit by digit.
std::optional<std::string> or_decimal_words(std::string_view text)
{
    // A comma can mark a group or a decimal: 1,234 is left to the integer reader, while 1,23 fits
    // no grouping and is read as a decimal.
    if (or_strip_digit_groups(text))
        return std::nullopt;
    std::string_view prefix;
    if (text.starts_with('~')) {
        prefix = or_approximate_prefix;
        text.remove_prefix(1);
    } else if (text.starts_with("±")) {
        prefix = or_plus_minus_prefix;
        text.remove_prefix(2);
    }
    std::string_view sign;
    if (const auto rest = after_minus(text)) {
        sign = or_negative_prefix;
        text = *rest;
    }
    std::optional<std::string_view> scale;
    std::size_t suffix = 0;
    for (const ScaleSuffix& s : scale_word_suffixes)
        if (text.ends_with(s.written)) {
            scale = s.word;
            suffix = s.written.size();
            break;
        }
    if (!scale && !text.empty())
        if ((scale = letter_scale(text.back())))
            suffix = 1;
    std::string_view number = text.substr(0, text.size() - suffix);
    if (scale && suffix != text.size())
        number = drop_one_trailing_space(number);

    std::string words;
    const std::size_t point = number.find_last_of(".,");
    if (point == std::string_view::npos) {
        // Without a point or comma only a scale makes this a decimal reading, as in 5K; a bare 5
        // belongs to the integer reader.
        if (!scale)
            return std::nullopt;
        const auto integer = or_grouped_number_words(number);
        if (!integer)
            return std::nullopt;
        words = *integer;
    } else {
        const std::string_view integer_part = number.substr(0, point);
        std::optional<std::string> integer;
        if (integer_part.empty()) {
            // A bare .5 gets a zero in front, also after a minus, but not after ~ or ± nor before
            // a scale.
            if (!prefix.empty() || scale)
                return std::nullopt;
            integer = std::string(or_table_word(0));
        } else {
            integer = or_grouped_number_words(integer_part);
        }
        const auto fraction = or_digit_words(number.substr(point + 1));
        if (!integer || !fraction)
            return std::nullopt;
        words = or_join(*integer, " ଦଶମିକ ", *fraction);
    }
    std::string out = or_join(prefix, sign, words);
    if (scale) {
        out += ' ';
        out += *scale;
    }
    return out;
}

OrReadings or_number_readings(std::string_view text)
{
    OrReadings readings;
    if (auto words = or_grouped_number_words(text))
        readings.push_back(std::move(*words));
    if (auto decimal = or_decimal_words(text))
        if (readings.empty() || readings.front() != *decimal)
            readings.push_back(std::move(*decimal));
    for (std::string& fraction : or_fraction_readings(text))
        or_add_reading(readings, std::move(fraction));
    return readings;
}

OrReadings or_signed_number_readings(std::string_view text)
{
    OrReadings readings = or_number_readings(text);
    // or_decimal_words already takes a minus, so -2.5 comes up twice and is kept once; for -5 no
    // integer reading was made before this step.
    if (const auto rest = after_minus(text))
        for (const std::string& reading : or_number_readings(*rest))
            or_add_reading(readings, or_join(or_negative_prefix, reading, ""));
    return readings;
}

} // namespace tavro::normaliser::odia
