// Quantities with a unit symbol ("5 km", "2.5 kg", "2½ km", "1-2 km",
// "60 km/h"): the number words, the unit's singular or plural name and,
// for rates, the word of the rate's denominator.

#include "lang/common/last_code_point.h"
#include "lang/common/code_points.h"
#include "lang/te/measure.h"

#include "built_once.h"
#include "lang/te/tables.h"
#include "lang/te/telugu.h"
#include "text/utf8.h"

#include <algorithm>
#include <array>
#include <set>

namespace tavro::normaliser::te {
namespace {

constexpr std::int64_t measure_weight = 1080000;

// One unit list with the two facts that decide its use: singular must agree with whether the
// number counts as one, and rate asks for a denominator word as well.
struct UnitTable {
    const TePairs* pairs;
    // Keyed by the last code point because the tagger matches units at the end of a span.
    TeCharIndex by_last;
    bool singular;
    bool rate;
};

// by_first points at entries owned by the unit tables, so those tables must stay in place as long
// as the indexes are used.
struct UnitIndexes {
    std::array<UnitTable, 4> tables;
    // Holds each character that occurs in a written unit, for the quick test in
    // te_measure_char_test.
    std::set<char32_t> unit_chars;
    TeCharIndex by_first;
};

UnitIndexes build_indexes()
{
    UnitIndexes built{{{
                          {&te_units_singular(), te_index_by_last_char(te_units_singular()), true, false},
                          {&te_units_plural(), te_index_by_last_char(te_units_plural()), false, false},
                          {&te_rate_units_singular(), te_index_by_last_char(te_rate_units_singular()), true, true},
                          {&te_rate_units_plural(), te_index_by_last_char(te_rate_units_plural()), false, true},
                      }},
                      {},
                      {}};
    for (const UnitTable& table : built.tables) {
        for (const TePair& pair : *table.pairs) {
            for (const char32_t c : code_point_string(pair.written))
                built.unit_chars.insert(c);
            // An empty key has no first code point to be filed under.
            if (!pair.written.empty())
                built.by_first[first_code_point(pair.written)].push_back(&pair);
        }
    }
    return built;
}

const UnitIndexes& unit_indexes()
{
    return built_once<UnitIndexes, build_indexes>();
}

// One reading of the number before a unit.
struct MeasureReading {
    std::int64_t weight;
    // Compared with UnitTable::singular, so this picks the singular or the plural unit name.
    bool is_one;
    std::string token; // nested cardinal or decimal; empty while proposing
};

// One end of a range: at most five digits and three after a full stop.
std::optional<CostedWords> range_number(std::string_view text, bool attributive)
{
    // Without a full stop, substr takes the whole text as the integer part.
    const std::size_t stop = text.find('.');
    const std::string_view whole = text.substr(0, stop);
    const std::size_t count = code_point_count(whole);
    // Commas are refused here, so a grouped number cannot be the end of a range, though a zero-led
    // one can, at its extra weight.
    if (count < 1 || count > 5 || !te_all_digits(whole))
        return std::nullopt;
    std::optional<CostedWords> words = te_number_words_with_cost(whole);
    if (!words)
        return std::nullopt;
    if (stop != std::string_view::npos) {
        const std::string_view fraction = text.substr(stop + 1);
        const std::size_t digits = code_point_count(fraction);
        // The decimals are read digit by digit, so "2.25" ends in the words for two and five, not
        // twenty-five.
        const std::optional<std::string> fraction_words = te_digit_words(fraction);
        if (digits < 1 || digits > 3 || !fraction_words)
            return std::nullopt;
        words->words += " దశాంశం ";
        words->words += *fraction_words;
    } else if (attributive) {
        words->words = te_attributive_form(words->words);
    }
    return words;
}

// Separates numbers that te_scan_number can judge from those for other_readings. Empty text counts
// as the latter, where no reading accepts it.
bool only_digits_and_commas(std::string_view text)
{
    if (text.empty())
        return false;
    for (const char32_t c : code_point_string(text))
        if (!te_is_digit(c) && c != U',')
            return false;
    return true;
}

// The readings of a number that is not a plain whole number.
std::vector<MeasureReading> other_readings(std::string_view number, bool negative, std::string_view rest)
{
    // While spans are only being proposed, weight and is_one are enough, so the tokens are left
    // empty to save building them.
    const bool text = !proposing();
    std::vector<MeasureReading> readings;
    if (const std::optional<CostedWords> words = te_number_words_with_cost(rest))
        readings.push_back({words->extra_weight, te_is_one(rest),
                            text ? te_token("cardinal", negative, {{"integer", te_attributive_form(words->words)}})
                                 : std::string()});
    // Both sides of the full stop must be readable. is_one is false whatever the value, so "1.5"
    // and even "1.0" take the plural unit name.
    if (const std::size_t stop = rest.find('.'); stop != std::string_view::npos) {
        const std::string_view integer = rest.substr(0, stop);
        const std::string_view fraction = rest.substr(stop + 1);
        std::string integer_words;
        const std::optional<std::string> fraction_words = te_digit_words(fraction);
        if (te_push_cardinal_from_digits(integer_words, integer) && fraction_words)
            readings.push_back({0, false,
                                text ? te_token("decimal", negative,
                                                    {{"integer_part", integer_words}, {"fractional_part", *fraction_words}})
                                     : std::string()});
    }
    std::string_view idiom;
    if (rest == "½")
        idiom = "సగం";
    else if (rest == "¼")
        idiom = "పావు";
    else if (rest == "¾")
        idiom = "ముప్పావు";
    // A bare fraction sign counts as one and so takes the singular unit name.
    if (!idiom.empty())
        readings.push_back({0, true, text ? te_token("cardinal", negative, {{"integer", idiom}}) : std::string()});
    if (rest.ends_with("½")) {
        const std::string_view whole = te_drop_trailing(rest.substr(0, rest.size() - std::string_view("½").size()), ' ');
        const std::size_t count = code_point_count(whole);
        // A lone "½" has a count of zero and is left to the idiom above.
        if (count >= 1 && count <= 4 && te_all_digits(whole)) {
            const std::optional<CostedWords> words = te_number_words_with_cost(whole);
            // Zero stands for a number without words and fails the test below, as would any other
            // ending than the vowel signs u and i, to which the suffix is joined. "2½" gives
            // "రెండున్నర" with the plural unit name.
            const char32_t last = words ? last_code_point(words->words) : 0;
            if (last == 0x0C41 || last == 0x0C3F)
                readings.push_back({words->extra_weight, false,
                                    text ? te_token("cardinal", negative, {{"integer", words->words + "న్నర"}})
                                         : std::string()});
        }
    }
    // The range is searched in number, with its sign, not in rest. For "1 - 2" the bare hyphen is
    // found too, but it leaves a space after the 1, which range_number refuses, so just one
    // reading results. A leading minus leaves an empty left side and fails likewise.
    for (const std::string_view separator : {std::string_view(" - "), std::string_view(" – "), std::string_view("-"),
                                             std::string_view("–")}) {
        const std::size_t at = number.find(separator);
        if (at == std::string_view::npos)
            continue;
        const std::optional<CostedWords> left = range_number(number.substr(0, at), false);
        // The right end stands next to the unit and takes the attributive form; the left end stays
        // as it is. It is read only if the left end was readable.
        const std::optional<CostedWords> right =
            left ? range_number(number.substr(at + separator.size()), true) : std::nullopt;
        if (left && right)
            readings.push_back({left->extra_weight + right->extra_weight, false,
                                text ? te_token("cardinal", false,
                                                    {{"integer", left->words + " నుండి " + right->words}})
                                     : std::string()});
    }
    return readings;
}

// number is a nested token that is already complete, so it is added as it stands and not wrapped
// as a field. An empty rate_word leaves its field out.
std::string measure_token(std::string_view rate_word, std::string_view number, std::string_view unit)
{
    std::string out = "measure {";
    if (!rate_word.empty())
        te_push_field(out, "morphosyntactic_features", rate_word);
    out += ' ';
    out += number;
    te_push_field(out, "units", unit);
    out += " preserve_order: true }";
    return out;
}

void with_table(std::string_view span, std::uint32_t end, ReadingSink& sink, const UnitTable& table)
{
    // Only keys that share the span's last code point are tried. The span must not be empty, which
    // te_measure_tagger makes sure of.
    const std::vector<const TePair*>* entries = te_index_bucket(table.by_last, last_code_point(span));
    if (entries == nullptr)
        return;
    for (const TePair* entry : *entries) {
        const std::string_view key = entry->written;
        // Several keys can end the same span: if "m" and "km" are both listed, "5 km" also matches
        // "m", but the "5 k" left over has no reading and nothing is emitted for it.
        if (!span.ends_with(key))
            continue;
        std::string_view number = span.substr(0, span.size() - key.size());
        // Noted before the spaces are dropped, because the decade test needs it: "1990s" is
        // skipped while "1990 s" remains a quantity.
        const bool spaced = number.ends_with(' ');
        number = te_drop_trailing(number, ' ');
        // "1990s" is a decade, not seconds.
        if (!table.singular && !table.rate && key == "s" && !spaced) {
            const std::u32string digits = code_point_string(number);
            // A decade has four digits, starts with 1 or 2 and ends in zero, so "1995s" is still
            // read as seconds.
            if (digits.size() == 4 && (te_digit(digits[0]) == 1u || te_digit(digits[0]) == 2u) &&
                te_is_digit(digits[1]) && te_is_digit(digits[2]) && te_is_zero_digit(digits[3]))
                continue;
        }
        std::string_view rate_word;
        if (table.rate) {
            // A rate unit without a denominator word is skipped, since its token could not say
            // what the rate is per.
            const auto found = te_rate_unit_per_words().find(entry->written);
            if (found == te_rate_unit_per_words().end())
                continue;
            rate_word = found->second;
        }
        const bool negative = number.starts_with('-');
        const std::string_view rest = negative ? number.substr(1) : number;
        if (only_digits_and_commas(rest)) {
            const std::optional<ScannedNumber> scan = te_scan_number(rest);
            // The number must agree with the table: "1" goes with the singular lists and "5" with
            // the plural ones, so a unit present in both is not emitted under the wrong name.
            if (!scan || te_is_one(rest) != table.singular)
                continue;
            sink.emit(end, scan->extra_weight + measure_weight, class_measure, [&] {
                const std::string words = te_attributive_form(te_scanned_number_words(*scan));
                return measure_token(rate_word, te_token("cardinal", negative, {{"integer", words}}), entry->spoken);
            });
            // A number of digits and commas is finished here and does not go on to the other
            // readings.
            continue;
        }
        for (const MeasureReading& reading : other_readings(number, negative, rest)) {
            if (reading.is_one != table.singular)
                continue;
            sink.emit(end, reading.weight + measure_weight, class_measure,
                      [&] { return measure_token(rate_word, reading.token, entry->spoken); });
        }
    }
}

// Characters that may stand before a unit; te_measure_unit_scan walks over these and no others.
bool number_char(char32_t c)
{
    return te_is_digit(c) || c == U' ' || c == U',' || c == U'-' || c == U'.' || c == U'¼' || c == U'½' ||
           c == U'¾' || c == U'–';
}

} // namespace

// A quick filter, necessary but not sufficient: it admits any character of any unit in any order,
// and the tagger decides whether the span is a quantity.
bool te_measure_char_test(char32_t c)
{
    if (te_is_digit(c) || c == U'±' || c == U'¼' || c == U'½' || c == U'¾' || c == U'–' || c == U' ' || c == U',' ||
        c == U'-' || c == U'.' || c == U'~')
        return true;
    return unit_indexes().unit_chars.contains(c);
}

// Finds the furthest byte at which a unit can end when it follows number characters. In "5 km/h"
// the walk passes "5" and the space and tries the units at "k"; with both "km" and "km/h" listed,
// end becomes 6.
UnitScan te_measure_unit_scan(std::string_view text)
{
    const TeCharIndex& by_first = unit_indexes().by_first;
    UnitScan scan;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t length = 0;
        const char32_t c = decode_at(text, at, length);
        if (const std::vector<const TePair*>* keys = te_index_bucket(by_first, c)) {
            const std::string_view rest = text.substr(at);
            for (const TePair* key : *keys)
                if (rest.starts_with(key->written)) {
                    scan.found = true;
                    // The keys of a bucket come in no assumed order, so a shorter match must not
                    // pull the end back.
                    scan.end = std::max(scan.end, at + key->written.size());
                }
        }
        // Tested after the unit lookup, since the first character that cannot belong to a number
        // is usually where the unit begins.
        if (!number_char(c))
            break;
        at += length;
    }
    return scan;
}

void te_measure_tagger(std::string_view span, std::uint32_t end, ReadingSink& sink)
{
    if (span.empty())
        return;
    // Each table gets the span, and the singular test in with_table drops the readings whose
    // number does not agree with it.
    for (const UnitTable& table : unit_indexes().tables)
        with_table(span, end, sink, table);
}

} // namespace tavro::normaliser::te
