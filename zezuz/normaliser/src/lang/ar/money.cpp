/*
 * Finds money amounts in text, writes them as tokens and speaks such tokens in Arabic. Proposing
 * and rendering share one enumeration: enumerate_money lists the possible readings,
 * money_candidates drops those that stop inside a word and adds per-unit endings, and a running
 * counter gives each candidate its rank. Rendering runs the enumeration again and writes the
 * reading whose number equals the rank, so both passes must produce the same readings in the same
 * order. Speaking needs none of this state: ar_verbalize_money works from the token's fields, and
 * so depends on the field names and orders that money_token writes.
 */
#include "lang/ar/money.h"

#include "built_once.h"
#include "lang/ar/digits.h"
#include "lang/ar/module.h"
#include "lang/ar/number_words.h"
#include "lang/ar/tables.h"
#include "lang/common/numbers.h"
#include "tag/fields.h"
#include "text/utf8.h"

#include <algorithm>
#include <array>

namespace tavro::normaliser::ar {
namespace {

// Costs are added up per reading and turned into a weight by weight_from_cost. This one is paid
// when the amount stands before its currency; readings in cents do not pay it.
constexpr double amount_first_penalty = 0.01;
constexpr double twin_discount = 0.01;
// Without this the readings with and without the name of the minor unit would cost the same; it
// puts the named one ahead.
constexpr double unspoken_minor_cost = 0.0001;
// The most that three commas can hold: four groups of three digits.
constexpr std::uint64_t largest_grouped_amount = 999'999'999'999;

constexpr char32_t cent_sign = 0x00A2;
constexpr std::size_t most_cent_digits = 6;

// The kind selects the fields that money_token writes. It is not the rank of a candidate, which
// comes from the order of enumeration.
enum class MoneyKind : std::uint8_t {
    scaled = 0,
    scaled_decimal = 1,
    whole = 2,
    lone_one = 3,
    with_minor = 4,
    minor_only = 5,
    unnamed_minor = 6,
    minor_unspoken = 7,
    cents = 9,
};

// One way to read the text, filled in by enumerate_money and consumed by money_token. The names
// are views into table rows, so a reading owns no text and copying it for a per-unit ending is
// cheap. Which numbers matter depends on the kind: minor is a count from 1 to 99, while fraction
// belongs to scaled_decimal.
struct MoneyReading {
    MoneyKind kind = MoneyKind::whole;
    std::uint64_t value = 0;
    std::uint64_t minor = 0;
    char32_t scale = 0;
    std::uint64_t fraction = 0;
    // Kept beside the value because "1.5M" and "1.05M" both have the fraction 5; one digit is
    // spoken as tenths, two as hundredths.
    std::size_t fraction_digits = 0;
    std::string_view currency;
    std::string_view minor_name;
    std::string_view per_unit;
    bool currency_first = false;
    bool negative = false;
};

// Holds the written form as characters, ready to compare with the input, while the phrase stays a
// view into the table row.
struct PerUnit {
    CodePoints written;
    std::string_view phrase;
};

// The per-unit rows with their written forms as characters, in table order.
const std::vector<PerUnit>& per_units()
{
    static const BuiltOnce<std::vector<PerUnit>> rows([] {
        std::vector<PerUnit> units;
        for (const WordTableEntry& entry : ar_money_per_unit_table().entries)
            units.push_back({to_code_points(entry.written), entry.spoken});
        return units;
    });
    return rows.get();
}

// T gets 1 like any other character, so callers must test is_trillion before multiplying. The
// largest product is 999 times a billion, which fits easily in 64 bits.
std::uint64_t scale_value(char32_t letter)
{
    switch (letter) {
    case U'B': case U'b': return 1'000'000'000;
    case U'K': case U'k': return 1'000;
    case U'M': case U'm': return 1'000'000;
    default: return 1;
    }
}

std::string_view scale_word(char32_t letter)
{
    switch (letter) {
    case U'B': case U'b': return "مليار";
    case U'K': case U'k': return "ألف";
    case U'M': case U'm': return "مليون";
    // Reached for T and t, since a reading's scale has already passed is_scale_letter.
    default: return "تريليون";
    }
}

bool is_trillion(char32_t letter) { return letter == U'T' || letter == U't'; }

bool is_scale_letter(char32_t c)
{
    constexpr std::u32string_view letters = U"BKMTbkmt";
    return letters.find(c) != std::u32string_view::npos;
}

// Only bounds how far an amount may stretch; "1.2.3" or "5K7" passes here and is refused by the
// parsers.
bool is_amount_char(char32_t c) { return is_ascii_digit(c) || c == U',' || c == U'.' || is_scale_letter(c); }

// A key of ASCII characters only with a letter ("USD", "Rs.").
bool is_ascii_code(std::string_view key)
{
    // The any_of test keeps out keys made of symbols alone, and also an empty key, for which
    // all_of is true. The result decides whether a major currency needs a space after the amount.
    const bool ascii = std::all_of(key.begin(), key.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    return ascii && std::any_of(key.begin(), key.end(), [](char c) { return is_ascii_letter(static_cast<unsigned char>(c)); });
}

struct ParsedAmount {
    std::uint64_t value;
    double score;
};

// The integer part of an amount: plain, or groups of three after 1 to 3
// leading digits.
std::optional<ParsedAmount> parse_amount_integer(std::span<const char32_t> chars, std::size_t start, std::size_t end)
{
    // With no comma in the range the shared integer parser decides, and its adjustment becomes the
    // score. Only comma groups are parsed below.
    if (std::find(chars.begin() + static_cast<std::ptrdiff_t>(start), chars.begin() + static_cast<std::ptrdiff_t>(end),
                  U',') == chars.begin() + static_cast<std::ptrdiff_t>(end)) {
        const ParsedInteger parsed = ar_parse_integer(chars, start, end, true);
        if (!parsed.ok)
            return std::nullopt;
        return ParsedAmount{parsed.value, parsed.adjustment};
    }
    std::uint64_t value = 0;
    std::size_t group = 0;
    std::size_t commas = 0;
    for (std::size_t i = start; i < end; ++i) {
        const char32_t c = chars[i];
        if (c == U',') {
            // The first group may have 1 to 3 digits and the later ones exactly 3, with at most
            // three commas. "1,234,567" passes with the groups 1, 234 and 567; ",123" fails
            // because its first group is empty.
            if ((commas == 0 ? group < 1 || group > 3 : group != 3) || ++commas > 3)
                return std::nullopt;
            group = 0;
            continue;
        }
        // A leading zero is refused here, so "0,123" is not a grouped amount.
        if (!is_ascii_digit(c) || (i == start && c == U'0'))
            return std::nullopt;
        // A very long group can wrap this unsigned value, but its length is then not 3 or less, so
        // the checks on group refuse it anyway.
        value = value * 10 + static_cast<std::uint64_t>(c - U'0');
        ++group;
    }
    // The last group has no comma after it, so its length is checked here: "12,34" ends with a
    // group of 2 and fails.
    if (commas == 0 || group != 3 || value > largest_grouped_amount)
        return std::nullopt;
    return ParsedAmount{value, ar_hundred_groups(value)};
}

// The digits after the point as a count of the minor unit: "5" is 50,
// "05" is 5; trailing zeros dropped, at most two digits left, not zero.
std::optional<std::uint64_t> parse_minor(std::span<const char32_t> chars, std::size_t start, std::size_t end)
{
    for (std::size_t i = start; i < end; ++i)
        if (!is_ascii_digit(chars[i]))
            return std::nullopt;
    // Zeros go first, so that "50" and "5" both become the single digit 5, and "500" is still
    // accepted. "00" leaves nothing and gives no minor amount, while "125" keeps three digits and
    // is refused.
    while (end > start && chars[end - 1] == U'0')
        --end;
    if (end == start || end - start > 2)
        return std::nullopt;
    const std::uint64_t first = chars[start] - U'0';
    // A single digit stands for tens of the minor unit: "5" gives 5 * 10 = 50, while "05" gives 0
    // * 10 + 5 = 5.
    const std::uint64_t count = end - start == 1 ? first * 10 : first * 10 + (chars[start + 1] - U'0');
    if (count == 0)
        return std::nullopt;
    return count;
}

bool holds_nonzero_digit(std::span<const char32_t> chars, std::size_t start, std::size_t end)
{
    return std::any_of(chars.begin() + static_cast<std::ptrdiff_t>(start), chars.begin() + static_cast<std::ptrdiff_t>(end),
                       [](char32_t c) { return c >= U'1' && c <= U'9'; });
}

// The shape an integer part may have before a minor amount.
bool minor_integer_shape(std::span<const char32_t> chars, std::size_t start, std::size_t end)
{
    // Needs a range that is not empty, since the first character is read below. Grouped amounts
    // may have two commas, so up to nine digits, and plain ones up to seven.
    const auto commas = std::count(chars.begin() + static_cast<std::ptrdiff_t>(start),
                                   chars.begin() + static_cast<std::ptrdiff_t>(end), U',');
    if (commas > 0)
        return commas <= 2;
    if (chars[start] != U'0')
        return end - start <= 7;
    // After leading zeros exactly one digit may remain: "007" passes, "010" does not, and "0"
    // alone fails and is left to the minor_only reading.
    std::size_t i = start;
    while (i < end && chars[i] == U'0')
        ++i;
    return end - i == 1;
}

// Names a row by its table and index rather than by its text, which gives sorted_entries a stable
// order and a way to spot duplicates. major tells the main currency table from the abbreviations.
struct CurrencyEntry {
    const WordTable* table;
    std::uint32_t number;
    bool major;
    std::string_view key() const { return table->entries[number].written; }
    std::string_view name() const { return table->entries[number].spoken; }
};

// Appends the entries of both tables whose key is written at p.
void entries_at(std::span<const char32_t> chars, std::size_t p, std::vector<CurrencyEntry>& found)
{
    // Appends without clearing, so a caller may collect from several positions. One position can
    // match several keys, one being a prefix of another.
    for (const WordTable* table : {&ar_currency_table(), &ar_currency_abbreviation_table()}) {
        PrefixWalk walk = word_table_prefix_walk(*table, chars, p);
        while (const auto match = word_table_prefix_next(walk))
            found.push_back({table, static_cast<std::uint32_t>(match->entry - table->entries.data()),
                             table == &ar_currency_table()});
    }
}

std::vector<CurrencyEntry> sorted_entries(std::vector<CurrencyEntry> entries)
{
    // The order of entries decides the order of readings and with it their ranks, so it must
    // depend on the tables and not on where in the text a key was found. Sorting also brings equal
    // rows together, which std::unique needs.
    std::sort(entries.begin(), entries.end(), [](const CurrencyEntry& a, const CurrencyEntry& b) {
        return a.major != b.major ? a.major : a.number < b.number;
    });
    entries.erase(std::unique(entries.begin(), entries.end(),
                              [](const CurrencyEntry& a, const CurrencyEntry& b) {
                                  return a.table == b.table && a.number == b.number;
                              }),
                  entries.end());
    return entries;
}

bool key_written_at(std::span<const char32_t> chars, std::size_t p, std::string_view key)
{
    const CodePoints points = to_code_points(key);
    return holds_at(chars, p, std::u32string_view(points.data(), points.size()));
}

// Every reading at a start, in a fixed order; emit(reading, end, cost,
// twin) for each.
template <class Emit>
void enumerate_money(const CharSet& punctuation, std::span<const char32_t> chars, std::size_t start, Emit&& emit)
{
    // The left edge is tested at start, before the sign, because the sign belongs to the reading.
    if (start >= chars.size() || !has_clear_left(punctuation, chars, start))
        return;
    const ArSign sign = ar_read_sign(chars, start);
    const std::size_t p = sign.number_start;
    const bool negative = sign.negative;
    if (p >= chars.size())
        return;
    const char32_t c = chars[p];
    std::vector<CurrencyEntry> leading;
    entries_at(chars, p, leading);
    // A reading has to open with a digit, the cent sign or a currency key; other positions stop
    // here before the costlier loops.
    if (!is_ascii_digit(c) && c != cent_sign && leading.empty())
        return;
    // One object serves both cent loops; value is set again before each emit.
    MoneyReading cents;
    cents.kind = MoneyKind::cents;
    cents.negative = negative;
    // Refuses a leading zero, so a cents reading has a value of at least 1, and an index past the
    // end yields an empty result instead of a read.
    const auto cent_digits = [&](std::size_t from, std::size_t end) {
        return from < chars.size() && chars[from] != U'0' ? ar_parse_integer(chars, from, end, false) : ParsedInteger{};
    };
    if (c == cent_sign) {
        const std::size_t from = p + 1 < chars.size() && chars[p + 1] == U' ' ? p + 2 : p + 1;
        cents.currency_first = true;
        // Tries each length of the digit run: "¢50" gives 5 ending at 2 and 50 ending at 3.
        // Dropping the one that stops inside the number is left to the word edge test in
        // money_candidates.
        for (std::size_t e = from + 1; e <= chars.size() && e - from <= most_cent_digits && is_ascii_digit(chars[e - 1]); ++e)
            if (const ParsedInteger value = cent_digits(from, e); value.ok) {
                cents.value = value.value;
                emit(cents, e, value.adjustment, false);
            }
    }
    // Here e must stay inside the text, because chars[e] has to be the cent sign or the one space
    // allowed before it. In "50 ¢" the digits end at 2, the sign is at 3 and the reading ends at
    // 4. If the text opens with a currency or the cent sign, the first digit test ends the loop.
    for (std::size_t e = p + 1; e < chars.size() && e - p <= most_cent_digits && is_ascii_digit(chars[e - 1]); ++e) {
        const std::size_t sign_at = chars[e] == U' ' ? e + 1 : e;
        if (sign_at >= chars.size() || chars[sign_at] != cent_sign)
            continue;
        if (const ParsedInteger value = cent_digits(p, e); value.ok) {
            cents.currency_first = false;
            cents.value = value.value;
            emit(cents, sign_at + 1, value.adjustment, false);
        }
    }
    // An amount ending in a scale letter: 1 to 3 whole digits, and 1 or 2
    // fraction digits after a separator.
    const auto read_scaled = [&](const CurrencyEntry& entry, bool currency_first, std::size_t a, std::size_t e,
                                 std::size_t end, double penalty) {
        const std::size_t letter = e - 1;
        // Comma and point both count as a decimal separator here. "2,5M" reads like "2.5M", and
        // "1,500K" is refused below for its three fraction digits. Without a separator the scan
        // stops at the letter.
        std::size_t separator = a;
        while (separator < letter && chars[separator] != U',' && chars[separator] != U'.')
            ++separator;
        const std::size_t digits = separator - a;
        const bool all_digits = std::all_of(chars.begin() + static_cast<std::ptrdiff_t>(a),
                                            chars.begin() + static_cast<std::ptrdiff_t>(separator), is_ascii_digit);
        // A lone zero is allowed as the whole part, so "0.5M" can be read, but "05M" is not.
        if (digits < 1 || digits > 3 || !all_digits || (digits > 1 && chars[a] == U'0'))
            return;
        const ParsedInteger whole = ar_parse_integer(chars, a, separator, false);
        if (!whole.ok)
            return;
        MoneyReading reading;
        reading.value = whole.value;
        reading.scale = chars[letter];
        reading.currency = entry.name();
        reading.currency_first = currency_first;
        reading.negative = negative;
        if (separator < letter) {
            const std::size_t fraction_digits = letter - separator - 1;
            const bool fraction_ok = std::all_of(chars.begin() + static_cast<std::ptrdiff_t>(separator + 1),
                                                 chars.begin() + static_cast<std::ptrdiff_t>(letter), is_ascii_digit);
            if (fraction_digits < 1 || fraction_digits > 2 || !fraction_ok)
                return;
            const ParsedInteger fraction = ar_parse_integer(chars, separator + 1, letter, true);
            if (!fraction.ok)
                return;
            reading.kind = MoneyKind::scaled_decimal;
            reading.fraction = fraction.value;
            reading.fraction_digits = fraction_digits;
            // A decimal amount costs its two spoken numbers, not the multiplied value.
            emit(reading, end, whole.adjustment + fraction.adjustment + penalty, false);
        } else if (whole.value != 0) {
            reading.kind = MoneyKind::scaled;
            // The letters other than T are multiplied out before they are scored, because they are
            // also spoken that way: "5K" is scored as 5000. A trillion amount is spoken as a count
            // and the word, so it takes the score of the count.
            const double score = is_trillion(reading.scale) ? whole.adjustment
                                                             : ar_hundred_groups(whole.value * scale_value(reading.scale));
            emit(reading, end, score + penalty, false);
        }
    };
    // Handles one entry with one choice of amount range and may emit several readings. The order
    // of the emits is part of the ranks, so moving one changes what render finds.
    const auto read_amount = [&](const CurrencyEntry& entry, bool currency_first, std::size_t a, std::size_t e,
                                 std::size_t end) {
        const double penalty = currency_first ? 0 : amount_first_penalty;
        // The last character alone sends the amount to read_scaled; a scale letter further in is
        // left to fail the digit checks.
        if (is_scale_letter(chars[e - 1])) {
            read_scaled(entry, currency_first, a, e, end, penalty);
            return;
        }
        std::size_t point = a;
        while (point < e && chars[point] != U'.')
            ++point;
        const bool has_point = point < e;
        const std::size_t integer_end = point;
        if (integer_end == a)
            return;
        const bool has_comma = std::find(chars.begin() + static_cast<std::ptrdiff_t>(a),
                                         chars.begin() + static_cast<std::ptrdiff_t>(integer_end),
                                         U',') != chars.begin() + static_cast<std::ptrdiff_t>(integer_end);
        // A grouped amount that the shared integer parser accepts too is offered a second time,
        // slightly cheaper. The flag only adds that candidate; the reading and its text stay the
        // same.
        const bool twin = has_comma && ar_parse_integer(chars, a, integer_end, true).ok;
        const auto amount = parse_amount_integer(chars, a, integer_end);
        if (!amount)
            return;
        MoneyReading reading;
        reading.value = amount->value;
        reading.currency = entry.name();
        reading.currency_first = currency_first;
        reading.negative = negative;
        // Zeros after the point are dropped, so "5.00" is read as a whole 5. "5." is not, because
        // at least one digit must follow the point.
        const bool whole = !has_point || (point + 1 < e && std::all_of(chars.begin() + static_cast<std::ptrdiff_t>(point + 1),
                                                                      chars.begin() + static_cast<std::ptrdiff_t>(e),
                                                                      [](char32_t d) { return d == U'0'; }));
        const bool nonzero = holds_nonzero_digit(chars, a, integer_end);
        if (whole && nonzero) {
            // A single "1" after a major currency is spoken with the currency first and needs its
            // own token layout. "01" and abbreviated currencies keep the usual one.
            const bool lone_one = integer_end == a + 1 && chars[a] == U'1' && currency_first && entry.major;
            reading.kind = lone_one ? MoneyKind::lone_one : MoneyKind::whole;
            emit(reading, end, lone_one ? amount->score : amount->score + penalty, twin);
        }
        if (!has_point)
            return;
        const auto minor = parse_minor(chars, point + 1, e);
        if (!minor)
            return;
        reading.minor = *minor;
        // Minor units are looked up under the same key as the currency. Both forms must exist, or
        // the minor unit counts as unnamed.
        WordLookup singular = word_table_get(ar_minor_singular_table(), entry.key());
        WordLookup plural = word_table_get(ar_minor_plural_table(), entry.key());
        const WordTableEntry* singular_row = singular.next();
        const WordTableEntry* plural_row = plural.next();
        const bool named = singular_row != nullptr && plural_row != nullptr;
        // Arabic counts 2 to 10 with the plural and 1 or 11 and up with the singular: a minor of 5
        // takes the plural row, 50 the singular one.
        const std::string_view minor_name =
            !named ? std::string_view() : *minor >= 2 && *minor <= 10 ? plural_row->spoken : singular_row->spoken;
        const double minor_cost = ar_hundred_groups(*minor);
        if (nonzero && minor_integer_shape(chars, a, integer_end)) {
            if (named) {
                reading.kind = MoneyKind::with_minor;
                reading.minor_name = minor_name;
                emit(reading, end, amount->score + penalty + minor_cost, twin);
                reading.kind = MoneyKind::minor_unspoken;
                // The same amount again without the name of the minor unit, dearer by 0.0001.
                emit(reading, end, amount->score + penalty + minor_cost + unspoken_minor_cost, twin);
            } else if (currency_first) {
                reading.kind = MoneyKind::unnamed_minor;
                reading.currency_first = true;
                emit(reading, end, amount->score + minor_cost, twin);
            }
        } else if (integer_end == a + 1 && chars[a] == U'0' && named) {
            reading.kind = MoneyKind::minor_only;
            reading.value = 0;
            reading.minor_name = minor_name;
            emit(reading, end, penalty + minor_cost, twin);
        }
    };

    // The currency before the amount.
    for (const CurrencyEntry& entry : sorted_entries(leading)) {
        // The length is counted in characters, not in the bytes of the key, because a is an index
        // into chars.
        std::size_t a = p + to_code_points(entry.key()).size();
        if (a < chars.size() && chars[a] == U' ')
            ++a;
        if (a >= chars.size() || !is_ascii_digit(chars[a]))
            continue;
        // Each prefix of the amount is tried, and it ends the reading as well, hence e twice.
        for (std::size_t e = a + 1; e <= chars.size() && is_amount_char(chars[e - 1]); ++e)
            read_amount(entry, true, a, e, e);
    }
    if (!is_ascii_digit(c))
        return;
    // The amount before the currency.
    std::vector<CurrencyEntry> trailing;
    // First collects the currencies found after any possible end of the amount, directly or after
    // one space. Readings are emitted in a second pass, so that they come out currency by
    // currency.
    for (std::size_t e = p + 1; e <= chars.size() && is_amount_char(chars[e - 1]); ++e)
        for (std::size_t q = e; q <= e + 1 && q < chars.size(); ++q) {
            if (q == e + 1 && chars[e] != U' ')
                break;
            entries_at(chars, q, trailing);
        }
    for (const CurrencyEntry& entry : sorted_entries(std::move(trailing))) {
        const std::size_t key_length = to_code_points(entry.key()).size();
        // "5 USD" is read, but "5USD" is skipped if the key is in the main table. Symbols and
        // abbreviations may touch the number.
        const bool needs_space = entry.major && is_ascii_code(entry.key());
        for (std::size_t e = p + 1; e <= chars.size() && is_amount_char(chars[e - 1]); ++e)
            for (std::size_t q = e; q <= e + 1 && q < chars.size(); ++q) {
                if (q == e + 1 && chars[e] != U' ')
                    break;
                // The entry was found at some end of the amount, not necessarily at this one, so
                // the key is compared again.
                if ((needs_space && q == e) || !key_written_at(chars, q, entry.key()))
                    continue;
                read_amount(entry, false, p, e, q + key_length);
            }
    }
}

void push_field(std::string& text, std::string_view key, std::string_view value, bool spaces_as_nbsp)
{
    // Fields are separated by one space, except directly after an opening brace, which already
    // brings its own.
    if (!text.ends_with("{ "))
        text.push_back(' ');
    text.append(key).append(": \"");
    // Spaces inside names become U+00A0, so a value of several words stays one piece;
    // ar_verbalize_money turns them back.
    for (const char ch : value) {
        if (spaces_as_nbsp && ch == ' ')
            text += "\u00A0";
        else
            text.push_back(ch);
    }
    text.push_back('"');
}

// Capped, so that ar_number_words is not given more than largest_spoken_number.
std::string money_words(std::uint64_t n) { return ar_number_words(std::min(n, largest_spoken_number)); }

// The spoken amount of a reading with a scale letter.
std::string scaled_words(const MoneyReading& r)
{
    std::string words;
    if (r.kind == MoneyKind::scaled_decimal) {
        // "2.5M" becomes the words for 2, "and", the words for 5, "out of ten" and the word for
        // million; "2.05M" says "out of a hundred".
        words = money_words(r.value) + " و" + money_words(r.fraction) + (r.fraction_digits == 1 ? " من عشرة " : " من مئة ");
        words += scale_word(r.scale);
    } else if (!is_trillion(r.scale)) {
        words = money_words(r.value * scale_value(r.scale));
    } else if (r.value <= 2) {
        // One and two trillion are single words, the singular and the dual, with no number. From 3
        // to 10 the number takes the plural, above that the singular. Zero was refused in
        // read_scaled.
        words = r.value == 1 ? "تريليون" : "تريليونان";
    } else {
        words = money_words(r.value) + (r.value <= 10 ? " تريليونات" : " تريليون");
    }
    return words;
}

// The currency and the amount in the order they were written.
// Scaled amounts are written with no-break spaces.
void push_amount_and_currency(std::string& text, const MoneyReading& r, std::string_view amount, bool& preserve)
{
    const bool scaled = r.kind == MoneyKind::scaled || r.kind == MoneyKind::scaled_decimal;
    if (r.currency_first) {
        push_field(text, "currency_maj", r.currency, true);
        push_field(text, "integer_part", amount, scaled);
        // Leaves out the preserve_order flag, so the written order of the fields is not binding.
        // ar_verbalize_money does not accept these two fields with the currency in front.
        preserve = false;
    } else {
        push_field(text, "integer_part", amount, scaled);
        push_field(text, "currency_maj", r.currency, true);
    }
}

void push_cents(std::string& text, const MoneyReading& r, bool& preserve)
{
    // One cent puts the noun before the number and marks this with the feature that
    // ar_verbalize_money demands. Two uses the integer field, and from 3 on the amount goes into
    // the fields of the minor unit, plural up to 10.
    if (r.value == 1) {
        push_field(text, "currency_maj", "سنت", true);
        push_field(text, "integer_part", money_words(1), false);
        push_field(text, "morphosyntactic_features", "currency_first", false);
        preserve = false;
    } else if (r.value == 2) {
        push_field(text, "integer_part", money_words(2), false);
        push_field(text, "currency_maj", "سنت", true);
    } else {
        push_field(text, "fractional_part", money_words(r.value), false);
        push_field(text, "currency_min", r.value <= 10 ? "سنتات" : "سنتا", true);
    }
}

std::string money_token(const MoneyReading& r)
{
    // The order of the pushes matters: the sign comes first and the per-unit phrase after the
    // amounts, just as ar_verbalize_money reads them.
    std::string text = "money { ";
    if (r.negative)
        push_field(text, "negative", "true", false);
    const auto words = money_words;
    bool preserve = true;
    switch (r.kind) {
    case MoneyKind::scaled:
    case MoneyKind::scaled_decimal:
        push_amount_and_currency(text, r, scaled_words(r), preserve);
        break;
    case MoneyKind::cents:
        push_cents(text, r, preserve);
        break;
    case MoneyKind::whole:
        push_amount_and_currency(text, r, words(r.value), preserve);
        break;
    case MoneyKind::lone_one:
        push_field(text, "currency_maj", r.currency, true);
        push_field(text, "integer_part", words(1), false);
        push_field(text, "morphosyntactic_features", "currency_first", false);
        preserve = false;
        break;
    case MoneyKind::with_minor:
    case MoneyKind::minor_unspoken:
        // The currency goes between the two numbers wherever it was written, so preserve stays
        // set.
        push_field(text, "integer_part", words(r.value), false);
        push_field(text, "currency_maj", r.currency, true);
        push_field(text, "fractional_part", words(r.minor), false);
        if (r.kind == MoneyKind::with_minor)
            push_field(text, "currency_min", r.minor_name, true);
        break;
    case MoneyKind::minor_only:
        push_field(text, "fractional_part", words(r.minor), false);
        push_field(text, "currency_min", r.minor_name, true);
        break;
    case MoneyKind::unnamed_minor:
        push_field(text, "currency_maj", r.currency, true);
        push_field(text, "integer_part", words(r.value), false);
        push_field(text, "fractional_part", words(r.minor), false);
        // As with other amounts after their currency, the order stays open; spoken, the integer
        // part has to come first.
        preserve = false;
        break;
    }
    if (!r.per_unit.empty())
        push_field(text, "quantity", r.per_unit, true);
    if (preserve)
        text += " preserve_order: true";
    return text + " }";
}

// Every candidate at a start in the order of their kinds: each reading
// that ends at a word edge, its twin, then the same with a per-unit ending
// ("/kg") after it; visit(reading, end, weight).
template <class Visit>
void money_candidates(const CharSet& punctuation, std::span<const char32_t> chars, std::size_t start, Visit&& visit)
{
    enumerate_money(punctuation, chars, start, [&](const MoneyReading& reading, std::size_t end, double cost, bool twin) {
        const auto candidates = [&](const MoneyReading& r, std::size_t e) {
            // The twin gets a rank of its own but the same reading, so both render to the same
            // text.
            visit(r, e, weight_from_cost(1 + cost));
            if (twin)
                visit(r, e, weight_from_cost(1 + cost - twin_discount));
        };
        if (is_word_edge(punctuation, chars, end))
            candidates(reading, end);
        // The per-unit ending is tried even if the amount itself does not end at a word edge. One
        // space is allowed on either side of the slash, as in "5 USD / kg".
        std::size_t p = end < chars.size() && chars[end] == U' ' ? end + 1 : end;
        if (p >= chars.size() || chars[p] != U'/')
            return;
        p = p + 1 < chars.size() && chars[p + 1] == U' ' ? p + 2 : p + 1;
        for (const PerUnit& unit : per_units()) {
            const std::u32string_view written(unit.written.data(), unit.written.size());
            if (holds_at(chars, p, written) && is_word_edge(punctuation, chars, p + written.size())) {
                MoneyReading per = reading;
                // Changes a copy, because the same reading may be combined with further units. The
                // ending adds nothing to the cost.
                per.per_unit = unit.phrase;
                candidates(per, p + written.size());
            }
        }
    });
}

} // namespace

void ar_money_propose(const CharSet& punctuation, std::span<const char32_t> chars, std::size_t start,
                      std::vector<SpanCandidate>& out)
{
    // Numbers the candidates of this call from 0. The text stays empty until render is asked for
    // it.
    std::int32_t counter = 0;
    money_candidates(punctuation, chars, start, [&](const MoneyReading&, std::size_t end, std::int64_t weight) {
        out.push_back({std::string(), static_cast<std::uint32_t>(end), weight, counter++});
    });
}

void ar_money_render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate)
{
    std::int32_t counter = 0;
    // Needs the same text and start as the propose call, and the candidate's rank. The punctuation
    // is fetched here and must equal what propose was given, or different readings would pass the
    // word edge test and the numbers would shift.
    money_candidates(ar_span_matcher().members(), chars, start, [&](const MoneyReading& reading, std::size_t, std::int64_t) {
        // The text must be empty on entry, or nothing is written. The enumeration runs to its end
        // even after the match.
        if (counter++ == candidate.rank && candidate.text.empty())
            candidate.text = money_token(reading);
    });
}

const ArModule money_module{ar_money_propose, ar_money_render};

std::optional<std::string> ar_verbalize_money(const FieldList& fields)
{
    FieldCursor cursor{&fields};
    std::string spoken;
    const OptionalFieldValue negative = next_optional_string_field(cursor, "negative");
    if (negative.outcome == OptionalField::error)
        return std::nullopt;
    if (negative.outcome == OptionalField::present) {
        // A negative field must be "true" and cannot stand alone.
        if (negative.value != "true" || cursor.index == fields.size())
            return std::nullopt;
        spoken = "سالب ";
    }
    const auto key_at = [&](std::size_t i) { return i < fields.size() ? std::string_view(fields[i].key) : std::string_view(); };
    const std::string_view first = key_at(cursor.index);
    // The currency may come first only with the currency_first feature, as one unit or one cent is
    // written. Any other token has to arrive with a number in front.
    if (first == "currency_maj") {
        const auto currency = next_string_field(cursor, "currency_maj");
        const auto integer = next_string_field(cursor, "integer_part");
        const auto features = next_string_field(cursor, "morphosyntactic_features");
        if (!currency || !integer || !features || *features != "currency_first")
            return std::nullopt;
        spoken.append(*currency).append(" ").append(*integer);
    } else if (first == "integer_part") {
        const auto integer = next_string_field(cursor, "integer_part");
        const auto currency = next_string_field(cursor, "currency_maj");
        if (!integer || !currency)
            return std::nullopt;
        spoken.append(*integer).append(" ").append(*currency);
        // The minor amount is joined with "and"; its unit is optional here, because minor_unspoken
        // and unnamed_minor have none.
        if (key_at(cursor.index) == "fractional_part") {
            const auto fraction = next_string_field(cursor, "fractional_part");
            if (!fraction)
                return std::nullopt;
            spoken.append(" و").append(*fraction);
            if (key_at(cursor.index) == "currency_min") {
                const auto minor = next_string_field(cursor, "currency_min");
                if (!minor)
                    return std::nullopt;
                spoken.append(" ").append(*minor);
            }
        }
    } else if (first == "fractional_part") {
        const auto fraction = next_string_field(cursor, "fractional_part");
        const auto minor = next_string_field(cursor, "currency_min");
        if (!fraction || !minor)
            return std::nullopt;
        spoken.append(*fraction).append(" ").append(*minor);
    } else {
        return std::nullopt;
    }
    if (key_at(cursor.index) == "quantity") {
        const auto quantity = next_string_field(cursor, "quantity");
        if (!quantity)
            return std::nullopt;
        spoken.append(" ").append(*quantity);
    }
    // A field left over here means that the order did not fit, so nothing is spoken rather than a
    // part of the token.
    if (!only_order_fields_from(fields, cursor.index))
        return std::nullopt;
    return nbsp_to_space(spoken);
}

std::optional<std::string> ar_currency_name(std::string_view key)
{
    // The main table is asked first, so it wins when a key is in both; within a table the first
    // row found counts.
    for (const WordTable* table : {&ar_currency_table(), &ar_currency_abbreviation_table()}) {
        WordLookup lookup = word_table_get(*table, key);
        if (const WordTableEntry* entry = lookup.next())
            return entry->spoken;
    }
    return std::nullopt;
}

} // namespace tavro::normaliser::ar
