// Quantities with units: approximate amounts, ranges, half a kilogram,
// signed and plain amounts, and the bare signs.

#include "lang/uk/number_words.h"
#include "lang/common/one_space.h"
#include "lang/uk/readers.h"

#include <array>

namespace tavro::normaliser::uk {
namespace {

// Hyphen, en dash and em dash; the last two take several bytes in UTF-8, so they are searched for
// as strings and skipped by their size.
constexpr std::array<std::string_view, 3> dashes{"-", "–", "—"};

std::optional<std::string> approximate(std::string_view text)
{
    std::string_view rest;
    if (text.starts_with("около "))
        rest = text.substr(std::string_view("около ").size());
    else if (text.starts_with("близько "))
        rest = text.substr(std::string_view("близько ").size());
    else
        return std::nullopt;
    for (const TsvRow& unit : uk_approximate_unit_rows()) {
        if (unit.size() != 3 || !rest.ends_with(unit[0]))
            continue;
        const std::string_view number = drop_one_trailing_space(rest.substr(0, rest.size() - unit[0].size()));
        // The general branch below reads numbers as masculine, which would not agree with the
        // feminine noun here, so one tonne has a fixed phrase.
        if (number == "1" && unit[2] == "t")
            return std::string("близько однієї тонни");
        if (const auto words = uk_grouped_cardinal_words(number, Gender::masculine, Case::genitive))
            return "близько " + *words + " " + unit[1];
    }
    return std::nullopt;
}

// Accepts just the range 10 to 21 in tonnes, with at most one leading word, as in "від 10-21 т".
// The unit must end the text, in Cyrillic or Latin spelling.
bool fixed_tonne_range(std::string_view text)
{
    for (std::string_view lead : {"від ", "от "})
        if (text.starts_with(lead)) {
            text.remove_prefix(lead.size());
            break;
        }
    for (std::string_view range : {"10-21", "10 до 21"}) {
        if (!text.starts_with(range))
            continue;
        const std::string_view unit = drop_one_leading_space(text.substr(range.size()));
        return unit == "т" || unit == "т." || unit == "t";
    }
    return false;
}

// The text must end in symbol, as its length is cut off unchecked; uk_measure_reading tests this
// first. The result is a range, half a kilogram or a plain amount, in that order.
std::optional<WeightedText> quantity(std::string_view text, const CountedNoun& unit, const std::string& symbol)
{
    std::string_view number = drop_one_trailing_space(text.substr(0, text.size() - symbol.size()));
    std::string lead;
    // Added to 106 at the end: a plain amount weighs 116, one led by "~" or "±" 113.
    std::int32_t rank = 10;
    for (const auto& [sign, word] : {std::pair<std::string_view, std::string_view>{"~", "приблизно "}, {"±", "плюс-мінус "}})
        if (number.starts_with(sign)) {
            lead = word;
            rank = 7;
            number = drop_one_leading_space(number.substr(sign.size()));
            break;
        }
    // Amounts led by a sign skip ranges and halves and go straight to the plain number.
    if (lead.empty()) {
        if (const TsvRow* range = uk_find_row(uk_range_unit_rows(), symbol); range != nullptr && range->size() == 3)
            for (std::string_view dash : dashes) {
                // "5-10" splits into "5" and "10", both put in the genitive that "від … до …"
                // calls for. Unless both sides read as numbers, the next dash is tried and then
                // the forms below, so a hyphen serving as a minus can still reach the signed
                // amount.
                const std::size_t at = number.find(dash);
                if (at == std::string_view::npos)
                    continue;
                const Gender gender = (*range)[2] == "f" ? Gender::feminine : Gender::masculine;
                const auto a = uk_grouped_cardinal_words(number.substr(0, at), gender, Case::genitive);
                const auto b = uk_grouped_cardinal_words(number.substr(at + dash.size()), gender, Case::genitive);
                if (a && b)
                    return WeightedText{"від " + *a + " до " + *b + " " + (*range)[1], 112};
            }
        if (symbol == "kg" || symbol == "кг" || symbol == "кг.") {
            if (number == "1/2")
                return WeightedText{"одна друга кілограма", 111};
            if (number == "-1/2" || number == "−1/2")
                return WeightedText{"мінус одна друга кілограма", 111};
        }
    }
    // The minus goes before the number is read, and uk_noun_form then sees the bare number too.
    const std::string minus = uk_take_minus(number) ? "мінус " : "";
    const auto words = uk_cardinal_words(number, unit.feminine ? Gender::feminine : Gender::masculine);
    if (!words)
        return std::nullopt;
    return WeightedText{lead + minus + *words + " " + uk_noun_form(unit, number), 106 + rank};
}

} // namespace

std::optional<WeightedText> uk_measure_reading(std::string_view text)
{
    if (auto words = approximate(text))
        return WeightedText{std::move(*words), 112};
    if (fixed_tonne_range(text))
        return WeightedText{"від десяти до двадцяти однієї тонни", 112};
    // A sign alone has no number for quantity() to read, so it gets its name here.
    if (text == "°")
        return WeightedText{"градус", 126};
    if (text == "%")
        return WeightedText{"відсоток", 126};
    if (text == "‰")
        return WeightedText{"проміле", 126};
    // The first reading found wins, but a matching symbol alone does not end the search. Were "г"
    // tried on "5 кг", it would leave "5 к", which is no number, and the loop would go on to other
    // symbols.
    for (const CountedNoun& unit : uk_units())
        for (const std::string& symbol : unit.symbols)
            if (uk_ends_with(text, symbol))
                if (auto reading = quantity(text, unit, symbol))
                    return reading;
    return std::nullopt;
}

} // namespace tavro::normaliser::uk
