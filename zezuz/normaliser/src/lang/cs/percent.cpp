/*
 * Turns a written fraction, percentage or per-mille amount into Czech words, each reading paired
 * with a score that the span scan adds to its own base cost. There are two styles of answer:
 * cs_fraction_or_percent_reading tries its cases in order and returns the first that reads, while
 * the functions returning vectors collect competing readings for the caller to weigh. Both peel
 * the text from the outside in: the percent or per-mille sign, a written minus or plus-minus, then
 * the two sides of a dash. What is left goes to the number readers or to the fraction table. The
 * table index is built once and shared by the single reading and the mixed fractions.
 */
#include "lang/cs/percent.h"

#include "lang/common/one_space.h"
#include "lang/cs/graph_utils.h"
#include "lang/cs/tables.h"

#include <array>

namespace tavro::normaliser::cs {
namespace {

constexpr std::string_view per_mille = "\u2030";
constexpr std::string_view plus_minus = "\u00B1";
constexpr std::string_view small_percents[] = {"jedno procento", "dvě procenta", "tři procenta", "čtyři procenta"};

// A whole number before a fraction: 1 to 3 characters, no leading zero,
// not a lone sign, an optional '+', digits of 1 to 999.
std::optional<unsigned> whole_before_fraction(std::string_view whole)
{
    // The length limit counts a leading plus, so "+12" passes but "+123" does not, although "123"
    // does.
    if (whole.empty() || whole.size() > 3 || whole[0] == '0')
        return std::nullopt;
    if (whole.size() == 1 && (whole[0] == '+' || whole[0] == '-'))
        return std::nullopt;
    if (whole.size() > 1 && whole[0] == '+')
        whole.remove_prefix(1);
    // A minus in front of digits, as in "-5", is refused here because it is no digit; callers
    // strip a minus beforehand.
    if (whole.empty() || !all_ascii_digits(whole))
        return std::nullopt;
    unsigned value = 0;
    for (char c : whole)
        value = value * 10 + static_cast<unsigned>(c - '0');
    // Zero gets this far only behind a plus, as in "+0".
    if (value < 1 || value > 999)
        return std::nullopt;
    return value;
}

// One to four need their own noun forms, so "3" gives "tři procenta". Every other amount returns
// nothing, and the caller then adds "procent" to a number reading.
std::optional<std::string> small_percent(std::string_view amount)
{
    if (amount.size() == 1 && amount[0] >= '1' && amount[0] <= '4')
        return std::string(small_percents[amount[0] - '1']);
    return std::nullopt;
}

// The written fractions the text may end with: those with its last byte,
// in match order.
const std::vector<const std::pair<std::string, std::string>*>& fractions_ending_like(std::string_view text)
{
    using Entries = std::vector<const std::pair<std::string, std::string>*>;
    // Built on the first call and kept. The entries are pointers into the table behind
    // cs_fractions(), so that table must stay in place and unchanged, and no written form may be
    // empty because back() is taken from each.
    static const std::array<Entries, 256> by_last_byte = [] {
        std::array<Entries, 256> out;
        for (const auto& pair : cs_fractions())
            out[static_cast<unsigned char>(pair.first.back())].push_back(&pair);
        return out;
    }();
    static const Entries none;
    // The cast keeps bytes of 0x80 and above, which end every non-ASCII character in UTF-8, from
    // becoming a negative index where char is signed.
    return text.empty() ? none : by_last_byte[static_cast<unsigned char>(text.back())];
}

bool has_non_ascii(std::string_view text)
{
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return true;
    return false;
}

} // namespace

std::optional<ScoredReading> cs_fraction_or_percent_reading(std::string_view text)
{
    // The decimal reader sees the text with its sign still on; whatever it reads never reaches the
    // fraction or percent cases.
    if (auto reading = cs_decimal_reading(text))
        return reading;
    std::string sign;
    std::string_view body = text;
    if (const auto rest = after_minus(text)) {
        sign = "mínus ";
        body = *rest;
    }
    const auto& fractions = fractions_ending_like(body);
    if (!fractions.empty() && (body.find('/') != std::string_view::npos || has_non_ascii(body))) {
        // Whole matches are tried against all candidates first, so a body that is itself a listed
        // form is never split into a whole number and a shorter fraction.
        for (const auto* fraction : fractions)
            if (fraction->first == body)
                return ScoredReading{sign + fraction->second, 0.0};
        for (const auto* fraction : fractions) {
            const auto& [written, spoken] = *fraction;
            if (!body.ends_with(written))
                continue;
            // With "½" listed, "2 ½" leaves "2 ", and the one space is dropped to give 2. If the
            // rest is no whole number, the loop goes on to the next form.
            const auto whole = whole_before_fraction(drop_one_trailing_space(body.substr(0, body.size() - written.size())));
            if (whole)
                return ScoredReading{sign + cs_below_thousand_words(*whole, true) + " a " + spoken, 0.0};
        }
    }
    std::string_view amount = body;
    const bool percent = amount.ends_with('%');
    if (!percent && !amount.ends_with(per_mille))
        return std::nullopt;
    // The percent sign is one byte, the per-mille sign three bytes in UTF-8.
    amount = drop_one_trailing_space(amount.substr(0, amount.size() - (percent ? 1 : per_mille.size())));
    if (!percent) {
        const auto reading = cs_number_reading(amount, false);
        if (!reading)
            return std::nullopt;
        return ScoredReading{sign + reading->text + " promile", reading->score};
    }
    std::string pm;
    if ((amount.size() > 1 && amount.starts_with(plus_minus)) || amount.starts_with("+/-")) {
        amount = drop_one_leading_space(amount.substr(amount.starts_with("+/-") ? 3 : plus_minus.size()));
        pm = "plus mínus ";
    }
    // In "2-3%" the right side is read again as "3%", so it brings the noun in its own form: "až
    // tři procenta". The left side must be a plain number, and the first split with both sides
    // readable wins. The two scores add up.
    for (const auto& [left, right] : cs_dash_splits(amount)) {
        std::optional<ScoredReading> left_reading;
        if (auto words = cs_signed_cardinal(left))
            left_reading = ScoredReading{std::move(*words), 0.0};
        else
            left_reading = cs_decimal_reading(left);
        const auto right_reading = left_reading ? cs_fraction_or_percent_reading(std::string(right) + "%")
                                                : std::nullopt;
        if (right_reading)
            return ScoredReading{sign + pm + left_reading->text + " až " + right_reading->text,
                                 left_reading->score + right_reading->score};
    }
    if (auto words = small_percent(amount))
        return ScoredReading{sign + pm + *words, 0.0};
    const auto reading = cs_number_reading(amount, false);
    if (!reading)
        return std::nullopt;
    return ScoredReading{sign + pm + reading->text + " procent", reading->score};
}

// An empty result means that neither reader took the text; in a range this drops the split.
std::vector<ScoredReading> cs_number_alternatives(std::string_view text)
{
    std::vector<ScoredReading> out;
    if (auto words = cs_signed_cardinal(text))
        out.push_back({std::move(*words), 0.0});
    if (auto reading = cs_decimal_reading(text))
        add_reading(out, std::move(*reading));
    return out;
}

// Expects the amount with its percent or per-mille sign already removed. A listed small form
// replaces the cardinal, so "2" gives "dvě procenta" and no second version with "procent"; a
// decimal reading is added independently.
std::vector<ScoredReading> cs_percent_alternatives(std::string_view amount, bool is_percent)
{
    std::vector<ScoredReading> out;
    if (!is_percent) {
        for (ScoredReading& reading : cs_number_alternatives(amount))
            out.push_back({reading.text + " promile", reading.score});
        return out;
    }
    if (auto words = small_percent(amount))
        out.push_back({std::move(*words), 0.0});
    else if (auto cardinal = cs_grouped_cardinal(amount))
        out.push_back({*cardinal + " procent", 0.0});
    if (auto reading = cs_decimal_reading(amount))
        out.push_back({reading->text + " procent", reading->score});
    return out;
}

std::vector<ScoredReading> cs_percent_token_readings(std::string_view token)
{
    const bool is_percent = token.ends_with('%');
    if (!is_percent && !token.ends_with(per_mille))
        return {};
    const std::string_view amount =
        drop_one_trailing_space(token.substr(0, token.size() - (is_percent ? 1 : per_mille.size())));
    // The amount is first tried with any sign still attached; the loops below add to these
    // readings and do not replace them.
    std::vector<ScoredReading> out = cs_percent_alternatives(amount, is_percent);
    if (!is_percent)
        return out;
    static constexpr std::pair<std::string_view, std::string_view> signs[] = {
        {"-", "mínus "}, {"\u2212", "mínus "}, {"\u00B1", "plus mínus "}, {"+/-", "plus mínus "}};
    for (const auto& [written, word] : signs) {
        if (!amount.starts_with(written))
            continue;
        std::string_view rest = amount.substr(written.size());
        // A space is allowed after a plus-minus, as in "± 3 %", but after a minus it stays in the
        // rest.
        if (word.starts_with("plus"))
            rest = drop_one_leading_space(rest);
        for (const ScoredReading& reading : cs_percent_alternatives(rest, true))
            out.push_back({std::string(word) + reading.text, reading.score});
    }
    // Each left reading is paired with each right one, so two on both sides give four candidates,
    // each with the sum of its scores.
    for (const auto& [left, right] : cs_dash_splits(amount))
        for (const ScoredReading& l : cs_number_alternatives(left))
            for (const ScoredReading& r : cs_percent_alternatives(right, true))
                out.push_back({l.text + " až " + r.text, l.score + r.score});
    return out;
}

std::vector<ScoredReading> cs_mixed_fraction_readings(std::string_view token)
{
    std::string sign;
    if (const auto rest = after_minus(token)) {
        sign = "mínus ";
        token = *rest;
    }
    std::vector<ScoredReading> out;
    for (const auto* fraction : fractions_ending_like(token)) {
        const auto& [written, spoken] = *fraction;
        if (!token.ends_with(written))
            continue;
        // A fraction on its own leaves an empty whole part, which is refused, so it yields nothing
        // here.
        const auto whole = whole_before_fraction(drop_one_trailing_space(token.substr(0, token.size() - written.size())));
        if (!whole)
            continue;
        const std::string words = sign + cs_below_thousand_words(*whole, true);
        // Both spoken links, "a" and "celé", are offered at the same score, with "a" first.
        out.push_back({words + " a " + spoken, 0.0});
        out.push_back({words + " celé " + spoken, 0.0});
    }
    return out;
}

} // namespace tavro::normaliser::cs
