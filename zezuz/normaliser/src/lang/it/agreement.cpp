/*
 * Rewrites a lone "1" before a noun as the Italian article that fits it. One pass over the
 * sentence's items looks at the item before, to rule out numbering, and at the item after, for a
 * possible noun. Word lists and endings give the gender, and the first letters then choose between
 * "un", "uno", "una" and the elided "un'". Items are judged on the input and written to a separate
 * list, which exists only once something has changed.
 */
#include "lang/it/agreement.h"

#include "lang/common/counted_noun.h"

#include <array>
#include <string>
#include <string_view>

namespace tavro::normaliser::it {
namespace {

// Masculine nouns in "-a" and feminine nouns no ending tells.
constexpr std::array<std::string_view, 12> masculine_in_a = {"problema", "tema",   "sistema", "programma",
                                                             "clima",    "poeta",  "papa",    "pianeta",
                                                             "dramma",   "schema", "panorama", "diploma"};
constexpr std::array<std::string_view, 16> feminine_nouns = {
    "notte", "chiave", "parte", "classe", "gente", "fine",  "volte", "madre",
    "moglie", "mano",  "foto",  "radio",  "auto",  "moto", "nave",  "torre"};

// Nouns a number names one of ("pagina 1 capitolo 3" is page one).
constexpr std::array<std::string_view, 14> numbered_nouns = {"pagina",  "capitolo", "numero",  "punto",  "livello",
                                                             "stanza",  "piano",    "binario", "articolo", "volume",
                                                             "parte",   "atto",     "scena",   "versione"};

// Short words after a number that are no noun ("1 a 0", "1 per 2").
constexpr std::array<std::string_view, 18> not_nouns = {"per", "con", "tra", "fra", "che", "del",  "dal",  "nel",  "sul",
                                                        "non", "più", "alle", "agli", "dei", "delle", "degli", "sono", "era"};

// The word must be longer than the ending, so the ending standing alone does not match.
bool ends_with(std::string_view word, std::string_view ending)
{
    return word.size() > ending.size() && word.ends_with(ending);
}

// The masculine list goes first because its words would otherwise pass the "-a" test: "problema"
// stops there, while "camera" and "stazione" are feminine by ending and "notte" by its list.
bool feminine(std::string_view noun)
{
    if (is_listed(masculine_in_a, noun))
        return false;
    return is_listed(feminine_nouns, noun) || ends_with(noun, "a") || ends_with(noun, "ione") || ends_with(noun, "tà") ||
           ends_with(noun, "tù");
}

// Compares one byte with the lower-case plain vowels, so a capital or an accented letter counts as
// no vowel.
bool vowel(char c)
{
    return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u';
}

// Whether a masculine noun takes "uno": before z, x, y, gn, ps, pn and s
// with a consonant.
bool takes_uno(std::string_view noun)
{
    if (noun.empty())
        return false;
    const char first = noun[0];
    if (first == 'z' || first == 'x' || first == 'y')
        return true;
    if (noun.starts_with("gn") || noun.starts_with("ps") || noun.starts_with("pn"))
        return true;
    // "studente" has "t" after the "s" and takes "uno"; "sale" has a vowel there and takes "un".
    return first == 's' && noun.size() > 1 && !vowel(noun[1]);
}

// The plain word of a tokens { name } item, and the marks after it.
std::optional<std::string_view> name_value(const FieldList& item)
{
    // The result is a view into the item's own text, so the item must outlive it.
    if (item.size() != 1 || item[0].kind != TokenField::Kind::nested || item[0].children.size() != 1)
        return std::nullopt;
    const TokenField& name = item[0].children[0];
    if (name.key != "name" || name.kind != TokenField::Kind::text)
        return std::nullopt;
    return name.value;
}

// Whether the item is the number 1 alone (read as an hour or a cardinal).
bool is_lone_one(const FieldList& item)
{
    if (item.size() != 1 || item[0].kind != TokenField::Kind::nested || item[0].children.size() != 1)
        return false;
    const TokenField& reading = item[0].children[0];
    // Exactly one child is allowed: a time that also has minutes, or a cardinal with a second
    // field, is more than a bare 1 and stays as it is.
    if ((reading.key != "time" && reading.key != "cardinal") || reading.kind != TokenField::Kind::nested ||
        reading.children.size() != 1)
        return false;
    const TokenField& value = reading.children[0];
    return value.kind == TokenField::Kind::text && (value.key == "hours" || value.key == "integer") &&
           (value.value == "1" || value.value == "uno");
}

// Builds the same shape that name_value reads: one nested "tokens" field holding one "name" text.
FieldList name_item(std::string text)
{
    TokenField name{"name", TokenField::Kind::text, std::move(text), {}};
    return {TokenField{"tokens", TokenField::Kind::nested, {}, {std::move(name)}}};
}

} // namespace

std::optional<TokenItems> it_agree_one(const TokenItems& items)
{
    std::optional<TokenItems> out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        // Taken from the input, not from out, so earlier rewrites cannot affect the test. The word
        // must match the list as it stands, marks included.
        const std::optional<std::string_view> before = i > 0 ? name_value(items[i - 1]) : std::nullopt;
        const bool named = before && is_listed(numbered_nouns, *before);
        const std::string_view written = i + 1 < items.size() && !named && is_lone_one(items[i])
            ? name_value(items[i + 1]).value_or(std::string_view())
            : std::string_view();
        // Only noun is trimmed, for the tests below; written keeps its marks so that they survive
        // when the noun is joined to the article.
        std::string_view noun = written;
        // Marks and closing quotes after the noun ("camera»", "camera”.").
        for (bool stripped = true; stripped && !noun.empty();) {
            stripped = false;
            if (std::string_view(".,;:!?)]\"'").find(noun.back()) != std::string_view::npos) {
                noun.remove_suffix(1);
                stripped = true;
            }
            // These marks take several bytes in UTF-8, so they are compared as strings and cut by
            // their full size. The outer loop repeats because kinds can alternate: "camera.»"
            // loses "»" in the first pass and "." in the second.
            for (std::string_view mark : {"»", "”", "“", "’"})
                if (noun.size() > mark.size() && noun.ends_with(mark)) {
                    noun.remove_suffix(mark.size());
                    stripped = true;
                }
        }
        // Sizes are in bytes. A noun that begins with a capital, a digit or an accented letter
        // fails here, and its "1" is left alone.
        const bool word = noun.size() >= 3 && noun[0] >= 'a' && noun[0] <= 'z' && !is_listed(not_nouns, noun);
        if (!word) {
            if (out)
                out->push_back(items[i]);
            continue;
        }
        // At the first change, the items before i are copied; from then on unchanged items are
        // appended one by one.
        if (!out)
            out.emplace(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(i));
        if (feminine(noun) && vowel(noun[0])) {
            // "un'ora": the article and its noun are one word.
            out->push_back(name_item("un'" + std::string(written)));
            // The noun is already inside the joined word, so its own item is skipped: "1" and
            // "ora," become the single item "un'ora,".
            ++i;
            continue;
        }
        // Gender is asked before the first letters, so "scuola" gets "una" in spite of its "sc". A
        // masculine noun with a vowel first, such as "amico", gets plain "un".
        out->push_back(name_item(feminine(noun) ? "una" : takes_uno(noun) ? "uno" : "un"));
    }
    return out;
}

} // namespace tavro::normaliser::it
