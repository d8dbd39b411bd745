/*
 * Finds the decimal numbers and the whole numbers before a quantity word that begin at a position,
 * and writes them as decimal fields. es_decimal_readings is the shared entry: it fills a table,
 * one slot per position, from find_readings, which splits integer and fraction digits and weighs
 * each reading. A reading holds positions, a weight and a table entry but no words, so
 * es_decimal_fields must get the same text and start to spell it out. es_scan_decimals handles the
 * minus sign and passes the results to the sink.
 */
#include "lang/es/taggers/decimal.h"

#include "lang/common/append_word.h"
#include "lang/common/span_white.h"
#include "lang/es/number_forms.h"
#include "lang/es/number_words.h"
#include "lang/es/tables.h"
#include "lang/es/taggers/taggers.h"
#include "text/ascii_chars.h"

namespace tavro::normaliser::es {
namespace {

// Counts digits only: spaces and points between them do not use it up, so "123.456" still fits.
constexpr std::size_t most_whole_digits = 6;
// No fraction is spoken past this many digits: each longer one was read
// afresh at every digit, so a long run took time in the square of its length.
constexpr std::size_t most_fraction_digits = 40;

std::string digit_word(char d)
{
    return d == '0' ? es_zero_word_table().entries.front().written : *es_digit_words()[static_cast<std::size_t>(d - '0')];
}

// Appends "cero" for each digit; whether every digit is "0".
bool append_zeros(std::string& words, std::string_view digits)
{
    // "cero" is appended even for a digit such as 5, so the words may be used only when this stays
    // true. With no digits left it is true and the words are unchanged, which lets "14" pass as
    // two digits plus nothing.
    bool all_zero = true;
    for (const char d : digits) {
        append_word(words, "cero");
        all_zero = all_zero && d == '0';
    }
    return all_zero;
}

// Needs two digits and a filled table slot for their value: "45" reads index 45.
std::string two_digits(std::string_view d)
{
    return *es_tens_word_table()[static_cast<std::size_t>((d[0] - '0') * 10 + (d[1] - '0'))];
}

// Picks one wording; a later candidate replaces an earlier one as the code below allows. It may
// find none: "1205" fits no pattern, because neither "205", "05" nor "5" is all zeros and the
// second pair starts with 0. The digits must not be empty, since d[0] is read at once.
std::optional<EsFractionWords> choose(std::string_view d)
{
    const std::size_t n = d.size();
    if (d[0] == '0') {
        if (d.find_first_not_of('0') == std::string_view::npos) {
            std::string words = digit_word('0');
            append_zeros(words, d.substr(1));
            return EsFractionWords{words, -10};
        }
        // A leading zero rules out pairs and threes, so "05" is read digit by digit as "cero
        // cinco".
        std::string words;
        for (const char c : d)
            append_word(words, digit_word(c));
        return EsFractionWords{words, 0};
    }
    std::optional<EsFractionWords> held;
    {
        std::string words = digit_word(d[0]);
        if (append_zeros(words, d.substr(1)))
            held = EsFractionWords{words, -10};
    }
    // Replaces the single-digit wording: "50" was held as "cinco cero" with -10 and becomes
    // "cincuenta" with -20.
    if (n >= 2) {
        std::string words = two_digits(d);
        if (append_zeros(words, d.substr(2)))
            held = EsFractionWords{words, -20};
    }
    // Reached with nothing held when the third digit is not zero, as in "125"; "120" already has
    // its reading as 12 and "cero".
    if (n >= 3 && !held) {
        std::string words = *es_words_under_thousand(static_cast<unsigned>((d[0] - '0') * 100 + (d[1] - '0') * 10 + (d[2] - '0')));
        if (append_zeros(words, d.substr(3)))
            held = EsFractionWords{words, 10};
    }
    std::string pairs;
    // Reads from the left in pairs and needs at least two of them. "12345" gives 12, 34 and a lone
    // 5; "123456" has no reading at k = 2, as "56" is left over, and gets one at k = 3.
    for (std::size_t k = 1; 2 * k <= n; ++k) {
        const std::string_view pair = d.substr(2 * (k - 1), 2);
        if (pair[0] == '0')
            break;
        append_word(pairs, two_digits(pair));
        if (k < 2)
            continue;
        const std::string_view rest = d.substr(2 * k);
        std::optional<std::string> reading;
        if (rest.empty()) {
            reading = pairs;
        } else if (rest.size() == 1) {
            reading = pairs + " " + digit_word(rest[0]);
        } else if (rest.size() == 2 && rest[0] == '0') {
            reading = pairs + " cero " + digit_word(rest[1]);
        } else if (rest.find_first_not_of('0') == std::string_view::npos) {
            std::string words = pairs;
            append_zeros(words, rest);
            reading = words;
        }
        // A -20 reading is kept, so "1200" stays 12 and two zeros, and the first pair reading
        // found wins over longer ones. The three-digit reading of "1250", held with 10, gives way
        // to 12 and 50.
        if (reading && !(held && held->adjustment == -20))
            held = EsFractionWords{*reading, -20};
    }
    return held;
}

// Adds one reading for each quantity word that matches after a single space. Only end, weight and
// quantity differ from the reading passed in; integer_end and fraction_end stay, so the digits can
// still be found.
void match_quantity(Chars chars, const EsDecimalReading& reading, std::vector<EsDecimalReading>& out)
{
    if (reading.end >= chars.size() || chars[reading.end] != ' ')
        return;
    PrefixWalk walk = word_table_prefix_walk(es_quantities(), chars, reading.end + 1);
    while (const auto match = word_table_prefix_next(walk)) {
        EsDecimalReading copy = reading;
        copy.end = reading.end + 1 + match->consumed;
        copy.weight += match->entry->weight;
        copy.quantity = match->entry;
        out.push_back(copy);
    }
}

// Drops whatever is not a digit, such as grouping points or white space; es_decimal_fields uses it
// for the integer part too.
std::string fraction_digits(Chars chars, std::size_t from, std::size_t to)
{
    std::string out;
    for (std::size_t i = from; i < to; ++i)
        if (is_ascii_digit(chars[i]))
            out += static_cast<char>(chars[i]);
    return out;
}

} // namespace

std::optional<EsFractionWords> es_fraction_words(std::string_view digits)
{
    if (digits.empty())
        return std::nullopt;
    auto chosen = choose(digits);
    if (!chosen)
        return std::nullopt;
    // Every word but the last is said in full ("veintiuno veintiún").
    std::string out;
    std::size_t a = 0;
    const std::string& words = chosen->words;
    while (a <= words.size()) {
        // For the last word find returns npos, which the minimum turns into the length; a then
        // becomes length + 1 and ends the loop.
        const std::size_t b = std::min(words.find(' ', a), words.size());
        std::string word = words.substr(a, b - a);
        if (b < words.size())
            word = es_full_uno(word);
        append_word(out, word);
        a = b + 1;
    }
    chosen->words = out;
    return chosen;
}

namespace {

std::vector<EsDecimalReading> find_readings(Chars chars, std::size_t start)
{
    std::vector<EsDecimalReading> out;
    es_cardinal_span_ends(chars, start, [&](std::size_t h) {
        if (h >= chars.size() || chars[h] != ',' || h + 1 >= chars.size())
            return;
        const auto integer = es_grouped_digits(chars.subspan(start, h - start));
        const auto a = integer ? es_cardinal_cost(*integer) : std::nullopt;
        if (!a)
            return;
        std::string digits;
        // Each digit may end a reading, so "3,14" offers "3,1" and "3,14". White space between
        // digits is stepped over, and a prefix without a wording adds nothing while longer ones
        // are still tried.
        for (std::size_t j = h + 1; j < chars.size(); ++j) {
            if (is_ascii_digit(chars[j])) {
                if (digits.size() == most_fraction_digits)
                    break;
                digits += static_cast<char>(chars[j]);
                if (const auto words = es_fraction_words(digits))
                    out.push_back({true, j + 1, j + 1, *a + words->adjustment, h, nullptr});
            } else if (!is_span_white(chars[j])) {
                break;
            }
        }
    });
    const std::size_t fraction_readings = out.size();
    for (std::size_t i = 0; i < fraction_readings; ++i)
        match_quantity(chars, out[i], out);
    // Whole numbers are tried after each character, but only those followed by a quantity word are
    // kept: "21" alone adds nothing here.
    std::string digits;
    for (std::size_t p = start; p < chars.size();) {
        if (is_ascii_digit(chars[p])) {
            if (digits.size() == most_whole_digits)
                break;
            digits += static_cast<char>(chars[p]);
        } else if (chars[p] != ' ' && chars[p] != '.') {
            break;
        }
        ++p;
        if (const auto a = es_cardinal_cost(digits))
            match_quantity(chars, EsDecimalReading{false, 0, p, *a, p, nullptr}, out);
    }
    return out;
}

// The readings of each position of the current text, once found.
struct DecimalTable {
    // Indexed by start position. Null means not searched yet; an empty list means searched with
    // nothing found.
    std::vector<EsDecimalReadings> at;
    void clear() { at.clear(); }
};

// Gives callers a list they can dereference without a null check, as es_scan_decimals does.
const EsDecimalReadings& no_readings()
{
    static const EsDecimalReadings none = std::make_shared<const std::vector<EsDecimalReading>>();
    return none;
}

} // namespace

// A start at the end of the text is allowed, which happens after a lone "-". The returned pointer
// shares ownership, so the list outlives a reset of the table.
EsDecimalReadings es_decimal_readings(Chars chars, std::size_t start)
{
    if (start >= chars.size() || !is_ascii_digit(chars[start]))
        return no_readings();
    auto table = es_text_record<DecimalTable>();
    std::vector<EsDecimalReadings>& at = table->record.at;
    if (at.size() != chars.size())
        at.assign(chars.size(), nullptr);
    if (!at[start])
        at[start] = std::make_shared<const std::vector<EsDecimalReading>>(find_readings(chars, start));
    return at[start];
}

// The value() calls rely on the reading coming from find_readings, which kept only digits that
// have a cost and a fraction wording. With a fraction the integer takes the full form ("uno");
// before a quantity word it keeps the short one ("un").
std::string es_decimal_fields(const EsDecimalReading& reading, Chars chars, std::size_t start)
{
    std::string out = "integer_part: \"";
    const std::string integer = fraction_digits(chars, start, reading.integer_end);
    const std::string words = es_cardinal_words(integer).value().words;
    if (reading.has_fraction) {
        out += es_full_uno(words) + "\" fractional_part: \"" +
               es_fraction_words(fraction_digits(chars, reading.integer_end + 1, reading.fraction_end)).value().words;
    } else {
        out += words;
    }
    out += "\"";
    if (reading.quantity != nullptr)
        out += " quantity: \"" + reading.quantity->written + "\"";
    return out;
}

// start must lie inside the text. The readings are looked up after the sign, so "-3,5" uses the
// list stored for the position of "3".
void es_scan_decimals(Chars chars, std::size_t start, ReadingSink& sink)
{
    const bool negative = chars[start] == '-';
    const std::size_t p = start + (negative ? 1 : 0);
    const EsDecimalReadings readings = es_decimal_readings(chars, p);
    for (const EsDecimalReading& r : *readings)
        sink.emit(r.end, es_number_weight + r.weight, 0, [&] {
            return std::string("decimal { ") + (negative ? "negative: \"true\" " : "") + es_decimal_fields(r, chars, p) +
                   " preserve_order: true }";
        });
}

} // namespace tavro::normaliser::es
