/*
 * Turns one chunk into readings of measures and money, adding each to the given KnReadings with a
 * weight, a priority and the token text. kn_amount_readings runs measures on the chunk as it
 * stands, then calls kn_money_readings only when an edge character could belong to a currency. The
 * money path strips the sign, cuts off a rate after the last slash, and hands the base to the
 * range, cents and single-amount readers in turn. These work independently, so one chunk can gain
 * several readings, and a number that cannot be read drops just its own.
 */
#include "lang/kn/amount.h"

#include "lang/common/code_points.h"
#include "lang/common/last_code_point.h"
#include "lang/common/one_space.h"
#include "lang/kn/datetime.h"
#include "lang/kn/graph_utils.h"
#include "lang/kn/tables.h"

#include <array>
#include <vector>

namespace tavro::normaliser::kn {
namespace {

constexpr std::int64_t amount_weight = 1'080'000;
// Weighs 2,000 less than a single amount, and so still less than the reading with a minor unit,
// which amount_fields lowers by 1,000: 1,078,000 against 1,079,000.
constexpr std::int64_t money_range_weight = 1'078'000;
constexpr std::string_view decimal_joint = " ದಶಮಾಂಶ ";
constexpr std::string_view us_dollar = "ಯುಎಸ್ ಡಾಲರ್";

// Matched whole and by exact case with the text after the last slash, so "hr" is found and "Hr" is
// not. kn_split_rate_unit hands out per_word as a view, which stays valid because it points at a
// string literal.
struct RateUnit {
    std::string_view unit;
    std::string_view per_word;
};
// A bare "m" here is per month and minutes need "min", while an "m" that ends an amount is a
// million in scale_letters. A unit longer than five bytes would also need the length limit in
// kn_split_rate_unit raised.
constexpr std::array<RateUnit, 17> rate_units{{
    {"d", "ದಿನಕ್ಕೆ"},      {"day", "ದಿನಕ್ಕೆ"},    {"h", "ಗಂಟೆಗೆ"},          {"hr", "ಗಂಟೆಗೆ"},
    {"m", "ತಿಂಗಳಿಗೆ"},     {"mo", "ತಿಂಗಳಿಗೆ"},    {"month", "ತಿಂಗಳಿಗೆ"},     {"g", "ಗ್ರಾಂಗೆ"},
    {"l", "ಲೀಟರ್\u200Cಗೆ"}, {"s", "ಸೆಕೆಂಡಿಗೆ"},   {"sec", "ಸೆಕೆಂಡಿಗೆ"},      {"min", "ನಿಮಿಷಕ್ಕೆ"},
    {"y", "ವರ್ಷಕ್ಕೆ"},     {"yr", "ವರ್ಷಕ್ಕೆ"},    {"year", "ವರ್ಷಕ್ಕೆ"},      {"kg", "ಕಿಲೋಗ್ರಾಂಗೆ"},
    {"km", "ಕಿಲೋಮೀಟರ್\u200Cಗೆ"},
}};

struct ScaleLetter {
    char letter;
    std::string_view word;
};
constexpr std::array<ScaleLetter, 8> scale_letters{{{'k', "ಸಾವಿರ"}, {'K', "ಸಾವಿರ"}, {'m', "ಮಿಲಿಯನ್"}, {'M', "ಮಿಲಿಯನ್"},
                                                    {'b', "ಬಿಲಿಯನ್"}, {'B', "ಬಿಲಿಯನ್"}, {'t', "ಟ್ರಿಲಿಯನ್"}, {'T', "ಟ್ರಿಲಿಯನ್"}}};

struct HalfForm {
    std::string_view written;
    std::string_view word;
};
// Compared with the whole number part of a measure, so "1 1/2 kg" finds ಒಂದೂವರೆ while "3½" matches
// no row.
constexpr std::array<HalfForm, 6> half_forms{{{"½", "ಅರ್ಧ"}, {"1/2", "ಅರ್ಧ"}, {"1½", "ಒಂದೂವರೆ"}, {"1 1/2", "ಒಂದೂವರೆ"},
                                              {"2½", "ಎರಡುವರೆ"}, {"2 1/2", "ಎರಡುವರೆ"}}};
// Used for measures; money_ranges has its own shorter list without the em dash.
constexpr std::array<std::string_view, 3> range_separators{"-", "\u2013", "\u2014"};


// A number, then " ದಶಮಾಂಶ " and its fraction digit by digit when it holds a ".".
std::optional<std::string> scaled_number(std::string_view number)
{
    const std::size_t dot = number.find('.');
    if (dot == std::string_view::npos)
        return kn_read_digits(number);
    // Both sides must be readable: "1.5" gives the words for 1, the joint and the word for 5,
    // while a failure on either side gives no number at all.
    const auto integer = kn_read_digits(number.substr(0, dot));
    const auto fraction = kn_read_digit_by_digit(number.substr(dot + 1));
    if (!integer || !fraction)
        return std::nullopt;
    return *integer + std::string(decimal_joint) + *fraction;
}

// Tells whether a fraction may go unspoken, as in "5.00". An empty text does not count as zero.
// ASCII and Kannada zeros may be mixed; U+0CE6 takes three bytes in UTF-8, hence the step of 3.
bool only_zero_digits(std::string_view s)
{
    if (s.empty())
        return false;
    for (std::size_t i = 0; i < s.size();) {
        if (s.substr(i, 1) == "0")
            i += 1;
        else if (s.substr(i, 3) == "\u0CE6")
            i += 3;
        else
            return false;
    }
    return true;
}

// The fields are ready token text without the major currency, which currency_scan adds on the
// proper side. The cost is added to amount_weight and may be negative.
struct AmountField {
    std::string fields;
    std::int64_t cost;
};

// The number readings of an amount beside a currency.
std::vector<AmountField> amount_fields(std::string_view amount, bool before, std::string_view currency)
{
    std::vector<AmountField> found;
    const std::size_t dot = amount.find('.');
    const bool zero_fraction = dot != std::string_view::npos && only_zero_digits(amount.substr(dot + 1));
    // A fraction of zeros is cut off before reading, so "5.00" is read as "5" with no fraction
    // field.
    if (const auto whole = kn_read_number(zero_fraction ? amount.substr(0, dot) : amount))
        found.push_back({kn_format_pair("integer_part", whole->words), whole->cost});
    if (dot != std::string_view::npos) {
        const auto integer = kn_read_number(amount.substr(0, dot));
        const std::string_view fraction = amount.substr(dot + 1);
        const auto digits = kn_ascii_digits(fraction);
        if (integer && digits) {
            // Trailing zeros are cut to see how many decimals matter: "5.50" leaves "5", and
            // "5.00" leaves nothing and so gets no reading in minor units.
            std::string f = *digits;
            while (!f.empty() && f.back() == '0')
                f.pop_back();
            if (f.size() == 1 || f.size() == 2) {
                // The minor unit counts hundredths: "5" becomes "50", "05" becomes "5" and "25"
                // stays as it is.
                const std::string minor = f.size() == 1 ? f + "0" : (f[0] == '0' ? f.substr(1) : f);
                const auto minor_words = kn_read_digits(minor);
                // The key is the spoken currency, not the written sign. A currency without a row
                // gets no minor reading.
                const auto minor_name = kn_tsv_lookup(KnTable::minor_currencies, currency);
                if (minor_words && minor_name)
                    found.push_back({kn_format_pair("integer_part", integer->words) + " " + kn_format_pair("fractional_part", *minor_words) + " " +
                                         kn_format_pair("currency_min", *minor_name),
                                     -1000});
            }
            // Three or more decimals that matter are read one by one from the untrimmed fraction:
            // "1.2340" counts as three, yet all four digits are spoken.
            if (before && f.size() >= 3)
                if (const auto fraction_words = kn_read_digit_by_digit(fraction))
                    found.push_back({kn_format_pair("integer_part", integer->words) + " " + kn_format_pair("fractional_part", *fraction_words), 1000});
        }
    }
    if (before)
        for (const ScaleLetter& scale : scale_letters) {
            if (amount.empty() || amount.back() != scale.letter)
                continue;
            // "$2.5M" passes "2.5" to scaled_number and puts ಮಿಲಿಯನ್ after it, all inside
            // integer_part.
            if (const auto number = scaled_number(amount.substr(0, amount.size() - 1)))
                found.push_back({kn_format_pair("integer_part", *number + " " + std::string(scale.word)), 0});
        }
    return found;
}

// Reads two amounts around a dash with the currency said once, either first ("₹100-200",
// "₹100-₹200") or last ("100-200₹"). The sign and rate arrive as field text and apply to the range
// as a whole.
void money_ranges(std::string_view base, std::string_view sign, std::string_view rate, KnReadings& out)
{
    const auto& currencies = kn_currency_rows();
    for (const std::string_view separator : {std::string_view("-"), std::string_view("\u2013")}) {
        const std::size_t at = base.find(separator);
        if (at == std::string_view::npos)
            continue;
        std::string_view left = base.substr(0, at);
        std::string_view right = base.substr(at + separator.size());
        while (left.ends_with(' '))
            left.remove_suffix(1);
        while (right.starts_with(' '))
            right.remove_prefix(1);
        for (const KnRow& row : currencies) {
            // Both ends must give words before a reading is added. They are joined into a single
            // integer_part, so the range travels as one field.
            const auto add = [&](std::string_view l, std::string_view r, bool currency_first) {
                const auto lw = kn_money_number_words(l);
                const auto rw = kn_money_number_words(r);
                if (!lw || !rw)
                    return;
                out.add(money_range_weight, 0, KnHead::other, [&] {
                    const std::string amount = kn_format_pair("integer_part", *lw + std::string(kn_range_joint) + *rw);
                    const std::string currency = kn_format_pair("currency_maj", row.spoken);
                    return "money { " + std::string(sign) + (currency_first ? currency + " " + amount : amount + " " + currency) +
                           std::string(rate) + " }";
                });
            };
            if (left.starts_with(row.written)) {
                std::string_view right_amount = right;
                // The second amount may repeat the currency in another written form: rows are
                // compared by their spoken words, so two signs for one currency count as equal.
                // Without a repeat, the right side is taken whole.
                for (const KnRow& other : currencies)
                    if (other.spoken == row.spoken && right.starts_with(other.written)) {
                        right_amount = drop_one_leading_space(right.substr(other.written.size()));
                        break;
                    }
                add(drop_one_leading_space(left.substr(row.written.size())), right_amount, true);
            }
            if (right.ends_with(row.written))
                add(left, drop_one_trailing_space(right.substr(0, right.size() - row.written.size())), false);
        }
    }
}

// Reads "50¢" or "50c" as zero dollars and fifty cents: integer_part is fixed at zero and the
// amount becomes fractional_part. More than two characters are refused, so "100c" gets no reading
// here. Code points are counted because a Kannada digit takes three bytes.
void cents(std::string_view base, std::string_view sign, KnReadings& out)
{
    for (const std::string_view mark : {std::string_view("¢"), std::string_view("c")}) {
        if (!base.ends_with(mark))
            continue;
        const std::string_view amount = drop_one_trailing_space(base.substr(0, base.size() - mark.size()));
        if (code_point_count(amount) > 2)
            continue;
        if (const auto words = kn_read_digits(amount))
            out.add(amount_weight, 0, KnHead::other, [&] {
                return "money { " + std::string(sign) + "integer_part: \"ಸೊನ್ನೆ\" " + kn_format_pair("fractional_part", *words) +
                       " currency_maj: \"ಡಾಲರ್\" currency_min: \"ಸೆಂಟ್\" }";
            });
    }
}

// Tries each currency row at both ends of the base and does not stop at the first match. What is
// left after cutting the currency decides: when amount_fields can read nothing from it, that row
// adds nothing.
void currency_scan(std::string_view base, std::string_view sign, std::string_view rate, KnReadings& out)
{
    for (const KnRow& row : kn_currency_rows()) {
        for (const bool before : {true, false}) {
            std::string_view amount;
            if (before) {
                if (!base.starts_with(row.written))
                    continue;
                amount = drop_one_leading_space(base.substr(row.written.size()));
            } else {
                if (!base.ends_with(row.written))
                    continue;
                amount = drop_one_trailing_space(base.substr(0, base.size() - row.written.size()));
            }
            // The longer name is used only when the code stands before the amount. It also becomes
            // the key for the minor currency lookup in amount_fields.
            const std::string_view currency = before && (row.written == "USD" || row.written == "US$") ? us_dollar
                                                                                                       : std::string_view(row.spoken);
            for (const AmountField& found : amount_fields(amount, before, currency))
                out.add(amount_weight + found.cost, 0, KnHead::other, [&] {
                    const std::string major = kn_format_pair("currency_maj", currency);
                    std::string body;
                    if (before) {
                        body = major + " " + found.fields;
                    } else {
                        body = found.fields;
                        // With the currency last, the major name goes between fractional_part and
                        // currency_min, the same order that cents writes; without a minor unit it
                        // is appended. The search relies on the space before each key and the
                        // colon after it.
                        const std::size_t fraction = body.find(" fractional_part:");
                        const std::size_t minor = fraction == std::string::npos ? std::string::npos : body.find(" currency_min:", fraction);
                        if (minor != std::string::npos)
                            body.insert(minor, " " + major);
                        else
                            body += " " + major;
                    }
                    return "money { " + std::string(sign) + body + std::string(rate) + " }";
                });
        }
    }
}

// "21st" is twenty-first, not twenty-one stone: a number that ends in
// 1 (but not 11) before "st" is an ordinal as written.
bool is_written_ordinal_number(std::string_view number)
{
    if (!kn_all_digits(number))
        return false;
    // Converting to ASCII lets Kannada digits meet the same endings. "21" and "101" pass; "11" and
    // "111" do not.
    const auto digits = kn_ascii_digits(number);
    return digits->ends_with('1') && !digits->ends_with("11");
}

// The extra 'c' is there because cents accepts a plain "c" as its mark.
bool money_may_end_with(char32_t c) { return c == 'c' || kn_in_chars(kn_currency_edges().last, c); }

// Fetches the units by the last code point of the text, then tries each one whose written form
// ends it; what stands before is the number. Several units may match, and each number form that
// can be read adds its own reading.
void measures(std::string_view text, KnReadings& out)
{
    const std::vector<UnitEntry>* entries = text.empty() ? nullptr : kn_unit_index(last_code_point(text));
    if (entries == nullptr)
        return;
    for (const UnitEntry& entry : *entries) {
        // The size test keeps a unit standing alone, such as "kg", from being read without a
        // number.
        if (text.size() <= entry.written.size() || !text.ends_with(entry.written))
            continue;
        const std::string_view number = drop_one_trailing_space(text.substr(0, text.size() - entry.written.size()));
        if (number.empty())
            continue;
        // Signs are skipped for the test on one_only units, so "-1" passes like "1". The minus
        // sign U+2212 takes three bytes.
        std::string_view unsigned_number = number;
        while (unsigned_number.starts_with('-') || unsigned_number.starts_with("\u2212"))
            unsigned_number.remove_prefix(unsigned_number.starts_with('-') ? 1 : 3);
        if (entry.one_only) {
            if (unsigned_number != "1" && unsigned_number != "\u0CE7")
                continue;
        } else if (entry.written == "s" && code_point_count(number) == 4) {
            // Four digits that start with 1 or 2 and end in 0, as in "1990s", are a decade and not
            // seconds. The date readers have a reading for them.
            const char32_t first = first_code_point(number);
            const char32_t last = last_code_point(number);
            if ((first == '1' || first == '2' || first == 0x0CE7 || first == 0x0CE8) && (last == '0' || last == 0x0CE6))
                continue;
        }
        // The sizes add up only when no space was dropped, so "21st" is skipped while "21 st" can
        // still be a measure.
        if (entry.written == "st" && number.size() + entry.written.size() == text.size() && is_written_ordinal_number(number))
            continue;
        std::string per;
        // A compound unit needs its per-word from the table and is passed over without one. The
        // word is written ahead of the number, and the reading gets priority -1 instead of 0.
        if (entry.compound) {
            const auto per_word = kn_tsv_lookup(KnTable::per_units, entry.written);
            if (!per_word)
                continue;
            per = kn_format_pair("morphosyntactic_features", *per_word) + " ";
        }
        const std::int32_t priority = entry.compound ? -1 : 0;
        const auto add = [&](std::string_view token_class, const std::string& fields, std::int64_t cost) {
            out.add(amount_weight + cost, priority, KnHead::other, [&] {
                return "measure { " + per + std::string(token_class) + " { " + fields + " } " + kn_format_pair("units", entry.spoken) +
                       " preserve_order: true }";
            });
        };
        if (const auto cardinal = kn_cardinal_fields(number))
            add("cardinal", cardinal->first, cardinal->second);
        if (!entry.one_only)
            if (const auto decimal = kn_decimal_fields(number))
                add("decimal", *decimal, 0);
        if (entry.one_only || entry.compound)
            continue;
        for (const HalfForm& half : half_forms)
            if (number == half.written)
                add("cardinal", kn_format_pair("integer", half.word), 0);
        for (const std::string_view separator : range_separators) {
            const std::size_t at = number.find(separator);
            if (at == std::string_view::npos)
                continue;
            const std::string_view left = drop_one_trailing_space(number.substr(0, at));
            const std::string_view right = drop_one_leading_space(number.substr(at + separator.size()));
            const std::size_t lc = code_point_count(left);
            const std::size_t rc = code_point_count(right);
            // Each side must be one to six digits, with no sign or point. "5-10 kg" puts both
            // numbers into one integer field, and their costs add up.
            if (lc < 1 || lc > 6 || rc < 1 || rc > 6 || !kn_all_digits(left) || !kn_all_digits(right))
                continue;
            const auto l = kn_read_number(left);
            const auto r = kn_read_number(right);
            if (l && r)
                add("cardinal", kn_format_pair("integer", l->words + std::string(kn_range_joint) + r->words), l->cost + r->cost);
        }
    }
}

} // namespace

// The base is a view into text, so text must outlive the result. The last slash counts, and a
// suffix that is no known unit leaves the text whole: "1/2" comes back unchanged because "2" is
// not a rate unit.
RateSplit kn_split_rate_unit(std::string_view text)
{
    const std::size_t slash = text.rfind('/');
    if (slash == std::string_view::npos)
        return {text, std::nullopt};
    const std::string_view unit = drop_one_leading_space(text.substr(slash + 1));
    if (unit.empty() || unit.size() > 5)
        return {text, std::nullopt};
    for (const RateUnit& rate : rate_units)
        if (rate.unit == unit)
            return {drop_one_trailing_space(text.substr(0, slash)), rate.per_word};
    return {text, std::nullopt};
}

// Gives bare words where amount_fields gives fields. A scale letter settles the matter: if the
// number before it cannot be read, nothing else is tried. Otherwise at most two decimals are
// allowed: "2.50" is read as 2, the joint, then 5 and 0, while "2.505" is refused.
std::optional<std::string> kn_money_number_words(std::string_view text)
{
    for (const ScaleLetter& scale : scale_letters)
        if (!text.empty() && text.back() == scale.letter) {
            const auto number = scaled_number(text.substr(0, text.size() - 1));
            if (!number)
                return std::nullopt;
            return *number + " " + std::string(scale.word);
        }
    const std::size_t dot = text.find('.');
    if (dot != std::string_view::npos) {
        const std::string_view fraction = text.substr(dot + 1);
        if (code_point_count(fraction) > 2)
            return std::nullopt;
        const auto integer = kn_read_number(text.substr(0, dot));
        const auto fraction_words = kn_read_digit_by_digit(fraction);
        if (!integer || !fraction_words)
            return std::nullopt;
        return integer->words + std::string(decimal_joint) + *fraction_words;
    }
    auto reading = kn_read_number(text);
    return reading ? std::optional<std::string>(std::move(reading->words)) : std::nullopt;
}

void kn_money_readings(std::string_view text, KnReadings& out)
{
    // This moves text past the sign and must come before the readers: a leading "-" would hide a
    // currency at the start and be taken for a range dash by money_ranges.
    const bool negative = kn_strip_sign(text);
    const std::string_view sign = negative ? kn_negative_field : "";
    const RateSplit split = kn_split_rate_unit(text);
    const std::string rate = split.per_word ? " " + kn_format_pair("morphosyntactic_features", *split.per_word) : std::string();
    money_ranges(split.base, sign, rate, out);
    cents(split.base, sign, out);
    currency_scan(split.base, sign, rate, out);
}

void kn_amount_readings(std::string_view text, KnReadings& out)
{
    measures(text, out);
    // The sign is taken off a copy just to test the edges. kn_money_readings gets the full text,
    // since it must see the sign itself to mark the amount as negative.
    std::string_view t = text;
    kn_strip_sign(t);
    if (t.empty())
        return;
    const auto& edges = kn_currency_edges();
    bool money = kn_in_chars(edges.first, first_code_point(t)) || money_may_end_with(last_code_point(t));
    // A rate hides a currency at the end: "500₹/hr" ends in "r", so the test is repeated on the
    // base before the slash.
    if (!money && t.find('/') != std::string_view::npos) {
        const std::string_view base = kn_split_rate_unit(t).base;
        money = !base.empty() && money_may_end_with(last_code_point(base));
    }
    if (money)
        kn_money_readings(text, out);
}

} // namespace tavro::normaliser::kn
