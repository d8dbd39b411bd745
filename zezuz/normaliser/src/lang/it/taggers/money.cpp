/*
 * Offers readings of an amount with its currency, written before or after it. The start decides
 * the path: a currency key leads to the amounts behind it, a digit leads to the keys behind the
 * amount. Both paths give readings under one currency name and further ones through
 * it_money_read_units. MoneyReader carries the text, the start and the sink, and its push wraps
 * each set of fields in one outer text.
 */
#include "lang/it/number_words.h"
#include "lang/common/span_white.h"
#include "lang/it/taggers/decimal_readings.h"
#include "lang/it/taggers/money_units.h"
#include "lang/it/taggers/taggers.h"
#include "text/ascii_chars.h"
#include "text/utf8.h"

#include <algorithm>
#include <vector>

namespace tavro::normaliser::it {
namespace {

// The readings of one key next to its amount share this much: the base
// weight less 1,000.
constexpr std::int64_t minor_reading_bonus = -1000;

std::size_t skip_space(std::span<const char32_t> chars, std::size_t i)
{
    while (i < chars.size() && is_span_white(chars[i]))
        ++i;
    return i;
}

struct MoneyReader {
    std::span<const char32_t> chars;
    std::size_t pos;
    ReadingSink& sink;

    // The minor unit readings pass their own close, which adds preserve_order before the brace.
    void push(std::size_t end, std::int64_t weight, const ItFieldWriter& writer, std::string_view close = " }")
    {
        sink.emit(end, it_number_weight + weight, [&] {
            std::string text = "money { ";
            writer(text);
            return text + std::string(close);
        });
    }

    // Each integer amount from s: its end, digits and whether it is "1".
    template <class Each>
    void integer_amounts(std::size_t s, Each&& each)
    {
        it_walk_integer(chars, s, [&](std::size_t end, std::string_view digits) { each(end, digits); });
    }

    void currency_first(const WordTableEntry& row, std::size_t key_end)
    {
        const auto plural = it_money_plural(row.spoken);
        // w is the first place behind the key that is not white. Each start up to w is tried; on
        // white the integer walk finds no digit and gives nothing.
        const std::size_t w = skip_space(chars, key_end);
        for (std::size_t s = key_end; s <= w && s < chars.size(); ++s) {
            integer_amounts(s, [&](std::size_t end, std::string_view digits) {
                // One is special: it takes the singular name and "un", with weight 0, and works
                // for a currency without a plural. Other amounts need both a weight and a plural.
                if (digits == "1") {
                    push(end, 0, [&](std::string& out) {
                        out += "currency_maj: \"" + row.spoken + "\" integer_part: \"un\"";
                    });
                } else if (const auto weight = it_cardinal_weight(digits); weight && plural) {
                    push(end, *weight, [&](std::string& out) {
                        out += "currency_maj: \"" + *plural + "\" integer_part: \"";
                        it_spell_cardinal(digits, out);
                        out += '"';
                    });
                }
            });
            // Decimals are written with the plural here, "1,50" included, so a row without one has
            // no more to offer at this start.
            if (!plural)
                continue;
            const ItDecimalReadings readings = it_decimal_readings(chars, s);
            for (const ItDecimalReading& r : *readings) {
                bool comma = false;
                // The search starts at pos, so a comma inside the key counts too. A fraction
                // always passes, since it contains its comma; a whole number with a quantity can
                // pass by the last letter of the quantity word.
                for (std::size_t i = pos; i < r.end && !comma; ++i)
                    comma = chars[i] == ',';
                if (!comma && !(r.has_quantity && is_ascii_letter(chars[r.end - 1])))
                    continue;
                push(r.end, r.weight, [&](std::string& out) {
                    out += "currency_maj: \"" + *plural + "\" ";
                    it_write_decimal_fields(r, chars, out);
                });
            }
        }
    }

    void minor_readings_after_key(const WordTableEntry& row, std::size_t key_end)
    {
        const CurrencyUnitRow& units = it_currency_units_of(row);
        const std::size_t w = skip_space(chars, key_end);
        for (std::size_t s = key_end; s <= w && s < chars.size(); ++s) {
            if (!is_ascii_digit(chars[s]))
                continue;
            it_money_read_units(chars, s, units, [&](std::size_t end, std::int64_t weight, const ItFieldWriter& writer) {
                push(end, minor_reading_bonus + weight, writer, " preserve_order: true }");
            });
        }
    }

    // How the currency name is chosen for an amount: singular for the integer "1", plural for
    // other integers, by_text for decimal readings, where the commas in the text decide.
    enum class Mode : std::uint8_t { singular, plural, by_text };

    void amount_then_key(std::size_t end, std::int64_t weight, const ItFieldWriter& writer, Mode mode)
    {
        const std::size_t w = skip_space(chars, end);
        for (std::size_t q = end; q <= w && q < chars.size(); ++q) {
            it_for_each_currency_key(chars, q, [&](const WordTableEntry& row, std::size_t k) {
                const auto plural = it_money_plural(row.spoken);
                const auto with_unit = [&](const std::string& unit) {
                    push(k, weight, [&](std::string& out) {
                        writer(out);
                        out += " currency_maj: \"" + unit + '"';
                    });
                };
                if (mode == Mode::singular) {
                    with_unit(row.spoken);
                } else if (mode == Mode::plural) {
                    if (plural)
                        with_unit(*plural);
                } else {
                    // "1,50" takes the singular name: it opens with "1," and has no comma after
                    // that. "2,50" and "11,50" take the plural. An amount without a comma, such as
                    // "5 milioni", gets no reading from this branch.
                    const std::u32string_view amount(chars.data() + pos, q - pos);
                    const bool leading_one = amount.size() >= 2 && amount[0] == '1' && amount[1] == ',';
                    if (leading_one)
                        with_unit(row.spoken);
                    const std::size_t other_comma = amount.find(',', leading_one ? 2 : 0);
                    if (plural && other_comma != std::u32string_view::npos)
                        with_unit(*plural);
                }
            });
        }
    }

    bool key_between(std::size_t end)
    {
        // Both ends of the range count, as in the call that passes pos twice, so a key right at
        // end and one behind white are both found.
        return it_money_key_in(chars, end, skip_space(chars, end));
    }

    void amount_first()
    {
        const std::size_t r = it_number_run_end(chars, pos);
        if (!it_money_key_in(chars, pos + 1, r))
            return;
        integer_amounts(pos, [&](std::size_t end, std::string_view digits) {
            // The walk also reports ends inside the number: for "15" and a key, "1" comes first
            // and is dropped here because "5" follows it.
            if (!key_between(end))
                return;
            if (digits == "1") {
                amount_then_key(end, 0, [](std::string& out) { out += "integer_part: \"un\""; }, Mode::singular);
            } else if (const auto weight = it_cardinal_weight(digits)) {
                amount_then_key(end, *weight, [&](std::string& out) {
                    out += "integer_part: \"";
                    it_spell_cardinal(digits, out);
                    out += '"';
                }, Mode::plural);
            }
        });
        const ItDecimalReadings readings = it_decimal_readings(chars, pos);
        for (const ItDecimalReading& reading : *readings)
            if (key_between(reading.end))
                amount_then_key(reading.end, reading.weight,
                                [&](std::string& out) { it_write_decimal_fields(reading, chars, out); }, Mode::by_text);
        amount_with_comma();
    }

    // Minor units before a key written after the amount.
    void amount_with_comma()
    {
        std::size_t c = pos;
        while (c < chars.size() && is_ascii_digit(chars[c]))
            ++c;
        // Only digits may stand before the comma: "1.234,50" stops at the full stop and gets no
        // minor unit readings here.
        if (c >= chars.size() || chars[c] != ',')
            return;
        // The run may also pass full stops: that only widens the search for
        // keys, and a reading needs its key right after the amount anyway.
        const std::size_t r = it_number_run_end(chars, c);
        if (!it_money_key_in(chars, pos + 1, r))
            return;
        // Rows are compared by address, so a key met at two places is tried once.
        std::vector<const WordTableEntry*> rows;
        for (std::size_t p = pos + 1; p <= r && p < chars.size(); ++p)
            it_for_each_currency_key(chars, p, [&](const WordTableEntry& row, std::size_t) {
                if (std::find(rows.begin(), rows.end(), &row) == rows.end())
                    rows.push_back(&row);
            });
        // The order then depends on where the rows lie in memory, not on where their keys stand in
        // the text.
        std::sort(rows.begin(), rows.end());
        for (const WordTableEntry* row : rows) {
            // chars holds code points, so the written key is converted, once per row, before it is
            // compared.
            const std::u32string key = to_key(row->written);
            it_money_read_units(chars, pos, it_currency_units_of(*row),
                                [&](std::size_t end, std::int64_t weight, const ItFieldWriter& writer) {
                                    // The amount must be followed by this same row's key, with
                                    // only white between; the reading ends behind the key.
                                    const std::size_t w = skip_space(chars, end);
                                    for (std::size_t q = end; q <= w; ++q)
                                        if (q + key.size() <= chars.size() &&
                                            std::u32string_view(chars.data() + q, key.size()) == key)
                                            push(q + key.size(), minor_reading_bonus + weight, writer,
                                                 " preserve_order: true }");
                                });
        }
    }

    static std::u32string to_key(std::string_view written)
    {
        const CodePoints cps = to_code_points(written);
        return std::u32string(cps.begin(), cps.end());
    }
};

} // namespace

void ItMoneyTagger::read(std::span<const char32_t> chars, std::size_t pos, ReadingSink& sink) const
{
    MoneyReader reader{chars, pos, sink};
    if (it_money_key_in(chars, pos, pos)) {
        it_for_each_currency_key(chars, pos, [&](const WordTableEntry& row, std::size_t end) {
            reader.currency_first(row, end);
        });
        // A second pass, so that the currency_first readings of all keys are emitted before the
        // first minor one.
        it_for_each_currency_key(chars, pos, [&](const WordTableEntry& row, std::size_t end) {
            reader.minor_readings_after_key(row, end);
        });
    } else if (is_ascii_digit(chars[pos])) {
        // A start that is neither a key nor a digit offers nothing.
        reader.amount_first();
    }
}

} // namespace tavro::normaliser::it
