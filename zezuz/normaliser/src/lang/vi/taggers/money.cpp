/*
 * Proposes the readings of a money amount that begins at one position, with the currency before it
 * ("$1.500,50") or after it ("1,5 triệu đồng"), and writes a reading as a money token.
 * vi_money_scan takes off an optional minus sign, tries CurrencyFirst for the currency keys
 * written there and then AmountFirst; both close their readings through one MoneyRun, which holds
 * the sign and the sink. Fields travel as callbacks, so words are built only for a token that is
 * written. The tagger scans once in propose for ends and weights and again in render for the text,
 * so both scans must yield the same ends and weights.
 */
#include "lang/vi/taggers/money.h"

#include "lang/common/field_text.h"
#include "lang/common/span_white.h"
#include "lang/common/word_start.h"
#include "lang/vi/graph_utils.h"
#include "lang/vi/tables/indexes.h"
#include "lang/vi/taggers/decimal.h"
#include "lang/vi/taggers/readings.h"
#include "lang/common/spaces.h"
#include "text/ascii_chars.h"

#include <algorithm>

namespace tavro::normaliser::vi {

namespace {

// Written amounts cost more than the readings they come from where a
// space or a decimal reading stands between the number and the currency.
constexpr std::int64_t money_spaced_cost = 100'000;
// Added where thousands are grouped by "," and no ".00" or cents settle the reading, because ","
// also serves as the decimal mark in these amounts.
constexpr std::int64_t money_comma_group_cost = 50'000;
// "$0,50" read as cents alone beats zero units and cents.
constexpr std::int64_t money_cents_alone_weight = -100;
// How many code points a currency key may have where it is compared.
constexpr std::size_t money_key_window_first = 6;
// Applies to the currency after a plain run of digits, with or without a magnitude abbreviation
// between them; the shorter window above serves keys before the amount and keys after cents.
constexpr std::size_t money_key_window_after = 10;
// The largest size_t, so the test length > window in money_key_end can't be true and a key of any
// length passes.
constexpr std::size_t money_no_window = static_cast<std::size_t>(-1);

// Returns text.size() when only white space is left, so callers must check the result before they
// index with it.
std::size_t money_skip_space(std::span<const char32_t> text, std::size_t pos)
{
    while (pos < text.size() && is_span_white(text[pos]))
        ++pos;
    return pos;
}

// The rows are picked by the first code point alone, so a row returned here may still fail to
// match; money_key_end decides that. At or past the end the span is empty, which lets callers pass
// an unchecked position.
std::span<const TsvRow* const> money_currency_rows_at(std::span<const char32_t> text, std::size_t pos)
{
    if (pos >= text.size())
        return {};
    return vi_currency_table().bucket(text[pos]);
}

// Works like money_currency_rows_at: candidates by first code point, and an empty span at the end
// of the text.
std::span<const MagnitudePair> money_magnitudes_at(std::span<const char32_t> text, std::size_t pos)
{
    if (pos >= text.size())
        return {};
    return vi_magnitude_table().bucket(text[pos]);
}

// The end of key written at pos, when its code points are at most window.
std::optional<std::size_t> money_key_end(std::span<const char32_t> text, std::size_t pos, std::string_view key,
                                         std::size_t window)
{
    const std::size_t length = vi_text_match(text, pos, key);
    // A length of zero means the key isn't written here. The window counts code points of the
    // text, not bytes of the key, so "đ" counts as one.
    if (length == 0 || length > window)
        return std::nullopt;
    return pos + length;
}

// The minor-unit word of a currency key: the first row with the key.
std::optional<std::string_view> money_minor_word(std::string_view key)
{
    // The result is a view into the table row, not a copy, so it stays valid only as long as the
    // table does.
    for (const TsvRow& row : vi_minor_currency_words())
        if (row.size() >= 2 && row[0] == key)
            return row[1];
    return std::nullopt;
}

// Fractions before a magnitude are spoken digit by digit, unlike cents, which are read as one
// number: the 25 of "1,25tr" is two digit words, the 25 of "1,25 $" is one cardinal.
std::string money_digit_words(std::span<const char32_t> digits)
{
    std::string out;
    vi_push_digit_by_digit(digits, out);
    return out;
}

// Builds the fields of one reading from key and value pairs.
class MoneyFields {
public:
    MoneyFields& add(std::string_view key, std::string_view value)
    {
        append_field(text_, key, value);
        return *this;
    }
    // Written as a bare flag rather than a quoted field, so it doesn't go through append_field.
    // The readings with cents set it to keep their parts in the order they were added.
    MoneyFields& preserve_order()
    {
        text_ += " preserve_order: true";
        return *this;
    }
    // Moves the text out, so it must be the last call of a chain.
    std::string take() { return std::move(text_); }

private:
    std::string text_;
};

// A whole amount and its cents, in the order written ("$5,50", "5,50 $").
std::string money_with_cents_fields(std::string_view integer_words, std::string_view major,
                                    std::string_view cents_words, std::string_view minor)
{
    return MoneyFields()
        .add("integer_part", integer_words)
        .add("currency_maj", major)
        .add("fractional_part", cents_words)
        .add("currency_min", minor)
        .preserve_order()
        .take();
}

// Cents alone ("$0,50", "0,50 $").
std::string money_cents_alone_fields(const std::string& cents, std::string_view minor)
{
    return MoneyFields()
        .add("fractional_part", vi_number_words({cents, false}))
        .add("currency_min", minor)
        .preserve_order()
        .take();
}

// One money run: the text, the sign and the sink every reading goes to.
class MoneyRun {
public:
    // Keeps a reference to the sink and a view of the text; both must outlive the run and the two
    // readers built on it.
    MoneyRun(std::span<const char32_t> text, bool negative, ReadingSink& sink)
        : text_(text), n_(text.size()), negative_(negative), sink_(sink)
    {
    }

    bool done() const { return sink_.done(); }
    std::span<const char32_t> text() const { return text_; }

    // Closes one reading ending at p: first a token for each per-unit
    // suffix written at p, then the plain one, all at weight w. body()
    // builds the reading's fields and runs only for a token written.
    template <class Body>
    void close(std::size_t p, std::int64_t w, Body&& body)
    {
        // The second bound matters because per_units looks up text_[p + 1] without checking it; a
        // slash that ends the text gets only the plain reading.
        if (p < n_ && text_[p] == U'/' && p + 1 < n_)
            per_units(p, w, body);
        // The plain reading is emitted even when a per-unit suffix matched, so "$5/km" can also be
        // read as "$5" with the slash left to other readings.
        sink_.emit(p, w, [&] { return token(body(), std::nullopt); });
    }

    // Each (key, word) of a magnitude abbreviation written at pos: its end.
    template <class Each>
    void magnitudes(std::size_t pos, Each&& each) const
    {
        // Several keys can match at one position, and each match is passed on with its own end;
        // the longest isn't singled out.
        for (const MagnitudePair& pair : money_magnitudes_at(text_, pos))
            if (const auto end = money_key_end(text_, pos, pair.key, money_no_window))
                each(*end, pair.word);
    }

    // Each currency row whose key is written at pos within window code
    // points: its key, word and end.
    template <class Each>
    void currencies(std::size_t pos, std::size_t window, Each&& each) const
    {
        for (const TsvRow* row : money_currency_rows_at(text_, pos)) {
            // Short rows are skipped here, so the callbacks can rely on having both a key and a
            // word.
            if (row->size() < 2)
                continue;
            if (const auto end = money_key_end(text_, pos, (*row)[0], window))
                each((*row)[0], (*row)[1], *end);
        }
    }

private:
    std::string token(std::string body, std::optional<std::string> per_unit) const
    {
        std::string out = "money { ";
        if (negative_)
            out += "negative: \"true\" ";
        out += body;
        if (per_unit) {
            out += " morphosyntactic_features: \"";
            out += *per_unit;
            out += '"';
        }
        out += " }";
        return out;
    }

    template <class Body>
    void per_units(std::size_t p, std::int64_t w, Body& body)
    {
        // spoken() is called inside the token callback, so the unit words are joined only for a
        // token that is written, just like the body.
        const auto emit = [&](std::size_t end, const auto& spoken) {
            sink_.emit(end, w, [&] { return token(body(), spoken()); });
        };
        // Rows are looked up by the code point after the slash, but the key is matched from the
        // slash itself, so a key of this table includes its "/".
        for (const TsvRow* row : vi_per_unit_table().bucket(text_[p + 1]))
            if (row->size() >= 2)
                if (const auto end = money_key_end(text_, p, (*row)[0], money_no_window))
                    emit(*end, [&] { return (*row)[1]; });
        // A suffix made of prefix and unit: in "/km" a prefix key "k" ends at q and a unit key "m"
        // is matched from there, which gives "một", the prefix word and the unit word. Every
        // prefix that matches is tried, since one prefix key may begin another.
        for (const TsvRow* prefix : vi_short_prefix_table().bucket(text_[p + 1])) {
            if (prefix->size() < 2)
                continue;
            const auto q = money_key_end(text_, p + 1, (*prefix)[0], money_no_window);
            // Without this check a prefix at the very end of the text would make the unit lookup
            // below read past it.
            if (!q || *q >= n_)
                continue;
            for (const TsvRow* unit : vi_short_unit_table().bucket(text_[*q]))
                if (unit->size() >= 2)
                    if (const auto end = money_key_end(text_, *q, (*unit)[0], money_no_window))
                        emit(*end, [&] { return "một " + (*prefix)[1] + " " + (*unit)[1]; });
        }
        // The unit without a prefix. It is tried whether or not a prefix matched, because a code
        // point such as "m" can begin both kinds of key.
        for (const TsvRow* unit : vi_short_unit_table().bucket(text_[p + 1]))
            if (unit->size() >= 2)
                if (const auto end = money_key_end(text_, p + 1, (*unit)[0], money_no_window))
                    emit(*end, [&] { return "một " + (*unit)[1]; });
    }

    std::span<const char32_t> text_;
    std::size_t n_;
    bool negative_;
    ReadingSink& sink_;
};

// The decimal readings of the amount at start, each with its end and
// weight; their fields are built again, by one more run, only for a
// reading a token is written for.
template <class Each>
void money_decimal_readings(std::span<const char32_t> text, std::size_t start, Each&& each)
{
    // Only the end and weight are passed on; the text parameter is dropped because
    // money_decimal_fields produces the fields later.
    ReadingSink readings = ReadingSink::each(
        [&](std::size_t end, std::int64_t weight, std::string) { each(end, weight); }, false);
    vi_decimal_scan(text, start, readings);
}

std::string money_decimal_fields(std::span<const char32_t> text, std::size_t start, std::size_t end,
                                 std::int64_t weight)
{
    // The end and weight together select the reading to write. The weight must therefore be the
    // one vi_decimal_scan gave, before money_spaced_cost is added; callers add that cost only to
    // the weight they hand to close.
    ReadingSink again = ReadingSink::render(static_cast<std::uint32_t>(end), weight, 0);
    vi_decimal_scan(text, start, again);
    return again.take_text();
}

// The readings after a currency key K (word W) that ends before start A
// of the amount.
class CurrencyFirst {
public:
    // amount must be a valid index, since the methods read text_[amount_] unchecked; vi_money_scan
    // skips a key with nothing after it. The minor word is looked up once here and stays empty for
    // a currency without a minor unit.
    CurrencyFirst(MoneyRun& run, std::string_view key, std::string_view word, std::size_t amount)
        : run_(run), text_(run.text()), n_(text_.size()), key_(key), word_(word), amount_(amount),
          minor_(money_minor_word(key))
    {
    }

    void read()
    {
        decimals();
        // A number grouped by "." must start with 1 to 9. Returning false from the callback ends
        // the walk once the sink wants no more readings.
        if (text_[amount_] >= U'1' && text_[amount_] <= U'9')
            vi_walk_groups(text_, amount_, [&](std::size_t end, std::string_view digits) {
                grouped(end, digits);
                return !run_.done();
            });
        cents_alone();
        comma_grouped();
        plain_digits();
    }

private:
    // The currency field comes first, as written, but without preserve_order, unlike the readings
    // with cents.
    std::string major_integer(std::string_view integer_words) const
    {
        return MoneyFields().add("currency_maj", word_).add("integer_part", integer_words).take();
    }

    // The amount with the cents written in fraction, where the currency has
    // a minor unit.
    template <class Words>
    void cents_after(std::size_t end, const Words& words, std::span<const char32_t> fraction, std::int64_t w)
    {
        if (!minor_)
            return;
        // Empty when the digits can't be cents, such as "00" or "125"; no reading is closed then.
        const auto cents = vi_minor_amount(fraction);
        if (cents)
            run_.close(end, w, [&] {
                return money_with_cents_fields(words(), word_, vi_number_words({*cents, false}), *minor_);
            });
    }

    // A magnitude abbreviation at pos ("$5tr", "$1,5tr"), after the digits
    // of fraction when there are any.
    template <class Words>
    void magnitudes_after(std::size_t pos, const Words& words, std::span<const char32_t> fraction, std::int64_t w)
    {
        // The magnitude must follow directly, with no white space skipped. For "$1,5tr" the
        // integer words come from 1, the fraction digits from 5 and the quantity from "tr".
        run_.magnitudes(pos, [&](std::size_t end, std::string_view quantity) {
            run_.close(end, w, [&] {
                MoneyFields fields;
                fields.add("currency_maj", word_).add("integer_part", words());
                if (!fraction.empty())
                    fields.add("fractional_part", money_digit_words(fraction));
                return fields.add("quantity", quantity).take();
            });
        });
    }

    // "$5 triệu", "$1,5": the decimal readings of the amount.
    void decimals()
    {
        // The surcharge applies to every reading that comes through the decimal scan, so a direct
        // reading of equal base weight and the same end is preferred to it.
        money_decimal_readings(text_, amount_, [&](std::size_t end, std::int64_t weight) {
            run_.close(end, weight + money_spaced_cost, [&] {
                return "currency_maj: \"" + std::string(word_) + "\" " +
                       money_decimal_fields(text_, amount_, end, weight);
            });
        });
    }

    // "$1.500", "$1.500,50", "$1.000tr": an amount grouped by ".".
    void grouped(std::size_t pos, std::string_view digits)
    {
        // Digits arrive without their dots, so "1.500" is weighed as 1500. A number that can't be
        // read gives up all the readings built on it.
        const ViReading reading = vi_large_cardinal_weight(digits);
        if (!reading.valid)
            return;
        const std::int64_t w = reading.weight;
        const auto words = [&] { return vi_number_words({digits, true}); };
        run_.close(pos, w, [&] { return major_integer(words()); });
        if (pos + 1 < n_ && text_[pos] == U',') {
            // Each length of the fraction is tried as its own reading. In "$1.500,50" count 1
            // gives "5" and count 2 gives "50"; vi_minor_amount turns both into 50 cents, but the
            // readings end one code point apart.
            for (std::size_t count = 1; pos + count < n_ && is_ascii_digit(text_[pos + count]); ++count) {
                const auto fraction = text_.subspan(pos + 1, count);
                const std::size_t end = pos + 1 + count;
                // Zero cents are left unspoken: "$1.500,00" is read as 1500 at the end of ",0" and
                // again at the end of ",00". cents_after adds nothing for these, since
                // vi_minor_amount refuses a fraction of zeros.
                if (count <= 2 && std::all_of(fraction.begin(), fraction.end(), [](char32_t c) { return c == U'0'; }))
                    run_.close(end, w, [&] { return major_integer(words()); });
                cents_after(end, words, fraction, w);
            }
        }
        magnitudes_after(pos, words, {}, w);
        if (pos + 1 < n_ && (text_[pos] == U'.' || text_[pos] == U','))
            fraction_then_magnitude(pos, words, w);
    }

    template <class Words>
    void fraction_then_magnitude(std::size_t sep, const Words& words, std::int64_t w)
    {
        // The magnitude is looked for after each count of digits, and the digits up to that point
        // are passed as the fraction.
        for (std::size_t count = 1; sep + count < n_ && is_ascii_digit(text_[sep + count]); ++count)
            magnitudes_after(sep + 1 + count, words, text_.subspan(sep + 1, count), w);
    }

    // "$0,50": cents alone.
    void cents_alone()
    {
        const std::size_t a = amount_;
        // Needs a zero, a separator and at least one code point after it, and a currency with a
        // minor unit. Both "," and "." are accepted here, while AmountFirst takes only ",".
        if (text_[a] != U'0' || a + 2 >= n_ || (text_[a + 1] != U',' && text_[a + 1] != U'.') || !minor_)
            return;
        // For "$0,05" count 1 gives "0", which isn't an amount of cents and is passed over, and
        // count 2 gives "05", which becomes 5 cents.
        for (std::size_t count = 1; a + 1 + count < n_ && is_ascii_digit(text_[a + 1 + count]); ++count) {
            const auto cents = vi_minor_amount(text_.subspan(a + 2, count));
            if (!cents)
                continue;
            run_.close(a + 2 + count, money_cents_alone_weight,
                       [&] { return money_cents_alone_fields(*cents, *minor_); });
        }
    }

    // "US$1,000", "US$1,000.00", "US$1,000.50": thousands grouped by ",".
    void comma_grouped()
    {
        if (text_[amount_] < U'1' || text_[amount_] > U'9')
            return;
        ViDigits digits;
        std::size_t p = amount_;
        // Takes at most three digits for the leading group. If a fourth follows, the loop below
        // finds a digit where it needs a comma and returns without a reading.
        while (p < n_ && p - amount_ < 3 && is_ascii_digit(text_[p]))
            digits.push(text_[p++]);
        // Up to three groups of three digits follow, so at most twelve digits in all. The bound p
        // + 3 < n_ covers the comma and its three digits.
        for (int group = 0; group < 3 && p + 3 < n_; ++group) {
            if (text_[p] != U',' || !is_ascii_digit(text_[p + 1]) || !is_ascii_digit(text_[p + 2]) ||
                !is_ascii_digit(text_[p + 3]))
                return;
            for (std::size_t i = 1; i <= 3; ++i)
                digits.push(text_[p + i]);
            // p moves on before the weight is checked, so a number that can't be read at this
            // length still lets the next group be tried.
            p += 4;
            const ViReading reading = vi_cardinal_weight(digits.view());
            if (!reading.valid)
                continue;
            const std::int64_t w = reading.weight;
            const auto words = [&] { return vi_number_words({digits.view(), false}); };
            run_.close(p, w + money_comma_group_cost, [&] { return major_integer(words()); });
            // The cost is left out because ".00" shows that "," groups thousands here. The zeros
            // are consumed but not spoken.
            if (holds_at(text_, p, U".00"))
                run_.close(p + 3, w, [&] { return major_integer(words()); });
            // At most two digits of cents. In "US$1,000.50" the amount starts at 3 and p is 8
            // after the group, so the readings with cents end at 10 and 11, both with 50 cents.
            if (p < n_ && text_[p] == U'.')
                for (std::size_t count = 1; count <= 2 && p + count < n_ && is_ascii_digit(text_[p + count]); ++count)
                    cents_after(p + 1 + count, words, text_.subspan(p + 1, count), w);
        }
    }

    // "$5", "$5,00", "$5tr", "$5,50", "$1,5tr": plain digits.
    void plain_digits()
    {
        if (!is_ascii_digit(text_[amount_]))
            return;
        ViDigits digits;
        // Every prefix of the digits gets its own readings: "$150" is tried as 1, 15 and 150. The
        // loop ends when push returns false, so digits always matches the text from amount_ to e.
        for (std::size_t e = amount_; e < n_ && is_ascii_digit(text_[e]) && digits.push(text_[e]);) {
            ++e;
            const ViReading reading = vi_cardinal_weight(digits.view());
            if (!reading.valid)
                continue;
            const std::int64_t w = reading.weight;
            // Reads digits when called, not when made, so it must run before the next digit is
            // pushed; close therefore has to use it within this pass.
            const auto words = [&] { return vi_number_words({digits.view(), false}); };
            const auto plain = [&] { return major_integer(words()); };
            run_.close(e, w, plain);
            const bool comma = e < n_ && text_[e] == U',';
            const bool separator = comma || (e < n_ && text_[e] == U'.');
            // A single zero is accepted only after ",", while the two zeros tested next may follow
            // either separator.
            if (comma && e + 1 < n_ && text_[e + 1] == U'0')
                run_.close(e + 2, w, plain);
            if (separator && holds_at(text_, e + 1, U"00"))
                run_.close(e + 3, w, plain);
            magnitudes_after(e, words, {}, w);
            if (!separator || e + 1 >= n_)
                continue;
            for (std::size_t count = 1; e + count < n_ && is_ascii_digit(text_[e + count]); ++count) {
                const auto fraction = text_.subspan(e + 1, count);
                const std::size_t f = e + 1 + count;
                // After "." three or more digits may be a thousands group, so "$1.500" gets no
                // cents from the full 500. After "," any count is passed on, because
                // vi_minor_amount drops trailing zeros: "5,500" still gives 50 cents.
                if (comma || count < 3)
                    cents_after(f, words, fraction, w);
                magnitudes_after(f, words, fraction, w);
            }
        }
    }

    MoneyRun& run_;
    std::span<const char32_t> text_;
    std::size_t n_;
    std::string_view key_;
    std::string_view word_;
    std::size_t amount_;
    std::optional<std::string_view> minor_;
};

// The readings with the amount at p and the currency after it.
class AmountFirst {
public:
    // p must be a valid index. It may hold the start of a currency key rather than a digit, so the
    // methods that read digits test text_[p_] themselves.
    AmountFirst(MoneyRun& run, std::size_t p) : run_(run), text_(run.text()), n_(text_.size()), p_(p) {}

    void read()
    {
        if (text_[p_] >= U'1' && text_[p_] <= U'9')
            vi_walk_groups(text_, p_, [&](std::size_t end, std::string_view digits) {
                grouped(end, digits);
                return !run_.done();
            });
        // The scan stops between steps once the sink is done, which spares the later and longer
        // passes.
        if (run_.done())
            return;
        decimals();
        if (run_.done())
            return;
        cents_alone();
        if (run_.done())
            return;
        digits_then_currency();
    }

private:
    // "1.500.000 đồng", "1.500đ", "2.000tr VND", "1.500,50 $".
    void grouped(std::size_t pos, std::string_view digits)
    {
        const ViReading reading = vi_large_cardinal_weight(digits);
        if (!reading.valid)
            return;
        const std::int64_t w = reading.weight;
        const auto words = [&] { return vi_number_words({digits, true}); };
        // A currency may follow the grouped number directly, or after a magnitude as in "2.000tr
        // VND"; both paths use the same words and weight.
        currency_after(pos, words, w);
        run_.magnitudes(pos, [&](std::size_t end, std::string_view quantity) {
            currency_after_quantity(end, words, {}, quantity, w);
        });
        // After a grouped number neither key window applies, unlike after plain digits, where the
        // key after cents is held to money_key_window_first.
        if (pos + 1 < n_ && (text_[pos] == U',' || text_[pos] == U'.'))
            decimal_part(pos, words, w, money_no_window, money_no_window);
    }

    // A currency right after the number ending at e, or after white space:
    // the tight reading only without space, the spaced one always.
    template <class Words>
    void currency_after(std::size_t e, const Words& words, std::int64_t w, std::size_t window = money_no_window)
    {
        // q equals e exactly when no white space was skipped. With weight w, "100đ" gives two
        // readings with the same end, at w and w + 100000, while "100 đ" gives only the second.
        const std::size_t q = money_skip_space(text_, e);
        run_.currencies(q, window, [&](std::string_view, std::string_view word, std::size_t end) {
            if (q == e)
                run_.close(end, w, [&] {
                    return MoneyFields().add("integer_part", words()).add("currency_maj", word).take();
                });
            run_.close(end, w + money_spaced_cost, [&] {
                return MoneyFields().add("integer_part", words()).add("currency_maj", no_break_spaces(word)).take();
            });
        });
    }

    // A magnitude abbreviation ending at after (its digits in fraction, if
    // any), then white space or none, then a currency.
    template <class Words>
    void currency_after_quantity(std::size_t after, const Words& words, std::span<const char32_t> fraction,
                                 std::string_view quantity, std::int64_t w, std::size_t window = money_no_window)
    {
        // The surcharge is added even where the currency touches the magnitude, so "5trđ" and "5tr
        // đ" weigh the same.
        const std::size_t q = money_skip_space(text_, after);
        run_.currencies(q, window, [&](std::string_view, std::string_view word, std::size_t end) {
            run_.close(end, w + money_spaced_cost, [&] {
                MoneyFields fields;
                fields.add("integer_part", words());
                if (!fraction.empty())
                    fields.add("fractional_part", money_digit_words(fraction));
                return fields.add("quantity", quantity).add("currency_maj", no_break_spaces(word)).take();
            });
        });
    }

    // The digits after a separator at sep: a magnitude abbreviation and a
    // currency, or (after ",") cents and a currency with a minor unit.
    template <class Words>
    void decimal_part(std::size_t sep, const Words& words, std::int64_t w, std::size_t magnitude_window,
                      std::size_t cents_window)
    {
        // The separator decides what the digits may be: a fraction before a magnitude after either
        // mark, but cents only after ",".
        const bool comma = text_[sep] == U',';
        for (std::size_t count = 1; sep + count < n_ && is_ascii_digit(text_[sep + count]); ++count) {
            const auto fraction = text_.subspan(sep + 1, count);
            const std::size_t g = sep + 1 + count;
            run_.magnitudes(g, [&](std::size_t end, std::string_view quantity) {
                // Two matches are chained here: the end of the magnitude is where the search for
                // white space and a currency starts.
                currency_after_quantity(end, words, fraction, quantity, w, magnitude_window);
            });
            if (!comma)
                continue;
            const auto cents = vi_minor_amount(fraction);
            if (!cents)
                continue;
            // White space before the currency is free in this reading: "5,50$" and "5,50 $" both
            // close at w.
            const std::size_t q = money_skip_space(text_, g);
            run_.currencies(q, cents_window, [&](std::string_view key, std::string_view word, std::size_t end) {
                // The minor word depends on the key just matched, so it is looked up per currency
                // here, whereas CurrencyFirst knows its key from the start.
                const auto minor = money_minor_word(key);
                if (!minor)
                    return;
                run_.close(end, w, [&] {
                    return money_with_cents_fields(words(), word, vi_number_words({*cents, false}), *minor);
                });
            });
        }
    }

    // "1,5 triệu đồng", "5 nghìn đô la": a decimal reading, then a currency.
    void decimals()
    {
        money_decimal_readings(text_, p_, [&](std::size_t e, std::int64_t weight) {
            // The sink can become done between two decimal readings; this skips the currency
            // search for those that remain.
            if (run_.done())
                return;
            const std::size_t q = money_skip_space(text_, e);
            run_.currencies(q, money_no_window, [&](std::string_view, std::string_view word, std::size_t end) {
                run_.close(end, weight + money_spaced_cost, [&] {
                    // The original weight is passed on, not the one with the surcharge, since it
                    // identifies the decimal reading when its fields are built again.
                    return money_decimal_fields(text_, p_, e, weight) + " currency_maj: \"" + no_break_spaces(word) +
                           "\"";
                });
            });
        });
    }

    // "0,50 $": cents alone.
    void cents_alone()
    {
        if (text_[p_] != U'0' || p_ + 2 >= n_ || text_[p_ + 1] != U',')
            return;
        for (std::size_t count = 1; p_ + 1 + count < n_ && is_ascii_digit(text_[p_ + 1 + count]); ++count) {
            const auto cents = vi_minor_amount(text_.subspan(p_ + 2, count));
            if (!cents)
                continue;
            const std::size_t q = money_skip_space(text_, p_ + 2 + count);
            // The window keeps long currency keys out of this reading, which has a negative weight
            // and would otherwise be hard to beat. The main currency word is ignored, because only
            // the minor unit is spoken.
            run_.currencies(q, money_key_window_first, [&](std::string_view key, std::string_view, std::size_t end) {
                const auto minor = money_minor_word(key);
                if (!minor)
                    return;
                run_.close(end, money_cents_alone_weight,
                           [&] { return money_cents_alone_fields(*cents, *minor); });
            });
        }
    }

    // "100đ", "100 đồng", "5tr USD", "1,5tr đồng", "5,50 $".
    void digits_then_currency()
    {
        if (!is_ascii_digit(text_[p_]))
            return;
        ViDigits digits;
        for (std::size_t e = p_; e < n_ && is_ascii_digit(text_[e]) && digits.push(text_[e]);) {
            ++e;
            const std::size_t q = money_skip_space(text_, e);
            const bool separator = e < n_ && (text_[e] == U',' || text_[e] == U'.');
            // A cheap filter before the number is weighed: something after this prefix must be
            // able to start a currency, a magnitude or a fraction. Space is skipped for the
            // currency but not for the magnitude. A prefix that fails is passed over and longer
            // ones are still tried.
            if (money_currency_rows_at(text_, q).empty() && money_magnitudes_at(text_, e).empty() && !separator)
                continue;
            const ViReading reading = vi_cardinal_weight(digits.view());
            if (!reading.valid)
                continue;
            const std::int64_t w = reading.weight;
            const auto words = [&] { return vi_number_words({digits.view(), false}); };
            currency_after(e, words, w, money_key_window_after);
            run_.magnitudes(e, [&](std::size_t end, std::string_view quantity) {
                currency_after_quantity(end, words, {}, quantity, w, money_key_window_after);
            });
            // The magnitude's currency has no window here, while the currency after cents is
            // limited to six code points.
            if (separator && e + 1 < n_)
                decimal_part(e, words, w, money_no_window, money_key_window_first);
        }
    }

    MoneyRun& run_;
    std::span<const char32_t> text_;
    std::size_t n_;
    std::size_t p_;
};

// Looks only at the first code point after each quantity word, so true means a currency is
// possible, not that one is written.
bool money_quantity_then_currency(std::span<const char32_t> text, std::size_t r)
{
    bool found = false;
    vi_quantity_words_at(text, r, [&](std::size_t end, std::string_view) {
        found = found || !money_currency_rows_at(text, money_skip_space(text, end)).empty();
    });
    return found;
}

} // namespace

// The run of digits and marks of an amount, kept for the text being read:
// the starts inside one long run find its end at once, where each walked
// to it.
struct CurrencyAmountRun : KeptRun {};

void vi_money_begin_text() { text_scratch<CurrencyAmountRun>(0); }

// A gate for amounts that start with a digit: false makes vi_money_scan give up at once, so it
// must not miss a form AmountFirst can read. A true result may still lead to no reading.
bool vi_currency_follows(std::span<const char32_t> text, std::size_t start)
{
    // When these flags are set, the lookahead is skipped and every amount goes on to the full
    // scan.
    if (vi_money_word_flags())
        return true;
    const std::size_t n = text.size();
    // Marks are taken along with digits without checking the grouping, so a trailing "." or ","
    // also belongs to the run.
    const std::size_t p = kept_run_end<CurrencyAmountRun>(
        text, start, [&](std::size_t at) { return is_ascii_digit(text[at]) || text[at] == U'.' || text[at] == U','; });
    if (!money_currency_rows_at(text, money_skip_space(text, p)).empty())
        return true;
    for (const MagnitudePair& pair : money_magnitudes_at(text, p)) {
        const auto e = money_key_end(text, p, pair.key, money_no_window);
        // A magnitude that ends the text can't have a currency after it, and the digit test below
        // reads text[*e].
        if (!e || *e >= n)
            continue;
        if (!money_currency_rows_at(text, money_skip_space(text, *e)).empty())
            return true;
        // Lets through one digit after the magnitude, as in "1tr5 đ"; the currency is then looked
        // for past that digit and any white space.
        if (is_ascii_digit(text[*e]) && !money_currency_rows_at(text, money_skip_space(text, *e + 1)).empty())
            return true;
    }
    // Skips a single plain space only, unlike money_skip_space, so a quantity word after two
    // spaces isn't found here.
    const std::size_t r = p < n && text[p] == U' ' ? p + 1 : p;
    // Only the words of these letters are quantity words.
    if (r < n && (text[r] == U'l' || text[r] == U'n' || text[r] == U't'))
        return money_quantity_then_currency(text, r);
    return false;
}

// Turns the digits after a separator into a number of minor units, or nothing. The digits must be
// ASCII, since they are narrowed to char. Examples: "5" and "500" give "50", "05" gives "5", "25"
// gives "25", and "00", "125" and an empty span give nothing.
std::optional<std::string> vi_minor_amount(std::span<const char32_t> digits)
{
    std::size_t kept = digits.size();
    while (kept > 0 && digits[kept - 1] == U'0')
        --kept;
    // Trailing zeros are gone by now, so zero kept digits means no cents at all, and more than two
    // would be finer than a hundredth.
    if (kept == 0 || kept > 2)
        return std::nullopt;
    std::string out;
    if (kept == 1) {
        // One kept digit stands for tenths, so a zero is added: ",5" is 50 cents, not 5.
        out = {static_cast<char>(digits[0]), '0'};
    } else if (digits[0] == U'0') {
        // The leading zero is dropped so that the number is read as a plain cardinal.
        out = {static_cast<char>(digits[1])};
    } else {
        out = {static_cast<char>(digits[0]), static_cast<char>(digits[1])};
    }
    if (!vi_cardinal_weight(out).valid)
        return std::nullopt;
    return out;
}

void vi_money_scan(std::span<const char32_t> text, std::size_t start, ReadingSink& sink)
{
    const std::size_t n = text.size();
    if (start >= n)
        return;
    std::size_t p = start;
    // Both the ASCII hyphen and the minus sign U+2212 count, and white space may follow either.
    // The sign ends up as a field of the token, not in the amount's words.
    const bool negative = text[p] == U'-' || text[p] == U'\u2212';
    if (negative) {
        p = money_skip_space(text, p + 1);
        if (p >= n)
            return;
    }
    const char32_t c = text[p];
    const auto bucket = vi_currency_variant_table().bucket(c);
    // The costly readings are skipped unless a currency key can start here, or a digit starts here
    // and something like a currency follows it.
    if (bucket.empty() && (!is_ascii_digit(c) || !vi_currency_follows(text, p)))
        return;
    MoneyRun run(text, negative, sink);
    for (const TsvRow* row : bucket) {
        if (run.done())
            return;
        // Each row that matches is read on its own, so a key listed with two words gives two sets
        // of readings.
        const auto key_end = money_key_end(text, p, (*row)[0], money_key_window_first);
        if (!key_end || *key_end >= n)
            continue;
        const std::size_t amount = money_skip_space(text, *key_end);
        if (amount >= n)
            continue;
        CurrencyFirst(run, (*row)[0], (*row)[1], amount).read();
    }
    // Runs after the currency keys even when the bucket wasn't empty, so a code point that begins
    // a key doesn't rule out an amount there.
    if (!run.done())
        AmountFirst(run, p).read();
}

void ViMoneyTagger::propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    // The base weight passed here must be the same as in render, which finds the chosen reading
    // again from the candidate.
    vi_propose_readings(out, vi_tagger_base, [&](ReadingSink& sink) { vi_money_scan(chars, pos, sink); });
}

void ViMoneyTagger::render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const
{
    // A candidate that already has its text is left as it is, so a second call costs no scan.
    if (!candidate.text.empty())
        return;
    // start must be the position given to propose, sign included; from any other start the scan
    // would not meet the candidate's end and weight in the same way.
    candidate.text =
        vi_render_reading(candidate, vi_tagger_base, [&](ReadingSink& sink) { vi_money_scan(chars, start, sink); });
}

} // namespace tavro::normaliser::vi
