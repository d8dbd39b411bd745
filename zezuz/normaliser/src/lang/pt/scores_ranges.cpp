#include "lang/pt/scores_ranges.h"

#include "lang/common/scores_ranges.h"

#include <array>
#include <string_view>
#include <utility>

namespace tavro::normaliser::pt {
namespace {

// Beginnings of the words that speak of a result.
constexpr std::array<std::u32string_view, 21> score_words = {U"ganh", U"venc", U"perd", U"placar", U"empat", U"jogo", U"partida", U"result", U"derrot", U"vitória", U"gole", U"final", U"ficou", U"ficaram", U"termin", U"acab", U"gols", U"empate", U"impôs", U"impus", U"bateu"};
// Words after which a hyphen joins a range.
constexpr std::array<std::u32string_view, 6> range_words = {U"entre", U"cerca", U"aproximadamente", U"uns", U"umas", U"de"};
// Beginnings of the nouns of counted things a range may follow.
constexpr std::array<std::u32string_view, 14> counted_before = {U"página", U"pág", U"capítulo", U"versículo", U"verso", U"linha", U"dia", U"semana", U"parágrafo", U"artigo", U"cena", U"episódio", U"mes", U"ano"};
// Words right before and right after a clock time.
constexpr std::array<std::u32string_view, 4> time_words_before = {U"às", U"as", U"das", U"até"};
constexpr std::array<std::u32string_view, 2> time_words_after = {U"h", U"horas"};

// Words before two clock times joined by a hyphen that open their range,
// and the words after them that name the hours.
constexpr std::array<RangeOpener, 5> clock_openers = {{{U"das", U" às "},
                                                       {U"entre as", U" e as "},
                                                       {U"entre", U" e as ", U"entre as"},
                                                       {U"de", U" às ", U"das"},
                                                       {U"desde as", U" até as "}}};
constexpr std::array<std::u32string_view, 2> hour_words = {U"h", U"horas"};
constexpr std::array<std::pair<std::u32string_view, std::u32string_view>, 3> before_one = {{{U"das", U"da"}, {U"às", U"à"}, {U"as", U"a"}}};

} // namespace

std::optional<CodePoints> pt_join_scores_and_ranges(std::span<const char32_t> chars)
{
    static const ScoreAndRangeWords words{score_words, range_words, time_words_before, time_words_after, U" a ", U" a ", U"entre", U" e ", U":", U"", true, counted_before,
                                          false, false, {}, {}, {}, {}, false, U'x'};
    static const ClockRangeWords clock_words{clock_openers, U"das ", U" às ", U"h", U"", hour_words, U"-\u2013", false, before_one};
    const std::optional<CodePoints> clocks = join_clock_ranges(chars, clock_words);
    std::optional<CodePoints> joined = join_scores_and_ranges(clocks ? std::span<const char32_t>(*clocks) : chars, words);
    return joined ? joined : clocks;
}

} // namespace tavro::normaliser::pt
