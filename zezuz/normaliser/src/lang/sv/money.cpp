// Money: a currency key before or after an amount ("$5", "5 kr", "kr
// 100"), with its minor units ("5,50 kr", "$1.01"), minor units alone
// ("0,50 kr", "$.50"), the cent sign ("50¢"), shorthand and magnitude
// letters and words ("5k kr", "$2M", "2 miljoner kronor"), decimal amounts,
// ranges ("$10-$20", "10–20 kr"), a leading minus and a per-unit suffix
// ("20 kr/st").

#include "lang/sv/tables.h"
#include "lang/sv/taggers.h"

#include "text/ascii_chars.h"
#include "text_scratch.h"
#include "lang/common/spaces.h"

#include <functional>
#include <vector>

namespace tavro::normaliser::sv {
namespace {

constexpr std::int64_t minor_weight = 1099900;
constexpr std::size_t longest_amount_before_minor = 15;

enum class Gender : std::uint8_t { common, neuter };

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

// The minor unit of a currency's plural name ("kronor"): that of a key
// whose plural the name is.
std::optional<std::string_view> name_minor_unit(std::string_view name, Gender gender, unsigned value)
{
    const WordTable& keys = gender == Gender::common ? sv_currency_symbols_plural() : sv_neuter_currency_symbols_plural();
    for (const WordTableEntry& key : keys.entries)
        if (key.spoken == name)
            if (const auto minor = minor_unit(key.written, gender, value))
                return minor;
    return std::nullopt;
}

// Calls use(value, end) for the minor units after the separator at sep:
// tens, then units; after a comma, further zeros lengthen the last reading.
template <class Use>
void each_minor_value(SvText text, std::size_t sep, Use&& use)
{
    const char32_t separator = sv_char_at(text, sep);
    if (separator != U',' && separator != U'.')
        return;
    unsigned value = 0;
    std::size_t i = sep + 1;
    for (std::size_t digits = 0; digits < 2 && is_ascii_digit(sv_char_at(text, i)); ++digits, ++i) {
        value += static_cast<unsigned>(text[i] - U'0') * (digits == 0 ? 10 : 1);
        if (value != 0)
            use(value, i + 1);
    }
    if (separator == U',' && i == sep + 3)
        for (; sv_char_at(text, i) == U'0'; ++i)
            if (value != 0)
                use(value, i + 1);
}

// Where an amount ending at e may also end: "100,-", "100,00", "100.00".
template <class Use>
void each_end_variant(SvText text, std::size_t e, Use&& use)
{
    if (sv_char_at(text, e) == U',' && (sv_char_at(text, e + 1) == U'-' || sv_char_at(text, e + 1) == U'\u2013'))
        use(e + 2);
    if (sv_char_at(text, e) == U',')
        for (std::size_t i = e + 1; sv_char_at(text, i) == U'0'; ++i)
            use(i + 1);
    if (sv_char_at(text, e) == U'.' && sv_char_at(text, e + 1) == U'0' && sv_char_at(text, e + 2) == U'0')
        use(e + 3);
}

// The major amount of a reading, in one of its written kinds.
struct MoneyAmount {
    enum class Kind : std::uint8_t { whole, decimal, shorthand, whole_magnitude, decimal_magnitude, range };
    Kind kind = Kind::whole;
    SvCardinalMatch first;  // whole, shorthand, whole with magnitude, range
    SvCardinalMatch second; // range
    SvDecimalReading decimal;
    std::string_view word; // magnitude word
    bool singular = false; // whole with magnitude: the word takes no "er"
};

struct MoneyReading {
    std::optional<MoneyAmount> amount;
    std::string_view major;
    unsigned minor_value = 0;
    std::string_view minor;
    bool currency_first = false;
    bool preserve_order = false;
    bool negative = false;
};

MoneyAmount whole(const SvCardinalMatch& amount)
{
    MoneyAmount out;
    out.first = amount;
    return out;
}

std::string match_words(SvText text, const SvCardinalMatch& match)
{
    std::string words;
    sv_cardinal_match_words(text, match, words);
    return words;
}

std::string amount_text(SvText text, const MoneyAmount& amount)
{
    const auto integer = [](const std::string& words) { return "integer_part: \"" + words + "\""; };
    const auto quantity = [](std::string_view word) { return " quantity: \"" + std::string(word) + "\""; };
    switch (amount.kind) {
    case MoneyAmount::Kind::whole:
        return integer(match_words(text, amount.first));
    case MoneyAmount::Kind::decimal:
        return sv_decimal_fields(text, amount.decimal);
    case MoneyAmount::Kind::shorthand: {
        std::string words;
        sv_spell_digits(words, sv_ascii_digits(text.subspan(amount.first.start, amount.first.end - amount.first.start)) + "000",
                        amount.first.en_units, true);
        return integer(words);
    }
    case MoneyAmount::Kind::whole_magnitude:
        return integer(match_words(text, amount.first)) + quantity(std::string(amount.word) + (amount.singular ? "" : "er"));
    case MoneyAmount::Kind::decimal_magnitude:
        return sv_decimal_fields(text, amount.decimal) + quantity(amount.word);
    case MoneyAmount::Kind::range:
        return integer(match_words(text, amount.first) + " till " + match_words(text, amount.second));
    }
    return {};
}

std::string money_text(SvText text, const MoneyReading& reading, std::string_view suffix)
{
    std::vector<std::string> parts;
    const auto currency = [&] {
        if (!reading.major.empty())
            parts.push_back("currency_maj: \"" + no_break_spaces(reading.major) + "\"");
    };
    if (reading.currency_first)
        currency();
    if (reading.amount)
        parts.push_back(amount_text(text, *reading.amount));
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
        out += " morphosyntactic_features: \"" + no_break_spaces(suffix) + "\"";
    out += " }";
    return out;
}

std::string cents_text(SvText text, const SvCardinalMatch& amount, bool negative, std::string_view suffix)
{
    std::string out = "money { ";
    if (negative)
        out += "negative: \"true\" ";
    out += "fractional_part: \"" + match_words(text, amount) + "\" currency_min: \"cent\" preserve_order: true";
    if (!suffix.empty())
        out += " morphosyntactic_features: \"" + no_break_spaces(suffix) + "\"";
    out += " }";
    return out;
}

// One side of a range written with the currency before both amounts.
std::string range_side(std::string_view digits, std::string_view name, Gender gender)
{
    std::string words;
    if (digits == "1")
        words = gender == Gender::common ? "en" : "ett";
    else
        sv_spell_digits(words, digits, gender == Gender::common, true);
    return "money { currency_maj: \"" + no_break_spaces(name) + "\" integer_part: \"" + words + "\" }";
}

std::string_view plural_of(std::string_view name)
{
    WordLookup lookup = word_table_get(sv_currency_plurals(), name);
    const WordTableEntry* row = lookup.next();
    return row != nullptr ? std::string_view(row->spoken) : name;
}

// A reading on its way to its currency: the amount's kind, its end and
// weight delta, whether the amount is exactly "1", and whether it is
// offered at its own end only (no end variants, no minor units).
struct Pending {
    MoneyAmount amount;
    std::size_t end = 0;
    std::int64_t delta = 0;
    bool singular = false;
    bool end_only = false;
};

class MoneyScan {
public:
    MoneyScan(SvText text, ReadingSink& sink) : text_(text), sink_(sink) {}

    bool currency_at(std::size_t s) const
    {
        if (s >= text_.size() || !sv_currency_symbol_start(text_[s]))
            return false;
        bool found = false;
        for (const WordTable* table : {&sv_currency_symbols(), &sv_neuter_currency_symbols()})
            each_key(*table, text_, s, [&](const WordTableEntry&, std::size_t) { found = true; });
        return found;
    }

    // Ranges with the currency before both amounts ("$10-$20").
    void ranges_currency_first(std::size_t pos)
    {
        for (Gender gender : {Gender::common, Gender::neuter})
            each_key(symbols(gender, true), text_, pos, [&](const WordTableEntry& key, std::size_t k) {
                each_range_side(k, key.spoken, [&](std::string_view digits, std::string_view name, std::size_t e) {
                    range_tail(digits, name, gender, e);
                });
            });
    }

    void run(std::size_t s, bool negative)
    {
        negative_ = negative;
        std::vector<SvCardinalMatch> amounts;
        if (is_ascii_digit(sv_char_at(text_, s)))
            sv_scan_cardinal_matches(text_, s, true, [&](const SvCardinalMatch& a) { amounts.push_back(a); });
        cent_sign(s, amounts);
        ranges_currency_after(amounts);
        if (currency_at(s))
            currency_first(s);
        for (Gender gender : {Gender::common, Gender::neuter})
            amount_readings(s, gender, [&](const Pending& pending) { amount_first_ends(pending, gender); });
        minor_only_after(s);
        if (sv_char_at(text_, s) == U'0')
            minor_only_after(s + 1);
    }

private:
    using Ends = std::function<void(const Pending&)>;

    // Calls side(digits, name, end) for each amount of one to nine digits
    // after a currency key ending at k.
    template <class Side>
    void each_range_side(std::size_t k, std::string_view name, Side&& side)
    {
        const std::size_t m = sv_skip_blanks(text_, k);
        for (std::size_t n = 1; n <= 9 && is_ascii_digit(sv_char_at(text_, m + n - 1)); ++n) {
            if (n == 2 && text_[m] == U'0')
                break;
            const std::string digits = sv_ascii_digits(text_.subspan(m, n));
            side(digits, digits == "1" ? name : plural_of(name), m + n);
        }
    }

    void range_tail(std::string_view first, std::string_view first_name, Gender first_gender, std::size_t e)
    {
        std::size_t dash = e;
        if (sv_char_at(text_, dash) == U' ')
            ++dash;
        if (!sv_is_dash(sv_char_at(text_, dash)))
            return;
        std::size_t second = dash + 1;
        if (sv_char_at(text_, second) == U' ')
            ++second;
        for (Gender gender : {Gender::common, Gender::neuter})
            each_key(symbols(gender, true), text_, second, [&](const WordTableEntry& key, std::size_t k) {
                each_range_side(k, key.spoken, [&](std::string_view digits, std::string_view name, std::size_t e2) {
                    const std::int64_t weight = sv_number_weight + sv_ones_weight(first) + sv_ones_weight(digits);
                    sink_.emit(e2, weight, sv_money_range_code, [&] {
                        return range_side(first, first_name, first_gender) + " } tokens { name: \"till\" } tokens { " +
                               range_side(digits, name, gender);
                    });
                });
            });
    }

    void cent_sign(std::size_t s, const std::vector<SvCardinalMatch>& amounts)
    {
        if (sv_char_at(text_, s) == U'\u00A2') {
            const std::size_t m = sv_char_at(text_, s + 1) == U' ' ? s + 2 : s + 1;
            sv_scan_cardinal_matches(text_, m, true, [&](SvCardinalMatch amount) {
                amount.en_units = true;
                offer_cents(amount.end, amount);
            });
        }
        for (SvCardinalMatch amount : amounts) {
            amount.en_units = true;
            if (sv_char_at(text_, amount.end) == U'\u00A2')
                offer_cents(amount.end + 1, amount);
            else if (sv_char_at(text_, amount.end) == U' ' && sv_char_at(text_, amount.end + 1) == U'\u00A2')
                offer_cents(amount.end + 2, amount);
        }
    }

    void ranges_currency_after(const std::vector<SvCardinalMatch>& amounts)
    {
        // No look-ahead for the dash over the digits, spaces, commas and full
        // stops that follow: range_second finds only ranges it would let
        // through, and it read to the end of a run of digit groups from
        // every position.
        for (Gender gender : {Gender::common, Gender::neuter})
            for (SvCardinalMatch first : amounts) {
                first.en_units = gender == Gender::common;
                at_end_and_variants(first.end, [&](std::size_t q) { range_second(first, gender, q); });
            }
    }

    void range_second(const SvCardinalMatch& first, Gender gender, std::size_t q)
    {
        std::size_t m = 0;
        if (sv_is_dash(sv_char_at(text_, q)) && is_ascii_digit(sv_char_at(text_, q + 1)))
            m = q + 1;
        else if (sv_char_at(text_, q) == U' ' && sv_is_dash(sv_char_at(text_, q + 1)) && sv_char_at(text_, q + 2) == U' ')
            m = q + 3;
        else
            return;
        sv_scan_cardinal_matches(text_, m, true, [&](SvCardinalMatch second) {
            second.en_units = first.en_units;
            MoneyAmount range = whole(first);
            range.kind = MoneyAmount::Kind::range;
            range.second = second;
            const std::int64_t weight = sv_number_weight + first.weight + second.weight;
            at_end_and_variants(second.end, [&](std::size_t r) {
                const std::size_t x = sv_skip_blanks(text_, r);
                if (x >= text_.size() || !(sv_currency_symbol_start(text_[x]) || sv_currency_name_start(text_[x])))
                    return;
                const auto offer = [&](const WordTableEntry& key, std::size_t end) {
                    offer_money(end, weight, {range, key.spoken, 0, {}, false, false, negative_});
                };
                each_key(symbols(gender, false), text_, x, offer);
                each_key(plural_names(gender), text_, x, offer);
            });
        });
    }

    void currency_first(std::size_t s)
    {
        for (bool singular : {true, false})
            for (Gender gender : {Gender::common, Gender::neuter})
                each_key(symbols(gender, singular), text_, s, [&](const WordTableEntry& key, std::size_t k) {
                    const std::size_t m = sv_skip_blanks(text_, k);
                    const bool adjacent = m == k || (m == k + 1 && text_[k] == U' ');
                    const Ends ends = [&](const Pending& pending) {
                        if (pending.singular == singular)
                            cur_first_ends(pending, key, gender, adjacent);
                    };
                    amount_readings(m, gender, ends);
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
                    if (sv_char_at(text_, from) == U'0')
                        each_minor_value(text_, from + 1, offer);
                });
            });
    }

    // Every amount reading at m, in order: whole, shorthand and magnitude
    // letters; decimals after "," and after "." with magnitude words; three
    // decimals after a comma.
    void amount_readings(std::size_t m, Gender gender, const Ends& ends)
    {
        std::vector<SvCardinalMatch> amounts;
        if (is_ascii_digit(sv_char_at(text_, m)))
            sv_scan_cardinal_matches(text_, m, true, [&](SvCardinalMatch amount) {
                amount.en_units = gender == Gender::common;
                amounts.push_back(amount);
            });
        for (const SvCardinalMatch& amount : amounts)
            whole_readings(amount, ends);
        for (char32_t separator : {U',', U'.'}) {
            const auto after = [&](const SvDecimalReading& reading) { after_decimal(reading, separator, ends); };
            sv_decimal_extensions(text_, separator, std::nullopt, m, after);
            for (SvCardinalMatch amount : amounts) {
                amount.en_million = false;
                sv_decimal_extensions(text_, separator, amount, amount.end, after);
            }
            for (const SvCardinalMatch& amount : amounts)
                sv_magnitude_readings(text_, amount, after);
        }
        three_decimals(m, gender, ends);
    }

    void whole_readings(const SvCardinalMatch& amount, const Ends& ends)
    {
        const std::size_t e = amount.end;
        ends({whole(amount), e, amount.weight, is_one(amount), false});
        const std::string digits = sv_ascii_digits(text_.subspan(amount.start, e - amount.start));
        if (digits.size() != e - amount.start)
            return; // a grouped amount takes no letter
        if ((sv_char_at(text_, e) == U'k' || sv_char_at(text_, e) == U'K') && digits != "0" && digits.size() <= 21) {
            MoneyAmount shorthand = whole(amount);
            shorthand.kind = MoneyAmount::Kind::shorthand;
            ends({shorthand, e + 1, sv_ones_weight(digits + "000"), false, true});
        }
        const std::size_t f = sv_char_at(text_, e) == U' ' ? e + 1 : e;
        const std::string_view word = sv_char_at(text_, f) == U'M' ? "miljon" : sv_char_at(text_, f) == U'B' ? "miljard" : "";
        if (!word.empty()) {
            MoneyAmount scaled = whole(amount);
            scaled.kind = MoneyAmount::Kind::whole_magnitude;
            scaled.first.en_units = true;
            scaled.first.en_million = false;
            scaled.word = word;
            scaled.singular = digits == "1";
            ends({scaled, f + 1, amount.weight, false, true});
        }
    }

    void after_decimal(const SvDecimalReading& reading, char32_t separator, const Ends& ends)
    {
        const std::int64_t delta = reading.integer ? reading.integer->weight : 0;
        MoneyAmount amount;
        amount.kind = MoneyAmount::Kind::decimal;
        amount.decimal = reading;
        if (reading.quantity.empty()) {
            if (!reading.integer)
                return;
            for (std::size_t i = reading.integer->start; i < reading.end; ++i)
                if (text_[i] == U' ')
                    return;
            const std::size_t f = sv_char_at(text_, reading.end) == U' ' ? reading.end + 1 : reading.end;
            const char32_t letter = sv_char_at(text_, f);
            amount.word = letter == U'B' ? "miljarder" : letter == U'K' || letter == U'k' ? "tusen" : letter == U'M' ? "miljoner" : "";
            if (amount.word.empty())
                return;
            amount.kind = MoneyAmount::Kind::decimal_magnitude;
            ends({amount, f + 1, delta, false, true});
            return;
        }
        if (separator == U'.' && !reading.integer)
            return;
        if (reading.end == 0 || !sv_is_swedish_letter(text_[reading.end - 1]))
            return;
        ends({amount, reading.end, delta, false, true});
    }

    // "kr 1,125": digits (spaces skipped) before a comma and exactly three
    // after it, the last not "0"; further zeros lengthen the reading.
    void three_decimals(std::size_t m, Gender gender, const Ends& ends)
    {
        std::size_t i = m;
        std::string digits;
        while (i < text_.size() && (is_ascii_digit(text_[i]) || text_[i] == U' ')) {
            if (text_[i] != U' ') {
                if (digits == "0" || digits.size() == sv_most_digits)
                    return;
                digits += static_cast<char>(text_[i]);
            }
            ++i;
        }
        if (sv_char_at(text_, i) != U',' || !is_ascii_digit(sv_char_at(text_, i + 1)) || !is_ascii_digit(sv_char_at(text_, i + 2)) ||
            sv_char_at(text_, i + 3) < U'1' || sv_char_at(text_, i + 3) > U'9')
            return;
        MoneyAmount amount;
        amount.kind = MoneyAmount::Kind::decimal;
        if (!digits.empty())
            amount.decimal.integer = SvCardinalMatch{m, i, sv_ones_weight(digits), gender == Gender::common, false};
        amount.decimal.fraction_start = i + 1;
        amount.decimal.fraction_length = 3;
        const std::int64_t delta = digits.empty() ? 0 : sv_ones_weight(digits);
        for (std::size_t end = i + 4;; ++end) {
            amount.decimal.end = end;
            ends({amount, end, delta, false, true});
            if (sv_char_at(text_, end) != U'0')
                break;
        }
    }

    void cur_first_ends(const Pending& pending, const WordTableEntry& key, Gender gender, bool adjacent)
    {
        const std::int64_t weight = sv_number_weight + pending.delta;
        const MoneyReading reading{pending.amount, key.spoken, 0, {}, true, false, negative_};
        if (pending.end_only) {
            offer_money(pending.end, weight, reading);
            return;
        }
        at_end_and_variants(pending.end, [&](std::size_t end) { offer_money(end, weight, reading); });
        const SvCardinalMatch& amount = pending.amount.first;
        if (is_zero(amount) || !adjacent || amount.end - amount.start > longest_amount_before_minor)
            return;
        each_minor_value(text_, amount.end, [&](unsigned value, std::size_t d) {
            if (const auto minor = minor_unit(key.written, gender, value))
                offer_money(d, minor_weight + amount.weight,
                            {pending.amount, key.spoken, value, *minor, true, false, negative_});
        });
    }

    void amount_first_ends(const Pending& pending, Gender gender)
    {
        const std::int64_t weight = sv_number_weight + pending.delta;
        if (pending.end_only) {
            currency_after(pending.end, pending, gender, weight);
            return;
        }
        at_end_and_variants(pending.end, [&](std::size_t end) { currency_after(end, pending, gender, weight); });
        const SvCardinalMatch& amount = pending.amount.first;
        if (is_zero(amount))
            return;
        each_minor_value(text_, amount.end, [&](unsigned value, std::size_t d) {
            const std::size_t r = sv_char_at(text_, d) == U' ' ? d + 1 : d;
            const auto offer = [&](const WordTableEntry& key, std::size_t end) {
                if (const auto minor = minor_unit(key.written, gender, value))
                    offer_money(end, minor_weight + amount.weight,
                                {pending.amount, key.spoken, value, *minor, false, false, negative_});
            };
            each_key(symbols(gender, pending.singular), text_, r, offer);
            // A currency's plural name after the minor units ("3,50 kronor").
            if (!pending.singular && r < text_.size() && sv_currency_name_start(text_[r]))
                each_key(plural_names(gender), text_, r, [&](const WordTableEntry& key, std::size_t end) {
                    if (const auto minor = name_minor_unit(key.spoken, gender, value))
                        offer_money(end, minor_weight + amount.weight,
                                    {pending.amount, key.spoken, value, *minor, false, false, negative_});
                });
        });
    }

    void currency_after(std::size_t r, const Pending& pending, Gender gender, std::int64_t weight)
    {
        const std::size_t x = sv_skip_blanks(text_, r);
        if (x >= text_.size())
            return;
        const auto offer = [&](const WordTableEntry& key, std::size_t end) {
            offer_money(end, weight, {pending.amount, key.spoken, 0, {}, false, false, negative_});
        };
        if (sv_currency_symbol_start(text_[x]))
            each_key(symbols(gender, pending.singular), text_, x, offer);
        if (!pending.singular && sv_currency_name_start(text_[x]))
            each_key(plural_names(gender), text_, x, offer);
    }

    void minor_only_after(std::size_t s)
    {
        each_minor_value(text_, s, [&](unsigned value, std::size_t d) {
            const std::size_t r = sv_char_at(text_, d) == U' ' ? d + 1 : d;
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
        offer_with_suffixes(end, weight, [&](std::string_view suffix) { return money_text(text_, reading, suffix); });
    }

    void offer_cents(std::size_t end, const SvCardinalMatch& amount)
    {
        offer_with_suffixes(end, sv_number_weight + amount.weight,
                            [&](std::string_view suffix) { return cents_text(text_, amount, negative_, suffix); });
    }

    template <class Text>
    void offer_with_suffixes(std::size_t end, std::int64_t weight, Text&& text)
    {
        sink_.emit(end, weight, sv_money_code, [&] { return text(std::string_view()); });
        sv_here_and_after_space(text_, end, [&](std::size_t from) {
            each_key(sv_per_unit_suffixes(), text_, from, [&](const WordTableEntry& suffix, std::size_t suffix_end) {
                sink_.emit(suffix_end, weight, sv_money_code, [&] { return text(std::string_view(suffix.spoken)); });
            });
        });
    }

    template <class Use>
    void at_end_and_variants(std::size_t e, Use&& use)
    {
        use(e);
        each_end_variant(text_, e, use);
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

// For each position of the text being tagged: whether a currency key, a
// currency name or the cent sign starts at it or later. Every money reading
// holds one, so the many positions of a text without money are passed over
// at once; the record is the thread's, rebuilt for each new text.
struct CurrencyAhead {
    const char32_t* data = nullptr;
    std::size_t size = 0;
    std::vector<std::uint8_t> ahead;
    void clear() { ahead.clear(); }
};

bool currency_ahead(SvText text, std::size_t pos)
{
    auto record = text_scratch<CurrencyAhead>(pos);
    if (record->ahead.empty() || record->data != text.data() || record->size != text.size()) {
        record->data = text.data();
        record->size = text.size();
        record->ahead.assign(text.size() + 1, 0);
        for (std::size_t i = text.size(); i-- > 0;) {
            const char32_t c = text[i];
            record->ahead[i] = record->ahead[i + 1] || c == U'\u00A2' || sv_currency_symbol_start(c) ||
                               sv_currency_name_start(c);
        }
    }
    return record->ahead[pos] != 0;
}

} // namespace

void sv_tag_money(SvText text, std::size_t pos, ReadingSink& sink)
{
    if (!currency_ahead(text, pos))
        return;
    MoneyScan scan(text, sink);
    const char32_t c = text[pos];
    const bool here = scan.currency_at(pos);
    if (here)
        scan.ranges_currency_first(pos);
    else if (!is_ascii_digit(c) && c != U' ' && c != U',' && c != U'-' && c != U'.' && c != U'\u2212' && c != U'\u00A2')
        return;
    scan.run(pos, false);
    if (c == U'-' || c == U'\u2212')
        scan.run(sv_char_at(text, pos + 1) == U' ' ? pos + 2 : pos + 1, true);
}

} // namespace tavro::normaliser::sv
