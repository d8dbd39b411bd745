/*
 * Reads money and measures written in Georgian text and writes them as token text with spoken
 * words. A money span loses its minus, then a per-unit part after a slash, then a hyphenated case
 * ending; a currency is matched at either end of the rest, and the number left over may give
 * several readings. A money range pairs the readings of its two sides. Measures are found by
 * trying the possible unit starts in the span, and their words are put together only when the
 * pushed callback runs. Nothing here keeps state between calls.
 */
#include "lang/ka/amount.h"

#include "lang/common/last_code_point.h"
#include "lang/common/one_space.h"
#include "lang/common/span_white.h"
#include "lang/ka/numeric.h"
#include "lang/ka/tables.h"
#include "text/ascii.h"
#include "text/utf8.h"
#include "text/word_table.h"

#include <algorithm>
#include <array>
#include <optional>

namespace tavro::normaliser::ka {
namespace {

// A unit, a hyphen and a case ending of at most twelve Georgian letters.
constexpr std::size_t longest_ending_bytes = 1 + 12 * 3;

// The result is borrowed, not copied, so the table has to outlive it.
std::optional<std::string_view> find(const TextMap& table, std::string_view key)
{
    const auto found = table.find(key);
    return found == table.end() ? std::nullopt : std::optional<std::string_view>(found->second);
}

// A whole number or a range of two, and its cost.
std::optional<double> cardinal_test(std::string_view number)
{
    bool negative = false;
    const std::string_view digits = ka_strip_minus(number, negative);
    if (const auto cost = ka_is_grouped_integer(digits))
        return cost;
    // The first hyphen kind present decides, at its first occurrence: 5-10 splits into 5 and 10
    // and costs the sum of both, and if either side is no grouped integer no other split is tried.
    for (std::string_view hyphen : {"-", "\u2013", "\u2014", "\u058A"}) {
        const std::size_t at = digits.find(hyphen);
        if (at == std::string_view::npos)
            continue;
        const auto left = ka_is_grouped_integer(digits.substr(0, at));
        const auto right = ka_is_grouped_integer(digits.substr(at + hyphen.size()));
        return left && right ? std::optional<double>(*left + *right) : std::nullopt;
    }
    return std::nullopt;
}

// The first unit word a measure is spoken with: time periods only after a
// whole number.
std::optional<std::string> unit_word(std::string_view unit, bool decimal)
{
    const StemAndEnding split = ka_split_hyphen_suffix(unit);
    const std::string lower = ascii_lower(split.stem);
    std::optional<std::string_view> word;
    // The time table comes first, so its word wins when a key is also in another table.
    if (!decimal)
        word = find(ka_time_units(), lower);
    if (!word)
        word = find(ka_georgian_units(), lower);
    // Latin units are looked up with their case as written, while the two tables above get the
    // lowercased stem.
    if (!word)
        word = find(ka_latin_units(), split.stem);
    if (!word)
        return std::nullopt;
    return split.ending ? ka_attach_case_suffix(*word, *split.ending) : std::string(*word);
}

// An empty string means no reading. The decimal branch passes the number on with its minus, while
// the whole-number branch strips the minus and writes the negative field itself.
std::string measure_text(std::string_view number, std::string_view unit, bool decimal)
{
    const auto words = unit_word(unit, decimal);
    if (!words)
        return std::string();
    if (decimal) {
        const auto fields = ka_decimal_fields(number);
        return fields ? "measure { decimal { " + fields->text + " } units: \"" + *words + "\" }" : std::string();
    }
    bool negative = false;
    const std::string_view digits = ka_strip_minus(number, negative);
    // Grouped integers and ranges are the two shapes cardinal_test accepts, so the two functions
    // have to change together.
    const auto reading = ka_is_grouped_integer(digits) ? ka_read_number_text(digits) : ka_range_words(digits);
    if (!reading)
        return std::string();
    return std::string("measure { cardinal { ") + (negative ? "negative: \"true\" " : "") + "integer: \"" + reading->words +
           "\" } units: \"" + *words + "\" }";
}

// A unit as written after the slash and its word in the case that means "per" or "in a".
struct PerUnitRow {
    std::string_view written;
    std::string_view word;
};
constexpr std::array<PerUnitRow, 16> per_unit_rows{{{"h", "საათში"}, {"hr", "საათში"}, {"საათი", "საათში"}, {"სთ", "საათში"},
                                                   {"kg", "კილოგრამზე"}, {"კგ", "კილოგრამზე"}, {"m", "მეტრზე"}, {"მ", "მეტრზე"},
                                                   {"km", "კილომეტრზე"}, {"კმ", "კილომეტრზე"}, {"month", "თვეში"},
                                                   {"თვე", "თვეში"}, {"year", "წელიწადში"}, {"წელი", "წელიწადში"},
                                                   {"d", "დღეში"}, {"დღე", "დღეში"}}};

// A letter after a number and the word it multiplies by.
struct Magnitude {
    char letter;
    std::string_view word;
};
// k is accepted in both cases, M and B only as capitals, so 5m is not five million.
constexpr std::array<Magnitude, 4> magnitudes{{{'k', "ათასი"}, {'K', "ათასი"}, {'M', "მილიონი"}, {'B', "მილიარდი"}}};
// Limits a whole number before the letter, and also the digits before a separator, as in 1.5M.
constexpr std::size_t longest_magnitude_digits = 6;
// Negative, so that whole and minor units together cost slightly less than the whole number alone.
constexpr double minor_unit_cost = -0.05;
constexpr std::string_view negative_field = "negative: \"true\" ";

// starts_with and ends_with for the currency rows, which are tried for
// every amount: a first or last byte that differs refuses without a call.
bool begins_with(std::string_view text, std::string_view key)
{
    // The empty tests protect front(), and they make an empty key match nothing, where starts_with
    // would match everything.
    return !text.empty() && !key.empty() && text.front() == key.front() && text.starts_with(key);
}

bool ends_with(std::string_view text, std::string_view key)
{
    return !text.empty() && !key.empty() && text.back() == key.back() && text.ends_with(key);
}


// 1-6 digits without a leading zero (a lone 0 allowed).
std::optional<std::string> magnitude_digits_words(std::string_view digits)
{
    if (digits.size() > longest_magnitude_digits)
        return std::nullopt;
    return ka_cardinal_text(digits);
}

// 5k, 1.5M, 2 B: the number fields of an amount with a magnitude letter.
std::optional<TokenReading> magnitude_fields(std::string_view number)
{
    if (number.empty())
        return std::nullopt;
    const auto magnitude = std::find_if(magnitudes.begin(), magnitudes.end(), [number](const Magnitude& m) { return number.back() == m.letter; });
    if (magnitude == magnitudes.end())
        return std::nullopt;
    // One space may stand before the letter: 2 B leaves 2.
    const std::string_view digits = drop_one_trailing_space(number.substr(0, number.size() - 1));
    if (magnitude->word == "ათასი") {
        const auto words = magnitude_digits_words(digits);
        if (!words)
            return std::nullopt;
        // Thousands go into integer_part itself, with no quantity field: 5k gives the word for
        // five and ათასი, while 1k gives ათასი alone without a word for one.
        return TokenReading{"integer_part: \"" + (digits == "1" ? std::string("ათასი") : *words + " ათასი") + "\"", 0};
    }
    const std::string quantity = " quantity: \"" + std::string(magnitude->word) + "\"";
    if (const std::size_t separator = digits.find_first_of(".,"); separator != std::string_view::npos) {
        if (separator > longest_magnitude_digits)
            return std::nullopt;
        // Either separator counts as the decimal point here, so 1,5M is rewritten to 1.5 and then
        // takes the quantity მილიონი.
        const std::string rewritten = std::string(digits.substr(0, separator)) + "." + std::string(digits.substr(separator + 1));
        const auto fields = ka_decimal_fields(rewritten);
        return fields ? std::optional<TokenReading>(TokenReading{fields->text + quantity, 0}) : std::nullopt;
    }
    const auto words = magnitude_digits_words(digits);
    if (!words)
        return std::nullopt;
    return TokenReading{"integer_part: \"" + *words + "\"" + quantity, 0};
}

// The number fields of an amount, in the order they are offered.
std::vector<TokenReading> amount_fields(std::string_view number)
{
    std::vector<TokenReading> out;
    // A magnitude reading is the sole one when it exists, so 1.5M does not also reach the plain,
    // range and decimal readings below.
    if (auto magnitude = magnitude_fields(number); magnitude || number.empty() || !ka_is_number_like(number, true)) {
        // Only a magnitude letter reads a number text that holds other
        // characters than a number's (a quantity word's Georgian letters).
        if (magnitude)
            out.push_back(std::move(*magnitude));
        return out;
    }
    // A zero fraction is dropped before reading: 5.00 is read as 5.
    const std::string_view kept = number.ends_with(",00") || number.ends_with(".00") ? number.substr(0, number.size() - 3) : number;
    // Here leading_zero_cost serves as a mark for refusal. The comparison is exact, so it relies
    // on that cost coming back unchanged.
    if (const auto plain = ka_read_number_text(kept); plain && plain->cost != leading_zero_cost)
        out.push_back({"integer_part: \"" + plain->words + "\"", plain->cost});
    if (const auto range = ka_range_words(kept))
        out.push_back({"integer_part: \"" + range->words + "\"", range->cost});
    if (auto decimal = ka_decimal_fields(kept))
        out.push_back(std::move(*decimal));
    return out;
}

// 12.50 with a currency that has a hundredth: its whole and minor units.
void push_major_with_minor(std::string_view number, std::string_view currency, std::string_view symbol, const std::string& sign,
                           const std::string& rate, std::vector<TokenReading>& out)
{
    const auto minor = ka_currency_lookup().minor.find(symbol);
    const std::size_t separator = number.find_last_of(".,");
    // The distance of 3 means a separator and exactly two more bytes: 12.50 has size 5 and its
    // separator at 2.
    if (minor == ka_currency_lookup().minor.end() || separator == std::string_view::npos || number.size() - separator != 3)
        return;
    const std::string_view integer = number.substr(0, separator);
    const std::string_view cents = number.substr(separator + 1);
    const auto whole = ka_read_number_text(integer);
    // Cents that start with 0 are refused, so 12.05 and 12.00 get no reading here. What passes is
    // 10 to 99, which the unchecked dereference of ka_cardinal_text below relies on.
    if (!whole || whole->cost == leading_zero_cost || !is_ascii_digits(cents) || cents[0] == '0')
        return;
    const std::string cent_words = *ka_cardinal_text(cents);
    const std::string minor_fields = "fractional_part: \"" + cent_words + "\" currency_min: \"" + std::string(minor->second) + "\"";
    // 0.50 gets two readings, this one with the minor unit alone and the one below that also says
    // the zero.
    if (integer == "0")
        out.push_back({"money { " + sign + minor_fields + rate + " }", minor_unit_cost});
    out.push_back({"money { " + sign + "integer_part: \"" + whole->words + "\" currency_maj: \"" + std::string(currency) + "\" " +
                       minor_fields + rate + " }",
                   whole->cost + minor_unit_cost});
}

// Whether some prefix (or suffix) of the text, at most the longest key, is
// a currency key.
bool begins_with_major(std::string_view text)
{
    const CurrencyLookup& lookup = ka_currency_lookup();
    std::size_t length = 1;
    // Looks at the first character alone, so most texts stop before the table lookups; decode_at
    // also sets length to that character's byte count, where the loop starts.
    if (text.empty() || !in_char_list(lookup.major_first_chars, decode_at(text, 0, length)))
        return false;
    // A prefix is looked up only where a character ends, since a cut inside a UTF-8 sequence
    // cannot be a key.
    for (std::size_t end = length; end <= std::min(text.size(), lookup.longest_key); ++end)
        if ((end == text.size() || !is_continuation_byte(text[end])) && lookup.major.contains(text.substr(0, end)))
            return true;
    return false;
}

bool ends_with_currency(std::string_view text)
{
    const CurrencyLookup& lookup = ka_currency_lookup();
    if (text.empty() || !in_char_list(lookup.last_chars, last_code_point(text)))
        return false;
    // Walks back byte by byte from the end and looks up a suffix only where a character starts,
    // until the suffix would be longer than the longest key.
    for (std::size_t start = text.size(); start-- > 0 && text.size() - start <= lookup.longest_key;) {
        if (is_continuation_byte(text[start]))
            continue;
        const std::string_view key = text.substr(start);
        // Minor currencies count here but not in begins_with_major, because ka_money_candidates
        // matches them only after the number.
        if (lookup.major.contains(key) || lookup.minor.contains(key))
            return true;
    }
    return false;
}

// Whether the text begins or ends with a currency, as every money reading
// of it needs: a cheap test before the readings themselves.
bool may_be_money(std::string_view text)
{
    bool negative = false;
    // The parts come off in the same order as in ka_money_candidates, and the ending is removed
    // only for the test at the end. If the two drift apart, this test can refuse spans that have
    // readings.
    const std::string_view amount = ka_split_per_unit(ka_strip_minus(text, negative)).stem;
    return begins_with_major(amount) || ends_with_currency(ka_split_hyphen_suffix(amount).stem);
}

} // namespace

PerUnit ka_split_per_unit(std::string_view text)
{
    if (text.find('/') == std::string_view::npos)
        return {text, std::nullopt};
    const auto matches = [text](const PerUnitRow& row) {
        // The size test keeps the index in range, and the slash must stand directly before the
        // unit. So /km does not match the row for m, whose preceding byte would be k.
        return text.size() > row.written.size() && text.ends_with(row.written) && text[text.size() - row.written.size() - 1] == '/';
    };
    const PerUnitRow* found = nullptr;
    for (const PerUnitRow& row : per_unit_rows)
        if (!found && matches(row))
            found = &row;
    if (!found)
        return {text, std::nullopt};
    // 5₾/კგ gives the stem 5₾ and the word კილოგრამზე; the stem is a view into text.
    return {drop_one_trailing_space(text.substr(0, text.size() - found->written.size() - 1)), found->word};
}

std::vector<TokenReading> ka_money_candidates(std::string_view text)
{
    bool negative = false;
    // The minus goes first, so that the currency or number can be matched at the very start of
    // what is left.
    text = ka_strip_minus(text, negative);
    const std::string sign = negative ? std::string(negative_field) : std::string();
    const PerUnit per_unit = ka_split_per_unit(text);
    // Starts with a space and is empty without a unit, so it can be appended as is before the
    // closing brace.
    const std::string rate = per_unit.word ? " morphosyntactic_features: \"" + std::string(*per_unit.word) + "\"" : std::string();
    const std::string_view amount = per_unit.stem;
    const StemAndEnding split = ka_split_hyphen_suffix(amount);
    std::vector<TokenReading> out;
    // Minor units alone are not read with a per-unit part.
    if (!per_unit.word) {
        // A symbol that also names the whole unit ("5₾" is five lari) is
        // read as the whole unit only.
        for (const KaPair& row : ka_minor_currencies()) {
            if (!ends_with(split.stem, row.written) || ka_currency_lookup().major.contains(row.written))
                continue;
            const std::string_view number = split.stem.substr(0, split.stem.size() - row.written.size());
            // The number may have at most two bytes, so 99 can be read and 100 cannot.
            const auto words = number.size() <= 2 ? ka_cardinal_text(number) : std::nullopt;
            if (!words)
                continue;
            const std::string minor = split.ending ? ka_attach_case_suffix(row.words, *split.ending) : row.words;
            out.push_back({"money { " + sign + "fractional_part: \"" + *words + "\" currency_min: \"" + minor + "\" }", 0});
        }
    }
    for (const KaPair& row : ka_major_currencies()) {
        // Both positions are tried for each row, and every match adds readings, so one amount can
        // return many candidates.
        for (const bool symbol_first : {true, false}) {
            if (symbol_first ? !begins_with(amount, row.written) : !ends_with(split.stem, row.written))
                continue;
            const std::string_view number =
                symbol_first ? drop_one_leading_space(amount.substr(row.written.size()))
                             : drop_one_trailing_space(split.stem.substr(0, split.stem.size() - row.written.size()));
            // A case ending belongs to the word it is written after, so it is attached only when
            // the currency comes last.
            const std::string currency =
                !symbol_first && split.ending ? ka_attach_case_suffix(row.words, *split.ending) : row.words;
            const std::string currency_field = "currency: \"" + currency + "\"";
            for (const TokenReading& fields : amount_fields(number)) {
                // The fields keep the written order, with the currency first for a leading symbol.
                const std::string body = symbol_first ? currency_field + " " + fields.text : fields.text + " " + currency_field;
                out.push_back({"money { " + sign + body + rate + " }", fields.cost});
            }
            push_major_with_minor(number, row.words, row.written, sign, rate, out);
        }
    }
    return out;
}

// Puts a case ending on the word of the first currency field. The key includes the colon, so
// currency_maj and currency_min do not match, and a token with only those comes back unchanged.
std::string ka_currency_ending(std::string_view token, std::string_view ending)
{
    constexpr std::string_view key = "currency: \"";
    const std::size_t start = token.find(key);
    if (start == std::string_view::npos)
        return std::string(token);
    const std::size_t word_start = start + key.size();
    const std::size_t word_end = token.find('"', word_start);
    if (word_end == std::string_view::npos)
        return std::string(token);
    // word_end is at the closing quote, so the last piece brings the quote and the rest of the
    // token back.
    return std::string(token.substr(0, word_start)) + ka_attach_case_suffix(token.substr(word_start, word_end - word_start), ending) +
           std::string(token.substr(word_end));
}

void ka_money_readings(std::string_view span, bool has_hyphen, const SpanPush& push)
{
    if (may_be_money(span))
        for (const TokenReading& reading : ka_money_candidates(span))
            push.push(rank::money, reading.cost + weight::money, [&reading] { return reading.text; });
    // Without a hyphen there can be no range, so the scan is skipped.
    if (!has_hyphen)
        return;
    for (std::size_t i = 0; i < span.size(); ++i) {
        const std::size_t length = ka_hyphen_at(span, i);
        if (length == 0)
            continue;
        const std::string_view left = trim_trailing_span_white(span.substr(0, i));
        std::string_view right = span.substr(i + length);
        // A no-break space is two bytes in UTF-8 and the other four are one, hence the two step
        // sizes.
        while (!right.empty() && (right[0] == ' ' || right[0] == '\t' || right[0] == '\n' || right[0] == '\r' || right.starts_with("\u00A0")))
            right.remove_prefix(right[0] == ' ' || right[0] == '\t' || right[0] == '\n' || right[0] == '\r' ? 1 : 2);
        // Both sides need a currency of their own: 5₾-10₾ goes on, while 5-10₾ stops here and is
        // read as one amount holding a range. The first hyphen decides, as both ways out of this
        // block return.
        if (!may_be_money(left) || !may_be_money(right))
            return;
        const std::vector<TokenReading> lefts = ka_money_candidates(left);
        const std::vector<TokenReading> rights = lefts.empty() ? std::vector<TokenReading>() : ka_money_candidates(right);
        // Every reading on the left is paired with every one on the right, so the pushes grow with
        // the product of the two counts.
        for (const TokenReading& from : lefts)
            for (const TokenReading& to : rights)
                push.push(rank::money_range, from.cost + to.cost + weight::money_range, [&] {
                    // The text closes one token and opens the next, so a single reading yields two
                    // tokens; დან marks "from" and მდე "up to".
                    return ka_currency_ending(from.text, "დან") + " } tokens { " + ka_currency_ending(to.text, "მდე");
                });
        return;
    }
}

// Collects the word from every table that knows the unit, where unit_word stops at the first. The
// order is time, Georgian, Latin, and a word that comes up twice is kept once.
std::vector<std::string> ka_unit_words(std::string_view unit, bool with_time_units)
{
    const StemAndEnding split = ka_split_hyphen_suffix(unit);
    const std::string lower = ascii_lower(split.stem);
    std::vector<std::string> out;
    const auto add = [&](std::optional<std::string_view> word) {
        if (!word)
            return;
        std::string text = split.ending ? ka_attach_case_suffix(*word, *split.ending) : std::string(*word);
        if (std::find(out.begin(), out.end(), text) == out.end())
            out.push_back(std::move(text));
    };
    if (with_time_units)
        add(find(ka_time_units(), lower));
    add(find(ka_georgian_units(), lower));
    add(find(ka_latin_units(), split.stem));
    return out;
}

void ka_measure_readings(std::string_view span, const SpanPush& push)
{
    // The longest key plus a hyphen and ending; a start further from the end of the span cannot be
    // a unit.
    const std::size_t longest_unit_text = ka_unit_key_max_len() + longest_ending_bytes;
    // A unit's case ending is the span's: the text after the last hyphen.
    const StemAndEnding whole = ka_split_hyphen_suffix(span);
    const std::size_t ending_hyphen = whole.stem.size();
    for (std::size_t p = 1; p < span.size(); ++p) {
        // A unit starts a character after a digit or whitespace (the last
        // byte of a no-break space is 0xA0), and is looked up before the
        // number is tested.
        const char before = span[p - 1];
        const bool after_number = is_ascii_digit(before) || before == ' ' || before == '\t' || before == '\n' ||
                                  before == '\r' || static_cast<unsigned char>(before) == 0xA0;
        if (!after_number || is_continuation_byte(span[p]) || span.size() - p > longest_unit_text)
            continue;
        std::size_t length = 1;
        if (!ka_is_unit_first_char(decode_at(span, p, length)))
            continue;
        const std::string_view unit = span.substr(p);
        // When the unit starts before the ending's hyphen, only the part up to the hyphen is
        // looked up; the pushed text still gets the whole unit, so that unit_word can attach the
        // ending.
        const std::string_view stem = whole.ending && p <= ending_hyphen ? span.substr(p, ending_hyphen - p) : unit;
        if (stem.size() > ka_unit_key_max_len())
            continue;
        const std::string lower = ascii_lower(stem);
        const bool written_unit = find(ka_georgian_units(), lower) || find(ka_latin_units(), stem);
        // Set only for units found in the time table alone. A unit in several tables counts as
        // written, though unit_word still prefers its time word after a whole number.
        const bool time_unit = !written_unit && find(ka_time_units(), lower);
        if (!written_unit && !time_unit)
            continue;
        const std::string_view number = trim_trailing_span_white(span.substr(0, p));
        const auto cardinal = cardinal_test(number);
        const auto decimal = ka_is_decimal_number(number);
        // The lambda copies views, not characters, so the span's text must still exist when the
        // reading's text is asked for.
        if (cardinal)
            push.push(rank::measure, *cardinal + weight::measure, [=] { return measure_text(number, unit, false); });
        // A unit known only as a time period is left out after a decimal, because unit_word would
        // find no word for it and measure_text would return an empty string.
        if (decimal && written_unit)
            push.push(rank::measure, *decimal + weight::measure, [=] { return measure_text(number, unit, true); });
    }
}

} // namespace tavro::normaliser::ka
