/*
 * Reads the fields of a fraction in a fixed order and builds its spoken forms for one gender.
 * read_fields checks the shape, fraction_readings composes sign, integer part, numerator and
 * denominator, and es_avo_word fuses a denominator of several words into one. es_fraction_readings
 * hands out the whole list for a gender, while es_verbalize_fraction asks for both genders and
 * settles on one reading.
 */
#include "lang/es/number_forms.h"
#include "lang/es/text_edits.h"
#include "lang/es/verbalizers/classes.h"
#include "lang/es/verbalizers/verbalizers.h"
#include "text/replace.h"

#include <array>
#include <vector>

namespace tavro::normaliser::es {
namespace {

// The views own no text, so a value must not outlive the fields it was read from.
struct FractionFields {
    bool negative = false;
    std::optional<std::string_view> integer;
    std::string_view numerator;
    std::string_view denominator;
    std::optional<std::string_view> features;
};

// The cursor moves on with each read, so the order of the calls is the order the fields must have.
// An optional field may be absent, but one that reads as an error rejects the fraction.
std::optional<FractionFields> read_fields(const FieldList& fields)
{
    FieldCursor cursor{&fields};
    FractionFields f;
    const auto negative = read_negative_flag(cursor);
    if (!negative)
        return std::nullopt;
    f.negative = *negative;
    const OptionalFieldValue integer = next_optional_string_field(cursor, "integer_part");
    if (integer.outcome == OptionalField::error)
        return std::nullopt;
    if (integer.outcome == OptionalField::present)
        f.integer = integer.value;
    const auto numerator = next_string_field(cursor, "numerator");
    const auto denominator = next_string_field(cursor, "denominator");
    if (!numerator || !denominator)
        return std::nullopt;
    f.numerator = *numerator;
    f.denominator = *denominator;
    const OptionalFieldValue features = next_optional_string_field(cursor, "morphosyntactic_features");
    if (features.outcome == OptionalField::error)
        return std::nullopt;
    if (features.outcome == OptionalField::present)
        f.features = features.value;
    // A field left over means an unknown shape, not something to ignore.
    if (cursor.index != fields.size())
        return std::nullopt;
    return f;
}

// The first entry is the preferred one and is never feminine in its "medio" part; "media" or
// "medias" follows it when the feminine is asked for. Fields of the wrong shape and unknown
// features give an empty list.
std::vector<std::string> fraction_readings(const FieldList& fields, bool feminine)
{
    std::vector<std::string> out;
    const auto f = read_fields(fields);
    if (!f)
        return out;
    std::string prefix;
    if (f->integer) {
        // The short "un" is completed first, so that es_feminine gets the full form.
        std::string w = es_full_uno(*f->integer);
        if (feminine)
            w = es_feminine(w);
        prefix = w + " y ";
    }
    const std::string sign = f->negative ? "menos " : "";
    const std::string numerator(f->numerator);
    if (f->features) {
        std::string d;
        if (*f->features == "add_root")
            d = std::string(f->denominator) + " avo";
        else if (*f->features == "ordinal")
            d = std::string(f->denominator);
        else
            return out;
        // "un" with "medio" loses its article: integer "dos", numerator "un" and denominator
        // "medio" as "ordinal" give "dos y medio".
        if (numerator == "un") {
            std::string r = "un " + es_avo_word(d);
            replace_all(r, "un medio", "medio");
            out.push_back(r);
            if (feminine && d == "medio")
                out.push_back("media");
        } else {
            // The plural "s" is added before the words are fused, so "treinta y dos avo" ends up
            // as "treintaidosavos".
            out.push_back(numerator + " " + es_avo_word(d + "s"));
            if (feminine && d + "s" == "medios")
                out.push_back(es_feminine(numerator) + " medias");
        }
    } else {
        // Without features the fraction is said as a division, "tres sobre cuatro", and the gender
        // touches only the integer part.
        out.push_back(es_full_uno(numerator) + " sobre " + es_full_uno(f->denominator));
    }
    for (std::string& r : out)
        r = sign + prefix + r;
    return out;
}

} // namespace

std::string es_avo_word(std::string_view text)
{
    std::string out(text);
    // This must come before the spaces are removed, since " y " is recognised by them.
    replace_all(out, " y ", "i");
    std::string compact;
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (out[i] == '\t' || out[i] == '\n' || out[i] == '\r' || out[i] == ' ')
            continue;
        // The no-break space takes two bytes; the extra step skips the second.
        if (out.compare(i, 2, "\u00A0") == 0) {
            ++i;
            continue;
        }
        compact += out[i];
    }
    static constexpr std::array<std::pair<std::string_view, char>, 5> accents = {
        {{"á", 'a'}, {"é", 'e'}, {"í", 'i'}, {"ó", 'o'}, {"ú", 'u'}}};
    // An accent is dropped when the ending comes later in the word: "veintidós avo" gives
    // "veintidosavo". In "vigésimo" the accent belongs to the ending itself, nothing matches after
    // it, and it stays.
    for (std::size_t i = 0; i < compact.size(); ++i)
        for (const auto& [accented, plain] : accents) {
            if (compact.compare(i, accented.size(), accented) != 0)
                continue;
            const std::string_view after = std::string_view(compact).substr(i + accented.size());
            if (after.find("avo") != std::string_view::npos || after.find("ava") != std::string_view::npos ||
                after.find("ésimo") != std::string_view::npos || after.find("ésima") != std::string_view::npos)
                compact.replace(i, accented.size(), 1, plain);
            break;
        }
    // Removing the spaces can bring two equal vowels together: "treinta avo" becomes "treintaavo"
    // and here "treintavo". Only "oo" and "aa" are merged.
    std::string collapsed;
    for (std::size_t i = 0; i < compact.size(); ++i) {
        if (i + 1 < compact.size() && compact[i] == compact[i + 1] && (compact[i] == 'o' || compact[i] == 'a')) {
            collapsed += compact[i];
            ++i;
            continue;
        }
        collapsed += compact[i];
    }
    return collapsed;
}

std::vector<std::string> es_fraction_readings(const FieldList& fields, bool feminine)
{
    return fraction_readings(fields, feminine);
}

std::optional<std::string> es_verbalize_fraction(const FieldList& fields)
{
    // A numerator such as "treinta y un" prefers the feminine with "medias". A plain "un" yields
    // "medio" and "media", neither of which ends in "medias", so it falls through to the masculine
    // "medio".
    const std::vector<std::string> feminine = fraction_readings(fields, true);
    for (const TokenField& field : fields)
        if (field.key == "numerator")
            if (const auto value = field_string_value(field); value && value->ends_with("un")) {
                for (const std::string& r : feminine)
                    if (r.ends_with("medias"))
                        return r;
            }
    const std::vector<std::string> masculine = fraction_readings(fields, false);
    if (!masculine.empty())
        return masculine.front();
    if (!feminine.empty())
        return feminine.front();
    return std::nullopt;
}

} // namespace tavro::normaliser::es
