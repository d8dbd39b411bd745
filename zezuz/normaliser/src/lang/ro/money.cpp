// Amounts of money: a number with a currency before or after it, cents,
// rates, ranges and the "k" and "m" shorthands.

#include "lang/common/last_code_point.h"
#include "lang/common/one_space.h"
#include "lang/ro/readers.h"

#include "lang/ro/tables.h"

#include <algorithm>
#include <array>
#include <span>

namespace tavro::normaliser::ro {
namespace {

// Sets cents spoken alone far apart from the weight 0 of the other readings. "0,50 lei" gets both
// "cincizeci de bani" with this weight and the full "zero lei" reading with 0.
constexpr std::int64_t cents_alone_weight = -50000;
// These three are row numbers in ro_currency_table, and rows up to dollar are the ones that have
// cents. A change in the order of the table must be matched here.
constexpr unsigned leu = 0;
constexpr unsigned euro = 1;
constexpr unsigned dollar = 2;

struct Rate {
    std::string_view suffix;
    std::string_view words;
};
constexpr std::array<Rate, 5> rates{{
    {"/h", "pe oră"}, {"/ oră", "pe oră"}, {"/oră", "pe oră"}, {"/kg", "pe kilogram"}, {"/ kg", "pe kilogram"},
}};

// Splits the amount at a separator with exactly two digits after it, and speaks the whole part
// with the currency and the rest as "bani" or "cenți".
void add_cents(RoReadings& out, std::string_view amount, unsigned row, const RoCurrency& currency,
               const std::string& sign)
{
    for (std::size_t at = 0; at < amount.size(); ++at) {
        if (amount[at] != ',' && amount[at] != '.')
            continue;
        const std::string_view whole = amount.substr(0, at);
        const std::string_view cents = amount.substr(at + 1);
        if (cents.size() != 2 || !all_ascii_digits(cents))
            continue;
        std::optional<std::string> cents_words;
        // With "00" the cents stay unset and only the whole part is spoken: "5,00 lei" is "cinci
        // lei".
        if (cents != "00") {
            const unsigned value = unsigned(cents[0] - '0') * 10 + unsigned(cents[1] - '0');
            // For currencies other than leu, "06" to "09" give no reading here.
            if (row != leu && value >= 6 && value <= 9)
                continue;
            // Writing the value out again drops a leading zero, which the number parser would
            // refuse: "05" becomes "5".
            const std::string digits = std::to_string(value);
            cents_words = row == leu ? ro_quantity_words(digits, "ban", "bani", masculine)
                                     : ro_quantity_words(digits, "cent", "cenți", masculine);
            if (!cents_words)
                continue;
            if (whole == "0")
                out.push_back({sign + *cents_words, cents_alone_weight});
        }
        // An empty whole part, as in ",50", has no words and gives no reading.
        const auto whole_words = ro_quantity_words(whole, currency.singular, currency.plural, currency.form);
        if (!whole_words)
            continue;
        out.push_back({cents_words ? sign + *whole_words + " și " + *cents_words : sign + *whole_words, 0});
    }
}

bool begins_or_ends_with_main_currency(std::string_view text)
{
    for (const unsigned row : {leu, euro, dollar})
        for (const std::string& form : ro_currency_table()[row].forms)
            if (text.starts_with(form) || text.ends_with(form))
                return true;
    return false;
}

// Handles "$" on both sides of the dash, and a bare number on the left with a euro or leu form
// closing the right. In both cases the currency is spoken once, at the end: "$5-$10" is "cinci
// până la zece dolari".
void add_ranges(RoReadings& out, std::string_view text)
{
    ro_each_range(text, [&](std::string_view left, std::string_view right) {
        if (left.starts_with('$') && right.starts_with('$'))
            if (auto l = ro_number_words(left.substr(1), masculine))
                if (auto r = ro_quantity_words(right.substr(1), "dolar", "dolari", masculine))
                    out.push_back({*l + " până la " + *r, 0});
        const auto l = ro_number_words(left, masculine);
        if (!l)
            return;
        for (const unsigned row : {euro, leu}) {
            const RoCurrency& currency = ro_currency_table()[row];
            for (const std::string& form : currency.forms) {
                if (!right.ends_with(form))
                    continue;
                const std::string_view amount = drop_one_trailing_space(right.substr(0, right.size() - form.size()));
                if (auto r = ro_quantity_words(amount, currency.singular, currency.plural, masculine))
                    out.push_back({*l + " până la " + *r, 0});
            }
        }
    });
}

// Reads "$20k" as "douăzeci de mii de dolari", and "€" in front likewise. The "m" shorthand is
// taken only with "$" and one decimal digit.
void add_shorthands(RoReadings& out, std::string_view text)
{
    const bool thousands = text.ends_with('k') || text.ends_with('K');
    if (thousands && text.size() > 1 && text.starts_with('$'))
        if (auto words = ro_number_words(text.substr(1, text.size() - 2), masculine))
            out.push_back({*words + " de mii de dolari", 0});
    constexpr std::string_view euro_sign = "€";
    if (thousands && text.size() > euro_sign.size() && text.starts_with(euro_sign))
        if (auto words = ro_number_words(text.substr(euro_sign.size(), text.size() - euro_sign.size() - 1), masculine))
            out.push_back({*words + " de mii de euro", 0});
    if (text.size() < 3 || !text.starts_with('$') || !(text.ends_with('m') || text.ends_with('M')))
        return;
    const std::string_view millions = text.substr(1, text.size() - 2);
    // Only a separator with one digit after it: "$1.5m".
    const std::size_t at = millions.size() - 1;
    // at is the index of the last character, so 0 means there is no room for a separator before
    // it; testing that first keeps at - 1 in range. For "$1.5m" the middle is "1.5", at is 2, and
    // the separator is at 1.
    if (at == 0 || (millions[at - 1] != ',' && millions[at - 1] != '.'))
        return;
    const auto whole = ro_number_words(millions.substr(0, at - 1), feminine);
    const auto digit = ro_number_words(millions.substr(at), masculine);
    if (whole && digit)
        out.push_back({*whole + " virgulă " + *digit + " milioane de dolari", 0});
}

} // namespace

// Tries each form of each currency at the end of the text and, where the table allows it, at the
// start. What is left must be a whole amount or, for the first three rows, one with cents.
RoReadings ro_amount_readings(std::string_view text)
{
    RoReadings out;
    std::string_view rest = text;
    const std::string sign(ro_take_minus(rest));
    const auto& table = ro_currency_table();
    for (unsigned row = 0; row < table.size(); ++row) {
        const RoCurrency& currency = table[row];
        // A minus is accepted only for currencies marked as signed.
        if (!sign.empty() && !currency.is_signed)
            continue;
        for (const std::string& form : currency.forms) {
            // The amount before the form, then the one after it.
            std::array<std::string_view, 2> amounts;
            std::size_t count = 0;
            // Comparing one character first spares most of the full comparisons. It needs every
            // form in the table to be non-empty.
            if (!rest.empty() && rest.back() == form.back() && rest.ends_with(form))
                amounts[count++] = drop_one_trailing_space(rest.substr(0, rest.size() - form.size()));
            if (currency.may_precede && !rest.empty() && rest.front() == form.front() && rest.starts_with(form))
                amounts[count++] = drop_one_leading_space(rest.substr(form.size()));
            // Only the filled slots are visited; the array may hold none, one or two amounts.
            for (const std::string_view amount : std::span(amounts.data(), count)) {
                if (auto words = ro_quantity_words(amount, currency.singular, currency.plural, currency.form))
                    out.push_back({sign + *words, 0});
                if (row <= dollar && !amount.empty())
                    add_cents(out, amount, row, currency, sign);
            }
        }
    }
    constexpr std::string_view cent_sign = "¢";
    // The cent sign takes whole amounts only, and no minus.
    if (sign.empty() && text.size() > 1 && text.ends_with(cent_sign)) {
        std::string_view amount = text.substr(0, text.size() - cent_sign.size());
        if (auto words = ro_quantity_words(drop_one_trailing_space(amount), "cent", "cenți", masculine))
            out.push_back({std::move(*words), 0});
    }
    return out;
}

// Reads the text as a plain amount first. For a rate it then cuts off the suffix and reads the
// amount again, so "5 lei/kg" is the reading of "5 lei" with "pe kilogram" after it.
RoReadings ro_money_readings(std::string_view text)
{
    RoReadings out = ro_amount_readings(text);
    for (const Rate& rate : rates) {
        if (!text.ends_with(rate.suffix))
            continue;
        const std::string_view before = text.substr(0, text.size() - rate.suffix.size());
        // Rates are read only when a form of leu, euro or dollar stands at either end of what
        // comes before the suffix.
        if (before.empty() || !begins_or_ends_with_main_currency(before))
            continue;
        for (RoReading& reading : ro_amount_readings(before))
            out.push_back({reading.words + " " + std::string(rate.words), reading.weight});
    }
    add_ranges(out, text);
    add_shorthands(out, text);
    return out;
}

namespace {

// Returns the first entry in index order that leaves a valid number before it, with the length of
// the number, the table row and two flags. "5 kg" sets only the spaced flag; "5kg" sets the other
// one, provided the form is made of letters.
std::optional<RoUnitSplit> split_at_table_entry(std::string_view text, const SuffixIndex& index, bool letters_are_romanian)
{
    if (text.empty())
        return std::nullopt;
    const auto found = index.find(last_code_point(text));
    if (found == index.end())
        return std::nullopt;
    for (const SuffixEntry& entry : found->second) {
        if (!text.ends_with(entry.form))
            continue;
        std::string_view number = text.substr(0, text.size() - entry.form.size());
        bool spaced = false;
        if (text.size() > entry.form.size() && number.ends_with(' ')) {
            number.remove_suffix(1);
            spaced = true;
        }
        // The digit test rules out separators and a second space; the parser adds the limit of
        // twelve digits and refuses leading zeros. A form that is too short, like "m" in "5km",
        // leaves "5k" and the search goes on.
        if (number.empty() || !all_ascii_digits(number) || !ro_parse_grouped_number(number))
            continue;
        const bool letters = letters_are_romanian
                                 ? ro_is_letter_word(entry.form)
                                 : std::all_of(entry.form.begin(), entry.form.end(), [](char c) {
                                       return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
                                   });
        return RoUnitSplit{number.size(), entry.row, !spaced && letters, spaced};
    }
    return std::nullopt;
}

} // namespace

// Gives way to money: an ending that also looks like money is not split as a measure.
// ro_split_money in turn refuses every ending listed as a measure, so a text that ends in both is
// split by neither.
std::optional<RoUnitSplit> ro_split_measure(std::string_view text)
{
    if (text.empty() || text.ends_with('s') || text.ends_with("°") || ro_ends_money_like(text))
        return std::nullopt;
    return split_at_table_entry(text, ro_measure_unit_index(), true);
}

std::optional<RoUnitSplit> ro_split_money(std::string_view text)
{
    if (ro_ends_with_measure_unit(text))
        return std::nullopt;
    return split_at_table_entry(text, ro_currency_suffix_index(), false);
}

bool ro_ends_money_like(std::string_view text)
{
    if (text.empty())
        return false;
    // A final digit counts as money by itself, even with no currency in the text.
    const char last = text.back();
    if ((last >= '0' && last <= '9') || text.ends_with("¢"))
        return true;
    if ((text.starts_with('$') || (text.size() > 2 && text.starts_with("€"))) &&
        (last == 'K' || last == 'M' || last == 'k' || last == 'm'))
        return true;
    // Repeats the suffixes of the rates table above, so a new rate has to be added in both places.
    for (const std::string_view rate : {"/h", "/oră", "/ oră", "/kg", "/ kg"})
        if (text.ends_with(rate))
            return true;
    return ro_ends_with_listed(ro_currency_suffix_index(), text);
}

} // namespace tavro::normaliser::ro
