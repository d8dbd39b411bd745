/*
 * Joins the German taggers, text rewrites and verbalisers into one Language object. Source text
 * passes through preprocess, which rewrites section numbers, decimals, Roman numerals, digit
 * groups and scores as characters. The DeTaggerSet proposes readings of text, and parsed items are
 * spoken through verbalize_token or verbalize_sentence. The order of the rewrites matters, and so
 * does the order of the tagger entries, whose index goes into each candidate's rank.
 */
#include "lang/de/german.h"

#include "lang/common/digit_groups.h"
#include "lang/common/rewrites_in_turn.h"
#include "lang/common/roman_context.h"
#include "lang/common/dot_decimals.h"
#include "lang/common/section_numbers.h"
#include "lang/common/span_matcher.h"
#include "lang/common/span_white.h"
#include "lang/de/crossing.h"
#include "lang/de/tables.h"
#include "lang/de/scores_ranges.h"
#include "lang/de/taggers/cardinal.h"
#include "lang/de/taggers/date.h"
#include "lang/de/taggers/decimal.h"
#include "lang/de/taggers/fraction.h"
#include "lang/de/taggers/taggers.h"
#include "lang/de/taggers/whitelist.h"
#include "lang/de/verbalizers/verbalizers.h"
#include "make_language.h"
#include "text/ascii_chars.h"

#include <array>
#include <string>

namespace tavro::normaliser::de {
namespace {

constexpr std::int64_t de_span_matcher_weight = 1100000;

// The entries below point at these objects, and the DeTaggerSet constructor calls can_start on
// each of them, so they must exist before a GermanLanguage is built and for as long as it is used.
const DeWhitelistTagger whitelist;
const DeTimeTagger time_tagger;
const DeMeasureTagger measure;
const DeCardinalTagger cardinal;
const DeFractionTagger fraction;
const DeDateTagger date;
const DeOrdinalTagger ordinal;
const DeDecimalTagger decimal;
const DeMoneyTagger money;
const DeTelephoneTagger telephone;
const DeElectronicTagger electronic;
// The one entry with the inside-words flag: at a letter right after a letter or digit,
// DeTaggerSet::propose skips the other eleven.
const DeWordTagger word;

// Index order, hyphen penalty and whether the tagger runs inside words.
const std::array<DeTaggerEntry, de_tagger_count> entries{{
    {&whitelist, true, false},
    {&time_tagger, true, false},
    {&measure, false, false},
    {&cardinal, true, false},
    {&fraction, true, false},
    {&date, true, false},
    {&ordinal, true, false},
    {&decimal, true, false},
    {&money, true, false},
    {&telephone, true, false},
    {&electronic, true, false},
    {&word, true, true},
}};

} // namespace

GermanLanguage::GermanLanguage()
    : Language(std::make_unique<SpanMatcher>(span_matcher_new(de_span_matcher_weight))), set_(entries)
{
}

std::optional<std::string> GermanLanguage::verbalize_token(const FieldList& fields) const
{
    return de_verbalize_token(fields);
}

std::optional<std::string> GermanLanguage::verbalize_sentence(const TokenItems& items) const
{
    // Unlike single tokens, a sentence lets one item shape the next: "am" before a date turns its
    // day's ending into "-ten".
    return de_verbalize_sentence(items);
}

namespace {

constexpr std::array<std::u32string_view, 2> centuries = {U"jahrhundert", U"jahrhunderts"};
// The count is written out, so it has to grow with the list; a count above the number of words
// would leave empty views at the end.
constexpr std::array<std::u32string_view, 18> counted_by_numerals = {
    U"teil",  U"kapitel", U"band",  U"akt",   U"abschnitt", U"seite",   U"artikel", U"klasse", U"stufe",
    U"phase", U"staffel", U"folge", U"absatz", U"anhang",   U"nummer",  U"typ",     U"liga",   U"version"};
constexpr std::array<std::u32string_view, 1> ordinal_marks = {U"."};

// Both functions return digits with a full stop, not words: 14 becomes "14." or "der 14.", and the
// ordinal is left for the taggers to read.
const RomanContexts roman_contexts{
    centuries,
    {},
    counted_by_numerals,
    ordinal_marks,
    [](unsigned value, std::u32string_view) { return std::to_string(value) + "."; },
    [](unsigned value, std::u32string_view) { return "der " + std::to_string(value) + "."; },
};

// "Nr.1" is "Nr. 1": the number after the abbreviation, no address.
std::optional<CodePoints> space_after_number_sign(std::span<const char32_t> chars)
{
    std::optional<CodePoints> out;
    // Everything before this index is already in out. For "Nr.12" the match at 0 copies "Nr.",
    // adds the space and sets this to 3; the tail "12" follows after the loop.
    std::size_t copied = 0;
    for (std::size_t i = 0; i + 3 < chars.size(); ++i) {
        if (chars[i] != U'N' || chars[i + 1] != U'r' || chars[i + 2] != U'.' || !is_ascii_digit(chars[i + 3]) ||
            (i > 0 && !is_span_white(chars[i - 1]) && chars[i - 1] != U'('))
            continue;
        if (!out)
            out.emplace();
        out->insert(out->end(), chars.begin() + static_cast<std::ptrdiff_t>(copied),
                    chars.begin() + static_cast<std::ptrdiff_t>(i + 3));
        out->push_back(U' ');
        copied = i + 3;
    }
    if (out)
        out->insert(out->end(), chars.begin() + static_cast<std::ptrdiff_t>(copied), chars.end());
    return out;
}

constexpr auto section_words = std::to_array<std::u32string_view>(
    {U"version", U"release", U"ausgabe", U"auflage", U"abschnitt", U"abschn.", U"unterabschnitt", U"kapitel",
     U"kap.", U"klausel", U"artikel", U"art.", U"absatz", U"abs.", U"paragraph", U"paragraf", U"ziffer", U"§"});
// Each group whole, "eins" too: a one before a noun would read "ein"
// ("Abs. 2.1 GG").
std::optional<std::string> section_group_words(std::string_view digits) { return de_number_words(digits); }

const SectionNumberWords section_numbers{section_words, {}, {}, U"punkt", U"Version", true, section_group_words};

// "3.50 €" and "2.5 %" are decimals written with a full stop.
bool unit_at(std::span<const char32_t> chars, std::size_t pos)
{
    return table_key_at(de_unit_table(), chars, pos) || table_key_at(de_currency_table(), chars, pos);
}

std::optional<CodePoints> prepare_numbers(std::span<const char32_t> source)
{
    const std::optional<CodePoints> spaced = space_after_number_sign(source);
    const std::span<const char32_t> chars = spaced ? std::span<const char32_t>(*spaced) : source;
    // "Ludwig XIV" is "Ludwig der 14." and "12.000" twelve thousand before
    // any reader sees them.
    const std::optional<CodePoints> roman = rewrite_roman_numerals(chars, roman_contexts);
    const std::span<const char32_t> text = roman ? std::span<const char32_t>(*roman) : chars;
    std::optional<CodePoints> joined = join_digit_groups(text, U".");
    // An empty result means that a step changed nothing, so the latest text that did change is
    // carried on. Without these fallbacks a Roman numeral or "Nr." rewrite would be lost whenever
    // no digit groups were joined.
    if (!joined && roman)
        joined = roman;
    if (!joined && spaced)
        joined = spaced;
    // If joined is still empty here, neither earlier rewrite took place and chars is the source
    // itself.
    std::optional<CodePoints> scored = de_join_scores_and_ranges(joined ? *joined : chars);
    return scored ? scored : joined;
}

} // namespace

// A version or section number ("Kapitel 3.2") is read group by group before
// any reader takes it for a date or a thousand.
std::optional<CodePoints> GermanLanguage::preprocess(std::span<const char32_t> source) const
{
    // Decimals before a unit or currency are handled ahead of prepare_numbers, because
    // join_digit_groups there also works on full stops between digits.
    return rewrite_in_turn(
        source, [](std::span<const char32_t> chars) { return rewrite_section_numbers(chars, section_numbers); },
        [](std::span<const char32_t> chars) { return rewrite_dot_decimals(chars, unit_at); }, prepare_numbers);
}

const Language& de_language() { return built_language_object<GermanLanguage>(); }

} // namespace tavro::normaliser::de
