/*
 * Turns digit strings into Spanish cardinal words and takes the digits out of grouped numbers. A
 * longer string is padded to 24 digits and cut into four blocks of six: one each for trillón,
 * billón and millón, and a last one without a scale. block_words splits a block at "mil" and takes
 * both halves from the table of words below a thousand, and number_words joins the blocks.
 * es_cardinal_cost applies the same digit checks and weight rule without building words, so the
 * two must be changed together.
 */
#include "lang/es/number_words.h"

#include "lang/es/tables.h"
#include "text/ascii_chars.h"

#include <algorithm>
#include <array>

namespace tavro::normaliser::es {
namespace {

unsigned three_digit_value(std::string_view block)
{
    return static_cast<unsigned>((block[0] - '0') * 100 + (block[1] - '0') * 10 + (block[2] - '0'));
}

bool valid_cardinal_digits(std::string_view digits)
{
    return !digits.empty() && digits.size() <= es_most_digits && all_ascii_digits(digits) &&
           !(digits.size() > 1 && digits[0] == '0');
}

std::optional<std::string> block_words(std::string_view six)
{
    const WordSlots1000& blocks = es_block_word_table();
    const unsigned thousands = three_digit_value(six.substr(0, 3));
    const unsigned units = three_digit_value(six.substr(3));
    if (thousands == 0)
        return blocks[units];
    std::string out;
    // One thousand is "mil" with no "un" before it: "001000" gives "mil", while "002003" gives
    // "dos mil tres".
    if (thousands == 1) {
        out = "mil";
    } else {
        if (!blocks[thousands])
            return std::nullopt;
        out = *blocks[thousands] + " mil";
    }
    if (units != 0) {
        if (!blocks[units])
            return std::nullopt;
        out += ' ';
        out += *blocks[units];
    }
    return out;
}

struct Scale {
    const char* singular;
    const char* plural;
};

// Ordered from the largest down to match the blocks of the padded digits: index 0 belongs to the
// first six.
constexpr Scale scales[] = {{"trillón", "trillones"}, {"billón", "billones"}, {"millón", "millones"}};

std::optional<EsNumberWords> number_words(std::string_view digits)
{
    if (digits == "0") {
        const WordTable& zero = es_zero_word_table();
        if (zero.entries.empty())
            return std::nullopt;
        return EsNumberWords{zero.entries.front().written, zero.entries.front().weight};
    }
    if (!valid_cardinal_digits(digits))
        return std::nullopt;
    // The length check in valid_cardinal_digits keeps this unsigned subtraction from wrapping.
    const std::string padded = std::string(es_most_digits - digits.size(), '0') + std::string(digits);
    EsNumberWords out;
    const auto append = [&](const std::string& part) {
        if (!out.words.empty())
            out.words += ' ';
        out.words += part;
    };
    for (std::size_t g = 0; g < 3; ++g) {
        const std::string_view block = std::string_view(padded).substr(g * 6, 6);
        if (block == "000000")
            continue;
        // Exactly one takes the singular. "1000002" has "000001" in its third block and "000002"
        // in its last, which gives "un millón dos" and an adjustment of −1,000.
        if (block == "000001") {
            append(std::string("un ") + scales[g].singular);
            out.adjustment -= 1000;
            continue;
        }
        const auto words = block_words(block);
        if (!words)
            return std::nullopt;
        append(*words + " " + scales[g].plural);
    }
    const std::string_view last = std::string_view(padded).substr(18);
    if (last != "000000") {
        const auto words = block_words(last);
        if (!words)
            return std::nullopt;
        append(*words);
    }
    return out;
}

} // namespace

std::optional<std::string> es_words_under_thousand(unsigned value)
{
    if (value == 0 || value > 999)
        return std::nullopt;
    const WordSlots10& digits = es_digit_words();
    const WordSlots100& tens = es_tens_word_table();
    const unsigned hundreds = value / 100;
    const unsigned rest = value % 100;
    // The digit slots serve 1 to 9 and the tens slots 10 to 99, so 42 is a single lookup.
    if (hundreds == 0)
        return rest >= 10 ? tens[rest] : digits[rest];
    // Exactly 100 is "cien"; with a rest it is "ciento", as in "ciento un" for 101.
    if (value == 100)
        return std::string("cien");
    std::string head;
    if (hundreds == 1) {
        head = "ciento";
    } else {
        if (!es_hundreds_by_digit()[hundreds])
            return std::nullopt;
        head = *es_hundreds_by_digit()[hundreds];
    }
    if (rest == 0)
        return head;
    const std::optional<std::string>& tail = rest >= 10 ? tens[rest] : digits[rest];
    if (!tail)
        return std::nullopt;
    return head + " " + *tail;
}

std::optional<std::int64_t> es_cardinal_cost(std::string_view digits)
{
    // An empty zero table means that "0" has no reading, here as in number_words.
    if (digits == "0") {
        const WordTable& zero = es_zero_word_table();
        if (zero.entries.empty())
            return std::nullopt;
        return zero.entries.front().weight;
    }
    if (!valid_cardinal_digits(digits))
        return std::nullopt;
    // Padded to 24 digits in place: four blocks of six, the last without a scale.
    std::array<char, es_most_digits> padded;
    padded.fill('0');
    std::copy(digits.begin(), digits.end(), padded.end() - static_cast<std::ptrdiff_t>(digits.size()));
    const std::string_view all(padded.data(), padded.size());
    std::int64_t adjustment = 0;
    for (std::size_t g = 0; g < 3; ++g)
        if (all.substr(g * 6, 6) == "000001")
            adjustment -= 1000;
    return adjustment;
}

std::optional<EsNumberWords> es_cardinal_words(std::string_view digits)
{
    // Up to three digits need one lookup and no padding. "0" is left to number_words, which takes
    // it from the zero table.
    if (digits.size() <= 3 && valid_cardinal_digits(digits) && digits != "0") {
        unsigned v = 0;
        for (char c : digits)
            v = v * 10 + static_cast<unsigned>(c - '0');
        if (const auto& words = es_block_word_table()[v])
            return EsNumberWords{*words, 0};
        return std::nullopt;
    }
    return number_words(digits);
}

std::optional<std::string> es_grouped_digits(std::span<const char32_t> chars)
{
    std::string digits;
    std::size_t group = 0;
    bool first_group = true;
    for (const char32_t c : chars) {
        if (c >= '0' && c <= '9') {
            if (digits.size() == es_most_digits)
                return std::nullopt;
            digits += static_cast<char>(c);
            ++group;
        } else if (c == ' ' || c == '.') {
            // The group just ended must have one to three digits if it is the head and exactly
            // three otherwise, so "1.234" passes and "1234.567" fails.
            if (group == 0 || (first_group ? group > 3 : group != 3))
                return std::nullopt;
            first_group = false;
            group = 0;
        } else {
            return std::nullopt;
        }
    }
    // Empty input and a trailing separator both leave group at 0. A plain run such as "12345" has
    // no separator and passes. Leading zeros are not tested here; es_cardinal_words refuses them.
    if (group == 0 || (!first_group && group != 3))
        return std::nullopt;
    return digits;
}

} // namespace tavro::normaliser::es
