#include "lang/de/scores_ranges.h"

#include "lang/common/letters.h"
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

bool digit(char32_t c) { return c >= U'0' && c <= U'9'; }

// Whether a clock time ("11:00", "9.30") ends right before the space at s.
bool clock_time_before(std::u32string_view text, std::size_t s)
{
    if (s < 4 || !digit(text[s - 1]) || !digit(text[s - 2]) || text[s - 2] > U'5' ||
        (text[s - 3] != U':' && text[s - 3] != U'.') || !digit(text[s - 4]))
        return false;
    unsigned hours = text[s - 4] - U'0';
    std::size_t first = s - 4;
    if (first > 0 && digit(text[first - 1])) {
        --first;
        hours += (text[first] - U'0') * 10;
    }
    if (hours > 24)
        return false;
    return first == 0 || (!digit(text[first - 1]) && text[first - 1] != U':' && text[first - 1] != U'.' &&
                          text[first - 1] != U',');
}

// "11:00 h" is "11:00 Uhr": after a clock time the hour sign names the
// time of day, where after a number of hours ("3 h") it counts them.
std::optional<CodePoints> hour_signs_after_clock_times(std::span<const char32_t> chars)
{
    const std::u32string_view text(chars.data(), chars.size());
    std::optional<CodePoints> out;
    std::size_t copied = 0;
    for (std::size_t s = text.find(U" h"); s != std::u32string_view::npos; s = text.find(U" h", s + 2)) {
        if ((s + 2 < text.size() && is_alnum_any_script(text[s + 2])) || !clock_time_before(text, s))
            continue;
        if (!out)
            out.emplace();
        out->insert(out->end(), text.begin() + static_cast<std::ptrdiff_t>(copied), text.begin() + static_cast<std::ptrdiff_t>(s));
        constexpr std::u32string_view uhr = U" Uhr";
        out->insert(out->end(), uhr.begin(), uhr.end());
        copied = s + 2;
    }
    if (out)
        out->insert(out->end(), text.begin() + static_cast<std::ptrdiff_t>(copied), text.end());
    return out;
}

} // namespace

std::optional<CodePoints> de_join_scores_and_ranges(std::span<const char32_t> given)
{
    const std::optional<CodePoints> hours = hour_signs_after_clock_times(given);
    const std::span<const char32_t> chars = hours ? std::span<const char32_t>(*hours) : given;
    static const ScoreAndRangeWords words{score_words, range_words, time_words_before, time_words_after, U" zu ", U" bis ", U"zwischen", U" und ", U":", U" Uhr", true, counted_before};
    static const ClockRangeWords clock_words{clock_openers, U"von ", U" bis ", U"", U" Uhr", hour_words};
    const std::optional<CodePoints> clocks = join_clock_ranges(chars, clock_words);
    std::optional<CodePoints> joined = join_scores_and_ranges(clocks ? std::span<const char32_t>(*clocks) : chars, words);
    if (joined)
        return joined;
    return clocks ? clocks : hours;
}

} // namespace tavro::normaliser::de
