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

bool digit(char32_t c)
{
    return c >= U'0' && c <= U'9';
}

// The end of a clock time "H:MM" or "HH:MM" at at, or none.
std::optional<std::size_t> clock_end(std::u32string_view text, std::size_t at)
{
    std::size_t colon = at;
    while (colon < text.size() && digit(text[colon]) && colon - at < 3)
        ++colon;
    if (colon == at || colon - at > 2 || colon + 2 >= text.size() || text[colon] != U':' ||
        !digit(text[colon + 1]) || !digit(text[colon + 2]))
        return std::nullopt;
    const std::size_t end = colon + 3;
    if (end < text.size() && (digit(text[end]) || text[end] == U':'))
        return std::nullopt;
    return end;
}

// "9:00-13:00" is "dalle 9:00 alle 13:00", "dalle 9:00-11:00" "dalle 9:00
// alle 11:00" and "tra le 9:00-11:00" "tra le 9:00 e le 11:00": two clock
// times joined by a hyphen or an en dash are a range of hours.
std::optional<CodePoints> join_clock_ranges(std::span<const char32_t> chars)
{
    const std::u32string_view text(chars.data(), chars.size());
    std::optional<CodePoints> out;
    std::size_t copied = 0;
    for (std::size_t sign = text.find_first_of(U"-\u2013"); sign != std::u32string_view::npos;
         sign = text.find_first_of(U"-\u2013", sign + 1)) {
        if (sign < 4 || !digit(text[sign - 1]))
            continue;
        std::size_t a = sign - 3;
        while (a > 0 && (digit(text[a - 1]) || text[a - 1] == U':') && sign - a < 5)
            --a;
        const std::optional<std::size_t> first = clock_end(text, a);
        const std::optional<std::size_t> second = clock_end(text, sign + 1);
        if (!first || *first != sign || !second || a < copied || (a > 0 && text[a - 1] != U' ' && text[a - 1] != U'('))
            continue;
        std::size_t start = a;
        while (start > 0 && text[start - 1] == U' ')
            --start;
        std::size_t word = start;
        while (word > 0 && text[word - 1] != U' ')
            --word;
        const std::u32string_view before = text.substr(word, start - word);
        std::u32string_view opener = U"dalle ";
        std::u32string_view joiner = U" alle ";
        if (before == U"dalle" || before == U"Dalle") {
            opener = U"";
        } else if (before == U"le" && word > 1) {
            std::size_t earlier = word - 1;
            while (earlier > 0 && text[earlier - 1] != U' ')
                --earlier;
            const std::u32string_view between = text.substr(earlier, word - 1 - earlier);
            if (between == U"tra" || between == U"fra") {
                opener = U"";
                joiner = U" e le ";
            }
        } else if (before.empty()) {
            opener = U"Dalle ";
        }
        if (!out)
            out.emplace();
        out->insert(out->end(), chars.begin() + static_cast<std::ptrdiff_t>(copied), chars.begin() + static_cast<std::ptrdiff_t>(a));
        out->insert(out->end(), opener.begin(), opener.end());
        out->insert(out->end(), chars.begin() + static_cast<std::ptrdiff_t>(a), chars.begin() + static_cast<std::ptrdiff_t>(sign));
        out->insert(out->end(), joiner.begin(), joiner.end());
        copied = sign + 1;
    }
    if (out)
        out->insert(out->end(), chars.begin() + static_cast<std::ptrdiff_t>(copied), chars.end());
    return out;
}

} // namespace

std::optional<CodePoints> it_join_scores_and_ranges(std::span<const char32_t> chars)
{
    static const ScoreAndRangeWords words{score_words, range_words, time_words_before, time_words_after, U" a ", U" a ", U"tra", U" e ", U":", U"", true, counted_before, false, false, range_openers, U"da ", not_score_words};
    const std::optional<CodePoints> clocks = join_clock_ranges(chars);
    std::optional<CodePoints> joined = join_scores_and_ranges(clocks ? std::span<const char32_t>(*clocks) : chars, words);
    return joined ? joined : clocks;
}

} // namespace tavro::normaliser::it
