/*
 * Reads amounts of money and measures. For money a sign and an optional rate ending are split off,
 * the currency is matched at either end of what remains, and the text between goes to
 * amount_readings. For measures the unit is matched at the end, and the number before it goes
 * through the number, decimal and fraction readers, whose tokens are wrapped in a measure token.
 * Both append a reading for each way that fits, with a score and the negative flag. While the
 * thread proposes, the same readings are appended with empty texts. The index over the currency
 * table is the one piece of data kept between calls.
 */
#include "built_once.h"
#include "lang/common/field_text.h"
#include "lang/ms/number.h"
#include "lang/ms/readings.h"
#include "lang/ms/tables.h"
#include "text/ascii_chars.h"
#include "text/unicode_classes.h"
#include "text/utf8.h"
#include "lang/common/spaces.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace tavro::normaliser::ms {
namespace {

// One way to read an amount without its currency: the finished field texts and the score. With
// cents_only the fields already name "sen", and the caller leaves the main currency out.
struct AmountReading {
    std::string fields;
    double score = 0;
    bool cents_only = false;
};

bool is_separator(char c)
{
    return c == '.' || c == ',';
}

// The scale words and then the scale letters that end the amount.
std::vector<const TsvRow*> scale_rows(std::string_view amount)
{
    // Words come before letters, and spell_scaled_amount keeps this order when it takes the first
    // split that fits.
    std::vector<const TsvRow*> rows = ms_rows_ending(ms_scale_words(), amount);
    const auto letters = ms_rows_ending(ms_scale_letters(), amount);
    rows.insert(rows.end(), letters.begin(), letters.end());
    return rows;
}

// Takes the scale ending off, with one plain space before it: "5 juta" without "juta" is "5".
// written must be an ending of amount; were it longer, the subtraction would wrap around.
std::string_view without_scale(std::string_view amount, std::string_view written)
{
    std::string_view number = amount.substr(0, amount.size() - written.size());
    if (written.size() < amount.size() && number.ends_with(' '))
        number.remove_suffix(1);
    return number;
}

std::string fields(std::initializer_list<std::pair<std::string_view, std::string_view>> pairs)
{
    if (ms_proposing())
        return {};
    std::string out;
    for (const auto& [key, value] : pairs) {
        if (!out.empty())
            out += ' ';
        out += field_text(key, value);
    }
    return out;
}

// An amount with an optional scale word, as words: one side of a range.
std::optional<std::string> spell_scaled_amount(std::string_view text)
{
    // The first split is the text as it stands, without a scale, so a scale ending is used only
    // when the whole text is no amount.
    std::vector<std::pair<std::string_view, std::string_view>> splits{{text, {}}};
    for (const TsvRow* row : scale_rows(text))
        splits.emplace_back(without_scale(text, row->front()), row->back());
    for (const auto& [number, scale] : splits) {
        std::optional<std::string> words = ms_spell_grouped_number(number);
        // The decimal marks are tried only if the number could not be spelled whole, so "1.234" is
        // the grouped number here, while "1.5" becomes "satu perpuluhan lima". The first mark that
        // fits ends the loop.
        for (std::size_t at = 0; !words && at < number.size(); ++at) {
            if (!is_separator(number[at]))
                continue;
            const auto whole = ms_spell_grouped_number(number.substr(0, at));
            const auto digits = ms_spell_digits(number.substr(at + 1));
            if (whole && digits)
                words = ms_proposing() ? std::string() : *whole + " perpuluhan " + *digits;
        }
        if (words) {
            if (!scale.empty() && !ms_proposing())
                *words += " " + std::string(scale);
            return words;
        }
    }
    return std::nullopt;
}

// Collects the readings of an amount side by side and does not stop at the first that fits.
// "1.234" is read as a grouped number with score -0.01 and also, through the loop over the marks,
// as "satu" with the fraction digits "dua tiga empat" and score 0.
std::vector<AmountReading> amount_readings(std::string_view amount)
{
    std::vector<AmountReading> out;
    if (const auto whole = ms_spell_grouped_number(amount))
        out.push_back({fields({{"integer_part", *whole}}), -0.01});
    std::optional<std::string_view> without_ending;
    // An ending that says there are no sen is dropped, so "5.00" and "5.-" are both read as plain
    // "lima".
    if (amount.size() >= 3 && (amount.ends_with(".00") || amount.ends_with(",00")))
        without_ending = amount.substr(0, amount.size() - 3);
    else if (amount.size() >= 2 && (amount.ends_with(".-") || amount.ends_with(",-")))
        without_ending = amount.substr(0, amount.size() - 2);
    if (without_ending)
        if (const auto whole = ms_spell_grouped_number(*without_ending))
            out.push_back({fields({{"integer_part", *whole}}), -0.01});
    for (std::size_t at = 0; at < amount.size(); ++at) {
        if (!is_separator(amount[at]))
            continue;
        const auto whole = ms_spell_grouped_number(amount.substr(0, at));
        const std::string_view right = amount.substr(at + 1);
        if (!whole)
            continue;
        // Two digits after the mark are sen and are spelled as one number: "3.05" gives "tiga" and
        // "lima" with "sen".
        if (right.size() == 2) {
            // "00" has been read above without its ending, and an amount that starts with 0 is
            // left to the sen reading at the end.
            if (right == "00" || !is_ascii_digits(right) || amount.front() == '0')
                continue;
            if (const auto cents = ms_spell_number(right.front() == '0' ? right.substr(1) : right))
                out.push_back({fields({{"integer_part", *whole}, {"fractional_part", *cents}, {"currency_min", "sen"}}),
                               0});
        } else if (const auto digits = ms_spell_digits(right)) {
            // Any other count of digits is read digit by digit and names no sen: "3.5" gives the
            // fractional part "lima".
            out.push_back({fields({{"integer_part", *whole}, {"fractional_part", *digits}}), 0});
        }
    }
    // With a scale the digits after the mark are never sen, so even two of them are read one by
    // one.
    for (const TsvRow* row : scale_rows(amount)) {
        const std::string_view number = without_scale(amount, row->front());
        const std::string_view scale = row->back();
        if (const auto whole = ms_spell_grouped_number(number))
            out.push_back({fields({{"integer_part", *whole}, {"quantity", scale}}), 0});
        for (std::size_t at = 0; at < number.size(); ++at) {
            if (!is_separator(number[at]))
                continue;
            const auto whole = ms_spell_grouped_number(number.substr(0, at));
            const auto digits = ms_spell_digits(number.substr(at + 1));
            if (whole && digits)
                out.push_back(
                    {fields({{"integer_part", *whole}, {"fractional_part", *digits}, {"quantity", scale}}), 0});
        }
    }
    // The spaced dashes have passes of their own. For "5 - 10" the pass with the bare "-" leaves
    // "5 " and " 10", which ms_spell_grouped_number refuses, so the range is not added twice. Each
    // side may have its own scale word.
    for (std::string_view dash : {" - ", " \u2013 ", "-", "\u2013"}) {
        const std::size_t at = amount.find(dash);
        if (at == std::string_view::npos)
            continue;
        const auto left = spell_scaled_amount(amount.substr(0, at));
        const auto right = spell_scaled_amount(amount.substr(at + dash.size()));
        if (left && right)
            out.push_back({ms_proposing() ? std::string() : fields({{"integer_part", *left + " hingga " + *right}}),
                           -0.01});
    }
    // Less than one whole unit is read as sen alone: "0.50" gives "lima puluh" and "0.05" gives
    // "lima". "0.00" is kept out, since it has already been read as "kosong" above.
    if (amount.size() == 4 && (amount.starts_with("0.") || amount.starts_with("0,")) && !amount.ends_with("00")) {
        const std::string_view cents = amount.substr(2);
        if (const auto words = ms_spell_number(cents.front() == '0' ? cents.substr(1) : cents))
            out.push_back({fields({{"fractional_part", *words}, {"currency_min", "sen"}}), 0, true});
    }
    return out;
}

bool is_ringgit(std::string_view written)
{
    return written == "RM" || written == "RM." || written == "MYR";
}

// Whether the written form consists of letters alone. A symbol or a full stop in it, as in "RM.",
// makes this false, and ms_read_money then lets the form follow a number without a space.
bool is_alphabetic_form(std::string_view written)
{
    const CodePoints chars = to_code_points(written);
    return std::all_of(chars.begin(), chars.end(), [](char32_t c) {
        return (c < 0x80 && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) || is_alphabetic(c);
    });
}

struct Sign {
    std::string_view word; // empty: none
    std::string_view rest;
};

// Differs from ms_split_sign: a minus gives the word "negatif" in place of "true", and "+" is not
// taken as a sign. After "~" and U+00B1 one space of any of the three kinds is dropped; after a
// minus none is.
Sign money_sign(std::string_view text)
{
    if (text.starts_with('-'))
        return {"negatif", text.substr(1)};
    if (text.starts_with("\u2212"))
        return {"negatif", text.substr(3)};
    const auto approximate = [&](std::string_view word, std::size_t width) {
        const std::string_view rest = text.substr(width);
        return Sign{word, rest.substr(ms_space_at_start(rest))};
    };
    if (text.starts_with('~'))
        return approximate("sekitar", 1);
    if (text.starts_with("\u00B1"))
        return approximate("lebih kurang", 2);
    return {{}, text};
}

// The currency rows by the first and by the last byte of their written
// form, so that a base looks only at the rows that can start or end it.
struct CurrencyIndex {
    std::array<std::vector<std::size_t>, 256> by_first;
    std::array<std::vector<std::size_t>, 256> by_last;
};

// Row numbers are added in ascending order, which the set_union in currency_rows_for depends on.
// Each written form in the table must be non-empty, as its first and last byte are taken here.
const CurrencyIndex& currency_index()
{
    static const BuiltOnce<CurrencyIndex> index([] {
        CurrencyIndex out;
        const auto& rows = ms_currencies().rows();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            out.by_first[static_cast<unsigned char>(rows[i].front().front())].push_back(i);
            out.by_last[static_cast<unsigned char>(rows[i].front().back())].push_back(i);
        }
        return out;
    });
    return index.get();
}

// The rows that may start or end the base, in ascending order, each once.
std::vector<std::size_t> currency_rows_for(std::string_view base)
{
    const CurrencyIndex& index = currency_index();
    const auto& first = index.by_first[static_cast<unsigned char>(base.front())];
    const auto& last = index.by_last[static_cast<unsigned char>(base.back())];
    std::vector<std::size_t> rows;
    // A row found in both lists comes out once, so a currency is not tried twice for the same
    // base.
    std::set_union(first.begin(), first.end(), last.begin(), last.end(), std::back_inserter(rows));
    return rows;
}

} // namespace

void ms_read_money(std::string_view text, Readings& out)
{
    const Sign sign = money_sign(text);
    struct Base {
        std::string_view amount;
        std::string_view rate;
    };
    // The text without any rate cut off stays in the list, so it is tried as a bare amount even
    // when a rate ending matches.
    std::vector<Base> bases{{sign.rest, {}}};
    if (sign.rest.find('/') != std::string_view::npos)
        for (const TsvRow* row : ms_rows_ending(ms_rates(), sign.rest)) {
            std::string_view base = sign.rest.substr(0, sign.rest.size() - row->front().size());
            // One space between the amount and the rate is dropped as well.
            base.remove_suffix(ms_space_before_end(base));
            bases.push_back({base, row->back()});
        }
    // Puts the parts in a fixed order: sign, then amount and currency, then rate. The body comes
    // with no space around it, so the spaces are added here.
    const auto token = [&](std::string_view body, std::string_view rate) {
        if (ms_proposing())
            return std::string();
        std::string out = "money { ";
        if (!sign.word.empty())
            out += field_text("negative", sign.word) + " ";
        out += body;
        if (!rate.empty())
            out += " " + field_text("morphosyntactic_features", no_break_spaces(rate));
        return out + " }";
    };
    const bool negative = !sign.word.empty();
    for (const Base& base : bases) {
        if (base.amount.empty())
            continue;
        for (const std::size_t row_number : currency_rows_for(base.amount)) {
            const TsvRow& row = ms_currencies().rows()[row_number];
            const std::string_view written = row.front();
            const std::string name = ms_proposing() ? std::string() : no_break_spaces(row.back());
            if (base.amount.starts_with(written)) {
                std::string_view amount = base.amount.substr(written.size());
                // One space is allowed between currency and amount, so "RM5" and "RM 5" are read
                // alike. With a second space the amount would start with a space, which the
                // spellers refuse.
                amount.remove_prefix(ms_space_at_start(amount));
                for (const AmountReading& reading : amount_readings(amount)) {
                    // A cents-only reading turns the fraction into whole sen, so "¢0.50" would be
                    // spoken as fifty sen in place of half of one.
                    if (reading.cents_only && written == "\u00A2")
                        continue;
                    // A cents-only reading goes without currency_maj: "RM0.50" is spoken as "lima
                    // puluh" with "sen" and does not mention the main currency.
                    const std::string body = reading.cents_only || ms_proposing()
                                                 ? reading.fields
                                                 : field_text("currency_maj", name) + " " + reading.fields;
                    out.push_back({token(body, base.rate), reading.score, negative});
                }
            }
            // The size check makes sure that something is left in front of the currency. A form
            // that matches at both ends of a base is tried at both.
            if (base.amount.ends_with(written) && base.amount.size() > written.size()) {
                std::string_view amount = base.amount.substr(0, base.amount.size() - written.size());
                const std::size_t space = ms_space_before_end(amount);
                // A form made of letters must stand apart from the number, while a symbol may
                // touch it: "5€" can be read, but "5MYR" cannot.
                if (space != 0)
                    amount.remove_suffix(space);
                else if (is_alphabetic_form(written))
                    continue;
                for (const AmountReading& reading : amount_readings(amount)) {
                    if (reading.cents_only && written == "\u00A2")
                        continue;
                    // After the amount, "RM" and "RM." are accepted for sen alone: "0.50 RM" is
                    // read, "5 RM" is not. "MYR" may follow any amount.
                    if (!reading.cents_only && is_ringgit(written) && written != "MYR")
                        continue;
                    const std::string body = reading.cents_only || ms_proposing()
                                                 ? reading.fields
                                                 : reading.fields + " " + field_text("currency_maj", name);
                    // The extra 0.01 sets a currency after the amount apart from one before it:
                    // "MYR 5" scores -0.01 and "5 MYR" scores 0.
                    out.push_back({token(body, base.rate), reading.score + 0.01, negative});
                }
            }
        }
    }
}

// Works in two steps: first it gathers the places where the number could end and a unit begin,
// then it reads the text up to each of them. A number without a unit yields no place and so no
// reading.
void ms_read_measure(std::string_view text, Readings& out)
{
    // A possible end of the number, as a byte offset into the text, and the unit words that go
    // with it.
    struct Place {
        std::size_t number_end;
        std::string units;
    };
    std::vector<Place> places;
    // Finds the units that end at the given offset. per holds the words for what stands after a
    // slash and is empty without one.
    const auto find_units = [&](std::size_t end, std::string_view per) {
        const std::string_view head = text.substr(0, end);
        for (const TsvRow* row : ms_rows_ending(ms_units(), head)) {
            const std::size_t start = end - row->front().size();
            // The unit fills the whole head, so there is no number in front of it.
            if (start == 0)
                continue;
            std::string units = row->back();
            if (!per.empty())
                units += " per " + std::string(per);
            const std::size_t space = ms_space_before_end(head.substr(0, start));
            // With a space before the unit both ends are kept: a two-letter unit after "5 " gives
            // the ends 1 and 2. The unit text is copied here and moved in the next push, so the
            // two must stay in this order.
            if (space != 0 && start > space)
                places.push_back({start - space, units});
            places.push_back({start, std::move(units)});
        }
    };
    // Units that end the whole text are looked up first, which lets a unit with a slash of its own
    // match as it is written.
    find_units(text.size(), {});
    const std::size_t slash = text.find('/');
    // What follows the first slash is looked up as one piece, and the unit is then searched for
    // right before the slash, to give words of the form "unit per unit".
    if (slash != std::string_view::npos)
        if (const auto per = ms_per_units().find(text.substr(slash + 1)))
            find_units(slash, *per);
    // Shorter numbers come first. The sort is stable, so where two places end the number at the
    // same offset, the unit found at the end of the text stays ahead of the one found before the
    // slash.
    std::stable_sort(places.begin(), places.end(),
                     [](const Place& a, const Place& b) { return a.number_end < b.number_end; });
    // The three readers get the same text, and each reading becomes its own measure. "1.234"
    // before a unit gives two, one from the grouped number and one from the decimal, with the
    // scores 0.01 and 0.06.
    for (const Place& place : places) {
        Readings numbers;
        const std::string_view number = text.substr(0, place.number_end);
        ms_read_number(number, numbers);
        ms_read_decimal(number, numbers);
        ms_read_fraction(number, numbers);
        for (Reading& reading : numbers) {
            std::string token;
            if (!ms_proposing())
                token = "measure { " + reading.text + " " + field_text("units", no_break_spaces(place.units)) +
                        " preserve_order: true }";
            // The sign is already inside the wrapped number token, so here only the flag is
            // carried over.
            out.push_back({std::move(token), reading.score + 0.01, reading.negative});
        }
    }
}

} // namespace tavro::normaliser::ms
