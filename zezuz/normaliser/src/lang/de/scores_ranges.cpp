#include "lang/de/scores_ranges.h"

#include "lang/common/scores_ranges.h"

#include <array>
#include <string_view>

namespace tavro::normaliser::de {
namespace {

// Beginnings of the words that speak of a result.
constexpr std::array<std::u32string_view, 32> score_words = {U"gewann", U"gewinn", U"gewonn", U"verlor", U"verlier", U"spiel", U"endet", U"unentschieden", U"sieg", U"niederlage", U"ergebnis", U"endstand", U"spielstand", U"halbzeit", U"besiegt", U"schlug", U"schlagen", U"partie", U"finale", U"match", U"führ", U"torverhältnis", U"stand", U"steht", U"pause", U"ausgleich", U"remis", U"führung", U"endergebnis", U"verloren", U"gewonnen", U"siegte"};
// Words after which a hyphen joins a range.
constexpr std::array<std::u32string_view, 8> range_words = {U"zwischen", U"etwa", U"ca", U"circa", U"rund", U"ungefähr", U"von", U"je"};
// Beginnings of the nouns of counted things a range may follow.
constexpr std::array<std::u32string_view, 17> counted_before = {U"seite", U"kapitel", U"vers", U"zeile", U"tag", U"woche", U"absatz", U"abschnitt", U"paragraf", U"paragraph", U"strophe", U"band", U"folge", U"bild", U"takt", U"monat", U"jahr"};
// Words right before and right after a clock time.
constexpr std::array<std::u32string_view, 4> time_words_before = {U"um", U"ab", U"bis", U"gegen"};
constexpr std::array<std::u32string_view, 2> time_words_after = {U"uhr", U"h"};

// Words before two clock times joined by a hyphen that open their range,
// and the words after them that name the hours.
constexpr std::array<RangeOpener, 2> clock_openers = {{{U"von", U" bis "}, {U"zwischen", U" und "}}};
constexpr std::array<std::u32string_view, 2> hour_words = {U"uhr", U"h"};

} // namespace

std::optional<CodePoints> de_join_scores_and_ranges(std::span<const char32_t> chars)
{
    static const ScoreAndRangeWords words{score_words, range_words, time_words_before, time_words_after, U" zu ", U" bis ", U"zwischen", U" und ", U":", U" Uhr", true, counted_before};
    static const ClockRangeWords clock_words{clock_openers, U"von ", U" bis ", U"", U" Uhr", hour_words};
    const std::optional<CodePoints> clocks = join_clock_ranges(chars, clock_words);
    std::optional<CodePoints> joined = join_scores_and_ranges(clocks ? std::span<const char32_t>(*clocks) : chars, words);
    return joined ? joined : clocks;
}

} // namespace tavro::normaliser::de
