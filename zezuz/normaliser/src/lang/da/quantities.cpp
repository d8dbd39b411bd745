/*
 * Reads Danish written quantities (decimals, fractions, numbers with a unit, money) as spoken
 * words, with a weight offset that ranks one reading against another. The small readers take a
 * single number and return nullopt when the text does not fit, so a caller can try several in turn
 * and keep the first that reads. The measure and money readers strip a sign, try a range split at
 * a dash, and then fall back to a single quantity. Number words come from the cardinal helpers,
 * unit and currency rows from the tables, where row order decides between rows that both fit. The
 * file's own state is constant tables.
 */
#include "lang/da/quantities.h"

#include "lang/common/one_space.h"
#include "lang/da/graph_utils.h"
#include "lang/da/tables.h"
#include "text/utf8.h"

#include <array>
#include <utility>

namespace tavro::normaliser::da {
namespace {

// The singular is spoken after exactly "1"; decimals and other numbers take the plural.
struct Magnitude {
    std::string_view suffix, singular, plural;
};
// No suffix here is the ending of another ("5 mio." does not end with "mio"), so at most one row
// matches a text and row order does not matter. Keep that true when adding a row.
// da_magnitude_words passes the same spellings on to the known words.
constexpr std::array<Magnitude, 13> magnitude_suffixes{{
    {"millioner", "million", "millioner"},
    {"million", "million", "millioner"},
    {"mio.", "million", "millioner"},
    {"mio", "million", "millioner"},
    {"mn", "million", "millioner"},
    {"milliarder", "milliard", "milliarder"},
    {"milliard", "milliard", "milliarder"},
    {"mia.", "milliard", "milliarder"},
    {"mia", "milliard", "milliarder"},
    {"md", "milliard", "milliarder"},
    {"billioner", "billion", "billioner"},
    {"billion", "billion", "billioner"},
    {"bn", "billion", "billioner"},
}};

// Compared with the whole text, so "2½" is not found here; da_fraction_reading cuts off the "2"
// first and then looks up the rest.
constexpr std::array<std::pair<std::string_view, std::string_view>, 18> vulgar_fractions{{
    {"½", "en halv"},        {"⅓", "en tredjedel"},   {"⅔", "to tredjedele"},   {"¼", "en fjerdedel"},
    {"¾", "tre fjerdedele"}, {"⅕", "en femtedel"},    {"⅖", "to femtedele"},    {"⅗", "tre femtedele"},
    {"⅘", "fire femtedele"}, {"⅙", "en sjettedel"},   {"⅚", "fem sjettedele"},  {"⅛", "en ottendedel"},
    {"⅜", "tre ottendedele"}, {"⅝", "fem ottendedele"}, {"⅞", "syv ottendedele"}, {"⅐", "en syvendedel"},
    {"⅑", "en niendedel"},   {"⅒", "en tiendedel"},
}};

struct Denominator {
    std::string_view digits, singular, plural;
};
// The part after the slash is compared as text, so "3/04" does not match the row for "4", and
// "3/11" has no reading because 11 is not listed.
constexpr std::array<Denominator, 14> denominators{{
    {"2", "halv", "halve"},
    {"3", "tredjedel", "tredjedele"},
    {"4", "fjerdedel", "fjerdedele"},
    {"5", "femtedel", "femtedele"},
    {"6", "sjettedel", "sjettedele"},
    {"7", "syvendedel", "syvendedele"},
    {"8", "ottendedel", "ottendedele"},
    {"9", "niendedel", "niendedele"},
    {"10", "tiendedel", "tiendedele"},
    {"12", "tolvtedel", "tolvtedele"},
    {"16", "sekstendedel", "sekstendedele"},
    {"20", "tyvendedel", "tyvendedele"},
    {"100", "hundrededel", "hundrededele"},
    {"1000", "tusindedel", "tusindedele"},
}};

// Each suffix must stay one byte long: the euro branch of da_money_amount_reading cuts exactly one
// byte for it.
constexpr std::array<std::pair<std::string_view, std::string_view>, 5> compact_scales{{
    {"k", "tusind"}, {"M", "millioner"}, {"m", "millioner"}, {"B", "milliarder"}, {"b", "milliarder"}}};

constexpr std::array<std::pair<std::string_view, std::string_view>, 7> krone_scales{{
    {"mio.", "millioner"},
    {"mio", "millioner"},
    {"millioner", "millioner"},
    {"mia.", "milliarder"},
    {"mia", "milliarder"},
    {"md", "milliarder"},
    {"milliarder", "milliarder"},
}};

// The text before a suffix, less one space directly before it.
std::string_view before_suffix(std::string_view text, std::size_t suffix_length)
{
    // The caller must have checked that the text ends with the suffix, since a suffix longer than
    // the text would wrap the unsigned subtraction. "5 km" with length 2 gives "5".
    return drop_one_trailing_space(text.substr(0, text.size() - suffix_length));
}

std::string_view after_prefix(std::string_view text, std::size_t prefix_length)
{
    // substr throws when the prefix is longer than the text, so callers test starts_with first.
    return drop_one_leading_space(text.substr(prefix_length));
}

std::optional<std::string> fraction_digit_words(std::string_view fraction)
{
    // Expects a non-empty run of digits, as fraction[0] is read unchecked. Three or more digits,
    // or a leading zero, are spoken digit by digit. Shorter ones are spoken as one number below 20
    // and as digits from 20 up: "12" is one number, "25" two digits.
    const std::size_t m = fraction.size();
    // Must come before the below-20 rule, which would otherwise read "14" as a single number.
    if (m == 2 && fraction == "14")
        return "en fire";
    if (m >= 3 || fraction[0] == '0')
        return da_digit_words(fraction);
    // At most two digits are left here, so stoi cannot overflow.
    if (const auto words = da_cardinal(fraction, Gender::neuter); words && std::stoi(std::string(fraction)) < 20)
        return words;
    return da_digit_words(fraction);
}

// Whether a money amount groups thousands with full stops ("1.500").
bool grouped_by_full_stops(std::string_view amount)
{
    // A full stop is not enough; the cardinal reader must accept the whole amount too. When this
    // is true, the same cardinal call can be dereferenced without another check.
    return amount.find('.') != std::string_view::npos && da_cardinal_from_digits(amount, Gender::common);
}

std::string_view money_sign(std::string_view text, std::size_t& length)
{
    // The length is in bytes: U+2212 takes three in UTF-8. Unlike da_sign_prefix, this takes minus
    // signs alone, so "~" and "±" stay in the text. The words end with a space so that they can be
    // put straight before a number.
    length = text.starts_with("-") ? 1 : (text.size() >= 3 && text.starts_with("\u2212")) ? 3 : 0;
    return length == 0 ? std::string_view() : std::string_view("minus ");
}

// A range "left - right": the right side read by read_side, the left by it
// or as a cardinal; the first dash that reads wins.
template <class Read>
std::optional<WeightedWords> side_range(std::string_view sign, std::string_view text, Read read_side)
{
    // Stays empty until a split reads; the callback returns true at that point to end the search,
    // and false to move on to the next dash.
    std::optional<WeightedWords> range;
    for_each_number_dash_split(text, [&](std::string_view left_text, std::string_view right_text) {
        // The right side has to read in full, because in "5-10 km" it carries the unit for both
        // numbers. The left "5" has no unit of its own, so it falls back to a plain cardinal, and
        // the weight is then the right side's alone. The sign is spoken once, before the left
        // side.
        const auto right = read_side(right_text);
        if (!right)
            return false;
        if (const auto left = read_side(left_text))
            range = WeightedWords{std::string(sign) + left->words + " til " + right->words, left->weight + right->weight};
        else if (const auto cardinal = da_cardinal_from_digits(left_text, Gender::common))
            range = WeightedWords{std::string(sign) + *cardinal + " til " + right->words, right->weight};
        return range.has_value();
    });
    return range;
}

std::optional<WeightedWords> with_sign(std::string_view sign, std::optional<WeightedWords> reading)
{
    // Passes a failed reading through, so callers can wrap a reader's result directly. The weight
    // is kept as it is.
    if (!reading)
        return std::nullopt;
    return WeightedWords{std::string(sign) + reading->words, reading->weight};
}

} // namespace

std::vector<std::string_view> da_magnitude_words()
{
    // The views point at string literals, so they stay valid after the vector is gone.
    std::vector<std::string_view> words;
    for (const Magnitude& row : magnitude_suffixes)
        words.push_back(row.suffix);
    return words;
}

std::optional<SignPrefix> da_sign_prefix(std::string_view text)
{
    // The length returned is the byte size of the sign, 1 for "-" and "~", 3 for U+2212 and 2 for
    // "±", which callers hand to remove_prefix.
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 4> signs{
        {{"-", "minus "}, {"\u2212", "minus "}, {"~", "cirka "}, {"±", "plus-minus "}}};
    for (const auto& [prefix, words] : signs)
        if (text.starts_with(prefix))
            return SignPrefix{words, prefix.size()};
    return std::nullopt;
}

std::optional<WeightedWords> da_decimal_words(std::string_view text)
{
    const auto sign = da_sign_prefix(text);
    if (sign)
        text.remove_prefix(sign->length);
    // Splits at the first comma or full stop. What follows must be digits only, so a text with
    // both separators, such as "1.000,5", is refused here.
    const std::size_t at = text.find_first_of(",.");
    if (at == std::string_view::npos || at + 1 == text.size())
        return std::nullopt;
    const std::string_view fraction = text.substr(at + 1);
    // A full stop is the less likely decimal mark and costs 0.5, while a comma costs nothing.
    // "000" after a full stop is refused outright, since "1.000" is a grouped thousand.
    const bool full_stop = text[at] == '.';
    if (!all_ascii_digits(fraction) || (full_stop && fraction == "000"))
        return std::nullopt;
    const auto integer = da_cardinal_from_digits(text.substr(0, at), Gender::common);
    if (!integer)
        return std::nullopt;
    // The fraction is known to be non-empty digits by now, which fraction_digit_words needs.
    const auto fraction_words = fraction_digit_words(fraction);
    return WeightedWords{std::string(sign ? sign->words : "") + *integer + " komma " + *fraction_words,
                         full_stop ? 0.5 : 0.0};
}

std::optional<WeightedWords> da_decimal_phrase_reading(std::string_view text)
{
    std::optional<WeightedWords> range;
    // A range counts here when both sides are decimals, as in "1,5-2,5"; their weights add up. It
    // is tried before the magnitudes, and a text without such a split goes on to them.
    for_each_number_dash_split(text, [&](std::string_view left_text, std::string_view right_text) {
        const auto left = da_decimal_words(left_text);
        const auto right = da_decimal_words(right_text);
        if (left && right)
            range = WeightedWords{left->words + " til " + right->words, left->weight + right->weight};
        return range.has_value();
    });
    if (range)
        return range;
    for (const Magnitude& row : magnitude_suffixes) {
        if (!text.ends_with(row.suffix))
            continue;
        // When the text is the magnitude word alone, the number is empty and the row gives no
        // decimal.
        const std::string_view number =
            row.suffix.size() == text.size() ? std::string_view() : before_suffix(text, row.suffix.size());
        // Decimals come before whole numbers and take the plural: "2,5 mio." loses "mio." and one
        // space, then "2,5" is read and "millioner" added.
        if (const auto decimal = da_decimal_words(number))
            return WeightedWords{decimal->words + " " + std::string(row.plural), decimal->weight};
        const auto words = da_cardinal_from_digits(number, Gender::common);
        if (!words)
            continue;
        // "1" needs a singular written form: "1 million" and "1 mio." read, but "1 millioner" is
        // skipped by the "er" test and ends without a reading.
        if (number == "1") {
            if (row.suffix.ends_with("er"))
                continue;
            return WeightedWords{*words + " " + std::string(row.singular), 0};
        }
        return WeightedWords{*words + " " + std::string(row.plural), 0};
    }
    return da_decimal_words(text);
}

WeightedList da_decimal_readings(std::string_view text)
{
    // Gives several readings where da_decimal_words picks one, under the same tests on the text.
    // An empty list, not nullopt, means the text is no decimal.
    WeightedList out;
    const auto sign = da_sign_prefix(text);
    if (sign)
        text.remove_prefix(sign->length);
    const std::size_t at = text.find_first_of(",.");
    if (at == std::string_view::npos)
        return out;
    const std::string_view fraction = text.substr(at + 1);
    const bool full_stop = text[at] == '.';
    if (fraction.empty() || !all_ascii_digits(fraction) || (full_stop && fraction == "000"))
        return out;
    const auto integer = da_cardinal_from_digits(text.substr(0, at), Gender::common);
    if (!integer)
        return out;
    const std::string head = std::string(sign ? sign->words : "") + *integer + " komma ";
    const double weight = full_stop ? 0.5 : 0.0;
    out.push_back({head + *da_digit_words(fraction), weight});
    // The second reading speaks the fraction as one number, for up to three digits without a
    // leading zero. "12,50" gets both readings, "12,05" just the digits. If both wordings come out
    // the same, the second is dropped so that the list holds no duplicate.
    if (fraction.size() < 4 && fraction[0] != '0') {
        WeightedWords second{head + *da_cardinal(fraction, Gender::neuter), weight};
        if (out.front() != second)
            out.push_back(std::move(second));
    }
    return out;
}

std::optional<int> da_decimal_reading_count(std::string_view text)
{
    // Works from the shape of the text without building words. It takes a comma alone as the mark,
    // so "12.50" gives nullopt.
    if (const auto sign = da_sign_prefix(text))
        text.remove_prefix(sign->length);
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos)
        return std::nullopt;
    const std::string_view integer = text.substr(0, comma);
    const std::string_view fraction = text.substr(comma + 1);
    // The integer part may have at most 15 digits and no leading zero, though a lone "0" passes.
    if (integer.empty() || integer.size() > 15 || !all_ascii_digits(integer) ||
        (integer.size() >= 2 && integer[0] == '0') || fraction.empty() || !all_ascii_digits(fraction))
        return std::nullopt;
    // "12,50" gives 3, "12,05" gives 2 because of the leading zero, and "12,5" gives 2 through the
    // last return.
    if (fraction.size() == 2 || fraction.size() == 3)
        return fraction[0] != '0' ? 3 : 2;
    return 2;
}

std::optional<std::string> da_fraction_words(std::string_view text)
{
    // Single-character fractions are looked up first, as they contain no slash and would fail the
    // test below.
    for (const auto& [written, words] : vulgar_fractions)
        if (text == written)
            return std::string(words);
    const std::size_t slash = text.find('/');
    if (slash == std::string_view::npos)
        return std::nullopt;
    const std::string_view numerator = text.substr(0, slash);
    const std::string_view denominator = text.substr(slash + 1);
    if (numerator.empty() || !all_ascii_digits(numerator))
        return std::nullopt;
    for (const Denominator& row : denominators) {
        if (row.digits != denominator)
            continue;
        const auto words = da_cardinal_from_digits(numerator, Gender::common);
        if (!words)
            return std::nullopt;
        // The singular depends on the numerator being exactly "1": "1/4" takes "fjerdedel", "3/4"
        // takes "fjerdedele".
        return *words + " " + std::string(numerator == "1" ? row.singular : row.plural);
    }
    return std::nullopt;
}

std::optional<WeightedWords> da_number_with_unit_words(std::string_view text)
{
    // Without this check, size() - 1 below would wrap around.
    if (text.empty())
        return std::nullopt;
    // Steps back over UTF-8 continuation bytes to the lead byte of the last character, so that
    // units ending in a non-ASCII character are found as well.
    std::size_t last = text.size() - 1;
    while (last > 0 && is_continuation_byte(text[last]))
        --last;
    std::size_t length = 1;
    const auto rows = da_units_by_last_char().find(decode_at(text, last, length));
    if (rows == da_units_by_last_char().end())
        return std::nullopt;
    // Rows keep their table order, and the first whose key ends the text and whose number reads
    // wins. A key that is merely the tail of the real unit leaves letters in the number, which
    // then fails the tests below, and the loop moves on.
    for (const DaUnitRow& row : rows->second) {
        if (!text.ends_with(row.key))
            continue;
        const std::string_view number =
            row.key.size() == text.size() ? std::string_view() : before_suffix(text, row.key.size());
        // One is handled by itself because its article follows the unit's gender, "en" for "c" and
        // "et" otherwise, and the singular is used.
        if (number == "1")
            return WeightedWords{(row.gender == "c" ? "en " : "et ") + row.singular, 0};
        // "5.600 km" is thousands, as "5.600 personer" is; "3.5 km" a decimal.
        if (number.find('.') != std::string_view::npos)
            if (const auto words = da_cardinal_from_digits(number, Gender::common))
                return WeightedWords{*words + " " + row.plural, 0};
        if (const auto decimal = da_decimal_words(number))
            return WeightedWords{decimal->words + " " + row.plural, decimal->weight};
        if (!all_ascii_digits(number))
            continue;
        // A number this helper accepts gets -0.01, just ahead of a plain cardinal at 0, as lower
        // weights win.
        if (const auto et = da_cardinal_with_et(number))
            return WeightedWords{*et + " " + row.plural, -0.01};
        if (const auto words = da_cardinal_from_digits(number, Gender::common))
            return WeightedWords{*words + " " + row.plural, 0};
    }
    return std::nullopt;
}

std::optional<UnitShape> da_number_unit_shape(std::string_view text)
{
    // Classifies a "number word" text without building its words. The second part is searched for
    // another space, so exactly one space is allowed.
    const std::size_t space = text.find(' ');
    if (space == std::string_view::npos)
        return std::nullopt;
    const std::string_view number = text.substr(0, space);
    const std::string word(text.substr(space + 1));
    if (number.empty() || number.size() > 15 || !all_ascii_digits(number) ||
        (number.size() >= 2 && number[0] == '0') || word.find(' ') != std::string::npos)
        return std::nullopt;
    const bool unit = da_unit_map().count(word) != 0;
    const bool currency = da_currency_map().count(word) != 0;
    // A word found in both tables or in neither is ambiguous or unknown, so it has no shape. Zero
    // money is refused to agree with da_currency_major_words, which has no reading for "0".
    if (unit == currency || (currency && number == "0"))
        return std::nullopt;
    // Three- or four-digit numbers starting with 1 weigh 0.01 less, the same step the readers give
    // a da_cardinal_with_et reading: "150" gives 1.04, "250" gives 1.05.
    const double weight = (number.size() == 3 || number.size() == 4) && number[0] == '1' ? 1.04 : 1.05;
    return UnitShape{weight, currency ? 5 : 4};
}

std::optional<WeightedWords> da_currency_major_words(std::string_view amount, const DaCurrencyRow& row)
{
    // Zero is refused here; da_currency_amount_words speaks "0,50" through the minor unit instead.
    if (amount == "0")
        return std::nullopt;
    // The table row is not asked for a gender: the two pound names are listed here as neuter, and
    // other currencies get "en".
    if (amount == "1")
        return WeightedWords{(row.singular == "pund" || row.singular == "britisk pund" ? "et " : "en ") + row.singular, 0};
    if (!all_ascii_digits(amount)) {
        // Danish groups the thousands of an amount with full stops.
        if (!grouped_by_full_stops(amount))
            return std::nullopt;
        return WeightedWords{*da_cardinal_from_digits(amount, Gender::common) + " " + row.plural, 0};
    }
    if (const auto et = da_cardinal_with_et(amount))
        return WeightedWords{*et + " " + row.plural, -0.01};
    if (const auto words = da_cardinal_from_digits(amount, Gender::common))
        return WeightedWords{*words + " " + row.plural, 0};
    return std::nullopt;
}

std::optional<WeightedWords> da_currency_amount_words(std::string_view amount, const DaCurrencyRow& row)
{
    // A currency without a minor unit cannot split an amount, so the whole text has to read as
    // major units.
    if (row.minor_singular.empty())
        return da_currency_major_words(amount, row);
    const std::size_t comma = amount.find(',');
    std::size_t at = amount.find_first_of(",.");
    // In "1.500,50" the part before the comma is grouped, so the split moves from the full stop to
    // the comma. In "1.500" there is no comma, so the split becomes npos and the whole amount is
    // read as major units.
    if (grouped_by_full_stops(amount.substr(0, comma)))
        at = comma;
    if (at == std::string_view::npos)
        return da_currency_major_words(amount, row);
    const std::string_view integer = amount.substr(0, at);
    std::string_view fraction = amount.substr(at + 1);
    // "12,00" is spoken without the minor unit.
    if (fraction == "00")
        return da_currency_major_words(integer, row);
    std::string minor;
    if (fraction == "01" || fraction == "1") {
        minor = "en " + row.minor_singular;
    } else {
        if (!fraction.empty() && fraction[0] == '0')
            fraction.remove_prefix(1);
        // One leading zero has been removed, so "05" arrives as "5". The length limit keeps the
        // value at 999 or less, which both stoi and da_words_below_1000 can take.
        if (fraction.empty() || fraction.size() > 3 || !all_ascii_digits(fraction) || fraction[0] == '0')
            return std::nullopt;
        da_words_below_1000(minor, static_cast<unsigned>(std::stoi(std::string(fraction))), Gender::common);
        minor += " " + row.minor_plural;
    }
    // Under one major unit just the minor part is spoken, with a small bonus of 0.05.
    if (integer == "0")
        return WeightedWords{minor, -0.05};
    const auto major = da_currency_major_words(integer, row);
    if (!major)
        return std::nullopt;
    return WeightedWords{major->words + " og " + minor, major->weight};
}

std::optional<WeightedWords> da_money_amount_reading(std::string_view text)
{
    // The forms with a scale are tried before the currency table: "$" and "€" with a one-letter
    // suffix, then kroner with a magnitude word. A form that does not read falls through to the
    // next.
    if (text.starts_with("$")) {
        const std::string_view rest = after_prefix(text, 1);
        for (const auto& [suffix, scale] : compact_scales) {
            if (!rest.ends_with(suffix))
                continue;
            const std::string_view number = rest.substr(0, rest.size() - suffix.size());
            if (const auto words = da_cardinal_from_digits(number, Gender::common))
                return WeightedWords{*words + " " + std::string(scale) + " dollar", 0};
            // Just the million suffixes take a decimal here, with exactly one digit after the
            // mark. In "$2.5M" the mark is at 1 and the number is 3 long, so 1 + 2 == 3 holds and
            // it reads "to komma fem millioner dollar".
            if (suffix != "M" && suffix != "m")
                continue;
            const std::size_t at = number.find_first_of(",.");
            if (at == std::string_view::npos || at + 2 != number.size() || !is_ascii_digit(number[at + 1]))
                continue;
            const auto whole = da_cardinal_from_digits(number.substr(0, at), Gender::common);
            const auto digit = da_cardinal_from_digits(number.substr(at + 1), Gender::neuter);
            if (whole && digit)
                return WeightedWords{*whole + " komma " + *digit + " " + std::string(scale) + " dollar", 0};
        }
    }
    if (text.starts_with("€")) {
        const std::string_view rest = after_prefix(text, std::string_view("€").size());
        for (const auto& [suffix, scale] : compact_scales)
            if (!rest.empty() && rest.ends_with(suffix)) {
                if (const auto words = da_cardinal_from_digits(rest.substr(0, rest.size() - 1), Gender::common))
                    return WeightedWords{*words + " " + std::string(scale) + " euro", 0};
            }
    }
    // Peels the text from the right: "5 mio. kr." loses "kr." and a space, then "mio." and a
    // space, and "5" is read as a cardinal.
    for (const auto& [written, spoken] : krone_scales)
        for (const std::string_view suffix : {"kr.", "kr", "DKK"}) {
            if (!text.ends_with(suffix))
                continue;
            const std::string_view body = before_suffix(text, suffix.size());
            if (!body.ends_with(written))
                continue;
            if (const auto words = da_cardinal_from_digits(before_suffix(body, written.size()), Gender::common))
                return WeightedWords{*words + " " + std::string(spoken) + " kroner", 0};
        }
    // The currency may stand before or after the amount. A row that matches but does not read is
    // passed over, so table order matters just between rows that both read.
    for (const DaCurrencyRow& row : da_currency_rows()) {
        if (text.starts_with(row.key)) {
            const std::string_view rest = after_prefix(text, row.key.size());
            // Magnitudes are taken after a leading currency here, with a plain non-zero number.
            // They come before the amount reader, which has no rule for them.
            for (const Magnitude& magnitude : magnitude_suffixes) {
                if (!rest.ends_with(magnitude.suffix))
                    continue;
                const std::string_view number = before_suffix(rest, magnitude.suffix.size());
                if (number == "0" || !all_ascii_digits(number))
                    continue;
                const std::string tail = " " + std::string(magnitude.plural) + " " + row.plural;
                if (const auto et = da_cardinal_with_et(number))
                    return WeightedWords{*et + tail, -0.01};
                if (const auto words = da_cardinal_from_digits(number, Gender::common))
                    return WeightedWords{*words + tail, 0};
            }
            if (auto reading = da_currency_amount_words(rest, row))
                return reading;
        }
        if (text.ends_with(row.key))
            if (auto reading = da_currency_amount_words(before_suffix(text, row.key.size()), row))
                return reading;
    }
    return std::nullopt;
}

std::optional<WeightedWords> da_money_reading(std::string_view text)
{
    // The sign is taken off once here and put back in front of the whole reading, so the amount
    // reader sees no leading minus.
    std::size_t sign_length = 0;
    const std::string_view sign = money_sign(text, sign_length);
    std::string_view rest = text.substr(sign_length);
    std::string_view rate;
    if (rest.size() > 1 && rest.ends_with("/h")) {
        rest.remove_suffix(2);
        rate = " i timen";
    } else if (rest.size() >= 5 && rest.ends_with("/time")) {
        rest.remove_suffix(5);
        rate = " i timen";
    } else if (rest.size() >= 3 && rest.ends_with("/kg")) {
        rest.remove_suffix(3);
        rate = " pr. kilogram";
    }
    // With a rate the amount is read as a single one, with no range tried, and the rate words go
    // last. They start with a space for that reason.
    if (!rate.empty()) {
        auto reading = with_sign(sign, da_money_amount_reading(rest));
        if (reading)
            reading->words += rate;
        return reading;
    }
    if (auto range = side_range(sign, rest, da_money_amount_reading))
        return range;
    return with_sign(sign, da_money_amount_reading(rest));
}

std::optional<WeightedWords> da_measure_reading(std::string_view text)
{
    // Uses the wider sign list, so "~5 km" starts with "cirka". In a range the sign is spoken
    // once, before the left number.
    std::string_view sign;
    if (const auto prefix = da_sign_prefix(text)) {
        sign = prefix->words;
        text.remove_prefix(prefix->length);
    }
    if (auto range = side_range(sign, text, da_number_with_unit_words))
        return range;
    return with_sign(sign, da_number_with_unit_words(text));
}

std::optional<std::string> da_fraction_reading(std::string_view text)
{
    std::size_t sign_length = 0;
    const std::string sign(money_sign(text, sign_length));
    const std::string_view rest = text.substr(sign_length);
    // The plain fraction must come first: "11/2" reads as eleven halves here, where the split
    // below would take it as 1 and 1/2.
    if (const auto words = da_fraction_words(rest))
        return sign + *words;
    // Tries each split between a whole number and a fraction, moving by full characters so that
    // "½" is not cut in two. For "12 3/4" the split after "1" fails, as "2 3" is no numerator, and
    // the one after "12" reads "tolv og tre fjerdedele". The empty check keeps char_length from
    // reading past the end.
    for (std::size_t i = rest.empty() ? 0 : char_length(rest, 0); i < rest.size(); i += char_length(rest, i)) {
        const auto whole = da_cardinal_from_digits(trim_trailing_spaces(rest.substr(0, i)), Gender::neuter);
        if (!whole)
            continue;
        if (const auto fraction = da_fraction_words(trim_leading_spaces(rest.substr(i))))
            return sign + *whole + " og " + *fraction;
    }
    return std::nullopt;
}

} // namespace tavro::normaliser::da
