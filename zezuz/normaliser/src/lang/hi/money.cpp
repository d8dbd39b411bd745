/*
 * Reads a span of text as an amount of money in Hindi and hands each possible reading to a
 * ReadingSink with a weight. hi_read_money tries ranges with a key on both sides, splits off a
 * sign, then matches every currency key at the start and the end of the text, as it stands and
 * again with a rate suffix removed. What is left beside the key goes to MoneyContext, whose passes
 * run independently, so one span can emit several readings. The predicates before hi_read_money
 * test text against the same key list, which is built once and shared, and emit nothing.
 */
#include "built_once.h"
#include "lang/hi/hindi.h"
#include "text/utf8.h"
#include "lang/common/spaces.h"

namespace tavro::normaliser::hi {
namespace {

// names points into a currency table and does not own the row, so the tables must stay in place as
// long as the key list is used. code tells a row of hi_currency_codes() from one of
// hi_currency_symbols(); weights and a few spoken names depend on it.
struct CurrencyKey {
    std::u32string key;
    const HindiCurrency* names;
    bool code;
};

const std::vector<CurrencyKey>& currency_keys()
{
    static const BuiltOnce<std::vector<CurrencyKey>> keys(+[] {
        std::vector<CurrencyKey> out;
        // The rows come in by reference because the address of each one is kept; the address of a
        // row in a local copy would dangle.
        const auto add = [&](const std::vector<HindiCurrency>& rows, bool code) {
            for (const HindiCurrency& row : rows) {
                const CodePoints chars = to_code_points(row.key);
                out.push_back({std::u32string(chars.begin(), chars.end()), &row, code});
            }
        };
        add(hi_currency_symbols(), false);
        add(hi_currency_codes(), true);
        return out;
    });
    return keys.get();
}

struct Magnitude {
    char32_t letter;
    std::string_view word;
};
// Both letter cases are listed because magnitudes() compares the last character exactly.
constexpr std::array<Magnitude, 6> magnitude_letters{{
    {U'k', "हज़ार"}, {U'K', "हज़ार"}, {U'm', "मिलियन"}, {U'M', "मिलियन"}, {U'b', "अरब"}, {U'B', "अरब"},
}};
// What may follow a key. hi_money_prefix_viable() accepts the beginning of an entry too, so a lone
// "/" passes as the start of "/h".
constexpr std::array<std::u32string_view, 10> after_key{U" ",  U"/h", U"/hr", U"/kg", U"/g",
                                                        U"/km", U"/m", U"/L",  U"/l",  U"/min"};

bool is_dash(char32_t c)
{
    return c == U'-' || c == U'\u2013' || c == U'\u2014';
}

// An amount read for money: a cardinal reading, and the digits after a
// point spelled when there are some.
struct MoneyAmount {
    // The weight of a reading uses whole.score alone; the digits after the point do not change it.
    AmountReading whole;
    // A view into the text being read, so an amount must not outlive that text.
    std::u32string_view point_digits;
    std::string text() const
    {
        if (point_digits.empty())
            return whole.text();
        // The digits are read one by one, zeros included: "2.05" gives "दो दशमलव शून्य पाँच".
        return whole.text() + " दशमलव " + hi_spell_digits(point_digits);
    }
};

// At most two cardinal readings, so at most two amounts.
struct MoneyAmounts {
    std::array<MoneyAmount, 2> items{};
    std::size_t size = 0;
    const MoneyAmount* begin() const { return items.data(); }
    const MoneyAmount* end() const { return items.data() + size; }
};

// Reads a plain number, or an integer part plus the digits after the first point. Only one of the
// two loops can yield for a given text: a point is no digit, so "1.5" gets nothing from the first
// and "1" with "5" from the second. With nothing, or a non-digit, after the point the result is
// empty.
MoneyAmounts decimal_readings(std::u32string_view text)
{
    MoneyAmounts out;
    for (const AmountReading& reading : hi_cardinal_readings(text))
        out.items[out.size++] = {reading, {}};
    const std::size_t point = text.find(U'.');
    if (point == std::u32string_view::npos || !hi_all_digits(text.substr(point + 1)))
        return out;
    for (const AmountReading& reading : hi_cardinal_readings(text.substr(0, point)))
        if (out.size < out.items.size())
            out.items[out.size++] = {reading, text.substr(point + 1)};
    return out;
}

// The minor amount written after a point: one digit is tens ("5" is
// fifty), two are the amount; none past the second place.
std::optional<NumberWords> minor_reading(std::u32string_view fraction)
{
    // This also turns away an empty fraction, which the access to fraction[0] below relies on.
    if (!hi_all_digits(fraction))
        return std::nullopt;
    // last counts the places up to the final nonzero digit, so trailing zeros are ignored: "5" and
    // "500" give 1, "25" gives 2, and "00" gives 0, which means no minor amount.
    std::size_t last = 0;
    for (std::size_t i = 0; i < fraction.size(); ++i)
        if (!hi_is_zero_digit(fraction[i]))
            last = i + 1;
    const std::uint8_t first = hi_digit(fraction[0])->value;
    // The amount is rebuilt in ASCII digits whatever script came in, since a two-digit word needs
    // both digits in one script. "५" becomes "50" and "05" becomes "5".
    std::u32string amount;
    if (last == 1)
        amount = {static_cast<char32_t>(U'0' + first), U'0'};
    else if (last == 2 && first == 0)
        amount = {static_cast<char32_t>(U'0' + hi_digit(fraction[1])->value)};
    else if (last == 2)
        amount = {static_cast<char32_t>(U'0' + first), static_cast<char32_t>(U'0' + hi_digit(fraction[1])->value)};
    else
        return std::nullopt;
    return hi_number_words(amount);
}

// Decides whether whole() also offers the singular name. Zeros after the point are allowed, so
// "1.00" passes; "1.5" and "1." do not.
bool is_one(std::u32string_view amount)
{
    if (amount == U"1" || amount == U"१")
        return true;
    if (amount.size() < 3 || (amount.substr(0, 2) != U"1." && amount.substr(0, 2) != U"१."))
        return false;
    for (char32_t c : amount.substr(2))
        if (!hi_is_zero_digit(c))
            return false;
    return true;
}

// What is read for one key and one amount text: the fields of a money
// token in the key's place.
struct MoneyContext {
    // The text beside the key, with the sign and rate suffix already removed.
    std::u32string_view amount;
    const CurrencyKey& key;
    bool key_first;
    std::string_view sign;
    std::string_view per_unit; // spoken rate, or empty
    std::size_t end;
    ReadingSink& sink;

    // Wraps one reading in a money token. integer_part and extra_fields run only when the sink
    // calls the outer callback. That callback refers to the arguments and this context, so it must
    // not be kept after the call.
    void emit(std::int64_t weight, std::string_view currency, auto integer_part, auto extra_fields) const
    {
        sink.emit(end, weight, rank_money, [&] {
            std::string body;
            if (!sign.empty())
                push_field(body, "negative", sign);
            if (key_first)
                push_field(body, "currency_maj", currency);
            push_field(body, "integer_part", integer_part());
            extra_fields(body);
            if (!key_first) {
                // The minor unit follows the currency in either order.
                const std::size_t minor = body.find(" currency_min: ");
                // With the key last, currency_maj has to stand between fractional_part and
                // currency_min, but extra_fields has already written both. So currency_min is cut
                // off, currency_maj is added and the cut piece goes back with its leading space.
                // The search can rely on that space because integer_part comes earlier in the
                // body.
                const std::string minor_field = minor == std::string::npos ? std::string() : body.substr(minor);
                if (minor != std::string::npos)
                    body.resize(minor);
                push_field(body, "currency_maj", currency);
                body += minor_field;
                body += " preserve_order: true";
            }
            if (!per_unit.empty())
                push_field(body, "per_unit", per_unit);
            return "money { " + body + " }";
        });
    }

    // Emits the amount with the plural name and, for an amount of one, also with the singular at
    // 1000 less. "1.00" gives nothing in the first pass because of its point; the second pass
    // reads "1", while is_one() still looks at the full amount.
    void whole(std::int64_t base) const
    {
        const auto each = [&](std::u32string_view text) {
            for (const AmountReading& reading : hi_cardinal_readings(text)) {
                emit(reading.score + base, key.names->plural, [&] { return reading.text(); }, [](std::string&) {});
                if (is_one(amount))
                    emit(reading.score + base - 1000, key.names->singular, [&] { return reading.text(); },
                         [](std::string&) {});
            }
        };
        each(amount);
        const std::size_t point = amount.find(U'.');
        if (point != std::u32string_view::npos && point + 1 < amount.size()) {
            bool zeros = true;
            for (char32_t c : amount.substr(point + 1))
                zeros = zeros && hi_is_zero_digit(c);
            // Only zeros may be dropped here; a fraction such as "50" is left to point_readings().
            if (zeros)
                each(amount.substr(0, point));
        }
    }

    // The name a code's major-and-minor reading uses, or none.
    std::optional<std::string_view> minor_name(const std::string& name) const
    {
        // These two names get no major-and-minor reading from a code, and the next case shortens a
        // name. The result is both the lookup key for the minor unit and the name that is spoken.
        if (key.code && (name == "पाकिस्तानी रुपए" || name == "पाकिस्तानी रुपया"))
            return std::nullopt;
        if (key.code && name == "रूसी रूबल")
            return std::string_view("रूबल");
        return std::string_view(name);
    }

    void point_readings(std::int64_t base) const
    {
        const std::size_t point = amount.find(U'.');
        if (point == std::u32string_view::npos)
            return;
        const std::u32string_view integer = amount.substr(0, point);
        const std::u32string_view fraction = amount.substr(point + 1);
        // A symbol before a fraction with a nonzero third place: "1.234" keeps "एक" and spells "दो
        // तीन चार". minor_reading() gives nothing for such a fraction, so the two forms never
        // appear together.
        if (key_first && !key.code && fraction.size() >= 3 && hi_is_digit(fraction[2]) &&
            !hi_is_zero_digit(fraction[2]) && hi_all_digits(fraction))
            for (const AmountReading& reading : hi_cardinal_readings(integer))
                emit(reading.score + 1099500, key.names->plural, [&] { return reading.text(); },
                     [&](std::string& body) { push_field(body, "fractional_part", hi_spell_digits(fraction)); });
        const auto minor = minor_reading(fraction);
        // The limit on the integer part counts characters, commas included.
        if (!minor || integer.size() >= 14)
            return;
        const auto major_and_minor = [&](const std::string& name, std::int64_t weight_base) {
            const auto major = minor_name(name);
            if (!major)
                return;
            // A currency without an entry in the minor unit table gets no reading here.
            const auto unit = hi_currency_minor_units().find(std::string(*major));
            if (unit == hi_currency_minor_units().end())
                return;
            // Both scores count. For "12.50" with the key first, "12" and "50" each score -100000,
            // so the weight is 1100000 - 200000 = 900000.
            for (const AmountReading& reading : hi_cardinal_readings(integer))
                emit(reading.score + minor->score + weight_base, *major, [&] { return reading.text(); },
                     [&](std::string& body) {
                         push_field(body, "fractional_part", minor->text());
                         push_field(body, "currency_min", unit->second);
                     });
        };
        major_and_minor(key.names->plural, base);
        // The integer part alone decides on the singular here, so "1.50" is offered with both
        // names although is_one() refuses it.
        if (integer == U"1" || integer == U"१")
            major_and_minor(key.names->singular, base - 1000);
    }

    void magnitudes(bool with_words) const
    {
        for (const Magnitude& magnitude : magnitude_letters) {
            if (amount.empty() || amount.back() != magnitude.letter)
                continue;
            // "1.5M" loses its letter, "1.5" is read with its point, and the result is "एक दशमलव
            // पाँच मिलियन".
            for (const MoneyAmount& reading : decimal_readings(amount.substr(0, amount.size() - 1)))
                emit(reading.whole.score + 1080000, key.names->plural,
                     [&] { return reading.text() + " " + std::string(magnitude.word); }, [](std::string&) {});
        }
        const std::size_t space = amount.rfind(U' ');
        if (!with_words || space == std::u32string_view::npos)
            return;
        // The part after the last space must equal a spoken form in the table and is then repeated
        // unchanged after the number.
        const std::string word = to_text(amount.substr(space + 1));
        for (const HindiPair& power : hi_power_of_ten_words()) {
            if (power.spoken != word)
                continue;
            for (const MoneyAmount& reading : decimal_readings(amount.substr(0, space)))
                emit(reading.whole.score + 1090000, key.names->plural, [&] { return reading.text() + " " + word; },
                     [](std::string&) {});
        }
    }

    // A range that shares one key. Each reading of the left side is paired with each reading of
    // the right, their scores add up, and the currency is named once, in the plural.
    void range() const
    {
        hi_each_range(amount, [&](std::u32string_view left, std::u32string_view right) {
            for (const MoneyAmount& l : decimal_readings(left))
                for (const MoneyAmount& r : decimal_readings(right))
                    emit(l.whole.score + r.whole.score + 1090000, key.names->plural,
                         [&] { return no_break_spaces(l.text() + " से " + r.text()); },
                         [](std::string&) {});
        });
    }

    // The passes do not exclude each other; one that finds no match emits nothing. The base sets
    // the starting weight of a whole amount: 1090000 after a code, 1100000 after a symbol, 1110000
    // before a key.
    void read() const
    {
        if (key_first) {
            whole(key.code ? 1090000 : 1100000);
            point_readings(1100000);
            magnitudes(true);
        } else {
            whole(1110000);
            point_readings(1110000);
            magnitudes(false);
        }
        range();
    }
};

void read_with_key(std::u32string_view text, const CurrencyKey& key, std::string_view sign, std::string_view per_unit,
                   std::size_t end, ReadingSink& sink)
{
    if (key.key.size() > text.size())
        return;
    if (text.starts_with(key.key)) {
        const std::u32string_view rest = text.substr(key.key.size());
        MoneyContext{rest, key, true, sign, per_unit, end, sink}.read();
        // The amount is read again without the space next to the key, because a space left in it
        // would stop it from counting as digits.
        if (!rest.empty() && rest[0] == U' ')
            MoneyContext{rest.substr(1), key, true, sign, per_unit, end, sink}.read();
        // A code, two spaces, an amount and a magnitude word.
        if (key.code && rest.starts_with(U"  ")) {
            const std::u32string_view after = rest.substr(2);
            // read() cannot cover this form: with one of the two spaces removed, the other still
            // stands before the amount, and " 5" is not all digits. So the word is matched here
            // and emit() is called directly.
            const std::size_t space = after.find(U' ');
            if (space != std::u32string_view::npos) {
                const std::string word = to_text(after.substr(space + 1));
                for (const HindiPair& power : hi_power_of_ten_words())
                    if (power.spoken == word)
                        for (const MoneyAmount& reading : decimal_readings(after.substr(0, space)))
                            MoneyContext{after, key, true, sign, per_unit, end, sink}.emit(
                                reading.whole.score + 1090000, key.names->plural,
                                [&] { return reading.text() + " " + word; }, [](std::string&) {});
            }
        }
    }
    // Both ends are tested, since the key may stand on either side of the amount.
    if (text.ends_with(key.key)) {
        const std::u32string_view before = text.substr(0, text.size() - key.key.size());
        MoneyContext{before, key, false, sign, per_unit, end, sink}.read();
        if (!before.empty() && before.back() == U' ')
            MoneyContext{before.substr(0, before.size() - 1), key, false, sign, per_unit, end, sink}.read();
    }
}

// One side of a range of two amounts of money: an amount with its key.
struct RangeSide {
    MoneyAmount amount;
    std::string_view name;
    std::string text() const { return amount.text() + " " + std::string(name); }
};

// Tries every key at both ends of one side, with or without a space next to it. The results hold
// views into text and into the currency names, so they must not outlive them.
std::vector<RangeSide> range_side_readings(std::u32string_view text)
{
    std::vector<RangeSide> out;
    for (const CurrencyKey& key : currency_keys()) {
        // The code PKR gives no reading in such a range, and RUB is spoken with the same short
        // name that minor_name() uses.
        if (key.code && key.key == U"PKR")
            continue;
        const std::string_view name = key.code && key.key == U"RUB" ? std::string_view("रूबल") : key.names->plural;
        if (text.size() < key.key.size())
            continue;
        const auto add = [&](std::u32string_view amount) {
            for (const MoneyAmount& reading : decimal_readings(amount))
                out.push_back({reading, name});
        };
        if (text.starts_with(key.key)) {
            const std::u32string_view rest = text.substr(key.key.size());
            add(rest);
            if (!rest.empty() && rest[0] == U' ')
                add(rest.substr(1));
        }
        if (text.ends_with(key.key)) {
            const std::u32string_view before = text.substr(0, text.size() - key.key.size());
            add(before);
            if (!before.empty() && before.back() == U' ')
                add(before.substr(0, before.size() - 1));
        }
    }
    return out;
}

// "₹100-₹200": two amounts of money, one name token.
void read_range_of_amounts(std::u32string_view text, std::size_t end, ReadingSink& sink)
{
    hi_each_range(text, [&](std::u32string_view left, std::u32string_view right) {
        // Read once per split and reused for each left reading.
        const std::vector<RangeSide> rights = range_side_readings(right);
        for (const RangeSide& l : range_side_readings(left))
            for (const RangeSide& r : rights)
                sink.emit(end, l.amount.whole.score + r.amount.whole.score + 1100000, rank_money, [&] {
                    return "name: \"" + no_break_spaces(l.text() + " से " + r.text()) + "\"";
                });
    });
}

} // namespace

// Tells whether c can begin a key. Only the first character of each key is kept, so true does not
// mean that a whole key follows.
bool hi_money_key_start(char32_t c)
{
    static const BuiltOnce<std::u32string> starts(+[] {
        std::u32string out;
        for (const CurrencyKey& key : currency_keys())
            if (out.find(key.key[0]) == std::u32string::npos)
                out += key.key[0];
        return out;
    });
    return starts.get().find(c) != std::u32string::npos;
}

// Looks at the two ends only; a key in the middle of the text does not count.
bool hi_money_has_currency(std::u32string_view text)
{
    if (text.empty())
        return false;
    for (const CurrencyKey& key : currency_keys())
        if (text.starts_with(key.key) || text.ends_with(key.key))
            return true;
    return false;
}

// Tells whether text begins a key, or is a key followed by the beginning of something allowed
// after it. A key followed by "5" fails for that key, since a digit neither starts an after_key
// entry nor is a dash.
bool hi_money_prefix_viable(std::u32string_view text)
{
    for (const CurrencyKey& key : currency_keys()) {
        if (key.key.starts_with(text))
            return true;
        if (!text.starts_with(key.key))
            continue;
        std::u32string_view rest = text.substr(key.key.size());
        if (rest.empty())
            return true;
        for (std::u32string_view continuation : after_key)
            if (continuation.starts_with(rest))
                return true;
        // One space may stand before the dash, and what follows the dash is not checked.
        if (rest[0] == U' ')
            rest.remove_prefix(1);
        if (!rest.empty() && is_dash(rest[0]))
            return true;
    }
    return false;
}

void hi_read_money(std::u32string_view span, std::size_t end, ReadingSink& sink)
{
    // Gets the span with any sign still on it; the sides of such a range are read without sign
    // handling.
    read_range_of_amounts(span, end, sink);
    const SignSplit sign = hi_amount_sign_prefix(span);
    const auto& keys = currency_keys();
    for (const CurrencyKey& key : keys)
        read_with_key(sign.rest, key, sign.marker, {}, end, sink);
    // A text such as "100/h" is no plain amount, so the loop above finds nothing in it. Here the
    // suffix is cut off first, which leaves the key or the amount at the end, and the spoken rate
    // goes into per_unit.
    for (const HindiPair& rate : hi_per_unit_suffixes()) {
        if (!sign.rest.ends_with(rate.key))
            continue;
        const std::u32string_view body = sign.rest.substr(0, sign.rest.size() - rate.key.size());
        for (const CurrencyKey& key : keys)
            read_with_key(body, key, sign.marker, rate.spoken, end, sink);
    }
}

} // namespace tavro::normaliser::hi
