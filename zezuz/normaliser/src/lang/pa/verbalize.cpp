/*
 * Turns the tagged fields of one token into spoken Punjabi. pa_verbalize_sentence hands the tokens
 * to a shared driver with a shortcut for simple names; the rest go to pa_verbalize_token, which
 * tries a plain word, then number_fields for cardinals and decimals, then class_item, which picks
 * a reader for the class. The readers share one FieldCursor and take fields strictly in the order
 * they expect them. Failure is an empty optional passed straight up: a missing required field, a
 * bad value or a field left over at the end fails the whole token, so no partial text comes out.
 */
#include "lang/pa/verbalize.h"

#include "lang/common/code_points.h"
#include "lang/common/spaces.h"
#include "lang/common/span_matcher.h"
#include "lang/common/token_items_sentence.h"
#include "lang/common/verbalizers.h"
#include "lang/pa/affix_tables.h"
#include "lang/pa/graph_utils.h"
#include "lang/pa/number_words.h"
#include "lang/pa/tables.h"
#include "permute.h"
#include "tag/fields.h"
#include "text/ascii_chars.h"

#include <array>

namespace tavro::normaliser::pa {
namespace {

// money compares the integer part with this word to leave out zero major units, so it has to match
// the spelling in that field byte for byte.
constexpr std::string_view zero_word = "ਸਿਫ਼ਰ";
// Spoken names, not lookup keys: date uses them to decide whether a day may follow the month.
constexpr std::array<std::string_view, 12> month_names{"ਜਨਵਰੀ", "ਫ਼ਰਵਰੀ", "ਮਾਰਚ",  "ਅਪ੍ਰੈਲ", "ਮਈ",   "ਜੂਨ",
                                                     "ਜੁਲਾਈ", "ਅਗਸਤ",  "ਸਤੰਬਰ", "ਅਕਤੂਬਰ", "ਨਵੰਬਰ", "ਦਸੰਬਰ"};

// A field read where its key stands: absent (nothing taken), present, or a
// failure of the item.
struct Optional {
    // False means the whole item must fail; true with no value means the field is just not there.
    // Readers chain their reads as "previous.ok ? read : Optional{false, {}}", so testing ok on
    // the last one covers every read before it.
    bool ok = true;
    std::optional<std::string_view> value;
};

// Folds the three outcomes of the shared reader into ok and value, so that an absent field is
// never mistaken for a broken one.
Optional optional_field(FieldCursor& cursor, std::string_view key)
{
    const OptionalFieldValue read = next_optional_string_field(cursor, key);
    if (read.outcome == OptionalField::error)
        return {false, std::nullopt};
    if (read.outcome == OptionalField::absent)
        return {};
    return {true, read.value};
}

bool at_key(const FieldCursor& cursor, std::string_view key)
{
    // Only looks, without moving the cursor; the bounds test comes first so that the call also
    // works once all fields are taken.
    return cursor.index < cursor.fields->size() && (*cursor.fields)[cursor.index].key == key;
}

// The prefix of a negative field at the cursor; none for a bad one.
std::optional<std::string_view> negative_prefix(FieldCursor& cursor)
{
    // No negative field gives an empty prefix rather than none, because callers read an empty
    // optional as failure. The prefixes below end in a space, so the number can be appended
    // directly.
    if (!at_key(cursor, "negative"))
        return std::string_view();
    const auto value = next_string_field(cursor, "negative");
    if (!value)
        return std::nullopt;
    if (*value == "true")
        return "ਰਿਣ ";
    if (*value == "approx")
        return "ਲਗਭਗ ";
    if (*value == "pm")
        return "ਜੋੜ ਜਾਂ ਘਟਾਓ ";
    // Any other value fails the item, "false" included: a number without a sign is expected to
    // have no such field at all.
    return std::nullopt;
}

bool is_magnitude_word(std::string_view spoken)
{
    // A scan over the spoken forms of the magnitude table, since the quantity field arrives
    // already as a word and not as a written key.
    for (const AffixEntry& entry : pa_magnitude_table().entries)
        if (entry.spoken == spoken)
            return true;
    return false;
}

std::optional<std::string> number_fields(std::string_view kind, const FieldList& fields)
{
    // Starts its own cursor, so the same code serves a top-level number and the number nested in a
    // measure. A decimal with negative "true", integer "ਪੰਜ" and fraction "ਦੋ" becomes "ਰਿਣ ਪੰਜ
    // ਦਸ਼ਮਲਵ ਦੋ".
    FieldCursor cursor{&fields};
    const auto prefix = negative_prefix(cursor);
    if (!prefix)
        return std::nullopt;
    std::string text(*prefix);
    if (kind == "cardinal") {
        const auto integer = next_string_field(cursor, "integer");
        if (!integer)
            return std::nullopt;
        text += *integer;
    } else {
        const auto integer = next_string_field(cursor, "integer_part");
        if (!integer || integer->empty())
            return std::nullopt;
        const Optional fraction = optional_field(cursor, "fractional_part");
        const Optional quantity = fraction.ok ? optional_field(cursor, "quantity") : Optional{false, {}};
        // A decimal needs a fraction, a quantity or both; an integer part alone is refused here. A
        // failed fraction has already made quantity.ok false, so one test covers both reads.
        if (!quantity.ok || (!fraction.value && !quantity.value))
            return std::nullopt;
        text += *integer;
        if (fraction.value) {
            if (fraction.value->empty())
                return std::nullopt;
            text += " ਦਸ਼ਮਲਵ ";
            text += *fraction.value;
        }
        if (quantity.value) {
            // Only a spoken form from the magnitude table may follow the number, so no other word
            // can pass as a quantity.
            if (!is_magnitude_word(*quantity.value))
                return std::nullopt;
            text += ' ';
            text += *quantity.value;
        }
    }
    // The nested list has to be used up here, because the callers' own cursor sees only the outer
    // fields.
    if (!at_end(cursor))
        return std::nullopt;
    return text;
}

std::optional<std::string> measure(FieldCursor& cursor)
{
    std::string_view kind = "cardinal";
    // The kind that matched is kept, as number_fields needs it to know whether to read "integer"
    // or "integer_part".
    const FieldList* number = next_nested_field(cursor, kind);
    if (number == nullptr) {
        kind = "decimal";
        number = next_nested_field(cursor, kind);
    }
    if (number == nullptr)
        return std::nullopt;
    const auto spoken = number_fields(kind, *number);
    // Units are read only after the number has been spoken, so the one test on units below also
    // catches a failed number.
    const auto units = spoken ? next_string_field(cursor, "units") : std::nullopt;
    if (!units)
        return std::nullopt;
    return *spoken + " " + std::string(*units);
}

std::optional<std::string> fraction(FieldCursor& cursor)
{
    // The sign word is given with its trailing space, so an unsigned fraction, whose sign is
    // empty, starts without a stray one.
    std::optional<std::string> sign = minus_prefix(cursor, "ਰਿਣ ");
    if (!sign)
        return std::nullopt;
    std::string text = std::move(*sign);
    const Optional features = optional_field(cursor, "morphosyntactic_features");
    if (!features.ok)
        return std::nullopt;
    // A ready spoken form replaces the numbers. The reader returns at once, so a numerator that
    // still follows makes the token fail in pa_verbalize_token as a leftover field.
    if (features.value) {
        if (features.value->empty())
            return std::nullopt;
        return text + std::string(*features.value);
    }
    const Optional integer = optional_field(cursor, "integer_part");
    const auto numerator = integer.ok ? next_string_field(cursor, "numerator") : std::nullopt;
    const auto denominator = numerator ? next_string_field(cursor, "denominator") : std::nullopt;
    if (!denominator)
        return std::nullopt;
    // The whole part is joined with "ਅਤੇ": "ਇੱਕ", "ਦੋ" and "ਤਿੰਨ" give "ਇੱਕ ਅਤੇ ਦੋ ਬਟਾ ਤਿੰਨ".
    if (integer.value)
        text += std::string(*integer.value) + " ਅਤੇ ";
    return text + std::string(*numerator) + " ਬਟਾ " + std::string(*denominator);
}

bool is_month_name(std::string_view month)
{
    for (std::string_view name : month_names)
        if (name == month)
            return true;
    return false;
}

std::optional<std::string> date(FieldCursor& cursor)
{
    // Takes day before month or month before day, but always speaks day, month, year, era.
    skip_preserve_order(cursor);
    // The order mark is checked to be one character and then dropped; it has no effect on the
    // words or on the order they are spoken in.
    if (at_key(cursor, "field_order")) {
        const auto order = next_string_field(cursor, "field_order");
        if (!order || code_point_count(*order) != 1)
            return std::nullopt;
    }
    // An era ahead of every other part is the whole date, so a day, month or year after it is left
    // over and fails the token.
    if (at_key(cursor, "era")) {
        const auto era = next_string_field(cursor, "era");
        if (!era || era->empty())
            return std::nullopt;
        return std::string(*era);
    }
    Optional day = optional_field(cursor, "day");
    const Optional month = day.ok ? optional_field(cursor, "month") : Optional{false, {}};
    if (!month.ok)
        return std::nullopt;
    // The day was not found before the month, so it is tried once more after it. That order is
    // accepted only when the month is one of the names above; a month without any day may be any
    // text.
    if (month.value && !day.value) {
        day = optional_field(cursor, "day");
        if (!day.ok || (day.value && !is_month_name(*month.value)))
            return std::nullopt;
    }
    const Optional year = optional_field(cursor, "year");
    const Optional era = year.ok ? optional_field(cursor, "era") : Optional{false, {}};
    // A day needs its month, and an era needs something to belong to. Month alone, year alone, and
    // month with year all pass.
    if (!era.ok || (day.value && !month.value) || (!day.value && !month.value && !year.value))
        return std::nullopt;
    std::string text;
    for (const auto& part : {day.value, month.value, year.value, era.value})
        if (part) {
            if (!text.empty())
                text += ' ';
            text += *part;
        }
    return text;
}

std::optional<std::string> time(FieldCursor& cursor)
{
    // A ready spoken time stands in for hours, minutes and seconds; only a zone may follow it.
    const Optional features = optional_field(cursor, "morphosyntactic_features");
    if (!features.ok)
        return std::nullopt;
    if (features.value) {
        const Optional zone = optional_field(cursor, "zone");
        if (!zone.ok)
            return std::nullopt;
        std::string text(*features.value);
        if (zone.value)
            text += " " + std::string(*zone.value);
        return text;
    }
    // The suffix comes before the hours both in the fields and in the spoken text.
    const Optional suffix = optional_field(cursor, "suffix");
    const auto hours = suffix.ok ? next_string_field(cursor, "hours") : std::nullopt;
    if (!hours)
        return std::nullopt;
    const Optional minutes = optional_field(cursor, "minutes");
    const Optional seconds = minutes.ok ? optional_field(cursor, "seconds") : Optional{false, {}};
    const Optional zone = seconds.ok ? optional_field(cursor, "zone") : Optional{false, {}};
    if (!zone.ok)
        return std::nullopt;
    std::string text;
    if (suffix.value)
        text = std::string(*suffix.value) + " ";
    text += *hours;
    // The full hour ends in "ਵਜੇ"; with minutes or seconds the hour takes "ਵੱਜ ਕੇ" instead. Hours
    // "ਪੰਜ" and minutes "ਦਸ" give "ਪੰਜ ਵੱਜ ਕੇ ਦਸ ਮਿੰਟ". Seconds may stand without minutes.
    if (!minutes.value && !seconds.value) {
        text += " ਵਜੇ";
    } else {
        text += " ਵੱਜ ਕੇ";
        if (minutes.value)
            text += " " + std::string(*minutes.value) + " ਮਿੰਟ";
        if (seconds.value)
            text += " " + std::string(*seconds.value) + " ਸਕਿੰਟ";
    }
    if (zone.value)
        text += " " + std::string(*zone.value);
    return text;
}

// Amounts with the currency first carry a fraction: a minor amount when the
// minor currency is written, the fraction after a decimal point otherwise,
// for any currency.
std::optional<std::string> money(FieldCursor& cursor)
{
    const auto prefix = negative_prefix(cursor);
    if (!prefix)
        return std::nullopt;
    std::string text(*prefix);
    // The first field after the sign picks the layout: currency first requires a fraction, integer
    // first forbids both a fraction and a minor currency.
    if (at_key(cursor, "currency_maj")) {
        const auto major = next_string_field(cursor, "currency_maj");
        const auto integer = major ? next_string_field(cursor, "integer_part") : std::nullopt;
        const Optional fraction = integer ? optional_field(cursor, "fractional_part") : Optional{false, {}};
        const Optional minor = fraction.ok ? optional_field(cursor, "currency_min") : Optional{false, {}};
        // minor.ok is true only if major and integer were both read, so testing it first keeps the
        // dereferences after it from touching an empty optional.
        if (!minor.ok || !fraction.value || major->empty() || integer->empty() || fraction.value->empty())
            return std::nullopt;
        // Without a minor currency the amount is read as a decimal and the major currency moves
        // behind it, as in "ਪੰਜ ਦਸ਼ਮਲਵ ਦੋ" followed by the currency.
        if (!minor.value) {
            text += std::string(*integer) + " ਦਸ਼ਮਲਵ " + std::string(*fraction.value) + " " + std::string(*major);
        } else {
            // The major currency must have a row in the minor currency table. Only the presence of
            // the row counts; its value is not compared with the minor currency in the field.
            if (minor.value->empty() || !pa_lookup_word(table::minor_currencies(), *major))
                return std::nullopt;
            // With zero major units only the minor amount is spoken.
            if (*integer != zero_word)
                text += std::string(*integer) + " " + std::string(*major) + " ";
            text += std::string(*fraction.value) + " " + std::string(*minor.value);
        }
    } else {
        const auto integer = next_string_field(cursor, "integer_part");
        const Optional fraction = integer ? optional_field(cursor, "fractional_part") : Optional{false, {}};
        if (!fraction.ok || fraction.value)
            return std::nullopt;
        const auto major = next_string_field(cursor, "currency_maj");
        const Optional minor = major ? optional_field(cursor, "currency_min") : Optional{false, {}};
        // Same order of tests as in the other layout: minor.ok implies that major was read, and
        // integer was needed for fraction.ok.
        if (!minor.ok || minor.value || integer->empty() || major->empty())
            return std::nullopt;
        text += std::string(*integer) + " " + std::string(*major);
    }
    const Optional features = optional_field(cursor, "morphosyntactic_features");
    if (!features.ok)
        return std::nullopt;
    // An empty features field adds nothing here, unlike in a fraction, where it fails the item.
    if (features.value && !features.value->empty())
        text += " " + std::string(*features.value);
    return text;
}

std::optional<std::string> roman(FieldCursor& cursor)
{
    skip_preserve_order(cursor);
    // The same key may stand on either side of the numeral: this read takes the word before it,
    // the later one the word after it.
    const Optional before = optional_field(cursor, "key_cardinal");
    const auto integer = before.ok ? next_string_field(cursor, "integer") : std::nullopt;
    if (!integer)
        return std::nullopt;
    const Optional ordinal = optional_field(cursor, "default_ordinal");
    const Optional after = ordinal.ok ? optional_field(cursor, "key_cardinal") : Optional{false, {}};
    if (!after.ok)
        return std::nullopt;
    skip_preserve_order(cursor);
    // A given ordinal wins over the table. The integer field is required even then, but its value
    // is used only when there is no ordinal, and it must then be a key of the Roman numeral table.
    std::optional<std::string_view> number = ordinal.value;
    if (!number)
        number = pa_lookup_word(table::roman_numerals(), *integer);
    if (!number)
        return std::nullopt;
    std::string text;
    if (before.value)
        text = std::string(*before.value) + " ";
    text += *number;
    if (after.value)
        text += " " + std::string(*after.value);
    return text;
}

std::optional<std::string> telephone(FieldCursor& cursor)
{
    const Optional country = optional_field(cursor, "country_code");
    const auto number = country.ok ? next_string_field(cursor, "number_part") : std::nullopt;
    const Optional extension = number ? optional_field(cursor, "extension") : Optional{false, {}};
    if (!extension.ok)
        return std::nullopt;
    std::string text;
    // The number loses its trailing spaces before joining, so that exactly one space stands before
    // the extension. The dereference of number is reached only when it was read, since
    // extension.ok depends on it.
    for (const auto& part : {country.value, std::optional(trim_trailing_spaces(*number)), extension.value})
        if (part) {
            if (!text.empty())
                text += ' ';
            text += *part;
        }
    return text;
}

std::optional<std::string> electronic(FieldCursor& cursor)
{
    // The first field present decides the form: user and domain, protocol and domain, path, domain
    // alone, or a fragment. Each form returns at once, so fields of another form after it count as
    // left over.
    const Optional username = optional_field(cursor, "username");
    if (!username.ok)
        return std::nullopt;
    if (username.value) {
        const auto domain = next_string_field(cursor, "domain");
        // Each step runs only if the one before it worked, so testing host is enough for all
        // three. User "abc" at domain "xyz" gives "abc ਐਟ xyz", as letters stay together here.
        const auto user = domain ? pa_spell_text(*username.value, false) : std::nullopt;
        const auto host = user ? pa_spell_text(*domain, false) : std::nullopt;
        if (!host)
            return std::nullopt;
        return *user + " ਐਟ " + *host;
    }
    const Optional protocol = optional_field(cursor, "protocol");
    if (!protocol.ok)
        return std::nullopt;
    if (protocol.value) {
        const auto domain = next_string_field(cursor, "domain");
        // The protocol must be a key of the prefix table; an unlisted one fails the token instead
        // of being spelled.
        const auto word = domain ? pa_lookup_word(table::url_prefixes(), *protocol.value) : std::nullopt;
        const auto host = word ? pa_spell_text(*domain, false) : std::nullopt;
        if (!host)
            return std::nullopt;
        return std::string(*word) + " " + *host;
    }
    const Optional path = optional_field(cursor, "path");
    if (!path.ok)
        return std::nullopt;
    if (path.value)
        return pa_spell_text(*path.value, false);
    const Optional domain = optional_field(cursor, "domain");
    if (!domain.ok)
        return std::nullopt;
    if (domain.value)
        return pa_spell_text(*domain.value, false);
    const auto fragment = next_string_field(cursor, "fragment_id");
    // The one form spelled letter by letter; all the others keep runs of ASCII letters as written.
    return fragment ? pa_spell_text(*fragment, true) : std::nullopt;
}

std::optional<std::string> class_item(std::string_view kind, FieldCursor& cursor)
{
    // Dispatches by class name without checking for leftover fields; the caller does that once for
    // every class. Cardinals and decimals never get here, since pa_verbalize_token handles them
    // first.
    if (kind == "ordinal") {
        const auto integer = next_string_field(cursor, "integer");
        return integer && !integer->empty() ? std::optional<std::string>(*integer) : std::nullopt;
    }
    if (kind == "measure")
        return measure(cursor);
    if (kind == "fraction")
        return fraction(cursor);
    if (kind == "date")
        return date(cursor);
    if (kind == "time")
        return time(cursor);
    if (kind == "money")
        return money(cursor);
    if (kind == "roman")
        return roman(cursor);
    if (kind == "telephone")
        return telephone(cursor);
    if (kind == "electronic")
        return electronic(cursor);
    // An unknown class fails the token.
    return std::nullopt;
}

} // namespace

std::optional<std::string> pa_spell_text(std::string_view text, bool spell_letters)
{
    if (text.empty())
        return std::nullopt;
    std::string spoken;
    // Collects neighbouring ASCII letters when they are not to be spelled, and goes out as one
    // piece as soon as another character comes. So "ab5c" is spoken as "ab", the word for 5, then
    // "c".
    std::string run;
    const auto push = [&](std::string_view piece) {
        if (!spoken.empty())
            spoken += ' ';
        spoken += piece;
    };
    for (char32_t c : PaChars(text)) {
        if (!spell_letters && is_ascii_letter(c)) {
            append_utf8(run, c);
            continue;
        }
        if (!run.empty()) {
            push(run);
            run.clear();
        }
        std::string written;
        append_utf8(written, c);
        std::optional<std::string_view> word;
        if (spell_letters && is_ascii_letter(c)) {
            // Setting bit 0x20 lowers an ASCII letter ('A' 0x41 becomes 'a' 0x61), so both cases
            // find the same table row. It holds only because the branch has tested for a letter.
            std::string lower(1, static_cast<char>(c | 0x20));
            word = pa_lookup_word(table::latin_letters(), lower);
        } else if (pa_is_digit(c)) {
            word = pa_digit_word(pa_digit(c));
        } else if ((word = pa_lookup_word(table::subscript_digits(), written))) {
        } else {
            // Tried last, after digits and subscripts, whose condition has already stored its
            // word. Square brackets are looked up with a backslash in front, other characters as
            // they are.
            word = pa_lookup_word(table::electronic_symbols(),
                                  c == U'[' ? "\\[" : c == U']' ? "\\]" : std::string_view(written));
        }
        // One character without a word fails the whole text; what was gathered so far is thrown
        // away.
        if (!word)
            return std::nullopt;
        push(*word);
    }
    // The loop writes a run only when another character follows, so letters at the end of the text
    // have to be written here.
    if (!run.empty())
        push(run);
    return spoken;
}

std::optional<std::string> pa_verbalize_token(const FieldList& fields)
{
    if (auto word = verbalize_plain_word(fields))
        return word;
    // Past the plain words, a token must be exactly one nested field, whose key is the class name.
    if (fields.size() != 1 || fields[0].kind != TokenField::Kind::nested)
        return std::nullopt;
    const std::string& kind = fields[0].key;
    if (kind == "cardinal" || kind == "decimal")
        return number_fields(kind, fields[0].children);
    FieldCursor cursor{&fields[0].children};
    const auto spoken = class_item(kind, cursor);
    // The common check for all class readers: words were produced and no field remains unread.
    if (!spoken || !at_end(cursor))
        return std::nullopt;
    return nbsp_to_space(*spoken);
}

std::optional<std::string> pa_verbalize_sentence(const Language&, const TokenItems& items)
{
    // A single name without a plain space is spoken as written; any other
    // token through its field orders.
    const auto name = [](const FieldList& fields, std::string& text) {
        // The shortcut declines names that hold a plain space, and the driver's other path,
        // pa_verbalize_token, takes those.
        if (fields.size() != 1 || fields[0].key != "name" || fields[0].kind == TokenField::Kind::nested ||
            fields[0].value.find(' ') != std::string::npos)
            return TokenShortcut::not_spoken;
        split_on_nbsp(text, fields[0].value);
        return TokenShortcut::spoken;
    };
    return verbalize_token_items(items, " ", 16, name, pa_verbalize_token);
}

} // namespace tavro::normaliser::pa
