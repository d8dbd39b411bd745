/*
 * Reads a span as money, a measure or a telephone number, returning a cost, or nothing when the
 * span does not fit. A null output asks for the cost alone; otherwise the token's text is appended
 * once the reading has succeeded, so a failed one leaves the output as it was. Money goes from the
 * range splitter to single amounts, which pick a currency, read the number and write the fields in
 * the order they were written. Measures try a dimension such as 5x7 before the unit table, and
 * telephone numbers are told apart by their opening character. pa_money_viable is the cheaper test
 * for a span that is still growing.
 */
#include "lang/pa/commerce.h"

#include "lang/common/code_points.h"
#include "lang/common/spaces.h"
#include "lang/pa/affix_tables.h"
#include "lang/pa/graph_utils.h"
#include "lang/pa/number_words.h"
#include "lang/pa/tables.h"
#include "tag/fields.h"
#include "text/utf8.h"

#include <algorithm>
#include <array>
#include <map>

namespace tavro::normaliser::pa {
namespace {

// Doubles as a marker: read_amount compares the body's currency with it to grant singular_bonus,
// so the spoken form must be set before the amount is read.
constexpr std::string_view singular_rupee = "ਰੁਪਇਆ";
constexpr std::array<std::string_view, 6> rupee_forms{"₹", "ਰੁ.", "ਰੁ", "Rs.", "Rs", "INR"};
// Closes the token of the left side, adds one for the joining word and opens another for the right
// side. The first opening and the last closing brace are left to the caller.
constexpr std::string_view range_joint = " } tokens { name: \"ਤੋਂ\" } tokens { ";
// The bonuses are negative and are added to the cost of the number words, so a reading that earns
// one costs less.
constexpr std::int64_t range_bonus = -10000;
constexpr std::int64_t magnitude_bonus = -10000;
constexpr std::int64_t singular_bonus = -1000;
constexpr std::int64_t decimal_bonus = -500;
constexpr std::int64_t minor_bonus = -100000;

bool is_range_dash(char32_t c)
{
    return c == U'-' || c == U'–' || c == U'—';
}

// How reading an amount with one currency ends: with a token, with none
// for this currency (the next may still read), or with none at all.
enum class Outcome : std::uint8_t { read, next, refused };

// The default outcome is next, so returning {} passes the amount on to the next currency. The cost
// has meaning only with read.
struct Amount {
    Outcome outcome = Outcome::next;
    std::int64_t cost = 0;
};

// The spoken parts of one amount. The shape decides which fields are written: fraction is used by
// decimal and with_minor, minor by with_minor alone.
struct Body {
    std::string_view currency;
    std::string integer;
    std::string fraction;
    std::string_view minor;
    enum Shape : std::uint8_t { whole, decimal, with_minor } shape = whole;
};

// True for an empty text too, so a caller that needs at least one zero must test for that itself.
bool all_zero_digits(std::string_view text)
{
    for (char32_t c : PaChars(text))
        if (!pa_is_digit(c) || !pa_is_zero_digit(c))
            return false;
    return true;
}

// Tries a trailing magnitude first, then the amount as one number, and last a split at the final
// comma or point. The body's currency must already be set, since it decides the singular bonus and
// whether a minor unit exists.
Amount read_amount(std::string_view amount, Body& body)
{
    // The index matches just the last character, so the full ending is still compared. A number
    // that does not read moves on to the next magnitude and finally to the plain readings below.
    for (std::size_t index : pa_magnitude_entries_ending(amount, amount.size())) {
        const AffixEntry& magnitude = pa_magnitude_table().entries[index];
        if (!amount.ends_with(magnitude.written))
            continue;
        const std::string_view number = trim_trailing_spaces(amount.substr(0, amount.size() - magnitude.written.size()));
        std::string words;
        PaCost cost;
        // A fraction before a magnitude is spoken inside the integer part: the words before the
        // point, ਦਸ਼ਮਲਵ, the digits after it, then the magnitude. The shape stays whole.
        if (const std::size_t point = number.find('.'); point != std::string_view::npos) {
            cost = pa_number_words(number.substr(0, point), &words);
            const auto digits = cost ? pa_read_digits(number.substr(point + 1)) : std::nullopt;
            if (!digits)
                continue;
            words += " ਦਸ਼ਮਲਵ " + *digits;
        } else {
            cost = pa_number_words(number, &words);
            if (!cost)
                continue;
        }
        body.integer = words + " " + std::string(magnitude.spoken);
        return {Outcome::read, *cost + magnitude_bonus};
    }
    if (const PaCost cost = pa_number_words(amount, &body.integer))
        return {Outcome::read, *cost + (body.currency == singular_rupee ? singular_bonus : 0)};
    // Drops whatever the failed attempt may have written before the part left of the separator is
    // read into the same string.
    body.integer.clear();
    const std::size_t separator = amount.find_last_of(",.");
    if (separator == std::string_view::npos)
        return {};
    const PaCost integer_cost = pa_number_words(amount.substr(0, separator), &body.integer);
    if (!integer_cost) {
        body.integer.clear();
        return {};
    }
    const std::string_view fraction = amount.substr(separator + 1);
    // Looks at the whole amount, not at the separator found above, so a comma fraction after an
    // earlier point also counts as having a point.
    const bool has_point = amount.find('.') != std::string_view::npos;
    const auto decimal = [&](std::string_view digits) -> Amount {
        const auto words = pa_read_digits(digits);
        // Refused ends the search over currencies: the integer part has read, but what follows it
        // is not digits.
        if (!words)
            return {Outcome::refused};
        body.fraction = *words;
        body.shape = Body::decimal;
        return {Outcome::read, *integer_cost + decimal_bonus};
    };
    // Zeros after a point are spoken, so "5.00" is a decimal, while "5,00" falls through to the
    // next test and is a whole 5.
    if (has_point && !fraction.empty() && all_zero_digits(fraction))
        return decimal(fraction);
    if (fraction.empty() || all_zero_digits(fraction))
        return {Outcome::read, *integer_cost};
    // Without a minor unit for this currency, a point still gives a decimal, but a comma leaves
    // the amount to the next currency.
    const auto minor = pa_lookup_word(table::minor_currencies(), body.currency);
    if (!minor) {
        if (has_point)
            return decimal(fraction);
        body.integer.clear();
        return {};
    }
    auto values = pa_digit_values(fraction);
    if (!values)
        return {Outcome::refused};
    // Trailing zeros do not count towards the length, so "50" and "500" both become {5}. The
    // fraction is not all zeros here, so at least one value remains for the indexing below.
    while (!values->empty() && values->back() == 0)
        values->pop_back();
    // Three digits or more cannot be an amount of the minor unit: "1.125" is read as a decimal.
    if (values->size() >= 3)
        return decimal(fraction);
    // A lone digit stands for tens: {5} gives 50, {2, 5} gives 25 and {0, 5} gives 5.
    const unsigned minor_amount = (*values)[0] * 10 + (values->size() == 2 ? (*values)[1] : 0);
    // After a point, less than ten is read digit by digit, so "3.05" is a decimal, while "3,05"
    // goes on as 5 of the minor unit without the bonus.
    if (minor_amount < 10 && has_point)
        return decimal(fraction);
    pa_number_words(std::to_string(minor_amount), &body.fraction);
    body.minor = *minor;
    body.shape = Body::with_minor;
    return {Outcome::read, *integer_cost + (minor_amount >= 10 ? minor_bonus : 0)};
}

// Keeps the currency on the side where it was written, before the integer part or after the
// number. The minor currency comes last in both cases.
void write_body(const Body& body, bool currency_first, std::string* out)
{
    const auto field = [&](std::string_view key, std::string_view value) {
        if (!out->empty() && out->back() != ' ')
            out->push_back(' ');
        pa_write_field(out, key, value);
    };
    if (currency_first)
        field("currency_maj", body.currency);
    field("integer_part", body.integer);
    if (body.shape != Body::whole)
        field("fractional_part", body.fraction);
    if (!currency_first)
        field("currency_maj", body.currency);
    if (body.shape == Body::with_minor)
        field("currency_min", body.minor);
}

// One amount with its sign, currency and per-unit ending.
PaCost single_amount(std::string_view text, std::string* out)
{
    const PaSign sign = pa_split_sign(text);
    std::string_view rest = sign.rest;
    std::string_view per_unit;
    // What follows the last slash must be one of the units below, otherwise the whole amount
    // fails. "₹500/kg" leaves "₹500" to be read and keeps the spoken ending for the token.
    if (const std::size_t slash = rest.rfind('/'); slash != std::string_view::npos) {
        const std::string_view unit = rest.substr(slash + 1);
        if (unit == "h" || unit == "hr")
            per_unit = "ਪ੍ਰਤੀ ਘੰਟਾ";
        else if (unit == "kg")
            per_unit = "ਪ੍ਰਤੀ ਕਿਲੋਗ੍ਰਾਮ";
        else
            return std::nullopt;
        rest = trim_trailing_spaces(rest.substr(0, slash));
    }
    const AffixTable& currencies = pa_currency_table();
    // Candidates come in table order and the first that reads wins, so the order of the rows
    // matters where written forms overlap.
    for (std::size_t index : pa_currency_entries_around(rest)) {
        const AffixEntry& currency = currencies.entries[index];
        if (currency.written.size() > rest.size())
            continue;
        Body body;
        body.currency = currency.spoken;
        std::string_view amount;
        // A currency that matches at both ends is taken as leading, and the amount is then what
        // follows it.
        const bool first = rest.starts_with(currency.written);
        if (first) {
            amount = rest.substr(currency.written.size());
            // Lets a form without its point match a text that has one: after "Rs", the remainder
            // ". 500" becomes "500".
            while (!amount.empty() && (amount.front() == '.' || amount.front() == ' '))
                amount.remove_prefix(1);
            if (amount.empty())
                continue;
            // The singular needs a leading rupee form and exactly the digit one; "1.00" keeps the
            // table's spoken form.
            if ((amount == "1" || amount == "੧") &&
                std::find(rupee_forms.begin(), rupee_forms.end(), currency.written) != rupee_forms.end())
                body.currency = singular_rupee;
        } else if (rest.ends_with(currency.written)) {
            amount = trim_trailing_spaces(rest.substr(0, rest.size() - currency.written.size()));
            if (amount.empty())
                continue;
        } else {
            continue;
        }
        const Amount read = read_amount(amount, body);
        if (read.outcome == Outcome::refused)
            return std::nullopt;
        if (read.outcome == Outcome::next)
            continue;
        // Nothing is appended before this point, so the currencies tried in vain leave no trace in
        // the output.
        if (out != nullptr) {
            out->append("money { ").append(sign.field);
            std::string fields;
            write_body(body, first, &fields);
            out->append(fields);
            if (!per_unit.empty())
                out->append(" morphosyntactic_features: \"").append(per_unit).append("\"");
            out->append(" }");
        }
        return read.cost;
    }
    return std::nullopt;
}

// Ranges are tried at every dash, and each side may hold dashes itself: the
// readings of the text's pieces are kept so that each is worked out once.
class MoneyRanges {
public:
    // Collects the byte offset and length of the dashes once for all sub-spans. A dash at the very
    // start is left out because it has no left side. The text is held as a view and must outlive
    // the object.
    explicit MoneyRanges(std::string_view text) : text_(text)
    {
        for (std::size_t at = 0, length = 0; at < text.size(); at += length)
            if (is_range_dash(decode_at(text, at, length)) && at > 0)
                dashes_.push_back({at, length});
    }

    PaCost read(std::size_t begin, std::size_t end, std::string* out)
    {
        if (out == nullptr) {
            // The entry is added before the recursion fills it. That works because map iterators
            // survive later insertions, and because both sides of a split are shorter than the
            // span, so the recursion never meets its own unfinished entry.
            const auto [it, added] = costs_.try_emplace({begin, end});
            if (added)
                it->second = read_uncached(begin, end, nullptr);
            return it->second;
        }
        // Writing bypasses the stored costs, which hold no text, but the probes made on the way
        // still use them.
        return read_uncached(begin, end, out);
    }

private:
    struct Dash {
        std::size_t at;
        std::size_t length;
    };

    PaCost read_uncached(std::size_t begin, std::size_t end, std::string* out)
    {
        // The leftmost dash whose two sides both read wins. Either side may be a range itself, so
        // three amounts joined by two dashes earn the bonus twice.
        for (const Dash& dash : dashes_) {
            // Offsets are relative to the whole text, so dashes outside this span are passed over,
            // as is one at its start, which can still be the sign of a right side.
            if (dash.at <= begin || dash.at + dash.length > end)
                continue;
            const std::size_t left_end = begin + trim_trailing_spaces(text_.substr(begin, dash.at - begin)).size();
            std::size_t right_begin = dash.at + dash.length;
            while (right_begin < end && text_[right_begin] == ' ')
                ++right_begin;
            // Both sides are priced with a null output first; writing at once would leave half a
            // range behind when the right side fails.
            const PaCost left = read(begin, left_end, nullptr);
            const PaCost right = left ? read(right_begin, end, nullptr) : std::nullopt;
            if (!right)
                continue;
            if (out != nullptr) {
                read(begin, left_end, out);
                out->append(range_joint);
                read(right_begin, end, out);
            }
            return *left + *right + range_bonus;
        }
        return single_amount(text_.substr(begin, end - begin), out);
    }

    std::string_view text_;
    std::vector<Dash> dashes_;
    std::map<std::pair<std::size_t, std::size_t>, PaCost> costs_;
};

// True when the rest is still a prefix of some written form, as "R" is of "Rs.", or already begins
// with a complete one, as "Rs 5" does. The rest must not be empty, since its first character is
// looked up.
bool affix_viable(const AffixTable& table, std::string_view rest)
{
    if (!pa_affix_can_start(table, first_code_point(rest)))
        return false;
    if (table.prefixes.contains(rest))
        return true;
    for (std::size_t index : pa_affix_entries_by_first(table, rest))
        if (rest.starts_with(table.entries[index].written))
            return true;
    return false;
}

bool is_dimension_mark(char32_t c)
{
    return c == U'x' || c == U'X' || c == U'*';
}

// A number with at most one point, read as "... ਦਸ਼ਮਲਵ ..." after it.
PaCost decimal_words(std::string_view text, std::string* words)
{
    const std::size_t point = text.find('.');
    if (point == std::string_view::npos)
        return pa_number_words(text, words);
    const PaCost cost = pa_number_words(text.substr(0, point), words);
    const auto digits = cost ? pa_read_digits(text.substr(point + 1)) : std::nullopt;
    if (!digits)
        return std::nullopt;
    pa_write(words, " ਦਸ਼ਮਲਵ ");
    pa_write(words, *digits);
    return cost;
}

void write_measure(std::string* out, std::string_view kind, std::string_view sign, std::string_view number_fields,
                   std::string_view units)
{
    if (out == nullptr)
        return;
    out->append("measure { ").append(kind).append(" { ").append(sign).append(number_fields).append(" } ");
    pa_write_field(out, "units", units);
    out->append(" }");
}

// Two digits ending in 0, or four that also begin with 1 or 2: "90" and "1990" pass, "95" and
// "3990" do not.
bool decade_like(std::string_view number)
{
    const auto values = pa_digit_values(number);
    if (!values || values->empty() || values->back() != 0)
        return false;
    return values->size() == 2 || (values->size() == 4 && (values->front() == 1 || values->front() == 2));
}

// Goes through the units that share the text's last character, in table order, and returns the
// first whose remaining text reads as a range, a decimal or a whole number. The text must not be
// empty.
PaCost measure_with_unit(std::string_view rest, std::string_view sign, std::string* out)
{
    const auto& units = pa_unit_table();
    const auto list = units.find(pa_last_char(rest));
    if (list == units.end())
        return std::nullopt;
    for (const AffixEntry& unit : list->second) {
        if (!rest.ends_with(unit.written))
            continue;
        const std::string_view before = rest.substr(0, rest.size() - unit.written.size());
        const std::string_view number = trim_trailing_spaces(before);
        if (number.empty())
            continue;
        // Keeps "90s" from being read as a number with the unit "s". With a space, as in "90 s",
        // it stays a measure.
        if (unit.written == "s" && !before.ends_with(" ") && decade_like(number))
            continue;
        std::size_t dash = std::string_view::npos;
        std::size_t dash_length = 0;
        for (std::size_t at = 0, length = 0; at < number.size() && dash == std::string_view::npos; at += length)
            if (is_range_dash(decode_at(number, at, length))) {
                dash = at;
                dash_length = length;
            }
        // Fresh for each unit, so words left by a failed attempt do not leak into the next one.
        std::string words;
        std::string* const words_out = out != nullptr ? &words : nullptr;
        if (dash != std::string_view::npos) {
            // Unlike money, a range here is a single token: both numbers go into one integer field
            // with ਤੋਂ between them, and the unit is spoken once.
            const PaCost left = decimal_words(number.substr(0, dash), words_out);
            pa_write(words_out, " ਤੋਂ ");
            const PaCost right = left ? decimal_words(number.substr(dash + dash_length), words_out) : std::nullopt;
            if (!right)
                continue;
            std::string fields;
            pa_write_field(&fields, "integer", words);
            write_measure(out, "cardinal", sign, fields, unit.spoken);
            return *left + *right;
        }
        // The integer part and the digits after the point go into separate fields, which is why
        // decimal_words is not used here.
        if (const std::size_t point = number.find('.'); point != std::string_view::npos) {
            const PaCost cost = pa_number_words(number.substr(0, point), words_out);
            const auto digits = cost ? pa_read_digits(number.substr(point + 1)) : std::nullopt;
            if (!digits)
                continue;
            std::string fields;
            pa_write_field(&fields, "integer_part", words);
            fields += ' ';
            pa_write_field(&fields, "fractional_part", *digits);
            write_measure(out, "decimal", sign, fields, unit.spoken);
            return cost;
        }
        const PaCost cost = pa_number_words(number, words_out);
        if (!cost)
            continue;
        std::string fields;
        pa_write_field(&fields, "integer", words);
        write_measure(out, "cardinal", sign, fields, unit.spoken);
        return cost;
    }
    return std::nullopt;
}

void write_telephone(std::string* out, std::optional<std::string_view> country, std::string_view number)
{
    if (out == nullptr)
        return;
    out->append("telephone { ");
    if (country) {
        pa_write_field(out, "country_code", *country);
        out->append(" ");
    }
    pa_write_field(out, "number_part", number);
    out->append(" }");
}

// Drops one joint at most. A second one is left to the group reader, which sees an empty group
// before it and refuses.
std::string_view skip_joint(std::string_view text)
{
    if (!text.empty() && (text.front() == ' ' || text.front() == '-'))
        text.remove_prefix(1);
    return text;
}

// The first count characters of a text, or all of it when it is shorter.
std::string_view first_chars(std::string_view text, std::size_t count)
{
    std::size_t at = 0;
    // Steps by decoded characters, not bytes, so a digit that takes several bytes is not cut in
    // half.
    for (std::size_t length = 0; count > 0 && at < text.size(); at += length, --count)
        decode_at(text, at, length);
    return text.substr(0, at);
}

// Tries country codes of three, two and one characters, and the longest that leaves 6 to 12 digits
// wins. With seven unbroken digits, three leave 4 and two leave 5, both too few, so the code is
// one digit and the number six.
PaCost international(std::string_view tail, std::string* out)
{
    for (std::size_t digits = 3; digits >= 1; --digits) {
        const std::string_view code = first_chars(tail, digits);
        const auto code_words = pa_read_digits(code);
        const auto groups =
            code_words ? pa_read_digit_groups(skip_joint(tail.substr(code.size())), 6, 12, 1) : std::nullopt;
        if (groups) {
            write_telephone(out, "ਪਲੱਸ " + *code_words, *groups);
            return 0;
        }
    }
    if (tail.empty())
        return std::nullopt;
    // The looser fallback takes ASCII digits with brackets and joints anywhere, 7 to 15 digits in
    // all, and writes them as a name field instead of a telephone token. "1 (555) 123-4567" comes
    // to 11 digits.
    std::string digits;
    for (const char c : tail) {
        if (c >= '0' && c <= '9')
            digits += c;
        else if (c != ' ' && c != '(' && c != ')' && c != '-' && c != '.')
            return std::nullopt;
    }
    if (digits.size() < 7 || digits.size() > 15)
        return std::nullopt;
    if (out != nullptr) {
        // The dereference relies on the checks above: the string holds nothing but ASCII digits
        // and at least seven of them.
        std::string words = "ਪਲੱਸ " + *pa_read_digits(digits);
        out->append(*name_field(words));
    }
    return 0;
}

} // namespace

// Joins groups separated by single spaces, dashes or points and reads all the digits in one go.
// The first group needs least_first characters, later ones two, and the total must lie between
// least and most inclusive. "011-2345 678" has groups of 3, 4 and 3, ten in all.
std::optional<std::string> pa_read_digit_groups(std::string_view text, std::size_t least, std::size_t most,
                                                std::size_t least_first)
{
    if (text.empty())
        return std::nullopt;
    std::string joined;
    bool first = true;
    for (std::size_t at = 0;;) {
        const std::size_t next = text.find_first_of(" -.", at);
        const std::string_view group = text.substr(at, next == std::string_view::npos ? std::string_view::npos : next - at);
        // Also refuses doubled or trailing joints, because they produce an empty group. Characters
        // are counted, so the limits hold for multi-byte digits too.
        if (code_point_count(group) < (first ? least_first : 2))
            return std::nullopt;
        joined += group;
        first = false;
        if (next == std::string_view::npos)
            break;
        at = next + 1;
    }
    const std::size_t digits = code_point_count(joined);
    if (digits < least || digits > most)
        return std::nullopt;
    return pa_read_digits(joined);
}

// A dimension puts its left number into the integer field and its right one, after ਬਾਈ, into the
// units field, so it needs no unit of its own.
PaCost pa_read_measure(std::string_view text, std::string* out)
{
    const PaSign sign = pa_split_sign(text);
    const std::string_view rest = sign.rest;
    for (std::size_t at = 0, length = 0; at < rest.size(); at += length) {
        if (!is_dimension_mark(decode_at(rest, at, length)))
            continue;
        std::string left;
        std::string right;
        const PaCost first = pa_number_words(rest.substr(0, at), &left);
        const PaCost second = first ? pa_number_words(rest.substr(at + length), &right) : std::nullopt;
        if (second) {
            std::string fields;
            pa_write_field(&fields, "integer", left);
            write_measure(out, "cardinal", sign.field, fields, "ਬਾਈ " + right);
            return *first + *second;
        }
        // Only the first mark is tried; when its sides are not both numbers, the text can still
        // read as a number with a unit.
        break;
    }
    if (rest.empty())
        return std::nullopt;
    return measure_with_unit(rest, sign.field, out);
}

PaCost pa_read_telephone(std::string_view text, std::string* out)
{
    if (text.empty())
        return std::nullopt;
    if (text.front() == '(') {
        const std::size_t close = text.find(')');
        if (close == std::string_view::npos)
            return std::nullopt;
        // The bracketed part must be 2 to 5 characters beginning with a zero. The length is tested
        // first, so empty brackets never reach the look at the first character. In "(011) 2345678"
        // the area has 3 digits and the rest 7, within its limits of 5 to 8.
        const std::string_view area = text.substr(1, close - 1);
        const std::size_t length = code_point_count(area);
        const auto area_words = length >= 2 && length <= 5 && pa_is_zero_digit(first_code_point(area))
                                    ? pa_read_digits(area)
                                    : std::nullopt;
        const auto groups = area_words ? pa_read_digit_groups(skip_joint(text.substr(close + 1)), 5, 8, 2) : std::nullopt;
        if (!groups)
            return std::nullopt;
        write_telephone(out, std::nullopt, *area_words + " " + *groups);
        return 0;
    }
    if (text.front() == '+')
        return international(text.substr(1), out);
    // Without brackets or a plus, a leading zero is required, and the 9 to 11 digits counted below
    // include it.
    if (!pa_is_zero_digit(first_code_point(text)))
        return std::nullopt;
    const auto groups = pa_read_digit_groups(text, 9, 11, 2);
    if (!groups)
        return std::nullopt;
    write_telephone(out, std::nullopt, *groups);
    return 0;
}

PaCost pa_read_money(std::string_view text, std::string* out)
{
    // The stored costs last for this call, as their keys are offsets into this one text.
    MoneyRanges ranges(text);
    return ranges.read(0, text.size(), out);
}

// Tells whether the text could still be money or grow into it, without reading the amount. A lone
// sign passes, and so does a currency or its beginning, whatever follows a complete one.
bool pa_money_viable(std::string_view text)
{
    const std::string_view rest = pa_split_sign(text).rest;
    if (rest.empty() || affix_viable(pa_currency_table(), rest))
        return true;
    std::size_t number = 0;
    for (std::size_t length = 0; number < rest.size(); number += length) {
        const char32_t c = decode_at(rest, number, length);
        if (!pa_is_digit(c) && c != U',' && c != U'.')
            break;
    }
    // With neither a currency nor a digit, comma or point at the front, no amount can begin here.
    if (number == 0)
        return false;
    // After the number there may be nothing yet, a magnitude or a currency, complete or begun: in
    // "500 R" the scan stops after 3 bytes and "R" is tested as a prefix.
    const std::string_view after = trim_leading_spaces(rest.substr(number));
    return after.empty() || affix_viable(pa_magnitude_table(), after) || affix_viable(pa_currency_table(), after);
}

} // namespace tavro::normaliser::pa
