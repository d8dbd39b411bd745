#include "lang/ur/money.h"

#include "built_once.h"
#include "lang/ur/embedded_tables.h"
#include "lang/ur/kinds.h"
#include "lang/ur/number_words.h"
#include "lang/ur/state.h"
#include "lang/ur/table_options.h"

#include <algorithm>
#include <unordered_map>

namespace tavro::normaliser::ur {
namespace {

constexpr std::int64_t money_weight = 1'100'000;
constexpr std::int64_t singular_adjustment = -1'000;
constexpr std::int64_t scaled_adjustment = -500;

WordTable build_plural()
{
    return load_tsv_table(tables::currency_plural_tsv(), ur_pair_options());
}

WordTable build_singular()
{
    return load_tsv_table(tables::currency_singular_tsv(), ur_pair_options());
}

using MinorUnits = std::unordered_map<std::string, std::string>;

MinorUnits build_minor_units()
{
    MinorUnits units;
    for (TsvRow& row : read_tsv_rows(tables::minor_units_tsv(), ur_pair_options()))
        units.emplace(std::move(row[0]), std::move(row[1]));
    return units;
}

const WordTable& plural_currencies()
{
    static const BuiltOnce<WordTable> table(build_plural);
    return table.get();
}

const WordTable& singular_currencies()
{
    static const BuiltOnce<WordTable> table(build_singular);
    return table.get();
}

const MinorUnits& minor_units()
{
    static const BuiltOnce<MinorUnits> units(build_minor_units);
    return units.get();
}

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

enum class AmountKind { integer, major_minor, decimal_digits, spoken };

struct Amount {
    AmountKind kind = AmountKind::integer;
    std::size_t integer_start = 0;
    std::size_t integer_end = 0;
    std::int64_t weight = 0; // the readings' weights and the adjustment
    std::u32string minor_digits;
    std::size_t fraction_start = 0;
    std::size_t fraction_end = 0;
    std::string_view scale;
};

struct Currency {
    std::string_view spoken;
    bool first;
};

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
        if (p >= chars_.size() || !is_ur_digit(chars_[p]))
            return;
        ur_walk_number_ends(chars_, p, [&](std::size_t o) {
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

private:
    void variants(Amount amount, std::size_t e, const WordTable& table, bool singular,
                  const std::optional<Currency>& before)
    {
        place(amount, e, table, before);
        if (!singular)
            scaled(amount, e, table, before);
        if (e + 1 >= chars_.size() || chars_[e] != U'.')
            return;
        const std::int64_t base = amount.weight;
        std::size_t last_non_zero = 0;
        for (std::size_t k = 1; e + k < chars_.size() && is_ur_digit(chars_[e + k]); ++k) {
            if (sink_.done())
                return;
            const std::size_t end = e + k + 1;
            if (chars_[e + k] != U'0')
                last_non_zero = k;
            Amount decimal = amount;
            decimal.weight = base;
            if (last_non_zero == 0) {
                place(decimal, end, table, before);
            } else if (last_non_zero <= 2) {
                const char32_t first = chars_[e + 1];
                decimal.minor_digits = last_non_zero == 1 ? std::u32string{first, U'0'}
                                       : first == U'0'    ? std::u32string{chars_[e + 2]}
                                                          : std::u32string{first, chars_[e + 2]};
                if (const auto minor = ur_cardinal_words(decimal.minor_digits)) {
                    decimal.kind = AmountKind::major_minor;
                    decimal.weight = base + minor->weight;
                    place(decimal, end, table, before);
                }
            } else if (!singular) {
                decimal.kind = AmountKind::decimal_digits;
                decimal.fraction_start = e + 1;
                decimal.fraction_end = end;
                decimal.weight = base + scaled_adjustment;
                place(decimal, end, table, before);
            }
            if (!singular) {
                Amount spoken = amount;
                spoken.weight = base;
                spoken.fraction_start = e + 1;
                spoken.fraction_end = end;
                scaled(spoken, end, table, before);
            }
        }
    }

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
        const MinorUnits::const_iterator minor =
            amount.kind == AmountKind::major_minor ? minor_units().find(std::string(currency.spoken)) : minor_units().end();
        if (amount.kind == AmountKind::major_minor && minor == minor_units().end())
            return;
        sink_.emit(end, money_weight + amount.weight, rank_of(UrKind::money), [&] {
            const UrRenderScope rendering(true);
            return token_text(amount, currency, minor == minor_units().end() ? nullptr : &minor->second);
        });
    }

    std::string token_text(const Amount& amount, const Currency& currency, const std::string* minor) const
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
        std::string words = integer_reading(chars_, amount.integer_start, amount.integer_end)->words;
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
            if (amount.fraction_end > amount.fraction_start)
                words += " اعشاریہ " + fraction_digits();
            words += " ";
            words += amount.scale;
            field("integer_part", words);
            break;
        }
        if (!currency.first)
            field("currency_maj", currency.spoken);
        if (minor)
            field("currency_min", *minor);
        return text + " }";
    }

    std::span<const char32_t> chars_;
    bool negative_;
    ReadingSink& sink_;
};

bool currency_at(std::span<const char32_t> chars, std::size_t pos)
{
    for (const WordTable* table : {&plural_currencies(), &singular_currencies()}) {
        PrefixWalk walk = word_table_prefix_walk(*table, chars, pos);
        if (word_table_prefix_next(walk))
            return true;
    }
    return false;
}

} // namespace

bool ur_money_may_start_at(std::span<const char32_t> chars, std::size_t pos)
{
    std::size_t i = pos < chars.size() && chars[pos] == U'-' ? pos + 1 : pos;
    if (i >= chars.size())
        return false;
    if (!is_ur_digit(chars[i]))
        return currency_at(chars, i);
    while (i < chars.size() && (is_ur_digit(chars[i]) || chars[i] == U','))
        ++i;
    if (i + 1 < chars.size() && chars[i] == U'.' && is_ur_digit(chars[i + 1]))
        for (++i; i < chars.size() && is_ur_digit(chars[i]);)
            ++i;
    if (i < chars.size() && chars[i] == U' ')
        ++i;
    return i < chars.size() && currency_at(chars, i);
}

void ur_money_tagger(std::span<const char32_t> chars, std::size_t pos, ReadingSink& sink)
{
    if (pos >= chars.size())
        return;
    const bool negative = chars[pos] == U'-';
    const std::size_t i = negative ? pos + 1 : pos;
    if (i >= chars.size())
        return;
    const UrRenderScope weighing(false);
    MoneyReader reader(chars, negative, sink);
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
}

bool ur_is_currency_name(std::string_view name)
{
    return minor_units().contains(std::string(name));
}

} // namespace tavro::normaliser::ur
