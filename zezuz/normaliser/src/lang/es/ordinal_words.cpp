/*
 * Builds masculine ordinals from the words of the cardinal and not from its digits.
 * es_ordinal_words_of_digits gets the cardinal and tries three ways in turn: a number below a
 * thousand, an exact number of thousands, and thousands with a rest. The smaller functions split
 * the words at " y ", at a space or before "mil" and look the parts up in tables; if a part has no
 * entry, that way gives no result.
 */
#include "lang/es/ordinal_words.h"

#include "lang/es/number_words.h"
#include "lang/es/tables.h"

namespace tavro::normaliser::es {
namespace {

std::optional<std::string> look_up(const WordTable& by_cardinal, std::string_view words)
{
    WordLookup lookup = word_table_get(by_cardinal, words);
    if (const WordTableEntry* entry = lookup.next())
        return entry->spoken;
    return std::nullopt;
}

bool is_under_thousand_words(std::string_view words)
{
    for (const auto& slot : es_block_word_table())
        if (slot && *slot == words)
            return true;
    return false;
}

std::string without_accents(std::string_view text)
{
    std::string out(text);
    static constexpr std::pair<std::string_view, char> accents[] = {
        {"á", 'a'}, {"é", 'e'}, {"í", 'i'}, {"ó", 'o'}, {"ú", 'u'}};
    // Each accented letter is two bytes in UTF-8 and becomes one, so the search can go on from the
    // same position.
    for (const auto& [accented, plain] : accents)
        for (std::size_t at = out.find(accented); at != std::string::npos; at = out.find(accented, at))
            out.replace(at, accented.size(), 1, plain);
    return out;
}

} // namespace

std::optional<std::string> es_ordinal_under_hundred(std::string_view words)
{
    // The units table is not tried alone here, so "cinco" gives none and es_ordinal_words looks it
    // up itself.
    for (const WordTable* table : {&es_ordinal_teens(), &es_ordinal_twenties(), &es_ordinal_decades()})
        if (auto hit = look_up(*table, words))
            return hit;
    const std::size_t y = words.find(" y ");
    if (y == std::string_view::npos)
        return std::nullopt;
    const auto head = look_up(es_ordinal_decades(), words.substr(0, y));
    const auto tail = look_up(es_ordinal_units(), words.substr(y + 3));
    if (!head || !tail)
        return std::nullopt;
    return *head + " " + *tail;
}

std::optional<std::string> es_ordinal_words(std::string_view words)
{
    if (auto under = es_ordinal_under_hundred(words))
        return under;
    for (const WordTable* table : {&es_ordinal_units(), &es_ordinal_hundreds()})
        if (auto hit = look_up(*table, words))
            return hit;
    // The first space divides the hundreds from the rest: "doscientos treinta y cinco" gives
    // "doscientos" and "treinta y cinco".
    const std::size_t space = words.find(' ');
    if (space == std::string_view::npos)
        return std::nullopt;
    const auto head = look_up(es_ordinal_hundreds(), words.substr(0, space));
    if (!head)
        return std::nullopt;
    const std::string_view rest = words.substr(space + 1);
    auto tail = es_ordinal_under_hundred(rest);
    if (!tail)
        tail = look_up(es_ordinal_units(), rest);
    if (!tail)
        return std::nullopt;
    return *head + " " + *tail;
}

std::optional<std::string> es_thousandth_words(std::string_view words)
{
    if (words == "mil")
        return std::string("milésimo");
    if (!words.ends_with(" mil"))
        return std::nullopt;
    const std::string_view p = words.substr(0, words.size() - 4);
    // This keeps out words that hold a scale, such as "un millón dos", which have no joined form
    // here.
    if (!is_under_thousand_words(p))
        return std::nullopt;
    // "veintidós mil" gives "veintidosmilésimo": the joined word keeps the accent of "milésimo"
    // alone.
    return without_accents(p) + "milésimo";
}

std::optional<EsOrdinalWords> es_ordinal_words_of_digits(std::string_view digits)
{
    const auto cardinal = es_cardinal_words(digits);
    if (!cardinal)
        return std::nullopt;
    const std::string& words = cardinal->words;
    std::optional<std::string> out = es_ordinal_words(words);
    if (!out)
        out = es_thousandth_words(words);
    // Each space after a "mil" is a possible split. For 2005, "dos mil cinco" divides into "dos
    // mil" and "cinco", giving "dosmilésimo quinto".
    for (std::size_t space = words.find(' '); !out && space != std::string::npos; space = words.find(' ', space + 1)) {
        const std::string_view before = std::string_view(words).substr(0, space);
        // No space is required before "mil", so that "mil cinco" for 1005 divides too.
        if (!before.ends_with("mil"))
            continue;
        const auto head = es_thousandth_words(before);
        const auto tail = es_ordinal_words(std::string_view(words).substr(space + 1));
        if (head && tail)
            out = *head + " " + *tail;
    }
    if (!out)
        return std::nullopt;
    // A prefix that ends in "o" loses it before "octavo": "vigesimooctavo" becomes
    // "vigesimoctavo".
    for (std::size_t at = out->find("ooctavo"); at != std::string::npos; at = out->find("ooctavo", at))
        out->replace(at, 7, "octavo");
    return EsOrdinalWords{std::move(*out), cardinal->adjustment};
}

} // namespace tavro::normaliser::es
