// A number, or a range of numbers, followed by a unit of measure.

#include "lang/tr/classes.h"
#include "lang/common/one_space.h"
#include "lang/tr/number_words.h"
#include "lang/tr/tables.h"

#include <array>

namespace tavro::normaliser::tr {
namespace {

// The decimal readings leave out a plain whole number, so it is added here together with its sign:
// "-5" gives "eksi beş".
void number_readings(std::string_view number, Readings& out)
{
    tr_decimal_readings(number, out);
    std::string_view rest = number;
    const std::string_view sign = strip_minus(rest) ? "eksi " : "";
    if (tr_is_cardinal(rest))
        out.add([&] { return std::string(sign) + *tr_cardinal_words(rest); });
}

// Reports the letter's size in bytes through length, because "ı" takes two in UTF-8 and the caller
// must step over both. The index must lie inside the text.
bool is_run_letter(std::string_view text, std::size_t i, std::size_t& length)
{
    length = 1;
    const char c = text[i];
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
        return true;
    if (text.substr(i, 2) == "ı") {
        length = 2;
        return true;
    }
    return false;
}

// Digits, spaces, separators, signs and whole scale words only.
bool may_be_number(std::string_view number)
{
    static constexpr std::array<std::string_view, 9> others{" ", ".", ",", "-", "\u2013", "\u2014", "\u202F", "\u2212"};
    for (std::size_t i = 0; i < number.size();) {
        if (number[i] >= '0' && number[i] <= '9') {
            ++i;
            continue;
        }
        std::size_t length = 0;
        if (is_run_letter(number, i, length)) {
            const std::size_t start = i;
            // The whole run of letters is taken before the lookup, so a scale word with further
            // letters attached is refused.
            while (i < number.size() && is_run_letter(number, i, length))
                i += length;
            if (!tr_is_scale_word(number.substr(start, i - start)))
                return false;
            continue;
        }
        bool known = false;
        // Marks beyond ASCII are compared as whole byte sequences. The test for an empty entry
        // matters: such an entry would match anywhere and move i by nothing, and the outer loop
        // would not end.
        for (const std::string_view other : others)
            if (!other.empty() && number.substr(i, other.size()) == other) {
                i += other.size();
                known = true;
                break;
            }
        if (!known)
            return false;
    }
    return true;
}

} // namespace

void tr_measure_readings(std::string_view text, Readings& out)
{
    if (text.empty())
        return;
    // Only the units that share the text's last byte are visited, which is why an empty text has
    // to leave first.
    for (const WordRow& row : tr_units_by_last_byte()[static_cast<unsigned char>(text.back())]) {
        if (!text.ends_with(row.written))
            continue;
        const std::string_view number = drop_one_trailing_space(text.substr(0, text.size() - row.written.size()));
        // Drops matches that cut into a longer unit: taking "m" off "5 km" leaves "5 k", and "k"
        // would have to be a scale word to pass. An apostrophe fails as well, so a number with a
        // case suffix is not read here.
        if (!may_be_number(number))
            continue;
        Readings numbers = out.part();
        number_readings(number, numbers);
        out.each(numbers, [&](const std::string& r) { return r + " " + row.spoken; });
        // Each split at a dash is tried as a range, with the unit spoken once at the end: "5-10"
        // gives "beş ila on" and the unit. The right side is read only if the left gave something,
        // since a pair needs both.
        for_each_dash(number, [&](std::string_view left, std::string_view right) {
            Readings lefts = out.part(), rights = out.part();
            number_readings(left, lefts);
            if (!lefts.empty())
                number_readings(right, rights);
            out.cross(lefts, rights,
                      [&](const std::string& l, const std::string& r) { return l + " ila " + r + " " + row.spoken; });
        });
    }
}

} // namespace tavro::normaliser::tr
