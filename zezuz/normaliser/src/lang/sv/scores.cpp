#include "lang/sv/scores.h"

#include "lang/common/scores_ranges.h"

#include <array>
#include <string_view>

namespace tavro::normaliser::sv {
namespace {

// Beginnings of the words that speak of a result.
constexpr auto sv_score_words = std::to_array<std::u32string_view>(
    {U"vann", U"vinn", U"vinst", U"segr", U"seger", U"besegr", U"förlor", U"förlust", U"föll", U"slutade",
     U"slutar", U"slutresultat", U"resultat", U"ställning", U"ledde", U"ledning", U"oavgjort", U"kryss", U"match",
     U"final", U"derby", U"kvitter", U"reducer", U"tappade", U"mål"});
// Beginnings of what a pair counts right after it ("vann 2-3 matcher"):
// before one it is a range.
constexpr auto sv_counted_after = std::to_array<std::u32string_view>(
    {U"match", U"mål", U"poäng", U"gång", U"set", U"omgång", U"dag", U"veck", U"månad", U"år", U"minut", U"timm",
     U"sekund", U"spelare", U"segr", U"vinst", U"förlust", U"km", U"meter", U"procent", U"kr"});
constexpr auto sv_time_words_before = std::to_array<std::u32string_view>({U"kl", U"klockan"});

} // namespace

std::optional<CodePoints> sv_join_scores(std::span<const char32_t> chars)
{
    static const ScoreAndRangeWords words = [] {
        // Joined by a colon, whose pair the readers say as a score ("2:1" is
        // "två ett", "2:1." keeps its full stop).
        ScoreAndRangeWords w{sv_score_words, {}, sv_time_words_before, {}, U":", U"", {}, {}};
        w.counted_after = sv_counted_after;
        // "Matchen börjar 19:30" is a clock time.
        w.colon_two_digits_clock = true;
        return w;
    }();
    return join_scores_and_ranges(chars, words);
}

} // namespace tavro::normaliser::sv
