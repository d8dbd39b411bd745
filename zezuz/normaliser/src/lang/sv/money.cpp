// Money: a currency key before or after a whole amount ("$5", "5 kr",
// "kr 100"), an amount with its minor units ("5,50 kr", "$1.01"), minor
// units alone ("0,50 kr", "$.50"), a leading minus and a per-unit suffix
// ("20 kr/st").

#include "lang/sv/tables.h"
#include "lang/sv/taggers.h"

#include <vector>

namespace tavro::normaliser::sv {
namespace {

constexpr std::int64_t minor_weight = 1099900;
constexpr std::size_t longest_amount_before_minor = 15;

enum class Gender : std::uint8_t { common, neuter };

bool is_blank(char32_t c)
{
    return c == U'\t' || c == U'\n' || c == U'\r' || c == U' ' || c == U'\u00A0';
}

char32_t at(SvText text, std::size_t i)
{
    return i < text.size() ? text[i] : 0;
}

std::size_t skip_blanks(SvText text, std::size_t i)
{
    while (i < text.size() && is_blank(text[i]))
        ++i;
    return i;
}

const WordTable& symbols(Gender gender, bool singular)
{
    if (gender == Gender::common)
        return singular ? sv_currency_symbols() : sv_currency_symbols_plural();
    return singular ? sv_neuter_currency_symbols() : sv_neuter_currency_symbols_plural();
}

const WordTable& plural_names(Gender gender)
{
    return gender == Gender::common ? sv_currency_plural_names() : sv_neuter_currency_plural_names();
}

bool has_key(const WordTable& table, std::string_view key)
{
    WordLookup lookup = word_table_get(table, key);
    return lookup.next() != nullptr;
}

// Calls use(entry, end) for every key of the table at pos.
template <class Use>
void each_key(const WordTable& table, SvText text, std::size_t pos, Use&& use)
{
    if (pos >= text.size())
        return;
    PrefixWalk walk = word_table_prefix_walk(table, text, pos);
    while (const auto match = word_table_prefix_next(walk))
        use(*match->entry, pos + match->consumed);
}

// The minor unit of a currency key for a number of minor units; none for a
// neuter reading of a key that is also common.
std::optional<std::string_view> minor_unit(std::string_view key, Gender gender, unsigned value)
{
    if (gender == Gender::neuter && has_key(sv_currency_symbols(), key))
        return std::nullopt;
    WordLookup lookup = word_table_get(value == 1 ? sv_minor_units() : sv_minor_units_plural(), key);
    if (const WordTableEntry* row = lookup.next())
        return std::string_view(row->spoken);
    return std::nullopt;
}

// Calls use(value, end) for the minor units after the separator at sep:
// tens, then units; after a comma, further zeros lengthen the last reading.
template <class Use>
void each_minor_value(SvText text, std::size_t sep, Use&& use)
{
    const char32_t separator = at(text, sep);
    if (separator != U',' && separator != U'.')
        return;
    unsigned value = 0;
    std::size_t i = sep + 1;
    for (std::size_t digits = 0; digits < 2 && sv_is_digit(at(text, i)); ++digits, ++i) {
        value += static_cast<unsigned>(text[i] - U'0') * (digits == 0 ? 10 : 1);
        if (value != 0)
            use(value, i + 1);
    }
    if (separator == U',' && i == sep + 3)
        for (; at(text, i) == U'0'; ++i)
            if (value != 0)
                use(value, i + 1);
}

// Where an amount ending at e may also end: "100,-", "100,00", "100.00".
template <class Use>
void each_end_variant(SvText text, std::size_t e, Use&& use)
{
    if (at(text, e) == U',' && (at(text, e + 1) == U'-' || at(text, e + 1) == U'\u2013'))
        use(e + 2);
    if (at(text, e) == U',')
        for (std::size_t i = e + 1; at(text, i) == U'0'; ++i)
            use(i + 1);
    if (at(text, e) == U'.' && at(text, e + 1) == U'0' && at(text, e + 2) == U'0')
        use(e + 3);
}

struct MoneyReading {
    std::optional<SvCardinalMatch> amount;
    std::string_view major;
    unsigned minor_value = 0;
    std::string_view minor;
    bool currency_first = false;
    bool preserve_order = false;
    bool negative = false;
};

std::string with_nbsp(std::string_view words)
{
    std::string out;
    for (char c : words) {
        if (c == ' ')
            out += "\u00A0";
        else
            out += c;
    }
    return out;
}

std::string money_text(SvText text, const MoneyReading& reading, std::string_view suffix)
{
    std::vector<std::string> parts;
    const auto currency = [&] {
        if (!reading.major.empty())
            parts.push_back("currency_maj: \"" + with_nbsp(reading.major) + "\"");
    };
    if (reading.currency_first)
        currency();
    if (reading.amount) {
        std::string words;
        sv_cardinal_match_words(text, *reading.amount, words);
        parts.push_back("integer_part: \"" + words + "\"");
    }
    if (!reading.minor.empty()) {
        std::string words;
        if (reading.minor_value == 1)
            words = reading.minor == "öre" ? "ett" : "en";
        else
            sv_spell_below_100(words, reading.minor_value, true);
        parts.push_back("fractional_part: \"" + words + "\" currency_min: \"" + std::string(reading.minor) + "\"");
    }
    if (!reading.currency_first)
        currency();
    std::string out = "money { ";
    if (reading.negative)
        out += "negative: \"true\" ";
    for (std::size_t i = 0; i < parts.size(); ++i)
        out += (i > 0 ? " " : "") + parts[i];
    if (reading.preserve_order)
        out += " preserve_order: true";
    if (!suffix.empty())
        out += " morphosyntactic_features: \"" + with_nbsp(suffix) + "\"";
    out += " }";
    return out;
}

class MoneyScan {
public:
    MoneyScan(SvText text, ReadingSink& sink) : text_(text), sink_(sink) {}

    void run(std::size_t s, bool negative)
    {
        negative_ = negative;
        std::vector<SvCardinalMatch> amounts;
        if (sv_is_digit(at(text_, s)))
            sv_scan_cardinal_matches(text_, s, true, [&](const SvCardinalMatch& a) { amounts.push_back(a); });
        if (currency_at(s))
            currency_first(s);
        for (Gender gender : {Gender::common, Gender::neuter})
            for (SvCardinalMatch amount : amounts) {
                amount.en_units = gender == Gender::common;
                amount_first_ends(amount, gender);
            }
        minor_only_after(s);
        if (at(text_, s) == U'0')
            minor_only_after(s + 1);
    }

    bool currency_at(std::size_t s) const
    {
        if (s >= text_.size() || !sv_currency_symbol_start(text_[s]))
            return false;
        bool found = false;
        for (const WordTable* table : {&sv_currency_symbols(), &sv_neuter_currency_symbols()})
            each_key(*table, text_, s, [&](const WordTableEntry&, std::size_t) { found = true; });
        return found;
    }

private:
    void currency_first(std::size_t s)
    {
        for (bool singular : {true, false})
            for (Gender gender : {Gender::common, Gender::neuter})
                each_key(symbols(gender, singular), text_, s, [&](const WordTableEntry& key, std::size_t k) {
                    const std::size_t m = skip_blanks(text_, k);
                    if (!sv_is_digit(at(text_, m)))
                        return;
                    const bool adjacent = m == k || (m == k + 1 && text_[k] == U' ');
                    sv_scan_cardinal_matches(text_, m, true, [&](SvCardinalMatch amount) {
                        amount.en_units = gender == Gender::common;
                        if (is_one(amount) != singular)
                            return;
                        cur_first_ends(amount, key, gender, adjacent);
                    });
                });
        for (Gender gender : {Gender::common, Gender::neuter})
            each_key(symbols(gender, true), text_, s, [&](const WordTableEntry& key, std::size_t k) {
                if (gender == Gender::neuter && has_key(sv_currency_symbols(), key.written))
                    return;
                sv_here_and_after_space(text_, k, [&](std::size_t from) {
                    const auto offer = [&](unsigned value, std::size_t d) {
                        if (const auto minor = minor_unit(key.written, gender, value))
                            offer_money(d, minor_weight, {std::nullopt, {}, value, *minor, true, true, negative_});
                    };
                    each_minor_value(text_, from, offer);
                    if (at(text_, from) == U'0')
                        each_minor_value(text_, from + 1, offer);
                });
            });
    }

    void cur_first_ends(const SvCardinalMatch& amount, const WordTableEntry& key, Gender gender, bool adjacent)
    {
        const std::int64_t weight = sv_number_weight + amount.weight;
        const MoneyReading whole{amount, key.spoken, 0, {}, true, false, negative_};
        offer_money(amount.end, weight, whole);
        each_end_variant(text_, amount.end, [&](std::size_t end) { offer_money(end, weight, whole); });
        if (is_zero(amount) || !adjacent || amount.end - amount.start > longest_amount_before_minor)
            return;
        each_minor_value(text_, amount.end, [&](unsigned value, std::size_t d) {
            if (const auto minor = minor_unit(key.written, gender, value))
                offer_money(d, minor_weight + amount.weight, {amount, key.spoken, value, *minor, true, false, negative_});
        });
    }

    void amount_first_ends(const SvCardinalMatch& amount, Gender gender)
    {
        const std::int64_t weight = sv_number_weight + amount.weight;
        const bool singular = is_one(amount);
        currency_after(amount.end, amount, gender, singular, weight);
        each_end_variant(text_, amount.end,
                         [&](std::size_t end) { currency_after(end, amount, gender, singular, weight); });
        if (is_zero(amount))
            return;
        each_minor_value(text_, amount.end, [&](unsigned value, std::size_t d) {
            const std::size_t r = at(text_, d) == U' ' ? d + 1 : d;
            each_key(symbols(gender, singular), text_, r, [&](const WordTableEntry& key, std::size_t end) {
                if (const auto minor = minor_unit(key.written, gender, value))
                    offer_money(end, minor_weight + amount.weight,
                                {amount, key.spoken, value, *minor, false, false, negative_});
            });
        });
    }

    void currency_after(std::size_t r, const SvCardinalMatch& amount, Gender gender, bool singular, std::int64_t weight)
    {
        const std::size_t x = skip_blanks(text_, r);
        if (x >= text_.size())
            return;
        const auto offer = [&](const WordTableEntry& key, std::size_t end) {
            offer_money(end, weight, {amount, key.spoken, 0, {}, false, false, negative_});
        };
        if (sv_currency_symbol_start(text_[x]))
            each_key(symbols(gender, singular), text_, x, offer);
        if (!singular && sv_currency_name_start(text_[x]))
            each_key(plural_names(gender), text_, x, offer);
    }

    void minor_only_after(std::size_t s)
    {
        each_minor_value(text_, s, [&](unsigned value, std::size_t d) {
            const std::size_t r = at(text_, d) == U' ' ? d + 1 : d;
            for (Gender gender : {Gender::common, Gender::neuter})
                each_key(symbols(gender, true), text_, r, [&](const WordTableEntry& key, std::size_t end) {
                    if (gender == Gender::neuter && has_key(sv_currency_symbols(), key.written))
                        return;
                    if (const auto minor = minor_unit(key.written, gender, value))
                        offer_money(end, minor_weight, {std::nullopt, {}, value, *minor, false, true, negative_});
                });
        });
    }

    // The reading, and the reading with each per-unit suffix after it.
    void offer_money(std::size_t end, std::int64_t weight, const MoneyReading& reading)
    {
        sink_.emit(end, weight, sv_money_code, [&] { return money_text(text_, reading, {}); });
        sv_here_and_after_space(text_, end, [&](std::size_t from) {
            each_key(sv_per_unit_suffixes(), text_, from, [&](const WordTableEntry& suffix, std::size_t suffix_end) {
                sink_.emit(suffix_end, weight, sv_money_code,
                           [&] { return money_text(text_, reading, suffix.spoken); });
            });
        });
    }

    bool is_one(const SvCardinalMatch& amount) const
    {
        return amount.end == amount.start + 1 && text_[amount.start] == U'1';
    }

    bool is_zero(const SvCardinalMatch& amount) const
    {
        return amount.end == amount.start + 1 && text_[amount.start] == U'0';
    }

    SvText text_;
    ReadingSink& sink_;
    bool negative_ = false;
};

} // namespace

void sv_tag_money(SvText text, std::size_t pos, ReadingSink& sink)
{
    MoneyScan scan(text, sink);
    const char32_t c = text[pos];
    const bool here = scan.currency_at(pos);
    if (!here && !sv_is_digit(c) && c != U' ' && c != U',' && c != U'-' && c != U'.' && c != U'\u2212')
        return;
    scan.run(pos, false);
    if (c == U'-' || c == U'\u2212')
        scan.run(at(text, pos + 1) == U' ' ? pos + 2 : pos + 1, true);
}

} // namespace tavro::normaliser::sv
