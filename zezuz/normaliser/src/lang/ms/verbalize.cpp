/*
 * Turns tagged tokens into spoken Malay text. A sentence is handed on with a shortcut for simple
 * words and cardinals and with ms_verbalize_token for the general case, which picks a function by
 * the token's class name. Those functions move one FieldCursor forward through the token's fields,
 * so the order in which they ask for fields is the order they accept. A missing required field, a
 * bad value or a field left over at the end gives nullopt instead of partial text. Measures reuse
 * the number classes for their nested number, and electronic tokens are spelled out from raw
 * characters.
 */
#include "lang/ms/verbalize.h"

#include "lang/common/direct_first_sentence.h"
#include "lang/common/span_matcher.h"
#include "lang/ms/tables.h"
#include "permute.h"
#include "tag/fields.h"
#include "text/ascii_chars.h"
#include "text/utf8.h"
#include "lang/common/spaces.h"

#include <algorithm>
#include <array>

namespace tavro::normaliser::ms {
namespace {

constexpr std::array<std::string_view, 10> digit_words{"kosong", "satu", "dua",   "tiga",  "empat",
                                                        "lima",   "enam", "tujuh", "lapan", "sembilan"};

// Fractions with a wording of their own, keyed by the spoken denominator. Denominators without a
// row, and rows whose other is empty, fall back to "numerator per denominator".
struct FractionWord {
    std::string_view denominator;
    std::string_view one;   // numerator "satu"
    std::string_view other; // any other numerator: after it, or empty
};
constexpr std::array<FractionWord, 7> fraction_words{{{"dua", "setengah", ""},
                                                      {"tiga", "sepertiga", "pertiga"},
                                                      {"empat", "seperempat", "perempat"},
                                                      {"lapan", "seperlapan", "perlapan"},
                                                      {"sepuluh", "sepersepuluh", ""},
                                                      {"seratus", "seperseratus", ""},
                                                      {"seribu", "seperseribu", ""}}};

// Gives the words with a trailing space, so the caller can append the number directly. "true"
// stands for a minus and the listed words of approximation are spoken as they are; any other value
// gives nullopt, which fails the whole number.
std::optional<std::string> sign_words(std::string_view value)
{
    if (value == "true")
        return std::string("negatif ");
    for (std::string_view word : {"tambah", "sekitar", "kira-kira", "lebih kurang", "kurang lebih"})
        if (value == word)
            return std::string(value) + " ";
    return std::nullopt;
}

// Both arguments are already words. "satu" over "dua" gives "setengah" and "satu" over "lima"
// gives "satu per lima"; "tiga" over "empat" gives "tiga perempat", while "tiga" over "dua" finds
// an empty other and gives "tiga per dua".
std::string fraction_text(std::string_view numerator, std::string_view denominator)
{
    const auto row = std::find_if(fraction_words.begin(), fraction_words.end(),
                                  [&](const FractionWord& w) { return w.denominator == denominator; });
    if (numerator == "satu") {
        if (row != fraction_words.end())
            return std::string(row->one);
        return "satu per " + std::string(denominator);
    }
    if (row != fraction_words.end() && !row->other.empty())
        return std::string(numerator) + " " + std::string(row->other);
    return std::string(numerator) + " per " + std::string(denominator);
}

// Reads an optional field; a present field with a bad value fails.
bool optional_field(FieldCursor& cursor, std::string_view key, std::optional<std::string_view>& value)
{
    const OptionalFieldValue field = next_optional_string_field(cursor, key);
    if (field.outcome == OptionalField::error)
        return false;
    if (field.outcome == OptionalField::present)
        value = field.value;
    // An absent field is a success too and leaves value as it was, so callers tell the two cases
    // apart by whether the optional is filled.
    return true;
}

// Appends the separator and the value of an optional field when it is
// there; false for a present field with a bad value.
bool append_optional(FieldCursor& cursor, std::string_view key, std::string_view separator, std::string& out)
{
    std::optional<std::string_view> value;
    if (!optional_field(cursor, key, value))
        return false;
    if (value)
        out += std::string(separator) + std::string(*value);
    return true;
}

// Reads the fields of one number class and leaves the cursor after the last one it took; the check
// that nothing remains is made in ms_verbalize_number_class. Ordinals are handled before the sign
// is read, so they take none.
std::optional<std::string> number_class_body(std::string_view class_name, FieldCursor& cursor)
{
    if (class_name == "ordinal") {
        const auto integer = next_string_field(cursor, "integer");
        if (!integer)
            return std::nullopt;
        // "satu" has the irregular form "pertama"; other numbers take the prefix without a space,
        // so "lima" becomes "kelima".
        return *integer == "satu" ? std::string("pertama") : "ke" + std::string(*integer);
    }
    std::string out;
    std::optional<std::string_view> sign;
    if (!optional_field(cursor, "negative", sign))
        return std::nullopt;
    if (sign) {
        const auto words = sign_words(*sign);
        if (!words)
            return std::nullopt;
        out = *words;
    }
    if (class_name == "cardinal") {
        const auto integer = next_string_field(cursor, "integer");
        if (!integer)
            return std::nullopt;
        return out + std::string(*integer);
    }
    if (class_name == "decimal") {
        const auto integer = next_string_field(cursor, "integer_part");
        if (!integer)
            return std::nullopt;
        out += *integer;
        const std::size_t before_fraction = out.size();
        if (!append_optional(cursor, "fractional_part", " perpuluhan ", out))
            return std::nullopt;
        // The separator makes out grow whenever fractional_part is present, so an unchanged size
        // means it was absent, and only then is point_part tried. "tiga" with "lima" reads "tiga
        // perpuluhan lima" from the first field and "tiga titik lima" from the second.
        if (out.size() == before_fraction && !append_optional(cursor, "point_part", " titik ", out))
            return std::nullopt;
        if (!append_optional(cursor, "quantity", " ", out))
            return std::nullopt;
        // Callers refuse a token with fields left over, so a trailing preserve_order field has to
        // be passed here before returning.
        skip_preserve_order(cursor);
        return out;
    }
    if (class_name == "fraction") {
        std::optional<std::string_view> integer;
        if (!optional_field(cursor, "integer_part", integer))
            return std::nullopt;
        if (integer) {
            out += *integer;
            // The test avoids a double space when the integer already ends with one. Integer "dua"
            // with "satu" over "dua" gives "dua setengah".
            if (!out.ends_with(' '))
                out += ' ';
        }
        const auto numerator = next_string_field(cursor, "numerator");
        // The denominator is read only after a numerator was found, so the one test below covers
        // both being missing.
        const auto denominator = numerator ? next_string_field(cursor, "denominator") : std::nullopt;
        if (!denominator)
            return std::nullopt;
        out += fraction_text(*numerator, *denominator);
        skip_preserve_order(cursor);
        return out;
    }
    return std::nullopt;
}

std::optional<std::string> verbalize_time(FieldCursor& cursor)
{
    std::optional<std::string_view> prefix, minutes, seconds, zone;
    if (!optional_field(cursor, "prefix", prefix))
        return std::nullopt;
    const auto hours = next_string_field(cursor, "hours");
    // The || chain runs left to right and stops at the first failure, which keeps the cursor
    // reading minutes, seconds and zone in that order.
    if (!hours || !optional_field(cursor, "minutes", minutes) || !optional_field(cursor, "seconds", seconds) ||
        !optional_field(cursor, "zone", zone))
        return std::nullopt;
    // Without a prefix the time opens with "pukul": hours "tiga" and minutes "lima belas" give
    // "pukul tiga lima belas minit".
    std::string out = std::string(prefix.value_or("pukul")) + " " + std::string(*hours);
    if (minutes)
        out += " " + std::string(*minutes) + " minit";
    if (seconds)
        out += " " + std::string(*seconds) + " saat";
    if (zone)
        out += " " + std::string(*zone);
    skip_preserve_order(cursor);
    return out;
}

// Accepts two shapes. With a day, the month is required and the year optional; without a day, the
// year is required and the month optional, so a month alone is refused.
std::optional<std::string> verbalize_date(FieldCursor& cursor)
{
    std::optional<std::string_view> day, month, year;
    if (!optional_field(cursor, "day", day))
        return std::nullopt;
    if (day) {
        month = next_string_field(cursor, "month");
        if (!month || !optional_field(cursor, "year", year))
            return std::nullopt;
        return std::string(*day) + " " + std::string(*month) + (year ? " " + std::string(*year) : std::string());
    }
    if (!optional_field(cursor, "month", month))
        return std::nullopt;
    year = next_string_field(cursor, "year");
    if (!year)
        return std::nullopt;
    return month ? std::string(*month) + " " + std::string(*year) : std::string(*year);
}

// The field order selects one of three shapes: whole amount, major currency and optional minor
// part; whole amount with decimals or a quantity before the currency; or minor currency alone. The
// first gives "lima ringgit dua puluh sen", the second "lima perpuluhan dua juta ringgit", the
// third "dua puluh sen".
std::optional<std::string> verbalize_money(FieldCursor& cursor)
{
    std::string out;
    std::optional<std::string_view> sign, integer, fraction;
    if (!optional_field(cursor, "negative", sign) || !optional_field(cursor, "integer_part", integer))
        return std::nullopt;
    // The sign is spoken as it stands, without going through sign_words, so the field has to hold
    // words already.
    if (sign)
        out = std::string(*sign) + " ";
    if (integer) {
        out += *integer;
        // Tries the currency directly after the integer. The else branch depends on a failed read
        // leaving the cursor in place, because it goes on from the same field.
        if (const auto major = next_string_field(cursor, "currency_maj")) {
            out += " " + std::string(*major);
            if (!optional_field(cursor, "fractional_part", fraction))
                return std::nullopt;
            // A fractional part after the major currency must be followed by the minor currency;
            // without it the token is refused, not spoken with a bare number.
            if (fraction) {
                const auto minor = next_string_field(cursor, "currency_min");
                if (!minor)
                    return std::nullopt;
                out += " " + std::string(*fraction) + " " + std::string(*minor);
            }
        } else {
            if (!append_optional(cursor, "fractional_part", " perpuluhan ", out) ||
                !append_optional(cursor, "quantity", " ", out))
                return std::nullopt;
            const auto after = next_string_field(cursor, "currency_maj");
            if (!after)
                return std::nullopt;
            out += " " + std::string(*after);
        }
    } else {
        const auto cents = next_string_field(cursor, "fractional_part");
        const auto minor = cents ? next_string_field(cursor, "currency_min") : std::nullopt;
        if (!minor)
            return std::nullopt;
        out += std::string(*cents) + " " + std::string(*minor);
    }
    // Read last for all three shapes, so its value follows the complete amount.
    if (!append_optional(cursor, "morphosyntactic_features", " ", out))
        return std::nullopt;
    return out;
}

std::optional<std::string> verbalize_telephone_fields(FieldCursor& cursor)
{
    std::optional<std::string_view> country;
    if (!optional_field(cursor, "country_code", country))
        return std::nullopt;
    std::string out(country.value_or(""));
    // An absent and an empty country code are treated alike: neither leaves a space in front of
    // the number.
    if (!out.empty())
        out += ' ';
    const auto number = next_string_field(cursor, "number_part");
    if (!number)
        return std::nullopt;
    skip_preserve_order(cursor);
    return out + std::string(*number);
}

std::optional<std::string> verbalize_electronic(FieldCursor& cursor)
{
    std::optional<std::string_view> protocol, user;
    if (!optional_field(cursor, "protocol", protocol) || !optional_field(cursor, "username", user))
        return std::nullopt;
    // A protocol belongs to a web address and a user name to an e-mail address, so a token with
    // both is refused. This also lets the user branch below assign out without losing a spoken
    // protocol.
    if (protocol && user)
        return std::nullopt;
    const auto domain = next_string_field(cursor, "domain");
    if (!domain)
        return std::nullopt;
    std::string out;
    if (protocol)
        out = ms_speak_electronic_part(*protocol, ElectronicPart::protocol) + " ";
    if (user)
        out = ms_speak_electronic_part(*user, ElectronicPart::user) + " et ";
    out += ms_speak_electronic_part(*domain, ElectronicPart::domain);
    skip_preserve_order(cursor);
    return out;
}

// The first field is a nested number and its key names the class, so the key is looked at before
// the cursor moves. The nested fields are read with a cursor of their own and must be used up as
// well. A cardinal "lima" with units "kilometer" gives "lima kilometer".
std::optional<std::string> verbalize_measure(FieldCursor& cursor)
{
    const FieldList& fields = *cursor.fields;
    if (cursor.index >= fields.size())
        return std::nullopt;
    const std::string& number_class = fields[cursor.index].key;
    if (number_class != "decimal" && number_class != "cardinal" && number_class != "fraction")
        return std::nullopt;
    const FieldList* number = next_nested_field(cursor, number_class);
    if (number == nullptr)
        return std::nullopt;
    const auto words = ms_verbalize_number_class(number_class, *number);
    const auto units = words ? next_string_field(cursor, "units") : std::nullopt;
    if (!units)
        return std::nullopt;
    skip_preserve_order(cursor);
    return *words + " " + std::string(*units);
}

std::optional<std::string> verbalize_class(const TokenField& token)
{
    if (token.kind != TokenField::Kind::nested)
        return std::nullopt;
    const std::string& name = token.key;
    // Number classes make their own check for leftover fields and return here, ahead of the shared
    // check and the nbsp_to_space step below.
    if (name == "cardinal" || name == "ordinal" || name == "decimal" || name == "fraction")
        return ms_verbalize_number_class(name, token.children);
    FieldCursor cursor{&token.children};
    std::optional<std::string> out;
    if (name == "measure")
        out = verbalize_measure(cursor);
    else if (name == "time")
        out = verbalize_time(cursor);
    else if (name == "date")
        out = verbalize_date(cursor);
    else if (name == "money")
        out = verbalize_money(cursor);
    else if (name == "telephone")
        out = verbalize_telephone_fields(cursor);
    else if (name == "electronic")
        out = verbalize_electronic(cursor);
    // An unknown class name leaves out empty and is refused here, as is a token whose function
    // stopped before its last field.
    if (!out || cursor.index != token.children.size())
        return std::nullopt;
    return nbsp_to_space(*out);
}

// The longest domain ending at the start of the text that is followed by
// the end, ".", "/" or ":".
const TsvRow* domain_ending_at(std::string_view text)
{
    const TsvRow* found = nullptr;
    for (const TsvRow& row : ms_domain_endings().rows()) {
        const std::string& written = row.front();
        if (!text.starts_with(written))
            continue;
        const std::string_view after = text.substr(written.size());
        // The ending must stop at a boundary, so ".co" is not taken from the front of
        // ".community".
        if (!after.empty() && after.front() != '.' && after.front() != '/' && after.front() != ':')
            continue;
        // Table order does not decide between matches. With ".com" and ".com.my" in the table, the
        // text ".com.my/a" passes the boundary test for both and the longer one is kept.
        if (found == nullptr || written.size() > found->front().size())
            found = &row;
    }
    return found;
}

} // namespace

// Serves top-level number tokens and the number inside a measure. A field that the class did not
// read makes the result nullopt, so unexpected content is never dropped silently.
std::optional<std::string> ms_verbalize_number_class(std::string_view class_name, const FieldList& fields)
{
    FieldCursor cursor{&fields};
    auto out = number_class_body(class_name, cursor);
    if (!out || cursor.index != fields.size())
        return std::nullopt;
    return out;
}

// Walks the text from left to right and collects words that are joined with spaces at the end.
// Letters in a row form one word in a user name or domain but are spelled singly in a protocol,
// and digits are spoken one by one: user "ali7" gives "ali tujuh", protocol "www" gives "w w w".
std::string ms_speak_electronic_part(std::string_view text, ElectronicPart part)
{
    std::vector<std::string> words;
    bool joinable = false; // the last word is a run of letters
    std::size_t at = 0;
    while (at < text.size()) {
        // Tested before the letter case and at each position, since the letters of an ending would
        // otherwise be collected as an ordinary word.
        if (part == ElectronicPart::domain)
            if (const TsvRow* ending = domain_ending_at(text.substr(at))) {
                words.push_back(ending->back());
                at += ending->front().size();
                joinable = false;
                continue;
            }
        const char c = text[at];
        if (is_ascii_letter(c)) {
            if (joinable && part != ElectronicPart::protocol)
                words.back() += c;
            else
                words.emplace_back(1, c);
            joinable = true;
            ++at;
            continue;
        }
        joinable = false;
        if (c >= '0' && c <= '9') {
            words.emplace_back(digit_words[static_cast<unsigned>(c - '0')]);
            ++at;
            continue;
        }
        std::size_t width = 1;
        decode_at(text, at, width);
        // Takes the whole UTF-8 character, so that a multi-byte symbol can match its table row.
        // The minimum of one byte keeps the loop moving even if the decoder reports a width of 0.
        const std::string_view character = text.substr(at, std::max<std::size_t>(width, 1));
        const auto spoken = ms_symbols().find(character);
        // A character without a row in the symbol table is kept as it is.
        words.emplace_back(spoken ? *spoken : character);
        at += character.size();
    }
    return join_with_spaces(words);
}

// The plain-word form is tried on the whole field list first; after that, a token must consist of
// exactly one class field.
std::optional<std::string> ms_verbalize_token(const FieldList& fields)
{
    if (!std::all_of(fields.begin(), fields.end(), field_has_value))
        return std::nullopt;
    if (auto plain = verbalize_plain_word(fields))
        return plain;
    if (fields.size() != 1)
        return std::nullopt;
    return verbalize_class(fields.front());
}

std::optional<std::string> ms_verbalize_sentence(const Language&, const TokenItems& items)
{
    // Covers tokens whose spoken form is just a stored value, which spares them the cursor work.
    // The result has to equal that of ms_verbalize_token; for a cardinal with nothing but an
    // integer it does, since number_class_body would return the same text. Names with a space and
    // integers with a quote mark are left to the general path.
    const auto direct = [](const TokenField& field) -> std::optional<std::string> {
        if (field.key == field_key::name && field.kind == TokenField::Kind::text &&
            field.value.find(' ') == std::string::npos)
            return field.value;
        // Exactly one child is required because a sign is a separate field: a cardinal with
        // "negative" and "integer" has two and needs sign_words.
        if (field.key == "cardinal" && field.kind == TokenField::Kind::nested && field.children.size() == 1 &&
            field.children[0].key == field_key::integer && field.children[0].kind == TokenField::Kind::text &&
            field.children[0].value.find('"') == std::string::npos)
            return field.children[0].value;
        return std::nullopt;
    };
    return verbalize_sentence_direct_first(items, direct, ms_verbalize_token);
}

} // namespace tavro::normaliser::ms
