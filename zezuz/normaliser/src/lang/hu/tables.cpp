/*
 * Gives the Hungarian readers and verbalisers their embedded tables, along with the letter-case
 * and text helpers they need. Most accessors return parsed rows, and three return a WordTable;
 * each is tied to one embedded text by its template argument. All case changes go through
 * with_case, so lowering, raising and the test for a capital at a sentence start agree on which
 * letters have case.
 */
#include "lang/hu/tables.h"

#include "built_once.h"
#include "lang/common/embedded_table.h"
#include "lang/hu/embedded_tables.h"
#include "text/utf8.h"

#include <algorithm>
#include <unordered_set>

namespace tavro::normaliser::hu {
namespace {

// Upper (first) or lower form of the letters whose case the Hungarian
// tables change; any other character stays.
char32_t with_case(char32_t c, bool upper)
{
    // ASCII capitals and small letters lie 32 apart; the accented letters need the pair list,
    // because "Ő" and "Ű" do not follow that distance.
    if (upper && c >= 'a' && c <= 'z')
        return c - 32;
    if (!upper && c >= 'A' && c <= 'Z')
        return c + 32;
    // A letter outside these pairs, such as "Ä", comes back unchanged in both directions, so the
    // callers below treat it as having no case.
    static constexpr std::pair<char32_t, char32_t> accented[] = {
        {U'Á', U'á'}, {U'É', U'é'}, {U'Í', U'í'}, {U'Ó', U'ó'}, {U'Ö', U'ö'},
        {U'Ú', U'ú'}, {U'Ü', U'ü'}, {U'Ő', U'ő'}, {U'Ű', U'ű'},
    };
    for (const auto& [capital, small] : accented) {
        if (upper && c == small)
            return capital;
        if (!upper && c == capital)
            return small;
    }
    return c;
}

} // namespace

const Rows& number_word_rows() { return embedded_rows<tables::number_words_tsv>(); }
const Rows& scale_word_rows() { return embedded_rows<tables::scale_words_tsv>(); }
// fix_suffixed_stem takes the first row whose ending fits, so a longer ending must stand before a
// shorter one that it ends with. The same holds for ordinal_ending_rows.
const Rows& stem_contraction_rows() { return embedded_rows<tables::stem_contractions_tsv>(); }
const Rows& case_suffix_rows() { return embedded_rows<tables::case_suffixes_tsv>(); }
const Rows& ordinal_ending_rows() { return embedded_rows<tables::ordinal_endings_tsv>(); }
const Rows& ordinal_exception_rows() { return embedded_rows<tables::ordinal_exceptions_tsv>(); }
const Rows& ending_paradigm_rows() { return embedded_rows<tables::ending_paradigms_tsv>(); }
const Rows& plural_paradigm_rows() { return embedded_rows<tables::plural_paradigms_tsv>(); }
const Rows& word_paradigm_rows() { return embedded_rows<tables::word_paradigms_tsv>(); }
const Rows& unit_rows() { return embedded_rows<tables::units_tsv>(); }
const Rows& whitelist_plain_rows() { return embedded_rows<tables::whitelist_plain_tsv>(); }
const Rows& whitelist_inflected_rows() { return embedded_rows<tables::whitelist_inflected_tsv>(); }
const Rows& whitelist_place_rows() { return embedded_rows<tables::whitelist_places_tsv>(); }
const Rows& roman_ruler_rows() { return embedded_rows<tables::roman_rulers_tsv>(); }
const Rows& roman_noun_rows() { return embedded_rows<tables::roman_nouns_tsv>(); }
const Rows& roman_foreign_name_rows() { return embedded_rows<tables::roman_foreign_names_tsv>(); }
const Rows& roman_context_word_rows() { return embedded_rows<tables::roman_context_words_tsv>(); }
const Rows& currency_rows() { return embedded_rows<tables::currencies_tsv>(); }
const Rows& currency_minor_rows() { return embedded_rows<tables::currency_minors_tsv>(); }
const Rows& money_per_unit_rows() { return embedded_rows<tables::money_per_units_tsv>(); }
const Rows& quantity_word_rows() { return embedded_rows<tables::quantity_words_tsv>(); }
const Rows& precision_word_rows() { return embedded_rows<tables::precision_words_tsv>(); }
const Rows& time_zone_rows() { return embedded_rows<tables::time_zones_tsv>(); }
const Rows& month_rows() { return embedded_rows<tables::months_tsv>(); }
const Rows& known_top_level_domain_rows() { return embedded_rows<tables::known_top_level_domains_tsv>(); }

// This table and the two after it are WordTables, the type that can be walked by prefix at a text
// position, not plain rows to loop over.
const WordTable& symbol_names()
{
    return embedded_word_table<tables::symbol_names_tsv>();
}
const WordTable& domain_endings()
{
    return embedded_word_table<tables::domain_endings_tsv>();
}
const WordTable& domain_words()
{
    return embedded_word_table<tables::domain_words_tsv>();
}
const Rows& area_code_rows() { return embedded_rows<tables::area_codes_tsv>(); }
const Rows& country_code_rows() { return embedded_rows<tables::country_codes_tsv>(); }
const Rows& service_number_rows() { return embedded_rows<tables::service_numbers_tsv>(); }
const Rows& day_word_rows() { return embedded_rows<tables::day_words_tsv>(); }
const Rows& day_case_ending_rows() { return embedded_rows<tables::day_case_endings_tsv>(); }

bool has_row(const Rows& rows, std::string_view text)
{
    // Looks only at the first column, compares exactly, and goes through the rows one by one, so
    // its time grows with the table.
    return std::any_of(rows.begin(), rows.end(), [&](const TsvRow& row) { return !row.empty() && row[0] == text; });
}

std::string written(std::span<const char32_t> chars, std::size_t from, std::size_t to)
{
    // The range is half-open and counted in code points, not bytes; from <= to <= chars.size()
    // must hold.
    return to_utf8(std::u32string(chars.begin() + from, chars.begin() + to));
}

char32_t hu_lower(char32_t c) { return with_case(c, false); }
char32_t hu_upper(char32_t c) { return with_case(c, true); }

bool opens_sentence_capitalised(std::span<const char32_t> chars, std::size_t pos)
{
    // A character that lowering leaves alone is no capital, so digits, marks and small letters end
    // here, as does a position past the end.
    if (pos >= chars.size() || hu_lower(chars[pos]) == chars[pos])
        return false;
    static constexpr std::u32string_view openers = U"\"'(\u201E\u201C\u00AB\u00BB";
    std::size_t at = pos;
    // Steps back over blanks and quotes to what really precedes the word. For the "I" in: Jó.
    // "Igen, it passes the quote and the space and stops after the full stop.
    while (at > 0 && (chars[at - 1] == U' ' || chars[at - 1] == U'\u00A0' || chars[at - 1] == U'\n' ||
                      chars[at - 1] == U'\t' || openers.find(chars[at - 1]) != std::u32string_view::npos))
        --at;
    // A line break alone starts no sentence, since it was stepped over: a capital after "szó" and
    // a newline gives false. Any full stop counts, even the one in "3. Béla".
    return at == 0 || std::u32string_view(U".!?\u2026").find(chars[at - 1]) != std::u32string_view::npos;
}

std::string with_capital(std::string_view text)
{
    std::size_t length = 0;
    const char32_t first = text.empty() ? 0 : decode_at(text, 0, length);
    std::string out;
    // A length of zero means no first character was decoded, as with empty text, which is returned
    // as it is.
    if (length == 0)
        return std::string(text);
    append_utf8(out, hu_upper(first));
    // length is in bytes, so the rest starts after the whole first letter: in "óra" that letter
    // takes two bytes, and "ra" is appended. The rest keeps its case.
    out.append(text.substr(length));
    return out;
}

std::string map_first_letter(std::string_view word)
{
    std::string out;
    bool first = true;
    for (char32_t c : to_code_points(word)) {
        // first doubles as the direction: the first letter is raised and the others lowered, so
        // "hÉT" becomes "Hét". with_capital would leave "ÉT" as it stands.
        append_utf8(out, with_case(c, first));
        first = false;
    }
    return out;
}

WordTable first_wins_table(const std::vector<std::pair<std::string, std::string>>& pairs)
{
    std::unordered_set<std::string> seen;
    std::vector<WordTableEntry> entries;
    for (const auto& [written, spoken] : pairs)
        if (seen.insert(written).second)
            entries.push_back({written, spoken, 0});
    return word_table_build(std::move(entries));
}

} // namespace tavro::normaliser::hu
