/*
 * Turns runs of ASCII digits into Chinese number words with small readers stacked on one another:
 * those for two, three and four digits serve the ones around 万, and these serve the one around 亿.
 * zh_read_digits picks the reader by the length of the run alone. Each reader appends to the
 * caller's string and, on failure, leaves it as it was, so alternatives can be tried one after
 * another. The words come from tables and are gathered once into slots indexed by digit.
 */
#include "lang/zh/numbers.h"

#include "built_once.h"
#include "lang/zh/tables.h"

#include <array>
#include <string_view>

namespace tavro::normaliser::zh {
namespace {

using Slots = std::array<std::string_view, 10>;

// An empty slot means the table has no word for that digit, which put() reports as a failed
// reading. The views point into the table entries, so the tables must live as long as this object.
struct ZhDigitWords {
    Slots digits;
    Slots digits_liang;
    Slots tens;
    Slots teens;
    Slots teens_yi;
    std::string_view zero;
};

// Slot d takes the spoken form of the last key whose chosen character is d.
Slots zh_digit_slots(const WordTable& table, std::size_t key_position)
{
    Slots slots{};
    for (const WordTableEntry& e : table.entries) {
        // Teens are keyed by their second character, so "15" fills slot 5; keys too short to have
        // that character are passed over.
        if (e.written.size() <= key_position)
            continue;
        const char c = e.written[key_position];
        if (c >= '0' && c <= '9')
            slots[static_cast<std::size_t>(c - '0')] = e.spoken;
    }
    return slots;
}

ZhDigitWords build_digit_words()
{
    ZhDigitWords w;
    w.digits = zh_digit_slots(zh_digit_table(), 0);
    w.digits_liang = zh_digit_slots(zh_digit_liang_table(), 0);
    w.tens = zh_digit_slots(zh_tens_table(), 0);
    w.teens = zh_digit_slots(zh_teens_table(), 1);
    w.teens_yi = zh_digit_slots(zh_teens_yi_table(), 1);
    WordLookup zero = word_table_get(zh_zero_table(), "0");
    if (const WordTableEntry* e = zero.next())
        w.zero = e->spoken;
    return w;
}

const ZhDigitWords& words()
{
    return built_once<ZhDigitWords, build_digit_words>();
}

constexpr std::string_view ling = "零";
constexpr std::string_view bai = "百";
constexpr std::string_view qian = "千";
constexpr std::string_view wan = "万";
constexpr std::string_view yi = "亿";

using Digits = std::span<const char32_t>;

// The digit must be '0' to '9', as the result indexes the ten slots unchecked.
std::size_t at(Digits d, std::size_t i) { return static_cast<std::size_t>(d[i] - U'0'); }

bool all_zero(Digits d)
{
    // An empty span counts as all zeros.
    for (char32_t c : d)
        if (c != U'0')
            return false;
    return true;
}

// Undoes what a failed reading appended.
bool restore(std::string& out, std::size_t mark)
{
    // Returning false lets a failing reader write "|| restore(out, mark)" as its last step.
    out.resize(mark);
    return false;
}

bool put(std::string& out, std::string_view word)
{
    if (word.empty())
        return false;
    out += word;
    return true;
}

// The short form serves a number that starts with the teen, alone or as the head before 万 or 亿;
// the long form follows 百 or 零. So 15 takes its word from teens, 115 from teens_yi.
enum class Teen { short_form, long_form };

bool read_two_digits(Digits d, Teen form, std::string& out)
{
    const ZhDigitWords& w = words();
    const std::size_t mark = out.size();
    if (d.size() == 1)
        return put(out, w.digits[at(d, 0)]);
    // A leading zero is refused here; the 零 for a gap is written by the callers.
    if (d.size() != 2 || at(d, 0) == 0)
        return false;
    if (at(d, 0) == 1)
        return put(out, form == Teen::short_form ? w.teens[at(d, 1)] : w.teens_yi[at(d, 1)]) || restore(out, mark);
    if (!put(out, w.tens[at(d, 0)]))
        return restore(out, mark);
    // The tens word is already in out, so a missing unit word has to take it back as well.
    if (at(d, 1) != 0 && !put(out, w.digits[at(d, 1)]))
        return restore(out, mark);
    return true;
}

bool read_hundreds(Digits d, std::string& out)
{
    // Takes exactly three digits. 105 becomes 一百零五, with 零 for the empty tens place, while 110
    // reads its last two digits as a long-form teen.
    const std::size_t mark = out.size();
    if (at(d, 0) == 0 || !put(out, words().digits[at(d, 0)]))
        return false;
    out += bai;
    if (at(d, 1) == 0 && at(d, 2) == 0)
        return true;
    if (at(d, 1) == 0) {
        out += ling;
        return read_two_digits(d.subspan(2, 1), Teen::long_form, out) || restore(out, mark);
    }
    return read_two_digits(d.subspan(1, 2), Teen::long_form, out) || restore(out, mark);
}

// 零 and the one or two digits left after the group's leading zeros.
bool read_zero_tail(Digits d, std::string& out)
{
    const std::size_t mark = out.size();
    std::size_t k = 0;
    while (k < d.size() && d[k] == U'0')
        ++k;
    const std::size_t rest = d.size() - k;
    // Three or more digits are left to the larger readers, and none at all means the group was all
    // zeros, which needs no 零.
    if (rest != 1 && rest != 2)
        return false;
    out += ling;
    return read_two_digits(d.subspan(k), Teen::long_form, out) || restore(out, mark);
}

bool read_thousands(Digits d, std::string& out)
{
    const std::size_t mark = out.size();
    if (at(d, 0) == 0 || !put(out, words().digits_liang[at(d, 0)]))
        return false;
    out += qian;
    if (all_zero(d.subspan(1)))
        return true;
    // The two alternatives cover different tails: 2019 has "019", which read_hundreds refuses for
    // its leading zero, so read_zero_tail adds 零一十九. A refused attempt leaves out unchanged, so
    // the next starts right after 千.
    return read_hundreds(d.subspan(1), out) || read_zero_tail(d.subspan(1), out) || restore(out, mark);
}

// The four digits after 万.
bool read_four_digit_group(Digits d, std::string& out)
{
    const std::size_t mark = out.size();
    // Zeros alone succeed without a word, so 20000 is just 两万.
    if (all_zero(d))
        return true;
    if (read_thousands(d, out))
        return true;
    if (at(d, 0) == 0) {
        out += ling;
        if (read_hundreds(d.subspan(1), out))
            return true;
        // The 零 must go before the last attempt, because read_zero_tail writes its own. "0305"
        // succeeds above as 零三百零五; "0019" comes through here and ends as 零一十九.
        restore(out, mark);
    }
    return read_zero_tail(d, out);
}

bool read_ten_thousands(Digits d, std::string& out)
{
    const std::size_t mark = out.size();
    if (at(d, 0) == 0 || !put(out, words().digits_liang[at(d, 0)]))
        return false;
    out += wan;
    return read_four_digit_group(d.subspan(1), out) || restore(out, mark);
}

bool read_hundred_thousands(Digits d, std::string& out)
{
    const std::size_t mark = out.size();
    // The head takes the short form, so 120000 starts with 十二, not 一十二.
    if (!read_two_digits(d.first(2), Teen::short_form, out))
        return false;
    out += wan;
    return read_four_digit_group(d.subspan(2), out) || restore(out, mark);
}

bool read_millions(Digits d, std::string& out)
{
    const std::size_t mark = out.size();
    if (!read_hundreds(d.first(3), out))
        return false;
    out += wan;
    return read_four_digit_group(d.subspan(3), out) || restore(out, mark);
}

// Thousands, 万, and the group of four after them.
bool read_eight_digits(Digits d, std::string& out)
{
    const std::size_t mark = out.size();
    if (!read_thousands(d.first(4), out))
        return false;
    out += wan;
    return read_four_digit_group(d.subspan(4), out) || restore(out, mark);
}

// 零 and a reading of the digits after the zeros it stands for.
template <class Read>
bool zero_then(Digits d, std::string& out, Read read)
{
    const std::size_t mark = out.size();
    out += ling;
    return read(d, out) || restore(out, mark);
}

// The eight digits after 亿.
bool read_eight_digit_group(Digits d, std::string& out)
{
    // Each reader below refuses a leading zero, so the steps drop one more zero at a time until
    // the digits start with a nonzero one, and a single 零 stands for the whole gap. "00020000"
    // fails with seven and six digits left and succeeds with five, as 零两万. One or two remaining
    // digits fall through to read_zero_tail.
    if (all_zero(d))
        return true;
    if (read_eight_digits(d, out))
        return true;
    if (at(d, 0) == 0 && zero_then(d.subspan(1), out, read_millions))
        return true;
    if (all_zero(d.first(2)) && zero_then(d.subspan(2), out, read_hundred_thousands))
        return true;
    if (all_zero(d.first(3)) && zero_then(d.subspan(3), out, read_ten_thousands))
        return true;
    if (all_zero(d.first(4)) && zero_then(d.subspan(4), out, read_thousands))
        return true;
    if (all_zero(d.first(5)) && zero_then(d.subspan(5), out, read_hundreds))
        return true;
    return read_zero_tail(d, out);
}

// A head of digits, 亿, and the eight digits after it.
template <class Head>
bool read_yi(Digits d, std::size_t head, std::string& out, Head read_head)
{
    // head is the number of digits before 亿, and d must hold exactly eight more after them.
    const std::size_t mark = out.size();
    if (!read_head(d.first(head), out))
        return false;
    out += yi;
    return read_eight_digit_group(d.subspan(head), out) || restore(out, mark);
}

bool read_one_digit_liang(Digits d, std::string& out) { return put(out, words().digits_liang[at(d, 0)]); }
bool read_two_digits_short(Digits d, std::string& out) { return read_two_digits(d, Teen::short_form, out); }

} // namespace

bool zh_read_digits(Digits d, std::string& out)
{
    switch (d.size()) {
    case 1:
        // Only a lone zero takes the zero word as a whole number; longer runs are judged by their
        // readers.
        return d[0] == U'0' ? put(out, words().zero) : put(out, words().digits[at(d, 0)]);
    case 2:
        return read_two_digits_short(d, out);
    case 3:
        return read_hundreds(d, out);
    case 4:
        return read_thousands(d, out);
    case 5:
        return read_ten_thousands(d, out);
    case 6:
        return read_hundred_thousands(d, out);
    case 7:
        return read_millions(d, out);
    case 8:
        return read_eight_digits(d, out);
    case 9:
        return read_yi(d, 1, out, read_one_digit_liang);
    case 10:
        return read_yi(d, 2, out, read_two_digits_short);
    case 11:
        return read_yi(d, 3, out, read_hundreds);
    case 12:
        return read_yi(d, 4, out, read_thousands);
    default:
        return false;
    }
}

void zh_read_digit_by_digit(Digits d, std::string& out)
{
    // Nothing is reported back: a digit without a word adds nothing. The characters must be
    // digits, since they index the slots directly.
    for (char32_t c : d)
        out += c == U'0' ? words().zero : words().digits[static_cast<std::size_t>(c - U'0')];
}

void zh_write_cardinal(std::span<const char32_t> text, std::size_t start, std::size_t end, std::string& out)
{
    out += "cardinal { ";
    // start must lie inside the text. Both signs are written as "-", and the digits begin after
    // the sign.
    if (text[start] == U'-' || text[start] == U'负') {
        out += "negative: \"-\" ";
        ++start;
    }
    out += "integer: \"";
    zh_read_digits(text.subspan(start, end - start), out);
    out += "\" }";
}

} // namespace tavro::normaliser::zh
