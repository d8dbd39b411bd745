// Amounts of money: ranges, rates, thousands and millions, cents,
// hryvnias with kopecks, and an amount with its currency sign.

#include "lang/uk/number_words.h"
#include "lang/common/one_space.h"
#include "lang/common/spaces.h"
#include "lang/uk/readers.h"
#include "text/ascii_chars.h"

#include <algorithm>
#include <array>

namespace tavro::normaliser::uk {
namespace {

// Both ends are cleared, so callers may cut pieces around a dash or a sign without minding the
// spaces left there.
std::string_view trim(std::string_view text)
{
    text = trim_leading_spaces(text);
    text = trim_trailing_spaces(text);
    return text;
}

// The amount written after or before a sign, without one space beside it.
inline std::optional<std::string_view> amount_beside(std::string_view text, std::string_view symbol)
{
    // A symbol in front is tried before one behind. Just one space is dropped, and what remains is
    // not checked here: it may be no number at all, so each caller tests it.
    if (uk_starts_with(text, symbol))
        return drop_one_leading_space(text.substr(symbol.size()));
    if (uk_ends_with(text, symbol))
        return drop_one_trailing_space(text.substr(0, text.size() - symbol.size()));
    return std::nullopt;
}

// Built by hand with no symbols, as nothing looks it up by sign: the "¢" branch and
// with_minor_part() ask for it directly. It is static, so the returned reference stays valid.
const CountedNoun& cents()
{
    static const CountedNoun noun{{}, "цент", "центи", "центів", 10, false};
    return noun;
}

// Reads "$5-10", "$5-$10" and "5-10$" alike: the numbers go into the genitive after "від" and
// "до", and the row's second field follows once, at the end. The first currency row and dash for
// which both sides read wins.
std::optional<std::string> range(std::string_view text)
{
    // The dashes are searched for once, before the loop over currencies, since their places do not
    // depend on the row.
    std::array<std::size_t, uk_range_dashes.size()> dash_at{};
    for (std::size_t k = 0; k < uk_range_dashes.size(); ++k)
        dash_at[k] = text.find(uk_range_dashes[k]);
    for (const TsvRow& currency : uk_range_currency_rows())
        for (std::size_t k = 0; k < uk_range_dashes.size(); ++k) {
            const std::string_view dash = uk_range_dashes[k];
            const std::size_t at = dash_at[k];
            if (currency.size() != 3 || at == std::string_view::npos)
                continue;
            const std::string& written = currency[0];
            // The row's third field sets the gender of both numbers; a value other than "f" counts
            // as masculine.
            const Gender gender = currency[2] == "f" ? Gender::feminine : Gender::masculine;
            std::string_view first;
            std::string_view second = trim(text.substr(at + dash.size()));
            if (text.starts_with(written)) {
                // A dash found inside the currency's own text is no range dash; without this test
                // the subtraction below would wrap round.
                if (at < written.size())
                    continue;
                first = trim(text.substr(written.size(), at - written.size()));
                // The sign may be repeated: for "$5-$10" the second part is "$10" here and "10"
                // after the cut.
                if (second.starts_with(written))
                    second = trim(second.substr(written.size()));
            } else if (second.ends_with(written)) {
                // With the sign at the end, the first number is all that stands before the dash:
                // "5-10$" gives "5" and "10".
                second = trim(second.substr(0, second.size() - written.size()));
                first = trim(text.substr(0, at));
            } else {
                continue;
            }
            const auto a = uk_grouped_cardinal_words(first, gender, Case::genitive);
            const auto b = uk_grouped_cardinal_words(second, gender, Case::genitive);
            // Both sides must read as numbers; if either fails, the search goes on with the next
            // dash or currency.
            if (a && b)
                return "від " + *a + " до " + *b + " " + currency[1];
        }
    return std::nullopt;
}

// Takes a range whose ends have different signs, each in front of its number, as in "$5-€10".
// range() leaves such a text alone, because "€10" is not a number once "$" has been cut. Unlike
// range(), this trims no spaces around the numbers.
std::optional<std::string> mixed_range(std::string_view text)
{
    static constexpr std::array<std::array<std::string_view, 4>, 2> pairs{{
        {"$", "доларів", "€", "євро"},
        {"€", "євро", "$", "доларів"},
    }};
    for (std::string_view dash : uk_range_dashes) {
        const std::size_t at = text.find(dash);
        if (at == std::string_view::npos)
            continue;
        for (const auto& pair : pairs) {
            const std::string_view after = text.substr(at + dash.size());
            // The last test keeps the length at - pair[0].size() from wrapping below zero.
            if (!text.starts_with(pair[0]) || !after.starts_with(pair[2]) || at < pair[0].size())
                continue;
            const auto a = uk_grouped_cardinal_words(text.substr(pair[0].size(), at - pair[0].size()), Gender::masculine,
                                                     Case::genitive);
            const auto b = uk_grouped_cardinal_words(after.substr(pair[2].size()), Gender::masculine, Case::genitive);
            if (a && b)
                return "від " + *a + " " + std::string(pair[1]) + " до " + *b + " " + std::string(pair[3]);
        }
    }
    return std::nullopt;
}

// Works from the end inwards: first the rate's suffix is cut, then a currency symbol on either
// side of what is left. The result is the money words followed by the row's second field.
std::optional<std::string> rate(std::string_view text)
{
    for (const TsvRow& rate : uk_rate_rows()) {
        if (rate.size() != 3 || !uk_ends_with(text, rate[0]))
            continue;
        const std::string_view rest = text.substr(0, text.size() - rate[0].size());
        // The third field is a one-based place in uk_currencies(), so "1" picks the first entry.
        // Text that is no number, or a place outside the list, throws here.
        const CountedNoun& currency = uk_currencies().at(static_cast<std::size_t>(std::stoi(rate[2]) - 1));
        for (const std::string& symbol : currency.symbols) {
            // Plain digits are required, so a grouped amount such as "1 000" is passed over
            // although uk_money_words() could read it.
            const auto amount = amount_beside(rest, symbol);
            if (!amount || !is_ascii_digits(*amount))
                continue;
            if (const auto words = uk_money_words(*amount, currency))
                return *words + " " + rate[1];
        }
    }
    return std::nullopt;
}

std::optional<std::string> scaled(std::string_view text)
{
    for (const TsvRow& currency : uk_scale_currency_rows()) {
        const std::string& written = currency[0];
        const std::string& word = currency[1];
        // The size test leaves at least one byte after the sign, which rest.back() below needs.
        if (!text.starts_with(written) || text.size() <= written.size())
            continue;
        std::string_view rest = text.substr(written.size());
        // Looking at and removing a single byte is enough, as the four letters tested for are
        // ASCII.
        const char last = rest.back();
        rest.remove_suffix(1);
        if (last == 'K' || last == 'k') {
            if (const auto words = uk_cardinal_words(rest))
                return *words + " тисяч " + word;
        } else if (last == 'M' || last == 'm') {
            // Millions are read here with exactly one decimal digit that is not zero. For "1.5"
            // the separator is at 1 and the size is 3, so it passes; "1", "1.0" and "1.55" do not.
            const std::size_t separator = rest.find_first_of(".,");
            if (separator == std::string_view::npos || separator == 0 || rest.size() != separator + 2 ||
                !is_ascii_digits(rest.substr(0, separator)) || rest.back() == '0')
                continue;
            auto words = uk_decimal_words(rest);
            if (!words)
                continue;
            // Applies to whole parts 21, 31 and so on to 91, but not 11. The text put in does not
            // contain the text searched for, so the loop ends.
            if (separator == 2 && rest[1] == '1' && rest[0] != '1')
                for (std::size_t at = words->find(" ціла "); at != std::string::npos; at = words->find(" ціла ", at))
                    words->replace(at, std::string_view(" ціла ").size(), " цілих ");
            return *words + " мільйона " + word;
        }
    }
    return std::nullopt;
}

// Splits the text at the hryvnia symbol and reads both parts with their own nouns. It relies on
// the table's order: entry 0 of uk_currencies() supplies the hryvnia and entry 1 the kopeck.
std::optional<std::string> hryvnias_and_kopecks(std::string_view body)
{
    // A cheap test on the ending, so that most amounts skip the loop over symbols.
    if (!body.ends_with("коп") && !body.ends_with("коп."))
        return std::nullopt;
    for (const std::string& symbol : uk_currencies().at(0).symbols) {
        // If a short symbol such as "грн" matches inside "грн.", the full stop stays at the front
        // of the rest, the digit test below fails, and the loop moves on to the next symbol.
        const std::size_t at = body.find(symbol);
        if (at == std::string_view::npos)
            continue;
        const std::string_view hryvnias = drop_one_trailing_space(body.substr(0, at));
        const std::string_view rest = drop_one_leading_space(body.substr(at + symbol.size()));
        std::string_view kopecks;
        if (rest.ends_with("коп."))
            kopecks = rest.substr(0, rest.size() - std::string_view("коп.").size());
        else if (rest.ends_with("коп"))
            kopecks = rest.substr(0, rest.size() - std::string_view("коп").size());
        else
            continue;
        kopecks = drop_one_trailing_space(kopecks);
        // Both parts must be plain digits. A kopeck part with a leading zero passes this test but
        // is then refused by uk_money_words().
        if (!is_ascii_digits(hryvnias) || !is_ascii_digits(kopecks))
            continue;
        const auto major = uk_money_words(hryvnias, uk_currencies().at(0));
        const auto minor = uk_money_words(kopecks, uk_currencies().at(1));
        if (major && minor)
            return *major + " " + *minor;
    }
    return std::nullopt;
}

// An amount with a two-digit minor part: "$1,50", "12.05 грн".
std::optional<std::string> with_minor_part(std::string_view amount, const CountedNoun& currency)
{
    const std::size_t separator = amount.find_first_of(".,");
    // Exactly two characters must follow the first separator: "1,50" has it at 1 and size 4. The
    // whole part may still be grouped by spaces, as in "1 000,50", but not by full stops, since
    // the first one would be taken for the separator.
    if (separator == std::string_view::npos || amount.size() != separator + 3)
        return std::nullopt;
    const std::string_view minor = amount.substr(separator + 1);
    if (minor == "00")
        return std::nullopt;
    // The feminine flag stands for the hryvnia and selects kopecks; other currencies get cents. A
    // further feminine currency let through by amount_with_currency() would be given kopecks too.
    const bool hryvnia = currency.feminine;
    // Outside the hryvnia, minor parts "06" to "09" give no reading, while "01" to "05" do.
    if (!hryvnia && (minor == "06" || minor == "07" || minor == "08" || minor == "09"))
        return std::nullopt;
    const CountedNoun& minor_unit = hryvnia ? uk_currencies().at(1) : cents();
    const auto major_words = uk_money_words(amount.substr(0, separator), currency);
    // The leading zero has to go, because uk_cardinal_words() refuses it: "05" is read as "5".
    const auto minor_words = uk_money_words(minor.front() == '0' ? minor.substr(1) : minor, minor_unit);
    if (!major_words || !minor_words)
        return std::nullopt;
    return *major_words + " " + *minor_words;
}

// Returns the first match in the order of uk_currencies() and of each entry's symbols, so that
// order decides between symbols that both fit. The caller has already taken off the minus and
// passes its word in as sign.
std::optional<WeightedText> amount_with_currency(std::string_view body, std::string_view sign)
{
    static constexpr std::array<std::string_view, 8> with_minor{"$", "USD", "€", "EUR", "₴", "UAH", "грн", "грн."};
    for (const CountedNoun& currency : uk_currencies())
        for (const std::string& symbol : currency.symbols) {
            const auto amount = amount_beside(body, symbol);
            if (!amount)
                continue;
            // The whole amount comes first. "1.500" reads as grouped thousands here, while "1.50"
            // fails on its two-digit group and goes on to the minor part.
            if (const auto words = uk_money_words(*amount, currency))
                return WeightedText{std::string(sign) + *words, 105 + currency.rank};
            if (std::find(with_minor.begin(), with_minor.end(), symbol) == with_minor.end())
                continue;
            if (const auto words = with_minor_part(*amount, currency))
                return WeightedText{std::string(sign) + *words, 115};
        }
    return std::nullopt;
}

} // namespace

// Expects bare digits, as the form depends on the last two characters: "21" takes one, "22" few,
// "12" and "25" many.
const std::string& uk_noun_form(const CountedNoun& noun, std::string_view number)
{
    switch (uk_count_form(number)) {
    case 0:
        return noun.one;
    case 1:
        return noun.few;
    default:
        return noun.many;
    }
}

// Accepts plain digits or groups of three parted by a space, a full stop or a no-break space. The
// separators are dropped, so "1 234" is read, and its noun chosen, from "1234". Leading zeros and
// more than 15 digits are refused further down, by uk_cardinal_words().
std::optional<std::string> uk_money_words(std::string_view amount, const CountedNoun& currency)
{
    std::string digits;
    if (is_ascii_digits(amount)) {
        digits = amount;
    } else {
        std::size_t start = 0;
        bool first = true;
        while (true) {
            std::size_t stop = start;
            while (stop < amount.size() && amount[stop] >= '0' && amount[stop] <= '9')
                ++stop;
            const std::size_t length = stop - start;
            // The first group has one to three digits and each later one exactly three. A
            // separator at the end leaves an empty group, which fails here as well.
            if (first ? (length < 1 || length > 3) : length != 3)
                return std::nullopt;
            digits += amount.substr(start, length);
            first = false;
            if (stop == amount.size())
                break;
            const std::string_view rest = amount.substr(stop);
            // The no-break space takes two bytes in UTF-8. rest is not empty at this point, so
            // rest[0] may be read.
            const std::size_t width = rest.starts_with("\u00A0") ? 2 : (rest[0] == '.' || rest[0] == ' ') ? 1 : 0;
            if (width == 0)
                return std::nullopt;
            start = stop + width;
        }
    }
    const auto words = uk_cardinal_words(digits, currency.feminine ? Gender::feminine : Gender::masculine);
    if (!words)
        return std::nullopt;
    return *words + " " + uk_noun_form(currency, digits);
}

// Tries the readers from the most specific to the plainest and returns the first success, so the
// order of the calls matters as well as the weights.
std::optional<WeightedText> uk_money_reading(std::string_view text)
{
    if (auto words = range(text))
        return WeightedText{std::move(*words), 112};
    if (auto words = mixed_range(text))
        return WeightedText{std::move(*words), 112};
    if (auto words = rate(text))
        return WeightedText{std::move(*words), 111};
    if (auto words = scaled(text))
        return WeightedText{std::move(*words), 110};
    if (text.ends_with("¢")) {
        const std::string_view number = text.substr(0, text.size() - std::string_view("¢").size());
        if (is_ascii_digits(number))
            if (auto words = uk_money_words(number, cents()))
                return WeightedText{std::move(*words), 117};
    }
    std::string_view body = text;
    // uk_take_minus() shortens body as it finds the minus, so this must run before the two readers
    // below. The readers above see the text with its minus still on.
    const std::string_view sign = uk_take_minus(body) ? "мінус " : "";
    if (auto words = hryvnias_and_kopecks(body))
        return WeightedText{std::string(sign) + *words, 115};
    return amount_with_currency(body, sign);
}

} // namespace tavro::normaliser::uk
