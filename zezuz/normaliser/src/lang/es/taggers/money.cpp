/*
 * Reads Spanish money amounts that begin at a given position, with the currency on either side of
 * the number, and writes them as "money { ... }" text. Both tagger methods go through scan_money,
 * whose Scan turns away starts with neither a digit nor a currency key, gathers currency matches
 * in a window, and tries whole, decimal and cents readings. They all meet in accept, which checks
 * where a reading ends and passes its weight, rank and data to the sink. The text is built by
 * money_text from a reading and the same characters, because a reading stores offsets rather than
 * digits.
 */
#include "lang/es/es_language.h"
#include "lang/common/span_white.h"
#include "lang/es/number_words.h"
#include "lang/es/tables.h"
#include "lang/es/taggers/decimal.h"
#include "lang/es/taggers/reader.h"
#include "lang/es/taggers/taggers.h"
#include "text/ascii_chars.h"
#include "text/table_index.h"

#include <functional>

namespace tavro::normaliser::es {
namespace {

// Added in accept to the weight of every reading, so the weights inside MoneyReading are relative
// to it.
constexpr std::int64_t money_weight = 1090000;
// Applied to cents readings in both word orders. With cents_without_unit, a cents reading that
// names no minor unit comes to 1090000 - 1000 + 100 = 1089100 plus its currency and plural
// weights.
constexpr std::int64_t cents_bonus = -1000;
constexpr std::int64_t cents_without_unit = 100;

enum MoneyRank : std::int32_t { whole = 0, decimal = 1, cents = 2 };

// One table row matched at the half-open range [start, end) of the text. The row is borrowed from
// the currency table, and the same start can carry several matches of different rows or lengths.
struct Currency {
    const WordTableEntry* row;
    std::size_t start;
    std::size_t end;
};

// The number part as a range of the text. Kind one is a lone "1", spoken "un" with a singular
// currency; none belongs to cents with a zero integer part, such as "0,50", where only the
// fraction is spoken.
struct Amount {
    enum class Kind { one, digits, decimal, none } kind = Kind::none;
    std::size_t from = 0;
    std::size_t to = 0;
    EsDecimalReading reading; // kind decimal
};

// The class decides the number of the currency name: one_comma takes the singular, the other two
// take the plural forms.
enum class DecimalClass { one_comma, comma, letter_ending };

struct ClassedDecimal {
    EsDecimalReading reading;
    DecimalClass kind;
};

// A reading with a comma in its class ("1," or another), and one that ends
// in a quantity word also as letter-ending; others are not amounts.
std::vector<ClassedDecimal> classed_decimals(Chars chars, std::size_t q)
{
    std::vector<ClassedDecimal> out;
    const EsDecimalReadings readings = es_decimal_readings(chars, q);
    // One reading can be pushed twice: text that starts with "1," and ends in a letter gives a
    // one_comma and a letter_ending entry, and so both a singular and a plural currency name.
    for (const EsDecimalReading& r : *readings) {
        const std::u32string_view text(chars.data() + q, r.end - q);
        if (text.starts_with(U"1,"))
            out.push_back({r, DecimalClass::one_comma});
        else if (text.find(U',') != std::u32string_view::npos)
            out.push_back({r, DecimalClass::comma});
        const char32_t last = text.back();
        if ((last >= 'a' && last <= 'z') || (last >= 'A' && last <= 'Z'))
            out.push_back({r, DecimalClass::letter_ending});
    }
    return out;
}

// A set fraction marks a cents reading and changes the layout in money_text. The major name is
// missing only when the integer part is zero, and the minor name when the cents are spoken without
// their unit.
struct MoneyReading {
    Amount amount;
    std::size_t end = 0;
    std::int64_t weight = 0;
    std::optional<std::string> major;
    std::optional<std::string> fraction;
    std::optional<std::string> minor;
    std::int32_t rank = whole;
    bool currency_first = false;
};

std::size_t digit_run_end(Chars chars, std::size_t i)
{
    while (es_digit_at(chars, i))
        ++i;
    return i;
}

bool currency_key_at(Chars chars, std::size_t pos)
{
    // The first-character index rules out most positions cheaply before the table walk starts; one
    // match is enough here, so the walk stops at once.
    if (pos >= chars.size() || !in_char_index(es_currency_first_chars(), chars[pos]))
        return false;
    PrefixWalk walk = word_table_prefix_walk(es_currencies(), chars, pos);
    return word_table_prefix_next(walk).has_value();
}

void currency_matches(Chars chars, std::size_t pos, std::vector<Currency>& out)
{
    if (pos >= chars.size() || !in_char_index(es_currency_first_chars(), chars[pos]))
        return;
    PrefixWalk walk = word_table_prefix_walk(es_currencies(), chars, pos);
    // Keeps all matching rows, not just the longest, so a short key and a longer one that begins
    // with it both become candidates.
    while (const auto match = word_table_prefix_next(walk))
        out.push_back({match->entry, pos, pos + match->consumed});
}

struct Plural {
    std::string name;
    std::int64_t weight;
};

// The plural forms of a currency name, masculine rows first.
std::vector<Plural> plurals(std::string_view name)
{
    std::vector<Plural> out;
    // A name found in neither table gives an empty list, and the callers that loop over it then
    // produce no plural reading at all.
    for (const WordTable* table : {&es_currencies_masculine(), &es_currencies_feminine()}) {
        WordLookup lookup = word_table_get(*table, name);
        while (const WordTableEntry* entry = lookup.next())
            out.push_back({entry->spoken, entry->weight});
    }
    return out;
}

// The minor units of a currency key, in row order.
std::vector<const WordTableEntry*> minor_units(std::string_view key)
{
    std::vector<const WordTableEntry*> out;
    WordLookup lookup = word_table_get(es_minor_currencies(), key);
    while (const WordTableEntry* entry = lookup.next())
        out.push_back(entry);
    return out;
}

std::optional<std::string> cents_words(unsigned value)
{
    // Zero has no words, so an amount like "12,00" gets no cents reading. The tens table is
    // indexed by the whole value: 5 reads entry 5 of the digit words, 50 reads entry 50 of the
    // tens table.
    if (value == 0 || value > 99)
        return std::nullopt;
    return value < 10 ? es_digit_words()[value] : es_tens_word_table()[value];
}

std::string amount_fields(Chars chars, const Amount& a)
{
    if (a.kind == Amount::Kind::one)
        return "integer_part: \"un\"";
    if (a.kind == Amount::Kind::decimal)
        return es_decimal_fields(a.reading, chars, a.from);
    // Both value() calls rely on the caller: an amount of kind digits is only made after
    // es_grouped_digits and es_cardinal_cost have succeeded on the same range. Kind none must not
    // reach this point.
    const auto digits = es_grouped_digits(chars.subspan(a.from, a.to - a.from));
    return "integer_part: \"" + es_cardinal_words(digits.value()).value().words + "\"";
}

std::string money_text(Chars chars, const MoneyReading& r)
{
    std::string out = "money { ";
    const std::string major = r.major ? "currency_maj: \"" + *r.major + "\"" : "";
    // Cents are written as amount, major, fraction, minor whichever side the currency stood on,
    // and preserve_order is added to that layout alone. Without a fraction, currency_first decides
    // whether the major name goes before or after the amount.
    if (r.fraction) {
        if (r.amount.kind != Amount::Kind::none)
            out += amount_fields(chars, r.amount) + " " + (r.major ? major + " " : "");
        out += "fractional_part: \"" + *r.fraction + "\"";
        if (r.minor)
            out += " currency_min: \"" + *r.minor + "\"";
        out += " preserve_order: true";
    } else if (r.currency_first) {
        out += (r.major ? major + " " : "") + amount_fields(chars, r.amount);
    } else {
        out += amount_fields(chars, r.amount) + (r.major ? " " + major : "");
    }
    return out + " }";
}

// Names the run of an amount's digits, spaces, commas and full stops.
struct AmountRun;

// One scan from a fixed start. All readings share that start and differ in their end, weight, rank
// and words.
struct Scan {
    Chars chars;
    std::size_t start;
    ReadingSink& sink;

    void accept(const MoneyReading& r)
    {
        // The character after the reading must be a boundary, or the text must end there;
        // otherwise a currency key that is merely the beginning of a longer word would be taken as
        // a currency.
        if (r.end <= start || (r.end < chars.size() && !es_is_boundary(chars[r.end])))
            return;
        es_emit_kept(sink, start, r.end, money_weight + r.weight, r.rank, r,
                     [&](const MoneyReading& kept) { return money_text(chars, kept); });
    }

    // The cents after a comma: "12,50" is fifty, "12,5" too, "12,05" five.
    void read_cents(std::size_t p, const MoneyReading& prefix, std::int64_t base,
                    const std::vector<const WordTableEntry*>& minors, bool without_unit,
                    const std::function<bool(std::size_t)>& boundary,
                    const std::function<void(MoneyReading)>& finish)
    {
        // Tries each prefix of the digits after the comma and leaves it to the boundary callback
        // to say which may end the fraction. In "12,50 €" the prefix "5" is refused because "0"
        // follows, and "50" is taken.
        for (std::size_t n = 1; p + n - 1 < chars.size() && is_ascii_digit(chars[p + n - 1]); ++n) {
            if (!boundary(p + n))
                continue;
            std::string digits;
            for (std::size_t i = p; i < p + n; ++i)
                digits += static_cast<char>(chars[i]);
            // Only trailing zeros go, since a leading zero carries the place: "50" becomes "5" and
            // counts as 50, "05" stays and counts as 5, "00" becomes empty and is skipped, "125"
            // keeps three digits and is skipped too. What passes is a value from 1 to 99.
            while (!digits.empty() && digits.back() == '0')
                digits.pop_back();
            if (digits.empty() || digits.size() > 2)
                continue;
            const unsigned value =
                digits.size() == 1 ? 10u * (digits[0] - '0') : 10u * (digits[0] - '0') + (digits[1] - '0');
            MoneyReading r = prefix;
            r.end = p + n;
            r.rank = cents;
            // Only "01" gives 1, because "1" and "10" both mean ten. It takes the minor unit's
            // singular name directly, while the other values go through the plural tables.
            if (value == 1) {
                for (const WordTableEntry* minor : minors) {
                    r.weight = base + minor->weight;
                    r.fraction = "un";
                    r.minor = minor->spoken;
                    finish(r);
                }
            } else if (const auto words = cents_words(value)) {
                for (const WordTableEntry* minor : minors)
                    for (const Plural& plural : plurals(minor->spoken)) {
                        r.weight = base + minor->weight + plural.weight;
                        r.fraction = *words;
                        r.minor = plural.name;
                        finish(r);
                    }
            }
            // Adds a reading that leaves the minor unit unsaid. The loops above reuse r, so its
            // weight and fraction are set again and the minor name is cleared.
            if (without_unit)
                if (const auto words = cents_words(value)) {
                    r.weight = base + cents_without_unit;
                    r.fraction = *words;
                    r.minor.reset();
                    finish(r);
                }
        }
    }

    void cents_readings(const WordTableEntry& currency, std::size_t q, const std::function<bool(std::size_t)>& boundary,
                        const std::function<void(MoneyReading)>& finish)
    {
        // The integer part must be a single run of digits that reaches the comma; anything else
        // between them ends the attempt.
        const std::size_t f = digit_run_end(chars, q);
        if (f == q || f >= chars.size() || chars[f] != ',')
            return;
        // Minor units are looked up by the written key of the currency, not by its spoken name.
        const auto minors = minor_units(currency.written);
        if (f == q + 1 && chars[q] == '1') {
            MoneyReading prefix;
            prefix.amount = {Amount::Kind::one, q, f, {}};
            prefix.major = currency.spoken;
            // The major name stays singular after "1", and its row weight becomes the base to
            // which the minor unit weights are added.
            read_cents(f + 1, prefix, currency.weight, minors, true, boundary, finish);
        } else if (!(f == q + 1 && chars[q] == '0')) {
            // Digits that cannot be read as a cardinal give no reading; this check is also what
            // amount_fields depends on later.
            const auto digits = es_grouped_digits(chars.subspan(q, f - q));
            if (digits && es_cardinal_cost(*digits))
                for (const Plural& plural : plurals(currency.spoken)) {
                    MoneyReading prefix;
                    prefix.amount = {Amount::Kind::digits, q, f, {}};
                    prefix.major = plural.name;
                    read_cents(f + 1, prefix, currency.weight + plural.weight, minors, true, boundary, finish);
                }
        }
        // For "0,50" only the cents are spoken: the prefix is empty, the base weight is 0, and the
        // unit may not be left out, since nothing would then name the currency. With a one-digit
        // integer part, q + 2 is the first digit after the comma.
        if (chars[q] == '0' && f == q + 1)
            read_cents(q + 2, MoneyReading{}, 0, minors, false, boundary, finish);
    }

    // A decimal amount: "1,5" names the currency in the singular.
    void decimal_readings(const ClassedDecimal& d, std::size_t q, const WordTableEntry& currency, std::size_t end,
                          bool currency_first)
    {
        // The end is passed separately from the decimal's own end, because with the amount first
        // the span runs on to the end of the currency.
        MoneyReading r;
        r.amount = {Amount::Kind::decimal, q, d.reading.end, d.reading};
        r.end = end;
        r.rank = decimal;
        r.currency_first = currency_first;
        if (d.kind == DecimalClass::one_comma) {
            r.weight = currency.weight + d.reading.weight;
            r.major = currency.spoken;
            accept(r);
            return;
        }
        for (const Plural& plural : plurals(currency.spoken)) {
            r.weight = currency.weight + plural.weight + d.reading.weight;
            r.major = plural.name;
            accept(r);
        }
    }

    void whole_numbers(std::size_t q, const std::function<void(std::size_t, std::int64_t)>& each)
    {
        es_cardinal_span_ends(chars, q, [&](std::size_t m) {
            // A lone "1" is left out because both callers read it themselves as "un" with the
            // singular name; here it would get a plural.
            if (m == q + 1 && chars[q] == '1')
                return;
            const auto digits = es_grouped_digits(chars.subspan(q, m - q));
            if (const auto delta = digits ? es_cardinal_cost(*digits) : std::nullopt)
                each(m, *delta);
        });
    }

    void currency_first(const std::vector<Currency>& matches)
    {
        // Each currency written at the start and followed by a digit, with
        // where its amount starts.
        const auto leading = [&](const std::function<void(const Currency&, std::size_t)>& each) {
            for (const Currency& c : matches) {
                if (c.start != start)
                    continue;
                // Spaces between the currency and the number are allowed, so "€12" and "€ 12"
                // reach the same code.
                const std::size_t q = es_skip_space(chars, c.end);
                if (es_digit_at(chars, q))
                    each(c, q);
            }
        };
        leading([&](const Currency& c, std::size_t q) {
            if (chars[q] == '1' && !es_digit_at(chars, q + 1)) {
                MoneyReading r;
                r.amount = {Amount::Kind::one, q, q + 1, {}};
                r.end = q + 1;
                r.weight = c.row->weight;
                r.major = c.row->spoken;
                r.currency_first = true;
                accept(r);
            }
            whole_numbers(q, [&](std::size_t m, std::int64_t delta) {
                for (const Plural& plural : plurals(c.row->spoken)) {
                    MoneyReading r;
                    r.amount = {Amount::Kind::digits, q, m, {}};
                    r.end = m;
                    r.weight = c.row->weight + plural.weight + delta;
                    r.major = plural.name;
                    r.currency_first = true;
                    accept(r);
                }
            });
            // All classes are used here, including letter_ending, unlike in amount_first.
            for (const ClassedDecimal& d : classed_decimals(chars, q))
                decimal_readings(d, q, *c.row, d.reading.end, true);
        });
        // A second pass, so the cents readings are emitted after the whole and decimal readings of
        // all leading currencies.
        leading([&](const Currency& c, std::size_t q) {
            cents_readings(
                *c.row, q, [&](std::size_t p) { return p == chars.size() || es_is_boundary(chars[p]); },
                [&](MoneyReading r) {
                    r.weight += cents_bonus;
                    r.currency_first = true;
                    accept(r);
                });
        });
    }

    void amount_first(const std::vector<Currency>& matches)
    {
        // Picks the matches that start at p or within the spaces after it, so for "12 €" and p = 2
        // a currency starting at 2 or 3 qualifies.
        const auto following = [&](std::size_t p, const std::function<void(const Currency&)>& each) {
            const std::size_t last = es_skip_space(chars, p);
            for (const Currency& c : matches)
                if (c.start >= p && c.start <= last)
                    each(c);
        };
        if (chars[start] == '1' && !es_digit_at(chars, start + 1))
            following(start + 1, [&](const Currency& c) {
                MoneyReading r;
                r.amount = {Amount::Kind::one, start, start + 1, {}};
                r.end = c.end;
                r.weight = c.row->weight;
                r.major = c.row->spoken;
                accept(r);
            });
        whole_numbers(start, [&](std::size_t m, std::int64_t delta) {
            following(m, [&](const Currency& c) {
                for (const Plural& plural : plurals(c.row->spoken)) {
                    MoneyReading r;
                    r.amount = {Amount::Kind::digits, start, m, {}};
                    r.end = c.end;
                    r.weight = c.row->weight + plural.weight + delta;
                    r.major = plural.name;
                    accept(r);
                }
            });
        });
        // Letter-ending entries are skipped, but a reading that also has a comma still comes
        // through under its comma class.
        for (const ClassedDecimal& d : classed_decimals(chars, start))
            if (d.kind != DecimalClass::letter_ending)
                following(d.reading.end, [&](const Currency& m) { decimal_readings(d, start, *m.row, m.end, false); });
        const std::size_t c = digit_run_end(chars, start);
        if (c >= chars.size() || chars[c] != ',')
            return;
        // A currency for cents must start after at least one fractional digit and no later than
        // the end of the following spaces. In "12,50 €" the comma is at 2 and the currency at 6,
        // which lies within 4 to 6.
        const std::size_t e = std::min(es_skip_space(chars, digit_run_end(chars, c + 1)), chars.size());
        std::vector<Currency> collected;
        for (const Currency& m : matches)
            if (m.start >= c + 2 && m.start <= e)
                collected.push_back(m);
        std::vector<std::string_view> done_keys;
        for (const Currency& first : collected) {
            const std::string_view key = first.row->written;
            // Several rows can share a written key, so each key is worked through once, with the
            // words of its first match; the other matches with that key only supply end positions.
            if (std::find(done_keys.begin(), done_keys.end(), key) != done_keys.end())
                continue;
            done_keys.push_back(key);
            const auto with_key_from = [&](std::size_t p, const std::function<void(const Currency&)>& each) {
                const std::size_t last = es_skip_space(chars, p);
                for (const Currency& m : collected)
                    if (m.row->written == key && m.start >= p && m.start <= last)
                        each(m);
            };
            cents_readings(
                *first.row, start,
                [&](std::size_t p) {
                    // The fraction may stop at p only if this currency follows there, which
                    // replaces the plain boundary test used when the currency comes first.
                    bool any = false;
                    with_key_from(p, [&](const Currency&) { any = true; });
                    return any;
                },
                [&](const MoneyReading& r) {
                    // The cents reading ends at its last digit, so a copy is extended over the
                    // currency for each match that follows; accept then checks the boundary after
                    // the currency.
                    with_key_from(r.end, [&](const Currency& m) {
                        MoneyReading copy = r;
                        copy.end = m.end;
                        copy.weight += cents_bonus;
                        accept(copy);
                    });
                });
        }
    }

    void run()
    {
        if (start >= chars.size())
            return;
        const bool key_here = currency_key_at(chars, start);
        const bool digit_here = is_ascii_digit(chars[start]);
        if (!digit_here && !key_here)
            return;
        // The end of the longest quantity word at i, or i.
        const auto longest_quantity = [&](std::size_t i) {
            std::size_t end = i;
            if (i < chars.size()) {
                PrefixWalk walk = word_table_prefix_walk(es_quantities(), chars, i);
                // The last match is kept as the longest, which relies on the walk giving longer
                // matches later. The currency walk further down relies on the same order.
                while (const auto match = word_table_prefix_next(walk))
                    end = i + match->consumed;
            }
            return end;
        };
        const auto space_end = [&](std::size_t i) { return es_skip_space(chars, i); };
        const auto numeric = [&](std::size_t i) {
            return es_run_end<AmountRun>(chars, i, [&](std::size_t p) {
                return is_ascii_digit(chars[p]) || is_span_white(chars[p]) || chars[p] == ',' || chars[p] == '.';
            });
        };
        // An early exit for plain numbers, before the window is built. For "12 millones €" the run
        // stops at 3, the quantity word ends at 11, and the currency is looked for at 12.
        if (digit_here && !key_here) {
            // No currency key starts with a digit, a space, "," or ".", so
            // only the first character after the number can start one.
            std::size_t p = numeric(start);
            if (const std::size_t q = longest_quantity(p); q != p)
                p = space_end(q);
            p = std::min(p, chars.size() - 1);
            if (!currency_key_at(chars, p))
                return;
        }
        std::size_t w = start;
        {
            PrefixWalk walk = word_table_prefix_walk(es_currencies(), chars, start);
            while (const auto match = word_table_prefix_next(walk))
                w = start + match->consumed;
        }
        // The window starts after a leading currency, if there is one, and covers the number, then
        // alternates quantity words and further number characters until no quantity word follows.
        // Each round moves window_end forward, so the loop ends.
        std::size_t window_end = numeric(w);
        if (window_end != w)
            for (std::size_t q = longest_quantity(window_end); q != window_end; q = longest_quantity(window_end))
                window_end = numeric(q);
        window_end = std::min(window_end, chars.size());
        std::vector<Currency> matches;
        // The upper bound is inclusive because a currency after the amount starts exactly at
        // window_end: in "12 €" the number run ends at 3, where the currency begins.
        for (std::size_t i = start; i <= window_end; ++i)
            currency_matches(chars, i, matches);
        // A digit at the start decides the word order, even if a currency key also matches there.
        if (digit_here)
            amount_first(matches);
        else
            currency_first(matches);
    }
};

void scan_money(Chars chars, std::size_t start, ReadingSink& sink)
{
    Scan{chars, start, sink}.run();
}

} // namespace

void EsMoneyTagger::propose(Chars chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    es_propose_with(scan_money, chars, pos, out);
}

void EsMoneyTagger::render(Chars chars, std::size_t start, SpanCandidate& candidate) const
{
    // Runs the same scan as propose, so a change to the readings affects both. MoneyReading here
    // must stay the type that accept passes to es_emit_kept, and money_text needs the same
    // characters, as the offsets point into them.
    es_render_kept<MoneyReading>(
        scan_money, [&](const MoneyReading& kept) { return money_text(chars, kept); }, chars, start, candidate);
}

} // namespace tavro::normaliser::es
