/*
 * Turns one parsed token into spoken text, or into nothing when its fields do not fit.
 * pt_verbalize_token handles plain names itself and sends nested tokens through verbalize_class to
 * the reader for their class, after splitting fields that were glued together. The readers move a
 * FieldCursor forward: pt_next_field consumes a field with the expected key, while pt_next_key_is
 * just looks. Readers that take a cursor leave the remaining fields to their caller; those that
 * take a FieldList check the end themselves.
 */
#include "built_once.h"
#include "lang/common/verbalizers.h"
#include "lang/pt/graph_utils.h"
#include "lang/pt/tables.h"
#include "lang/pt/verbalizers/verbalizers.h"
#include "tag/fields.h"
#include "text/whitespace.h"

#include <algorithm>
#include <array>

namespace tavro::normaliser::pt {
namespace {

struct PtDecimalWords {
    std::string separator;
    std::string minus;
};

struct PtFractionWords {
    std::string connector;
    std::string minus;
    std::string plural_suffix;
    std::string avos_suffix;
    // May be empty, in which case no word is put between numerator and denominator.
    std::string avos_between;
};

std::string trimmed(std::string_view text)
{
    return std::string(trim_whitespace(text));
}

// Leading whitespace is kept, unlike in trimmed.
std::string trimmed_end(std::string_view text)
{
    return std::string(text.substr(0, text.size() - trailing_whitespace(text).size()));
}

const PtDecimalWords& decimal_words()
{
    // The unary plus turns the lambda, which captures nothing, into a plain function pointer.
    static const BuiltOnce<PtDecimalWords> words(+[] {
        const auto& rows = pt_decimal_word_rows();
        return PtDecimalWords{pt_row_value(rows, "separator", "vírgula"), pt_row_value(rows, "minus", "menos")};
    });
    return words.get();
}

const PtFractionWords& fraction_words()
{
    static const BuiltOnce<PtFractionWords> words(+[] {
        const auto& rows = pt_fraction_word_rows();
        // Table values may carry padding, as the default " e " does. It is removed because
        // pt_verbalize_fraction adds its own spaces. The plural suffix is not trimmed, as it joins
        // the denominator directly.
        return PtFractionWords{trimmed(pt_row_value(rows, "connector", " e ")),
                               trimmed_end(pt_row_value(rows, "minus", "menos ")),
                               pt_row_value(rows, "plural_suffix", "s"),
                               trimmed(pt_row_value(rows, "avos_suffix", " avos")),
                               trimmed(pt_row_value(rows, "avos_between", ""))};
    });
    return words.get();
}

const std::string& date_preposition()
{
    static const BuiltOnce<std::string> preposition(+[] {
        for (const TsvRow& row : pt_date_word_rows())
            if (row.size() >= 2 && trim_whitespace(row[0]) == "preposition")
                return trimmed(row[1]);
        // Used when the table has no "preposition" row with a second column.
        return std::string("de");
    });
    return preposition.get();
}

bool is_identifier_char(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

// Undoes the gluing of a field to the closing quote before it. Key "hours" with the value
// dez"minutes: "zero becomes hours = dez and minutes = zero, and the loop goes on until the rest
// holds no further field.
void split_value(std::string key, std::string_view value, FieldList& out)
{
    for (;;) {
        const std::size_t quote = value.find('"');
        if (quote == std::string_view::npos)
            break;
        std::size_t id_end = quote + 1;
        while (id_end < value.size() && is_identifier_char(value[id_end]))
            ++id_end;
        // A quote that is not followed by a key and the opening of a value stays in the text, and
        // pt_next_field will then refuse that field.
        if (id_end == quote + 1 || value.substr(id_end, 3) != ": \"")
            break;
        out.push_back({key, TokenField::Kind::text, std::string(value.substr(0, quote)), {}});
        // The key must be taken before value moves on, because both offsets refer to the old view.
        key = std::string(value.substr(quote + 1, id_end - quote - 1));
        value = value.substr(id_end + 3);
    }
    out.push_back({key, TokenField::Kind::text, std::string(value), {}});
}

// An optional sign: "negative" must hold "true" and be followed by more.
bool read_sign(FieldCursor& cursor, std::string& text, std::string_view minus)
{
    // No sign is a success too; false means a sign field that is malformed or has nothing behind
    // it.
    if (!pt_next_key_is(cursor, "negative"))
        return true;
    const auto value = pt_next_field(cursor, "negative");
    if (!value || *value != "true" || pt_at_end(cursor))
        return false;
    text += minus;
    text += ' ';
    return true;
}

// "Hora" is feminine, so hours ending in "um" or "dois" change form. From 0 to 23 these are 1, 2,
// 21 and 22, and 1 also takes the singular.
std::string hours_phrase(std::string_view hours)
{
    if (hours == "um")
        return "uma hora";
    if (hours == "dois")
        return "duas horas";
    if (hours == "vinte e um")
        return "vinte e uma horas";
    if (hours == "vinte e dois")
        return "vinte e duas horas";
    return std::string(hours) + " horas";
}

std::optional<std::string> verbalize_class(const std::string& name, const FieldList& children)
{
    FieldCursor cursor{&children};
    if (name == "date")
        return pt_verbalize_date(children);
    if (name == "time")
        return pt_verbalize_time(children);
    if (name == "money")
        return pt_verbalize_money(children);
    if (name == "decimal" || name == "fraction") {
        auto text = name == "decimal" ? pt_verbalize_decimal(cursor) : pt_verbalize_fraction(cursor);
        // The decimal and fraction readers stop after their own fields, since money and measure go
        // on from there. As a token of their own nothing may follow, so the end is checked here.
        return text && pt_at_end(cursor) ? text : std::nullopt;
    }
    if (name == "measure")
        return pt_verbalize_measure(children);
    if (name == "ordinal")
        return pt_verbalize_ordinal(children);
    if (name == "cardinal")
        return pt_verbalize_cardinal(children);
    if (name == "telephone")
        return verbalize_telephone(children);
    if (name == "electronic")
        return pt_verbalize_electronic(children);
    return std::nullopt;
}

} // namespace

// The returned view points into the field, so the list must outlive it unchanged. On failure the
// cursor stays where it was.
std::optional<std::string_view> pt_next_field(FieldCursor& cursor, std::string_view key)
{
    if (pt_at_end(cursor))
        return std::nullopt;
    const TokenField& field = (*cursor.fields)[cursor.index];
    const bool quoted = field.kind == TokenField::Kind::text || field.kind == TokenField::Kind::empty;
    // A value that still holds a quote is two fields glued together, and reading it as one would
    // speak the key of the second.
    if (field.key != key || !quoted || field.value.find('"') != std::string::npos)
        return std::nullopt;
    ++cursor.index;
    return std::string_view(field.value);
}

bool pt_next_key_is(const FieldCursor& cursor, std::string_view key)
{
    return !pt_at_end(cursor) && (*cursor.fields)[cursor.index].key == key;
}

bool pt_at_end(const FieldCursor& cursor)
{
    return cursor.index >= cursor.fields->size();
}

// Searches nested fields to any depth, so one glued value far down is enough for the token to be
// split.
bool pt_field_has_quote(const TokenField& field)
{
    if (field.kind == TokenField::Kind::text)
        return field.value.find('"') != std::string::npos;
    if (field.kind == TokenField::Kind::nested)
        for (const TokenField& child : field.children)
            if (pt_field_has_quote(child))
                return true;
    return false;
}

// Builds a new list and leaves the input alone. Nested fields are rebuilt recursively, and fields
// without a quote are copied in their place, so the order the readers depend on is kept.
FieldList pt_split_glued_fields(const FieldList& fields)
{
    FieldList out;
    for (const TokenField& field : fields) {
        if (field.kind == TokenField::Kind::nested)
            out.push_back({field.key, TokenField::Kind::nested, {}, pt_split_glued_fields(field.children)});
        else if (field.kind == TokenField::Kind::text && field.value.find('"') != std::string::npos)
            split_value(field.key, field.value, out);
        else
            out.push_back(field);
    }
    return out;
}

std::optional<std::string> pt_verbalize_token(const FieldList& fields)
{
    // A token holds exactly one field: a name, or a nested class with its own fields.
    if (fields.size() != 1)
        return std::nullopt;
    const TokenField& field = fields.front();
    if (field.key == "name") {
        if (field.kind != TokenField::Kind::text && field.kind != TokenField::Kind::empty)
            return std::nullopt;
        // An ordinary space in a name is refused. Spaces that belong to the name arrive as
        // no-break spaces and are turned back on return.
        if (field.value.find(' ') != std::string::npos)
            return std::nullopt;
        return nbsp_to_space(field.value);
    }
    if (field.kind != TokenField::Kind::nested)
        return std::nullopt;
    const bool glued = std::any_of(field.children.begin(), field.children.end(), pt_field_has_quote);
    // The list is copied and split only when a quote was found. The copy is a temporary that lives
    // until verbalize_class returns, and the result owns its text, so no view into the copy
    // remains.
    const auto text = glued ? verbalize_class(field.key, pt_split_glued_fields(field.children))
                            : verbalize_class(field.key, field.children);
    if (!text)
        return std::nullopt;
    return text->find("\u00A0") == std::string::npos ? *text : nbsp_to_space(*text);
}

// Reads an optional sign and the integer, and leaves the cursor behind them so that
// pt_verbalize_measure can share this with pt_verbalize_cardinal.
std::optional<std::string> pt_cardinal_fields(FieldCursor& cursor, bool feminine)
{
    std::string text;
    if (!read_sign(cursor, text, "menos"))
        return std::nullopt;
    const auto integer = pt_next_field(cursor, "integer");
    if (!integer)
        return std::nullopt;
    text += *integer;
    if (feminine) {
        // The stems of 200 to 900, which limit the change from "entos" to "entas" to the hundreds:
        // "duzentos e dois" becomes "duzentas e duas".
        static constexpr std::array<std::string_view, 8> hundreds{"duz",   "trez",  "quatroc", "quinh",
                                                                  "seisc", "setec", "oitoc",   "novec"};
        text = pt_replace_word_end(text, "um", "uma");
        text = pt_replace_word_end(text, "dois", "duas");
        text = pt_replace_word_end(text, "entos", "entas", hundreds);
    }
    return text;
}

std::optional<std::string> pt_verbalize_cardinal(const FieldList& fields)
{
    FieldCursor cursor{&fields};
    auto text = pt_cardinal_fields(cursor, false);
    return text && pt_at_end(cursor) ? text : std::nullopt;
}

// Accepts an integer with a quantity ("dois milhões"), or an integer and a fractional part with an
// optional quantity ("um vírgula cinco milhões"). An integer alone gives no reading. Fields after
// these are left for the caller.
std::optional<std::string> pt_verbalize_decimal(FieldCursor& cursor)
{
    const PtDecimalWords& words = decimal_words();
    std::string text;
    if (!read_sign(cursor, text, words.minus))
        return std::nullopt;
    const auto integer = pt_next_field(cursor, "integer_part");
    if (!integer)
        return std::nullopt;
    text += *integer;
    if (pt_next_key_is(cursor, "quantity")) {
        const auto quantity = pt_next_field(cursor, "quantity");
        if (!quantity)
            return std::nullopt;
        return text + " " + std::string(*quantity);
    }
    // Without a quantity directly after the integer, the fractional part is required.
    const auto fraction = pt_next_field(cursor, "fractional_part");
    if (!fraction)
        return std::nullopt;
    text += " " + words.separator + " " + std::string(*fraction);
    if (pt_next_key_is(cursor, "quantity")) {
        const auto quantity = pt_next_field(cursor, "quantity");
        if (!quantity)
            return std::nullopt;
        text += " " + std::string(*quantity);
    }
    return text;
}

// The whole number is optional, but numerator, denominator and features must follow in that order.
// The features value decides how the denominator is said.
std::optional<std::string> pt_verbalize_fraction(FieldCursor& cursor)
{
    const PtFractionWords& words = fraction_words();
    std::string text;
    if (!read_sign(cursor, text, words.minus))
        return std::nullopt;
    if (pt_next_key_is(cursor, "integer_part")) {
        const auto integer = pt_next_field(cursor, "integer_part");
        if (!integer)
            return std::nullopt;
        text += std::string(*integer) + " " + words.connector + "  ";
    }
    const auto numerator = pt_next_field(cursor, "numerator");
    const auto denominator = numerator ? pt_next_field(cursor, "denominator") : std::nullopt;
    const auto features = denominator ? pt_next_field(cursor, "morphosyntactic_features") : std::nullopt;
    if (!features)
        return std::nullopt;
    // The denominator is a cardinal followed by the avos word, as in "três onze avos".
    if (*features == "avos") {
        text += std::string(*numerator) + " ";
        if (!words.avos_between.empty())
            text += words.avos_between + " ";
        return text + std::string(*denominator) + " " + words.avos_suffix;
    }
    // The denominator is an ordinal form and takes the plural suffix unless the numerator is
    // exactly "um": "um terço", but "dois terços".
    if (*features == "ordinal")
        return text + std::string(*numerator) + " " + std::string(*denominator) +
               (*numerator == "um" ? std::string() : words.plural_suffix);
    return std::nullopt;
}

std::optional<std::string> pt_verbalize_measure(const FieldList& fields)
{
    if (fields.empty() || fields[0].kind != TokenField::Kind::nested)
        return std::nullopt;
    const TokenField& number = fields[0];
    // Starts at index 1 because field 0 is the number, whose children are walked by the inner
    // cursor. Both cursors must reach their end, or the measure is refused.
    FieldCursor outer{&fields, 1};
    FieldCursor inner{&number.children};
    std::string text;
    if (number.key == "decimal" || number.key == "fraction") {
        auto spoken = number.key == "decimal" ? pt_verbalize_decimal(inner) : pt_verbalize_fraction(inner);
        if (!spoken || !pt_at_end(inner))
            return std::nullopt;
        const auto units = pt_next_field(outer, "units");
        if (!units)
            return std::nullopt;
        text = *spoken + " " + std::string(*units);
    } else if (number.key == "cardinal") {
        // The unit is read before the number here, because it decides the gender: "hora" and
        // "horas" give "duas horas", while other units keep "dois".
        const auto units = pt_next_field(outer, "units");
        if (!units)
            return std::nullopt;
        auto spoken = pt_cardinal_fields(inner, *units == "hora" || *units == "horas");
        if (!spoken || !pt_at_end(inner))
            return std::nullopt;
        text = *spoken + " " + std::string(*units);
    } else {
        return std::nullopt;
    }
    skip_preserve_order(outer);
    return pt_at_end(outer) ? std::optional(text) : std::nullopt;
}

// The day must come before the month and the month before the year. If the year is missing, the
// next field has to be preserve_order, so a bare day and month are refused.
std::optional<std::string> pt_verbalize_date(const FieldList& fields)
{
    FieldCursor cursor{&fields};
    const auto day = pt_next_field(cursor, "day");
    const auto month = day ? pt_next_field(cursor, "month") : std::nullopt;
    const auto year = month ? pt_next_field(cursor, "year") : std::nullopt;
    // A day and month alone, which the date reader writes in their order
    // ("até 31/12"), are said as a whole date's are.
    if (!year && !(month && pt_next_key_is(cursor, "preserve_order")))
        return std::nullopt;
    skip_preserve_order(cursor);
    if (!pt_at_end(cursor))
        return std::nullopt;
    const std::string& de = date_preposition();
    std::string out = std::string(*day) + " " + de + "  " + std::string(*month);
    if (year)
        out += " " + de + "  " + std::string(*year);
    return out;
}

// Hours are required, and minutes, seconds and suffix are optional in that order. Seconds are
// looked for only after minutes; without minutes they stay unread and fail the check at the end.
std::optional<std::string> pt_verbalize_time(const FieldList& fields)
{
    FieldCursor cursor{&fields};
    const auto hours = pt_next_field(cursor, "hours");
    if (!hours)
        return std::nullopt;
    std::string text = hours_phrase(*hours);
    if (pt_next_key_is(cursor, "minutes")) {
        const auto minutes = pt_next_field(cursor, "minutes");
        if (!minutes)
            return std::nullopt;
        text += " e " + std::string(*minutes);
        if (pt_next_key_is(cursor, "seconds")) {
            const auto seconds = pt_next_field(cursor, "seconds");
            if (!seconds)
                return std::nullopt;
            // The unit words appear only when there are seconds: "dez horas e cinco", but "dez
            // horas e cinco minutos e três segundos".
            text += " minutos e " + std::string(*seconds) + " segundos";
        }
    }
    if (pt_next_key_is(cursor, "suffix")) {
        const auto suffix = pt_next_field(cursor, "suffix");
        if (!suffix)
            return std::nullopt;
        text += " " + std::string(*suffix);
    }
    skip_preserve_order(cursor);
    return pt_at_end(cursor) ? std::optional(text) : std::nullopt;
}

} // namespace tavro::normaliser::pt
