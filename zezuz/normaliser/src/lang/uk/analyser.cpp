#include "lang/uk/analyser.h"

#include "lang/uk/readers.h"

#include <array>

namespace tavro::normaliser::uk {
namespace {

enum Group : std::int32_t {
    whitelist = 0,
    roman,
    electronic,
    telephone,
    date,
    time,
    money,
    measure,
    fraction,
    decimal,
    ordinal_ending,
    number,
    as_written,
};

constexpr std::int32_t as_written_weight = 10000;

void add_all(std::vector<SpanReading>& out, WeightedTexts&& readings, Group group)
{
    for (WeightedText& reading : readings)
        out.push_back({std::move(reading.text), reading.weight, group});
}

void add_one(std::vector<SpanReading>& out, std::optional<WeightedText>&& reading, Group group)
{
    if (reading)
        out.push_back({std::move(reading->text), reading->weight, group});
}

bool has_vulgar_fraction(std::string_view text)
{
    for (const TsvRow& row : uk_vulgar_fraction_rows())
        if (text.find(row[0]) != std::string_view::npos)
            return true;
    return false;
}

} // namespace

std::vector<SpanReading> uk_analyse_span(std::string_view text)
{
    const bool digit = text.find_first_of("0123456789") != std::string_view::npos;
    const bool point = text.find('.') != std::string_view::npos;
    const bool space = text.find(' ') != std::string_view::npos;
    std::vector<SpanReading> out;
    WeightedTexts found;
    uk_whitelist_readings(text, found);
    add_all(out, std::move(found), whitelist);
    add_one(out, uk_roman_reading(text), roman);
    if (point || text.find('@') != std::string_view::npos || text.starts_with("http://") || text.starts_with("https://")) {
        found.clear();
        uk_electronic_readings(text, found);
        add_all(out, std::move(found), electronic);
    }
    if (digit && (space || text.find_first_of("()+-.") != std::string_view::npos)) {
        found.clear();
        uk_telephone_readings(text, found);
        add_all(out, std::move(found), telephone);
    }
    if (digit)
        add_one(out, uk_date_reading(text), date);
    if (digit && text.find(':') != std::string_view::npos)
        add_one(out, uk_time_reading(text), time);
    if (digit)
        add_one(out, uk_money_reading(text), money);
    if (digit || text == "°" || text == "%" || text == "‰")
        add_one(out, uk_measure_reading(text), measure);
    if (digit || has_vulgar_fraction(text))
        add_one(out, uk_fraction_reading(text), fraction);
    if (digit && text.find_first_of(".,") != std::string_view::npos) {
        found.clear();
        uk_decimal_readings(text, found);
        add_all(out, std::move(found), decimal);
    }
    if (digit && (text.find_first_of("-s") != std::string_view::npos || text.find("–") != std::string_view::npos)) {
        found.clear();
        uk_ordinal_ending_readings(text, found);
        add_all(out, std::move(found), ordinal_ending);
    }
    if (digit || text.find("²") != std::string_view::npos || text.find("³") != std::string_view::npos) {
        found.clear();
        uk_cardinal_readings(text, found);
        for (WeightedText& reading : found)
            out.push_back({std::move(reading.text), 110 + reading.weight, number});
    }
    if (!text.empty() && text.find_first_of("\t\n\r ") == std::string_view::npos &&
        text.find("\u00A0") == std::string_view::npos)
        out.push_back({std::string(text), as_written_weight, as_written});
    return out;
}

std::vector<SpanReading> uk_analyse_with_prefix(std::string_view text)
{
    std::vector<SpanReading> out = uk_analyse_span(text);
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 2> signs{{
        {"~", "приблизно"}, {"±", "плюс-мінус"}}};
    for (const auto& [sign, word] : signs) {
        if (!text.starts_with(sign))
            continue;
        std::string_view rest = text.substr(sign.size());
        if (rest.starts_with(' '))
            rest.remove_prefix(1);
        for (SpanReading& reading : uk_analyse_span(rest))
            out.push_back({std::string(word) + uk_reading_separator + reading.text, reading.weight - 200,
                           reading.group + 20});
    }
    return out;
}

} // namespace tavro::normaliser::uk
