/*
 * Reads number-like spans in two ways. fi_spell_numeric_form tries its readers in a fixed order
 * and returns the first that decides, so earlier shapes shadow later ones. fi_spell_quantity runs
 * all its readers and gathers every reading into one vector, leaving the choice to the caller.
 * Both build on fi_spell_cardinal and fi_spell_decimal and carry their penalties along, adding
 * them up where several numbers are joined.
 */
#include "lang/fi/numeric_forms.h"

#include "lang/fi/tables.h"
#include "lang/fi/text_parts.h"
#include "text/split.h"

#include <array>

namespace tavro::normaliser::fi {
namespace {

constexpr std::array<std::string_view, 12> plural_decade_years{"1920", "1930", "1940", "1950", "1960", "1970",
                                                        "1980", "1990", "2000", "2010", "2020", "2030"};

std::optional<MoneyReading> read_case_form(std::string_view text)
{
    // A colon takes precedence; a hyphen is looked for only when there is none. The text is cut at
    // the first one found.
    std::size_t at = text.find(':');
    if (at == std::string_view::npos)
        at = text.find('-');
    if (at == std::string_view::npos)
        return std::nullopt;
    const std::string_view number = text.substr(0, at);
    const std::string_view ending = text.substr(at + 1);
    // Number and ending must match a table row together, so an unlisted pair gives nothing and the
    // next reader gets its turn.
    for (const FiCaseForm& form : fi_case_forms())
        if (form.number == number && form.ending == ending)
            return MoneyReading{form.words, 0.0};
    return std::nullopt;
}

std::optional<MoneyReading> read_fixed_range(std::string_view text)
{
    for (std::string_view dash : fi_dashes) {
        const auto range = fi_split_at(text, dash);
        // The penalty below zero puts these two ranges under the 0 that a plain number carries.
        if (range && range->left == "5" && range->right == "10")
            return MoneyReading{"viidestä kymmeneen", -0.01};
        if (range && range->left == "10" && range->right == "20")
            return MoneyReading{"kymmenestä kahteenkymmeneen", -0.01};
    }
    return std::nullopt;
}

// Decides when the text holds "^" after one base letter: a reading or none.
std::optional<std::optional<MoneyReading>> read_power(std::string_view text)
{
    const std::size_t at = text.find('^');
    // An empty outer result means that this is no power and the other readers may go on. Requiring
    // "^" at index 1 also keeps substr(2) within the text.
    if (at != 1 || fi_power_bases.find(text[0]) == std::string_view::npos)
        return std::nullopt;
    const std::string_view exponent = text.substr(2);
    const auto spelled = fi_cardinal_or_digits(exponent);
    // The outer optional is filled but the inner is empty: the shape is a power with an unreadable
    // exponent, and fi_spell_numeric_form stops there with no reading.
    if (!spelled)
        return std::optional<MoneyReading>();
    std::string words;
    // "x^2" becomes "x toiseen", while "x^10" becomes "x potenssiin" and the cardinal of 10.
    if (exponent == "2")
        words = "toiseen";
    else if (exponent == "3")
        words = "kolmanteen";
    else
        words = "potenssiin " + spelled->words;
    return std::optional<MoneyReading>(MoneyReading{std::string(1, text[0]) + " " + words, spelled->penalty});
}

std::optional<MoneyReading> read_plural_decade(std::string_view text)
{
    // The exact lengths leave room for a four-digit year and the ending only, as in "1990s" or
    // "1990's", so starts_with below settles the whole text.
    const bool plain = text.size() == 5 && text.ends_with('s');
    const bool apostrophe = text.size() == 6 && text.ends_with("'s");
    if (!plain && !apostrophe)
        return std::nullopt;
    for (std::string_view year : plural_decade_years)
        if (text.starts_with(year))
            return MoneyReading{fi_spell_cardinal(year)->words + "luku", 0.0};
    return std::nullopt;
}

std::optional<MoneyReading> read_list(std::string_view text)
{
    std::size_t commas = 0;
    for (char c : text)
        commas += c == ',' ? 1 : 0;
    // One comma could be a decimal mark, so a list needs at least two: "1,5" is turned away,
    // "1,2,3" is read.
    if (commas < 2)
        return std::nullopt;
    MoneyReading out{std::string(), 0.0};
    for (std::string_view item : split_all(text, ',')) {
        // Items may have up to three characters, and one unreadable item rejects the whole list.
        // "007" is allowed and spoken digit by digit.
        const auto spelled = item.size() <= 3 ? fi_cardinal_or_digits(item) : std::nullopt;
        if (!spelled)
            return std::nullopt;
        if (!out.words.empty())
            out.words += ", ";
        out.words += spelled->words;
        out.penalty += spelled->penalty;
    }
    return out;
}

void read_quantities(std::string_view text, std::vector<MoneyReading>& out)
{
    for (const FiPair& suffix : fi_quantity_suffixes()) {
        // A bare suffix has no number before it and is skipped.
        if (text.size() == suffix.written.size())
            continue;
        const auto number = fi_before_suffix(text, suffix.written);
        // A number with two readings gives two quantities: "1.500" before a suffix is spoken both
        // as a grouped cardinal and as a decimal.
        for (MoneyReading& reading : number ? fi_number_readings(*number) : std::vector<MoneyReading>())
            out.push_back({reading.words + " " + suffix.words, reading.penalty});
    }
}

void read_percentage_ranges(std::string_view text, std::vector<MoneyReading>& out)
{
    const auto number = fi_before_suffix(text, "%");
    if (!number)
        return;
    for (std::string_view dash : fi_dashes) {
        const auto range = fi_split_at(*number, dash);
        if (!range)
            continue;
        const std::string_view left = range->left;
        const std::string_view right = range->right;
        // "10-15%" gets this inflected reading in addition to the general one from the loops
        // below.
        if (left == "10" && right == "15")
            out.push_back({"kymmenestä viiteentoista prosenttia", 0.0});
        const auto rights = fi_number_readings(right);
        // Each left reading is paired with each right one, so two readings on both sides give four
        // results, each with the sum of its two penalties.
        for (const MoneyReading& l : fi_number_readings(left))
            for (const MoneyReading& r : rights)
                out.push_back({l.words + " viiva " + r.words + " prosenttia", l.penalty + r.penalty});
    }
}

// "5k" or "1.5m" before or after the symbol.
void read_scaled_amount(std::string_view number, std::string_view currency, std::vector<MoneyReading>& out)
{
    // back() on an empty view is undefined, so this check has to come first.
    if (number.empty())
        return;
    const char scale = number.back();
    const std::string_view digits = number.substr(0, number.size() - 1);
    if (scale == 'k' || scale == 'K') {
        // Thousands take a cardinal, so "5k" is the word for 5 joined to "tuhatta".
        if (const auto spelled = fi_spell_cardinal(digits))
            out.push_back({spelled->words + "tuhatta " + std::string(currency), spelled->penalty});
    } else if (scale == 'm' || scale == 'M') {
        // Millions go through fi_spell_decimal, which needs a separator, as in "1.5m", and accepts
        // a sign.
        if (const auto spelled = fi_spell_decimal(digits))
            out.push_back({spelled->words + " miljoonaa " + std::string(currency), spelled->penalty});
    }
}

void read_scaled_amounts(std::string_view text, std::vector<MoneyReading>& out)
{
    constexpr std::array<std::pair<std::string_view, std::string_view>, 2> currencies{
        {{"$", "dollaria"}, {"€", "euroa"}}};
    for (const auto& [symbol, words] : currencies) {
        // The symbol is tried on both sides, so "$5k" and "5k$" give the same words.
        if (text.starts_with(symbol) && text.size() > symbol.size())
            read_scaled_amount(text.substr(symbol.size()), words, out);
        if (const auto number = fi_before_suffix(text, symbol))
            read_scaled_amount(*number, words, out);
    }
}

} // namespace

std::optional<SpelledNumber> fi_cardinal_or_digits(std::string_view text)
{
    if (auto spelled = fi_spell_cardinal(text))
        return spelled;
    // The cardinal has already refused strings with a leading zero, so "007" arrives here; "0" was
    // taken above as a cardinal.
    if (text.size() >= 2 && text.starts_with('0'))
        if (auto digits = fi_spell_digits(text))
            return SpelledNumber{std::move(*digits), 0.1};
    return std::nullopt;
}

std::vector<MoneyReading> fi_number_readings(std::string_view text)
{
    std::vector<MoneyReading> out;
    if (auto cardinal = fi_spell_cardinal(text))
        out.push_back(std::move(*cardinal));
    if (auto decimal = fi_spell_decimal(text))
        out.push_back(std::move(*decimal));
    return out;
}

std::optional<MoneyReading> fi_spell_numeric_form(std::string_view text)
{
    if (auto form = read_case_form(text))
        return form;
    if (auto range = read_fixed_range(text))
        return range;
    // Tests the outer optional but returns the inner one, which may be empty; this ends the search
    // for a malformed power.
    if (auto power = read_power(text))
        return *power;
    if (auto code = fi_pair_words(fi_code_words(), text))
        return MoneyReading{std::string(*code), 0.0};
    if (auto decade = read_plural_decade(text))
        return decade;
    return read_list(text);
}

std::vector<MoneyReading> fi_spell_quantity(std::string_view text)
{
    std::vector<MoneyReading> out;
    read_quantities(text, out);
    read_percentage_ranges(text, out);
    read_scaled_amounts(text, out);
    return out;
}

} // namespace tavro::normaliser::fi
