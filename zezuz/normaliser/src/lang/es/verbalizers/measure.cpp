/*
 * Joins a number and its unit into one phrase, whether the number comes first or the unit does.
 * With the number first, the unit is looked up in the masculine and then the feminine table, and
 * each table that accepts it contributes number readings in its gender. All candidates meet in one
 * EsBestReading, where the lower score wins and a tie keeps the earlier one. A cardinal or decimal
 * with an unknown unit still gets a masculine reading as a last resort.
 */
#include "lang/es/number_forms.h"
#include "lang/es/tables.h"
#include "lang/es/text_edits.h"
#include "lang/es/verbalizers/best_reading.h"
#include "lang/es/verbalizers/classes.h"
#include "lang/es/verbalizers/field_reading.h"
#include "lang/es/verbalizers/verbalizers.h"

#include <vector>

namespace tavro::normaliser::es {
namespace {

// These sit around the scores of known units, which are 0, or -1000 for halves: an unknown unit
// loses to both, and a math reading beats both.
constexpr std::int64_t unknown_unit_score = 10000;
constexpr std::int64_t math_score = -1000000;

// Knows just the one-byte spaces; space_length adds the no-break space, and offer turns that into
// a plain one before testing.
bool is_space(char c)
{
    return c == '\t' || c == '\n' || c == '\r' || c == ' ';
}

// "un por" and "ún por" are said "uno por".
void offer(EsBestReading& best, std::string text, std::int64_t score)
{
    // Tested before the rewriting to spare the work for a candidate that would lose; best.offer
    // tests again.
    if (!best.would_take(score))
        return;
    text = es_spaces_for_no_break(std::move(text));
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        // The match may be the end of a longer word: in "veintiún por ciento" the "ún" at byte 6
        // takes three bytes, a space and "por" follow, and the result is "veintiuno por ciento".
        const std::size_t length = text.compare(at, 2, "un") == 0 ? 2 : text.compare(at, 3, "ún") == 0 ? 3 : 0;
        if (length != 0 && at + length < text.size() && is_space(text[at + length]) &&
            text.compare(at + length + 1, 3, "por") == 0) {
            out += "uno";
            at += length;
            continue;
        }
        out += text[at++];
    }
    best.offer(std::move(out), score);
}

// An empty list means that the number has another shape or no form in this gender. add_de puts
// "de" after a quantity word, for a unit that follows it.
std::vector<std::string> number_readings(const TokenField& number, bool feminine, bool add_de)
{
    std::vector<std::string> out;
    if (number.kind != TokenField::Kind::nested)
        return out;
    FieldCursor cursor{&number.children};
    if (number.key == "cardinal") {
        const auto negative = read_negative_flag(cursor);
        const auto integer = next_string_field(cursor, "integer");
        if (!negative || !integer || cursor.index != number.children.size())
            return out;
        const std::string masculine = (*negative ? "menos " : "") + std::string(*integer);
        out.push_back(feminine ? es_feminine(masculine) : masculine);
    } else if (number.key == "decimal") {
        auto decimal = es_read_decimal(cursor);
        if (!decimal)
            return out;
        // Trailing preserve_order fields are passed over; anything else left in the number rejects
        // it.
        while (skip_preserve_order(cursor)) {
        }
        if (cursor.index != number.children.size())
            return out;
        std::string quantity;
        if (decimal->quantity && add_de) {
            quantity = std::string(*decimal->quantity) + " de";
            decimal->quantity = quantity;
        }
        // The quantity word is the masculine noun that is counted: "tres
        // millones de millas".
        if (!feminine || decimal->quantity)
            out.push_back(es_decimal_words(*decimal));
        else if (auto words = es_decimal_words_fem(*decimal))
            out.push_back(std::move(*words));
    } else if (number.key == "fraction") {
        out = es_fraction_readings(number.children, feminine);
    }
    return out;
}

// The bytes of the whitespace character at a byte offset, 0 for none: the
// taggers join the words of a unit with no-break spaces ("milla por hora").
std::size_t space_length(std::string_view text, std::size_t at)
{
    if (at < text.size() && is_space(text[at]))
        return 1;
    return text.compare(at, 2, "\u00A0") == 0 ? 2 : 0;
}

// A unit is known whole, or by its part before a "por" ("millas por hora",
// "kilómetro por segundo").
bool unit_accepted(const WordTable& table, bool masculine_pass, std::string_view unit)
{
    if (es_unit_known(table, unit))
        return true;
    // A unit that itself begins with "por", like "por ciento", needs no row and takes the
    // masculine number. Four bytes are the least, so "por" alone is not enough.
    if (masculine_pass && unit.size() >= 4 && unit.starts_with("por"))
        return true;
    // In "millas por hora" the space is at 6 and "por" at 7, so "millas" is looked up. A failed
    // look-up does not end the search, as a later "por" may still fit.
    for (std::size_t at = 0; at < unit.size(); ++at) {
        const std::size_t space = space_length(unit, at);
        const std::size_t rest = at + space;
        if (space != 0 && unit.compare(rest, 3, "por") == 0 && unit.size() > rest + 3 &&
            es_unit_known(table, unit.substr(0, at)))
            return true;
    }
    return false;
}

std::optional<std::string_view> units_at(const FieldList& fields, std::size_t index)
{
    if (index >= fields.size() || fields[index].key != "units")
        return std::nullopt;
    return field_string_value(fields[index]);
}

} // namespace

std::optional<std::string> es_verbalize_measure(const FieldList& fields)
{
    EsBestReading best;
    // A nested first field settles that the number leads; this branch returns by itself and never
    // tries the other order.
    if (fields.size() >= 2 && fields[0].kind == TokenField::Kind::nested) {
        const TokenField& number = fields[0];
        const auto unit = units_at(fields, 1);
        if (!unit || !es_only_preserve_order_from(fields, 2))
            return std::nullopt;
        const std::string u(*unit);
        if (!u.empty())
            for (const bool feminine : {false, true}) {
                // The masculine pass runs first, so for a unit in both tables the feminine must
                // score lower to win.
                const WordTable& table = feminine ? es_units_feminine() : es_units_masculine();
                if (!unit_accepted(table, !feminine, u))
                    continue;
                for (const std::string& r : number_readings(number, feminine, true)) {
                    if (number.key != "fraction") {
                        offer(best, r + " " + u, 0);
                        continue;
                    }
                    // "tres cuartos de litro", but "dos y medio kilómetros".
                    offer(best, r + " de " + u, 0);
                    // The ending has to agree with the pass. For a feminine "hora" the readings
                    // are "medio" and "media": both are offered with "de" at 0, but only "media"
                    // also gets the form without it, and "media hora" wins at -1000.
                    const bool half = feminine ? (r.ends_with("media") || r.ends_with("medias"))
                                               : (r.ends_with("medio") || r.ends_with("medios"));
                    if (half)
                        offer(best, r + " " + u, -1000);
                }
            }
        // Reached with an empty best when neither table led to a reading. A fraction gets no such
        // fallback, and a quantity word gets no "de" here.
        if (number.key == "cardinal" || number.key == "decimal")
            for (const std::string& r : number_readings(number, false, false))
                if (!best.text || best.score > unknown_unit_score) {
                    best.text = es_spaces_for_no_break(r + " " + u);
                    best.score = unknown_unit_score;
                }
        return best.text;
    }
    const auto unit = units_at(fields, 0);
    if (!unit || fields.size() < 2 || !es_only_preserve_order_from(fields, 2))
        return std::nullopt;
    const TokenField& number = fields[1];
    // The unit "math" is a marker and is not spoken: the cardinal stands alone, and its score
    // keeps the loop below from replacing it.
    if (*unit == "math" && number.key == "cardinal")
        for (const std::string& r : number_readings(number, false, false))
            if (!best.text || best.score >= math_score + 1) {
                best.text = r;
                best.score = math_score;
            }
    // With the unit first no table is consulted. The first reading sets the score to the limit, so
    // later ones cannot replace it.
    for (const std::string& r : number_readings(number, false, false))
        if (!best.text || best.score > unknown_unit_score) {
            best.text = es_spaces_for_no_break(std::string(*unit) + " " + r);
            best.score = unknown_unit_score;
        }
    return best.text;
}

} // namespace tavro::normaliser::es
