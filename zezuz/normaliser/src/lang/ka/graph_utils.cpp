/*
 * Builds Georgian cardinals, ordinals and digit-by-digit readings, and joins case endings to
 * finished words. Numbers are put together from stems: tens count in twenties, and the final "ი"
 * is added only where nothing follows the stem. The functions that take text check digits, length
 * and leading zeros before value_of converts them; those that take a value mostly trust the caller
 * to keep it in range. ka_cardinal_words and the ordinals both rest on ka_words_below_thousand for
 * their counts.
 */
#include "lang/ka/graph_utils.h"

#include "lang/common/spoken_digits.h"
#include "lang/ka/tables.h"

#include <algorithm>
#include <array>

namespace tavro::normaliser::ka {
namespace {

// The index is the value; the first ten words also serve the digit-by-digit reading.
constexpr std::array<std::string_view, 20> small_words{
    "ნული", "ერთი", "ორი", "სამი", "ოთხი", "ხუთი", "ექვსი", "შვიდი", "რვა", "ცხრა",
    "ათი", "თერთმეტი", "თორმეტი", "ცამეტი", "თოთხმეტი", "თხუთმეტი", "თექვსმეტი", "ჩვიდმეტი", "თვრამეტი", "ცხრამეტი"};
// Indexed by value / 20. The first entry is a filler, as values below 20 are handled before the
// table is read.
constexpr std::array<std::string_view, 5> twenty_stems{"", "ოც", "ორმოც", "სამოც", "ოთხმოც"};
constexpr std::array<std::string_view, 10> hundred_stems{"", "ას", "ორას", "სამას", "ოთხას", "ხუთას", "ექვსას", "შვიდას", "რვაას", "ცხრაას"};
struct Scale {
    std::uint64_t value;
    std::string_view stem;
};
// Must run from large to small, since each step works on the remainder of the one before. The
// thousand must stay last: the ordinals take its stem with scales.back().
constexpr std::array<Scale, 4> scales{{{1'000'000'000'000, "ტრილიონ"}, {1'000'000'000, "მილიარდ"}, {1'000'000, "მილიონ"}, {1000, "ათას"}}};
constexpr std::string_view joiner = "და";
constexpr std::string_view closing = "ი";

constexpr std::array<std::string_view, 20> ordinal_units{
    "", "პირველი", "მეორე", "მესამე", "მეოთხე", "მეხუთე", "მეექვსე", "მეშვიდე", "მერვე", "მეცხრე", "მეათე",
    "მეთერთმეტე", "მეთორმეტე", "მეცამეტე", "მეთოთხმეტე", "მეთხუთმეტე", "მეთექვსმეტე", "მეჩვიდმეტე", "მეთვრამეტე", "მეცხრამეტე"};
constexpr std::array<std::string_view, 5> twenty_ordinals{"", "მეოცე", "მეორმოცე", "მესამოცე", "მეოთხმოცე"};
constexpr std::array<std::string_view, 10> hundred_ordinals{
    "", "მეასე", "მეორასე", "მესამასე", "მეოთხასე", "მეხუთასე", "მეექვსასე", "მეშვიდასე", "მერვაასე", "მეცხრაასე"};
constexpr std::string_view thousand_ordinal = "მეათასე";
// Used for 1 after a larger part: 1 is "პირველი", but 21 is "ოცდამეერთე".
constexpr std::string_view compound_first = "მეერთე";

// Fifteen digits keep the count of trillions at 999 or less, the most ka_words_below_thousand can
// index.
constexpr std::size_t longest_cardinal_digits = 15;
constexpr std::size_t longest_ordinal_digits = 6;

std::uint64_t value_of(std::string_view digits)
{
    // Checks nothing: the callers have made sure of digits and of a length that cannot overflow 64
    // bits.
    std::uint64_t value = 0;
    for (char c : digits)
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    return value;
}

// The length in bytes of the group separator at i, or 0.
std::size_t separator_at(std::string_view text, std::size_t i)
{
    if (text[i] == ' ' || text[i] == ',' || text[i] == '.')
        return 1;
    if (text.substr(i, 2) == "\xC2\xA0")
        return 2;
    return 0;
}

// 1 000 000 with any mix of separators: the digits, or none.
std::optional<std::string> grouped_digits(std::string_view text)
{
    std::string digits;
    std::size_t group = 0;
    std::size_t groups = 0;
    for (std::size_t i = 0; i < text.size();) {
        if (const std::size_t sep = separator_at(text, i)) {
            // The first group has one to three digits and later ones exactly three; groups counts
            // the separators passed so far.
            if (group == 0 || (groups == 0 && group > 3) || (groups > 0 && group != 3))
                return std::nullopt;
            ++groups;
            group = 0;
            i += sep;
            continue;
        }
        if (!is_ascii_digit(text[i]) || (digits.empty() && text[i] == '0'))
            return std::nullopt;
        digits.push_back(text[i]);
        ++group;
        ++i;
    }
    // The last group has no separator after it and is checked here. "1.234" gives 1234, "3.14"
    // fails on its last group, and "1234" fails because it has no separator.
    if (groups == 0 || group != 3 || digits.size() > longest_cardinal_digits)
        return std::nullopt;
    return digits;
}

} // namespace

void ka_words_below_thousand(std::uint64_t value, std::string& out)
{
    // value must be below 1000, or the table index runs out of bounds. 157 gives "ას", then 57 as
    // "ორმოც" + "და" + "ჩვიდმეტი".
    if (value >= 100) {
        out += hundred_stems[value / 100];
        value %= 100;
        if (value == 0) {
            out += closing;
            return;
        }
        out += ' ';
    }
    // "ნული" comes out only for the value 0 itself, as full hundreds have already returned.
    if (value < 20) {
        out += small_words[value];
        return;
    }
    out += twenty_stems[value / 20];
    if (value % 20 == 0) {
        out += closing;
        return;
    }
    out += joiner;
    out += small_words[value % 20];
}

void ka_cardinal_words(std::uint64_t value, std::string& out)
{
    if (value < 1000) {
        ka_words_below_thousand(value, out);
        return;
    }
    bool written = false;
    for (const Scale& scale : scales) {
        if (scale.value > value)
            continue;
        const std::uint64_t count = value / scale.value;
        value %= scale.value;
        if (written)
            out += ' ';
        // A single thousand is said without its count, unlike a single million: 2001000 gives "ორი
        // მილიონ ათასი".
        if (scale.value != 1000 || count != 1) {
            ka_words_below_thousand(count, out);
            out += ' ';
        }
        out += scale.stem;
        written = true;
        if (value == 0) {
            out += closing;
            return;
        }
    }
    // Something from 1 to 999 is left here, because a remainder of zero has returned in the loop.
    out += ' ';
    ka_words_below_thousand(value, out);
}

std::string ka_cardinal_value_text(std::uint64_t value)
{
    std::string out;
    ka_cardinal_words(value, out);
    return out;
}

std::optional<std::string> ka_cardinal_text(std::string_view digits)
{
    // "0" is accepted, but "05" is not.
    if (!is_ascii_digits(digits) || digits.size() > longest_cardinal_digits || (digits.size() > 1 && digits[0] == '0'))
        return std::nullopt;
    return ka_cardinal_value_text(value_of(digits));
}

std::optional<std::string> ka_digit_words(std::string_view digits) { return spoken_digits(digits, small_words); }

// Appends to out and leaves both out and cost untouched when it returns false.
bool ka_read_number(std::string_view text, std::string& out, double& cost)
{
    if (text.empty())
        return false;
    if (is_ascii_digits(text)) {
        // Digits led by zero are read one by one at a higher cost; a lone "0" goes on to the
        // cardinal.
        if (text.size() >= 2 && text[0] == '0') {
            out += *ka_digit_words(text);
            cost = leading_zero_cost;
            return true;
        }
        if (text.size() > longest_cardinal_digits)
            return false;
        ka_cardinal_words(value_of(text), out);
        cost = plain_cost;
        return true;
    }
    const auto digits = grouped_digits(text);
    if (!digits)
        return false;
    ka_cardinal_words(value_of(*digits), out);
    cost = grouped_cost;
    return true;
}

std::optional<NumberReading> ka_read_number_text(std::string_view text)
{
    NumberReading reading;
    if (!ka_read_number(text, reading.words, reading.cost))
        return std::nullopt;
    return reading;
}

std::string ka_attach_case_suffix(std::string_view words, std::string_view ending)
{
    // Every letter the table knows is three bytes long in UTF-8.
    constexpr std::size_t letter_bytes = 3;
    // Looks for a row that fits both the last letter of words and the start of ending. That letter
    // is replaced and the rest of the ending follows; the first such row wins, so the table's
    // order matters. With no row, the ending is simply appended.
    if (words.size() > 2 && words.size() >= letter_bytes) {
        const std::string_view last = words.substr(words.size() - letter_bytes);
        for (const CaseEnding& row : ka_case_endings()) {
            if (row.last_letter != last || !ending.starts_with(row.key))
                continue;
            std::string out(words.substr(0, words.size() - letter_bytes));
            out += row.replacement;
            out += ending.substr(row.key.size());
            return out;
        }
    }
    std::string out(words);
    out += ending;
    return out;
}

std::string ka_ordinal_words_below_thousand(std::uint32_t value, bool compound)
{
    // value must be below 1000, and 0 gives an empty string. compound says that a larger part has
    // already been written.
    if (value <= 19)
        return std::string(value == 1 && compound ? compound_first : ordinal_units[value]);
    if (value <= 99) {
        if (value % 20 == 0)
            return std::string(twenty_ordinals[value / 20]);
        std::string out(twenty_stems[value / 20]);
        out += joiner;
        // The recursion ends at once, as value % 20 is at most 19: 45 gives "ორმოც" + "და" +
        // "მეხუთე".
        out += ka_ordinal_words_below_thousand(value % 20, true);
        return out;
    }
    if (value % 100 == 0)
        return std::string(hundred_ordinals[value / 100]);
    std::string out(hundred_stems[value / 100]);
    out += ' ';
    out += ka_ordinal_words_below_thousand(value % 100, true);
    return out;
}

std::optional<std::string> ka_ordinal_value_text(std::uint64_t value)
{
    if (value == 0 || value > 999'999)
        return std::nullopt;
    if (value < 1000)
        return ka_ordinal_words_below_thousand(static_cast<std::uint32_t>(value), false);
    const std::uint64_t thousands = value / 1000;
    const auto rest = static_cast<std::uint32_t>(value % 1000);
    std::string out;
    // A full thousand puts the ordinal form on the thousand itself: 1000 is "მეათასე" and 5000 is
    // "ხუთი მეათასე".
    if (rest == 0) {
        if (thousands != 1) {
            ka_words_below_thousand(thousands, out);
            out += ' ';
        }
        out += thousand_ordinal;
        return out;
    }
    if (thousands != 1) {
        ka_words_below_thousand(thousands, out);
        out += ' ';
    }
    // The thousand stays a bare stem and the rest takes the ordinal form: 2005 gives "ორი ათას
    // მეხუთე" and 1001 gives "ათას მეერთე".
    out += scales.back().stem;
    out += ' ';
    out += ka_ordinal_words_below_thousand(rest, true);
    return out;
}

std::optional<std::string> ka_ordinal_text(std::string_view digits)
{
    // A leading zero is refused even for "0" alone, since zero has no ordinal here.
    if (!is_ascii_digits(digits) || digits.size() > longest_ordinal_digits || digits[0] == '0')
        return std::nullopt;
    return ka_ordinal_value_text(value_of(digits));
}

} // namespace tavro::normaliser::ka
