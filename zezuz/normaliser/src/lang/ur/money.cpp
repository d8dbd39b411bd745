/*
 * Finds the amounts of money that start at one place of the text and reports each with its end,
 * its weight and a callback that builds the token text. ur_money_may_start_at is the quick test
 * beforehand; ur_money_tagger drives a MoneyReader over the plural and the singular currency
 * table. In the reader, amounts goes on to variants, scaled and place, while ranges goes through
 * spoken_amounts and emit_range; both paths meet in emit. Candidates are weighed with word
 * building off, and token_text reads the same digits again for their words under a render scope of
 * its own.
 */
#include "lang/ur/money.h"

#include "built_once.h"
#include "lang/common/word_start.h"
#include "lang/ur/embedded_tables.h"
#include "lang/ur/kinds.h"
#include "lang/ur/number_words.h"
#include "lang/ur/state.h"
#include "lang/ur/table_options.h"
#include "text/ascii_chars.h"
#include "text/unicode_classes.h"
#include "text/utf8.h"

#include <algorithm>
#include <array>
#include <unordered_map>

namespace tavro::normaliser::ur {
namespace {

// Base of each amount's weight, to which emit adds the number readings' weights and the
// adjustments below. A one-digit reading weighs 0 and a two-digit one -100'000, so "$5" gives
// 1'100'000 and "$12" gives 1'000'000.
constexpr std::int64_t money_weight = 1'100'000;
// Sets the two tables apart where both hold the key: "$1" weighs 1'099'000 through the singular
// table and 1'100'000 through the plural one.
constexpr std::int64_t singular_adjustment = -1'000;
// Added once for a scale letter or for decimals read digit by digit: "$5M" weighs 1'099'500. A
// range does not get it, even when its amounts have scale letters.
constexpr std::int64_t scaled_adjustment = -500;
// Added once to the sum of both amounts' weights: "$5-$10" weighs 1'100'000 + 0 - 100'000 - 10'000
// = 990'000.
constexpr std::int64_t range_adjustment = -10'000;
constexpr std::int64_t per_unit_adjustment = -10'000;

struct PerUnit {
    std::u32string_view unit;
    std::string_view spoken;
};

// Units a price may be given per ("$5/hr"), tried in this order.
constexpr std::array<PerUnit, 34> per_unit_words = {{
    {U"h", "فی گھنٹہ"},     {U"hr", "فی گھنٹہ"},     {U"hrs", "فی گھنٹہ"},      {U"hour", "فی گھنٹہ"},
    {U"min", "فی منٹ"},     {U"s", "فی سیکنڈ"},      {U"sec", "فی سیکنڈ"},      {U"d", "فی دن"},
    {U"day", "فی دن"},      {U"wk", "فی ہفتہ"},       {U"week", "فی ہفتہ"},      {U"mo", "فی مہینہ"},
    {U"month", "فی مہینہ"}, {U"yr", "فی سال"},        {U"y", "فی سال"},          {U"year", "فی سال"},
    {U"kg", "فی کلو گرام"}, {U"g", "فی گرام"},        {U"mg", "فی ملی گرام"},    {U"t", "فی ٹن"},
    {U"lb", "فی پونڈ"},     {U"oz", "فی اونس"},       {U"L", "فی لیٹر"},         {U"l", "فی لیٹر"},
    {U"mL", "فی ملی لیٹر"}, {U"ml", "فی ملی لیٹر"},   {U"m", "فی میٹر"},         {U"km", "فی کلومیٹر"},
    {U"m²", "فی مربع میٹر"}, {U"m2", "فی مربع میٹر"}, {U"m³", "فی کیوبک میٹر"}, {U"m3", "فی کیوبک میٹر"},
    {U"kWh", "فی کلو واٹ آور"}, {U"unit", "فی یونٹ"},
}};

WordTable build_plural()
{
    return load_tsv_table(tables::currency_plural_tsv(), ur_pair_options());
}

WordTable build_singular()
{
    return load_tsv_table(tables::currency_singular_tsv(), ur_pair_options());
}

using MinorUnits = std::unordered_map<std::string, std::string>;

// Keyed by the currency's spoken name, not its sign, because emit looks up currency.spoken; the
// spelling must match the currency tables exactly. For a repeated name emplace keeps the first
// row.
MinorUnits build_minor_units()
{
    MinorUnits units;
    for (TsvRow& row : read_tsv_rows(tables::minor_units_tsv(), ur_pair_options()))
        units.emplace(std::move(row[0]), std::move(row[1]));
    return units;
}

const WordTable& plural_currencies()
{
    return built_once<WordTable, build_plural>();
}

const WordTable& singular_currencies()
{
    return built_once<WordTable, build_singular>();
}

const MinorUnits& minor_units()
{
    return built_once<MinorUnits, build_minor_units>();
}

// An empty result means that c is no scale letter, which is what the callers test. "T" counts only
// as a capital, the other three in both cases. amount_char lists the same letters and must follow
// any change here, or ur_money_may_start_at would turn away "5M USD".
std::string_view scale_word(char32_t c)
{
    switch (c) {
    case U'B':
    case U'b':
        return "ارب";
    case U'K':
    case U'k':
        return "ہزار";
    case U'M':
    case U'm':
        return "ملین";
    case U'T':
        return "ٹریلین";
    default:
        return {};
    }
}

// The integer part chars[start, end): grouped, plain, or with a leading
// zero read digit by digit.
std::optional<UrReading> integer_reading(std::span<const char32_t> chars, std::size_t start, std::size_t end)
{
    return ur_cardinal_words(chars.subspan(start, end - start));
}

// Decides which fields of Amount token_text reads: minor_digits for major_minor, the fraction
// bounds for decimal_digits, scale and a possibly empty fraction for spoken, and only first and
// second for range.
enum class AmountKind { integer, major_minor, decimal_digits, spoken, range };

// An integer part with optional fractional digits and scale word, as a
// range speaks each of its amounts.
struct SpokenPart {
    std::size_t integer_start = 0;
    std::size_t integer_end = 0;
    // Equal bounds mean that there are no decimals; an empty scale means no scale letter.
    std::size_t fraction_start = 0;
    std::size_t fraction_end = 0;
    std::string_view scale;
};

struct Amount {
    AmountKind kind = AmountKind::integer;
    std::size_t integer_start = 0;
    std::size_t integer_end = 0;
    std::int64_t weight = 0; // the readings' weights and the adjustment
    // Kept as text of its own because it can differ from what is written: "5.5" has the minor
    // digits "50".
    std::u32string minor_digits;
    std::size_t fraction_start = 0;
    std::size_t fraction_end = 0;
    std::string_view scale;
    SpokenPart first, second; // a range's two amounts
};

struct Currency {
    std::string_view spoken;
    // Whether the token names the currency before the number. This is the order of the output:
    // ranges set it to false even when the sign is written in front.
    bool first;
};

// Works for one start place and one tagger call. It holds a view of the text and a reference to
// the sink, so both must outlive it.
class MoneyReader {
public:
    MoneyReader(std::span<const char32_t> chars, bool negative, ReadingSink& sink)
        : chars_(chars), negative_(negative), sink_(sink)
    {
    }

    // Every amount that starts at p, for the currency before it or for each
    // currency of table after it.
    void amounts(std::size_t p, const WordTable& table, bool singular, const std::optional<Currency>& before)
    {
        if (p >= chars_.size() || !is_ascii_digit(chars_[p]))
            return;
        ur_walk_number_ends(chars_, p, [&](std::size_t o) {
            // A singular currency goes only with the lone digit 1, so "1" passes here while "10"
            // and "1,000" do not. Decimals are looked at later, in variants, so "1.50" can still
            // get through.
            if (sink_.done() || (singular && (o != p + 1 || chars_[p] != U'1')))
                return false;
            if (const auto reading = integer_reading(chars_, p, o)) {
                Amount amount;
                amount.integer_start = p;
                amount.integer_end = o;
                amount.weight = reading->weight + (singular ? singular_adjustment : 0);
                variants(amount, o, table, singular, before);
            }
            return true;
        });
    }

    // Two amounts in one currency: "$5-$10", "$5 - 10", "5-10 USD".
    void ranges(std::size_t i)
    {
        const WordTable& table = plural_currencies();
        PrefixWalk walk = word_table_prefix_walk(table, chars_, i);
        while (const auto match = word_table_prefix_next(walk)) {
            const std::string_view spoken = match->entry->spoken;
            // Tells signs from codes: after a key with a character that is no letter, such as "$",
            // the second amount may stand alone, as in "$5-10". After a key of letters only it
            // must repeat the currency.
            const bool bare_second = !all_letters(match->entry->written);
            spoken_amounts(after_optional_space(i + match->consumed), [&](const SpokenPart& first, std::size_t e1,
                                                                          std::int64_t w1) {
                const auto b = separator_after(e1);
                if (!b)
                    return;
                PrefixWalk again = word_table_prefix_walk(table, chars_, *b);
                while (const auto other = word_table_prefix_next(again)) {
                    // Spoken names are compared, not written forms, so the two amounts may use
                    // different signs or codes of one currency.
                    if (other->entry->spoken != spoken)
                        continue;
                    spoken_amounts(after_optional_space(*b + other->consumed),
                                   [&](const SpokenPart& second, std::size_t e2, std::int64_t w2) {
                                       emit_range(first, second, w1 + w2, e2, spoken);
                                   });
                }
                if (bare_second)
                    spoken_amounts(*b, [&](const SpokenPart& second, std::size_t e2, std::int64_t w2) {
                        emit_range(first, second, w1 + w2, e2, spoken);
                    });
            });
        }
        // The remaining form has the currency only after the second amount. In "5-10 USD" the
        // first amount ends at 1, the second starts at 2 and ends at 4, and the key is looked up
        // at 5, past the space.
        spoken_amounts(i, [&](const SpokenPart& first, std::size_t e1, std::int64_t w1) {
            const auto b = separator_after(e1);
            if (!b)
                return;
            spoken_amounts(*b, [&](const SpokenPart& second, std::size_t e2, std::int64_t w2) {
                const std::size_t key = after_optional_space(e2);
                PrefixWalk after = word_table_prefix_walk(table, chars_, key);
                while (const auto match = word_table_prefix_next(after))
                    emit_range(first, second, w1 + w2, key + match->consumed, match->entry->spoken);
            });
        });
    }

private:
    static bool all_letters(std::string_view key)
    {
        for (const char32_t c : to_code_points(key))
            if (!is_alphabetic(c))
                return false;
        return true;
    }

    std::size_t after_optional_space(std::size_t p) const
    {
        return p < chars_.size() && chars_[p] == U' ' ? p + 1 : p;
    }

    static bool is_dash(char32_t c) { return c == U'-' || c == U'\u2013'; }

    // Where the second amount of a range starts: after " - " (a space on
    // both sides) or a dash right after the first amount.
    std::optional<std::size_t> separator_after(std::size_t e) const
    {
        // The spaced form is tested first and needs all three characters plus the bounds check. "5
        // -10" matches neither form, since the character after the 5 is a space without " - "
        // following.
        if (e + 2 < chars_.size() && chars_[e] == U' ' && is_dash(chars_[e + 1]) && chars_[e + 2] == U' ')
            return e + 3;
        if (e < chars_.size() && is_dash(chars_[e]))
            return e + 1;
        return std::nullopt;
    }

    // Every spoken amount that starts at p: the integer, with a scale
    // letter, with each count of fractional digits, and those with a scale
    // letter; visit(part, end, reading weight).
    template <class Visit>
    void spoken_amounts(std::size_t p, Visit visit)
    {
        if (p >= chars_.size() || !is_ascii_digit(chars_[p]))
            return;
        ur_walk_number_ends(chars_, p, [&](std::size_t e) {
            if (sink_.done())
                return false;
            const auto reading = integer_reading(chars_, p, e);
            if (!reading)
                return true;
            SpokenPart part{p, e, 0, 0, {}};
            visit(part, e, reading->weight);
            scaled_part(part, e, reading->weight, visit);
            if (e + 1 < chars_.size() && chars_[e] == U'.') {
                for (std::size_t k = e + 1; k < chars_.size() && is_ascii_digit(chars_[k]); ++k) {
                    // One visit for each number of decimals, because the caller cannot know yet
                    // where the amount ends: "1.25" is visited as "1", "1.2" and "1.25". The
                    // decimals do not change the weight passed on.
                    SpokenPart decimal{p, e, e + 1, k + 1, {}};
                    visit(decimal, k + 1, reading->weight);
                    scaled_part(decimal, k + 1, reading->weight, visit);
                }
            }
            return true;
        });
    }

    // Takes the part by value, so setting the scale leaves the caller's unscaled part as it was.
    // At most one space may come before the letter, and the end passed on lies just behind the
    // letter.
    template <class Visit>
    void scaled_part(SpokenPart part, std::size_t e, std::int64_t weight, Visit& visit)
    {
        const std::size_t letter = after_optional_space(e);
        if (letter >= chars_.size() || scale_word(chars_[letter]).empty())
            return;
        part.scale = scale_word(chars_[letter]);
        visit(part, letter + 1, weight);
    }

    void emit_range(const SpokenPart& first, const SpokenPart& second, std::int64_t weights, std::size_t end,
                    std::string_view spoken)
    {
        // The integer bounds of the Amount itself stay 0 here; the digits are found only through
        // first and second.
        Amount amount;
        amount.kind = AmountKind::range;
        amount.first = first;
        amount.second = second;
        amount.weight = weights + range_adjustment;
        emit(amount, end, Currency{spoken, false});
    }

    std::string spoken_words(const SpokenPart& part) const
    {
        // The reading is taken without a test because spoken_amounts has already read the same
        // characters successfully. Words are non-empty only under a render scope, which emit opens
        // before token_text.
        std::string words = integer_reading(chars_, part.integer_start, part.integer_end)->words;
        if (part.fraction_end > part.fraction_start)
            words += " اعشاریہ " +
                     *ur_digit_words(chars_.subspan(part.fraction_start, part.fraction_end - part.fraction_start));
        if (!part.scale.empty()) {
            words += " ";
            words += part.scale;
        }
        return words;
    }

    void variants(Amount amount, std::size_t e, const WordTable& table, bool singular,
                  const std::optional<Currency>& before)
    {
        // The integer alone is reported even if decimals follow, so "$5.50" also gives "$5" with
        // its shorter end.
        place(amount, e, table, before);
        if (!singular)
            scaled(amount, e, table, before);
        if (e + 1 >= chars_.size() || chars_[e] != U'.')
            return;
        const std::int64_t base = amount.weight;
        // Place of the last decimal that is not 0, counted from 1. It picks the reading, so
        // trailing zeros change nothing: "5.50" and "5.500" both keep it at 1 and have the minor
        // digits "50".
        std::size_t last_non_zero = 0;
        for (std::size_t k = 1; e + k < chars_.size() && is_ascii_digit(chars_[e + k]); ++k) {
            if (sink_.done())
                return;
            const std::size_t end = e + k + 1;
            if (chars_[e + k] != U'0')
                last_non_zero = k;
            Amount decimal = amount;
            decimal.weight = base;
            // Zeros only: the amount stays an integer with its weight unchanged, and "$5.00" is
            // read as "$5" but ends behind the zeros.
            if (last_non_zero == 0) {
                place(decimal, end, table, before);
            } else if (last_non_zero <= 2) {
                const char32_t first = chars_[e + 1];
                // One decimal stands for tens, so "5.5" gives "50"; "5.05" gives "5" and "5.25"
                // gives "25". The zero of "05" has to go, since ur_cardinal_words would otherwise
                // read it digit by digit at a weight of 500'000.
                decimal.minor_digits = last_non_zero == 1 ? std::u32string{first, U'0'}
                                       : first == U'0'    ? std::u32string{chars_[e + 2]}
                                                          : std::u32string{first, chars_[e + 2]};
                if (const auto minor = ur_cardinal_words(decimal.minor_digits)) {
                    decimal.kind = AmountKind::major_minor;
                    decimal.weight = base + minor->weight;
                    place(decimal, end, table, before);
                }
            } else if (!singular) {
                // From the third decimal on there is no minor unit to speak: "$5.125" has its
                // decimals read one by one.
                decimal.kind = AmountKind::decimal_digits;
                decimal.fraction_start = e + 1;
                decimal.fraction_end = end;
                decimal.weight = base + scaled_adjustment;
                place(decimal, end, table, before);
            }
            // The same decimals before a scale letter, as in "$1.5M", start again from the plain
            // amount, so neither the minor digits nor the other adjustment carry over.
            if (!singular) {
                Amount spoken = amount;
                spoken.weight = base;
                spoken.fraction_start = e + 1;
                spoken.fraction_end = end;
                scaled(spoken, end, table, before);
            }
        }
    }

    // Changes its own copy of the amount and does nothing unless a scale letter stands at e or
    // behind one space. A currency that follows is looked up after the letter.
    void scaled(Amount amount, std::size_t e, const WordTable& table, const std::optional<Currency>& before)
    {
        const std::size_t letter = e < chars_.size() && chars_[e] == U' ' ? e + 1 : e;
        if (letter >= chars_.size() || scale_word(chars_[letter]).empty())
            return;
        amount.kind = AmountKind::spoken;
        amount.scale = scale_word(chars_[letter]);
        amount.weight += scaled_adjustment;
        place(amount, letter + 1, table, before);
    }

    // The amount with its currency: the one before it, or each after it.
    void place(const Amount& amount, std::size_t e, const WordTable& table, const std::optional<Currency>& before)
    {
        // With a currency in front, none is looked for behind. Otherwise each key that matches
        // there gives a reading of its own, with its own end.
        if (before) {
            emit(amount, e, *before);
            return;
        }
        const std::size_t key = e < chars_.size() && chars_[e] == U' ' ? e + 1 : e;
        PrefixWalk walk = word_table_prefix_walk(table, chars_, key);
        while (const auto match = word_table_prefix_next(walk))
            emit(amount, key + match->consumed, Currency{match->entry->spoken, false});
    }

    void emit(const Amount& amount, std::size_t end, const Currency& currency)
    {
        // An amount with a minor part is dropped when its currency has no row for a minor unit.
        // For the other kinds the lookup is skipped and minor_unit stays null, which leaves
        // currency_min out of the token.
        const MinorUnits::const_iterator minor =
            amount.kind == AmountKind::major_minor ? minor_units().find(std::string(currency.spoken)) : minor_units().end();
        if (amount.kind == AmountKind::major_minor && minor == minor_units().end())
            return;
        const std::string* minor_unit = minor == minor_units().end() ? nullptr : &minor->second;
        const std::int64_t weight = money_weight + amount.weight;
        // The callback holds this function's locals by reference, so it may run only while emit is
        // still active. It turns rendering on itself because the tagger weighs with it off.
        sink_.emit(end, weight, rank_of(UrKind::money), [&] {
            const UrRenderScope rendering(true);
            return token_text(amount, currency, minor_unit, {});
        });
        // A price per unit: "/" with at most one space on either side.
        std::size_t slash = after_optional_space(end);
        if (slash >= chars_.size() || chars_[slash] != U'/')
            return;
        const std::size_t unit = after_optional_space(slash + 1);
        // The loop goes on after a match, since units can be prefixes of others: "$5/hr" is
        // reported with "h" and again with "hr", each with its own end. The length is compared
        // first so that std::equal stays inside the text.
        for (const PerUnit& row : per_unit_words) {
            if (unit + row.unit.size() > chars_.size() ||
                !std::equal(row.unit.begin(), row.unit.end(), chars_.begin() + unit))
                continue;
            // The price per unit comes on top of the plain amount already reported: "$5/hr" weighs
            // 1'090'000 beside 1'100'000 for "$5".
            sink_.emit(unit + row.unit.size(), weight + per_unit_adjustment, rank_of(UrKind::money), [&] {
                const UrRenderScope rendering(true);
                return token_text(amount, currency, minor_unit, row.spoken);
            });
        }
    }

    std::string token_text(const Amount& amount, const Currency& currency, const std::string* minor,
                           std::string_view per_unit) const
    {
        std::string text = "money {";
        const auto field = [&](std::string_view key, std::string_view value) {
            text += " ";
            text += key;
            text += ": \"";
            text += value;
            text += "\"";
        };
        if (negative_)
            field("negative", "true");
        if (currency.first)
            field("currency_maj", currency.spoken);
        // A range must not be read here: its integer bounds are both 0, and ur_cardinal_words
        // returns no value for an empty span.
        std::string words = amount.kind == AmountKind::range
                                ? std::string()
                                : integer_reading(chars_, amount.integer_start, amount.integer_end)->words;
        const auto fraction_digits = [&] {
            return *ur_digit_words(chars_.subspan(amount.fraction_start, amount.fraction_end - amount.fraction_start));
        };
        switch (amount.kind) {
        case AmountKind::integer:
            field("integer_part", words);
            break;
        case AmountKind::major_minor:
            field("integer_part", words);
            field("fractional_part", ur_cardinal_words(amount.minor_digits)->words);
            break;
        case AmountKind::decimal_digits:
            field("integer_part", words);
            field("fractional_part", fraction_digits());
            break;
        case AmountKind::spoken:
            // The decimals join the integer words and the scale word in one field, so "$1.5M" has
            // no fractional_part.
            if (amount.fraction_end > amount.fraction_start)
                words += " اعشاریہ " + fraction_digits();
            words += " ";
            words += amount.scale;
            field("integer_part", words);
            break;
        case AmountKind::range:
            field("integer_part", spoken_words(amount.first) + " سے " + spoken_words(amount.second));
            break;
        }
        // Exactly one of the two tests on currency.first writes currency_maj, either ahead of the
        // number fields or after them.
        if (!currency.first)
            field("currency_maj", currency.spoken);
        if (minor)
            field("currency_min", *minor);
        if (!per_unit.empty())
            field("morphosyntactic_features", per_unit);
        return text + " }";
    }

    std::span<const char32_t> chars_;
    bool negative_;
    ReadingSink& sink_;
};

// One match in either table is enough; which key it is and how long does not matter here.
bool currency_at(std::span<const char32_t> chars, std::size_t pos)
{
    for (const WordTable* table : {&plural_currencies(), &singular_currencies()}) {
        PrefixWalk walk = word_table_prefix_walk(*table, chars, pos);
        if (word_table_prefix_next(walk))
            return true;
    }
    return false;
}

bool is_dash(char32_t c)
{
    return c == U'-' || c == U'\u2013';
}

// What an amount holds before its currency: digits, spaces, separators, a
// dash and the scale letters.
bool amount_char(char32_t c)
{
    // These letters have to cover those of scale_word, and the other characters those that
    // integers, decimals and range separators use. If one is missing, the run in
    // ur_money_may_start_at ends too early and the amount is never tagged.
    return is_ascii_digit(c) || c == U' ' || c == U',' || c == U'.' || is_dash(c) || c == U'B' || c == U'K' ||
           c == U'M' || c == U'T' || c == U'b' || c == U'k' || c == U'm';
}

// The amount's characters up to a currency: the same end for every start
// inside one run of them.
struct AmountRun : KeptRun {};

// How many spaces and dashes come before each place of the text, counted
// once for the text.
struct SpacesAndDashes {
    // Pointer and size together tell which text the counts belong to. clear drops only the
    // pointer, which forces a new count while the vectors keep their memory.
    const char32_t* text = nullptr;
    std::size_t size = 0;
    std::vector<std::uint32_t> spaces;
    std::vector<std::uint32_t> dashes;
    void clear() { text = nullptr; }
};

} // namespace

bool ur_money_may_start_at(std::span<const char32_t> chars, std::size_t pos)
{
    // An amount or a range of two holds at most four spaces (" - " and one
    // before a scale letter or the currency) and one dash.
    constexpr std::size_t most_spaces = 4;
    constexpr std::size_t most_dashes = 1;
    const std::size_t i = pos < chars.size() && chars[pos] == U'-' ? pos + 1 : pos;
    auto counts = text_scratch<SpacesAndDashes>(pos);
    (void)text_scratch<AmountRun>(pos);
    if (i >= chars.size() || (!is_ascii_digit(chars[i]) && !currency_at(chars, i)))
        return false;
    // A currency key at i itself ends the run at once, so currency equals i and both differences
    // below are 0. The currency test comes before amount_char so that a key starting with such a
    // character still ends the run.
    const std::size_t currency = kept_run_end<AmountRun>(
        chars, i, [&](std::size_t at) { return !currency_at(chars, at) && amount_char(chars[at]); });
    if (currency == chars.size() || !currency_at(chars, currency))
        return false;
    // Entry k holds the count for the first k characters, hence the leading 0 and one entry more
    // than the text has characters.
    if (counts->text != chars.data() || counts->size != chars.size()) {
        counts->text = chars.data();
        counts->size = chars.size();
        counts->spaces.assign(1, 0);
        counts->dashes.assign(1, 0);
        for (const char32_t c : chars) {
            counts->spaces.push_back(counts->spaces.back() + (c == U' ' ? 1 : 0));
            counts->dashes.push_back(counts->dashes.back() + (is_dash(c) ? 1 : 0));
        }
    }
    // Subtracting two entries counts within [i, currency) without another scan. For "5 - 10 USD"
    // the currency is at 7, with 3 spaces and 1 dash before it, so the text passes; "1-2-3 USD"
    // has 2 dashes and fails from its first digit.
    return counts->spaces[currency] - counts->spaces[i] <= most_spaces &&
           counts->dashes[currency] - counts->dashes[i] <= most_dashes;
}

void ur_money_tagger(std::span<const char32_t> chars, std::size_t pos, ReadingSink& sink)
{
    if (pos >= chars.size())
        return;
    const bool negative = chars[pos] == U'-';
    const std::size_t i = negative ? pos + 1 : pos;
    if (i >= chars.size())
        return;
    // Keeps the number readings from building words while candidates are only weighed; their
    // weights and their failures are the same either way.
    const UrRenderScope weighing(false);
    MoneyReader reader(chars, negative, sink);
    // Each table is used twice: first for keys at i with the amount behind them, then for amounts
    // at i with the key behind them.
    for (const bool singular : {false, true}) {
        const WordTable& table = singular ? singular_currencies() : plural_currencies();
        PrefixWalk walk = word_table_prefix_walk(table, chars, i);
        while (const auto match = word_table_prefix_next(walk)) {
            const std::size_t after = i + match->consumed;
            const std::size_t amount = after < chars.size() && chars[after] == U' ' ? after + 1 : after;
            reader.amounts(amount, table, singular, Currency{match->entry->spoken, true});
        }
        reader.amounts(i, table, singular, std::nullopt);
    }
    // Ranges are tried only without a minus sign, and only with the plural table.
    if (!negative)
        reader.ranges(i);
}

bool ur_is_currency_name(std::string_view name)
{
    // Asks the map that emit uses for major_minor amounts, so a currency without a minor unit
    // gives false even if the currency tables hold it.
    return minor_units().contains(std::string(name));
}

} // namespace tavro::normaliser::ur
