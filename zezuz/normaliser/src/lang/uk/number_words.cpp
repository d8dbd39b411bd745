/*
 * Turns strings of digits into Ukrainian words: cardinals, digit-by-digit names, ordinals, days
 * and months. uk_cardinal_reading() takes off the leading signs and passes the rest to
 * uk_grouped_cardinal_words(), which checks the grouping and hands bare digits to
 * uk_cardinal_words(), where the words are put together from the tables. Input that does not fit
 * gives an empty optional, which callers use to try another reading. In the propose-only mode,
 * cardinals and digit names come back as the digits themselves, once the checks of shape have
 * passed.
 */
#include "lang/uk/number_words.h"

#include "lang/common/append_word.h"
#include "lang/common/one_space.h"
#include "lang/common/reading_sink.h"
#include "lang/uk/tables.h"
#include "text/ascii_chars.h"

#include <array>

namespace tavro::normaliser::uk {
namespace {

// Columns of the number word table after the digit.
enum Column : std::size_t { ones = 1, teens = 3, tens = 5, hundreds = 7 };

// Each genitive stands one column after its nominative: the tens digit 4 in the genitive is row 4,
// column 6.
const std::string& number_word(unsigned digit, Column column, Case grammatical_case)
{
    const std::size_t at = column + (grammatical_case == Case::genitive ? 1 : 0);
    return uk_number_word_rows().at(digit).at(at);
}

// The table has no feminine forms, so they are supplied here. The feminine of 2 differs in the
// nominative alone; its genitive comes from the table.
std::string_view ones_word(unsigned digit, bool feminine, Case grammatical_case)
{
    if (feminine && digit == 1)
        return grammatical_case == Case::nominative ? "одна" : "однієї";
    if (feminine && digit == 2 && grammatical_case == Case::nominative)
        return "дві";
    return number_word(digit, ones, grammatical_case);
}

// The words of one group of three (1..999).
void append_group(std::string& out, unsigned v, bool feminine, Case grammatical_case)
{
    if (v >= 100)
        append_word(out, number_word(v / 100, hundreds, grammatical_case));
    const unsigned t = v / 10 % 10;
    const unsigned u = v % 10;
    // 10 to 19 are one word, looked up by the last digit, so 10 is row 0 of the teens. The return
    // keeps that digit from being named a second time.
    if (t == 1) {
        append_word(out, number_word(u, teens, grammatical_case));
        return;
    }
    if (t >= 2)
        append_word(out, number_word(t, tens, grammatical_case));
    if (u != 0)
        append_word(out, ones_word(u, feminine, grammatical_case));
}

// Room for the words of a digit (two-byte letters), so that a number's
// words mostly take one allocation.
constexpr std::size_t word_bytes_per_digit = 24;

// Picks the noun form by value as uk_count_form() does by text: 21 gives 0, 22 gives 1, 25 gives
// 2, and 11 to 14 give 2 despite their last digit.
int group_form(unsigned v)
{
    if (v % 100 >= 10 && v % 100 <= 19)
        return 2;
    if (v % 10 == 1)
        return 0;
    if (v % 10 >= 2 && v % 10 <= 4)
        return 1;
    return 2;
}

// The form, 0 to 6, selects the ending that replaces "ий": "п'ятий" in form 3 becomes "п'ятого".
// "третій" does not end in "ий", so its forms are written out. Other masculine words passed in
// must have that ending, as its bytes are cut unchecked.
std::string ordinal_in_form(const std::string& masculine, int form)
{
    static constexpr std::array<std::string_view, 7> endings{"ий", "а", "е", "ого", "ому", "і", "их"};
    if (masculine == "третій") {
        static constexpr std::array<std::string_view, 7> third{"третій", "третя", "третє", "третього",
                                                              "третьому", "треті", "третіх"};
        return std::string(third.at(static_cast<std::size_t>(form)));
    }
    return masculine.substr(0, masculine.size() - std::string_view("ий").size()) +
           std::string(endings.at(static_cast<std::size_t>(form)));
}

// uk_ordinal_words() uses the result without a check, so the table must hold 1 to 19, the tens,
// the hundreds and 1000.
std::optional<std::string> ordinal_word(unsigned value, int form)
{
    for (const TsvRow& row : uk_ordinal_word_rows())
        if (row.size() == 2 && row[0] == std::to_string(value))
            return ordinal_in_form(row[1], form);
    return std::nullopt;
}

// A number of one or two digits from least to most, or none.
std::optional<unsigned> small_value(std::string_view text, unsigned least, unsigned most)
{
    // Testing length and digits first means std::stoul cannot throw. A leading zero is allowed:
    // "05" is 5.
    if (text.empty() || text.size() > 2 || !is_ascii_digits(text))
        return std::nullopt;
    const unsigned value = static_cast<unsigned>(std::stoul(std::string(text)));
    if (value < least || value > most)
        return std::nullopt;
    return value;
}

} // namespace

// Knows the hyphen and the true minus sign. It removes one of them from the caller's view, and
// leaves the view as it was when it returns false.
bool uk_take_minus(std::string_view& text)
{
    for (std::string_view minus : {std::string_view("-"), std::string_view("−")})
        if (uk_starts_with(text, minus)) {
            text.remove_prefix(minus.size());
            return true;
        }
    return false;
}

// Splits off what is said before a number: "~ -5" gives the words "приблизно мінус ", the rank -10
// and the rest "5". The rest is a view into text, so it must not outlive it.
NumberLead uk_number_lead(std::string_view text)
{
    NumberLead lead{std::string(), 10, text};
    for (const auto& [sign, word] : {std::pair<std::string_view, std::string_view>{"~", "приблизно "}, {"±", "плюс-мінус "}})
        if (uk_starts_with(lead.rest, sign)) {
            lead.words = word;
            lead.rank = -10;
            lead.rest = drop_one_leading_space(lead.rest.substr(sign.size()));
            // One such sign is taken at most; a second stays in the rest, which then fails to read
            // as a number.
            break;
        }
    if (uk_take_minus(lead.rest))
        lead.words += "мінус ";
    return lead;
}

// Asked after the checks of shape in uk_cardinal_words(), so whether a text reads does not depend
// on the mode, just what the words are.
bool uk_words_unwanted()
{
    return reading_mode().propose_only;
}

int uk_count_form(std::string_view number)
{
    // The tens digit is looked at first: "12" and "112" give 2, where the last digit alone would
    // give 1.
    if (number.size() >= 2 && number[number.size() - 2] == '1')
        return 2;
    if (number.empty())
        return 2;
    const char last = number.back();
    if (last == '1')
        return 0;
    if (last >= '2' && last <= '4')
        return 1;
    return 2;
}

// True for "1" and "21", false for "11" and "111".
bool uk_ends_in_one(std::string_view number)
{
    return number.ends_with('1') && !number.ends_with("11");
}

std::optional<std::string> uk_cardinal_words(std::string_view digits, Gender gender, Case grammatical_case)
{
    // Fifteen digits are the five groups of three in scales below, and they fit in 64 bits. A
    // leading zero is refused unless the text is "0" itself, so callers that accept zeros cut them
    // first.
    if (digits.size() > 15 || !is_ascii_digits(digits) || (digits.size() > 1 && digits.front() == '0'))
        return std::nullopt;
    std::uint64_t value = 0;
    for (char c : digits)
        value = value * 10 + static_cast<unsigned>(c - '0');
    if (uk_words_unwanted())
        return std::string(digits);
    // Zero needs its own case, since the loop skips groups of value 0 and would return empty text.
    if (value == 0)
        return std::string(number_word(0, ones, grammatical_case));
    std::string out;
    out.reserve(digits.size() * word_bytes_per_digit);
    static constexpr std::array<std::uint64_t, 5> scales{1'000'000'000'000, 1'000'000'000, 1'000'000, 1'000, 1};
    for (std::size_t g = 0; g < scales.size(); ++g) {
        const auto v = static_cast<unsigned>(value / scales[g] % 1000);
        if (v == 0)
            continue;
        const bool thousands = g == 3;
        const bool units = g == 4;
        // Thousands are feminine whatever the gender asked for, which affects only the last group:
        // 2002 in the masculine is "дві тисячі два".
        append_group(out, v, thousands || (units && gender == Gender::feminine), grammatical_case);
        if (!units) {
            // The table's rows run upwards from thousands, while g runs downwards: thousands have
            // g = 3 and so row 0, the largest scale row 3. Columns 0 to 2 are nominative, 3 to 5
            // genitive.
            const TsvRow& scale = uk_scale_word_rows().at(3 - g);
            const std::size_t column = static_cast<std::size_t>(group_form(v)) + (grammatical_case == Case::genitive ? 3 : 0);
            append_word(out, scale.at(column));
        }
    }
    return out;
}

// "12.345" and "12 345" read as 12345, but "1.50" fails on its short second group and "0.125" on
// its leading zero. So decimals with a full stop are mostly left to other readers, though three
// decimals after a whole part other than 0 look like thousands.
std::optional<std::string> uk_grouped_cardinal_words(std::string_view text, Gender gender, Case grammatical_case)
{
    if (is_ascii_digits(text))
        return uk_cardinal_words(text, gender, grammatical_case);
    // Each group is checked as it ends: most texts fail at their first.
    constexpr std::size_t most_groups = 5;
    std::string digits;
    std::size_t groups = 0;
    std::size_t start = 0;
    // Runs one step past the last character, so that the final group is checked by the same code
    // as the others.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        std::size_t width = 0;
        if (i == text.size())
            width = 0;
        else if (text[i] == ' ' || text[i] == '.')
            width = 1;
        else if (text.substr(i).starts_with("\u00A0"))
            width = 2;
        else
            continue;
        const std::string_view group = text.substr(start, i - start);
        if (++groups > most_groups || !is_ascii_digits(group) ||
            (groups == 1 ? (group.size() > 3 || group.front() == '0') : group.size() != 3))
            return std::nullopt;
        digits += group;
        if (i == text.size())
            break;
        // The loop adds one more, so a two-byte no-break space is passed over whole and start
        // lands on the next group's first digit.
        i += width - 1;
        start = i + 1;
    }
    if (groups < 2)
        return std::nullopt;
    return uk_cardinal_words(digits, gender, grammatical_case);
}

// Limited to two digits: 100 and above give nothing.
std::optional<std::string> uk_feminine_cardinal_words(unsigned value)
{
    if (value > 99)
        return std::nullopt;
    return uk_cardinal_words(std::to_string(value), Gender::feminine);
}

// Zeros are named as well: "105" gives "один нуль п'ять". The text must hold digits only, as each
// character becomes a row number in the table.
std::string uk_digit_names(std::string_view digits)
{
    if (uk_words_unwanted())
        return std::string(digits);
    std::string out;
    for (char c : digits)
        append_word(out, number_word(static_cast<unsigned>(c - '0'), ones, Case::nominative));
    return out;
}

std::optional<RankedText> uk_cardinal_reading(std::string_view text)
{
    const NumberLead lead = uk_number_lead(text);
    const std::string_view rest = lead.rest;
    std::optional<std::string> words = uk_grouped_cardinal_words(rest);
    if (!words) {
        const std::size_t first_other = rest.find_first_not_of('0');
        if (rest.empty())
            return std::nullopt;
        // Leading zeros are dropped without being named: "007" reads as "сім". A text of nothing
        // but zeros goes to the branches below instead.
        if (rest.front() == '0' && first_other != std::string_view::npos) {
            words = uk_grouped_cardinal_words(rest.substr(first_other));
            if (!words)
                return std::nullopt;
        } else if (rest.size() < 16 || !is_ascii_digits(rest)) {
            // Long plain digits are named one by one, beginning at 16, just where
            // uk_cardinal_words() stops.
            return std::nullopt;
        } else {
            words = uk_digit_names(rest);
        }
    }
    return RankedText{lead.words + *words, lead.rank};
}

// Only the last word is an ordinal and takes the form; what comes before stays cardinal: "2024" in
// form 0 is "дві тисячі двадцять четвертий". The limit of 5999 matches the two word arrays below,
// which end at five thousand.
std::optional<std::string> uk_ordinal_words(std::string_view digits, int form)
{
    if (form < 0 || form > 6 || !is_ascii_digits(digits) || digits.front() == '0' || digits.size() > 4)
        return std::nullopt;
    const unsigned n = static_cast<unsigned>(std::stoul(std::string(digits)));
    if (n < 1 || n > 5999)
        return std::nullopt;
    const unsigned t = n / 1000;
    const unsigned r = n % 1000;
    static constexpr std::array<std::string_view, 6> whole_prefix{"", "", "дво", "трьох", "чотирьох", "п'яти"};
    // Whole thousands are a single word, a prefix joined to the ordinal of 1000: 2000 begins with
    // "дво". The prefix for 1000 itself is empty.
    if (t >= 1 && r == 0)
        return std::string(whole_prefix.at(t)) + *ordinal_word(1000, form);
    static constexpr std::array<std::string_view, 6> thousands{"", "тисяча", "дві тисячі", "три тисячі",
                                                               "чотири тисячі", "п'ять тисяч"};
    std::string out;
    if (t >= 1)
        out = thousands.at(t);
    const unsigned h = r / 100;
    const unsigned u = r % 100;
    // Whole hundreds end the number, so the hundred is the ordinal, as in 1900; otherwise it is a
    // cardinal and the ordinal follows.
    if (h >= 1 && u == 0) {
        append_word(out, *ordinal_word(h * 100, form));
        return out;
    }
    if (h >= 1)
        append_word(out, *uk_cardinal_words(std::to_string(h * 100)));
    if (u >= 1 && u <= 19) {
        append_word(out, *ordinal_word(u, form));
    } else if (u % 10 == 0) {
        // u is not 0 here, since round thousands and round hundreds have returned already; this
        // takes 20, 30 and on to 90.
        append_word(out, *ordinal_word(u, form));
    } else {
        append_word(out, *uk_cardinal_words(std::to_string(u - u % 10)));
        append_word(out, *ordinal_word(u % 10, form));
    }
    return out;
}

std::optional<std::string> uk_day_ordinal(std::string_view text)
{
    const auto day = small_value(text, 1, 31);
    if (!day)
        return std::nullopt;
    // The value is turned back into text to lose a leading zero, which uk_ordinal_words() refuses:
    // "05" gives "п'яте". Form 2 is the ending "е".
    return uk_ordinal_words(std::to_string(*day), 2);
}

std::optional<std::string> uk_month_genitive(std::string_view text)
{
    const auto month = small_value(text, 1, 12);
    if (!month)
        return std::nullopt;
    // Months count from 1 and rows from 0, so "01" takes the first row; the range check above
    // keeps the index within twelve rows.
    return uk_month_rows().at(*month - 1).at(0);
}

} // namespace tavro::normaliser::uk
