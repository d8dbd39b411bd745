/*
 * Reads amounts with a currency written before or after them. amount_readings does the work for
 * both orders: it gets the start of the digits and a currency, and reports where each reading of
 * the amount ends, with its weight and a builder for the token. With the currency in front, that
 * end is also the end of the span. With the currency behind, tag_sign_after collects the possible
 * currencies first and then keeps only amounts that end right where one of them follows.
 */
#include "lang/de/taggers/taggers.h"

#include "lang/de/tables.h"
#include "lang/de/taggers/cardinal.h"
#include "lang/de/taggers/decimal.h"
#include "lang/de/taggers/whitelist.h"
#include "text/utf8.h"

#include <algorithm>
#include <functional>
#include <stdexcept>

namespace tavro::normaliser::de {
namespace {

constexpr std::int64_t money_weight = 1100000;
// The sign after an amount is looked for at most this far on.
constexpr std::size_t longest_amount = 64;

using Build = std::function<std::string()>;
// One reading of an amount: where the amount ends, its weight, its token.
using AmountReport = std::function<void(std::size_t end, std::int64_t weight, const Build& build)>;

// Only a single digit 1 becomes "ein"; 01 or 21 go through de_number_words like the rest.
std::string de_money_integer_words(Text digits)
{
    if (digits.size() == 1 && digits[0] == '1')
        return "ein";
    std::string out;
    if (!de_number_words(digits, out))
        throw std::logic_error("money integer");
    return out;
}

// A leading zero is dropped before the words are made, so 05 is read as 5. The pair 00 does not
// occur, as cents_value gives no result for it.
std::string de_cents_words(char32_t c1, char32_t c2)
{
    if (c1 == '0' && c2 == '1')
        return "ein";
    const char32_t both[] = {c1, c2};
    std::string out;
    const bool ok = c1 == '0' ? de_small_number_words(Text(both + 1, 1), out) : de_small_number_words(both, out);
    if (!ok)
        throw std::logic_error("money fraction");
    return out;
}

// Takes the first entry for the key. An empty string means there is none, which amount_readings
// uses to leave out the minor unit.
std::string spoken_of(const WordTable& table, std::string_view key)
{
    WordLookup lookup = word_table_get(table, key);
    const WordTableEntry* entry = lookup.next();
    return entry != nullptr ? entry->spoken : std::string();
}

// The significant cents of the fractional digits [from, to): one digit d
// means d0, two digits stay; none when there are none or more than two.
std::optional<std::array<char32_t, 2>> cents_value(Text text, std::size_t from, std::size_t to)
{
    // Zeros at the end do not change the value: 5, 50 and 500 all give 50, while 05 stays and 125
    // gives none.
    while (to > from && text[to - 1] == '0')
        --to;
    if (to == from || to - from > 2)
        return std::nullopt;
    if (to - from == 1)
        return std::array<char32_t, 2>{text[from], U'0'};
    return std::array<char32_t, 2>{text[from], text[from + 1]};
}

// Every reading of an amount whose digits start at e, in the currency
// written as key (spoken mj).
void amount_readings(Text text, std::size_t e, const std::string& key, const std::string& mj,
                     const AmountReport& report)
{
    const std::size_t i = digit_run_end(text, e, de_max_digits + 1);
    if (i == e)
        return;
    const Text integer = text.subspan(e, i - e);
    // A single digit costs nothing and skips the cost lookup. If k stays empty, the whole run has
    // no reading as an integer, but its shorter prefixes are still tried below.
    std::optional<std::int64_t> k = integer.size() == 1 ? std::optional<std::int64_t>(0) : de_cardinal_cost(integer);
    // The builder copies digits and mj, because it runs after this lambda has returned and its
    // parameter is gone.
    const auto whole = [&, mj](Text digits) {
        return [digits, mj] {
            return "money { currency_maj: \"" + mj + "\" integer_part: \"" + de_money_integer_words(digits) + "\" }";
        };
    };
    for (std::size_t a = e + 1; a < i; ++a) {
        const Text prefix = text.subspan(e, a - e);
        const auto cost = prefix.size() == 1 ? std::optional<std::int64_t>(0) : de_cardinal_cost(prefix);
        if (cost)
            report(a, money_weight + *cost, whole(prefix));
    }
    if (k) {
        report(i, money_weight + *k, whole(integer));
        // A fraction of zeros is swallowed without being spoken: 5,00 also reports the ends 3 and
        // 4 as a plain 5.
        if (i + 1 < text.size() && text[i] == ',')
            for (std::size_t z = i + 1; z < text.size() && text[z] == '0'; ++z)
                report(z + 1, money_weight + *k, whole(integer));
    }
    de_scan_decimal(
        text, e, [](std::size_t) { return true; },
        [&](std::size_t x, std::int64_t s, const DeDecimalMatch& match) {
            // match and mj are copied, but text is held by reference, so the builder must run
            // before amount_readings returns.
            const Build build = [&text, match, mj] {
                std::string out = "money { currency_maj: \"" + mj + "\" decimal { ";
                de_decimal_fields(match, text, out);
                out += " preserve_order: true } }";
                return out;
            };
            if (match.has_quantity) {
                report(x, money_weight + s, build);
                return;
            }
            const std::size_t digits = match.fraction_end - match.fraction_start;
            // One or two digits are left to the cents forms below. An end on a zero is skipped
            // because the loop after this reaches it from the shorter match.
            if (!match.has_fraction || digits < 3 || text[match.fraction_end - 1] == '0')
                return;
            // In 1,23400 the match 1,234 ends at 5, and the ends 6 and 7 get the same token, so
            // the zeros are not spoken.
            for (std::size_t z = x; z < text.size() && text[z] == '0'; ++z)
                report(z + 1, money_weight + s, build);
            report(x, money_weight + s, build);
        });
    if (i >= text.size() || text[i] != ',')
        return;
    const std::size_t j = digit_run_end(text, i + 1);
    const bool zero = integer.size() == 1 && integer[0] == '0';
    const std::string minor_plural = spoken_of(de_minor_currency_table(), key);
    std::string minor_single = spoken_of(de_minor_currency_singular_table(), key);
    // Without a singular form of its own, the minor unit uses the general one for 01 as well.
    if (minor_single.empty())
        minor_single = minor_plural;
    // Each end is judged afresh: 3,5 and 3,50 both give 50 cents, and an end that leaves three
    // significant digits is passed over.
    for (std::size_t v = i + 2; v <= j; ++v) {
        const auto cents = cents_value(text, i + 1, v);
        if (!cents)
            continue;
        const bool one = (*cents)[0] == '0' && (*cents)[1] == '1';
        if (!minor_plural.empty()) {
            const std::string mn = one ? minor_single : minor_plural;
            const std::string cw = de_cents_words((*cents)[0], (*cents)[1]);
            // An amount of 0 names the cents only, so 0,50 has neither integer part nor major
            // currency in its token.
            if (zero) {
                report(v, money_weight, [cw, mn] {
                    return "money { fractional_part: \"" + cw + "\" currency_min: \"" + mn + "\" preserve_order: true }";
                });
            } else if (k) {
                report(v, money_weight + *k, [integer, mj, cw, mn] {
                    return "money { integer_part: \"" + de_money_integer_words(integer) + "\" currency_maj: \"" + mj +
                           "\" fractional_part: \"" + cw + "\"  currency_min: \"" + mn + "\" preserve_order: true }";
                });
            }
        }
        // A second reading of the same span leaves the minor unit unnamed. Here 01 is put into
        // words by de_small_number_words and not by the "ein" of de_cents_words.
        if (k && !zero) {
            const char32_t* digits = cents->data();
            std::string fw;
            const bool ok = (*cents)[0] == '0' ? de_small_number_words(Text(digits + 1, 1), fw)
                                               : de_small_number_words(Text(digits, 2), fw);
            if (!ok)
                continue;
            report(v, money_weight + *k, [integer, mj, fw] {
                return "money { integer_part: \"" + de_money_integer_words(integer) + "\" currency_maj: \"" + mj +
                       "\" fractional_part: \"" + fw + "\" preserve_order: true }";
            });
        }
    }
}

// The key is the currency as the table writes it and also finds its minor unit; end is the index
// just past it in the text.
struct CurrencyMatch {
    std::string key;
    std::string spoken;
    std::size_t end;
};

// Several table entries can start at one place, and each is returned with its own end. Past the
// end of the text the result is empty.
std::vector<CurrencyMatch> currencies_at(Text text, std::size_t pos)
{
    std::vector<CurrencyMatch> out;
    if (pos >= text.size() || !de_currency_at(text, pos))
        return out;
    PrefixWalk walk = word_table_prefix_walk(de_currency_table(), text, pos);
    while (const auto match = word_table_prefix_next(walk))
        out.push_back({match->entry->written, match->entry->spoken, pos + match->consumed});
    return out;
}

// The furthest an amount starting at pos can reach: digits, a decimal comma
// with digits, and a large-number word after one space.
std::size_t amount_reach(Text text, std::size_t pos)
{
    std::size_t end = digit_run_end(text, pos, longest_amount);
    if (end + 1 < text.size() && text[end] == ',' && is_ascii_digit(text[end + 1]))
        end = digit_run_end(text, end + 1, longest_amount);
    if (end < text.size() && text[end] == ' ') {
        PrefixWalk walk = word_table_prefix_walk(de_quantity_table(), text, end + 1);
        // The last match is kept as the longest, which relies on the walk yielding matches in
        // order of rising length.
        std::size_t longest = 0;
        while (const auto match = word_table_prefix_next(walk))
            longest = match->consumed;
        if (longest > 0)
            end += 1 + longest;
    }
    return end;
}

// Amount first, then the sign, directly or after one space.
void tag_sign_after(Text text, std::size_t pos, ReadingSink& sink)
{
    // Both ends are kept because a space may part them: in 5 € the amount ends at 1, the currency
    // at 3.
    struct After {
        std::size_t amount_end;
        CurrencyMatch currency;
    };
    std::vector<After> afters;
    // An upper bound only: currencies are sought at each index up to it, even where no amount
    // turns out to end.
    const std::size_t reach = std::min(amount_reach(text, pos), pos + longest_amount);
    for (std::size_t x = pos + 1; x <= reach; ++x) {
        for (CurrencyMatch& m : currencies_at(text, x))
            afters.push_back({x, std::move(m)});
        if (x < text.size() && text[x] == ' ')
            for (CurrencyMatch& m : currencies_at(text, x + 1))
                afters.push_back({x, std::move(m)});
    }
    // One call of amount_readings covers all ends for a currency, so a key seen at several places
    // is run once; a second run would emit the same readings again.
    std::vector<std::string> done;
    for (const After& after : afters) {
        if (std::find(done.begin(), done.end(), after.currency.key) != done.end())
            continue;
        done.push_back(after.currency.key);
        amount_readings(text, pos, after.currency.key, after.currency.spoken,
                        [&](std::size_t end, std::int64_t weight, const Build& build) {
                            // An amount end with no currency right behind it matches nothing here
                            // and is dropped.
                            for (const After& a : afters)
                                if (a.amount_end == end && a.currency.key == after.currency.key)
                                    sink.emit(a.currency.end, weight, build);
                        });
    }
}

} // namespace

bool DeMoneyTagger::can_start(char32_t c) const
{
    const auto& firsts = de_currency_first_chars();
    // The binary search needs the first characters in sorted order.
    return is_ascii_digit(c) || std::binary_search(firsts.begin(), firsts.end(), c);
}

void DeMoneyTagger::tag(Text text, std::size_t pos, ReadingSink& sink) const
{
    // A digit at pos means the currency can only follow, so the other order is not tried.
    if (is_ascii_digit(text[pos])) {
        tag_sign_after(text, pos, sink);
        return;
    }
    // The digits must begin exactly where the currency ends, or amount_readings reports nothing.
    for (const CurrencyMatch& currency : currencies_at(text, pos))
        amount_readings(text, currency.end, currency.key, currency.spoken,
                        [&](std::size_t end, std::int64_t weight, const Build& build) {
                            sink.emit(end, weight, build);
                        });
}

} // namespace tavro::normaliser::de
