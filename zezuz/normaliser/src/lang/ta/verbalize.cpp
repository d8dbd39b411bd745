/*
 * Turns the fields of one parsed token into the phrase to be spoken in Tamil. ta_verbalize_token
 * passes a plain word through and otherwise picks the verbaliser for the token's class from
 * token_classes. Apart from the date one, the verbalisers defined here walk their fields front to
 * back with a FieldCursor, so the order in which fields were written matters as much as their
 * names. A required field that is missing or fails ends the attempt with std::nullopt instead of a
 * partial phrase. No state is kept between calls; the functions share just constant words and
 * lookup tables.
 */
#include "lang/ta/verbalize.h"

#include "lang/common/code_points.h"
#include "lang/common/embedded_table.h"
#include "lang/ta/embedded_tables.h"
#include "lang/ta/number.h"
#include "lang/ta/tables.h"
#include "lang/ta/text.h"
#include "text/ascii_chars.h"
#include "text/word_table.h"
#include "lang/common/spaces.h"
#include "lang/common/verbalizers.h"

#include <algorithm>
#include <array>
#include <vector>

namespace tavro::normaliser::ta {
namespace {

using Pieces = std::vector<std::string>;

// Pieces carry no spaces of their own at the edges, because the separators are added here.
std::string joined(const Pieces& pieces)
{
    return join_with_spaces(pieces);
}

// Null past the last field, which lets key_is and is_flag be asked at any point of the walk
// without a bounds check of their own.
const TokenField* current(const FieldCursor& cursor)
{
    return at_end(cursor) ? nullptr : &(*cursor.fields)[cursor.index];
}

// Looks without consuming, so a caller can choose a branch first and then read the same field with
// one of the next_ helpers.
bool key_is(const FieldCursor& cursor, std::string_view key)
{
    const TokenField* field = current(cursor);
    return field != nullptr && field->key == key;
}

// Adds an optional string field's value to pieces when it is there; false
// when the field fails.
bool add_optional_field(FieldCursor& cursor, std::string_view key, Pieces& pieces)
{
    // Three outcomes are possible: a value that was read, no such field at the cursor, or a field
    // that failed. Only the last makes the caller give up.
    const OptionalText field = next_optional_text(cursor, key);
    if (field.value)
        pieces.emplace_back(*field.value);
    return !field.failed;
}

// "மைனஸ் " for a leading negative "true", empty without one, none otherwise.
constexpr std::string_view minus_word = "மைனஸ் ";

// The kind is checked besides the key, so an ordinary text field that happens to be called
// preserve_order does not pass for the flag.
bool is_flag(const FieldCursor& cursor, std::string_view key)
{
    const TokenField* field = current(cursor);
    return field != nullptr && field->key == key && field->kind == TokenField::Kind::preserve_order;
}

const std::vector<TsvRow>& symbol_names()
{
    return embedded_rows<tables::symbol_names_tsv>();
}

// Scans the table from the top, so the first row wins if a symbol is listed twice. The character
// is encoded to UTF-8 first because the rows hold text, and the view returned points into the row,
// not into the local key.
std::optional<std::string_view> symbol_name(char32_t c)
{
    std::string key;
    append_utf8(key, c);
    for (const TsvRow& row : symbol_names())
        if (row[0] == key)
            return std::string_view(row[1]);
    return std::nullopt;
}

// Besides what is_digit accepts, this takes the subscript digits U+2080 to U+2089, as in chemical
// formulas: "₂" is U+2082, and 0x2082 - 0x2080 gives 2.
std::optional<unsigned> any_digit(char32_t c)
{
    if (is_digit(c))
        return digit_of(c);
    if (c >= 0x2080 && c <= 0x2089)
        return static_cast<unsigned>(c - 0x2080);
    return std::nullopt;
}

std::string nbsp_as_space(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.substr(i).starts_with("\u00A0")) {
            out += ' ';
            // U+00A0 takes two bytes in UTF-8; this skips the second one, and the loop header then
            // moves past the pair.
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// "ஒரு <unit>" for one, else the words and the plural unit.
std::string clock_piece(std::string_view value, std::string_view one, std::string_view many)
{
    // The word for one on its own differs from the form used before a noun, so the whole phrase is
    // replaced: "ஒன்று" with the hour words gives "ஒரு மணி", not "ஒன்று மணி". The plural argument
    // starts with its own space.
    return value == "ஒன்று" ? std::string(one) : std::string(value) + std::string(many);
}

using ListVerbalizer = std::optional<std::string> (*)(const FieldList&);
// Maps the class name of a token to its verbaliser. A new class needs a row here to be reachable
// from ta_verbalize_token. Ordinals need no Tamil wording of their own and go straight to the
// shared integer_field.
constexpr TokenClass<ListVerbalizer> token_classes[] = {
    {"cardinal", ta_verbalize_cardinal},
    {"decimal", ta_verbalize_decimal},
    {"fraction", ta_verbalize_fraction},
    {"ordinal", integer_field},
    {"measure", ta_verbalize_measure},
    {"money", ta_verbalize_money},
    {"date", ta_verbalize_date},
    {"time", ta_verbalize_time},
    {"telephone", ta_verbalize_telephone},
    {"electronic", ta_verbalize_electronic},
    {"roman", ta_verbalize_roman},
};

} // namespace

std::optional<std::string> ta_verbalize_token(const FieldList& fields)
{
    // A token holds exactly one field: either a plain name or one nested class.
    if (fields.size() != 1)
        return std::nullopt;
    const TokenField& field = fields[0];
    if (field.kind == TokenField::Kind::text) {
        // A plain word must be non-empty and free of ASCII spaces. Phrases of several words inside
        // one name are refused, but a no-break space is let through unchanged.
        if (field.key != "name" || field.value.empty() || field.value.find(' ') != std::string::npos)
            return std::nullopt;
        return field.value;
    }
    return verbalize_token_class(fields, token_classes);
}

std::optional<std::string> ta_verbalize_cardinal(const FieldList& fields)
{
    FieldCursor cursor{&fields};
    // The shared helper reads the sign and the integer; only the minus word is specific to Tamil.
    return signed_integer(cursor, minus_word);
}

std::optional<std::string> ta_verbalize_decimal(const FieldList& fields)
{
    FieldCursor cursor{&fields};
    // The prefix doubles as the start of the result. It is either empty or ends in a space, so the
    // integer words can be appended directly.
    auto out = minus_prefix(cursor, minus_word);
    if (!out)
        return std::nullopt;
    const auto integer = next_string_field(cursor, "integer_part");
    if (!integer)
        return std::nullopt;
    const OptionalText fraction = next_optional_text(cursor, "fractional_part");
    const OptionalText quantity = next_optional_text(cursor, "quantity");
    // A decimal needs a fractional part, a quantity word or both; an integer part alone belongs to
    // the cardinal class and is refused.
    if (fraction.failed || quantity.failed || (!fraction.value && !quantity.value) || !at_end(cursor))
        return std::nullopt;
    // The quantity must be one of the known words, so arbitrary text in that field cannot reach
    // the speech.
    if (quantity.value && std::ranges::find(ta_quantity_words(), *quantity.value) == ta_quantity_words().end())
        return std::nullopt;
    *out += *integer;
    if (fraction.value)
        *out += " புள்ளி " + std::string(*fraction.value);
    if (quantity.value)
        *out += " " + std::string(*quantity.value);
    return out;
}

// Puts the denominator in the locative, "in four", by changing the end of the word. A final "ு" is
// replaced, so "நான்கு" becomes "நான்கில்"; a final "ம்" turns into "த்தில்", so "ஆயிரம்" becomes
// "ஆயிரத்தில்"; any other word has the ending appended whole.
std::string ta_denominator_locative(std::string_view word)
{
    constexpr std::string_view u_sign = "ு", m_end = "ம்";
    // Sizes are in bytes. The vowel sign takes three and "ம்" six, and cutting by the size of the
    // suffix keeps the rest valid UTF-8.
    if (word.size() > 2 && word.ends_with(u_sign))
        return std::string(word.substr(0, word.size() - u_sign.size())) + "ில்";
    if (word.size() >= 6 && word.ends_with(m_end))
        return std::string(word.substr(0, word.size() - m_end.size())) + "த்தில்";
    return std::string(word) + "இல்";
}

std::optional<std::string> ta_verbalize_fraction(const FieldList& fields)
{
    FieldCursor cursor{&fields};
    auto out = minus_prefix(cursor, minus_word);
    if (!out)
        return std::nullopt;
    // A fraction with a set word of its own arrives as this single field and is spoken as it
    // stands after the sign; no other field may follow.
    if (key_is(cursor, "morphosyntactic_features")) {
        const auto word = next_string_field(cursor, "morphosyntactic_features");
        if (!word || !at_end(cursor))
            return std::nullopt;
        return *out + std::string(*word);
    }
    const OptionalText integer = next_optional_text(cursor, "integer_part");
    // The denominator is read before the numerator because Tamil says "in four, three": three
    // quarters come out as "நான்கில் மூன்று".
    const auto denominator = next_string_field(cursor, "denominator");
    const auto numerator = denominator ? next_string_field(cursor, "numerator") : std::nullopt;
    if (integer.failed || !denominator || !numerator || !at_end(cursor))
        return std::nullopt;
    if (integer.value)
        *out += std::string(*integer.value) + " ";
    *out += ta_denominator_locative(*denominator) + " " + std::string(*numerator);
    return out;
}

std::optional<std::string> ta_verbalize_measure(const FieldList& fields)
{
    FieldCursor cursor{&fields};
    Pieces pieces;
    if (!add_optional_field(cursor, "morphosyntactic_features", pieces))
        return std::nullopt;
    const TokenField* number = current(cursor);
    // The number is a nested token, so its own class verbaliser is run on its children. A nested
    // class other than cardinal or decimal leaves words empty and is refused just below.
    if (number == nullptr || number->kind != TokenField::Kind::nested)
        return std::nullopt;
    std::optional<std::string> words;
    if (number->key == "cardinal")
        words = ta_verbalize_cardinal(number->children);
    else if (number->key == "decimal")
        words = ta_verbalize_decimal(number->children);
    if (!words)
        return std::nullopt;
    // The nested field was read through current, which does not move the cursor, so it has to be
    // stepped over by hand before the units are read.
    ++cursor.index;
    pieces.push_back(std::move(*words));
    const auto units = next_string_field(cursor, "units");
    if (!units)
        return std::nullopt;
    pieces.emplace_back(*units);
    // The flag adds nothing to the speech, but it has to be consumed or the end check would reject
    // the token.
    if (is_flag(cursor, "preserve_order"))
        ++cursor.index;
    if (!at_end(cursor))
        return std::nullopt;
    return joined(pieces);
}

std::optional<std::string> ta_verbalize_money(const FieldList& fields)
{
    FieldCursor cursor{&fields};
    auto prefix = minus_prefix(cursor, minus_word);
    if (!prefix)
        return std::nullopt;
    const OptionalText lead = next_optional_text(cursor, "morphosyntactic_features");
    if (lead.failed)
        return std::nullopt;
    if (lead.value)
        *prefix += std::string(*lead.value) + " ";
    // Two layouts are accepted, told apart by whether the currency comes first. The branches read
    // the same three fields, each in its own order, since the cursor cannot go back.
    const bool currency_first = key_is(cursor, "currency_maj");
    std::optional<std::string_view> major, integer;
    OptionalText fraction;
    if (currency_first) {
        major = next_string_field(cursor, "currency_maj");
        integer = next_string_field(cursor, "integer_part");
        fraction = next_optional_text(cursor, "fractional_part");
    } else {
        integer = next_string_field(cursor, "integer_part");
        fraction = next_optional_text(cursor, "fractional_part");
        major = next_string_field(cursor, "currency_maj");
    }
    if (!major || !integer || fraction.failed)
        return std::nullopt;
    const OptionalText minor = next_optional_text(cursor, "currency_min");
    const OptionalText trail = next_optional_text(cursor, "morphosyntactic_features");
    if (minor.failed || trail.failed || !at_end(cursor))
        return std::nullopt;
    // Although this field is written last, its words go into the prefix and are spoken before the
    // amount.
    if (trail.value)
        *prefix += std::string(*trail.value) + " ";
    // The layout and the fraction must agree: currency first needs a fractional part, and integer
    // first must not have one. A minor unit without a fraction is refused as well.
    if (currency_first != fraction.value.has_value() || (minor.value && !fraction.value))
        return std::nullopt;
    std::string out = std::move(*prefix);
    if (!fraction.value)
        return out + std::string(*integer) + " " + std::string(*major);
    // With no minor unit the amount is read as a decimal, and the currency follows the whole
    // number.
    if (!minor.value)
        return out + std::string(*integer) + "  புள்ளி " + std::string(*fraction.value) + " " + std::string(*major);
    // A zero major amount is dropped when there is a minor unit, so zero rupees and fifty paise
    // are spoken as the fifty paise alone.
    if (*integer == "பூஜ்யம்")
        return out + std::string(*fraction.value) + " " + std::string(*minor.value);
    return out + std::string(*integer) + " " + std::string(*major) + " " + std::string(*fraction.value) + " " +
           std::string(*minor.value);
}

// Joins the values in the order they were written, and accepts that order only if it is listed.
// The first letters of the keys form a signature: day, month, year gives "dmy".
std::optional<std::string> ta_verbalize_date(const FieldList& fields)
{
    std::string keys;
    Pieces values;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const TokenField& field = fields[i];
        const bool last = i + 1 == fields.size();
        if (field.key == "day" || field.key == "month" || field.key == "year" || field.key == "era") {
            const auto value = field_string_value(field);
            if (!value)
                return std::nullopt;
            keys += field.key[0];
            values.emplace_back(*value);
        } else if (last && field.key == "field_order") {
            // A closing field_order must hold exactly one character. It is checked but neither
            // spoken nor added to the signature.
            const auto value = field_string_value(field);
            if (!value || code_point_count(*value) != 1)
                return std::nullopt;
        } else if (!(last && field.key == "preserve_order" && field.kind == TokenField::Kind::preserve_order)) {
            return std::nullopt;
        }
    }
    static constexpr std::array<std::string_view, 8> orders = {"y", "my", "ye", "dm", "mye", "ymd", "dmy", "dmye"};
    // This one lookup also rejects an empty list, a lone day and repeated keys, as none of "", "d"
    // or "dd" is listed.
    if (std::ranges::find(orders, keys) == orders.end())
        return std::nullopt;
    return joined(values);
}

std::optional<std::string> ta_verbalize_time(const FieldList& fields)
{
    FieldCursor cursor{&fields};
    Pieces pieces;
    if (!add_optional_field(cursor, "day_period", pieces))
        return std::nullopt;
    const auto hours = next_string_field(cursor, "hours");
    if (!hours)
        return std::nullopt;
    pieces.push_back(clock_piece(*hours, "ஒரு மணி", " மணி"));
    const OptionalText minutes = next_optional_text(cursor, "minutes");
    if (minutes.failed)
        return std::nullopt;
    if (minutes.value)
        pieces.push_back(clock_piece(*minutes.value, "ஒரு நிமிடம்", " நிமிடங்கள்"));
    const OptionalText seconds = next_optional_text(cursor, "seconds");
    // Seconds are only meaningful after minutes; an hour followed directly by seconds is refused.
    if (seconds.failed || (seconds.value && !minutes.value))
        return std::nullopt;
    if (seconds.value)
        pieces.push_back(clock_piece(*seconds.value, "ஒரு விநாடி", " விநாடிகள்"));
    if (!add_optional_field(cursor, "zone", pieces) || !at_end(cursor))
        return std::nullopt;
    return joined(pieces);
}

std::optional<std::string> ta_verbalize_telephone(const FieldList& fields)
{
    FieldCursor cursor{&fields};
    Pieces pieces;
    if (!add_optional_field(cursor, "country_code", pieces))
        return std::nullopt;
    auto number = next_string_field(cursor, "number_part");
    if (!number)
        return std::nullopt;
    // One trailing space is cut off, since joining the pieces adds its own before an extension.
    if (number->ends_with(' '))
        number->remove_suffix(1);
    pieces.emplace_back(*number);
    if (!add_optional_field(cursor, "extension", pieces) || !at_end(cursor))
        return std::nullopt;
    return joined(pieces);
}

std::optional<std::string> ta_spell_text(std::string_view text, bool letters_by_name)
{
    Pieces pieces;
    const std::u32string chars = code_point_string(text);
    // The header has no increment because a run of letters moves i by its whole length, while the
    // other branches fall through to the single step at the end.
    for (std::size_t i = 0; i < chars.size();) {
        const char32_t c = chars[i];
        // In this mode a stretch of ASCII letters stays one word as written, so "abc1" gives "abc"
        // and then the word for 1.
        if (!letters_by_name && is_ascii_letter(c)) {
            std::string run;
            for (; i < chars.size() && is_ascii_letter(chars[i]); ++i)
                run += static_cast<char>(chars[i]);
            pieces.push_back(std::move(run));
            continue;
        }
        if (letters_by_name && is_ascii_letter(c)) {
            // Capitals are folded to lower case for the lookup: 'H' - 'A' + 'a' is 'h'. The second
            // element ends the string.
            const char key[2] = {static_cast<char>(c >= U'a' ? c : c - U'A' + U'a'), 0};
            pieces.emplace_back(*ta_tsv_lookup(tables::letter_names_tsv(), key));
        } else if (const auto name = symbol_name(c)) {
            // Symbols are tried before digits, so a table row for a digit character would take
            // precedence over its digit word.
            pieces.emplace_back(*name);
        } else if (const auto d = any_digit(c)) {
            pieces.emplace_back(ta_digit_word(*d));
        } else {
            return std::nullopt;
        }
        ++i;
    }
    return joined(pieces);
}

std::optional<std::string> ta_verbalize_electronic(const FieldList& fields)
{
    FieldCursor cursor{&fields};
    Pieces pieces;
    const OptionalText protocol = next_optional_text(cursor, "protocol");
    if (protocol.failed)
        return std::nullopt;
    if (protocol.value) {
        // The protocol is translated through the table, not spelled out, and one without an entry
        // rejects the whole token.
        const auto words = ta_tsv_lookup(tables::protocol_words_tsv(), *protocol.value);
        if (!words)
            return std::nullopt;
        pieces.emplace_back(*words);
    }
    const OptionalText user = next_optional_text(cursor, "username");
    if (user.failed)
        return std::nullopt;
    if (user.value) {
        auto spelled = ta_spell_text(*user.value, false);
        if (!spelled)
            return std::nullopt;
        pieces.push_back(std::move(*spelled));
        pieces.emplace_back("அட்");
    }
    const TokenField* last = current(cursor);
    // Exactly one field must remain after the optional protocol and username, so a domain and a
    // path cannot both be given.
    if (last == nullptr || cursor.index + 1 != fields.size())
        return std::nullopt;
    const bool formula = last->key == "fragment_id";
    if (!formula && last->key != "domain" && last->key != "path")
        return std::nullopt;
    const auto value = field_string_value(*last);
    if (!value)
        return std::nullopt;
    // Only a fragment_id has its letters named one by one: "H₂O" becomes three pieces, while a
    // domain keeps its letter runs whole.
    auto spelled = ta_spell_text(*value, formula);
    if (!spelled)
        return std::nullopt;
    pieces.push_back(std::move(*spelled));
    return joined(pieces);
}

std::optional<std::string> ta_verbalize_roman(const FieldList& fields)
{
    FieldCursor cursor{&fields};
    Pieces pieces;
    // The flag may stand at the front or at the end; both places are consumed without being
    // spoken.
    if (is_flag(cursor, "preserve_order"))
        ++cursor.index;
    const OptionalText lead = next_optional_text(cursor, "key_cardinal");
    if (lead.failed)
        return std::nullopt;
    if (lead.value)
        pieces.push_back(nbsp_as_space(*lead.value));
    // The integer is required even when an ordinal follows. The ordinal then replaces it in the
    // speech, and the integer is looked up in the Roman table only without one.
    const auto integer = next_string_field(cursor, "integer");
    if (!integer)
        return std::nullopt;
    const OptionalText ordinal = next_optional_text(cursor, "default_ordinal");
    if (ordinal.failed)
        return std::nullopt;
    if (ordinal.value) {
        pieces.emplace_back(*ordinal.value);
    } else {
        const auto words = ta_tsv_lookup(ta_roman_table(), *integer);
        if (!words)
            return std::nullopt;
        pieces.emplace_back(*words);
    }
    // The same key is read again here, so the accompanying word may come before the number, after
    // it, or both, and is spoken where it was written.
    const OptionalText trail = next_optional_text(cursor, "key_cardinal");
    if (trail.failed)
        return std::nullopt;
    if (trail.value)
        pieces.push_back(nbsp_as_space(*trail.value));
    if (is_flag(cursor, "preserve_order"))
        ++cursor.index;
    if (!at_end(cursor))
        return std::nullopt;
    return joined(pieces);
}

} // namespace tavro::normaliser::ta
