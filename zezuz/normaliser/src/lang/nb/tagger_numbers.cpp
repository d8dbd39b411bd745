// The readings the tagger finds by looking at the span itself: digit
// strings, grouped cardinals, decimals, amounts of money and measures with a
// plain unit (spelled only when chosen), and dates written YYYY-MM-DD.

#include "lang/common/last_code_point.h"
#include "lang/common/numbers.h"
#include "lang/common/one_space.h"
#include "lang/nb/date.h"
#include "lang/nb/measure.h"
#include "lang/nb/money.h"
#include "lang/nb/number.h"
#include "lang/nb/span.h"
#include "lang/nb/tables.h"
#include "lang/nb/text_parts.h"
#include "tag/fields.h"
#include "text/ascii_chars.h"

#include <algorithm>
#include <array>
#include <bit>

namespace tavro::normaliser::nb {
namespace {

// Bounds both a plain digit string and the integer part of a decimal; fifteen digits fit easily in
// 64 bits, so the conversion in all_digit_readings cannot overflow.
constexpr std::size_t longest_cardinal = 15;

bool numeric_start(std::string_view text)
{
    return !text.empty() && (is_ascii_digit(text[0]) || text.starts_with("-") || text.starts_with(minus_sign));
}

std::string_view without_sign(std::string_view text)
{
    return after_minus(text).value_or(text);
}

// Takes exactly one mark, because whatever follows the first "," or "." must be digits throughout:
// "-3,14" splits into "3" and "14", while "1.2.3" leaves "2.3" and fails. An integer part grouped
// with spaces fails too.
bool decimal_found(std::string_view text)
{
    const std::string_view rest = without_sign(text);
    const std::size_t mark = rest.find_first_of(",.");
    if (mark == std::string_view::npos)
        return false;
    const std::string_view integer = rest.substr(0, mark);
    const std::string_view fraction = rest.substr(mark + 1);
    if (integer.empty() || integer.size() > longest_cardinal || !is_ascii_digits(integer))
        return false;
    // A lone zero may lead, as in "0,5", but "00,5" and "07,5" are no decimals.
    if (integer.size() > 1 && integer[0] == '0')
        return false;
    return is_ascii_digits(fraction);
}

// `shape` says that a grouped number starts the span and no refused mark follows it; `found` says
// in addition that the rest is a unit from one of the two unit tables. "5 km/t" has neither.
struct MeasureLook {
    bool shape = false;
    bool found = false;
};

MeasureLook look_for_measure(std::string_view text)
{
    std::size_t start = 0;
    // Spaces are taken along with the digits so that "3 000 kg" keeps its grouping; the one space
    // before the unit is dropped again before the number is parsed.
    while (start < text.size() && (is_ascii_digit(text[start]) || text[start] == ' '))
        ++start;
    if (!nb_parse_grouped_digits(drop_one_trailing_space(text.substr(0, start))))
        return {};
    const std::string_view unit = text.substr(start);
    for (const std::string_view mark : {",", ".", "\u00BD", "-", "/", "~", "\u2013", "\u2014", "\u2212"})
        if (unit.find(mark) != std::string_view::npos)
            return {};
    if (unit.empty())
        return {true, false};
    // The rows are indexed by the unit's last character, so only units ending alike are compared
    // in full. This runs at every span end that starts with a digit and ends in something else.
    const NbUnitRows* rows = nb_units_ending_with(last_code_point(unit));
    if (rows == nullptr)
        return {true, false};
    const bool measure = std::any_of(rows->measure.begin(), rows->measure.end(),
                                     [&](std::size_t row) { return nb_measure_units()[row].written == unit; });
    const bool counted = std::any_of(rows->counted.begin(), rows->counted.end(),
                                     [&](std::size_t row) { return nb_counted_units()[row].written == unit; });
    return {true, measure || counted};
}

// A cheap filter before the amount is parsed. It also guarantees the digit that simple_money and
// fallback_money rely on.
bool money_tried(const Span& span)
{
    const SpanFeatures& f = span.features;
    const std::string_view text = span.text;
    if (!f.has_digit || !f.last_is_money_char)
        return false;
    // Without a currency sign, a capital letter or a currency word, only the whole-amount endings
    // can still make money, as in "100,-".
    if (!f.currency_flag && !text.ends_with(",-") && !text.ends_with(",00") && !text.ends_with(".00"))
        return false;
    const char last = text.back();
    // A closing digit means that any currency stands in front, as in "kr 50", so there is no
    // ending to check.
    if (is_ascii_digit(last))
        return true;
    // Where char is signed, the last byte of a sign such as "€" is negative, hence the cast before
    // it is used as a key.
    const auto& endings = nb_money_endings(static_cast<unsigned char>(last));
    return std::any_of(endings.begin(), endings.end(), [&](const std::string& e) { return text.ends_with(e); });
}

bool one_of(std::string_view text, std::initializer_list<std::string_view> list)
{
    return std::find(list.begin(), list.end(), text) != list.end();
}

int prefix_count(std::string_view c)
{
    return one_of(c, {"$", "kr", "\u00A3", "\u00A5", "A$", "Rs", "R$", "kr.", "NOK", "USD", "US$", "\u20AC", "EUR", "GBP",
                      "JPY", "CA$", "CAD", "AUD", "\u20B9", "INR", "Rs.", "\u20BD", "RUB", "BRL", "MX$", "MXN", "\u20A6",
                      "NGN"})
               ? 1
               : 0;
}

// Counts the money readings of a currency written after the amount. The list differs from the one
// in prefix_count: "yen" and "kroner" count only here, "US$" and "Rs." only in front, and "GBP"
// counts twice here but once there.
int suffix_count(std::string_view c)
{
    if (c == "GBP")
        return 2;
    return one_of(c, {"$",      "kr",     "\u00A3", "\u00A5", "\u058F", "\u00A2", "kr.",    "NOK",    "USD",    "\u20AC",
                      "EUR",    "JPY",    "yen",    "CAD",    "AUD",    "SEK",    "DKK",    "CHF",    "INR",    "\u20BD",
                      "RUB",    "\u20A9", "KRW",    "\u20BA", "TRY",    "\u20AA", "ILS",    "\u20B4", "UAH",    "\u20AB",
                      "VND",    "\u09F3", "BDT",    "\u20B1", "PHP",    "\u0E3F", "THB",    "AMD",    "euro",   "kroner",
                      "dollar"})
               ? 1
               : 0;
}

bool main_currency_text(std::string_view c)
{
    return one_of(c, {"$", "kr", "kr.", "NOK", "USD", "US$", "\u20AC", "EUR", "euro", "kroner", "dollar"});
}

// The amount with its currency before or after it; none to fall back.
std::optional<int> simple_money(std::string_view text)
{
    // Needs a digit in the text: without one, the substr at `digit` below would throw.
    const std::size_t digit = text.find_first_of("0123456789");
    const std::string_view p = text.substr(0, digit);
    std::size_t run = digit;
    while (run < text.size() && is_ascii_digit(text[run]))
        ++run;
    const auto value = nb_parse_grouped_digits(text.substr(digit, run - digit));
    if (!value)
        return std::nullopt;
    std::string_view c;
    if (!p.empty()) {
        // A prefixed amount must end with its digits, so "kr 50,00" goes on to fallback_money.
        if (run != text.size())
            return std::nullopt;
        c = drop_one_trailing_space(p);
    } else {
        c = drop_one_leading_space(text.substr(run));
    }
    // These marks mean that the amount did not end with the first digit run: "100,-" leaves ",-"
    // and "99,50 kr" leaves ",50 kr", and both are left to fallback_money.
    for (const std::string_view bad : {"-", "/", " ", ",", "\u2013", "\u2014"})
        if (c.find(bad) != std::string_view::npos)
            return std::nullopt;
    if (c.find('.') != std::string_view::npos && (c.size() > 15 || (c != "kr." && c != "Rs.")))
        return std::nullopt;
    int count = p.empty() ? suffix_count(c) : prefix_count(c);
    // A zero amount in one of these currencies gets the count 0, not none, so "0 kr" is settled
    // here and fallback_money is not asked.
    if (count == 1 && *value == 0 && main_currency_text(c))
        count = 0;
    if (!p.empty() && one_of(c, {"euro", "kroner", "dollar"}))
        count = 0;
    return count;
}

// Amounts with a decimal mark or written as whole ("100,-"): a count, or
// none for no money.
std::optional<int> fallback_money(std::string_view text)
{
    const std::size_t digit = text.find_first_of("0123456789");
    const std::string_view p = text.substr(0, digit);
    std::size_t run = digit;
    // Unlike in simple_money, the run takes in marks, so "99,50 kr" gives "99,50" and leaves "
    // kr".
    while (run < text.size() && (is_ascii_digit(text[run]) || text[run] == ',' || text[run] == '-' || text[run] == '.'))
        ++run;
    const std::string_view r = text.substr(digit, run - digit);
    std::string_view s;
    if (!p.empty()) {
        if (run != text.size() || !one_of(drop_one_trailing_space(p), {"$", "kr", "kr.", "NOK", "US$", "USD", "\u20AC", "EUR"}))
            return std::nullopt;
    } else {
        s = drop_one_leading_space(text.substr(run));
        if (!s.empty() && !one_of(s, {"$", "kr", "kr.", "NOK", "USD", "\u20AC", "EUR", "euro", "kroner", "dollar"}))
            return std::nullopt;
    }
    // The part before ",-", ",00" or ".00": "kr 50,00" gives "50". It is tested before the
    // currency is required, so these endings count as money even when no currency is written.
    std::optional<std::string_view> whole;
    if (r.size() > 1 && r.ends_with(",-"))
        whole = r.substr(0, r.size() - 2);
    else if (r.size() > 2 && (r.ends_with(",00") || r.ends_with(".00")))
        whole = r.substr(0, r.size() - 3);
    if (whole) {
        const auto value = nb_parse_grouped_digits(*whole);
        if (!value)
            return std::nullopt;
        return *value == 0 ? 0 : 1;
    }
    if (p.empty() && s.empty())
        return std::nullopt;
    // What is left must have exactly two digits after its first mark. "99,50 kr" has its mark at 2
    // and 5 - 2 - 1 = 2, so it counts; "1.000 kr" has three digits there and is no money.
    const std::size_t mark = r.find_first_of(",.");
    if (mark == std::string_view::npos || r.size() - mark - 1 != 2)
        return std::nullopt;
    const std::string_view minor = r.substr(mark + 1);
    if (!is_ascii_digits(minor) || minor == "00" || !nb_parse_grouped_digits(r.substr(0, mark)))
        return std::nullopt;
    return 1;
}

// The span holds a digit, so both forms find one.
void analyse_money(const Span& span, SpanAnalysis& analysis)
{
    if (!money_tried(span))
        return;
    std::string_view text = span.text;
    if (text.starts_with("-"))
        text.remove_prefix(1);
    else if (text.size() >= 3 && text.starts_with(minus_sign))
        text.remove_prefix(minus_sign.size());
    // A count of 0 is still an answer: the outcome is then money with no readings counted, which
    // differs from no_money, where both forms gave none.
    auto count = simple_money(text);
    if (!count)
        count = fallback_money(text);
    analysis.money = count ? MoneyOutcome::money : MoneyOutcome::no_money;
    analysis.money_count = count.value_or(0);
}

// The cardinal variants of a value: 2^k candidates, 0.1 more per variant.
void push_cardinal_variants(Span& span, std::uint64_t value)
{
    // k counts the three-digit groups from 100 to 199, and one more when the thousands group is
    // exactly 1. For 1100 the group 100 and the thousands group 1 give k = 2, so four candidates
    // with penalties 0, 0.1, 0.1 and 0.2. Zero gives k = 0 and one candidate.
    unsigned k = 0;
    for (std::uint64_t rest = value; rest != 0; rest /= 1000)
        k += rest % 1000 >= 100 && rest % 1000 <= 199 ? 1 : 0;
    k += value / 1000 % 1000 == 1 ? 1 : 0;
    for (std::uint32_t i = 0; i < (1u << k); ++i)
        span.push_bare(reading_weight(base_weight::cardinal, 0.1 * std::popcount(i)), rank::cardinal);
}

} // namespace

// Handles the span alone: read_span_end returns right after it, so no other reader adds to these
// candidates.
void all_digit_readings(Span& span)
{
    const std::string_view text = span.text;
    // A leading zero, as in "007", gets one candidate whatever its length and never reaches the
    // numeric conversion; a lone "0" goes on as a value.
    if (text.size() > 1 && text[0] == '0') {
        span.push_bare(base_weight::cardinal, rank::cardinal);
        return;
    }
    // Must come before std::stoull, which throws on a value too large for its type.
    if (text.size() > longest_cardinal) {
        span.push_bare(unread_weight, rank::as_written);
        return;
    }
    push_cardinal_variants(span, std::stoull(std::string(text)));
}

// Finds what the span can be but pushes nothing. It lowers span.min to the cheapest finding,
// because push_bare does not do so itself and the readers that run later compare their own weights
// with min.
SpanAnalysis analyse_span(Span& span)
{
    const std::string_view text = span.text;
    SpanAnalysis analysis;
    const bool digit_last = is_ascii_digit(text.back());
    // A decimal and a grouped cardinal hold a digit and no letter (a run
    // of "-" is not searched for a decimal mark at every end).
    if (span.features.has_digit && !span.features.has_letter && numeric_start(text)) {
        analysis.decimal = decimal_found(text);
        if (digit_last)
            analysis.grouped_cardinal = nb_parse_grouped_digits(without_sign(text));
    }
    analyse_money(span, analysis);
    // Only an unsigned number with something after it is looked at here, so "-5 km" is not.
    if (is_ascii_digit(text[0]) && !digit_last) {
        const MeasureLook measure = look_for_measure(text);
        analysis.measure_shape = measure.shape;
        analysis.measure_found = measure.found;
    }
    if (analysis.grouped_cardinal)
        span.lower_min(base_weight::cardinal);
    if (analysis.decimal)
        span.lower_min(base_weight::decimal);
    if (analysis.money_found())
        span.lower_min(base_weight::money);
    if (analysis.measure_found)
        span.lower_min(base_weight::measure);
    return analysis;
}

// Runs after module_readings, which may have lowered min further. Each finding is pushed only
// while nothing cheaper is known; an equal weight still passes, as analyse_span has already
// lowered min to these very weights. The candidates carry no text and are spelled in
// NbTagger::render.
void direct_readings(Span& span, const SpanAnalysis& analysis)
{
    if (analysis.money_found() && span.min >= base_weight::money)
        span.push_bare(base_weight::money, rank::money);
    if (analysis.measure_found && span.min >= base_weight::measure)
        span.push_bare(base_weight::measure, rank::measure);
    if (analysis.grouped_cardinal && span.min >= base_weight::cardinal)
        push_cardinal_variants(span, *analysis.grouped_cardinal);
    if (analysis.decimal && span.min >= base_weight::decimal)
        span.push_bare(base_weight::decimal, rank::decimal);
}

void iso_date_readings(Span& span)
{
    const std::string_view text = span.text;
    // The length is tested before any fixed position is read. In "2024-05-17" the dashes stand at
    // 4 and 7.
    if (span.min < base_weight::date || text.size() != 10 || !is_ascii_digit(text[0]) ||
        !is_ascii_digit(text[9]) || text[4] != '-' || text[7] != '-')
        return;
    const std::string_view year = text.substr(0, 4);
    const std::string_view month_digits = text.substr(5, 2);
    const std::string_view day_digits = text.substr(8, 2);
    if (!is_ascii_digits(year) || !is_ascii_digits(month_digits) || !is_ascii_digits(day_digits))
        return;
    // The day loses its leading zero, so "05" is spelled as the ordinal of "5", while the month is
    // looked up with both digits.
    const auto day = nb_spell_ordinal(day_digits[0] == '0' ? day_digits.substr(1) : day_digits);
    const auto month = nb_month_name(month_digits);
    if (!day || !month)
        return;
    // One candidate for each way to read the year, weighted by that reading's penalty. Min was
    // tested once before the loop, so lowering it inside does not drop the later readings.
    for (const Reading& reading : nb_year_readings(year)) {
        const std::int64_t weight = reading_weight(base_weight::date, reading.penalty);
        // Pushed directly because push_name would wrap the words in a name field; min therefore
        // has to be lowered by hand below. As the text is not empty, render leaves it alone.
        span.out.push_back({"date { " + *quoted_field("year", reading.text) + " " + *quoted_field("month", *month) + " " +
                                *quoted_field("day", *day) + " }",
                            span.end, weight, rank::iso_date});
        span.lower_min(weight);
    }
}

} // namespace tavro::normaliser::nb
