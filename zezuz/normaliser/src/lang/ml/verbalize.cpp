/*
 * Turns the fields of one Malayalam token into the words to be spoken, or none when the fields do
 * not fit. ml_verbalize_fields deals with plain words and names itself and hands a nested token to
 * the verbaliser listed for its class. A class verbaliser walks the fields with a cursor in a
 * fixed order and must arrive at the end, so an extra or misplaced field refuses the whole token
 * instead of being left unspoken. The cursors are local, and the tables are constant.
 */
#include "lang/ml/verbalize.h"

#include "lang/common/span_matcher.h"
#include "lang/ml/number.h"
#include "lang/ml/tables.h"
#include "tag/fields.h"
#include "text/utf8.h"
#include "lang/common/spaces.h"
#include "lang/common/verbalizers.h"

#include <algorithm>
#include <array>

namespace tavro::normaliser::ml {
namespace {

using Text = std::optional<std::string>;

constexpr std::array<std::string_view, 22> known_currency_names{
    "രൂപ",          "യെൻ",            "ഡോളർ",           "യൂറോ",              "പൗണ്ട്",
    "സെന്റ്",        "തായ് ബട്ട്",       "റഷ്യൻ റൂബിൾ",     "കനേഡിയൻ ഡോളർ",     "ടർക്കിഷ് ലിറ",
    "നൈജീരിയൻ നൈറ", "അർമേനിയൻ ഡ്രാം",  "സ്വിസ് ഫ്രാങ്ക്",    "ബ്രസീലിയൻ റിയാൽ",    "മെക്സിക്കൻ പെസോ",
    "ഫിലിപ്പീനി പെസോ", "ഓസ്ട്രേലിയൻ ഡോളർ", "ബംഗ്ലാദേശി ടാക്ക", "ദക്ഷിണ കൊറിയൻ വോൺ", "വിയറ്റ്നാമീസ് ഡോങ്",
    "ഉക്രേനിയൻ ഹ്രിവ്\u200Cനിയ", "ഇസ്രായേലി ന്യൂ ഷെക്കെൽ"};

struct SymbolWord {
    char32_t symbol;
    std::string_view word;
};
// A character without an entry is passed on as written. "@" needs none, because the username field
// already stands for it.
constexpr std::array<SymbolWord, 11> electronic_symbol_words{{{'#', "ഹാഷ്"},
                                                              {'%', "ശതമാനം"},
                                                              {'&', "ആൻഡ്"},
                                                              {'+', "പ്ലസ്"},
                                                              {'-', "ഹൈഫൻ"},
                                                              {'.', "ഡോട്ട്"},
                                                              {'/', "സ്ലാഷ്"},
                                                              {':', "കോളൻ"},
                                                              {'=', "സമം"},
                                                              {'?', "ചോദ്യചിഹ്നം"},
                                                              {'_', "അണ്ടർസ്കോർ"}}};

// An optional field: present, absent, or (error) present but no plain value.
struct Optional {
    bool ok;
    std::optional<std::string_view> value;
};

// Absent and error both come back without a value, so callers have to test ok before value. An
// empty string counts as present; callers that do not want it test for it themselves.
Optional optional_field(FieldCursor& cursor, std::string_view key)
{
    const OptionalFieldValue field = next_optional_string_field(cursor, key);
    if (field.outcome == OptionalField::error)
        return {false, std::nullopt};
    if (field.outcome == OptionalField::absent)
        return {true, std::nullopt};
    return {true, field.value};
}

// A required field with a non-empty value.
std::optional<std::string_view> required(FieldCursor& cursor, std::string_view key)
{
    // A missing field, an unreadable one and an empty one all end as none, so callers need a
    // single test.
    const auto value = next_string_field(cursor, key);
    if (!value || value->empty())
        return std::nullopt;
    return value;
}

// The trailing space is part of the word, so the prefix is joined straight onto the number.
constexpr std::string_view minus_word = "മൈനസ് ";

// Also speaks the cardinal nested in a measure, where the minus belongs to the nested fields.
Text verbalize_cardinal(const FieldList& fields)
{
    FieldCursor cursor{&fields};
    const auto prefix = minus_prefix(cursor, minus_word);
    if (!prefix)
        return std::nullopt;
    const auto integer = required(cursor, "integer");
    if (!integer || !at_end(cursor))
        return std::nullopt;
    return std::string(*prefix) + std::string(*integer);
}

Text verbalize_decimal(const FieldList& fields)
{
    FieldCursor cursor{&fields};
    const auto prefix = minus_prefix(cursor, minus_word);
    if (!prefix)
        return std::nullopt;
    const auto integer = required(cursor, "integer_part");
    if (!integer)
        return std::nullopt;
    const Optional fraction = optional_field(cursor, "fractional_part");
    // A failed fraction is carried on as a failed quantity, so the one test of quantity.ok covers
    // both fields.
    const Optional quantity = fraction.ok ? optional_field(cursor, "quantity") : Optional{false, std::nullopt};
    // At least one of fraction and quantity is required; an integer part alone is refused here. An
    // integer with a quantity alone is spoken without the decimal word.
    if (!quantity.ok || !at_end(cursor) || (!fraction.value && !quantity.value) ||
        (fraction.value && fraction.value->empty()) || (quantity.value && quantity.value->empty()))
        return std::nullopt;
    std::string out = std::string(*prefix) + std::string(*integer);
    if (fraction.value)
        out += " ദശാംശം " + std::string(*fraction.value);
    if (quantity.value)
        out += " " + std::string(*quantity.value);
    return out;
}

// The denominator in the locative: "നാല്" gives "നാലിൽ", "ആയിരം" "ആയിരത്തിൽ".
std::string locative(std::string_view word)
{
    constexpr std::string_view virama = "്";
    constexpr std::string_view anusvara = "ം";
    // Sizes are in bytes, and the virama takes three. Cutting it leaves a bare consonant that can
    // carry the new vowel sign: "നൂറ്" becomes "നൂറിൽ".
    if (word.size() >= 3 && word.ends_with(virama))
        return std::string(word.substr(0, word.size() - virama.size())) + "ിൽ";
    if (word.size() >= 3 && word.ends_with(anusvara))
        return std::string(word.substr(0, word.size() - anusvara.size())) + "ത്തിൽ";
    // A word with another ending is left unchanged.
    return std::string(word);
}

Text verbalize_fraction(const FieldList& fields)
{
    FieldCursor cursor{&fields};
    const auto prefix = minus_prefix(cursor, minus_word);
    if (!prefix)
        return std::nullopt;
    // This field holds the whole fraction in words, so besides the sign nothing may stand next to
    // it.
    if (const auto spoken = next_string_field(cursor, "morphosyntactic_features")) {
        if (!at_end(cursor))
            return std::nullopt;
        return std::string(*prefix) + std::string(*spoken);
    }
    const Optional integer = optional_field(cursor, "integer_part");
    if (!integer.ok)
        return std::nullopt;
    // The denominator is read first, as it is spoken first: three quarters, with "നാല്" and
    // "മൂന്ന്", gives "നാലിൽ മൂന്ന്". An integer part goes before both.
    const auto denominator = required(cursor, "denominator");
    // A missing denominator leaves the numerator none too, so the test below covers both.
    const auto numerator = denominator ? required(cursor, "numerator") : std::nullopt;
    if (!numerator || !at_end(cursor))
        return std::nullopt;
    std::string out(*prefix);
    if (integer.value)
        out += std::string(*integer.value) + " ";
    return out + locative(*denominator) + " " + std::string(*numerator);
}

Text verbalize_date(const FieldList& fields)
{
    FieldCursor cursor{&fields};
    std::array<std::optional<std::string_view>, 4> values;
    // The order of the keys is the order in the token and in speech, and the names bound to values
    // below depend on it as well.
    const std::array<std::string_view, 4> keys{"day", "month", "year", "era"};
    for (std::size_t k = 0; k < keys.size(); ++k) {
        const Optional field = optional_field(cursor, keys[k]);
        if (!field.ok || (field.value && field.value->empty()))
            return std::nullopt;
        values[k] = field.value;
    }
    const auto& [day, month, year, era] = values;
    // A day needs a month and an era needs a year. Day and month, month and year, or a year alone
    // pass; a month alone does not, having neither day nor year beside it.
    if (!at_end(cursor) || (!day && !year) || (day && !month) || (era && !year))
        return std::nullopt;
    std::string out;
    for (const auto& value : values) {
        if (!value)
            continue;
        if (!out.empty())
            out += ' ';
        out += *value;
    }
    return out;
}

Text verbalize_time(const FieldList& fields)
{
    FieldCursor cursor{&fields};
    const Optional period = optional_field(cursor, "day_period");
    if (!period.ok)
        return std::nullopt;
    const auto hours = required(cursor, "hours");
    if (!hours)
        return std::nullopt;
    const Optional minutes = optional_field(cursor, "minutes");
    // Seconds are looked for only after minutes. If seconds stand there without minutes, they are
    // left unread and the at_end test refuses the token.
    const Optional seconds = minutes.ok && minutes.value ? optional_field(cursor, "seconds") : Optional{true, {}};
    // Errors in minutes or seconds are passed on as a failed zone, so zone.ok answers for all
    // three.
    const Optional zone = minutes.ok && seconds.ok ? optional_field(cursor, "zone") : Optional{false, {}};
    if (!zone.ok || !at_end(cursor) || (minutes.value && minutes.value->empty()) ||
        (seconds.value && seconds.value->empty()) || (zone.value && zone.value->empty()))
        return std::nullopt;
    std::vector<std::string> pieces;
    if (period.value)
        pieces.emplace_back(*period.value);
    // With minutes the numbers simply follow one another; the hour word is added only to a full
    // hour.
    if (minutes.value) {
        pieces.emplace_back(*hours);
        pieces.emplace_back(*minutes.value);
        if (seconds.value)
            pieces.emplace_back(*seconds.value);
    } else {
        // Before "മണി" the number one takes its attributive form, so one o'clock is "ഒരു മണി" and
        // not "ഒന്ന് മണി". Other hours stay as the field has them.
        pieces.push_back(std::string(*hours == "ഒന്ന്" ? std::string_view("ഒരു") : *hours) + " മണി");
    }
    if (zone.value)
        pieces.emplace_back(*zone.value);
    return join_with_spaces(pieces);
}

Text verbalize_measure(const FieldList& fields)
{
    FieldCursor cursor{&fields};
    const Optional features = optional_field(cursor, "morphosyntactic_features");
    if (!features.ok)
        return std::nullopt;
    Text number;
    // Exactly one number is read, a cardinal or else a decimal. If neither is there, or the nested
    // fields are refused, number stays none and the measure fails.
    if (const FieldList* cardinal = next_nested_field(cursor, "cardinal"))
        number = verbalize_cardinal(*cardinal);
    else if (const FieldList* decimal = next_nested_field(cursor, "decimal"))
        number = verbalize_decimal(*decimal);
    if (!number)
        return std::nullopt;
    const auto units = required(cursor, "units");
    if (!units)
        return std::nullopt;
    // The ordering mark is tolerated after the units and is not spoken.
    skip_preserve_order(cursor);
    if (!at_end(cursor))
        return std::nullopt;
    // Here the features are spoken before the number, while money puts them at the end.
    std::string out = features.value ? std::string(*features.value) + " " : std::string();
    return out + *number + " " + std::string(*units);
}

bool known_currency(std::string_view name)
{
    return std::find(known_currency_names.begin(), known_currency_names.end(), name) != known_currency_names.end();
}

Text verbalize_money(const FieldList& fields)
{
    FieldCursor cursor{&fields};
    const auto prefix = minus_prefix(cursor, minus_word);
    if (!prefix)
        return std::nullopt;
    std::optional<std::string_view> major;
    std::optional<std::string_view> integer;
    // The token may have the currency before or after the amount, and speech puts the amount first
    // either way. Only a currency that comes first has to be in the table.
    if ((major = required(cursor, "currency_maj"))) {
        if (!known_currency(*major))
            return std::nullopt;
        integer = required(cursor, "integer_part");
    } else if ((integer = required(cursor, "integer_part"))) {
        major = required(cursor, "currency_maj");
    }
    if (!major || !integer)
        return std::nullopt;
    const Optional fraction = optional_field(cursor, "fractional_part");
    // Each lookup runs only if the one before it succeeded, so features.ok stands for all three.
    const Optional minor = fraction.ok ? optional_field(cursor, "currency_min") : Optional{false, {}};
    const Optional features = minor.ok ? optional_field(cursor, "morphosyntactic_features") : Optional{false, {}};
    if (!features.ok || !at_end(cursor) || (fraction.value && fraction.value->empty()) ||
        (minor.value && minor.value->empty()) || (features.value && features.value->empty()))
        return std::nullopt;
    // More than two decimals come without a minor unit: the amount is read
    // as a decimal number of the major currency.
    if (minor.value && !fraction.value)
        return std::nullopt;
    std::string text;
    const std::string amount(*integer);
    // The order of the cases matters. A fraction without a minor unit is taken first, so a zero
    // amount keeps its "പൂജ്യം" there. With a minor unit a zero amount is dropped together with
    // the major currency: "പൂജ്യം", "അമ്പത്" and "സെന്റ്" give "അമ്പത് സെന്റ്".
    if (fraction.value && !minor.value)
        text = amount + " ദശാംശം " + std::string(*fraction.value) + " " + std::string(*major);
    else if (fraction.value && amount == "പൂജ്യം")
        text = std::string(*fraction.value) + " " + std::string(*minor.value);
    else if (fraction.value)
        text = amount + " " + std::string(*major) + " " + std::string(*fraction.value) + " " +
               std::string(*minor.value);
    else
        text = amount + " " + std::string(*major);
    if (features.value)
        text += " " + std::string(*features.value);
    // The minus goes in front of whichever form was chosen, the minor unit alone included.
    return std::string(*prefix) + text;
}

Text verbalize_telephone(const FieldList& fields)
{
    FieldCursor cursor{&fields};
    const Optional country = optional_field(cursor, "country_code");
    if (!country.ok)
        return std::nullopt;
    auto number = required(cursor, "number_part");
    if (!number || !at_end(cursor))
        return std::nullopt;
    // The tagger ends number_part with a space inside the quotes; left in place, it would end the
    // spoken text.
    if (number->ends_with(' '))
        number->remove_suffix(1);
    std::string out = country.value ? std::string(*country.value) + " " : std::string();
    return out + std::string(*number);
}

Text verbalize_electronic(const FieldList& fields)
{
    FieldCursor cursor{&fields};
    const Optional protocol = optional_field(cursor, "protocol");
    const Optional user = protocol.ok ? optional_field(cursor, "username") : Optional{false, {}};
    if (!user.ok)
        return std::nullopt;
    const auto domain = required(cursor, "domain");
    if (!domain || !at_end(cursor))
        return std::nullopt;
    std::string raw;
    // The protocol field has lost its "://", so the three signs are added here as words. They are
    // Malayalam letters, which the loop below copies unchanged.
    if (protocol.value)
        raw += std::string(*protocol.value) + " കോളൻ സ്ലാഷ് സ്ലാഷ് ";
    // The "@" that was cut out between user and domain comes back as a word.
    if (user.value)
        raw += std::string(*user.value) + " അറ്റ് ";
    raw += *domain;
    std::string spelled;
    // Digit words bring no spaces of their own, so one is put between two digits in a row: "12"
    // gives "ഒന്ന് രണ്ട്".
    bool previous_digit = false;
    for (std::size_t i = 0; i < raw.size();) {
        std::size_t length = 0;
        // raw is read by code point, because the words added above and some digits take several
        // bytes.
        const char32_t c = decode_at(raw, i, length);
        const bool digit = ml_is_digit(c);
        const auto symbol = std::find_if(electronic_symbol_words.begin(), electronic_symbol_words.end(),
                                         [&](const SymbolWord& s) { return s.symbol == c; });
        if (digit) {
            if (previous_digit)
                spelled += ' ';
            spelled += *ml_digit_words(raw.substr(i, length));
        } else if (symbol != electronic_symbol_words.end()) {
            // Spaces on both sides keep the word apart from letters and digits. Two symbols in a
            // row therefore leave two spaces between their words.
            spelled += " " + std::string(symbol->word) + " ";
        } else {
            spelled += raw.substr(i, length);
        }
        previous_digit = digit;
        i += length;
    }
    std::string out;
    for (std::size_t i = 0; i < spelled.size(); ++i) {
        out += spelled[i];
        // Copies the first space of a pair and steps over the second, so "://" in the text comes
        // out with single spaces between its words.
        if (spelled[i] == ' ' && i + 1 < spelled.size() && spelled[i + 1] == ' ')
            ++i;
    }
    return out;
}

Text verbalize_roman(const FieldList& fields)
{
    FieldCursor cursor{&fields};
    // In this class the ordering mark is skipped before the other fields, while in a measure it
    // follows the units.
    skip_preserve_order(cursor);
    // The integer field holds a numeral, not words, so it is looked up; one that is not in the
    // table refuses the token.
    const auto spoken = [](std::string_view numeral) { return ml_table_find(ml_roman_words(), numeral); };
    // The first field decides the form: numeral then noun, noun then numeral, or an ordinal with
    // an optional noun. Speech keeps the order of the token.
    if (const auto integer = next_string_field(cursor, "integer")) {
        const auto noun = next_string_field(cursor, "key_cardinal");
        const auto words = spoken(*integer);
        if (!noun || !words || !at_end(cursor))
            return std::nullopt;
        return std::string(*words) + " " + std::string(*noun);
    }
    if (const auto noun = next_string_field(cursor, "key_cardinal")) {
        const auto integer = next_string_field(cursor, "integer");
        const auto words = integer ? spoken(*integer) : std::nullopt;
        if (!words || !at_end(cursor))
            return std::nullopt;
        return std::string(*noun) + " " + std::string(*words);
    }
    const auto ordinal = next_string_field(cursor, "default_ordinal");
    if (!ordinal)
        return std::nullopt;
    // The ordinal is in words already and needs no lookup.
    const Optional noun = optional_field(cursor, "key_cardinal");
    if (!noun.ok || !at_end(cursor))
        return std::nullopt;
    return std::string(*ordinal) + (noun.value ? " " + std::string(*noun.value) : std::string());
}

// Takes no sign: a field besides the integer makes the token fail.
Text verbalize_ordinal(const FieldList& fields)
{
    FieldCursor cursor{&fields};
    const auto integer = required(cursor, "integer");
    if (!integer || !at_end(cursor))
        return std::nullopt;
    return std::string(*integer);
}

using ListVerbalizer = Text (*)(const FieldList&);
// The names must match the class names the taggers write, such as telephone and electronic. A new
// verbaliser needs an entry here and a larger array size.
constexpr std::array<TokenClass<ListVerbalizer>, 11> class_verbalizers{{{"cardinal", verbalize_cardinal},
                                                             {"decimal", verbalize_decimal},
                                                             {"fraction", verbalize_fraction},
                                                             {"date", verbalize_date},
                                                             {"time", verbalize_time},
                                                             {"measure", verbalize_measure},
                                                             {"money", verbalize_money},
                                                             {"telephone", verbalize_telephone},
                                                             {"electronic", verbalize_electronic},
                                                             {"roman", verbalize_roman},
                                                             {"ordinal", verbalize_ordinal}}};

} // namespace

std::optional<std::string> ml_verbalize_fields(const FieldList& fields)
{
    if (auto word = verbalize_plain_word(fields))
        return word;
    // An empty name is spoken as nothing, which is a success; none would mean that the token could
    // not be spoken.
    if (fields.size() == 1 && fields[0].key == "name" && fields[0].kind == TokenField::Kind::empty)
        return std::string();
    if (fields.size() != 1)
        return std::nullopt;
    const TokenField& field = fields[0];
    if (field.kind == TokenField::Kind::nested) {
        const Text spoken = verbalize_token_class(fields, class_verbalizers);
        // No-break spaces are replaced after the class verbaliser has finished, so its
        // comparisons, such as the one with the currency names, see the fields as written.
        return spoken ? std::optional(nbsp_to_space(*spoken)) : std::nullopt;
    }
    // A name must have some text and no double quote; otherwise the token is refused below.
    if (field.key == "name" && field.kind == TokenField::Kind::text && !field.value.empty() &&
        field.value.find('"') == std::string::npos)
        return nbsp_to_space(field.value);
    return std::nullopt;
}

} // namespace tavro::normaliser::ml
