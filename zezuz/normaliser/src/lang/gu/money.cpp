// Amounts of money in one span: a written currency before or after the
// amount, minor units, scale words, ranges, a sign and a per-unit phrase
// ("₹5.50", "500 INR", "₹2.5 લાખ", "₹10-₹20", "~₹50/kg").

#include "lang/common/last_code_point.h"
#include "lang/common/code_points.h"
#include "lang/gu/gujarati.h"

#include <algorithm>

namespace tavro::normaliser::gu {
namespace {

// Turns a span into weighted money candidates, pushed into a GuSink rather than returned. The
// entry point at the end strips a sign and passes the rest to split_currency, first as it stands
// and then once per matching per-unit ending. split_currency finds a written currency at either
// end and hands what is left to amount_candidates, which tries it as a whole, fractional, scaled
// or range amount. push_money renders the result. When the sink wants no text, the number words
// stay empty but the weights are the same.
constexpr std::int64_t plural_base = 1100000;
// Lower weights are preferred, so for equal number readings the singular currency (1099000) beats
// a scaled or range reading (1099500), which beats the plural (1100000). These gaps are far
// smaller than the 100000 steps of the number weights.
constexpr std::int64_t singular_base = 1099000;
constexpr std::int64_t scaled_base = 1099500;
// The hyphen is one byte in UTF-8 and the two dashes are three, so code that cuts after a mark
// must add mark.size().
constexpr std::array<std::string_view, 3> range_marks{"-", "\u2013", "\u2014"};

// Owns nothing: the sink and the text behind both views must outlive the calls that use it.
struct MoneyContext {
    GuSink& out;
    std::string_view sign;     // `negative: "…" ` or empty
    std::string_view per_unit; // spoken phrase or empty
};

bool amount_only(char32_t c)
{
    return gu_is_digit(c) || std::u32string_view(U" ,-.~±\u2013\u2014\u2212").find(c) != std::u32string_view::npos;
}

// Removes at most one space. In "₹  5" the second space stays on the amount, which then fails the
// digit check.
std::string_view skip_one(std::string_view text, bool at_end)
{
    if (at_end ? text.ends_with(" ") : text.starts_with(" "))
        return at_end ? text.substr(0, text.size() - 1) : text.substr(1);
    return text;
}

// Fields of one money token around the amount's integer part.
void push_money(MoneyContext& m, std::int64_t weight, std::string_view currency, bool currency_first,
                const std::string& integer, std::string_view fraction = {}, std::string_view minor = {})
{
    // The lambda captures the arguments by reference, so it is valid only while this call runs.
    m.out.push(weight, class_money, [&] {
        std::string text = "money { ";
        // The sign brings its own trailing space, so no separator is added.
        text += m.sign;
        const std::string major = field_text("currency_maj", currency);
        const std::string parts = field_text("integer_part", integer) +
                                  (fraction.empty() ? std::string() : " " + field_text("fractional_part", fraction));
        if (currency_first)
            text += major + " " + parts;
        else
            text += parts + " " + major;
        if (!minor.empty())
            text += " " + field_text("currency_min", minor);
        if (!m.per_unit.empty())
            text += " " + field_text("morphosyntactic_features", m.per_unit);
        text += " }";
        return text;
    });
}

// Adds decimal readings to the list passed in. Without a dot, or with a fraction that is empty or
// not all digits, the list comes back unchanged; "1.2.3" is cut at its first dot and fails that
// way. The flag grouped lets the part before the dot have commas.
GuReadings decimal_readings(std::string_view text, bool words, GuReadings readings, bool grouped)
{
    const std::size_t dot = text.find('.');
    if (dot == std::string_view::npos)
        return readings;
    const auto digits = gu_spell_digits(text.substr(dot + 1), words);
    if (!digits)
        return readings;
    const std::string_view head = text.substr(0, dot);
    for (GuReading& i : grouped ? gu_number_readings(head, words) : gu_cardinal_readings(head, words))
        readings.push_back({words ? i.words + " દશાંશ " + *digits : std::string(), i.weight});
    return readings;
}

// The two sources do not overlap: gu_number_readings refuses text with a dot, and decimal_readings
// adds nothing to text without one.
GuReadings amount_readings(std::string_view text, bool words)
{
    return decimal_readings(text, words, gu_number_readings(text, words), true);
}

// Reads a range that has its currency outside. A side that is not a number has no readings, so the
// loops push nothing. For "10-20" each side weighs -100000, which gives 1099500 - 200000 = 899500.
void push_ranges(MoneyContext& m, std::string_view text, std::string_view currency, bool currency_first)
{
    const bool words = m.out.text();
    for (std::string_view mark : range_marks) {
        const std::size_t at = text.find(mark);
        if (at == std::string_view::npos)
            continue;
        const GuReadings lefts = amount_readings(skip_one(text.substr(0, at), true), words);
        const GuReadings rights = amount_readings(skip_one(text.substr(at + mark.size()), false), words);
        for (const GuReading& a : lefts)
            for (const GuReading& b : rights)
                push_money(m, a.weight + b.weight + scaled_base, currency, currency_first,
                           words ? a.words + " થી " + b.words : std::string());
    }
}

void amount_candidates(MoneyContext& m, std::string_view amount, const GuCurrency& currency, bool currency_first)
{
    const bool words = m.out.text();
    // The first split is the whole amount with no scale; each scale word or abbreviation that ends
    // the amount adds another.
    std::vector<std::pair<std::string_view, std::string_view>> splits{{amount, {}}};
    for (const GuTable* table : {&gu_scale_words(), &gu_money_scale_abbreviations()})
        for (const auto& [written, spoken] : table->rows())
            if (amount.ends_with(written))
                splits.emplace_back(skip_one(amount.substr(0, amount.size() - written.size()), true), spoken);
    const std::int64_t base = currency.singular ? singular_base : plural_base;
    for (const auto& [x, scale] : splits) {
        if (!scale.empty()) {
            if (currency.singular)
                continue;
            // The number before a scale word takes no commas. "2.5" is read as "2" plus the digit
            // "5" at weight 0 and pushed at 1099500.
            for (const GuReading& r : decimal_readings(x, words, gu_cardinal_readings(x, words), false))
                push_money(m, r.weight + scaled_base, currency.spoken, currency_first,
                           words ? r.words + " " + std::string(scale) : std::string());
            continue;
        }
        const std::size_t dot = x.find('.');
        const std::string_view integer = x.substr(0, dot);
        const bool has_fraction = dot != std::string_view::npos;
        const std::string_view fraction = has_fraction ? x.substr(dot + 1) : std::string_view();
        // Just the integer part is tested, so a singular row also serves "1.50".
        if (currency.singular && integer != "1" && integer != "૧")
            continue;
        for (const GuReading& r : gu_number_readings(integer, words)) {
            const std::u32string digits = code_point_string(fraction);
            // all_of is true for an empty range, so without the empty() test "5." would be pushed
            // as a plain 5.
            const bool zeros = !digits.empty() && std::all_of(digits.begin(), digits.end(), [](char32_t c) {
                return c == U'0' || c == U'૦';
            });
            if (!has_fraction || zeros) {
                push_money(m, base + r.weight, currency.spoken, currency_first, r.words);
                continue;
            }
            if (digits.empty() || !gu_all_digits(digits))
                continue;
            std::string ascii;
            for (char32_t c : digits)
                ascii += static_cast<char>('0' + *gu_digit(c));
            // Trailing zeros go first, so "5.5", "5.50" and "5.500" agree. What is left becomes
            // hundredths: "5" is padded to "50", while "05" loses its leading zero and is read as
            // 5. With a plural currency "5.50" weighs 1100000 + 0 - 100000 = 1000000.
            while (!ascii.empty() && ascii.back() == '0')
                ascii.pop_back();
            if (ascii.size() <= 2) {
                std::string cents = ascii.size() == 1 ? ascii + "0" : ascii;
                while (!cents.empty() && cents.front() == '0')
                    cents.erase(0, 1);
                // The lookup key is the spoken major currency, so written forms that share it
                // share the minor unit too.
                const auto minor = gu_minor_currency_names().find(currency.spoken);
                if (!minor)
                    continue;
                for (const GuReading& c : gu_number_readings(cents, words))
                    push_money(m, base + r.weight + c.weight, currency.spoken, currency_first, r.words, c.words,
                               *minor);
            } else if (!currency.singular) {
                // A fraction such as "125" does not fit hundredths, so it is spelled digit by
                // digit, from the text as written.
                push_money(m, r.weight + scaled_base, currency.spoken, currency_first, r.words,
                           *gu_spell_digits(fraction, words));
            }
        }
        if (!currency.singular)
            push_ranges(m, x, currency.spoken, currency_first);
    }
}

void split_currency(MoneyContext& m, std::string_view text)
{
    if (text.empty())
        return;
    const auto firsts = gu_currency_first_index().bucket(first_code_point(text));
    const auto lasts = gu_currency_last_index().bucket(last_code_point(text));
    if (firsts.empty() && lasts.empty())
        return;
    const bool words = m.out.text();
    // Handles a currency repeated on both sides, as in "₹10-₹20". amount_candidates cannot, since
    // "₹20" is not a number to it.
    if (!firsts.empty() && (text.find('-') != std::string_view::npos || text.find("\u2013") != std::string_view::npos ||
                            text.find("\u2014") != std::string_view::npos)) {
        for (const auto& [w1, s1] : gu_currency_names().rows()) {
            if (!text.starts_with(w1))
                continue;
            const std::string_view rest = skip_one(text.substr(w1.size()), false);
            for (std::string_view mark : range_marks) {
                const std::size_t at = rest.find(mark);
                if (at == std::string_view::npos)
                    continue;
                const std::string_view left = skip_one(rest.substr(0, at), true);
                const std::string_view right = skip_one(rest.substr(at + mark.size()), false);
                for (const auto& [w2, s2] : gu_currency_names().rows()) {
                    // Comparing spoken forms lets the two sides write one currency differently,
                    // while mixed currencies are refused.
                    if (s2 != s1 || !right.starts_with(w2))
                        continue;
                    const GuReadings lefts = amount_readings(left, words);
                    const GuReadings rights = amount_readings(skip_one(right.substr(w2.size()), false), words);
                    for (const GuReading& a : lefts)
                        for (const GuReading& b : rights)
                            push_money(m, a.weight + b.weight + scaled_base, s1, true,
                                       words ? a.words + " થી " + b.words : std::string());
                }
            }
        }
    }
    std::vector<std::uint32_t> entries(firsts.begin(), firsts.end());
    entries.insert(entries.end(), lasts.begin(), lasts.end());
    // A row can come from both buckets and would then be pushed twice. unique drops only
    // neighbours, so the sort has to come first.
    std::sort(entries.begin(), entries.end());
    entries.erase(std::unique(entries.begin(), entries.end()), entries.end());
    for (std::uint32_t index : entries) {
        const GuCurrency& currency = gu_currencies()[index];
        // A bucket matches on a single code point, so the full written form is still compared, at
        // both ends.
        if (text.starts_with(currency.written))
            amount_candidates(m, skip_one(text.substr(currency.written.size()), false), currency, true);
        if (text.ends_with(currency.written))
            amount_candidates(m, skip_one(text.substr(0, text.size() - currency.written.size()), true), currency,
                              false);
    }
}

} // namespace

void gu_money_candidates(std::string_view span, GuSink& out)
{
    const std::u32string chars = code_point_string(span);
    // Without a character outside this set there is no currency to find. An empty span also leaves
    // here.
    if (std::all_of(chars.begin(), chars.end(), amount_only))
        return;
    const GuSignSplit sign = gu_split_sign_prefix(span);
    MoneyContext plain{out, sign.field, {}};
    split_currency(plain, sign.rest);
    if (sign.rest.empty())
        return;
    // A per-unit phrase adds a field but does not change the weight.
    for (const auto& [written, spoken] : gu_per_unit_index().bucket(last_code_point(sign.rest))) {
        if (!sign.rest.ends_with(written))
            continue;
        MoneyContext rated{out, sign.field, out.text() ? spoken : std::string_view()};
        split_currency(rated, skip_one(sign.rest.substr(0, sign.rest.size() - written.size()), true));
    }
}

} // namespace tavro::normaliser::gu
