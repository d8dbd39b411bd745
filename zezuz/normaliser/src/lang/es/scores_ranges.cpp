#include "lang/es/scores_ranges.h"

#include "lang/common/scores_ranges.h"

#include <array>
#include <string_view>
#include <utility>

namespace tavro::normaliser::es {
namespace {

// Beginnings of the words that speak of a result.
constexpr std::array<std::u32string_view, 23> score_words = {U"gan", U"perd", U"empat", U"venc", U"derrot", U"result", U"marcador", U"partido", U"final", U"golea", U"victoria", U"encuentro", U"qued", U"termin", U"acab", U"ganó", U"tanteador", U"goles", U"empate", U"impus", U"impon", U"remont", U"arroll"};
// Words that begin like one of those but speak of no result.
constexpr std::array<std::u32string_view, 1> not_score_words = {U"imponent"};
// Words after which a hyphen joins a range.
constexpr std::array<std::u32string_view, 6> range_words = {U"entre", U"unos", U"unas", U"aproximadamente", U"cerca", U"de"};
// Beginnings of the nouns of counted things a range may follow.
constexpr std::array<std::u32string_view, 14> counted_before = {U"página", U"pág", U"capítulo", U"versículo", U"verso", U"línea", U"día", U"semana", U"párrafo", U"artículo", U"escena", U"episodio", U"mes", U"año"};
// Words right before and right after a clock time.
constexpr std::array<std::u32string_view, 5> time_words_before = {U"las", U"la", U"hacia", U"desde", U"hasta"};
constexpr std::array<std::u32string_view, 2> time_words_after = {U"h", U"horas"};

// Words before two clock times joined by a hyphen that open their range.
constexpr std::array<RangeOpener, 6> clock_openers = {{{U"de las", U" a las "},
                                                       {U"desde las", U" hasta las "},
                                                       {U"entre las", U" y las "},
                                                       {U"de", U" a las ", U"de las"},
                                                       {U"desde", U" hasta las ", U"desde las"},
                                                       {U"entre", U" y las ", U"entre las"}}};
constexpr std::array<std::pair<std::u32string_view, std::u32string_view>, 1> before_one = {{{U"las", U"la"}}};

} // namespace

std::optional<CodePoints> es_join_scores_and_ranges(std::span<const char32_t> chars)
{
    static const ScoreAndRangeWords words{score_words, range_words, time_words_before, time_words_after, U" a ", U" a ", U"entre", U" y ", U":", U"", true, counted_before, false, false, {}, {}, not_score_words};
    static const ClockRangeWords clock_words{clock_openers, U"de las ", U" a las ", U"", U"", {}, U"-\u2013", false, before_one};
    const std::optional<CodePoints> clocks = join_clock_ranges(chars, clock_words);
    std::optional<CodePoints> joined = join_scores_and_ranges(clocks ? std::span<const char32_t>(*clocks) : chars, words);
    return joined ? joined : clocks;
}

} // namespace tavro::normaliser::es
