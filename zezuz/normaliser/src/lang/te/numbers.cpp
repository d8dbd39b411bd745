// Telugu number words in the Indian system: hundreds, thousands, lakhs,
// crores, arabs and kharabs; ordinals, digit by digit and the attributive
// form used before a noun.

#include "lang/te/telugu.h"

#include "built_once.h"
#include "lang/common/append_word.h"
#include "lang/common/code_points.h"
#include "lang/te/embedded_tables.h"
#include "text/utf8.h"
#include "text/word_table.h"

#include <array>
#include <charconv>

namespace tavro::normaliser::te {
namespace {

// Builds a table in which the index is the number itself. A value that has no row keeps an empty
// string, and a repeated value keeps its last row.
std::vector<std::string> words_by_value(std::string_view text, std::size_t size)
{
    std::vector<std::string> words(size);
    for (TsvRow& row : read_tsv_rows(text, TsvOptions{.columns = 2})) {
        // Starting from size makes a bad row fail loudly: from_chars leaves the value unchanged
        // when it can't parse, and at() then throws, as it does for a number beyond the table.
        std::size_t value = size;
        std::from_chars(row.at(0).data(), row.at(0).data() + row.at(0).size(), value);
        words.at(value) = std::move(row.at(1));
    }
    return words;
}

// alone is the full wording for a multiplier of one, and after_multiplier follows the multiplier's
// own words, as in "ఒక లక్ష" against "రెండు లక్షల".
struct Scale {
    std::uint64_t value;
    std::string_view alone;
    std::string_view after_multiplier;
};

// Must stay in descending order, since te_push_cardinal_words takes the first scale that fits into
// the number.
constexpr std::array<Scale, 5> scales{{
    {100'000'000'000ull, "ఖరబ్", "ఖరబ్"},
    {1'000'000'000ull, "అరబ్", "అరబ్"},
    {10'000'000ull, "ఒక కోటి", "కోట్ల"},
    {100'000ull, "ఒక లక్ష", "లక్షల"},
    {1'000ull, "వెయ్యి", "వేల"},
}};

// Compared as whole words, so the order is free. numeric.cpp holds the same words in its own list,
// and a word added to just one of them would make te_is_scale_word and the decimal tagger
// disagree.
constexpr std::array<std::string_view, 13> scale_words{
    "వేల",  "వేలు", "లక్ష", "కోటి", "లక్షల", "కోట్ల", "లక్షలు", "కోట్లు", "వెయ్యి", "మిలియన్", "బిలియన్", "మిలియన్లు", "బిలియన్లు",
};

// The value of a digit string of at most 18 digits; none otherwise.
std::optional<std::uint64_t> digits_value(std::string_view digits)
{
    std::uint64_t value = 0;
    std::size_t count = 0;
    for (std::size_t i = 0; i < digits.size();) {
        std::size_t length = 0;
        const std::optional<unsigned> digit = te_digit(decode_at(digits, i, length));
        // Eighteen digits stay below 10^18, which fits in 64 bits, so the multiplication can't
        // overflow. Leading zeros count towards the limit.
        if (!digit || ++count > 18)
            return std::nullopt;
        value = value * 10 + *digit;
        i += length;
    }
    if (count == 0)
        return std::nullopt;
    return value;
}

} // namespace

const std::vector<std::string>& te_cardinals_below_hundred()
{
    static const BuiltOnce<std::vector<std::string>> words(
        [] { return words_by_value(tables::cardinals_below_hundred_tsv(), 100); });
    return words.get();
}

const std::vector<std::string>& te_ordinals_below_hundred()
{
    static const BuiltOnce<std::vector<std::string>> words(
        [] { return words_by_value(tables::ordinals_below_hundred_tsv(), 100); });
    return words.get();
}

// Expects n below 1000. The forms change with what follows: 100 is "వంద" but 150 starts with
// "నూట", and 200 ends in "వందలు" while 250 uses "వందల" before the rest.
void te_words_below_thousand(std::string& out, std::uint32_t n)
{
    const std::vector<std::string>& below_hundred = te_cardinals_below_hundred();
    if (n < 100) {
        out += below_hundred[n];
        return;
    }
    const std::uint32_t hundreds = n / 100;
    const std::uint32_t rest = n % 100;
    if (hundreds == 1) {
        out += rest == 0 ? "వంద" : "నూట";
    } else {
        out += below_hundred[hundreds];
        out += rest == 0 ? " వందలు" : " వందల";
    }
    if (rest != 0) {
        out += ' ';
        out += below_hundred[rest];
    }
}

void te_push_cardinal_words(std::string& out, std::uint64_t n)
{
    // Each turn takes off the largest scale and goes on with the remainder. 250,000 gives 2 with
    // "లక్షల", then 50 with "వేల", and stops there because nothing is left.
    while (n >= 1000) {
        const Scale* scale = &scales.back();
        for (const Scale& candidate : scales)
            if (n >= candidate.value) {
                scale = &candidate;
                break;
            }
        const std::uint64_t multiplier = n / scale->value;
        n %= scale->value;
        if (multiplier == 1) {
            out += scale->alone;
        } else {
            // Below the top scale the multiplier is at most 99, as neighbouring scales differ by a
            // factor of 100. At the top it can reach 1000 or more, as in 200,000,000,000,000,
            // which gives 2000, and the recursion then applies the scales to it again.
            te_push_cardinal_words(out, multiplier);
            out += ' ';
            out += scale->after_multiplier;
        }
        // Without this return the word for zero would be added after round numbers such as 5000.
        // Zero is spoken only when n was zero from the start.
        if (n == 0)
            return;
        out += ' ';
    }
    te_words_below_thousand(out, static_cast<std::uint32_t>(n));
}

std::string te_cardinal_words(std::uint64_t n)
{
    std::string out;
    te_push_cardinal_words(out, n);
    return out;
}

// Appends nothing when it returns false, which happens for empty text, a leading zero as in "05",
// a character that is not a digit, or more than 18 digits. A lone zero is accepted.
bool te_push_cardinal_from_digits(std::string& out, std::string_view digits)
{
    if (digits.empty())
        return false;
    std::size_t length = 0;
    const char32_t first = decode_at(digits, 0, length);
    if (te_is_zero_digit(first)) {
        if (length != digits.size())
            return false;
        out += te_cardinals_below_hundred()[0];
        return true;
    }
    const std::optional<std::uint64_t> value = digits_value(digits);
    if (!value)
        return false;
    te_push_cardinal_words(out, *value);
    return true;
}

// Leading zeros are spoken and there is no length limit, so this also serves numbers too long for
// a cardinal. One character that is not a digit voids the whole result.
std::optional<std::string> te_digit_words(std::string_view digits)
{
    if (digits.empty())
        return std::nullopt;
    std::string out;
    for (std::size_t i = 0; i < digits.size();) {
        std::size_t length = 0;
        const std::optional<unsigned> digit = te_digit(decode_at(digits, i, length));
        if (!digit)
            return std::nullopt;
        append_word(out, te_cardinals_below_hundred()[*digit]);
        i += length;
    }
    return out;
}

std::optional<std::string> te_short_number_words(std::string_view digits)
{
    const std::size_t count = code_point_count(digits);
    if (count == 0)
        return std::nullopt;
    // One digit, or four and more, are read digit by digit, and two or three as a cardinal. "07"
    // therefore gives none, while "0071" is spelled out with its zeros.
    if (count == 1 || count >= 4)
        return te_digit_words(digits);
    if (te_is_zero_digit(first_code_point(digits)))
        return std::nullopt;
    std::string out;
    if (!te_push_cardinal_from_digits(out, digits))
        return std::nullopt;
    return out;
}

std::optional<std::string> te_ordinal_words(std::uint64_t n)
{
    if (n == 0 || n > 9'999'999)
        return std::nullopt;
    if (n < 100)
        return te_ordinals_below_hundred()[n];
    // The largest part, spoken as a cardinal with its ending, and the rest.
    struct Part {
        std::uint64_t value;
        std::string_view exact_one;    // the part is one and nothing follows
        std::string_view one;          // the part is one, more follows
        std::string_view exact_suffix; // a multiple, nothing follows
        std::string_view suffix;       // a multiple, more follows
    };
    static constexpr std::array<Part, 3> parts{{
        {100'000, "ఒక లక్షవ", "ఒక లక్ష", " లక్షలవ", " లక్షల"},
        {1'000, "వెయ్యవ", "వెయ్యి", " వేలవ", " వేల"},
        {100, "వందవ", "నూట", " వందలవ", " వందల"},
    }};
    // Parts run from large to small, and only the last spoken piece takes an ordinal ending. For
    // 1205 the head gives "వెయ్యి", then 205 gives "రెండు వందల" and the ordinal of 5.
    for (const Part& part : parts) {
        if (n < part.value)
            continue;
        const std::uint64_t head = n / part.value;
        const std::uint64_t rest = n % part.value;
        std::string out;
        if (head == 1) {
            out += rest == 0 ? part.exact_one : part.one;
        } else {
            if (part.value == 100)
                out += te_cardinals_below_hundred()[head];
            else
                te_push_cardinal_words(out, head);
            out += rest == 0 ? part.exact_suffix : part.suffix;
        }
        if (rest != 0) {
            out += ' ';
            // The rest is at least 1 and smaller than the part just taken, so it lies within the
            // accepted range and the recursion always has a value.
            out += *te_ordinal_words(rest);
        }
        return out;
    }
    return std::nullopt;
}

std::string te_attributive_form(std::string_view words)
{
    constexpr std::string_view hundreds = "వందలు";
    constexpr std::string_view one = "ఒకటి";
    if (words.ends_with(hundreds))
        return std::string(words.substr(0, words.size() - hundreds.size())) + "వందల";
    if (words == one)
        return "ఒక";
    // The space before "ఒకటి" is required so that a longer word with the same ending is left
    // alone. The size test comes first because the index would otherwise wrap below zero.
    if (words.size() > one.size() && words.ends_with(one) && words[words.size() - one.size() - 1] == ' ')
        return std::string(words.substr(0, words.size() - one.size())) + "ఒక";
    return std::string(words);
}

bool te_is_scale_word(std::string_view text)
{
    for (const std::string_view word : scale_words)
        if (text == word)
            return true;
    return false;
}

} // namespace tavro::normaliser::te
