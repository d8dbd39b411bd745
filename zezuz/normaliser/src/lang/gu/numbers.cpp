// Gujarati number words: every reading a digit string allows, each with a
// weight that makes the usual spoken form the cheapest. Numbers use the
// Indian scales ("સો", "હજાર", "લાખ", "કરોડ", "અબજ", "ખરબ") up to 13 digits.

#include "lang/common/numbers.h"
#include "lang/common/code_points.h"
#include "lang/gu/gujarati.h"
#include "text/utf8.h"

namespace tavro::normaliser::gu {
namespace {

// Builds weighted word readings for digit strings in either script. gu_spell_cardinal does the
// main work: it cuts a number into a head of one or two digits, a scale word and a tail, and calls
// itself on the tail. gu_cardinal_readings checks the input first, gu_number_readings adds comma
// groups and leading zeros, and gu_read_decimal adds a spoken fraction. Turning the words flag off
// leaves the text empty without changing the weights.
constexpr std::array<std::string_view, 10> digit_words{"શૂન્ય", "એક", "બે", "ત્રણ", "ચાર",
                                                       "પાંચ",  "છ",  "સાત", "આઠ",  "નવ"};
constexpr std::int64_t step = 100000;
// The top scale keeps 11 lower digits, which leaves a head of at most two.
constexpr std::size_t most_digits = 13;

struct Scale {
    std::string_view word;
    std::size_t lower; // digits after the scale word
};

// Needs n from 3 to 13. Each range leaves n - lower at 1 or 2, so the head fits spell_small: 4
// digits split 1 + 3, 5 split 2 + 3, 13 split 2 + 11.
Scale scale_of(std::size_t n)
{
    if (n == 3)
        return {"સો", 2};
    if (n <= 5)
        return {"હજાર", 3};
    if (n <= 7)
        return {"લાખ", 5};
    if (n <= 9)
        return {"કરોડ", 7};
    if (n <= 11)
        return {"અબજ", 9};
    return {"ખરબ", 11};
}

bool is_gujarati_digit(char32_t c)
{
    return c >= gujarati_zero && c <= gujarati_zero + 9;
}

// One digit, or two of one script.
std::optional<GuReading> spell_small(std::u32string_view d, bool words)
{
    if (d.size() == 1)
        return GuReading{words ? std::string(digit_words[*gu_digit(d[0])]) : std::string(), 0};
    if (d.size() != 2 || is_gujarati_digit(d[0]) != is_gujarati_digit(d[1]))
        return std::nullopt;
    // Gujarati pairs sit 100 entries further on: "42" uses index 42 and "૪૨" index 142. A mixed
    // pair fits neither block and was refused above.
    const std::size_t index = (is_gujarati_digit(d[0]) ? 100 : 0) + 10 * *gu_digit(d[0]) + *gu_digit(d[1]);
    return GuReading{words ? std::string(gu_two_digit_words()[index]) : std::string(), -step};
}

bool all_zero(std::u32string_view d)
{
    for (char32_t c : d)
        if (*gu_digit(c) != 0)
            return false;
    return true;
}

std::string joined(std::string_view a, std::string_view b, std::string_view c = {})
{
    std::string out(a);
    out += ' ';
    out += b;
    if (!c.empty()) {
        out += ' ';
        out += c;
    }
    return out;
}

} // namespace

std::optional<std::uint8_t> gu_digit(char32_t c)
{
    return digit_value(c, gujarati_zero);
}

// Throws std::out_of_range for a value above 9.
std::string_view gu_digit_word(unsigned value)
{
    return digit_words.at(value);
}

std::string gu_utf8(std::u32string_view text)
{
    std::string out;
    for (char32_t c : text)
        append_utf8(out, c);
    return out;
}

// Empty text gives false, so callers may read the first character after a true result.
bool gu_all_digits(std::u32string_view text)
{
    if (text.empty())
        return false;
    for (char32_t c : text)
        if (!gu_is_digit(c))
            return false;
    return true;
}

// nullopt means the text is not all digits. With words off, valid digits give an empty string, so
// test the optional, not the string.
std::optional<std::string> gu_spell_digits(std::string_view text, bool words)
{
    const std::u32string chars = code_point_string(text);
    if (!gu_all_digits(chars))
        return std::nullopt;
    std::string out;
    if (!words)
        return out;
    for (char32_t c : chars) {
        if (!out.empty())
            out += ' ';
        out += digit_words[*gu_digit(c)];
    }
    return out;
}

// Appends readings to out; the caller must have checked that d holds digits alone. Lengths of 0 or
// above 13 add nothing.
void gu_spell_cardinal(std::u32string_view d, bool words, GuReadings& out)
{
    const std::size_t n = d.size();
    if (n == 0 || n > most_digits)
        return;
    if (n <= 2) {
        if (auto small = spell_small(d, words))
            out.push_back(std::move(*small));
        return;
    }
    const Scale scale = scale_of(n);
    const std::u32string_view head = d.substr(0, n - scale.lower);
    const std::u32string_view lower = d.substr(n - scale.lower);
    if (head.size() == 1 && *gu_digit(head[0]) == 0)
        return;
    const std::optional<GuReading> h = spell_small(head, words);
    if (!h)
        return;
    const auto lower_step = static_cast<std::int64_t>(scale.lower) * step;
    // Unspoken zeros take a step off each, so "100" weighs -200000. The loop below also reads its
    // "00" as a pair, but at 0.
    if (all_zero(lower))
        out.push_back({words ? joined(h->words, scale.word) : std::string(), h->weight - lower_step});
    // j counts the leading zeros skipped in the tail, each taking a step off. For "105", j = 0
    // reads the pair "05" at 0 and j = 1 reads "5" at -100000, so the form without the zero is
    // preferred. Skipping a nonzero digit would change the value, hence the break.
    for (std::size_t j = 0; j < scale.lower; ++j) {
        if (j > 0 && *gu_digit(lower[j - 1]) != 0)
            break;
        const std::u32string_view rest = lower.substr(j);
        if (rest.size() == 1 && *gu_digit(rest[0]) == 0)
            continue;
        GuReadings tail;
        gu_spell_cardinal(rest, words, tail);
        // Cancels the step that spell_small takes off a pair, so "125" weighs 0.
        const std::int64_t two_digit_tail = rest.size() == 2 ? step : 0;
        for (GuReading& r : tail)
            out.push_back({words ? joined(h->words, scale.word, r.words) : std::string(),
                           r.weight + h->weight + two_digit_tail - static_cast<std::int64_t>(j) * step});
    }
}

GuReadings gu_cardinal_readings(std::string_view text, bool words)
{
    GuReadings out;
    const std::u32string chars = code_point_string(text);
    if (chars.size() > most_digits || !gu_all_digits(chars))
        return out;
    gu_spell_cardinal(chars, words, out);
    return out;
}

GuReadings gu_number_readings(std::string_view text, bool words)
{
    if (text.find(',') != std::string_view::npos) {
        std::vector<std::size_t> sizes;
        std::string joined_digits;
        bool digits_only = true;
        std::size_t from = 0;
        while (true) {
            const std::size_t comma = text.find(',', from);
            const std::string_view group = text.substr(from, comma == std::string_view::npos ? std::string_view::npos : comma - from);
            const std::u32string chars = code_point_string(group);
            // Empty groups fail here too, so "5," and "1,,000" have no reading.
            if (!gu_all_digits(chars)) {
                digits_only = false;
                break;
            }
            sizes.push_back(chars.size());
            joined_digits += group;
            if (comma == std::string_view::npos)
                break;
            from = comma + 1;
        }
        if (!digits_only)
            return {};
        // Two groupings pass: threes after a head of one to three digits ("100,000"), or pairs
        // between a head of one or two digits and a final three ("1,00,000"). "1,000" fits both
        // and is read once.
        const bool head_ok = sizes.front() >= 1 && sizes.front() <= 3;
        bool western = true;
        for (std::size_t i = 1; i < sizes.size(); ++i)
            western = western && sizes[i] == 3;
        bool indian = sizes.front() <= 2 && sizes.back() == 3;
        for (std::size_t i = 1; i + 1 < sizes.size(); ++i)
            indian = indian && sizes[i] == 2;
        if (head_ok && (western || indian))
            return gu_cardinal_readings(joined_digits, words);
        return {};
    }
    const std::u32string chars = code_point_string(text);
    if (!gu_all_digits(chars))
        return {};
    GuReadings out = gu_cardinal_readings(text, words);
    // "0" gets its cardinal at 0 and this digit-by-digit form at 500000. "007" gets just this one,
    // because a zero head gives no cardinal.
    if (*gu_digit(chars[0]) == 0)
        out.push_back({*gu_spell_digits(text, words), 500000});
    return out;
}

// Up to three digits are read as a number, longer strings digit by digit. Code points are counted
// because a Gujarati digit takes three bytes.
GuReadings gu_digit_group_readings(std::string_view text, bool words)
{
    if (code_point_count(text) < 4)
        return gu_cardinal_readings(text, words);
    if (auto spelled = gu_spell_digits(text, words))
        return {{std::move(*spelled), 0}};
    return {};
}

// The part before the dot takes no commas, and the fraction adds no weight. "5." gives an empty
// list.
GuReadings gu_read_decimal(std::string_view text, bool words)
{
    const std::size_t dot = text.find('.');
    if (dot == std::string_view::npos)
        return gu_cardinal_readings(text, words);
    const std::optional<std::string> fraction = gu_spell_digits(text.substr(dot + 1), words);
    if (!fraction)
        return {};
    GuReadings out = gu_cardinal_readings(text.substr(0, dot), words);
    if (words)
        for (GuReading& r : out)
            r.words += " દશાંશ " + *fraction;
    return out;
}

} // namespace tavro::normaliser::gu
