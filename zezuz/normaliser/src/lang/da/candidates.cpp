/*
 * Collects the candidate readings of a Danish span by running cheap character tests on the text
 * and calling a reader only where its test passes. Each result goes into one list with a cost,
 * which is a base for the reader plus, for some readers, a weight of the reading's own. The order
 * of the blocks is the order of the list, so moving a block or adding one in the middle shifts the
 * position of later readings.
 */
#include "lang/da/candidates.h"

#include "lang/common/holds_span_white.h"
#include "lang/common/number_signs.h"
#include "lang/da/datetime.h"
#include "lang/da/graph_utils.h"
#include "lang/da/lexical.h"
#include "lang/da/numeric.h"
#include "lang/da/quantities.h"
#include "text/utf8.h"

#include <array>

namespace tavro::normaliser::da {
namespace {

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

bool contains_any(std::string_view text, std::initializer_list<std::string_view> parts)
{
    for (const std::string_view part : parts)
        if (contains(text, part))
            return true;
    return false;
}

bool has_dash(std::string_view text) { return contains_any(text, {"-", "\u2013", "\u2014"}); }

bool has_fraction_sign(std::string_view text)
{
    if (contains(text, "/"))
        return true;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = 1;
        const char32_t c = decode_at(text, i, length);
        if (is_vulgar_fraction(c))
            return true;
        // Steps at least one byte, so a decode that reports length zero cannot stall the loop.
        i += length == 0 ? 1 : length;
    }
    return false;
}

bool last_char_is_letter_or_full_stop(std::string_view text)
{
    if (text.empty())
        return false;
    // Walks back from the last byte to the first byte of the last character: in "3å", three bytes
    // long, at goes from 2 to 1.
    std::size_t at = text.size() - 1;
    while (at > 0 && is_continuation_byte(text[at]))
        --at;
    std::size_t length = 1;
    const char32_t c = decode_at(text, at, length);
    return c == U'.' || is_da_letter(c);
}

// Keeps readings in the order they were added and does not merge duplicates, so two readers may
// offer the same words under different classes.
class ReadingList {
public:
    void add(std::string text, double weight, DaReadingClass reading_class)
    {
        readings_.push_back({std::move(text), weight, reading_class});
    }
    // The base ranks the reader and the reading's own weight ranks it within that reader: 0.25 on
    // a base of 1.1 is stored as 1.35.
    void add_all(const WeightedList& list, double base, DaReadingClass reading_class)
    {
        for (const WeightedWords& reading : list)
            add(reading.words, reading.weight + base, reading_class);
    }
    void add_one(const std::optional<WeightedWords>& reading, double base, DaReadingClass reading_class)
    {
        if (reading)
            add(reading->words, reading->weight + base, reading_class);
    }
    std::vector<DaReading> take() { return std::move(readings_); }

private:
    std::vector<DaReading> readings_;
};

// The size must match the signs listed: a spare element would be an empty view, which is found in
// every text and would make has_currency_sign true throughout.
constexpr std::array<std::string_view, 16> currency_signs{
    "$", "€", "£", "¥", "₹", "₽", "₩", "₺", "₪", "₴", "₫", "৳", "₦", "₱", "฿", "֏"};

bool has_currency_sign(std::string_view text)
{
    for (const std::string_view sign : currency_signs)
        if (contains(text, sign))
            return true;
    return false;
}

} // namespace

std::vector<DaReading> da_span_readings(std::string_view text)
{
    ReadingList list;
    // A span of digits alone, such as "2024", passes none of the reader tests below and gets just
    // its verbatim entry.
    const bool all_digits = all_ascii_digits(text);
    const bool letter = has_letter(text);
    if (!all_digits)
        for (std::string& reading : da_lexical_readings(text)) {
            // Worked out before the move empties the reading. With " til " the cost of 1.11 lies
            // above the clock and date bases, without it 1.01 lies below them.
            const double weight = contains(reading, " til ") ? 1.11 : 1.01;
            list.add(std::move(reading), weight, DaReadingClass::lexical);
        }
    if (text.find_first_of("CILMVX") != std::string_view::npos)
        for (std::string& reading : da_roman_readings(text))
            list.add(std::move(reading), 1.04, DaReadingClass::roman);
    if (!all_digits) {
        if (contains(text, ":") || has_dash(text) || text.starts_with("kl") || text.starts_with("Kl"))
            for (std::string& reading : da_clock_readings(text))
                list.add(std::move(reading), 1.05, DaReadingClass::clock);
        // The no-break space, dashes and curly quotes take several bytes, so they are searched as
        // substrings; find_first_of would match their single bytes.
        if (letter || text.find_first_of("\t\n\r '-./") != std::string_view::npos ||
            contains_any(text, {"\u00A0", "\u2013", "\u2014", "\u2018", "\u2019"}))
            list.add_all(da_date_readings(text), 1.08, DaReadingClass::date);
        if (!is_ascii_digit(text.back()))
            list.add_one(da_measure_reading(text), 1.05, DaReadingClass::measure);
        if (letter || has_currency_sign(text))
            list.add_one(da_money_reading(text), 1.05, DaReadingClass::money);
    }
    if (has_fraction_sign(text))
        if (auto fraction = da_fraction_reading(text))
            list.add(std::move(*fraction), 1.05, DaReadingClass::fraction);
    if (!all_digits) {
        if (letter || text.find_first_of(",.") != std::string_view::npos) {
            list.add_one(da_decimal_phrase_reading(text), 1.1, DaReadingClass::decimal);
            list.add_all(da_decimal_readings(text), 1.1, DaReadingClass::decimal);
        }
        if (last_char_is_letter_or_full_stop(text)) {
            if (auto ordinal = da_ordinal_reading(text))
                list.add(std::move(*ordinal), 1.1, DaReadingClass::ordinal);
            // Year readings share the ordinal class, so that class alone does not tell the two
            // apart.
            list.add_all(da_year_readings(text), 1.1, DaReadingClass::ordinal);
        }
        if (text.front() == '(' || text.front() == '+' || text.starts_with("0045") || contains(text, " ") ||
            contains(text, "-"))
            for (std::string& reading : da_telephone_readings(text))
                list.add(std::move(reading), 1.1, DaReadingClass::telephone);
        list.add_all(da_numeric_readings(text), 1.1, DaReadingClass::numeric);
    }
    if (contains(text, ".") || contains(text, "@") || contains(text, "://"))
        list.add_one(da_electronic_reading(text), 1.11, DaReadingClass::electronic);
    // The cost of 100.0 stands far above the bases of 1.01 to 1.11, which makes this a last
    // resort. A span holding white space gets no such entry, so its list can come back empty.
    if (!text.empty() && !holds_span_white(text))
        list.add(std::string(text), 100.0, DaReadingClass::verbatim);
    return list.take();
}

} // namespace tavro::normaliser::da
