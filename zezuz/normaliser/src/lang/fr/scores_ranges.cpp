#include "lang/fr/scores_ranges.h"

#include "lang/common/scores_ranges.h"

#include <array>
#include <string_view>

namespace tavro::normaliser::fr {
namespace {

// Beginnings of the words that speak of a result.
constexpr std::array<std::u32string_view, 24> score_words = {U"gagn", U"perd", U"score", U"match", U"victoire", U"défaite", U"battu", U"remport", U"nul", U"mené", U"finale", U"résultat", U"partie", U"rencontre", U"fini", U"termin", U"term", U"gagné", U"égalis", U"imposé", U"impose", U"emporté", U"incliné", U"vaincu"};
// Words after which a hyphen joins a range.
constexpr std::array<std::u32string_view, 3> range_words = {U"entre", U"environ", U"de"};
// Beginnings of the nouns of counted things a range may follow.
constexpr std::array<std::u32string_view, 15> counted_before = {U"page", U"chapitre", U"verset", U"vers", U"ligne", U"jour", U"semaine", U"paragraphe", U"article", U"scène", U"épisode", U"strophe", U"mois", U"ann", U"ans"};
// Words right before and right after a clock time.
constexpr std::array<std::u32string_view, 3> time_words_before = {U"à", U"vers", U"dès"};
constexpr std::array<std::u32string_view, 2> time_words_after = {U"h", U"heures"};

// Words before two clock times joined by a hyphen that open their range.
constexpr std::array<RangeOpener, 2> clock_openers = {{{U"de", U" à "}, {U"entre", U" et "}}};

} // namespace

std::optional<CodePoints> fr_join_clock_ranges(std::span<const char32_t> chars)
{
    static const ClockRangeWords words{clock_openers, U"de ", U" à ", U"h"};
    return join_clock_ranges(chars, words);
}

std::optional<CodePoints> fr_join_scores_and_ranges(std::span<const char32_t> chars)
{
    static const ScoreAndRangeWords words{score_words, range_words, time_words_before, time_words_after, U" à ", U" à ", U"entre", U" et ", U" h ", U"", false, counted_before};
    return join_scores_and_ranges(chars, words);
}

} // namespace tavro::normaliser::fr
