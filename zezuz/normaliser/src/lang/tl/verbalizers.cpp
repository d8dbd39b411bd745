/*
 * Turns token fields that already hold Tagalog words into one spoken string. tl_verbalize_sentence
 * gives tl_verbalize_token to the shared item walker; that tries a plain word first, then passes a
 * lone nested field to tl_verbalize_class, which picks a reader by the field's key. The reader
 * moves a FieldCursor forward and appends to a string held by tl_verbalize_class, so the order of
 * its reads is the order of fields it accepts. A reader that returns false may leave half a phrase
 * behind, and that string is dropped. Fields left unread also fail the token.
 */
#include "lang/tl/verbalizers.h"

#include "lang/common/span_matcher.h"
#include "lang/common/token_items_sentence.h"
#include "lang/tl/graph_utils.h"
#include "lang/tl/tables.h"
#include "permute.h"
#include "tag/fields.h"
#include "tag/token_text.h"
#include "text/utf8.h"

namespace tavro::normaliser::tl {
namespace {

using Text = std::optional<std::string>;

// Looks at the next field without moving the cursor and is false at the end of the list, so a
// reader can choose a form before it consumes anything.
bool next_is(const FieldCursor& cursor, std::string_view key)
{
    return cursor.index < cursor.fields->size() && (*cursor.fields)[cursor.index].key == key;
}

// "minus ", "plus-minus ", "humigit-kumulang " or nothing.
std::optional<std::string> sign_prefix(FieldCursor& cursor)
{
    // A missing sign field gives an empty string, which counts as success. nullopt is kept for a
    // sign that cannot be spoken, so callers must test the optional and not whether the text is
    // empty.
    if (!next_is(cursor, field_key::negative))
        return std::string();
    const auto value = next_string_field(cursor, field_key::negative);
    if (!value)
        return std::nullopt;
    if (*value == "true")
        return std::string("minus ");
    if (*value == "plus-minus" || *value == "humigit-kumulang")
        return std::string(*value) + " ";
    // An unknown sign value fails the whole token, since speaking the number without it would
    // change its meaning.
    return std::nullopt;
}

bool append_with_linker(std::string& out, std::string_view word)
{
    // The linker is put on the end of out, not on word itself, so with an empty word it would
    // attach to whatever was written earlier.
    if (word.empty())
        return false;
    out += word;
    return tl_append_linker(out);
}

bool cardinal(FieldCursor& cursor, std::string& out)
{
    const auto sign = sign_prefix(cursor);
    const auto integer = next_string_field(cursor, field_key::integer);
    if (!sign || !integer)
        return false;
    out += *sign;
    out += *integer;
    return true;
}

bool decimal(FieldCursor& cursor, std::string& out)
{
    // One flag is passed to both optional reads, so an absent field and a failed read stay apart:
    // the first leaves an empty optional, the second ends the reading at the test below.
    bool failed = false;
    const auto sign = sign_prefix(cursor);
    const auto integer = next_string_field(cursor, "integer_part");
    if (!sign || !integer)
        return false;
    const auto fraction = next_optional_field(cursor, "fractional_part", failed);
    const auto quantity = next_optional_field(cursor, "quantity", failed);
    if (failed)
        return false;
    out += *sign;
    if (!fraction) {
        if (!quantity) {
            out += *integer;
            return true;
        }
        // The linker belongs on the number word just before the quantity. For "dalawa" and
        // "milyon" that is the integer; with a fraction "lima" the text is "dalawa tuldok lima",
        // the linker, then " milyon". Without a quantity no linker is added.
        if (!append_with_linker(out, *integer))
            return false;
        out += ' ';
        out += *quantity;
        return true;
    }
    out += *integer;
    out += " tuldok ";
    if (!quantity) {
        out += *fraction;
        return true;
    }
    if (!append_with_linker(out, *fraction))
        return false;
    out += ' ';
    out += *quantity;
    return true;
}

bool fraction(FieldCursor& cursor, std::string& out)
{
    const auto sign = sign_prefix(cursor);
    if (!sign)
        return false;
    out += *sign;
    // A whole part is optional and joined with "at": "isa", "tatlo" and "walo" give "isa at tatlo
    // sa walo" when the table has no word for the pair.
    if (next_is(cursor, "integer_part")) {
        const auto whole = next_string_field(cursor, "integer_part");
        if (!whole)
            return false;
        out += *whole;
        out += " at ";
    }
    const auto numerator = next_string_field(cursor, "numerator");
    const auto denominator = next_string_field(cursor, "denominator");
    if (!numerator || !denominator)
        return false;
    // An empty view means there is no single word for this numerator and denominator, and the
    // general "sa" form below is used.
    const std::string_view word = tl_fraction_word(*numerator, *denominator);
    if (!word.empty()) {
        out += word;
        return true;
    }
    out += *numerator;
    out += " sa ";
    out += *denominator;
    return true;
}

bool ordinal(FieldCursor& cursor, std::string& out)
{
    const auto value = next_string_field(cursor, field_key::integer);
    if (!value)
        return false;
    // The first three ordinals are irregular and are matched on the cardinal's exact words, so
    // only a bare "isa" becomes "una". Other values just take the prefix: "apat" gives "ikaapat".
    if (*value == "isa")
        out += "una";
    else if (*value == "dalawa")
        out += "ikalawa";
    else if (*value == "tatlo")
        out += "ikatlo";
    else
        out += "ika" + std::string(*value);
    return true;
}

bool money(FieldCursor& cursor, std::string& out)
{
    bool failed = false;
    // The field's text is spoken as it stands and does not go through sign_prefix, so here it must
    // already be the spoken word.
    if (next_is(cursor, field_key::negative)) {
        const auto sign = next_string_field(cursor, field_key::negative);
        if (!sign)
            return false;
        out += *sign;
        out += ' ';
    }
    // Without a whole part the amount is in minor units alone, and both the fraction and the minor
    // currency name are then required.
    if (!next_is(cursor, "integer_part")) {
        const auto fraction = next_string_field(cursor, "fractional_part");
        const auto minor = fraction ? next_string_field(cursor, "currency_min") : std::nullopt;
        if (!fraction || !minor || !append_with_linker(out, *fraction))
            return false;
        out += ' ';
        out += *minor;
    } else {
        const auto integer = next_string_field(cursor, "integer_part");
        auto fraction = next_optional_field(cursor, "fractional_part", failed);
        const auto quantity = next_optional_field(cursor, "quantity", failed);
        if (!integer)
            return false;
        // With a quantity the fraction is part of the number, as in "isa tuldok lima milyon", and
        // is spoken before the currency. The quantity takes a linker too, because the currency
        // name follows it.
        if (fraction && quantity) {
            out += *integer;
            out += " tuldok ";
            if (!append_with_linker(out, *fraction))
                return false;
            out += ' ';
            if (!append_with_linker(out, *quantity))
                return false;
        } else if (quantity) {
            if (!append_with_linker(out, *integer))
                return false;
            out += ' ';
            if (!append_with_linker(out, *quantity))
                return false;
        } else if (!append_with_linker(out, *integer)) {
            return false;
        }
        // The fraction may stand before or after the major currency, and the major currency before
        // or after the minor one. Reading major, fraction, minor and then major again accepts
        // these orders with a cursor that only moves forward; the second tries run only for values
        // still absent.
        auto major = next_optional_field(cursor, "currency_maj", failed);
        if (!fraction)
            fraction = next_optional_field(cursor, "fractional_part", failed);
        const auto minor = next_optional_field(cursor, "currency_min", failed);
        if (!major)
            major = next_optional_field(cursor, "currency_maj", failed);
        // The optional reads above share this flag, so it is tested once after the last of them
        // and before the currency is written.
        if (failed)
            return false;
        if (major) {
            out += ' ';
            out += *major;
        }
        // Without a quantity the fraction counts minor units, so it needs their name: "dalawa" and
        // "lima" give the whole amount with its currency, " at ", then "lima" with a linker and
        // the minor name.
        if (fraction && !quantity) {
            if (!minor)
                return false;
            out += " at ";
            if (!append_with_linker(out, *fraction))
                return false;
            out += ' ';
            out += *minor;
        }
    }
    // Read last and spoken after the whole amount, whichever of the forms above was taken.
    const auto features = next_optional_field(cursor, "morphosyntactic_features", failed);
    if (failed)
        return false;
    if (features) {
        out += ' ';
        out += *features;
    }
    return true;
}

bool measure(FieldCursor& cursor, std::string& out)
{
    if (cursor.index >= cursor.fields->size())
        return false;
    const TokenField& number = (*cursor.fields)[cursor.index];
    // The number must be a nested field of one of these three classes; tl_verbalize_class knows
    // others, such as date, that cannot be measured in units.
    if (number.kind != TokenField::Kind::nested ||
        (number.key != "cardinal" && number.key != "decimal" && number.key != "fraction"))
        return false;
    // The nested field is stepped over by hand, since its children are read through a separate
    // cursor. Without this step the read of "units" would still face the number.
    ++cursor.index;
    // The children go through the same checks as a token of their own, so an unread field inside
    // the number fails the measure too.
    auto spoken = tl_verbalize_class(number.key, number.children);
    const auto units = spoken ? next_string_field(cursor, "units") : std::nullopt;
    if (!units || !tl_append_linker(*spoken))
        return false;
    out += *spoken;
    out += ' ';
    out += *units;
    return true;
}

bool date(FieldCursor& cursor, std::string& out)
{
    bool failed = false;
    // The first field decides the form: a day needs a month and may have a year, a month needs a
    // year, and otherwise a year must stand alone. A lone month is therefore refused.
    if (next_is(cursor, field_key::day)) {
        const auto day = next_string_field(cursor, field_key::day);
        const auto month = day ? next_string_field(cursor, field_key::month) : std::nullopt;
        if (!month)
            return false;
        out += *day;
        out += " ng ";
        out += *month;
        const auto year = next_optional_field(cursor, field_key::year, failed);
        if (year) {
            out += ' ';
            out += *year;
        }
        // The day and month are already in out when a failed year read is noticed here; the caller
        // discards them on false.
        return !failed;
    }
    if (next_is(cursor, field_key::month)) {
        const auto month = next_string_field(cursor, field_key::month);
        const auto year = month ? next_string_field(cursor, field_key::year) : std::nullopt;
        if (!year)
            return false;
        out += *month;
        out += ' ';
        out += *year;
        return true;
    }
    const auto year = next_string_field(cursor, field_key::year);
    if (!year)
        return false;
    out += *year;
    return true;
}

bool time(FieldCursor& cursor, std::string& out)
{
    bool failed = false;
    // A range is already a full phrase, so it is spoken without the "ika-" prefix and no other
    // time field is read after it.
    if (next_is(cursor, "range")) {
        const auto range = next_string_field(cursor, "range");
        if (!range)
            return false;
        out += *range;
        return true;
    }
    const auto hours = next_string_field(cursor, "hours");
    if (!hours)
        return false;
    out += "ika-";
    out += *hours;
    // Minutes come before seconds, and either may be missing. The unit words carry their own
    // leading space, because the linker must sit directly on the number before them: "ika-tatlo at
    // lima", the linker, then " minuto".
    for (const auto& [key, word] : {std::pair{"minutes", " minuto"}, std::pair{"seconds", " segundo"}}) {
        const auto value = next_optional_field(cursor, key, failed);
        if (!value)
            continue;
        out += " at ";
        if (!append_with_linker(out, *value))
            return false;
        out += word;
    }
    for (const std::string_view key : {"suffix", "zone"})
        if (const auto value = next_optional_field(cursor, key, failed)) {
            out += ' ';
            out += *value;
        }
    return !failed;
}

bool telephone(FieldCursor& cursor, std::string& out)
{
    bool failed = false;
    if (const auto country = next_optional_field(cursor, field_key::country_code, failed)) {
        out += *country;
        out += ' ';
    }
    const auto number = next_string_field(cursor, field_key::number_part);
    if (failed || !number)
        return false;
    out += *number;
    return true;
}

bool electronic(FieldCursor& cursor, std::string& out)
{
    bool failed = false;
    // A user name makes this an address, which must also have a domain; no protocol is read in
    // that form.
    if (next_is(cursor, field_key::username)) {
        const auto user = next_string_field(cursor, field_key::username);
        const auto domain = user ? next_string_field(cursor, field_key::domain) : std::nullopt;
        if (!domain)
            return false;
        // The user name is spoken with domain off, so text in it that looks like a domain ending
        // is still said sign by sign.
        out += tl_say_address_part(*user, false, false);
        out += " at ";
        out += tl_say_address_part(*domain, true, false);
        return true;
    }
    if (const auto protocol = next_optional_field(cursor, field_key::protocol, failed)) {
        out += tl_say_address_part(*protocol, false, true);
        out += ' ';
    }
    const auto domain = next_string_field(cursor, field_key::domain);
    if (failed || !domain)
        return false;
    out += tl_say_address_part(*domain, true, false);
    return true;
}

// The longest domain ending at byte i that reaches the end or ".", "/", ":".
const std::pair<std::string, std::string>* domain_ending_at(std::string_view text, std::size_t i)
{
    // Points into the table behind tl_domain_endings, so that table must outlive the call. It
    // stays null when no ending fits.
    const std::pair<std::string, std::string>* best = nullptr;
    for (const auto& row : tl_domain_endings()) {
        const std::string_view rest = text.substr(i);
        if (!rest.starts_with(row.first))
            continue;
        // The ending must stop at a boundary: a row ".com" fits "a.com/b" but not "a.company",
        // where "p" follows.
        const std::size_t after = i + row.first.size();
        if (after != text.size() && text[after] != '.' && text[after] != '/' && text[after] != ':')
            continue;
        // Rows may share a beginning, so the longest match wins whatever the order of the table:
        // with rows ".com" and ".com.ph", the text ".com.ph" takes the second.
        if (!best || row.first.size() > best->first.size())
            best = &row;
    }
    return best;
}

std::string joined_by_single_spaces(std::string_view text)
{
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t start = text.find_first_not_of(" \t\n\r", i);
        if (start == std::string_view::npos)
            break;
        // No further blank gives npos, which the minimum turns into the end of the text so the
        // last word is kept.
        const std::size_t end = std::min(text.find_first_of(" \t\n\r", start), text.size());
        if (!out.empty())
            out += ' ';
        out += text.substr(start, end - start);
        i = end;
    }
    return out;
}

} // namespace

std::string tl_say_address_part(std::string_view text, bool domain, bool protocol)
{
    std::string spoken;
    std::size_t i = 0;
    while (i < text.size()) {
        // Endings are tried before single characters, or their first sign would be spoken alone. A
        // row must not be empty, since i moves on by its length and the loop would otherwise stand
        // still.
        if (domain)
            if (const auto* ending = domain_ending_at(text, i)) {
                spoken += ' ' + ending->second + ' ';
                i += ending->first.size();
                continue;
            }
        std::size_t length = 1;
        // Takes a whole UTF-8 character, so a symbol of several bytes can be found in the table
        // and a letter is never split by a space.
        while (i + length < text.size() && is_continuation_byte(text[i + length]))
            ++length;
        const std::string character(text.substr(i, length));
        i += length;
        const auto symbol = tl_address_symbols().find(character);
        if (symbol != tl_address_symbols().end()) {
            // Symbols and digits are padded on both sides without looking at their neighbours; the
            // doubled or outer spaces this leaves are removed at the end.
            spoken += ' ' + symbol->second + ' ';
        } else if (character.size() == 1 && character[0] >= '0' && character[0] <= '9') {
            spoken += ' ' + *tl_say_digits(character) + ' ';
        } else {
            // Plain letters stay joined, so "juan" remains a word, while a protocol "http" becomes
            // "h t t p".
            spoken += character;
            if (protocol)
                spoken += ' ';
        }
    }
    return joined_by_single_spaces(spoken);
}

std::optional<std::string> tl_verbalize_class(std::string_view name, const FieldList& fields)
{
    using Reader = bool (*)(FieldCursor&, std::string&);
    // Names are compared exactly, and a class without a row here yields nullopt. A new class needs
    // its reader in this table, and also in the check in measure if it may carry units.
    static const std::pair<std::string_view, Reader> readers[] = {
        {"cardinal", cardinal}, {"decimal", decimal}, {"fraction", fraction},   {"ordinal", ordinal},
        {"money", money},       {"measure", measure}, {"date", date},           {"time", time},
        {"telephone", telephone}, {"electronic", electronic},
    };
    for (const auto& [key, reader] : readers) {
        if (key != name)
            continue;
        FieldCursor cursor{&fields};
        std::string out;
        if (!reader(cursor, out))
            return std::nullopt;
        // The preserve_order marker is accepted only after the reader's own fields; it adds
        // nothing to the speech but must be stepped over to pass the check below.
        if (next_is(cursor, field_key::preserve_order) &&
            (*cursor.fields)[cursor.index].kind == TokenField::Kind::preserve_order)
            ++cursor.index;
        // A field the reader did not take means the token has another shape than the one spoken,
        // so it fails instead of losing that value silently.
        if (cursor.index != fields.size())
            return std::nullopt;
        return nbsp_to_space(out);
    }
    return std::nullopt;
}

std::optional<std::string> tl_verbalize_token(const FieldList& fields)
{
    if (auto plain = verbalize_plain_word(fields))
        return plain;
    // Exactly one nested field is required, so a token with two classes or a stray field beside
    // its class is refused.
    if (fields.size() == 1 && fields[0].kind == TokenField::Kind::nested)
        return tl_verbalize_class(fields[0].key, fields[0].children);
    return std::nullopt;
}

std::optional<std::string> tl_verbalize_sentence(const Language&, const TokenItems& items)
{
    return verbalize_token_items(items, " ", 16, speak_single_name, tl_verbalize_token);
}

} // namespace tavro::normaliser::tl
