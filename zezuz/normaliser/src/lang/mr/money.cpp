// Amounts of money: a currency sign, symbol or code before or after the
// amount, with a sign, minor units, decimals, scale words, ranges and a
// rate. The singular rupee word reads the amount one, 1,000 cheaper.

#include "lang/common/last_code_point.h"
#include "lang/common/code_points.h"
#include "lang/common/field_text.h"
#include "lang/common/one_space.h"
#include "lang/mr/readers.h"
#include "lang/mr/tables.h"
#include "text/utf8.h"
#include "text/word_table.h"

#include <array>

namespace tavro::normaliser::mr {
namespace {

// A plain amount costs most, the singular form least, and scaled amounts, ranges and long decimals
// lie between them, before the reading scores are added.
constexpr std::int64_t plain_weight = 1100000;
constexpr std::int64_t singular_weight = 1099000;
constexpr std::int64_t scaled_weight = 1099500;

// Matching is case-sensitive, so each accepted spelling needs its own row.
constexpr std::array<std::pair<std::string_view, std::string_view>, 7> scale_abbreviations{{
    {"k", "हजार"},
    {"K", "हजार"},
    {"M", "दशलक्ष"},
    {"m", "दशलक्ष"},
    {"B", "अब्ज"},
    {"bn", "अब्ज"},
    {"T", "खर्व"},
}};

// Spaced forms need no entries here, because the callers drop one space on each side of the
// separator.
constexpr std::array<std::string_view, 3> range_separators = {"-", "\u2013", "\u2014"};

// What every candidate of one span shares.
struct MoneyFrame {
    // A view into a string owned by mr_money_candidates, which must stay alive and unchanged while
    // the frame is in use.
    std::string_view sign;                   // "negative: ... " or empty
    std::optional<std::string_view> per_unit; // spoken rate
    std::uint32_t end;
    Candidates* out;
};

struct CurrencyUse {
    std::string_view word;
    // Selects the singular word of the currency and limits the amount to one; ranges and scale
    // words are left out for it.
    bool singular;
    bool first; // the currency stood before the amount
};

// money { <sign><fields in written order><rate> }
std::string money_text(const MoneyFrame& frame, const CurrencyUse& currency, std::string_view amount_fields)
{
    std::string text = "money { ";
    text += frame.sign;
    const std::string major = field_text("currency_maj", currency.word);
    // The currency keeps its written side: it precedes the amount fields for "₹5" and follows them
    // when it was written last. The rate comes after both.
    text += currency.first ? major + ' ' + std::string(amount_fields) : std::string(amount_fields) + ' ' + major;
    if (frame.per_unit)
        text += ' ' + field_text("morphosyntactic_features", *frame.per_unit);
    return text + " }";
}

// The readings of a bare amount, also as number.digits.
NumberReadings amount_readings(std::string_view text)
{
    // The text is read as a whole first, and readings split at the point are added to those. If
    // the tail after the point is no digit string, the whole readings stand alone.
    NumberReadings readings = mr_number_readings(text, true);
    const std::size_t stop = text.find('.');
    if (stop == std::string_view::npos)
        return readings;
    const auto fraction = mr_spell_digits(text.substr(stop + 1));
    if (!fraction)
        return readings;
    for (NumberReading& reading : mr_number_readings(text.substr(0, stop), true)) {
        if (mr_wants_text())
            reading.text += " दशांश " + *fraction;
        readings.push_back(std::move(reading));
    }
    return readings;
}

void push_range(const MoneyFrame& frame, const CurrencyUse& currency, std::string_view left, std::string_view right)
{
    const NumberReadings lefts = amount_readings(left);
    if (lefts.empty())
        return;
    const NumberReadings rights = amount_readings(right);
    // Each left reading is paired with each right one, and both go into a single integer_part
    // joined by ते. An amount that cannot be read on either side yields nothing.
    for (const NumberReading& l : lefts)
        for (const NumberReading& r : rights)
            mr_push(*frame.out, frame.end, l.score + scaled_weight + r.score, kind::money, [&] {
                return money_text(frame, currency, field_text("integer_part", l.text + " ते " + r.text));
            });
}

void push_scaled(const MoneyFrame& frame, const CurrencyUse& currency, std::string_view amount, std::string_view scale)
{
    // Collects up to two readings, the amount as a whole and the amount split at its point. The
    // scale word is then appended inside integer_part, so 2.5 with a scale is spoken as two,
    // दशांश, five and the scale.
    NumberReadings readings;
    if (auto whole = mr_spell_number_text(amount))
        readings.push_back(std::move(*whole));
    const std::size_t stop = amount.find('.');
    if (stop != std::string_view::npos) {
        if (const auto fraction = mr_spell_digits(amount.substr(stop + 1))) {
            if (auto integer = mr_spell_number_text(amount.substr(0, stop))) {
                if (mr_wants_text())
                    integer->text += " दशांश " + *fraction;
                readings.push_back(std::move(*integer));
            }
        }
    }
    for (const NumberReading& reading : readings)
        mr_push(*frame.out, frame.end, reading.score + scaled_weight, kind::money, [&] {
            return money_text(frame, currency, field_text("integer_part", reading.text + ' ' + std::string(scale)));
        });
}

// The ASCII digits of a fraction without its trailing zeros, or none when
// a character is no digit.
std::optional<std::string> significant_fraction(std::string_view fraction)
{
    // Digits of either script come out as ASCII. "50" gives "5", "05" stays "05" and "00" gives an
    // empty string, which differs from the missing value returned for a character that is no
    // digit.
    std::string digits;
    for (const char32_t c : code_point_string(fraction)) {
        const auto digit = mr_digit(c);
        if (!digit)
            return std::nullopt;
        digits += static_cast<char>('0' + *digit);
    }
    while (!digits.empty() && digits.back() == '0')
        digits.pop_back();
    return digits;
}

void push_unscaled(const MoneyFrame& frame, const CurrencyUse& currency, std::string_view amount)
{
    const std::size_t stop = amount.find('.');
    // Without a point, stop is npos and substr keeps the whole amount.
    const std::string_view integer = amount.substr(0, stop);
    const std::optional<std::string_view> fraction =
        stop == std::string_view::npos ? std::nullopt : std::optional<std::string_view>(amount.substr(stop + 1));
    // The comparison is textual, so "1" and "1.00" pass while "01" does not.
    if (currency.singular && integer != "1" && integer != "१")
        return;
    const std::int64_t base = currency.singular ? singular_weight : plain_weight;
    const auto minor_unit = mr_minor_units().find(currency.word);
    for (const NumberReading& whole : mr_number_readings(integer, true)) {
        // A missing fraction is given as an empty digit string, so "5" and "5.00" share the
        // integer-only branch below. A point with nothing after it, as in "5.", is rejected
        // separately.
        const auto digits = fraction ? significant_fraction(*fraction) : std::optional<std::string>(std::string());
        if (fraction && fraction->empty())
            continue;
        if (!digits)
            continue;
        if (digits->empty()) {
            mr_push(*frame.out, frame.end, base + whole.score, kind::money,
                    [&] { return money_text(frame, currency, field_text("integer_part", whole.text)); });
            continue;
        }
        if (digits->size() <= 2) {
            // One or two significant digits count as minor units. A currency without a minor unit
            // gets no candidate from this branch.
            if (!minor_unit)
                continue;
            // Pads to hundredths and then drops a leading zero: .5 becomes 50, and .05 becomes 5.
            // The result cannot be empty, because trailing zeros are already gone and a leading
            // zero is therefore followed by a nonzero digit.
            std::string minor = digits->size() == 1 ? *digits + '0' : *digits;
            if (minor.front() == '0')
                minor.erase(0, 1);
            for (const NumberReading& part : mr_number_readings(minor, true))
                mr_push(*frame.out, frame.end, base + whole.score + part.score, kind::money, [&] {
                    return money_text(frame, currency,
                                      field_text("integer_part", whole.text) + ' ' +
                                          field_text("fractional_part", part.text) + ' ' +
                                          field_text("currency_min", *minor_unit));
                });
            continue;
        }
        if (currency.singular)
            continue;
        // Three or more significant digits are spoken digit by digit, as in 5.125. The original
        // fraction is spelled, so trailing zeros cut for the test are heard here.
        mr_push(*frame.out, frame.end, whole.score + scaled_weight, kind::money, [&] {
            return money_text(frame, currency,
                              field_text("integer_part", whole.text) + ' ' +
                                  field_text("fractional_part", *mr_spell_digits(*fraction)));
        });
    }
}

// Pushes the readings of one amount with its currency already removed. The plain, range and scale
// readings are independent, and one span can produce several of them.
void amount_candidates(const MoneyFrame& frame, const CurrencyUse& currency, std::string_view amount)
{
    push_unscaled(frame, currency, amount);
    if (!currency.singular) {
        for (const std::string_view separator : range_separators) {
            const std::size_t at = amount.find(separator);
            if (at != std::string_view::npos)
                push_range(frame, currency, drop_one_trailing_space(amount.substr(0, at)),
                           drop_one_leading_space(amount.substr(at + separator.size())));
        }
    }
    const auto scaled = [&](std::string_view written, std::string_view scale) {
        if (!amount.ends_with(written) || currency.singular)
            return;
        // Cuts the scale and at most one space before it, so "5k" and "5 k" leave the same amount.
        push_scaled(frame, currency, drop_one_trailing_space(amount.substr(0, amount.size() - written.size())),
                    scale);
    };
    for (const TsvRow& row : mr_scale_words().rows())
        scaled(row[0], row[1]);
    for (const auto& [written, scale] : scale_abbreviations)
        scaled(written, scale);
}

} // namespace

// Peels the text from the outside in: the sign, then a rate at the end, then the currency at the
// front or the back. What remains is the amount. Both currency sides are tried, and every match
// adds candidates.
void mr_money_candidates(std::string_view text, std::uint32_t end, Candidates& out)
{
    if (text.empty())
        return;
    const SignSplit sign = mr_split_sign(text);
    std::string sign_fragment;
    if (sign.marker && mr_wants_text())
        sign_fragment = field_text("negative", *sign.marker) + ' ';
    std::string_view rest = sign.rest;
    // sign_fragment must be filled before this line, since the frame stores a view and would not
    // see a later change.
    MoneyFrame frame{sign_fragment, std::nullopt, end, &out};
    for (const TsvRow& row : mr_per_units().rows()) {
        // The first matching row wins, so the row order of the table matters when one rate is the
        // ending of another.
        if (rest.ends_with(row[0])) {
            rest = drop_one_trailing_space(rest.substr(0, rest.size() - row[0].size()));
            frame.per_unit = row[1];
            break;
        }
    }
    if (rest.empty())
        return;
    const auto first_rows = mr_currency_by_first().bucket(first_code_point(rest));
    for (const TsvRow* row : first_rows) {
        const std::string& written = (*row)[0];
        if (!rest.starts_with(written))
            continue;
        const CurrencyUse currency{(*row)[1], false, true};
        const std::string_view after = drop_one_leading_space(rest.substr(written.size()));
        // Handles a range that repeats the currency, such as "$5-$10": the second sign is removed
        // and 5 and 10 remain. Both signs must be written alike. "$5-10" is left to
        // amount_candidates.
        for (const std::string_view separator : range_separators) {
            const std::size_t at = after.find(separator);
            if (at == std::string_view::npos)
                continue;
            const std::string_view right = drop_one_leading_space(after.substr(at + separator.size()));
            if (right.starts_with(written))
                push_range(frame, currency, drop_one_trailing_space(after.substr(0, at)),
                           drop_one_leading_space(right.substr(written.size())));
        }
    }
    // Column 1 holds the plain word and column 2 the singular one. All plain readings are pushed
    // before the first singular one.
    for (const bool singular : {false, true})
        for (const TsvRow* row : first_rows)
            if (rest.starts_with((*row)[0]))
                amount_candidates(frame, {(*row)[singular ? 2 : 1], singular, true},
                                  rest.size() == (*row)[0].size() ? std::string_view()
                                                                  : drop_one_leading_space(rest.substr((*row)[0].size())));
    // The same two rounds for a currency written last, looked up by the final code point of the
    // text left after the rate was removed.
    const auto last_rows = mr_currency_by_last().bucket(last_code_point(rest));
    for (const bool singular : {false, true})
        for (const TsvRow* row : last_rows)
            if (rest.ends_with((*row)[0]))
                amount_candidates(frame, {(*row)[singular ? 2 : 1], singular, false},
                                  drop_one_trailing_space(rest.substr(0, rest.size() - (*row)[0].size())));
}

// The position is a byte offset just past the candidate end. The answer is true if the text before
// it ends in a currency form or a scale word from the table; the short forms such as k and the
// rates are not consulted.
bool mr_money_may_end_at(std::string_view text, std::size_t position)
{
    const std::string_view before = text.substr(0, position);
    if (before.empty())
        return false;
    const char32_t last = last_code_point(before);
    for (const TsvRow* row : mr_currency_by_last().bucket(last))
        if (before.ends_with((*row)[0]))
            return true;
    for (const TsvRow& row : mr_scale_words().rows())
        if (before.ends_with(row[0]))
            return true;
    return false;
}

} // namespace tavro::normaliser::mr
