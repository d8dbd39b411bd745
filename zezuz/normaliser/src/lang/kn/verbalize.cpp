/*
 * Turns the fields of one Kannada token into spoken text, or gives nullopt when they do not form a
 * reading it knows. kn_verbalize_token first refuses tokens holding an empty field, then tries the
 * plain word, then looks the class up in class_verbalizers. The class functions defined here share
 * one signature and take fields off a FieldCursor in a fixed order. Apart from electronic, which
 * hands on the fields that remain, they want the cursor at its end, so a surplus or misplaced
 * field refuses the whole token. A measure reads its nested number through a second cursor with
 * the same cardinal and decimal functions.
 */
#include "lang/kn/verbalize.h"

#include "lang/common/last_code_point.h"
#include "lang/common/span_matcher.h"
#include "lang/common/verbalizers.h"
#include "lang/kn/tables.h"
#include "tag/fields.h"

#include <algorithm>
#include <array>

namespace tavro::normaliser::kn {
namespace {

using Verbalizer = std::optional<std::string> (*)(FieldCursor&);

// The trailing space belongs to the word: decimal, fraction and money append the next part to it
// with no separator of their own.
constexpr std::string_view minus_word = "ಋಣ ";

// The per-unit words a money reading may carry; the readers write "ಲೀಟರ್ಗೆ"
// and "ಕಿಲೋಮೀಟರ್ಗೆ" with a zero-width non-joiner after the virama.
constexpr std::array<std::string_view, 12> per_unit_words{
    "ಗಂಟೆಗೆ",      "ದಿನಕ್ಕೆ",          "ವಾರಕ್ಕೆ",    "ಗ್ರಾಂಗೆ",     "ತಿಂಗಳಿಗೆ",
    "ವರ್ಷಕ್ಕೆ",    "ಮೀಟರ್ಗೆ",          "ಲೀಟರ್\u200Cಗೆ", "ಸೆಕೆಂಡಿಗೆ", "ಕಿಲೋಗ್ರಾಂಗೆ",
    "ಕಿಲೋಮೀಟರ್\u200Cಗೆ", "ನಿಮಿಷಕ್ಕೆ",
};

// Recurses into nested fields, so one empty text at any depth fails the token. A list with no
// fields passes, since all_of over nothing is true.
bool fields_pass(const FieldList& fields)
{
    return std::all_of(fields.begin(), fields.end(), [](const TokenField& field) {
        switch (field.kind) {
        case TokenField::Kind::text: return !field.value.empty();
        case TokenField::Kind::nested: return fields_pass(field.children);
        case TokenField::Kind::preserve_order: return true;
        case TokenField::Kind::empty: return false;
        }
        // Reached only by a kind outside the four cases, which counts as a failure.
        return false;
    });
}

std::optional<std::string> cardinal(FieldCursor& cursor) { return signed_integer(cursor, minus_word); }

std::optional<std::string> decimal(FieldCursor& cursor)
{
    auto out = minus_prefix(cursor, minus_word);
    const auto integer = next_string_field(cursor, "integer_part");
    if (!out || !integer)
        return std::nullopt;
    // One flag serves both optional reads, so it is tested once, after the second.
    bool failed = false;
    const auto fraction = next_optional_field(cursor, "fractional_part", failed);
    const auto quantity = next_optional_field(cursor, "quantity", failed);
    if (failed || !at_end(cursor))
        return std::nullopt;
    *out += *integer;
    if (fraction)
        *out += " ದಶಮಾಂಶ " + std::string(*fraction);
    if (quantity) {
        // The last code point of the quantity selects a list of scales, and the whole written
        // quantity must then match an entry in it. A quantity missing at either step refuses the
        // token instead of being spoken as written.
        const ScaleWords* scales = kn_quantity_index(last_code_point(*quantity));
        if (scales == nullptr)
            return std::nullopt;
        const auto scale = std::find_if(scales->begin(), scales->end(), [&](const ScaleWord& s) { return s.written == *quantity; });
        if (scale == scales->end())
            return std::nullopt;
        *out += " " + std::string(scale->spoken);
    }
    return out;
}

std::optional<std::string> fraction(FieldCursor& cursor)
{
    auto out = minus_prefix(cursor, minus_word);
    if (!out)
        return std::nullopt;
    bool failed = false;
    // A features field stands for the whole reading after the sign, so nothing may follow it and
    // no numerator or denominator is looked for.
    if (const auto features = next_optional_field(cursor, "morphosyntactic_features", failed)) {
        if (!at_end(cursor))
            return std::nullopt;
        return *out + std::string(*features);
    }
    const auto integer = next_optional_field(cursor, "integer_part", failed);
    // The denominator is taken off before the numerator, and is spoken first as well.
    const auto denominator = next_string_field(cursor, "denominator");
    const auto numerator = next_string_field(cursor, "numerator");
    if (failed || !denominator || !numerator || !at_end(cursor))
        return std::nullopt;
    if (integer)
        *out += std::string(*integer) + " ಮತ್ತು ";
    // The word for a thousand has a form of its own. Other denominators lose a final "ು" before
    // "ರಲ್ಲಿ" is added: "ನಾಲ್ಕು" becomes "ನಾಲ್ಕರಲ್ಲಿ", so with the numerator "ಮೂರು" the reading is
    // "ನಾಲ್ಕರಲ್ಲಿ ಮೂರು".
    if (*denominator == "ಸಾವಿರ") {
        *out += "ಸಾವಿರದಲ್ಲಿ";
    } else {
        std::string_view stem = *denominator;
        // The length comes from the literal because the vowel sign takes three bytes in UTF-8, not
        // one.
        if (stem.ends_with("ು"))
            stem.remove_suffix(std::string_view("ು").size());
        *out += std::string(stem) + "ರಲ್ಲಿ";
    }
    return *out + " " + std::string(*numerator);
}

std::optional<std::string> measure(FieldCursor& cursor)
{
    bool failed = false;
    const auto features = next_optional_field(cursor, "morphosyntactic_features", failed);
    if (failed)
        return std::nullopt;
    // Stays empty when neither nested number is there or when the inner reading fails; both cases
    // are refused below, together with a missing unit.
    std::optional<std::string> number;
    if (const FieldList* nested = next_nested_field(cursor, "cardinal")) {
        FieldCursor inner{nested};
        number = cardinal(inner);
    } else if (const FieldList* nested_decimal = next_nested_field(cursor, "decimal")) {
        FieldCursor inner{nested_decimal};
        number = decimal(inner);
    }
    const auto units = next_string_field(cursor, "units");
    // Must come before the at_end test, or a marker left after the units would refuse the token.
    skip_preserve_order(cursor);
    if (!number || !units || !at_end(cursor))
        return std::nullopt;
    std::string out = features ? std::string(*features) + " " : std::string();
    return out + *number + " " + std::string(*units);
}

// Accepts the US dollar by name, a name found in the minor currency table, or the spoken form of a
// currency row. The scan over the rows runs last.
bool known_major_currency(std::string_view name)
{
    if (name == "ಯುಎಸ್ ಡಾಲರ್" || kn_tsv_lookup(KnTable::minor_currencies, name))
        return true;
    const auto& rows = kn_currency_rows();
    return std::any_of(rows.begin(), rows.end(), [&](const KnRow& row) { return row.spoken == name; });
}

// The first field after the sign and features selects one of two layouts: integer then currency
// for a whole amount, or currency, integer and fraction for a divided one.
std::optional<std::string> money(FieldCursor& cursor)
{
    auto out = minus_prefix(cursor, minus_word);
    if (!out)
        return std::nullopt;
    bool failed = false;
    const auto leading = next_optional_field(cursor, "morphosyntactic_features", failed);
    std::string amount;
    if (const auto integer = next_string_field(cursor, "integer_part")) {
        const auto major = next_string_field(cursor, "currency_maj");
        if (!major)
            return std::nullopt;
        amount = std::string(*integer) + " " + std::string(*major);
    } else {
        // This branch needs the failed read of integer_part above to have left the cursor where it
        // was.
        const auto major = next_string_field(cursor, "currency_maj");
        const auto whole = next_string_field(cursor, "integer_part");
        const auto part = next_string_field(cursor, "fractional_part");
        if (!major || !whole || !part || !known_major_currency(*major))
            return std::nullopt;
        // Without a minor unit the major currency closes the reading, after the decimal word and
        // the fraction. With one, both units are spoken, except that a whole part of "ಸೊನ್ನೆ"
        // (zero) drops the major unit and leaves just the fraction and the minor unit.
        const auto minor = next_optional_field(cursor, "currency_min", failed);
        if (!minor)
            amount = std::string(*whole) + "  ದಶಮಾಂಶ " + std::string(*part) + " " + std::string(*major);
        else if (*whole == "ಸೊನ್ನೆ")
            amount = std::string(*part) + " " + std::string(*minor);
        else
            amount = std::string(*whole) + " " + std::string(*major) + " " + std::string(*part) + " " + std::string(*minor);
    }
    // Features may stand before or after the amount, not on both sides. A trailing value must be
    // in per_unit_words.
    const auto trailing = next_optional_field(cursor, "morphosyntactic_features", failed);
    if (failed || !at_end(cursor) || (leading && trailing))
        return std::nullopt;
    if (trailing && std::find(per_unit_words.begin(), per_unit_words.end(), *trailing) == per_unit_words.end())
        return std::nullopt;
    // The features word is spoken ahead of the amount, whichever side it was written on.
    const auto per = leading ? leading : trailing;
    return *out + (per ? std::string(*per) + " " : std::string()) + amount;
}

std::optional<std::string> date(FieldCursor& cursor)
{
    bool failed = false;
    const auto day = next_optional_field(cursor, "day", failed);
    const auto month = next_optional_field(cursor, "month", failed);
    const auto year = next_optional_field(cursor, "year", failed);
    const auto era = next_optional_field(cursor, "era", failed);
    if (failed || !at_end(cursor))
        return std::nullopt;
    // Without a day, a year is required, and month and era are free. With a day, the month is
    // required, and an era needs a year too. So day and month pass, while a day alone, a month
    // alone, day with year, or day, month and era do not.
    if (!((!day && year) || (day && month && (year || !era))))
        return std::nullopt;
    std::string out;
    for (const auto& part : {day, month, year, era})
        if (part) {
            // The space is added only between parts that are present, so the text never starts
            // with one.
            if (!out.empty())
                out += ' ';
            out += *part;
        }
    return out;
}

std::optional<std::string> time(FieldCursor& cursor)
{
    bool failed = false;
    const auto period = next_optional_field(cursor, "day_period", failed);
    const auto hours = next_string_field(cursor, "hours");
    if (failed || !hours)
        return std::nullopt;
    const auto minutes = next_optional_field(cursor, "minutes", failed);
    const auto seconds = next_optional_field(cursor, "seconds", failed);
    const auto zone = next_optional_field(cursor, "zone", failed);
    // Seconds without minutes are refused, since the reading would jump from hours to seconds.
    if (failed || !at_end(cursor) || (seconds && !minutes))
        return std::nullopt;
    std::string out = period ? std::string(*period) + " " : std::string();
    out += std::string(*hours) + " ಗಂಟೆ";
    if (minutes)
        out += " " + std::string(*minutes) + " ನಿಮಿಷ";
    if (seconds)
        out += " " + std::string(*seconds) + " ಸೆಕೆಂಡ್";
    if (zone)
        out += " " + std::string(*zone);
    return out;
}

// Takes three shapes: key then integer, integer then key, or integer then ordinal word with an
// optional key. The first two speak the roman_cardinals entry of the integer and leave out empty
// when there is none; the third speaks the ordinal word and leaves the integer's text unused.
std::optional<std::string> roman(FieldCursor& cursor)
{
    skip_preserve_order(cursor);
    const std::size_t start = cursor.index;
    std::optional<std::string> out;
    if (const auto key = next_string_field(cursor, "key_cardinal")) {
        const auto integer = next_string_field(cursor, "integer");
        const auto word = integer ? kn_tsv_lookup(KnTable::roman_cardinals, *integer) : std::nullopt;
        if (word)
            out = std::string(*key) + " " + std::string(*word);
    } else if (const auto integer = next_string_field(cursor, "integer")) {
        if (const auto key_after = next_string_field(cursor, "key_cardinal")) {
            if (const auto word = kn_tsv_lookup(KnTable::roman_cardinals, *integer))
                out = std::string(*word) + " " + std::string(*key_after);
        } else if (const auto ordinal_word = next_string_field(cursor, "default_ordinal")) {
            out = std::string(*ordinal_word);
            if (const auto key = next_string_field(cursor, "key_cardinal"))
                *out += " " + std::string(*key);
        }
    }
    skip_preserve_order(cursor);
    if (!out || !at_end(cursor) || cursor.index == start)
        return std::nullopt;
    return out;
}

// Strips the end only, so that telephone can join the parts with a single space.
std::string trimmed(std::string_view text)
{
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\n' || text.back() == '\r'))
        text.remove_suffix(1);
    return std::string(text);
}

std::optional<std::string> telephone(FieldCursor& cursor)
{
    bool failed = false;
    const auto country = next_optional_field(cursor, "country_code", failed);
    const auto number = next_string_field(cursor, "number_part");
    const auto extension = next_optional_field(cursor, "extension", failed);
    if (failed || !number || !at_end(cursor))
        return std::nullopt;
    std::string out = country ? trimmed(*country) + " " : std::string();
    out += trimmed(*number);
    if (extension)
        out += " " + std::string(*extension);
    return out;
}

std::optional<std::string> electronic(FieldCursor& cursor)
{
    // Copies the fields from the cursor onwards, because the shared function takes a list and not
    // a cursor. Moving the index to the end then marks them all as consumed.
    const FieldList rest(cursor.fields->begin() + static_cast<std::ptrdiff_t>(cursor.index), cursor.fields->end());
    cursor.index = cursor.fields->size();
    return kn_verbalize_electronic(rest);
}

// The size is written out: a longer list does not compile, while a shorter one leaves an empty
// entry at the end, so change it with the list.
constexpr std::array<TokenClass<Verbalizer>, 11> class_verbalizers{{
    {"cardinal", cardinal},
    {"decimal", decimal},
    {"fraction", fraction},
    {"measure", measure},
    {"money", money},
    {"date", date},
    {"time", time},
    {"roman", roman},
    {"telephone", telephone},
    {"ordinal", ordinal_integer},
    {"electronic", electronic},
}};

} // namespace

std::optional<std::string> kn_verbalize_token(const FieldList& fields)
{
    // Runs before any class function, so those need not test their strings for emptiness.
    if (!fields_pass(fields))
        return std::nullopt;
    if (auto word = verbalize_plain_word(fields))
        return word;
    const auto text = verbalize_token_class(fields, class_verbalizers);
    // No-break spaces become plain ones in class readings; a plain word is returned above as it
    // is.
    return text ? std::optional<std::string>(nbsp_to_space(*text)) : std::nullopt;
}

} // namespace tavro::normaliser::kn
