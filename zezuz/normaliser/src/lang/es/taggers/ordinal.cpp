/*
 * Proposes ordinal readings at one position: digits with a written ending, and Roman numerals in
 * both genders. es_scan_ordinals runs the two scans on the same sink, so one position may yield
 * several candidates. Each emit takes a callback for the field text, so that text is built only
 * when the sink wants it, and the same scan can run again to render a chosen candidate.
 */
#include "lang/es/graph_utils.h"
#include "lang/es/es_language.h"
#include "lang/es/number_words.h"
#include "lang/es/ordinal_words.h"
#include "lang/es/tables.h"
#include "lang/es/taggers/reader.h"
#include "lang/es/taggers/taggers.h"
#include "text/table_index.h"

namespace tavro::normaliser::es {
namespace {

// Both Roman readings of a numeral share end and weight, so the rank alone tells them apart.
enum OrdinalRank : std::int32_t { written_suffix = 0, roman_masculine = 1, roman_feminine = 2 };

std::string ordinal_text(const std::string& words, std::string_view feature)
{
    return "ordinal { integer: \"" + words + "\" morphosyntactic_features: \"" + std::string(feature) + "\" }";
}

// Digits, then an ending (after an optional full stop): "1º", "2.ª", "3er".
void scan_suffixed(Chars chars, std::size_t pos, ReadingSink& sink)
{
    es_cardinal_span_ends(chars, pos, [&](std::size_t c) {
        // A cheap test before the table walks. A full stop must be in this index too, or "2.ª"
        // would be lost here.
        if (c >= chars.size() || !in_char_index(es_ordinal_suffix_first_chars(), chars[c]))
            return;
        std::vector<PrefixMatch> matches;
        // Lengths count from c, full stop included: in "2.ª" c is 1 and from is 2, so 2 - 1 + 1 =
        // 2 and the reading ends at 3.
        const auto collect = [&](std::size_t from) {
            PrefixWalk walk = word_table_prefix_walk(es_ordinal_suffixes(), chars, from);
            while (const auto match = word_table_prefix_next(walk))
                matches.push_back({match->entry, from - c + match->consumed});
        };
        collect(c);
        if (chars[c] == '.')
            collect(c + 1);
        if (matches.empty())
            return;
        const auto digits = es_grouped_digits(chars.subspan(pos, c - pos));
        if (!digits)
            return;
        const auto words = es_ordinal_words_of_digits(*digits);
        if (!words)
            return;
        for (const PrefixMatch& m : matches)
            sink.emit(c + m.consumed, es_number_weight + words->adjustment + m.entry->weight, written_suffix,
                      [&] { return ordinal_text(words->words, m.entry->spoken); });
    });
}

void scan_roman(Chars chars, std::size_t pos, ReadingSink& sink)
{
    // Takes the longest run or nothing, so "XIX" never yields "XI".
    std::size_t e = pos;
    while (e < chars.size() && es_is_roman_letter(chars[e]))
        ++e;
    if (e == pos || (e < chars.size() && !es_is_boundary(chars[e])))
        return;
    const Chars run = chars.subspan(pos, e - pos);
    std::string run_text;
    // Roman letters are all ASCII, so the cast loses nothing.
    for (const char32_t c : run)
        run_text += static_cast<char>(c);
    WordLookup excluded = word_table_get(es_roman_exclusions(), run_text);
    if (excluded.next() != nullptr)
        return;
    for (const EsRomanReading& roman : es_roman_to_int(run)) {
        const auto words = es_ordinal_words_of_digits(roman.digits);
        if (!words)
            continue;
        const std::int64_t weight = roman.weight + words->adjustment + es_number_weight;
        sink.emit(e, weight, roman_masculine, [&] { return ordinal_text(words->words, "gender_masc"); });
        sink.emit(e, weight, roman_feminine, [&] { return ordinal_text(words->words, "gender_fem"); });
    }
}

} // namespace

void es_scan_ordinals(Chars chars, std::size_t pos, ReadingSink& sink)
{
    scan_suffixed(chars, pos, sink);
    scan_roman(chars, pos, sink);
}

} // namespace tavro::normaliser::es
