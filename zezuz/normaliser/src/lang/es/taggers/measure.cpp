/*
 * Reads numbers with units, number and letter codes such as "3x" or "B-52", and short equations.
 * es_scan_measures first asks passes_measure_gate, which looks ahead cheaply, then lets six
 * collectors append to one list of readings, and at last emits them with the common weight. The
 * number words come from the decimal and fraction readers or from cardinals, and unit_phrases
 * supplies the units. Equations are built from operands that math_chains extends step by step.
 */
#include "built_once.h"
#include "lang/common/span_white.h"
#include "lang/es/es_language.h"
#include "lang/es/number_forms.h"
#include "lang/es/number_words.h"
#include "lang/es/tables.h"
#include "lang/es/taggers/decimal.h"
#include "lang/es/taggers/fraction.h"
#include "lang/es/taggers/reader.h"
#include "lang/es/taggers/taggers.h"
#include "text/ascii_chars.h"
#include "text/table_index.h"

#include <algorithm>

namespace tavro::normaliser::es {
namespace {

constexpr std::int64_t measure_weight = 1080000;
// Added once for each operand read as "uno". Two of them bring an equation to 1080000 - 2000000 =
// -920000 before the other weights, so the sums must stay signed.
constexpr std::int64_t full_uno_bonus = -1000000;

// Readings with a fraction do not use these names: fraction_with_unit computes ranks 50 to 55,
// which must stay clear of the values here.
enum MeasureRank : std::int32_t {
    decimal_unit = 0,
    cardinal_unit = 1,
    cardinal_letters = 2,
    letters_cardinal = 3,
    decimal_letters = 4,
    decimal_times = 6,
    cardinal_times = 7,
    letters_decimal = 8,
    equation = 9,
};

// A stretch of output text with the position where its source ends and its weight so far.
struct Piece {
    std::string text;
    std::size_t end;
    std::int64_t weight;
};

// Checks the position first, so callers may pass one at or past the end of the text.
bool has_prefix(const WordTable& table, Chars chars, std::size_t pos)
{
    if (pos >= chars.size())
        return false;
    PrefixWalk walk = word_table_prefix_walk(table, chars, pos);
    return word_table_prefix_next(walk).has_value();
}

// Calls each for every entry that matches at pos, shorter and longer ones alike, with the end as a
// position in the whole text.
template <class Each>
void prefixes(const WordTable& table, Chars chars, std::size_t pos, Each&& each)
{
    if (pos >= chars.size())
        return;
    PrefixWalk walk = word_table_prefix_walk(table, chars, pos);
    while (const auto match = word_table_prefix_next(walk))
        each(*match->entry, pos + match->consumed);
}

// The characters that can begin something unit_starts or unit_or_operator_starts accepts. Both
// reject any other character before they look into a table, so a missing one would hide its units
// or words.
const std::vector<char32_t>& start_chars()
{
    static const BuiltOnce<std::vector<char32_t>> chars(+[] {
        std::vector<char32_t> out{'x', 'X', '-', '=', '/'};
        for (const WordTable* table : {&es_measure_units(), &es_measure_rate_units(), &es_math_operators()}) {
            const auto firsts = first_char_index(*table);
            out.insert(out.end(), firsts.begin(), firsts.end());
        }
        // Must cover the first letters of the words in quantity_starts; a word added there with
        // another initial would not be found without its letter here.
        for (const char32_t c : {U'm', U'b', U't'}) // millón, billón, trillón and their plurals
            out.push_back(c);
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
        return out;
    });
    return chars.get();
}

// Accepts the same three beginnings that unit_phrases reads: a unit, a rate unit, or "/" directly
// followed by a unit.
bool unit_starts(Chars chars, std::size_t p)
{
    if (p >= chars.size() || !in_char_index(start_chars(), chars[p]))
        return false;
    return has_prefix(es_measure_units(), chars, p) || has_prefix(es_measure_rate_units(), chars, p) ||
           (chars[p] == '/' && has_prefix(es_measure_units(), chars, p + 1));
}

// Matches the exact lower-case spelling and does not look at what follows the word.
bool quantity_starts(Chars chars, std::size_t p)
{
    for (const std::u32string_view word : {U"millón", U"millones", U"billón", U"billones", U"trillón", U"trillones"})
        if (p + word.size() <= chars.size() && std::u32string_view(chars.data() + p, word.size()) == word)
            return true;
    return false;
}

// Wider than unit_starts: it also lets through operators, "x" codes, hyphens, the equals sign and
// quantity words, as the gate has to serve all the collectors.
bool unit_or_operator_starts(Chars chars, std::size_t p)
{
    if (p >= chars.size() || !in_char_index(start_chars(), chars[p]))
        return false;
    const char32_t c = chars[p];
    if (c == '=' || c == 'X' || c == 'x' || c == '-')
        return true;
    return has_prefix(es_measure_units(), chars, p) || has_prefix(es_measure_rate_units(), chars, p) ||
           has_prefix(es_math_operators(), chars, p) || quantity_starts(chars, p);
}

// Returns p itself where no white space stands, so loops up to and including the result try at
// least one position.
std::size_t space_run_end(Chars chars, std::size_t p)
{
    while (p < chars.size() && is_span_white(chars[p]))
        ++p;
    return p;
}

// Joins a phrase of several words with no-break spaces, so it holds no ordinary space. Working
// byte by byte is fine, as no part of a longer UTF-8 character equals a space.
std::string no_break(std::string text)
{
    std::string out;
    for (const char c : text)
        out += c == ' ' ? std::string("\u00A0") : std::string(1, c);
    return out;
}

// Looks in both gender tables. A unit found in neither gives no forms, and so no plural reading;
// the end is left at 0 for the caller to supply.
std::vector<Piece> plural_forms(const std::string& spoken)
{
    std::vector<Piece> out;
    for (const WordTable* table : {&es_units_feminine(), &es_units_masculine()}) {
        WordLookup lookup = word_table_get(*table, spoken);
        while (const WordTableEntry* entry = lookup.next())
            out.push_back({entry->spoken, 0, entry->weight});
    }
    return out;
}

// Reads "/" and a unit as "por" and the unit. The unit stays singular whatever the number is.
std::vector<Piece> per_unit(Chars chars, std::size_t p)
{
    std::vector<Piece> out;
    if (p >= chars.size() || chars[p] != '/')
        return out;
    prefixes(es_measure_units(), chars, p + 1, [&](const WordTableEntry& unit, std::size_t end) {
        out.push_back({no_break("por " + unit.spoken), end, unit.weight});
    });
    return out;
}

// The unit phrases at p as "units" fields; special_mode 1 takes the special
// units in the plural, 2 leaves out per-units and special units.
std::vector<Piece> unit_phrases(Chars chars, std::size_t p, bool plural, int special_mode)
{
    // Kept apart from the result because the per-unit step below loops over it while the result
    // grows.
    std::vector<Piece> first;
    prefixes(es_measure_units(), chars, p, [&](const WordTableEntry& unit, std::size_t end) {
        if (plural)
            for (const Piece& form : plural_forms(unit.spoken))
                first.push_back({no_break(form.text), end, form.weight + unit.weight});
        else
            first.push_back({no_break(unit.spoken), end, unit.weight});
    });
    std::vector<Piece> out = first;
    if (special_mode != 2) {
        // A unit, "/" and a second unit: the first follows the plural flag, the second comes
        // singular from per_unit. The weights of both add up.
        for (const Piece& u : first)
            for (const Piece& w : per_unit(chars, u.end))
                out.push_back({u.text + "\u00A0" + w.text, w.end, u.weight + w.weight});
        // Also allows "/" and a unit straight after the number, with no unit in front.
        for (Piece& w : per_unit(chars, p))
            out.push_back(std::move(w));
        prefixes(es_measure_rate_units(), chars, p, [&](const WordTableEntry& unit, std::size_t end) {
            if (special_mode == 1)
                for (const Piece& form : plural_forms(unit.spoken))
                    out.push_back({no_break(form.text), end, form.weight + unit.weight});
            else
                out.push_back({no_break(unit.spoken), end, unit.weight});
        });
    }
    // The field name and quotes come last, since the combinations above join the bare texts.
    for (Piece& piece : out)
        piece.text = "units: \"" + piece.text + "\"";
    return out;
}

struct CardinalReading {
    std::size_t end;
    std::string words;
    std::int64_t weight;
};

// Leaves out the ends whose grouping is not accepted or whose number has no words, so the list may
// be empty.
std::vector<CardinalReading> cardinals(Chars chars, std::size_t s)
{
    std::vector<CardinalReading> out;
    es_cardinal_span_ends(chars, s, [&](std::size_t e) {
        const auto digits = es_grouped_digits(chars.subspan(s, e - s));
        if (const auto words = digits ? es_cardinal_words(*digits) : std::nullopt)
            out.push_back({e, words->words, words->adjustment});
    });
    return out;
}

// An operand is a whole number or one ASCII letter. For 1 both "uno" and "un" are returned, the
// first with the bonus.
std::vector<Piece> math_operands(Chars chars, std::size_t p)
{
    std::vector<Piece> out;
    if (p >= chars.size())
        return out;
    if (is_ascii_digit(chars[p])) {
        for (const CardinalReading& n : cardinals(chars, p)) {
            if (n.words == "un")
                out.push_back({"uno", n.end, n.weight + full_uno_bonus});
            out.push_back({n.words, n.end, n.weight});
        }
    } else if (is_ascii_letter(chars[p])) {
        out.push_back({std::string(1, static_cast<char>(chars[p])), p + 1, 0});
    }
    return out;
}

// The positions p and, after an ordinary space, p + 1. Either may be the end of the text, so
// callers check before reading there.
std::vector<std::size_t> with_one_space(Chars chars, std::size_t p)
{
    std::vector<std::size_t> out{p};
    if (p < chars.size() && chars[p] == ' ')
        out.push_back(p + 1);
    return out;
}

// Each pass adds one operator and one operand to the chains of the pass before. With "+" as an
// operator, "2+3+4" gives "2+3", then "2+3+4", then an empty pass that ends the loop. The starting
// operands are not returned themselves, so a result holds at least one operator. The loop ends
// because each operand moves the end forward.
std::vector<Piece> math_chains(Chars chars, std::vector<Piece> partials)
{
    std::vector<Piece> out;
    while (!partials.empty()) {
        std::vector<Piece> pass;
        for (const Piece& partial : partials)
            for (const std::size_t o : with_one_space(chars, partial.end))
                prefixes(es_math_operators(), chars, o, [&](const WordTableEntry& op, std::size_t o2) {
                    for (const std::size_t a : with_one_space(chars, o2))
                        for (const Piece& operand : math_operands(chars, a))
                            pass.push_back({partial.text + " " + op.spoken + " " + operand.text, operand.end,
                                            partial.weight + op.weight + operand.weight});
                });
        out.insert(out.end(), pass.begin(), pass.end());
        partials = std::move(pass);
    }
    return out;
}

bool in_number_run(char32_t c)
{
    return is_ascii_digit(c) || c == ' ' || c == ',' || c == '.' || c == '/' || c == 0x00A0;
}

// Name the run after a number's first character, and its part before a
// slash where a unit starts.
struct NumberRun;
struct NumberRunBeforeUnit;

// A quick test before the collectors run; passing it does not mean a reading exists. start must
// lie inside the text.
bool passes_measure_gate(Chars chars, std::size_t start)
{
    const char32_t ch = chars[start];
    if (is_ascii_digit(ch) || ch == '-') {
        const std::size_t r = es_run_end<NumberRun>(chars, start + 1, [&](std::size_t p) { return in_number_run(chars[p]); });
        // Inside the run only "/" can start a unit or an operator.
        const std::size_t unit = es_run_end<NumberRunBeforeUnit>(chars, start + 1, [&](std::size_t p) {
            return in_number_run(chars[p]) && !(chars[p] == '/' && unit_or_operator_starts(chars, p));
        });
        // The second run is the first one cut short at a slash that begins a unit or operator, so
        // a smaller end means such a slash was met. Otherwise the unit has to begin where the run
        // stops: in "5 km" that is the "k".
        return unit < r || unit_or_operator_starts(chars, r);
    }
    if (has_prefix(es_vulgar_fractions(), chars, start))
        return true;
    if (!is_ascii_letter(ch))
        return false;
    // Letters and then a hyphen may start a code such as "B-52". Without the hyphen only a single
    // letter can go on, as the left operand of an equation, with at most one space before the
    // operator or equals sign.
    std::size_t q = start;
    while (q < chars.size() && is_ascii_letter(chars[q]))
        ++q;
    if (q == chars.size())
        return false;
    if (chars[q] == '-')
        return true;
    if (q != start + 1)
        return false;
    if (chars[q] == ' ')
        ++q;
    return q < chars.size() && (chars[q] == '=' || has_prefix(es_math_operators(), chars, q));
}

// Holds the text inside "measure { }". rank is a plain integer because it takes both the named
// ranks and the computed ones for fractions.
struct Reading {
    std::string text;
    std::size_t end;
    std::int64_t weight;
    std::int32_t rank;
};

void decimal_with_unit(Chars chars, std::size_t start, std::vector<Reading>& out)
{
    const bool negative = chars[start] == '-';
    const std::size_t s = start + (negative ? 1 : 0);
    if (s >= chars.size() || !is_ascii_digit(chars[s]))
        return;
    const std::string sign = negative ? "negative: \"true\" " : "";
    const EsDecimalReadings readings = es_decimal_readings(chars, s);
    for (const EsDecimalReading& d : *readings) {
        // Looks for a unit before the number is put into words, so readings without one cost
        // little.
        bool any_unit = false;
        for (std::size_t p = d.end; p <= space_run_end(chars, d.end) && !any_unit; ++p)
            any_unit = unit_starts(chars, p);
        if (!any_unit)
            continue;
        const std::string number = "decimal { " + sign + es_decimal_fields(d, chars, s) + " preserve_order: true } ";
        for (const std::size_t p : {d.end, d.end + 1}) {
            if (p != d.end && !(d.end < chars.size() && chars[d.end] == ' '))
                continue;
            // A decimal takes plural units, also "1,5", and rate units in the plural as well.
            for (const Piece& phrase : unit_phrases(chars, p, true, 1))
                out.push_back({number + phrase.text, phrase.end, phrase.weight + d.weight, decimal_unit});
        }
    }
}

struct FractionRun;
struct FractionRunBeforeUnit;

// Compares two runs first, which spares the full fraction search where no unit can follow. A start
// on a letter that is no fraction sign gives a first run of length zero and returns at once.
void fraction_with_unit(Chars chars, std::size_t start, std::vector<Reading>& out)
{
    const std::size_t r = es_run_end<FractionRun>(chars, start, [&](std::size_t p) {
        return is_ascii_digit(chars[p]) || chars[p] == ' ' || chars[p] == '-' || chars[p] == '.' || chars[p] == '/' ||
               has_prefix(es_vulgar_fractions(), chars, p);
    });
    // A unit starts after start and no later than r.
    const std::size_t before_unit =
        es_run_end<FractionRunBeforeUnit>(chars, start, [&](std::size_t p) { return !unit_starts(chars, p + 1); });
    if (before_unit >= r)
        return;
    for (const EsFractionSpan& f : es_fraction_spans(chars, start)) {
        const std::size_t last = space_run_end(chars, f.end);
        bool unit_follows = false;
        for (std::size_t p = f.end; p <= last && !unit_follows; ++p)
            unit_follows = unit_starts(chars, p);
        if (!unit_follows)
            continue;
        const std::string number = "fraction { " + f.fields + " } ";
        for (std::size_t p = f.end; p <= last; ++p) {
            // Each place is read twice, first with singular units, then with plural ones but
            // without per-units and rate units. The ranks keep them apart: a plain denominator,
            // rank 2, gives 54 and 55.
            for (const Piece& phrase : unit_phrases(chars, p, false, 0))
                out.push_back({number + phrase.text, phrase.end, phrase.weight + f.weight, 2 * f.rank + 50});
            for (const Piece& phrase : unit_phrases(chars, p, true, 2))
                out.push_back({number + phrase.text, phrase.end, phrase.weight + f.weight, 2 * f.rank + 51});
        }
    }
}

void cardinal_with_unit(Chars chars, std::size_t start, std::vector<Reading>& out)
{
    const bool negative = chars[start] == '-';
    const std::size_t s = start + (negative ? 1 : 0);
    const std::vector<CardinalReading> numbers = cardinals(chars, s);
    // One test over all the number's possible ends, so no text is built when none of them has a
    // unit after it.
    const bool any_unit = std::any_of(numbers.begin(), numbers.end(), [&](const CardinalReading& n) {
        for (std::size_t p = n.end; p <= space_run_end(chars, n.end); ++p)
            if (unit_starts(chars, p))
                return true;
        return false;
    });
    if (!any_unit)
        return;
    const std::string sign = negative ? "negative: \"true\" " : "";
    for (const CardinalReading& n : numbers) {
        // Only the single digit 1 takes singular units, so "1 km" and "-1 km" do, while 0 and 21
        // take the plural. The test starts after the sign.
        const bool one = chars[s] == '1' && n.end == s + 1;
        for (std::size_t p = n.end; p <= space_run_end(chars, n.end); ++p)
            for (const Piece& phrase : unit_phrases(chars, p, !one, one ? 0 : 1))
                out.push_back({"cardinal { " + sign + "integer: \"" + n.words + "\" } " + phrase.text, phrase.end,
                               phrase.weight + n.weight, cardinal_unit});
    }
}

// A number directly followed by "x" or "X" (3x), or by "-" and letters
// (3-D): the letter or the letters are its unit, as written.
void number_code(const std::string& number, Chars chars, std::size_t end, std::int64_t weight, MeasureRank times,
                 MeasureRank letters_rank, std::vector<Reading>& out)
{
    if (end >= chars.size())
        return;
    const char32_t c = chars[end];
    const std::string head = number + " units: \"";
    if (c == 'x' || c == 'X') {
        out.push_back({head + static_cast<char>(c) + "\"", end + 1, weight, times});
    } else if (c == '-') {
        std::string letters;
        // Each further letter gives its own reading: "3-DVD" offers "D", "DV" and "DVD" as the
        // unit.
        for (std::size_t k = end + 1; k < chars.size() && is_ascii_letter(chars[k]); ++k) {
            letters += static_cast<char>(chars[k]);
            out.push_back({head + letters + "\"", k + 1, weight, letters_rank});
        }
    }
}

// Has no sign handling: the start must be a digit. The cardinal takes its full form here, so "1x"
// reads "uno", whereas cardinal_with_unit keeps "un" before the unit.
void number_forms(Chars chars, std::size_t start, std::vector<Reading>& out)
{
    if (!is_ascii_digit(chars[start]))
        return;
    for (const CardinalReading& n : cardinals(chars, start))
        number_code("cardinal { integer: \"" + es_full_uno(n.words) + "\" }", chars, n.end, n.weight, cardinal_times,
                    cardinal_letters, out);
    const EsDecimalReadings decimals = es_decimal_readings(chars, start);
    for (const EsDecimalReading& d : *decimals)
        number_code("decimal { " + es_decimal_fields(d, chars, start) + " }", chars, d.end, d.weight, decimal_times,
                    decimal_letters, out);
}

void letters_then_number(Chars chars, std::size_t start, std::vector<Reading>& out)
{
    std::size_t p = start;
    while (p < chars.size() && is_ascii_letter(chars[p]))
        ++p;
    // Needs at least one letter, then a hyphen and a digit right after it; the bound on p + 1
    // covers both reads.
    if (p == start || p + 1 >= chars.size() || chars[p] != '-' || !is_ascii_digit(chars[p + 1]))
        return;
    std::string letters;
    for (std::size_t i = start; i < p; ++i)
        letters += static_cast<char>(chars[i]);
    // The units stand before the number, as in the text, and preserve_order is set to keep them
    // so.
    for (const CardinalReading& n : cardinals(chars, p + 1))
        out.push_back({"units: \"" + letters + "\" cardinal { integer: \"" + n.words + "\" } preserve_order: true", n.end,
                       n.weight, letters_cardinal});
    const EsDecimalReadings decimals = es_decimal_readings(chars, p + 1);
    for (const EsDecimalReading& d : *decimals)
        out.push_back({"units: \"" + letters + "\" decimal { " + es_decimal_fields(d, chars, p + 1) +
                           " } preserve_order: true",
                       d.end, d.weight, letters_decimal});
}

struct EquationRun;

// Looks for an equals sign that can be reached over letters, digits, spaces, points and operators,
// before any chain is built. The sign itself is tested first so that it stops the run even if an
// operator matches there.
bool equation_ahead(Chars chars, std::size_t start)
{
    const std::size_t end = es_run_end<EquationRun>(chars, start, [&](std::size_t p) {
        const char32_t c = chars[p];
        return c != '=' && (is_ascii_letter(c) || is_ascii_digit(c) || c == ' ' || c == '.' ||
                            has_prefix(es_math_operators(), chars, p));
    });
    return end < chars.size() && chars[end] == '=';
}

// Reads two shapes: a chain equal to one operand ("2+3=5") and one operand equal to a chain
// ("5=2+3"). One side must hold an operator, so "x=5" gives nothing.
void equations(Chars chars, std::size_t start, std::vector<Reading>& out)
{
    if (!equation_ahead(chars, start))
        return;
    const std::vector<Piece> operands = math_operands(chars, start);
    std::vector<Piece> items;
    for (const Piece& chain : math_chains(chars, operands))
        for (const std::size_t p : with_one_space(chars, chain.end)) {
            if (p >= chars.size() || chars[p] != '=')
                continue;
            for (const std::size_t q : with_one_space(chars, p + 1))
                for (const Piece& right : math_operands(chars, q))
                    items.push_back({chain.text + " es igual a " + right.text, right.end, chain.weight + right.weight});
        }
    for (const Piece& left : operands)
        for (const std::size_t p : with_one_space(chars, left.end)) {
            if (p >= chars.size() || chars[p] != '=')
                continue;
            std::vector<Piece> rights = math_operands(chars, p + 1);
            // The left side is put in front before the chain grows, so math_chains carries the
            // whole equation along and adds to its weight.
            for (Piece& right : rights) {
                right.text = left.text + " es igual a " + right.text;
                right.weight += left.weight;
            }
            for (Piece& chain : math_chains(chars, rights))
                items.push_back(std::move(chain));
        }
    for (const Piece& item : items)
        out.push_back({"units: \"math\" cardinal { integer: \"" + item.text + "\" } preserve_order: true", item.end,
                       item.weight, equation});
}

} // namespace

// The collectors only append, and each checks by itself whether it applies, so one start may yield
// readings from several. start must lie inside the text, as the gate reads it at once.
void es_scan_measures(Chars chars, std::size_t start, ReadingSink& sink)
{
    if (!passes_measure_gate(chars, start))
        return;
    std::vector<Reading> readings;
    decimal_with_unit(chars, start, readings);
    cardinal_with_unit(chars, start, readings);
    number_forms(chars, start, readings);
    letters_then_number(chars, start, readings);
    fraction_with_unit(chars, start, readings);
    equations(chars, start, readings);
    for (const Reading& r : readings)
        sink.emit(r.end, measure_weight + r.weight, r.rank, [&] { return "measure { " + r.text + " }"; });
}

} // namespace tavro::normaliser::es
