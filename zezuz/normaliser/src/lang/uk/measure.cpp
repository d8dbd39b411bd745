// Quantities with units: approximate amounts, ranges, half a kilogram,
// signed and plain amounts, and the bare signs.

#include "lang/uk/number_words.h"
#include "lang/uk/readers.h"

#include <array>

namespace tavro::normaliser::uk {
namespace {

constexpr std::array<std::string_view, 3> dashes{"-", "–", "—"};

std::optional<std::string> approximate(std::string_view text)
{
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 6> units{{
        {"т.", "тонн"}, {"т", "тонн"}, {"t", "тонн"}, {"руб.", "рублів"}, {"руб", "рублів"}, {"₽", "рублів"}}};
    std::string_view rest;
    if (text.starts_with("около "))
        rest = text.substr(std::string_view("около ").size());
    else if (text.starts_with("близько "))
        rest = text.substr(std::string_view("близько ").size());
    else
        return std::nullopt;
    for (std::size_t k = 0; k < units.size(); ++k) {
        const auto& [written, word] = units[k];
        if (!rest.ends_with(written))
            continue;
        const std::string_view number = uk_drop_space_end(rest.substr(0, rest.size() - written.size()));
        if (number == "1" && k < 3)
            return std::string("близько однієї тонни");
        if (const auto words = uk_grouped_cardinal_words(number, Gender::masculine, Case::genitive))
            return "близько " + *words + " " + std::string(word);
    }
    return std::nullopt;
}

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
        const std::string_view unit = uk_drop_space_start(text.substr(range.size()));
        return unit == "т" || unit == "т." || unit == "t";
    }
    return false;
}

struct RangeUnit {
    std::string_view written;
    std::string_view word;
    Gender gender;
};
const RangeUnit* range_unit(std::string_view symbol)
{
    static constexpr std::array<RangeUnit, 7> units{{
        {"%", "відсотків", Gender::masculine},
        {"t", "тонн", Gender::feminine},
        {"т", "тонн", Gender::feminine},
        {"т.", "тонн", Gender::feminine},
        {"kg", "кілограмів", Gender::masculine},
        {"кг", "кілограмів", Gender::masculine},
        {"кг.", "кілограмів", Gender::masculine},
    }};
    for (const RangeUnit& unit : units)
        if (unit.written == symbol)
            return &unit;
    return nullptr;
}

std::optional<WeightedText> quantity(std::string_view text, const CountedNoun& unit, const std::string& symbol)
{
    std::string_view number = uk_drop_space_end(text.substr(0, text.size() - symbol.size()));
    std::string lead;
    std::int32_t rank = 10;
    for (const auto& [sign, word] : {std::pair<std::string_view, std::string_view>{"~", "приблизно "}, {"±", "плюс-мінус "}})
        if (number.starts_with(sign)) {
            lead = word;
            rank = 7;
            number = uk_drop_space_start(number.substr(sign.size()));
            break;
        }
    if (lead.empty()) {
        if (const RangeUnit* range = range_unit(symbol))
            for (std::string_view dash : dashes) {
                const std::size_t at = number.find(dash);
                if (at == std::string_view::npos)
                    continue;
                const auto a = uk_grouped_cardinal_words(number.substr(0, at), range->gender, Case::genitive);
                const auto b = uk_grouped_cardinal_words(number.substr(at + dash.size()), range->gender, Case::genitive);
                if (a && b)
                    return WeightedText{"від " + *a + " до " + *b + " " + std::string(range->word), 112};
            }
        if (symbol == "kg" || symbol == "кг" || symbol == "кг.") {
            if (number == "1/2")
                return WeightedText{"одна друга кілограма", 111};
            if (number == "-1/2" || number == "−1/2")
                return WeightedText{"мінус одна друга кілограма", 111};
        }
    }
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
    if (text == "°")
        return WeightedText{"градус", 126};
    if (text == "%")
        return WeightedText{"відсоток", 126};
    if (text == "‰")
        return WeightedText{"проміле", 126};
    for (const CountedNoun& unit : uk_units())
        for (const std::string& symbol : unit.symbols)
            if (text.ends_with(symbol))
                if (auto reading = quantity(text, unit, symbol))
                    return reading;
    return std::nullopt;
}

} // namespace tavro::normaliser::uk
