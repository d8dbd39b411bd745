/*
 * Spells out domains, protocols with a domain, and user names with or without a domain. The key of
 * the first field picks the form, and a failure inside that form ends the reading without trying
 * another. User names and protocols are split into characters that are said one by one. A domain
 * instead goes through a cheapest-path search, which prefers whole endings and provider names over
 * spelled characters.
 */
#include "lang/es/tables.h"
#include "lang/es/text_edits.h"
#include "lang/es/verbalizers/classes.h"
#include "lang/es/verbalizers/field_reading.h"
#include "built_once.h"
#include "shared_tables.h"
#include "text/utf8.h"

#include <limits>
#include <vector>

namespace tavro::normaliser::es {
namespace {

// domain_words takes the address of the result, so this must return a reference to a table that
// outlives the call, not a temporary.
const WordTable& server_names()
{
    return built_once<WordTable, build_email_provider_table>();
}

// Having no row is a normal result, and the fallback is the caller's: symbol_words goes on to the
// digits, while the protocol form keeps the character as it is.
std::optional<std::string> spoken_symbol(std::string_view piece)
{
    WordLookup lookup = word_table_get(es_electronic_symbols(), piece);
    if (const WordTableEntry* entry = lookup.next())
        return entry->spoken;
    return std::nullopt;
}

// The symbol table comes before the digits, so a row for a digit would win. "0" and "1" are
// answered here, which leaves the entries 2 to 9 of es_digit_words to be dereferenced; those must
// be set.
std::string symbol_words(std::string_view piece)
{
    if (auto spoken = spoken_symbol(piece))
        return *spoken;
    if (piece.size() == 1 && piece[0] >= '0' && piece[0] <= '9') {
        if (piece[0] == '0')
            return "cero";
        if (piece[0] == '1')
            return "uno";
        return *es_digit_words()[static_cast<std::size_t>(piece[0] - '0')];
    }
    return std::string(piece);
}

// The pieces are joined without spaces, so a word from a table stays in one piece; any space must
// come from the text or from a symbol's spoken form.
std::string spell_symbols(std::string_view text)
{
    std::string out;
    for (const char32_t c : to_code_points(text)) {
        std::string piece;
        append_utf8(piece, c);
        out += symbol_words(piece);
    }
    return out;
}

// The characters apart by single spaces; none when empty or holding a space.
std::optional<std::vector<std::string>> spell_chars(std::string_view text)
{
    if (text.empty() || text.find(' ') != std::string_view::npos)
        return std::nullopt;
    std::vector<std::string> out;
    for (const char32_t c : to_code_points(text)) {
        std::string piece;
        append_utf8(piece, c);
        out.push_back(std::move(piece));
    }
    return out;
}

// The cheapest reading of a domain: known words are free, each spelled
// character costs one; of equal costs the first path found stays.
std::optional<std::string> domain_words(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    const CodePoints c = to_code_points(text);
    struct Cell {
        int cost = std::numeric_limits<int>::max();
        std::vector<std::string> words;
    };
    // Cell j holds the cheapest words for the first j code points. Steps lead forward, so cell i
    // is final when the loop reaches it. If a table holds ".com", "ab.com" costs 2 for "a" and "b"
    // and nothing for the ending, against 6 when spelled throughout.
    std::vector<Cell> cells(c.size() + 1);
    cells[0].cost = 0;
    const auto relax = [&](std::size_t j, int cost, const std::vector<std::string>& words, std::string word) {
        // An equal cost is refused too, so of an ending and a provider name over the same
        // characters the ending stays, because its table is walked first.
        if (cells[j].cost <= cost)
            return;
        cells[j].cost = cost;
        cells[j].words = words;
        cells[j].words.push_back(std::move(word));
    };
    for (std::size_t i = 0; i < c.size(); ++i) {
        if (cells[i].cost == std::numeric_limits<int>::max())
            continue;
        const Cell here = cells[i];
        // A quotation mark cannot be spelled; it can be passed only inside a key of one of the
        // tables.
        if (c[i] != '"') {
            std::string piece;
            append_utf8(piece, c[i]);
            relax(i + 1, here.cost + 1, here.words, spell_symbols(piece));
        }
        for (const WordTable* table : {&es_domain_endings(), &server_names()}) {
            PrefixWalk walk = word_table_prefix_walk(*table, c, i);
            while (const auto match = word_table_prefix_next(walk))
                relax(i + match->consumed, here.cost, here.words, spell_symbols(match->entry->spoken));
        }
    }
    // The last cell was never reached, as with a quotation mark that no key covers, so the domain
    // has no reading.
    if (cells.back().cost == std::numeric_limits<int>::max())
        return std::nullopt;
    return es_join_words(cells.back().words);
}

// The text of the field at index if it has the key, an empty text too.
std::optional<std::string_view> string_or_empty_at(const FieldList& fields, std::size_t index, std::string_view key)
{
    // An empty text is let through here and refused later by spell_chars or domain_words, which
    // makes the whole reading fail.
    if (index >= fields.size() || fields[index].key != key)
        return std::nullopt;
    return field_string_value(fields[index]);
}

} // namespace

std::optional<std::string> es_verbalize_electronic(const FieldList& fields)
{
    if (fields.empty())
        return std::nullopt;
    if (const auto domain = string_or_empty_at(fields, 0, "domain")) {
        const auto words = domain_words(*domain);
        if (!words || !es_only_preserve_order_from(fields, 1))
            return std::nullopt;
        return words;
    }
    if (const auto protocol = string_or_empty_at(fields, 0, "protocol")) {
        const auto pieces = spell_chars(*protocol);
        const auto domain = string_or_empty_at(fields, 1, "domain");
        if (!pieces || !domain || !es_only_preserve_order_from(fields, 2))
            return std::nullopt;
        std::vector<std::string> spoken;
        // Digits get no words of their own here, unlike in a user name, unless the symbol table
        // has them.
        for (const std::string& piece : *pieces)
            spoken.push_back(spoken_symbol(piece).value_or(piece));
        const auto words = domain_words(*domain);
        if (!words)
            return std::nullopt;
        return es_join_words(spoken) + " " + *words;
    }
    if (const auto username = string_or_empty_at(fields, 0, "username")) {
        const auto pieces = spell_chars(*username);
        if (!pieces)
            return std::nullopt;
        std::vector<std::string> spoken;
        for (const std::string& piece : *pieces)
            spoken.push_back(symbol_words(piece));
        const std::string user = es_join_words(spoken);
        // Without a domain the "arroba" goes in front, as for a handle; with one it stands between
        // user and domain. Where the symbol table has no rows for the letters, "ana" gives "arroba
        // a n a".
        if (fields.size() < 2 || fields[1].key != "domain")
            return es_only_preserve_order_from(fields, 1) ? std::optional<std::string>("arroba " + user) : std::nullopt;
        const auto domain = string_or_empty_at(fields, 1, "domain");
        const auto words = domain ? domain_words(*domain) : std::nullopt;
        if (!words || !es_only_preserve_order_from(fields, 2))
            return std::nullopt;
        return user + " arroba " + *words;
    }
    return std::nullopt;
}

} // namespace tavro::normaliser::es
