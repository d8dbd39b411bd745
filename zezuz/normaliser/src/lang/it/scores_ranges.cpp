#include "lang/it/scores_ranges.h"

#include "lang/common/scores_ranges.h"

#include <array>
#include <string_view>

namespace tavro::normaliser::it {
namespace {

// Beginnings of the words that speak of a result.
constexpr std::array<std::u32string_view, 18> score_words = {U"vint", U"vinc", U"pers", U"partita", U"risultato", U"pareggi", U"battut", U"sconfitt", U"vittoria", U"finale", U"punteggio", U"incontro", U"match", U"finit", U"termin", U"chius", U"gol", U"pari"};
// Words that begin like one of those but speak of no result.
constexpr std::array<std::u32string_view, 2> not_score_words = {U"person", U"parig"};
// Words after which a hyphen joins a range.
constexpr std::array<std::u32string_view, 4> range_words = {U"tra", U"fra", U"circa", U"da"};
// Beginnings of the nouns of counted things a range may follow.
constexpr std::array<std::u32string_view, 13> counted_before = {U"pagin", U"capitol", U"versett", U"vers", U"rig", U"giorn", U"settiman", U"paragraf", U"articol", U"scen", U"episodi", U"mes", U"ann"};
// Lower-case words before a range that join its ends with their own words ("dalle
// nove alle undici", "tra dieci e venti"), or are said otherwise before
// one ("di 10-15 minuti" is "da dieci a quindici minuti"); after an
// article the range is a guess of "o" ("i tre o quattro giorni").
constexpr std::array<RangeOpener, 23> range_openers = {{
    {U"il", U" o "},
    {U"i", U" o "},
    {U"gli", U" o "},
    {U"la", U" o "},
    {U"le", U" o "},
    {U"nei", U" o "},
    {U"negli", U" o "},
    {U"nelle", U" o "},
    {U"dei", U" o "},
    {U"degli", U" o "},
    {U"delle", U" o "},
    {U"ai", U" o "},
    {U"agli", U" o "},
    {U"da", U" a "},
    {U"dal", U" al "},
    {U"dallo", U" allo "},
    {U"dalla", U" alla "},
    {U"dai", U" ai "},
    {U"dagli", U" agli "},
    {U"dalle", U" alle "},
    {U"fra", U" e "},
    {U"di", U" a ", U"da"},
    {U"nel", U" al ", U"dal"},
}};
// Words right before and right after a clock time.
constexpr std::array<std::u32string_view, 3> time_words_before = {U"alle", U"le", U"dalle"};
constexpr std::array<std::u32string_view, 2> time_words_after = {U"ore", U"h"};

// Words before two clock times joined by a hyphen that open their range.
constexpr std::array<RangeOpener, 3> clock_openers = {{{U"dalle", U" alle "}, {U"tra le", U" e le "}, {U"fra le", U" e le "}}};

} // namespace

std::optional<CodePoints> it_join_scores_and_ranges(std::span<const char32_t> chars)
{
    static const ScoreAndRangeWords words{score_words, range_words, time_words_before, time_words_after, U" a ", U" a ", U"tra", U" e ", U":", U"", true, counted_before, false, false, range_openers, U"da ", not_score_words};
    static const ClockRangeWords clock_words{clock_openers, U"dalle ", U" alle "};
    const std::optional<CodePoints> clocks = join_clock_ranges(chars, clock_words);
    std::optional<CodePoints> joined = join_scores_and_ranges(clocks ? std::span<const char32_t>(*clocks) : chars, words);
    return joined ? joined : clocks;
}

} // namespace tavro::normaliser::it
