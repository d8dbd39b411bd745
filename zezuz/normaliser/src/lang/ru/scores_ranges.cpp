#include "lang/ru/scores_ranges.h"

#include "lang/common/scores_ranges.h"

#include <array>
#include <string_view>

namespace tavro::normaliser::ru {
namespace {

// Beginnings of the words that speak of a result.
constexpr std::array<std::u32string_view, 14> score_words = {U"счёт", U"счет", U"выигр", U"проигр", U"побед", U"матч", U"игр", U"нич", U"сыгр", U"закончи", U"поражен", U"обыгр", U"разгром", U"финал"};
// Words right before and right after a clock time.
constexpr std::array<std::u32string_view, 6> time_words_before = {U"в", U"к", U"до", U"с", U"после", U"около"};
constexpr std::array<std::u32string_view, 1> time_words_after = {U"часов"};

} // namespace

std::optional<CodePoints> ru_join_scores_and_ranges(std::span<const char32_t> chars)
{
    static const ScoreAndRangeWords words{score_words, {}, time_words_before, time_words_after, U" ", U"", {}, {}, {}, {}};
    return join_scores_and_ranges(chars, words);
}

} // namespace tavro::normaliser::ru
