/*
 * Reads a number followed by a unit as Czech words with a score. cs_measure_reading tries the
 * whole text, then a leading minus, then a range, and hands each unit-bearing part to
 * cs_measure_core, which chooses between compound units, degrees and counted units.
 * cs_measure_alternatives repeats this with different preferences for decimals. The indexes by
 * last byte are built once from the unit tables and keep pointers and views into them, so those
 * tables must stay in place unchanged.
 */
#include "lang/cs/measure.h"

#include "built_once.h"
#include "lang/common/one_space.h"
#include "lang/cs/graph_utils.h"

#include <array>

namespace tavro::normaliser::cs {
namespace {

template <class Row>
struct IndexedForm {
    // Both members refer to the table row and own nothing.
    const Row* row;
    std::string_view form;
};

template <class Row>
using FormIndex = std::array<std::vector<IndexedForm<Row>>, 256>;

// Every written form of the rows by its last byte, in table order.
template <class Row>
FormIndex<Row> index_by_last_byte(const std::vector<Row>& rows)
{
    FormIndex<Row> out;
    for (const Row& row : rows)
        for (const std::string& form : row.written)
            out[static_cast<unsigned char>(form.back())].push_back({&row, form});
    return out;
}

const FormIndex<CsUnit>& unit_index()
{
    static const BuiltOnce<FormIndex<CsUnit>> index(+[] { return index_by_last_byte(cs_units()); });
    return index.get();
}

const FormIndex<CsCompoundUnit>& compound_unit_index()
{
    static const BuiltOnce<FormIndex<CsCompoundUnit>> index(+[] { return index_by_last_byte(cs_compound_units()); });
    return index.get();
}

const std::array<bool, 256>& unit_last_bytes()
{
    static const BuiltOnce<std::array<bool, 256>> bytes(+[] {
        std::array<bool, 256> out{};
        for (const CsUnit& row : cs_units())
            for (const std::string& form : row.written)
                out[static_cast<unsigned char>(form.back())] = true;
        for (const CsCompoundUnit& row : cs_compound_units())
            for (const std::string& form : row.written)
                out[static_cast<unsigned char>(form.back())] = true;
        // The degree signs are matched in code, apart from the tables, so their last bytes are
        // added by hand: 0xB0 ends "°" and 0x83 ends "℃" in UTF-8, and 'C' ends "°C" and "st. C".
        out[0xB0] = out[0x83] = out['C'] = true;
        return out;
    });
    return bytes.get();
}

// Dva → dvě and a final jeden → jedna before a feminine unit.
std::string feminine_count(std::string words)
{
    if (words == "dva")
        return "dvě";
    // Only the last word changes: "dvacet dva" loses its final three bytes and becomes "dvacet
    // dvě". The leading space in the test keeps the match to a whole word.
    if (words.ends_with(" dva"))
        return words.substr(0, words.size() - 3) + "dvě";
    if (words.ends_with(" jeden"))
        return words.substr(0, words.size() - 5) + "jedna";
    return words;
}

std::optional<ScoredReading> degrees(std::string_view text, bool prefer_decimal)
{
    bool celsius = true;
    std::size_t suffix = 0;
    if (text.ends_with("°C"))
        suffix = std::string_view("°C").size();
    else if (text.ends_with("℃"))
        suffix = std::string_view("℃").size();
    else if (text.size() >= 5 && text.ends_with("st. C"))
        suffix = 5;
    else if (text.ends_with("°")) {
        suffix = std::string_view("°").size();
        celsius = false;
    } else
        return std::nullopt;
    const std::string_view number = number_before(text, suffix);
    static constexpr std::string_view small[] = {"jeden stupeň", "dva stupně", "tři stupně", "čtyři stupně"};
    ScoredReading reading;
    // 1 to 4 take their own noun forms, so "3 °C" gives "tři stupně" and then " Celsia". Any other
    // number takes "stupňů".
    if (number.size() == 1 && number[0] >= '1' && number[0] <= '4') {
        reading.text = small[number[0] - '1'];
    } else {
        std::optional<ScoredReading> words;
        // The preference only sets which reading is tried first; for Celsius the other one is
        // still the fallback. A bare "°" accepts whole numbers only.
        if (prefer_decimal && celsius) {
            words = cs_decimal_reading(number);
            if (!words)
                if (auto cardinal = cs_grouped_cardinal(number))
                    words = ScoredReading{std::move(*cardinal), 0.0};
        } else {
            if (auto cardinal = cs_grouped_cardinal(number))
                words = ScoredReading{std::move(*cardinal), 0.0};
            else if (celsius)
                words = cs_decimal_reading(number);
        }
        if (!words)
            return std::nullopt;
        reading = ScoredReading{words->text + " stupňů", words->score};
    }
    if (celsius)
        reading.text += " Celsia";
    return reading;
}

std::optional<ScoredReading> counted(std::string_view text, bool prefer_decimal)
{
    // A match on the form alone is not enough. If the text before it does not read as a number,
    // for instance because the form is just the tail of a longer unit, the walk goes on to the
    // next form.
    for (const CsUnit& row : cs_units())
        for (const std::string& form : row.written) {
            if (!text.ends_with(form))
                continue;
            const std::string_view number = number_before(text, form.size());
            if (number.size() == 1 && number[0] >= '1' && number[0] <= '4') {
                const unsigned count = static_cast<unsigned>(number[0] - '0');
                return ScoredReading{cs_unit_count_words(count, row.feminine) + " " + (count == 1 ? row.one : row.few),
                                     -0.01};
            }
            // A decimal takes the genitive singular: the few form serves for feminine units, and
            // the others add "u", so a row with "metr" gives "metru".
            const std::string decimal_form = row.feminine ? row.few : row.one + "u";
            if (prefer_decimal)
                if (const auto reading = cs_decimal_reading(number))
                    return ScoredReading{reading->text + " " + decimal_form, reading->score};
            // Whole numbers from here on take the many form, but a feminine unit still changes the
            // end of the number itself, as in "dvacet dvě".
            if (auto words = cs_grouped_cardinal(number))
                return ScoredReading{(row.feminine ? feminine_count(std::move(*words)) : *words) + " " + row.many, 0.0};
            if (const auto reading = cs_decimal_reading(number))
                return ScoredReading{reading->text + " " + decimal_form, reading->score};
        }
    return std::nullopt;
}

} // namespace

std::string_view number_before(std::string_view text, std::size_t form_size)
{
    // The form must be a suffix of the text, or at least no longer than it, because the
    // subtraction is unsigned. The callers here test ends_with first.
    std::string_view number = text.substr(0, text.size() - form_size);
    if (form_size < text.size())
        number = drop_one_trailing_space(number);
    return number;
}

std::optional<std::uint32_t> counted_number(std::string_view text)
{
    // The limit of six digits keeps the value below a million, so the sum below cannot overflow.
    if (text.empty() || text.size() > 6 || !all_ascii_digits(text) || (text.size() > 1 && text[0] == '0'))
        return std::nullopt;
    std::uint32_t value = 0;
    for (char c : text)
        value = value * 10 + static_cast<std::uint32_t>(c - '0');
    return value;
}

std::string cs_unit_count_words(std::uint32_t count, bool feminine)
{
    switch (count) {
    case 1: return feminine ? "jedna" : "jeden";
    case 2: return feminine ? "dvě" : "dva";
    case 3: return "tři";
    case 4: return "čtyři";
    default: break;
    }
    // Every uint32_t lies below 10^12, where cs_cardinal_words always has words, so the empty
    // fallback is not reached.
    std::string words = cs_cardinal_words(count).value_or("");
    return feminine ? feminine_count(std::move(words)) : words;
}

std::optional<ScoredReading> cs_measure_core(std::string_view text, bool prefer_decimal)
{
    if (!text.empty())
        for (const auto& [row, form] : compound_unit_index()[static_cast<unsigned char>(text.back())]) {
            if (!text.ends_with(form))
                continue;
            if (const auto reading = cs_number_reading(number_before(text, form.size()), prefer_decimal))
                return ScoredReading{reading->text + " " + row->phrase, reading->score};
        }
    // A degree ending settles the matter: if its number does not read, the result is none and the
    // counted units are not tried.
    if (text.ends_with("°C") || text.ends_with("℃") || (text.size() >= 5 && text.ends_with("st. C")) ||
        text.ends_with("°"))
        return degrees(text, prefer_decimal);
    return counted(text, prefer_decimal);
}

std::optional<ScoredReading> cs_measure_reading(std::string_view text, bool prefer_decimal_left, bool prefer_decimal)
{
    if (auto reading = cs_measure_core(text, prefer_decimal))
        return reading;
    if (const auto rest = after_minus(text))
        if (const auto reading = cs_measure_core(*rest, prefer_decimal))
            return ScoredReading{"mínus " + reading->text, reading->score};
    // The left side is a bare number and only the right side carries the unit, so "5–10 km" is
    // split into "5" and "10 km". The first split with both sides readable wins, and the scores
    // add up.
    for (const auto& [left, right] : cs_dash_splits(text)) {
        const auto left_reading = cs_number_reading(left, prefer_decimal_left);
        const auto right_reading = left_reading ? cs_measure_core(right, prefer_decimal) : std::nullopt;
        if (right_reading)
            return ScoredReading{left_reading->text + " až " + right_reading->text,
                                 left_reading->score + right_reading->score};
    }
    return std::nullopt;
}

std::vector<ScoredReading> cs_measure_alternatives(std::string_view token)
{
    std::vector<ScoredReading> out;
    // Without a '.' only the order with cardinals first is tried, which gives one reading at most.
    if (token.find('.') == std::string_view::npos) {
        if (auto reading = cs_measure_reading(token, false, false))
            out.push_back(std::move(*reading));
        return out;
    }
    // The two flags are for the left and right side of a range. For a single measure the left flag
    // has no effect, so add_reading is handed the same reading more than once.
    for (const auto& [left, right] : {std::pair{false, false}, {false, true}, {true, false}, {true, true}})
        if (auto reading = cs_measure_reading(token, left, right))
            add_reading(out, std::move(*reading));
    return out;
}

// A cheap test of the ending alone. True does not mean that a number stands before the unit: "abc
// km" passes if "km" is a listed form.
bool cs_may_be_measure(std::string_view token)
{
    if (token.empty())
        return false;
    const auto last = static_cast<unsigned char>(token.back());
    // One array lookup turns away most tokens before any string is compared.
    if (!unit_last_bytes()[last])
        return false;
    if (token.ends_with("°") || token.ends_with("°C") || token.ends_with("℃") || token.ends_with("st. C"))
        return true;
    for (const auto& entry : compound_unit_index()[last])
        if (token.ends_with(entry.form))
            return true;
    for (const auto& entry : unit_index()[last])
        if (token.ends_with(entry.form))
            return true;
    return false;
}

// Stricter than cs_measure_core: signs, grouping and decimals are refused, and compound units and
// degrees are not looked at. The row pointer refers to the cs_units() table.
std::optional<CountedUnit> cs_counted_unit(std::string_view token)
{
    if (token.empty())
        return std::nullopt;
    for (const auto& entry : unit_index()[static_cast<unsigned char>(token.back())]) {
        if (!token.ends_with(entry.form))
            continue;
        if (const auto count = counted_number(number_before(token, entry.form.size())))
            return CountedUnit{entry.row, *count};
    }
    return std::nullopt;
}

} // namespace tavro::normaliser::cs
