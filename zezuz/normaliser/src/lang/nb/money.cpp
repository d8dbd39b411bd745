/*
 * Reads amounts of money, prices per unit and ranges, and tells a tagger which characters and
 * endings an amount can have. Text passes a cheap test for a currency affix or a whole-amount
 * ending, then each matching currency strips its affix and the rest is read as major and minor
 * units. The outermost reader adds the sign, the price per unit and the ranges around those single
 * amounts. Lookup tables come from the currency tables, are built once and are shared by later
 * calls. Several readings may come back, in the order the readers run.
 */
#include "lang/nb/money.h"

#include "built_once.h"
#include "lang/common/one_space.h"
#include "lang/nb/number.h"
#include "lang/nb/tables.h"
#include "lang/nb/text_parts.h"
#include "text/ascii_chars.h"
#include "text/utf8.h"

#include <algorithm>
#include <array>

namespace tavro::normaliser::nb {
namespace {

using Buckets = std::array<std::vector<std::string>, 256>;

// Sorting affixes by one byte means a text is compared with a single bucket of prefixes and one of
// suffixes.
struct AffixIndex {
    Buckets prefixes; // by first byte
    Buckets suffixes; // by last byte
};

AffixIndex build_affix_index()
{
    AffixIndex index;
    const auto file = [&](std::span<const NbCurrency> table) {
        for (const NbCurrency& currency : table) {
            for (const std::string& prefix : currency.prefixes)
                index.prefixes[static_cast<unsigned char>(prefix.front())].push_back(prefix);
            for (const std::string& suffix : currency.suffixes)
                index.suffixes[static_cast<unsigned char>(suffix.back())].push_back(suffix);
        }
    };
    file(nb_main_currencies());
    file(nb_other_currencies());
    return index;
}

const AffixIndex& affix_index()
{
    static const BuiltOnce<AffixIndex> index(build_affix_index);
    // Holding the reference in a second static spares later calls the get().
    static const auto& ready = index.get();
    return ready;
}

NbMoneyChars build_money_chars()
{
    NbMoneyChars chars;
    const auto add = [&](std::string_view text) {
        for (std::size_t i = 0; i < text.size();) {
            std::size_t length = 0;
            const char32_t c = decode_at(text, i, length);
            // Moves at least one byte even when decoding reports length zero, so the loop ends on
            // malformed text.
            i += std::max<std::size_t>(length, 1);
            if (c < 128)
                chars.ascii[c] = true;
            else
                chars.others.push_back(c);
        }
    };
    add("0123456789 .,-\u2212\u2013\u2014/kKMmht");
    for (const std::span<const NbCurrency> table : {nb_main_currencies(), nb_other_currencies()})
        for (const NbCurrency& currency : table) {
            for (const std::string& prefix : currency.prefixes)
                add(prefix);
            for (const std::string& suffix : currency.suffixes)
                add(suffix);
        }
    add("/kg/kilo");
    // contains() uses a binary search, which needs this order.
    std::sort(chars.others.begin(), chars.others.end());
    chars.others.erase(std::unique(chars.others.begin(), chars.others.end()), chars.others.end());
    return chars;
}

// Files each ending under its last byte: currency suffixes, prices per unit, magnitude letters and
// ",-".
Buckets build_money_endings()
{
    Buckets buckets;
    const auto file = [&](std::string_view ending) {
        buckets[static_cast<unsigned char>(ending.back())].emplace_back(ending);
    };
    for (const NbCurrency& currency : nb_main_currencies())
        for (const std::string& suffix : currency.suffixes)
            file(suffix);
    for (const NbCurrency& currency : nb_other_currencies())
        for (const std::string& suffix : currency.suffixes)
            file(suffix);
    for (const TsvRow& per_unit : nb_per_units().rows)
        file(per_unit[0]);
    for (const std::string_view ending : {"k", "K", "M", "m", ",-"})
        file(ending);
    return buckets;
}

// These endings mark an amount with no minor part, and nb_money_readings takes them as kroner when
// no currency is written.
bool ends_as_whole_amount(std::string_view text)
{
    return (text.size() >= 2 && text.ends_with(",-")) ||
           (text.size() >= 3 && (text.ends_with(",00") || text.ends_with(".00")));
}

// A decimal mark at `at` followed by exactly two digits other than "00".
bool marks_minor_part(std::string_view text, std::size_t at)
{
    // The npos test must come first, since the subtraction has no meaning without a mark.
    if (at == std::string_view::npos || text.size() - at - 1 != 2)
        return false;
    const std::string_view minor = text.substr(at + 1);
    return is_ascii_digit(minor[0]) && is_ascii_digit(minor[1]) && minor != "00";
}

// The amount after a prefix (one space skipped) or before a suffix (one
// space dropped); none when the text has no such affix.
std::optional<std::string_view> after_prefix(std::string_view text, std::string_view prefix)
{
    if (!text.starts_with(prefix))
        return std::nullopt;
    return drop_one_leading_space(text.substr(prefix.size()));
}

std::optional<std::string_view> before_suffix(std::string_view text, std::string_view suffix)
{
    if (!text.ends_with(suffix))
        return std::nullopt;
    return drop_one_trailing_space(text.substr(0, text.size() - suffix.size()));
}

// The amounts of the text in kroner, dollar and euro, prefixes before
// suffixes, currency by currency.
void main_currency_amounts(std::string_view text, Texts& out)
{
    // Each matching affix adds its own reading, so a text that fits two affixes can give the same
    // words twice.
    for (const NbCurrency& currency : nb_main_currencies()) {
        for (const std::string& prefix : currency.prefixes)
            if (const auto amount = after_prefix(text, prefix))
                if (auto reading = nb_money_amount(*amount, currency.name, currency.minor))
                    out.push_back(std::move(*reading));
        for (const std::string& suffix : currency.suffixes)
            if (const auto amount = before_suffix(text, suffix))
                if (auto reading = nb_money_amount(*amount, currency.name, currency.minor))
                    out.push_back(std::move(*reading));
    }
}

// Handles "$" or "€" in front and a magnitude letter at the end: "$5M" leaves "5" and gives "fem
// millioner dollar". Small "m" means millions, as "M" does.
void magnitudes(std::string_view text, Texts& out)
{
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 2> symbols{
        {{"$", "dollar"}, {"\u20AC", "euro"}}};
    static constexpr std::array<std::pair<char, std::string_view>, 4> letters{
        {{'k', "tusen"}, {'K', "tusen"}, {'M', "millioner"}, {'m', "millioner"}}};
    for (const auto& [symbol, name] : symbols) {
        if (!text.starts_with(symbol))
            continue;
        const std::string_view rest = text.substr(symbol.size());
        for (const auto& [letter, word] : letters) {
            if (rest.empty() || rest.back() != letter)
                continue;
            const std::string_view number = rest.substr(0, rest.size() - 1);
            const std::string tail = " " + std::string(word) + " " + std::string(name);
            if (const auto words = nb_spell_cardinal(number))
                out.push_back(*words + tail);
            // Each mark is tried as the decimal mark. The length counted includes the mark, so
            // with thousands at most two decimals pass: "$1.50k" counts 3 and is read, "$1.500k"
            // counts 4 and is not. Millions have no such limit.
            for (std::size_t p = 0; p < number.size(); ++p) {
                // "$1.5k" is one and a half thousand; "$1.500k" is no decimal.
                if ((number[p] != ',' && number[p] != '.') || (word != "millioner" && number.size() - p > 3))
                    continue;
                const auto integer = nb_spell_cardinal(number.substr(0, p));
                if (!integer)
                    continue;
                // The decimals are read as one number in both genders, which can give the same
                // words twice.
                for (const bool neuter : {false, true})
                    if (const auto fraction = nb_spell_cardinal(number.substr(p + 1), neuter))
                        out.push_back(*integer + " komma " + *fraction + tail);
            }
        }
    }
}

} // namespace

// An empty text has no such byte and gives false, so a currency sign on its own passes
// nb_looks_like_money.
bool nb_has_non_amount_byte(std::string_view bytes)
{
    return std::any_of(bytes.begin(), bytes.end(), [](char c) {
        return !(is_ascii_digit(c) || c == ' ' || c == ',' || c == '-' || c == '.' || c == 'k' || c == 'K' ||
                 c == 'M' || c == 'm');
    });
}

bool NbMoneyChars::contains(char32_t c) const
{
    if (c < 128)
        return ascii[c];
    return std::binary_search(others.begin(), others.end(), c);
}

const NbMoneyChars& nb_money_chars()
{
    static const BuiltOnce<NbMoneyChars> chars(build_money_chars);
    static const auto& ready = chars.get();
    return ready;
}

// The reference points into a static table. A byte that ends no known text gives an empty list.
const std::vector<std::string>& nb_money_endings(unsigned char last)
{
    static const BuiltOnce<Buckets> buckets(build_money_endings);
    static const auto& ready = buckets.get();
    return ready[last];
}

// A quick filter, not a proof: it checks the affix and the kind of bytes around it, not that they
// form a number. The readers may still find nothing.
bool nb_looks_like_money(std::string_view text)
{
    if (text.empty())
        return false;
    if (ends_as_whole_amount(text) && !nb_has_non_amount_byte(text))
        return true;
    const AffixIndex& index = affix_index();
    for (const std::string& prefix : index.prefixes[static_cast<unsigned char>(text.front())])
        if (text.starts_with(prefix) && !nb_has_non_amount_byte(text.substr(prefix.size())))
            return true;
    for (const std::string& suffix : index.suffixes[static_cast<unsigned char>(text.back())])
        if (text.ends_with(suffix) && !nb_has_non_amount_byte(text.substr(0, text.size() - suffix.size())))
            return true;
    return false;
}

std::optional<std::string> nb_money_major(std::string_view text, std::string_view major)
{
    // Zero whole units give no reading here. nb_money_amount deals with "0,50" itself before it
    // would call this.
    if (text == "0")
        return std::nullopt;
    const auto words = nb_spell_cardinal(text);
    if (!words)
        return std::nullopt;
    // Only kroner has a singular here; dollar and euro keep the same word for one.
    return *words + " " + (major == "kroner" && text == "1" ? std::string("krone") : std::string(major));
}

// Whole-amount endings are cut first, so "5,-" and "5,00" both give "fem kroner". "5,50" gives
// "fem kroner og femti øre".
std::optional<std::string> nb_money_amount(std::string_view text, std::string_view major, std::string_view minor)
{
    if (text.size() >= 2 && text.ends_with(",-"))
        return nb_money_major(text.substr(0, text.size() - 2), major);
    if (text.size() >= 3 && (text.ends_with(",00") || text.ends_with(".00")))
        return nb_money_major(text.substr(0, text.size() - 3), major);
    std::size_t mark = text.find(',');
    // The first comma is tried before the first full stop. In "1,500.25" three digits and more
    // follow the comma, so the stop becomes the mark and "1,500" is the whole part.
    if (!marks_minor_part(text, mark)) {
        mark = text.find('.');
        if (!marks_minor_part(text, mark))
            return nb_money_major(text, major);
    }
    // marks_minor_part has checked both digits and ruled out "00", so the value lies between 1 and
    // 99.
    const auto cents = static_cast<unsigned>((text[mark + 1] - '0') * 10 + (text[mark + 2] - '0'));
    // One minor unit is "ett" in any currency; from 2 up, neuter is asked for with kroner alone.
    // The value goes back to text without its leading zero, so "05" is read as "5".
    const auto minor_words =
        cents == 1 ? std::optional<std::string>("ett") : nb_spell_cardinal(nb_decimal_text(cents), major == "kroner");
    const std::string minor_text = *minor_words + " " + std::string(minor);
    const std::string_view integer = text.substr(0, mark);
    // A zero whole part is left unspoken: "0,50" gives just "femti øre".
    if (integer == "0")
        return minor_text;
    const auto major_text = nb_money_major(integer, major);
    if (!major_text)
        return std::nullopt;
    return *major_text + " og " + minor_text;
}

Texts nb_money_readings(std::string_view text)
{
    // Text that begins and ends with a digit has no currency on it, so "150" stops here. "150,00"
    // goes on, because that ending counts as a sign of money.
    if (!text.empty() && is_ascii_digit(text.front()) && is_ascii_digit(text.back()) &&
        !(text.size() >= 3 && (text.ends_with(",00") || text.ends_with(".00"))))
        return {};
    if (!nb_looks_like_money(text))
        return {};
    Texts out;
    main_currency_amounts(text, out);
    if (ends_as_whole_amount(text))
        if (auto reading = nb_money_amount(text, "kroner", "øre"))
            out.push_back(std::move(*reading));
    for (const NbCurrency& currency : nb_other_currencies()) {
        const auto read = [&](std::optional<std::string_view> amount) {
            if (!amount)
                return;
            // The whole number is tried first. The minor part is a fallback for currencies that
            // have a minor unit in the table.
            if (const auto words = nb_spell_cardinal(*amount))
                out.push_back(*words + " " + currency.name);
            else if (!currency.minor.empty())
                if (auto reading = nb_money_amount(*amount, currency.name, currency.minor))
                    out.push_back(std::move(*reading));
        };
        for (const std::string& prefix : currency.prefixes)
            read(after_prefix(text, prefix));
        for (const std::string& suffix : currency.suffixes)
            read(before_suffix(text, suffix));
    }
    // Adds a fuller name beside any reading the currency table gives for the same suffix. The
    // ending has just been tested, so before_suffix has a value to dereference.
    if (text.size() > 2 && text.ends_with("GBP"))
        if (const auto words = nb_spell_cardinal(*before_suffix(text, "GBP")))
            out.push_back(*words + " britiske pund");
    magnitudes(text, out);
    return out;
}

// Takes a leading hyphen or minus sign off and puts "minus" before the readings of the amount and
// of the price per unit. Ranges are split from the full text instead, with its sign still on.
Texts nb_read_money(std::string_view text)
{
    std::string_view sign;
    std::string_view rest = text;
    if (text.starts_with("-")) {
        sign = "minus ";
        rest = text.substr(1);
    } else if (text.size() >= 3 && text.starts_with(minus_sign)) {
        sign = "minus ";
        rest = text.substr(minus_sign.size());
    }
    Texts out;
    for (const std::string& reading : nb_money_readings(rest))
        out.push_back(std::string(sign) + reading);
    for (const TsvRow& per_unit : nb_per_units().rows) {
        if (!rest.ends_with(per_unit[0]))
            continue;
        // The unit is cut before the amount is read, and its spoken form follows the currency.
        for (const std::string& reading : nb_money_readings(rest.substr(0, rest.size() - per_unit[0].size())))
            out.push_back(std::string(sign) + reading + " " + per_unit[1]);
    }
    for_each_dash_split(text, [&](std::string_view left, std::string_view right) {
        // The right side must carry the currency. This also drops a split with nothing after the
        // dash, as at the end of "5-10,-".
        if (!nb_looks_like_money(right))
            return;
        const Texts lefts = nb_money_readings(left);
        // When both sides are amounts in their own right, each left reading is paired with each
        // right one.
        if (!lefts.empty()) {
            const Texts rights = nb_money_readings(right);
            for (const std::string& l : lefts)
                for (const std::string& r : rights)
                    out.push_back(l + " til " + r);
        }
        // A bare number on the left borrows the currency from the right: "5-10,-" gives "fem til
        // ti kroner". The right side is read here in kroner, dollar or euro, not in the other
        // currencies.
        if (!nb_parse_grouped_digits(left))
            return;
        Texts amounts;
        main_currency_amounts(right, amounts);
        if (ends_as_whole_amount(right))
            if (auto reading = nb_money_amount(right, "kroner", "øre"))
                amounts.push_back(std::move(*reading));
        const auto words = nb_spell_cardinal(left);
        if (!words)
            return;
        for (const std::string& amount : amounts)
            out.push_back(*words + " til " + amount);
    });
    return out;
}

} // namespace tavro::normaliser::nb
