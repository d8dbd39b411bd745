/*
 * Turns strings of digits into Hindi words with a score for each reading, and holds the small text
 * helpers used alongside. walk() does the main work: it names the leading one or two digits with
 * their scale, skips zeros and calls itself on what remains. hi_cardinal_readings() builds on it
 * through hi_number_words() and adds comma groups and digit-by-digit spelling, while years and
 * sign prefixes have functions of their own. Digits of two scripts cannot share one two-digit
 * word. Input that cannot be read gives an empty result, not an error.
 */
#include "lang/hi/hindi.h"

#include "text/utf8.h"

namespace tavro::normaliser::hi {
namespace {

// Indexed by digit value, so the order must stay.
constexpr std::array<std::string_view, 10> unit_words{"शून्य", "एक", "दो", "तीन", "चार", "पाँच", "छह", "सात", "आठ", "नौ"};

// The unit of the scores: one step comes off for a two-digit head and one for each zero skipped
// after a head.
constexpr std::int64_t step = 100000;

// walk() keeps the last entry that fits, so the table must stay in ascending order of
// least_digits.
struct Scale {
    std::size_t least_digits;
    std::string_view word;
};
// Digits of a (sub)number from 4 on: the scale word; its head is the
// leading one or two digits, the rest a fixed odd number of digits.
constexpr std::array<Scale, 8> scales{{
    {4, "हज़ार"},
    {6, "लाख"},
    {8, "करोड़"},
    {10, "अरब"},
    {12, "खरब"},
    {14, "नील"},
    {16, "पद्म"},
    {18, "शंख"},
}};

// Looks up the single word for two digits. An empty table entry means there is no such word, and
// callers then give up the reading. The view points into the table.
std::optional<std::string_view> pair_word(char32_t first, char32_t second)
{
    const auto a = hi_digit(first);
    const auto b = hi_digit(second);
    if (!a || !b || a->devanagari != b->devanagari)
        return std::nullopt;
    const std::string& word = hi_two_digit_words(a->devanagari)[a->value * 10 + b->value];
    if (word.empty())
        return std::nullopt;
    return std::string_view(word);
}

// Appends the words for digits to out and adjusts its score. On false, out may already hold part
// of a number and must be dropped. "1250" gives "एक हज़ार", then walk("250") adds "दो सौ पचास";
// the score stays 0.
bool walk(std::u32string_view digits, NumberWords& out)
{
    const std::size_t n = digits.size();
    // Twenty digits would need a head of three digits under the last scale, and no word exists for
    // that.
    if (n < 1 || n > 19)
        return false;
    if (n <= 2) {
        const auto word = hi_digit_word(digits);
        if (!word)
            return false;
        out.push(word->first);
        out.score += word->second;
        return true;
    }
    std::size_t head = 1;
    std::string_view scale = "सौ";
    // Seven digits end at "लाख" with a head of 7 - 6 + 1 = 2 digits. Three digits match no entry
    // and keep "सौ" with a head of one.
    for (const Scale& s : scales)
        if (n >= s.least_digits) {
            scale = s.word;
            head = n - s.least_digits + 1;
        }
    // Concerns only the outermost call, because the recursive call starts at a nonzero digit.
    if (head == 1 && hi_is_zero_digit(digits[0]))
        return false;
    const auto head_word = hi_digit_word(digits.substr(0, head));
    if (!head_word)
        return false;
    out.push(head_word->first);
    out.push(scale);
    out.score += head_word->second;
    const std::u32string_view rest = digits.substr(head);
    const std::size_t d = rest.size();
    std::size_t k = 0;
    while (k < d && hi_is_zero_digit(rest[k]))
        ++k;
    // Only zeros follow: "100" ends as "एक सौ" with two steps off.
    if (k == d) {
        out.score -= step * static_cast<std::int64_t>(d);
        return true;
    }
    // One digit is left after the zeros: in "1005" the rest is "005", k is 2, "पाँच" is added and
    // the score is -200000.
    if (k == d - 1) {
        out.push(hi_digit_char_word(rest[k]));
        out.score -= step * static_cast<std::int64_t>(d - 1);
        return true;
    }
    // The last pair becomes one word and, unlike a two-digit head, takes no step off by itself.
    if (k == d - 2) {
        const auto word = pair_word(rest[k], rest[k + 1]);
        if (!word)
            return false;
        out.push(*word);
        out.score -= step * static_cast<std::int64_t>(d - 2);
        return true;
    }
    // At least three digits remain, so the next call names a head with a smaller scale.
    out.score -= step * static_cast<std::int64_t>(k);
    return walk(rest.substr(k), out);
}

} // namespace

bool hi_all_digits(std::u32string_view text)
{
    if (text.empty())
        return false;
    for (char32_t c : text)
        if (!hi_is_digit(c))
            return false;
    return true;
}

// Gives an empty view for a character that is no digit.
std::string_view hi_digit_char_word(char32_t c)
{
    const auto digit = hi_digit(c);
    return digit ? unit_words[digit->value] : std::string_view();
}

std::string NumberWords::text() const
{
    std::string out;
    for (std::size_t i = 0; i < count; ++i) {
        if (i != 0)
            out += ' ';
        out += words[i];
    }
    return out;
}

std::optional<NumberWords> hi_number_words(std::u32string_view digits)
{
    if (digits.size() > 20)
        return std::nullopt;
    for (char32_t c : digits)
        if (!hi_is_digit(c))
            return std::nullopt;
    NumberWords out;
    // Empty input passes the digit check above and is turned away here.
    if (!walk(digits, out))
        return std::nullopt;
    return out;
}

// A single digit scores 0 and a pair one step less; other lengths give nothing.
std::optional<std::pair<std::string_view, std::int64_t>> hi_digit_word(std::u32string_view digits)
{
    if (digits.size() == 1) {
        if (!hi_is_digit(digits[0]))
            return std::nullopt;
        return std::pair{hi_digit_char_word(digits[0]), std::int64_t{0}};
    }
    if (digits.size() == 2)
        if (const auto word = pair_word(digits[0], digits[1]))
            return std::pair{*word, -step};
    return std::nullopt;
}

// Like hi_digit_word(), except that a lone zero is refused.
std::optional<std::pair<std::string_view, std::int64_t>> hi_digit_text_word(std::u32string_view digits)
{
    if (digits.size() == 1 && hi_is_zero_digit(digits[0]))
        return std::nullopt;
    return hi_digit_word(digits);
}

std::string YearWords::text() const
{
    std::string out(head);
    out += " सौ";
    if (!tail.empty()) {
        out += ' ';
        out += tail;
    }
    return out;
}

// Reads four digits as hundreds: "1999" starts with the word for 19 and "सौ", where
// hi_number_words() would start with "एक हज़ार". One step comes off for the head and one for each
// zero that is not spoken, so "1905" scores -200000 and "1900" -300000.
std::optional<YearWords> hi_year_words(std::u32string_view digits)
{
    if (digits.size() != 4 || !hi_all_digits(digits))
        return std::nullopt;
    const auto head = pair_word(digits[0], digits[1]);
    if (!head)
        return std::nullopt;
    // Handled apart so that "05" becomes the single word "पाँच" and is not looked up as a pair.
    if (hi_is_zero_digit(digits[2])) {
        if (hi_is_zero_digit(digits[3]))
            return YearWords{*head, {}, -3 * step};
        return YearWords{*head, hi_digit_char_word(digits[3]), -2 * step};
    }
    const auto tail = pair_word(digits[2], digits[3]);
    if (!tail)
        return std::nullopt;
    return YearWords{*head, *tail, -step};
}

// Expects digits only: another character adds no word but can still add a space.
std::string hi_spell_digits(std::u32string_view digits)
{
    std::string out;
    for (char32_t c : digits) {
        if (!out.empty())
            out += ' ';
        out += hi_digit_char_word(c);
    }
    return out;
}

// Takes off one marker at most. A space after it goes too only where skips_space is set, so "~ 5"
// leaves "5" but "- 5" leaves " 5".
SignSplit hi_split_sign_prefix(std::u32string_view text)
{
    if (text.empty())
        return {text, {}};
    struct Marker {
        char32_t sign;
        std::string_view value;
        bool skips_space;
    };
    static constexpr std::array<Marker, 8> markers{{
        {U'-', "true", false},
        {U'+', "plus", false},
        {U'\u2212', "true", false},
        {U'~', "approx", true},
        {U'\u2248', "approx", true},
        {U'\u00B1', "plus_minus", true},
        {U'\u00A7', "section", true},
        {U'\u00A9', "copyright", true},
    }};
    for (const Marker& marker : markers) {
        if (text[0] != marker.sign)
            continue;
        std::u32string_view rest = text.substr(1);
        if (marker.skips_space && !rest.empty() && rest[0] == U' ')
            rest.remove_prefix(1);
        return {rest, marker.value};
    }
    return {text, {}};
}

// These two markers do not belong to an amount, so the text comes back whole with the symbol still
// in it.
SignSplit hi_amount_sign_prefix(std::u32string_view text)
{
    const SignSplit split = hi_split_sign_prefix(text);
    if (split.marker == "section" || split.marker == "copyright")
        return {text, {}};
    return split;
}

// Gives nothing for text without a comma, so plain digits need a separate path, as in
// hi_cardinal_readings().
std::optional<std::u32string> hi_strip_group_commas(std::u32string_view text)
{
    if (text.find(U',') == std::u32string_view::npos)
        return std::nullopt;
    std::vector<std::size_t> sizes;
    std::u32string digits;
    std::size_t group = 0;
    for (char32_t c : text) {
        if (c == U',') {
            sizes.push_back(group);
            group = 0;
        } else if (hi_is_digit(c)) {
            ++group;
            digits += c;
        } else {
            return std::nullopt;
        }
    }
    // No comma closes the last group. As the text has a comma, sizes now holds at least two
    // entries.
    sizes.push_back(group);
    const auto western = [&] {
        if (sizes[0] < 1 || sizes[0] > 3)
            return false;
        for (std::size_t i = 1; i < sizes.size(); ++i)
            if (sizes[i] != 3)
                return false;
        return true;
    };
    // "12,34,567" has sizes 2, 2, 3 and passes here; "1,23" fails both rules.
    const auto indian = [&] {
        if (sizes[0] < 1 || sizes[0] > 2 || sizes.back() != 3)
            return false;
        for (std::size_t i = 1; i + 1 < sizes.size(); ++i)
            if (sizes[i] != 2)
                return false;
        return true;
    };
    if (!western() && !indian())
        return std::nullopt;
    return digits;
}

std::string AmountReading::text() const
{
    return spelled.empty() ? words.text() : hi_spell_digits(spelled);
}

AmountReadings hi_cardinal_readings(std::u32string_view text)
{
    AmountReadings out;
    if (text.find(U',') != std::u32string_view::npos) {
        // Commas only group digits: the digits themselves are read.
        if (const auto digits = hi_strip_group_commas(text))
            if (const auto words = hi_number_words(*digits))
                out.items[out.size++] = AmountReading{*words, {}, words->score};
        return out;
    }
    if (!hi_all_digits(text))
        return out;
    if (const auto words = hi_number_words(text))
        out.items[out.size++] = AmountReading{*words, {}, words->score};
    // "007" fails in walk() and is only spelled, while "0" gets both readings. The spelled reading
    // refers to the caller's text, which must outlive it.
    if (hi_is_zero_digit(text[0]))
        out.items[out.size++] = AmountReading{{}, text, 500000};
    return out;
}

std::string to_text(std::u32string_view text)
{
    std::string out;
    // Counts code points, so this is a lower bound: a Devanagari letter takes three bytes in
    // UTF-8.
    out.reserve(text.size());
    for (char32_t c : text)
        append_utf8(out, c);
    return out;
}

// Puts a space before every field but the first, which MoneyContext::emit() relies on when it
// searches for currency_min. The value is copied as it stands, so it must not contain a double
// quote.
void push_field(std::string& out, std::string_view key, std::string_view value)
{
    if (!out.empty() && out.back() != ' ')
        out += ' ';
    out += key;
    out += ": \"";
    out += value;
    out += '"';
}

} // namespace tavro::normaliser::hi
