/*
 * Reads a span as an amount of money, or as two such amounts joined by a dash, and emits the token
 * text of every reading found. For a single amount, money_readings strips the sign and rate, tries
 * the currencies that may stand before or after the number, and lets money_amount_readings list
 * the forms the number can take. Costs add up along the way, and money_text writes the fields from
 * the finished reading. Readings hold views into the span and pointers into the currency table
 * rather than copies, so both must outlive them. Ranges with a dash take the same path once for
 * each side.
 */
#include "lang/id/quantity.h"

#include "lang/common/one_space.h"
#include "lang/id/number.h"
#include "lang/id/tables.h"
#include "lang/id/text_parts.h"
#include "lang/common/spaces.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace tavro::normaliser::id {
namespace {

// Added to every single-amount reading. An amount with a point decimal and the currency behind it
// costs 1.09 + 0.05 + 0.01 = 1.15.
constexpr double money_cost = 1.09;
constexpr double currency_after_cost = 0.01;
constexpr double range_join_cost = 1.08;
constexpr double point_cost = 0.05;
// Negative, so a range inside one money token costs 1.09 - 0.01 = 1.08 with the currency in front,
// just below a plain amount.
constexpr double inner_range_cost = -0.01;

struct RateSuffix {
    std::string_view written;
    std::string_view spoken;
};
// Each entry has its only slash at the start, so none is an ending of another: "/kg" does not end
// in "/g". At most one entry can match, and their order does not matter.
constexpr std::array<RateSuffix, 39> rate_suffixes{{
    {"/jam", "per jam"},         {"/j", "per jam"},           {"/h", "per jam"},
    {"/hr", "per jam"},          {"/menit", "per menit"},     {"/mnt", "per menit"},
    {"/min", "per menit"},       {"/detik", "per detik"},     {"/dtk", "per detik"},
    {"/s", "per detik"},         {"/hari", "per hari"},       {"/d", "per hari"},
    {"/minggu", "per minggu"},   {"/wk", "per minggu"},       {"/bulan", "per bulan"},
    {"/bln", "per bulan"},       {"/mo", "per bulan"},        {"/tahun", "per tahun"},
    {"/thn", "per tahun"},       {"/yr", "per tahun"},        {"/kg", "per kilogram"},
    {"/g", "per gram"},          {"/gr", "per gram"},         {"/t", "per ton"},
    {"/ton", "per ton"},         {"/l", "per liter"},         {"/L", "per liter"},
    {"/ml", "per mililiter"},    {"/mL", "per mililiter"},    {"/m", "per meter"},
    {"/km", "per kilometer"},    {"/m\u00B2", "per meter persegi"}, {"/m2", "per meter persegi"},
    {"/m\u00B3", "per meter kubik"}, {"/m3", "per meter kubik"}, {"/kWh", "per kilowatt-jam"},
    {"/orang", "per orang"},     {"/malam", "per malam"},     {"/unit", "per unit"},
}};

// Magnitude letters of amounts not in rupiah.
constexpr std::array<RateSuffix, 5> foreign_magnitude_letters{
    {{"k", "ribu"}, {"K", "ribu"}, {"M", "juta"}, {"B", "miliar"}, {"T", "triliun"}}};

// Measures at most one space, in UTF-8 bytes; a second space stays in the text and keeps it from
// starting with a digit.
std::size_t leading_space_length(std::string_view text)
{
    if (text.starts_with(' '))
        return 1;
    if (text.starts_with("\u00A0"))
        return 2;
    if (text.starts_with("\u202F"))
        return 3;
    return 0;
}

std::string_view drop_trailing_spaces(std::string_view text)
{
    for (;;) {
        if (text.ends_with(' '))
            text.remove_suffix(1);
        else if (text.ends_with("\u00A0"))
            text.remove_suffix(2);
        else if (text.ends_with("\u202F"))
            text.remove_suffix(3);
        else
            return text;
    }
}

// "00" is excluded because it adds nothing to speak; money_amount_readings strips such endings and
// reads a whole amount instead.
bool is_cents(std::string_view text)
{
    return text.size() == 2 && is_ascii_digits(text) && text != "00";
}

// Needs text that passed is_cents. The leading zero is dropped, so "05" is spelled as 5, while
// "50" is spelled whole.
std::string cents_words(std::string_view cents)
{
    return *id_spell_number(cents.front() == '0' ? cents.substr(1) : cents);
}

// A number with an optional magnitude word, as words ("dua koma lima
// juta"): none when it is no amount.
std::optional<std::string> amount_words(std::string_view t, bool build)
{
    // One way to split the text into a number and a spoken magnitude. The unsplit text is tried
    // first, and the first choice whose number parses wins.
    struct Choice {
        std::string_view number;
        std::string_view quantity;
    };
    std::vector<Choice> choices{{t, {}}};
    if (!t.empty()) {
        const auto last = static_cast<unsigned char>(t.back());
        // The tables are indexed by last byte, which narrows the candidates; ends_with then checks
        // the full ending. One space before the magnitude is allowed, so "2 juta" and "2juta" both
        // leave "2".
        for (const IdLastByteIndex* table : {&id_magnitude_words(), &id_magnitude_letters()})
            for (const IdPair& pair : (*table)[last])
                if (t.ends_with(pair.written))
                    choices.push_back({drop_one_trailing_space(t.substr(0, t.size() - pair.written.size())), pair.spoken});
        // The currency is not known in this function, so these letters are tried for every amount.
        // They come after the table entries, which win when both give the same number.
        for (const RateSuffix& letter : foreign_magnitude_letters)
            if (t.back() == letter.written.front())
                choices.push_back({drop_one_trailing_space(t.substr(0, t.size() - 1)), letter.spoken});
    }
    for (const Choice& choice : choices) {
        std::optional<std::string> words;
        const std::string_view n = choice.number;
        const std::size_t comma = n.find(',');
        const std::size_t point = n.find('.');
        if (const auto value = id_parse_grouped_number(n)) {
            // With build false an empty string stands for "this is an amount": callers test
            // whether the result has a value, and nothing is spelled out.
            words = build ? id_cardinal_words(*value) : std::string();
        } else if (comma != std::string_view::npos && id_parse_grouped_number(n.substr(0, comma)) &&
                   is_ascii_digits(n.substr(comma + 1))) {
            if (build)
                words = id_cardinal_words(*id_parse_grouped_number(n.substr(0, comma))) + " koma " +
                        *id_spell_digits(n.substr(comma + 1));
            else
                words = std::string();
        } else if (point != std::string_view::npos && n.size() - point - 1 != 3 && id_plain_number(n.substr(0, point)) &&
                   is_ascii_digits(n.substr(point + 1))) {
            // Three digits after the point never get here, so "1.500" is not taken as a decimal,
            // while "2.5" becomes the words for 2, "koma" and the digit 5.
            if (build)
                words = *id_spell_number(n.substr(0, point)) + " koma " + *id_spell_digits(n.substr(point + 1));
            else
                words = std::string();
        }
        if (words)
            return choice.quantity.empty() ? *words : *words + " " + std::string(choice.quantity);
    }
    return std::nullopt;
}

// The form decides which views are filled: a range uses left and right and leaves quantity empty,
// since any magnitude stays inside its two sides.
struct AmountReading {
    enum class Form { integer, cents, fraction, range, cents_only };
    Form form = Form::integer;
    double cost = 0;
    std::string_view integer;  // digits; plain or grouped
    std::string_view fraction; // digits after the separator
    std::string_view quantity; // spoken magnitude; empty: none
    std::string_view left;     // the two amounts of a range
    std::string_view right;
};

std::string amount_text(const AmountReading& a)
{
    using Form = AmountReading::Form;
    // The parse result is used without a check, so a reading may only carry an integer that
    // id_parse_grouped_number accepts.
    const auto integer_words = [&] { return id_cardinal_words(*id_parse_grouped_number(a.integer)); };
    std::string out;
    switch (a.form) {
    case Form::integer:
        out = id_field("integer_part", integer_words());
        break;
    case Form::cents:
        out = id_field("integer_part", integer_words()) + " " + id_field("fractional_part", cents_words(a.fraction)) +
              " currency_min: \"sen\"";
        break;
    case Form::fraction:
        out = id_field("integer_part", integer_words()) + " " + id_field("fractional_part", *id_spell_digits(a.fraction));
        break;
    case Form::range:
        // Both sides are spelled here for the first time; money_amount_readings has already tested
        // them with the same function and build false, so the results have values.
        out = id_field("integer_part", *amount_words(a.left, true) + " sampai " + *amount_words(a.right, true));
        break;
    case Form::cents_only:
        out = id_field("fractional_part", cents_words(a.fraction)) + " currency_min: \"sen\"";
        break;
    }
    if (!a.quantity.empty())
        out += " " + id_field("quantity", a.quantity);
    return out;
}

// Decimal forms of n at its first separator: cents (two digits after a
// non-zero integer) or digit words.
void add_separated(std::string_view n, char separator, double cost, std::string_view quantity, bool cents_allowed,
                   std::vector<AmountReading>& out)
{
    // Splitting happens at the first separator, so a second one lands in r and makes the digit
    // test fail.
    const std::size_t at = n.find(separator);
    if (at == std::string_view::npos)
        return;
    const std::string_view integer = n.substr(0, at);
    const std::string_view r = n.substr(at + 1);
    // A comma may follow a grouped integer, as in "1.500,75". A point needs a plain integer and
    // must not be followed by exactly three characters, which keeps "1.500" out of the decimals.
    if (separator == ',' ? !id_parse_grouped_number(integer) : (r.size() == 3 || !id_plain_number(integer)))
        return;
    // Where cents are allowed, two characters after the separator are cents or nothing: "5,50"
    // gives 5 and 50 sen, while "5,00" and "0,50" are left to the other steps of
    // money_amount_readings. With a magnitude word cents are off, so "2,50 juta" is read digit by
    // digit.
    if (cents_allowed && r.size() == 2) {
        if (is_cents(r) && !integer.starts_with('0'))
            out.push_back({AmountReading::Form::cents, cost, integer, r, quantity, {}, {}});
    } else if (is_ascii_digits(r)) {
        out.push_back({AmountReading::Form::fraction, cost, integer, r, quantity, {}, {}});
    }
}

void money_amount_readings(std::string_view a, bool home, std::vector<AmountReading>& out)
{
    // A text that is a whole number as it stands gets this single reading; the steps below are
    // skipped.
    if (id_parse_grouped_number(a)) {
        out.push_back({AmountReading::Form::integer, 0, a, {}, {}, {}, {}});
        return;
    }
    std::string_view whole;
    // The first ending that fits is cut off, and the size test leaves room for at least one
    // character before a two-byte ending. "5.0" thus becomes the integer 5 at cost 0, and the
    // decimal reading added below costs 0.05 more.
    for (std::string_view ending : {".00", ",00", ".-", ",-", ".0", ",0"})
        if (a.size() >= 3 && a.ends_with(ending) && whole.empty())
            whole = a.substr(0, a.size() - ending.size());
    if (!whole.empty() && id_parse_grouped_number(whole))
        out.push_back({AmountReading::Form::integer, 0, whole, {}, {}, {}, {}});
    add_separated(a, ',', 0, {}, true, out);
    add_separated(a, '.', point_cost, {}, true, out);
    if (!a.empty()) {
        std::vector<RateSuffix> suffixes;
        const auto last = static_cast<unsigned char>(a.back());
        for (const IdPair& pair : id_magnitude_words()[last])
            suffixes.push_back({pair.written, pair.spoken});
        // The same letter can mean different magnitudes, so the home currency takes its letters
        // from the table and other currencies use the fixed list.
        if (home) {
            for (const IdPair& pair : id_magnitude_letters()[last])
                suffixes.push_back({pair.written, pair.spoken});
        } else {
            for (const RateSuffix& letter : foreign_magnitude_letters)
                suffixes.push_back(letter);
        }
        for (const RateSuffix& suffix : suffixes) {
            // Needed because the fixed letters were added without looking at the last byte, and
            // the table entries share only that byte.
            if (!a.ends_with(suffix.written))
                continue;
            const std::string_view n = drop_one_trailing_space(a.substr(0, a.size() - suffix.written.size()));
            if (id_parse_grouped_number(n))
                out.push_back({AmountReading::Form::integer, 0, n, {}, suffix.spoken, {}, {}});
            add_separated(n, ',', 0, suffix.spoken, false, out);
            add_separated(n, '.', point_cost, suffix.spoken, false, out);
        }
    }
    // Each separator is tried at its first occurrence. In "1-3 juta" the sides are "1" and "3
    // juta", so the magnitude is spoken after the second number only.
    for (std::string_view separator : {" - ", " \u2013 ", "-", "\u2013"}) {
        const std::size_t at = a.find(separator);
        if (at == std::string_view::npos)
            continue;
        const std::string_view left = a.substr(0, at);
        const std::string_view right = a.substr(at + separator.size());
        if (amount_words(left, false) && amount_words(right, false))
            out.push_back({AmountReading::Form::range, inner_range_cost, {}, {}, {}, left, right});
    }
    // Covers what add_separated refuses because the integer begins with zero: "0,50" is read as 50
    // sen with no main unit.
    if (a.size() == 4 && (a.starts_with("0,") || a.starts_with("0.")) && is_cents(a.substr(2)))
        out.push_back({AmountReading::Form::cents_only, 0, {}, a.substr(2), {}, {}, {}});
}

// The currency pointer refers to a row of the table from id_currencies() and is set in every
// reading that money_readings builds.
struct MoneyReading {
    double cost = 0;       // of the amount and the currency's place
    std::string_view sign; // spoken; empty: none
    std::string_view rate; // spoken; empty: none
    const IdCurrency* currency = nullptr;
    bool currency_first = true;
    AmountReading amount;
};

std::string money_text(const MoneyReading& m)
{
    std::string out = "money { ";
    if (!m.sign.empty())
        out += id_field("negative", m.sign) + " ";
    // An amount of cents alone already names "sen", so the main currency is left out.
    const bool cents_only = m.amount.form == AmountReading::Form::cents_only;
    if (!cents_only && m.currency_first)
        out += id_field("currency_maj", no_break_spaces(m.currency->spoken)) + " ";
    out += amount_text(m.amount);
    if (!cents_only && !m.currency_first)
        out += " " + id_field("currency_maj", no_break_spaces(m.currency->spoken));
    if (!m.rate.empty())
        out += " " + id_field("morphosyntactic_features", no_break_spaces(m.rate));
    return out + " }";
}

struct Affixes {
    std::string_view amount;
    std::string_view sign;
    std::string_view rate;
};

// The rate comes off the end first, then one sign off the front: "~ Rp5.000/kg" leaves "Rp5.000"
// with "sekitar" and "per kilogram". If nothing remains after the rate, the amount stays empty and
// the caller has to check for that.
Affixes split_money_affixes(std::string_view s)
{
    Affixes affixes;
    for (const RateSuffix& suffix : rate_suffixes) {
        if (s.ends_with(suffix.written)) {
            affixes.rate = suffix.spoken;
            s.remove_suffix(suffix.written.size());
            break;
        }
    }
    if (s.empty())
        return affixes;
    // Drops the mark and one ordinary space after it. The minus branches do not use this, so a
    // minus must touch what follows.
    const auto after_mark = [&](std::size_t length) {
        s.remove_prefix(length);
        if (s.starts_with(' '))
            s.remove_prefix(1);
    };
    if (s.starts_with('-')) {
        affixes.sign = "negatif";
        s.remove_prefix(1);
    } else if (s.starts_with("\u2212")) {
        affixes.sign = "negatif";
        s.remove_prefix(3);
    } else if (s.starts_with('~')) {
        affixes.sign = "sekitar";
        after_mark(1);
    } else if (s.starts_with("\u00B1")) {
        affixes.sign = "kurang lebih";
        after_mark(2);
    }
    affixes.amount = s;
    return affixes;
}

// Merges the rows found by first byte with those found by last byte, since a currency may stand on
// either side. Both lists must be in ascending order for a shared row to appear once: {1, 4} and
// {2, 4} give 1, 2, 4. The text must not be empty.
std::vector<std::uint32_t> candidate_rows(std::string_view t)
{
    const IdCurrencies& table = id_currencies();
    const auto& first = table.by_first_byte[static_cast<unsigned char>(t.front())];
    const auto& last = table.by_last_byte[static_cast<unsigned char>(t.back())];
    std::vector<std::uint32_t> rows;
    rows.reserve(first.size() + last.size());
    std::size_t i = 0, j = 0;
    while (i < first.size() || j < last.size()) {
        if (j == last.size() || (i < first.size() && first[i] < last[j]))
            rows.push_back(first[i++]);
        else if (i == first.size() || last[j] < first[i])
            rows.push_back(last[j++]);
        else {
            rows.push_back(first[i++]);
            ++j;
        }
    }
    return rows;
}

void money_readings(std::string_view text, std::vector<MoneyReading>& out)
{
    // This test also covers the empty span, and it turns away text without a number at the start
    // before any currency rows are gathered.
    if (!id_text_is_quantity_start(text))
        return;
    const Affixes affixes = split_money_affixes(text);
    const std::string_view t = affixes.amount;
    if (t.empty())
        return;
    std::vector<AmountReading> amounts;
    for (std::uint32_t row : candidate_rows(t)) {
        const IdCurrency& currency = id_currencies().rows[row];
        if (t.starts_with(currency.key)) {
            std::string_view amount = t.substr(currency.key.size());
            amount.remove_prefix(leading_space_length(amount));
            // The vector is reused between rows and between the two sides, so it has to be emptied
            // before each call that appends to it.
            amounts.clear();
            money_amount_readings(amount, currency.home, amounts);
            for (const AmountReading& a : amounts) {
                if (a.form == AmountReading::Form::cents_only && currency.key == "\u00A2")
                    continue;
                out.push_back({a.cost, affixes.sign, affixes.rate, &currency, true, a});
            }
        }
        // Behind the amount, the home currency is accepted only under the key "IDR".
        if (!t.ends_with(currency.key) || (currency.home && currency.key != "IDR"))
            continue;
        const std::string_view before = t.substr(0, t.size() - currency.key.size());
        if (currency.letters_only || currency.home) {
            // If trimming changes nothing, there was no space between the number and the key.
            // These currencies need one; other keys may touch the number.
            if (before.empty() || drop_trailing_spaces(before).size() == before.size())
                continue;
        }
        amounts.clear();
        money_amount_readings(drop_trailing_spaces(before), currency.home, amounts);
        for (const AmountReading& a : amounts)
            out.push_back({a.cost + currency_after_cost, affixes.sign, affixes.rate, &currency, false, a});
    }
}

// Emits every pairing of a left and a right reading. Sides costing 0.05 and 0 give 0.05 + 1.08 =
// 1.13. An unreadable left side returns before the right one is parsed.
void read_range(std::string_view left, std::string_view right, IdEmitter& out)
{
    std::vector<MoneyReading> lefts, rights;
    money_readings(left, lefts);
    if (lefts.empty())
        return;
    money_readings(right, rights);
    // The callbacks refer to elements of the local vectors, so the token text must be made before
    // this function returns.
    for (const MoneyReading& l : lefts)
        for (const MoneyReading& r : rights)
            out.push(r.cost + (l.cost + range_join_cost), reading::money_range, [&l, &r] {
                // The braces balance only inside an enclosing "tokens { ... }": this text closes
                // the first token, writes the one for "sampai" and leaves the last for the
                // surrounding text to close.
                return money_text(l) + " } tokens { name: \"sampai\" } tokens { " + money_text(r);
            });
}

} // namespace

// Accepts an optional sign, then a digit or a currency key with a digit behind it. The sign
// handling mirrors split_money_affixes, so a mark added to one must be added to the other. A
// leading digit is enough even where no currency follows.
bool id_text_is_quantity_start(std::string_view text)
{
    if (text.starts_with('-'))
        text.remove_prefix(1);
    else if (text.starts_with("\u2212"))
        text.remove_prefix(3);
    else if (text.starts_with('~') || text.starts_with("\u00B1")) {
        text.remove_prefix(text.starts_with('~') ? 1 : 2);
        if (text.starts_with(' '))
            text.remove_prefix(1);
    }
    if (text.empty())
        return false;
    if (starts_with_digit(text))
        return true;
    const IdCurrencies& table = id_currencies();
    for (std::uint32_t row : table.by_first_byte[static_cast<unsigned char>(text.front())]) {
        const std::string& key = table.rows[row].key;
        // A key that does not fit, or has no digit after it, does not end the search, because
        // another key with the same first byte may still match.
        if (!text.starts_with(key))
            continue;
        std::string_view rest = text.substr(key.size());
        rest.remove_prefix(leading_space_length(rest));
        if (starts_with_digit(rest))
            return true;
    }
    return false;
}

void id_read_money(std::string_view span, IdEmitter& out)
{
    std::vector<MoneyReading> readings;
    money_readings(span, readings);
    // The callback holds a reference into the local vector, so the text has to be made before this
    // function returns.
    for (const MoneyReading& m : readings)
        out.push(m.cost + money_cost, reading::money, [&m] { return money_text(m); });
}

void id_read_money_ranges(std::string_view span, IdEmitter& out)
{
    for (std::string_view dash : {"-", "\u2013"}) {
        const auto sides = id_split_at_dash(span, dash);
        if (!sides)
            continue;
        const auto marked = [](std::string_view side) {
            return side.starts_with('-') || side.starts_with('~') || side.starts_with("\u00B1") ||
                   side.starts_with("\u2212");
        };
        // money_readings would accept a mark on either side as a sign, so marked sides are turned
        // away here before they can form a range.
        if (marked(sides->left) || marked(sides->right))
            continue;
        read_range(sides->left, sides->right, out);
    }
}

} // namespace tavro::normaliser::id
