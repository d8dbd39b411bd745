#include "lang/it/scores_ranges.h"

#include "lang/common/scores_ranges.h"

#include <array>
#include <string_view>

namespace tavro::normaliser::it {
namespace {

// Beginnings of the words that speak of a result.
constexpr std::array<std::u32string_view, 18> score_words = {U"vint", U"vinc", U"pers", U"partita", U"risultato", U"pareggi", U"battut", U"sconfitt", U"vittoria", U"finale", U"punteggio", U"incontro", U"match", U"finit", U"termin", U"chius", U"gol", U"pari"};
// Words after which a hyphen joins a range.
constexpr std::array<std::u32string_view, 4> range_words = {U"tra", U"fra", U"circa", U"da"};
// Beginnings of the nouns of counted things a range may follow.
constexpr std::array<std::u32string_view, 13> counted_before = {U"pagin", U"capitol", U"versett", U"vers", U"rig", U"giorn", U"settiman", U"paragraf", U"articol", U"scen", U"episodi", U"mes", U"ann"};
// Words right before and right after a clock time.
constexpr std::array<std::u32string_view, 3> time_words_before = {U"alle", U"le", U"dalle"};
constexpr std::array<std::u32string_view, 2> time_words_after = {U"ore", U"h"};

} // namespace

std::optional<CodePoints> it_join_scores_and_ranges(std::span<const char32_t> chars)
{
    static const ScoreAndRangeWords words{score_words, range_words, time_words_before, time_words_after, U" a ", U" a ", U"tra", U" e ", U":", U"", true, counted_before};
    return join_scores_and_ranges(chars, words);
}

} // namespace tavro::normaliser::it
