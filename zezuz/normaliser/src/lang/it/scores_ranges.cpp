#include "lang/it/scores_ranges.h"

#include "lang/common/rewrites_in_turn.h"
#include "lang/common/scores_ranges.h"
#include "lang/common/word_before.h"

#include "text/unicode_classes.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

namespace tavro::normaliser::it {
namespace {

// Beginnings of the words that speak of a result.
constexpr std::array<std::u32string_view, 23> score_words = {U"vint", U"vinc", U"pers", U"partita", U"risultato", U"pareggi", U"battut", U"sconfitt", U"vittoria", U"finale", U"punteggio", U"incontro", U"match", U"finit", U"termin", U"chius", U"gol", U"pari", U"impost", U"impon", U"arres", U"travolt", U"espugn"};
// Words that begin like one of those but speak of no result.
// "imposta" and "imposte" are a tax as much as a team that prevailed.
constexpr std::array<std::u32string_view, 4> not_score_words = {U"person", U"parig", U"imposta", U"imposte"};
// Words after which a hyphen joins a range.
constexpr std::array<std::u32string_view, 4> range_words = {U"tra", U"fra", U"circa", U"da"};
// Beginnings of the nouns of counted things a range may follow.
constexpr std::array<std::u32string_view, 13> counted_before = {U"pagin", U"capitol", U"versett", U"vers", U"rig", U"giorn", U"settiman", U"paragraf", U"articol", U"scen", U"episodi", U"mes", U"ann"};
// Lower-case words before a range that join its ends with their own words ("dalle
// nove alle undici", "tra dieci e venti"), or are said otherwise before
// one ("di 10-15 minuti" is "da dieci a quindici minuti", "a 2.000-2.500
// metri" "tra duemila e duemila cinquecento metri"); after an article or
// a preposition the range is a guess of "o" ("i tre o quattro giorni",
// "per due o tre giorni"), where no second preposition may follow.
constexpr std::array<RangeOpener, 28> range_openers = {{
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
    {U"a", U" e ", U"tra"},
    {U"per", U" o "},
    {U"con", U" o "},
    {U"in", U" o "},
    {U"su", U" o "},
}};
// Words right before and right after a clock time.
constexpr std::array<std::u32string_view, 3> time_words_before = {U"alle", U"le", U"dalle"};
constexpr std::array<std::u32string_view, 2> time_words_after = {U"ore", U"h"};

// Words before two clock times joined by a hyphen that open their range.
constexpr std::array<RangeOpener, 3> clock_openers = {{{U"dalle", U" alle "}, {U"tra le", U" e le "}, {U"fra le", U" e le "}}};

// Words of opening hours right before two hours joined by a hyphen
// ("Aperto 9-17", "Orario 8-20"): the two are the hours of a range. Not
// "chiuso", which closes a match as often as a shop ("ha chiuso 1-2").
constexpr std::array<std::u32string_view, 6> opening_hours_words = {U"aperto", U"aperta", U"aperti",
                                                                    U"aperte", U"orario", U"orari"};

bool digit(char32_t c) { return c >= U'0' && c <= U'9'; }

// Small words after the hours that they cannot count ("aperto 9-17 il
// sabato", "aperto 9-17 e 18-20").
constexpr std::array<std::u32string_view, 14> after_hours_words = {U"il", U"lo", U"la", U"i",    U"gli",  U"le",    U"e",
                                                                   U"ed", U"di", U"da", U"dal", U"ogni", U"tutti", U"tranne"};

std::u32string lowered(std::u32string_view word)
{
    std::u32string out;
    for (const char32_t c : word)
        out.push_back(lowercase_of(c).value_or(c));
    return out;
}

bool listed(std::span<const std::u32string_view> words, const std::u32string& word)
{
    return std::find(words.begin(), words.end(), word) != words.end();
}

bool opening_hours_word_before(std::span<const char32_t> chars, std::size_t at)
{
    const std::u32string_view word = word_one_space_before(chars, at);
    return !word.empty() && listed(opening_hours_words, lowered(word));
}

// Whether what follows the hours at next leaves them hours: no word they
// would count, no further number.
bool hours_may_end_before(std::span<const char32_t> chars, std::size_t next)
{
    if (next >= chars.size())
        return true;
    if (digit(chars[next]))
        return false;
    if (!is_alphabetic(chars[next]))
        return true;
    std::size_t end = next;
    while (end < chars.size() && is_alphabetic(chars[end]))
        ++end;
    return listed(after_hours_words, lowered(std::u32string_view(chars.data() + next, end - next)));
}

// The hour of one or two digits at [from, to), 0 to 24.
std::optional<unsigned> hour_at(std::span<const char32_t> chars, std::size_t from, std::size_t to)
{
    if (to <= from || to - from > 2)
        return std::nullopt;
    unsigned hour = 0;
    for (std::size_t k = from; k < to; ++k)
        hour = hour * 10 + static_cast<unsigned>(chars[k] - U'0');
    return hour <= 24 ? std::optional<unsigned>(hour) : std::nullopt;
}

// "Aperto 9-17" written as the clock range "Aperto 9:00-17:00", which the
// clock ranges read "dalle nove alle diciassette": two hours, the first the
// earlier, with no word after them that they would count ("aperto 3-4
// giorni" stays).
std::optional<CodePoints> opening_hours(std::span<const char32_t> chars)
{
    std::optional<CodePoints> out;
    std::size_t copied = 0;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        // A second range joined to the first by "e" ("9-13 e 15-19") too.
        const bool after_range = out && i == copied + 3 && chars[copied] == U' ' && chars[copied + 1] == U'e' &&
                                 chars[copied + 2] == U' ';
        if (!digit(chars[i]) || (!after_range && !opening_hours_word_before(chars, i)))
            continue;
        std::size_t dash = i;
        while (dash < chars.size() && digit(chars[dash]))
            ++dash;
        if (dash >= chars.size() || (chars[dash] != U'-' && chars[dash] != U'\u2013'))
            continue;
        std::size_t end = dash + 1;
        while (end < chars.size() && digit(chars[end]))
            ++end;
        const auto first = hour_at(chars, i, dash);
        const auto second = hour_at(chars, dash + 1, end);
        std::size_t next = end;
        while (next < chars.size() && chars[next] == U' ')
            ++next;
        if (!first || !second || *first >= *second || !hours_may_end_before(chars, next) ||
            (end < chars.size() && (chars[end] == U':' || chars[end] == U'.' || chars[end] == U',') && end + 1 < chars.size() &&
             digit(chars[end + 1])))
            continue;
        if (!out)
            out.emplace();
        out->insert(out->end(), chars.begin() + static_cast<std::ptrdiff_t>(copied), chars.begin() + static_cast<std::ptrdiff_t>(dash));
        out->insert(out->end(), {U':', U'0', U'0', U'-'});
        out->insert(out->end(), chars.begin() + static_cast<std::ptrdiff_t>(dash + 1), chars.begin() + static_cast<std::ptrdiff_t>(end));
        out->insert(out->end(), {U':', U'0', U'0'});
        copied = end;
        i = end;
    }
    if (out)
        out->insert(out->end(), chars.begin() + static_cast<std::ptrdiff_t>(copied), chars.end());
    return out;
}

} // namespace

std::optional<CodePoints> it_join_scores_and_ranges(std::span<const char32_t> chars)
{
    static const ScoreAndRangeWords words{score_words, range_words, time_words_before, time_words_after, U" a ", U" a ", U"tra", U" e ", U":", U"", true, counted_before, false, false, range_openers, U"da ", not_score_words, {}, false, 0, true};
    static const ClockRangeWords clock_words{clock_openers, U"dalle ", U" alle "};
    return rewrite_in_turn(
        chars, opening_hours, [](std::span<const char32_t> text) { return join_clock_ranges(text, clock_words); },
        [](std::span<const char32_t> text) { return join_scores_and_ranges(text, words); });
}

} // namespace tavro::normaliser::it
