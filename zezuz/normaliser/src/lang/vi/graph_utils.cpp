/*
 * Turns strings of up to 21 digits into Vietnamese words and gives each reading a path weight.
 * number_plan_groups decides how a string is read in three-digit groups, and both the weight
 * functions and the writers follow its plan, so what is weighed is what is written. Long numbers
 * have a second reading, split before the last nine digits and built from two group readings. No
 * state is kept between calls: the writers append to the caller's string and leave what it already
 * holds.
 */
#include "lang/vi/graph_utils.h"

#include "text/ascii_chars.h"

#include <cstddef>

namespace tavro::normaliser::vi {

namespace {

// Does no range check, and its result indexes the word tables, so callers must pass only '0' to
// '9'.
int number_digit(char c)
{
    return c - '0';
}

bool number_all_zero(std::string_view digits)
{
    return digits.find_first_not_of('0') == std::string_view::npos;
}

// Whether one to three digits have a small reading.
bool number_small_ok(std::string_view digits, bool allow_zero)
{
    // A leading 0 rules out two digits but not three: "05" is refused, while "005" passes and is
    // read as "năm".
    switch (digits.size()) {
    case 1:
        return allow_zero || digits[0] != '0';
    case 2:
        return digits[0] != '0';
    case 3:
        return !number_all_zero(digits);
    default:
        return false;
    }
}

// The small reading of digits number_small_ok accepted.
void number_push_small(std::string_view digits, std::string& out)
{
    if (digits.size() == 1) {
        out += vi_digit_words[number_digit(digits[0])];
        return;
    }
    if (digits.size() == 2) {
        vi_push_two_digits(number_digit(digits[0]), number_digit(digits[1]), out);
        return;
    }
    const int a = number_digit(digits[0]);
    const int b = number_digit(digits[1]);
    const int c = number_digit(digits[2]);
    // No hundreds are spoken for a leading 0: "045" gives "bốn mươi lăm" and "005" gives "năm".
    if (a == 0) {
        if (b != 0)
            vi_push_two_digits(b, c, out);
        else
            out += vi_digit_words[c];
        return;
    }
    out += vi_digit_words[a];
    out += " trăm";
    // "105" becomes "một trăm linh năm"; "100" ends after "trăm".
    if (b != 0) {
        out += ' ';
        vi_push_two_digits(b, c, out);
    } else if (c != 0) {
        out += " linh ";
        out += vi_digit_words[c];
    }
}

constexpr std::size_t no_tail = std::string_view::npos;

// How the group reading reads a string: its result, and whether the part
// after the leading group is read as groups again or as a short tail
// starting at tail_start (no_tail: the rest is all zeros).
struct GroupPlan {
    ViReading reading;
    bool recursive = false;
    std::size_t tail_start = no_tail;
};

std::size_t number_leading_size(std::size_t n)
{
    // Groups are counted from the right, so the leading one takes what is left over: 4 digits give
    // 1, 6 give 3 and 7 give 1. n must be at least 1, since n - 1 wraps round for 0.
    return (n - 1) % 3 + 1;
}

GroupPlan number_plan_groups(std::string_view digits)
{
    const std::size_t n = digits.size();
    if (n < 4 || n > 21)
        return {};
    const std::size_t lead = number_leading_size(n);
    if (!number_small_ok(digits.substr(0, lead), false))
        return {};
    const std::string_view rest = digits.substr(lead);
    const std::size_t first = rest.find_first_not_of('0');
    if (first == std::string_view::npos)
        return {{true, 0}, false, no_tail};
    const std::size_t significant = rest.size() - first;
    // A rest of six or more digits with at most three significant ones
    // leads with the group "000", which has no group reading: the short
    // tail is the only reading then.
    if (significant <= 3)
        return {{true, significant == 1 ? vi_linh_tail_weight : 0}, false, lead + first};
    // Only 7 to 15 digits read their rest as groups again, so the
    // recursion is at most two levels deep.
    if (n < 7 || n > 15)
        return {};
    // The rest decides validity and weight for the whole: "1234005" takes -100,000 from "234005",
    // and "1000234567" is invalid because its rest leads with "000".
    return {number_plan_groups(rest).reading, true, no_tail};
}

void number_write_groups(std::string_view digits, const GroupPlan& plan, std::string& out)
{
    const std::size_t lead = number_leading_size(digits.size());
    number_push_small(digits.substr(0, lead), out);
    out += ' ';
    // Seven digits give (7 - 1) / 3 = 2, "triệu"; 21 digits give 6, the last entry, so a longer
    // string would index past the table.
    out += vi_scale_words[(digits.size() - 1) / 3];
    if (plan.recursive) {
        const std::string_view rest = digits.substr(lead);
        out += ' ';
        // The plan keeps only the reading of the rest, not its tail position, so the rest is
        // planned again here. It is valid because the outer plan took its validity from it.
        number_write_groups(rest, number_plan_groups(rest), out);
        return;
    }
    if (plan.tail_start == no_tail)
        return;
    const std::string_view tail = digits.substr(plan.tail_start);
    out += ' ';
    if (tail.size() == 1) {
        out += "linh ";
        out += vi_digit_words[number_digit(tail[0])];
    } else {
        number_push_small(tail, out);
    }
}

// The split before the last nine digits: the result without any bonus.
ViReading number_billions_weight(std::string_view digits)
{
    const std::size_t n = digits.size();
    if (n < 13 || n > 21)
        return {};
    const ViReading high = number_plan_groups(digits.substr(0, n - 9)).reading;
    if (!high.valid)
        return {};
    const std::string_view low = digits.substr(n - 9);
    if (number_all_zero(low))
        return high;
    // A low part that is not all zeros needs a group reading of its own, so "1234000000005" has no
    // split: "000000005" leads with "000".
    const ViReading low_reading = number_plan_groups(low).reading;
    if (!low_reading.valid)
        return {};
    return {true, high.weight + low_reading.weight};
}

void number_write_billions(std::string_view digits, std::string& out)
{
    const std::size_t n = digits.size();
    const std::string_view high = digits.substr(0, n - 9);
    number_write_groups(high, number_plan_groups(high), out);
    out += " tỷ";
    const std::string_view low = digits.substr(n - 9);
    if (number_all_zero(low))
        return;
    out += ' ';
    number_write_groups(low, number_plan_groups(low), out);
}

// Whether the cardinal reading of 13 or more digits takes the split.
bool number_cardinal_splits(const ViReading& groups, const ViReading& split)
{
    // Before the bonus a split weighs 0 to -200,000 and the groups 0 to -100,000, so the -500,000
    // added by the callers makes a valid split win. On equal weights the groups would be kept.
    return split.valid && (!groups.valid || split.weight < groups.weight);
}

ViReading number_with_bonus(ViReading reading, std::int64_t bonus)
{
    // An invalid reading keeps its weight of 0 and so still equals a default ViReading.
    if (reading.valid)
        reading.weight += bonus;
    return reading;
}

} // namespace

void vi_push_two_digits(int tens, int units, std::string& out)
{
    // 10 to 19 are whole words in their table, so the changed unit words below apply from 20 on:
    // 14 is "mười bốn" but 24 is "hai mươi tư".
    if (tens == 1) {
        out += vi_teen_words[units];
        return;
    }
    out += vi_tens_words[tens];
    if (units == 0)
        return;
    out += ' ';
    switch (units) {
    case 1:
        out += "mốt";
        break;
    case 4:
        out += "tư";
        break;
    case 5:
        out += "lăm";
        break;
    default:
        out += vi_digit_words[units];
    }
}

bool vi_read_small(std::string_view digits, std::string& out, bool allow_zero)
{
    // The digit check must pass before anything is written, because number_digit converts without
    // checking.
    if (!all_ascii_digits(digits) || !number_small_ok(digits, allow_zero))
        return false;
    number_push_small(digits, out);
    return true;
}

void vi_push_digit_by_digit(std::span<const char32_t> digits, std::string& out)
{
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0)
            out += ' ';
        out += vi_digit_words[digits[i] - U'0'];
    }
}

ViReading vi_group_weight(std::string_view digits)
{
    // Unlike the cardinal functions, this does not check that the characters are digits; the
    // caller has to.
    return number_plan_groups(digits).reading;
}

ViReading vi_read_groups(std::string_view digits, std::string& out)
{
    const GroupPlan plan = number_plan_groups(digits);
    if (plan.reading.valid)
        number_write_groups(digits, plan, out);
    return plan.reading;
}

ViReading vi_read_billions(std::string_view digits, std::string& out)
{
    const ViReading reading = number_billions_weight(digits);
    if (reading.valid)
        number_write_billions(digits, out);
    return reading;
}

ViReading vi_cardinal_weight(std::string_view digits)
{
    const std::size_t n = digits.size();
    if (n < 1 || n > 21 || !all_ascii_digits(digits))
        return {};
    if (n <= 3)
        return {number_small_ok(digits, true), 0};
    const ViReading groups = vi_group_weight(digits);
    if (n <= 12)
        return groups;
    const ViReading split = number_with_bonus(number_billions_weight(digits), vi_split_bonus);
    return number_cardinal_splits(groups, split) ? split : groups;
}

// Has to take the same branches as vi_cardinal_weight, or a number would be chosen by the weight
// of one reading and spoken with another.
ViReading vi_read_cardinal(std::string_view digits, std::string& out)
{
    const std::size_t n = digits.size();
    if (n < 1 || n > 21 || !all_ascii_digits(digits))
        return {};
    if (n <= 3)
        return {vi_read_small(digits, out, true), 0};
    const GroupPlan groups = number_plan_groups(digits);
    if (n >= 13) {
        const ViReading split = number_with_bonus(number_billions_weight(digits), vi_split_bonus);
        if (number_cardinal_splits(groups.reading, split)) {
            number_write_billions(digits, out);
            return split;
        }
    }
    if (groups.reading.valid)
        number_write_groups(digits, groups, out);
    return groups.reading;
}

ViReading vi_large_cardinal_weight(std::string_view digits)
{
    // "1005" weighs -100,000 - 300,000 = -400,000. From 13 digits on there is no fall-back to the
    // groups, so a number without a split is invalid here.
    if (digits.size() <= 12)
        return number_with_bonus(vi_group_weight(digits), vi_grouped_bonus);
    return number_with_bonus(number_billions_weight(digits), vi_grouped_split_bonus);
}

ViReading vi_read_grouped(std::string_view digits, std::string& out)
{
    if (digits.size() <= 12)
        return number_with_bonus(vi_read_groups(digits, out), vi_grouped_bonus);
    return number_with_bonus(vi_read_billions(digits, out), vi_grouped_split_bonus);
}

void vi_push_number_words(const SpelledNumber& number, std::string& out)
{
    const std::string_view digits = number.digits;
    if (number.grouped) {
        // The result is dropped, so a number without a grouped reading adds no words.
        vi_read_grouped(digits, out);
        return;
    }
    switch (digits.size()) {
    case 0:
        return;
    case 1:
        out += vi_digit_words[number_digit(digits[0])];
        return;
    case 2:
        // A pair led by 0 has no cardinal reading; its units digit is
        // what a reader of such a string hears.
        if (digits[0] == '0')
            out += vi_digit_words[number_digit(digits[1])];
        else
            vi_push_two_digits(number_digit(digits[0]), number_digit(digits[1]), out);
        return;
    case 3:
        // number_small_ok refuses "000", and number_push_small expects only what it accepts, so
        // the zero word is written here.
        if (number_all_zero(digits))
            out += vi_digit_words[0];
        else
            number_push_small(digits, out);
        return;
    default:
        vi_read_cardinal(digits, out);
    }
}

std::string vi_number_words(const SpelledNumber& number)
{
    std::string out;
    vi_push_number_words(number, out);
    return out;
}

} // namespace tavro::normaliser::vi
