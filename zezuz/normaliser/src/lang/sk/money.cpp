// Amounts of money: currency written before or after the amount, minor
// units, scale words, a decimal part read digit by digit, per-unit
// endings, signs and ranges.

#include "lang/sk/classes.h"
#include "lang/sk/tables.h"
#include "text/ascii_chars.h"

#include <bit>

namespace tavro::normaliser::sk {
namespace {

// Reads amounts of money in the currencies named by a bit mask. sk_currency_mask finds the rows,
// sk_money_readings strips the minus sign and the per-unit ending, and currency_readings tries the
// written forms at both ends of what remains. amount_readings then handles decimals, minor units
// and scale words, while major_and_minor handles two amounts side by side. Weights travel with the
// words from the number readers to the final list. sk_count_with_noun supplies the agreement of
// number and noun and serves the other class readers too.
constexpr double weight_grouped = -0.02;
constexpr double weight_minor_only = -0.01;

// The words are touched only when text is wanted. Outside the proposing mode the optional has to
// hold a value.
void add(Alternatives& list, double weight, const std::optional<std::string>& words)
{
    list.push_back({sk_recognise_only() ? std::string() : *words, weight});
}

std::optional<std::string> grouped(std::string_view text)
{
    return sk_grouped_number_words(text, sk_money_group_separators);
}

// Number words together with the weight of the way the number was written: 0.0 for plain digits,
// weight_grouped for digits in groups. Callers copy the weight into the readings they build.
struct Weighted {
    std::string words;
    double weight;
};

// The count with the major noun, else grouped digits with the genitive plural.
std::optional<Weighted> count_or_grouped(std::string_view amount, std::string_view singular, std::string_view plural,
                                         std::string_view genitive_plural, std::string_view gender, bool allow_empty)
{
    if (auto words = sk_count_with_noun(amount, singular, plural, genitive_plural, gender))
        return Weighted{std::move(*words), 0.0};
    // Reached only when the plain count fails. With allow_empty an empty amount is still offered
    // to grouped(), for the case where nothing stands before the decimal mark; without it an empty
    // amount ends here.
    if ((allow_empty || !amount.empty()) && !amount.starts_with('0'))
        if (auto words = grouped(amount))
            return Weighted{sk_recognise_only() ? std::string() : join_words(*words, genitive_plural), weight_grouped};
    return std::nullopt;
}

// Cardinal words, else grouped digits (not after a leading zero).
std::optional<Weighted> bare_number(std::string_view text, bool allow_empty)
{
    if (auto words = sk_number_words(text))
        return Weighted{std::move(*words), 0.0};
    // The same fallback as in count_or_grouped, for callers that add their own noun or none.
    if ((allow_empty || !text.empty()) && !text.starts_with('0'))
        if (auto words = grouped(text))
            return Weighted{std::move(*words), weight_grouped};
    return std::nullopt;
}

std::optional<std::string> minor_unit_words(std::string_view fraction, const Currency& currency)
{
    if (fraction.empty() || fraction.size() > 2 || !is_ascii_digits(fraction))
        return std::nullopt;
    // After a decimal mark the first digit stands for tens: "5" gives 50, "05" gives 5 and "50"
    // gives 50.
    unsigned value = static_cast<unsigned>(fraction[0] - '0') * 10;
    if (fraction.size() == 2)
        value += static_cast<unsigned>(fraction[1] - '0');
    // No minor part is spoken for zero; amount_readings reads "0" and "00" as the whole amount
    // alone.
    if (value == 0)
        return std::nullopt;
    // Going through the value drops a leading zero, which matters because sk_count_with_noun
    // compares the digits as written: "02" becomes "2" and gets the plural.
    return sk_count_with_noun(std::to_string(value), currency.minor_singular, currency.minor_plural,
                              currency.minor_genitive_plural, currency.minor_gender);
}

std::string point_reading(const std::string& integer, std::string_view fraction, std::string_view noun)
{
    // Returning early also skips the digit lookup, whose result is used without a test. Callers
    // have checked that the fraction consists of digits.
    if (sk_recognise_only())
        return std::string();
    return integer + " čiarka " + *sk_digit_words(fraction) + " " + std::string(noun);
}

// Takes the amount with the currency form already cut off and adds each reading it finds instead
// of stopping at the first.
void amount_readings(Alternatives& list, std::string_view amount, const Currency& r)
{
    if (const auto whole = count_or_grouped(amount, r.singular, r.plural, r.genitive_plural, r.gender, false))
        list.push_back({whole->words, whole->weight});
    // Each mark is tried as the decimal mark. In "1.234,50" the first one leaves "234,50", which
    // is no fraction, while the comma leaves "1.234" for grouped() and "50" for the minor units.
    for (std::size_t k = 0; k < amount.size(); ++k) {
        if (amount[k] != ',' && amount[k] != '.')
            continue;
        const std::string_view integer = amount.substr(0, k);
        const std::string_view fraction = amount.substr(k + 1);
        if (const auto major = count_or_grouped(integer, r.singular, r.plural, r.genitive_plural, r.gender, true)) {
            // A fraction of one or two zeros is not spoken, so "5,00" reads like "5".
            if (fraction == "0" || fraction == "00")
                list.push_back({major->words, major->weight});
            if (const auto minor = minor_unit_words(fraction, r))
                add(list, major->weight, sk_recognise_only() ? "" : join_words(major->words, *minor));
        }
        // For "0,50" this adds a reading with the minor units alone, at its own slightly different
        // weight.
        if (integer == "0")
            if (const auto minor = minor_unit_words(fraction, r))
                list.push_back({*minor, weight_minor_only});
        // Three digits or more cannot be minor units, so they are read one by one after "čiarka".
        // This never overlaps with minor_unit_words, which stops at two digits.
        if (fraction.size() >= 3 && fraction.size() <= 12 && is_ascii_digits(fraction))
            if (const auto value = bare_number(integer, true))
                list.push_back({point_reading(value->words, fraction, r.genitive_singular), value->weight});
    }
    for (const Unit& scale : sk_scales()) {
        for (const std::string& abbreviation : scale.forms) {
            if (!amount.ends_with(abbreviation))
                continue;
            const std::string_view count = trim_trailing_spaces(amount.substr(0, amount.size() - abbreviation.size()));
            // The count agrees with the scale word, and the currency follows in the genitive
            // plural whatever the count is.
            if (const auto scaled = count_or_grouped(count, scale.singular, scale.plural, scale.genitive_plural,
                                                     scale.gender, false))
                add(list, scaled->weight, sk_recognise_only() ? "" : join_words(scaled->words, r.genitive_plural));
            if (count.empty())
                continue;
            for (std::size_t k = 0; k < count.size(); ++k) {
                if (count[k] != ',' && count[k] != '.')
                    continue;
                const std::string_view integer = count.substr(0, k);
                const std::string_view fraction = count.substr(k + 1);
                // A decimal count before a scale word needs a whole part, and its fraction is read
                // digit by digit even when it has one or two digits: "2,5" is split into "2" and
                // "5", with no minor units involved.
                if (integer.empty() || !is_ascii_digits(fraction))
                    continue;
                if (const auto value = bare_number(integer, false))
                    list.push_back(
                        {sk_recognise_only() ? std::string()
                                             : join_words(point_reading(value->words, fraction, scale.genitive_singular),
                                                          r.genitive_plural),
                         value->weight});
            }
        }
    }
}

// Counts runs of digits and not digits: "5 € 20 c" has two runs and "250 €" has one.
// currency_readings uses it to skip the search for a separate minor amount where only one number
// is written.
bool has_two_digit_runs(std::string_view text)
{
    int runs = 0;
    bool in_run = false;
    for (char c : text) {
        const bool digit = c >= '0' && c <= '9';
        if (digit && !in_run)
            ++runs;
        in_run = digit;
    }
    return runs >= 2;
}

// The amount beside a written form at the start or the end of a text.
std::optional<std::string_view> beside(std::string_view text, std::string_view form)
{
    // The start is tried first, so a form that stands at both ends is cut only there. A text that
    // is just the form gives an empty view, not nullopt, and the number readers have to deal with
    // it.
    if (text.starts_with(form))
        return trim_leading_spaces(text.substr(form.size()));
    if (text.ends_with(form))
        return trim_trailing_spaces(text.substr(0, text.size() - form.size()));
    return std::nullopt;
}

// Whether a minor part can end the text: its written form, or its one or
// two digits (minor forms are letters).
bool may_end_with_minor(std::string_view text, const Currency& r)
{
    // Counts the digits at the very end. One or two may be a minor amount written after its form;
    // three or more cannot be, and the text then has to end in a minor form.
    std::size_t digits = 0;
    while (digits < text.size() && text[text.size() - 1 - digits] >= '0' && text[text.size() - 1 - digits] <= '9')
        ++digits;
    if (digits == 1 || digits == 2)
        return true;
    for (const std::string& form : r.minor_symbols)
        if (text.ends_with(form))
            return true;
    return false;
}

void major_and_minor(Alternatives& list, std::string_view text, const Currency& r)
{
    if (!may_end_with_minor(text, r))
        return;
    // Each space is tried as the border. For "5 € 20 c", with "c" as a minor form, the first
    // leaves "€ 20" as the minor amount and the last leaves it empty; only the middle one gives "5
    // €" and "20 c".
    for (std::size_t p = 0; p < text.size(); ++p) {
        if (text[p] != ' ')
            continue;
        const std::string_view left = text.substr(0, p);
        const std::string_view right = text.substr(p + 1);
        // The minor part is read first: after most spaces there is none,
        // and the major forms are not tried.
        std::vector<std::string> minors;
        for (const std::string& minor_form : r.minor_symbols)
            if (const auto minor_amount = beside(right, minor_form))
                if (auto minor = minor_unit_words(*minor_amount, r))
                    minors.push_back(std::move(*minor));
        if (minors.empty())
            continue;
        for (const std::string& form : r.symbols) {
            const auto amount = beside(left, form);
            if (!amount)
                continue;
            // An empty major amount is refused, so a currency form alone before the minor part
            // gives nothing. The weight comes from the major amount only.
            const auto major = count_or_grouped(*amount, r.singular, r.plural, r.genitive_plural, r.gender, false);
            if (!major)
                continue;
            for (const std::string& minor : minors)
                add(list, major->weight, sk_recognise_only() ? "" : join_words(major->words, minor));
        }
    }
}

Alternatives currency_readings(std::string_view text, std::uint64_t rows)
{
    Alternatives list;
    const bool two_runs = has_two_digit_runs(text);
    const auto& currencies = sk_currencies();
    // The mask has 64 bits, and a shift by 64 or more is undefined, so both this loop and
    // sk_currency_mask stop there.
    for (std::size_t row = 0; row < currencies.size() && row < 64; ++row) {
        if ((rows & (std::uint64_t{1} << row)) == 0)
            continue;
        const Currency& r = currencies[row];
        // Both ends are tried for each form, so a text with the form at both ends is read twice,
        // each time with the other form left in the amount.
        for (const std::string& form : r.symbols) {
            if (text.starts_with(form))
                amount_readings(list, trim_leading_spaces(text.substr(form.size())), r);
            if (text.ends_with(form))
                amount_readings(list, trim_trailing_spaces(text.substr(0, text.size() - form.size())), r);
        }
        if (two_runs)
            major_and_minor(list, text, r);
    }
    return list;
}

} // namespace

std::optional<std::string> sk_count_with_noun(std::string_view digits, std::string_view singular,
                                              std::string_view plural, std::string_view genitive_plural,
                                              std::string_view gender)
{
    // The number is parsed before the mode is checked, so the proposing mode still refuses
    // whatever sk_number_words refuses.
    auto words = sk_number_words(digits);
    if (!words)
        return std::nullopt;
    if (sk_recognise_only())
        return std::string();
    // The genitive plural is the default for zero, for five and up, and for compounds such as 22.
    // Only the exact digits 1 to 4 change it.
    std::string_view noun = genitive_plural;
    // Agreement goes by the text and not the value, so callers should pass digits without padding.
    // Gender "f" gives "jedna" and "n" gives "jedno", with "jeden" for the rest; for two, "m"
    // gives "dva" and the others "dve".
    if (digits == "1") {
        *words = gender == "f" ? "jedna" : gender == "n" ? "jedno" : "jeden";
        noun = singular;
    } else if (digits == "2") {
        *words = gender == "m" ? "dva" : "dve";
        noun = plural;
    } else if (digits == "3" || digits == "4") {
        noun = plural;
    }
    return join_words(*words, noun);
}

// Looks for the forms anywhere in the text, so the mask only names candidates. A form contained in
// a longer one of another row sets both bits, and currency_readings sorts them out at the ends of
// the text.
std::uint64_t sk_currency_mask(std::string_view text)
{
    std::uint64_t mask = 0;
    const auto& currencies = sk_currencies();
    for (std::size_t row = 0; row < currencies.size() && row < 64; ++row)
        for (const std::string& form : currencies[row].symbols)
            if (text.find(form) != std::string_view::npos)
                mask |= std::uint64_t{1} << row;
    return mask;
}

Alternatives sk_money_readings(std::string_view text, std::uint64_t rows)
{
    Alternatives list;
    if (rows == 0)
        return list;
    // The sign and the per-unit ending are cut before the currency is looked for, because
    // currency_readings expects the form at an edge of the text.
    std::string_view core = text;
    const std::string_view sign = sk_take_minus(core);
    std::string_view per_unit;
    for (const TsvRow& row : sk_per_unit_suffix_rows()) {
        if (row.size() >= 2 && core.size() >= 2 && core.ends_with(row[0])) {
            // Only the first ending that fits is cut, and its spoken form is kept for framed().
            core = trim_trailing_spaces(core.substr(0, core.size() - row[0].size()));
            per_unit = row[1];
            break;
        }
    }
    // Puts the sign before and the per-unit words after a finished reading. Ranges pass through it
    // once as a whole, so neither is repeated on the two sides.
    const auto framed = [&](const std::string& words) {
        if (sk_recognise_only())
            return std::string();
        std::string out = std::string(sign) + words;
        return per_unit.empty() ? out : join_words(out, per_unit);
    };
    for (const Alternative& reading : currency_readings(core, rows))
        list.push_back({framed(reading.text), reading.weight});
    for (std::size_t dash : sk_dash_positions(core, U"-\u2013\u2014")) {
        const std::string_view left_text = trim_trailing_spaces(core.substr(0, dash));
        const std::string_view right_text = trim_leading_spaces(core.substr(dash + sk_char_length(core, dash)));
        Alternatives left = currency_readings(left_text, rows);
        // The left side may lack the currency, as in "5-10 €", where "5" is read as a bare number.
        // The right side has to carry it.
        if (const auto bare = bare_number(left_text, false))
            left.push_back({bare->words, bare->weight});
        const Alternatives right = currency_readings(right_text, rows);
        // Each left reading is paired with each right one, and the weights are added: two grouped
        // amounts together give -0.04.
        for (const Alternative& l : left)
            for (const Alternative& r : right)
                list.push_back({framed(l.text + " až " + r.text), l.weight + r.weight});
    }
    return list;
}

std::optional<std::string> sk_money_alternative(std::string_view text, std::uint64_t variant)
{
    // The variant is an index into the list from sk_money_readings, so changing the order in which
    // readings are added changes what a variant number means.
    const auto nth = [&]() -> std::optional<std::string> {
        const Alternatives readings = sk_money_readings(text, sk_currency_mask(text));
        if (variant >= readings.size())
            return std::nullopt;
        return readings[variant].text;
    };
    if (variant != 0)
        return nth();
    std::string_view rest = text;
    const std::string_view sign = sk_take_minus(rest);
    const std::uint64_t mask = sk_currency_mask(rest);
    // Clearing the lowest set bit leaves zero only if one currency was found: 4 & 3 is 0, while 6
    // & 5 is 4. For 4, std::countr_zero then gives row 2.
    if (mask != 0 && (mask & (mask - 1)) == 0) {
        const Currency& r = sk_currencies()[static_cast<std::size_t>(std::countr_zero(mask))];
        std::vector<std::string> matches;
        for (const std::string& form : r.symbols) {
            for (const bool at_start : {true, false}) {
                if (at_start ? !rest.starts_with(form) : !rest.ends_with(form))
                    continue;
                const std::string_view amount =
                    at_start ? trim_leading_spaces(rest.substr(form.size()))
                             : trim_trailing_spaces(rest.substr(0, rest.size() - form.size()));
                // Only plain digits are handled here. Amounts with marks, groups or scale words go
                // to nth() at the end.
                if (!is_ascii_digits(amount))
                    continue;
                if (auto words = sk_count_with_noun(amount, r.singular, r.plural, r.genitive_plural, r.gender))
                    matches.push_back(std::move(*words));
            }
        }
        // Variant 0 prefers the simple count only when exactly one form at one end matched. With
        // none or several, the first entry of the full list is used, if there is one.
        if (matches.size() == 1)
            return std::string(sign) + matches.front();
    }
    return nth();
}

} // namespace tavro::normaliser::sk
