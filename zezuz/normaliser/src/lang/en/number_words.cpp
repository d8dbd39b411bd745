/*
 * Reads digit texts in two steps: the text is checked and turned into digit values, then the
 * values are spelled from the left in groups of three. en_cardinal_words and its variant with
 * "and" share one parser, so they accept the same texts. The place of "and" is searched in the
 * finished words, not in the digits. A refused text gives nullopt, which callers must keep apart
 * from an empty string, the propose-mode answer for a readable one.
 */
#include "lang/en/number_words.h"

#include "lang/common/append_word.h"
#include "lang/common/spoken_digits.h"
#include "lang/en/tagging_state.h"
#include "text/ascii_chars.h"
#include "text/split.h"

#include <array>

namespace tavro::normaliser::en {
namespace {

constexpr std::array<std::string_view, 10> ones{"zero", "one", "two",   "three", "four",
                                                "five", "six", "seven", "eight", "nine"};
constexpr std::array<std::string_view, 10> teens{"ten",     "eleven",  "twelve",    "thirteen", "fourteen",
                                                 "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
// The first two entries are placeholders: tens digits 0 and 1 are dealt with before this table is
// indexed.
constexpr std::array<std::string_view, 10> tens{"",      "",      "twenty",  "thirty", "forty",
                                                "fifty", "sixty", "seventy", "eighty", "ninety"};
// Indexed by how many groups of three stand to the right, so the last group has an empty name.
constexpr std::array<std::string_view, 8> scales{"",         "thousand",    "million",    "billion",
                                                 "trillion", "quadrillion", "quintillion", "sextillion"};
// Eight scale entries times three digits; a longer number would index past the end of scales.
constexpr std::size_t max_spelled_digits = 24;
constexpr std::size_t max_cardinal_digits = 15;

// Spells the last two digits of a group. Two zeros add nothing, so 200 stays "two hundred"; a tens
// digit of 1 needs both digits for one word, as in 13, "thirteen".
void put_pair(std::string& out, std::uint8_t t, std::uint8_t o)
{
    if (t == 0) {
        if (o != 0)
            append_word(out, ones[o]);
    } else if (t == 1) {
        append_word(out, teens[o]);
    } else {
        append_word(out, tens[t]);
        if (o != 0)
            append_word(out, ones[o]);
    }
}

bool is_scale_word(std::string_view w)
{
    // Starts at 1 to pass over the empty name. "hundred" is not in the table and so does not count
    // as a scale.
    for (std::size_t i = 1; i < scales.size(); ++i)
        if (w == scales[i])
            return true;
    return false;
}

struct Word {
    std::string_view text;
    std::size_t end; // byte position right after the word
};

// The views point into the given text, which must outlive the result. Runs of spaces give no empty
// words.
std::vector<Word> split_words(std::string_view words)
{
    std::vector<Word> out;
    std::size_t i = 0;
    while (i < words.size()) {
        while (i < words.size() && words[i] == ' ')
            ++i;
        const std::size_t start = i;
        while (i < words.size() && words[i] != ' ')
            ++i;
        if (i > start)
            out.push_back({words.substr(start, i - start), i});
    }
    return out;
}

} // namespace

// A result holds at least one value, each from 0 to 9; other functions rely on this when they read
// the first digit or index the word tables.
std::optional<DigitValues> en_digit_values(std::string_view text)
{
    if (text.empty() || text.size() > max_spelled_digits || !all_ascii_digits(text))
        return std::nullopt;
    DigitValues out;
    out.reserve(text.size());
    for (char c : text)
        out.push_back(static_cast<std::uint8_t>(c - '0'));
    return out;
}

// Appends to out without clearing it. For 12005 the groups are 12 and 005: the first gives
// "twelve" and "thousand", the second only "five".
void en_spell_digits(const DigitValues& d, std::string& out)
{
    const std::size_t k = d.size();
    if (k == 0)
        return;
    // A lone zero needs its own case, because the loop below skips groups of zeros and would write
    // nothing.
    if (k == 1 && d[0] == 0) {
        append_word(out, ones[0]);
        return;
    }
    // Only the first group may be short: 5 digits start with a group of 2, 6 digits with a full 3.
    const std::size_t first = k % 3 == 0 ? 3 : k % 3;
    for (std::size_t begin = 0, size = first; begin < k; begin += size, size = 3) {
        const std::size_t group_index = (k - begin - size) / 3;
        bool all_zero = true;
        for (std::size_t i = begin; i < begin + size; ++i)
            all_zero = all_zero && d[i] == 0;
        // Skipping the group also skips its scale, so 1000000 reads "one million" with no
        // "thousand".
        if (all_zero)
            continue;
        if (size == 3) {
            if (d[begin] != 0) {
                append_word(out, ones[d[begin]]);
                append_word(out, "hundred");
            }
            put_pair(out, d[begin + 1], d[begin + 2]);
        } else if (size == 2) {
            put_pair(out, d[begin], d[begin + 1]);
        } else {
            put_pair(out, 0, d[begin]);
        }
        if (group_index > 0)
            append_word(out, scales[group_index]);
    }
}

std::string en_spell_digits_to_string(const DigitValues& digits)
{
    std::string out;
    en_spell_digits(digits, out);
    return out;
}

// Commas must sit at exact thousands: "1,234" passes, "1234,567" and "1,23" do not. The digit
// limit and the leading-zero rule apply to the joined digits, so "0,123" is refused too.
std::optional<DigitValues> en_parse_cardinal_digits(std::string_view s)
{
    std::optional<DigitValues> digits;
    if (s.find(',') == std::string_view::npos) {
        digits = en_digit_values(s);
    } else {
        std::string joined;
        const auto pieces = split_all(s, ',');
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            const std::string_view p = pieces[i];
            if (!all_ascii_digits(p) || p.empty() || (i == 0 ? p.size() > 3 : p.size() != 3))
                return std::nullopt;
            joined += p;
        }
        digits = en_digit_values(joined);
    }
    if (!digits || digits->size() > max_cardinal_digits)
        return std::nullopt;
    if ((*digits)[0] == 0 && digits->size() > 1)
        return std::nullopt;
    return digits;
}

std::optional<std::string> en_cardinal_words(std::string_view text)
{
    const auto digits = en_parse_cardinal_digits(text);
    if (!digits)
        return std::nullopt;
    // Comes after the parse, so propose mode still refuses unreadable texts and saves only the
    // spelling.
    if (in_propose_mode())
        return std::string();
    return en_spell_digits_to_string(*digits);
}

// "and" goes after the "hundred" of the last group, else after a "thousand" with no "hundred"
// behind it. "one hundred five" gives 11, the end of "hundred"; "one hundred thousand five" gives
// the end of "thousand". The loop stops before the last word, since "and" needs a word after it:
// "two hundred" gives none.
std::optional<std::size_t> en_and_position(std::string_view words)
{
    const std::vector<Word> w = split_words(words);
    std::optional<std::size_t> after_thousand;
    for (std::size_t i = 0; i + 1 < w.size(); ++i) {
        if (w[i].text == "hundred") {
            bool scale_after = false;
            for (std::size_t j = i + 1; j < w.size(); ++j)
                scale_after = scale_after || is_scale_word(w[j].text);
            // A scale word further on means this "hundred" belongs to a higher group, as in "one
            // hundred thousand five".
            if (!scale_after)
                return w[i].end;
        } else if (w[i].text == "thousand") {
            bool hundred_after = false;
            for (std::size_t j = i + 1; j < w.size(); ++j)
                hundred_after = hundred_after || w[j].text == "hundred";
            if (!hundred_after)
                after_thousand = w[i].end;
        }
    }
    return after_thousand;
}

// A reading with "and" ends up 110 cheaper than one with no place for it: the base cost changes by
// -100 or +10.
WordsAndCost en_insert_and(std::string words, std::int64_t base_cost)
{
    const auto position = en_and_position(words);
    if (!position)
        return {std::move(words), base_cost + 10};
    words.insert(*position, " and");
    return {std::move(words), base_cost - 100};
}

std::optional<WordsAndCost> en_cardinal_words_with_and(std::string_view text)
{
    const auto digits = en_parse_cardinal_digits(text);
    if (!digits)
        return std::nullopt;
    // The cost depends on where the words allow "and", so they are spelled even here, into a
    // shared scratch string that is cleared first because spelling appends. The costs must match
    // those en_insert_and gives for a base of 0.
    if (in_propose_mode()) {
        std::string& scratch = tagging_state().scratch;
        scratch.clear();
        en_spell_digits(*digits, scratch);
        return WordsAndCost{std::string(), en_and_position(scratch) ? -100 : 10};
    }
    return en_insert_and(en_spell_digits_to_string(*digits), 0);
}

// Covers 1 to 999; the test on the first digit refuses zero itself as well as "007".
std::optional<std::string> en_small_cardinal_words(std::string_view text)
{
    if (text.empty() || text.size() > 3 || !all_ascii_digits(text) || text[0] == '0')
        return std::nullopt;
    if (in_propose_mode())
        return std::string();
    return en_spell_digits_to_string(*en_digit_values(text));
}

// Accepts leading zeros and has no length limit of its own, unlike the cardinal readers.
std::optional<std::string> en_spell_digit_by_digit(std::string_view text)
{
    if (text.empty() || !all_ascii_digits(text))
        return std::nullopt;
    if (in_propose_mode())
        return std::string();
    return spoken_digits(text, ones);
}

// The cost falls by 100000 for each counted group, starting from 700000 for one group. "1,234,567"
// counts three groups and costs 500000.
std::optional<WordsAndCost> en_grouped_cardinal_words(std::string_view s)
{
    if (s.find(',') == std::string_view::npos) {
        if (s.empty() || s.size() > 3 || !all_ascii_digits(s) || (s[0] == '0' && s.size() > 1))
            return std::nullopt;
        return WordsAndCost{en_spell_digits_to_string(*en_digit_values(s)), 700000};
    }
    const auto pieces = split_all(s, ',');
    std::string joined;
    std::int64_t counted = 1;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const std::string_view p = pieces[i];
        if (p.empty() || !all_ascii_digits(p))
            return std::nullopt;
        if (i == 0 && (p.size() > 3 || p[0] == '0'))
            return std::nullopt;
        if (i > 0) {
            if (p.size() != 3)
                return std::nullopt;
            // A group of zeros in the middle is not counted, but the last group is, even when
            // zero: "1,000,000" counts two and costs 600000.
            if (p != "000" || i + 1 == pieces.size())
                ++counted;
        }
        joined += p;
    }
    // Refuses more than 24 digits, so at most eight groups are counted and the cost cannot drop
    // below 0.
    const auto digits = en_digit_values(joined);
    if (!digits)
        return std::nullopt;
    return WordsAndCost{en_spell_digits_to_string(*digits), (8 - counted) * 100000};
}

// Reads a pair as spoken in sequence: 0 and 5 give "oh five", 4 and 2 give "forty two". Two zeros
// have no reading here.
std::optional<std::string> en_two_digit_words(std::uint8_t t, std::uint8_t o)
{
    if (t > 9 || o > 9)
        return std::nullopt;
    if (t == 0) {
        if (o == 0)
            return std::nullopt;
        if (in_propose_mode())
            return std::string();
        return "oh " + std::string(ones[o]);
    }
    if (t == 1)
        return std::string(teens[o]);
    if (o == 0)
        return std::string(tens[t]);
    if (in_propose_mode())
        return std::string();
    return std::string(tens[t]) + " " + std::string(ones[o]);
}

std::string en_pluralize_number_word(std::string_view w)
{
    if (in_propose_mode())
        return std::string();
    // The letter before the y needs no check: the number words above that end in y are the tens,
    // so "twenty" becomes "twenties".
    if (!w.empty() && w.back() == 'y')
        return std::string(w.substr(0, w.size() - 1)) + "ies";
    return std::string(w) + "s";
}

} // namespace tavro::normaliser::en
