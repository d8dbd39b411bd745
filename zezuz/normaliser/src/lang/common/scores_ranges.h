#pragma once
// Two numbers joined by a hyphen or a colon: after a word that speaks of a
// result ("gewannen 3:1", "ganaron 3-1") they are a score, read with the
// language's score word; joined by a hyphen and followed by what they count
// or after a word that opens a range ("10-20 Leute", "entre 10-20") they are
// a range, read with its range word. The lattice then never reads them as a
// date, a clock time or a subtraction, which needs a space or an operand
// before it.

#include "text/utf8.h"

#include <optional>
#include <span>
#include <string_view>
#include <utility>

namespace tavro::normaliser {

// A word before a range that joins its ends with a word of its own ("dalle
// 9-11" is "dalle nove alle undici"); where said is given, it is said in the
// word's place ("una pausa di 10-15 minuti" is "una pausa da dieci a
// quindici minuti").
struct RangeOpener {
    std::u32string_view word;
    std::u32string_view joiner;
    std::u32string_view said = {};
};

struct ScoreAndRangeWords {
    // Lower-case beginnings of the words that speak of a result.
    std::span<const std::u32string_view> score_words;
    // Lower-case words after which a hyphen joins a range.
    std::span<const std::u32string_view> range_words;
    // Lower-case words right before and right after a clock time ("um
    // 15:30 Uhr"), which is never a score.
    std::span<const std::u32string_view> time_words_before;
    std::span<const std::u32string_view> time_words_after;
    std::u32string_view score_joiner; // " zu "; empty: scores are left alone
    std::u32string_view range_joiner; // " bis "; empty: ranges are left alone
    // The word before a range that joins its ends with a word of its own
    // ("zwischen 10-20" is "zwischen zehn und zwanzig"), and that word.
    std::u32string_view between_word;
    std::u32string_view between_joiner;
    // Four digits of a 24-hour clock after a word of time_words_before and
    // before a word of time_words_after or "hrs" ("um 1400 h", "a las 0930
    // horas") are written as the language's clock time: the hours (without
    // a leading zero unless the separator is a colon), then
    // clock_separator and the minutes (left out at zero where
    // clock_zero_minutes is false, and then the separator without its
    // trailing blank), then clock_unit in place of the word after. An empty
    // separator leaves them alone.
    std::u32string_view clock_separator = {};
    std::u32string_view clock_unit = {};
    bool clock_zero_minutes = true;
    // Lower-case beginnings of the nouns of counted things right before a
    // range ("Seiten 7-9", "pages 3-9"): after one, a hyphen joins a range
    // wherever it stands in the sentence.
    std::span<const std::u32string_view> counted_before = {};
    // Whether "2:2" with one digit after its colon is a score only near a
    // word of results, where the language reads it as a ratio otherwise.
    bool colon_score_needs_word = false;
    // Whether only "2:0" is a score, where a hyphen keeps its own reading
    // ("won 3-1") and joins a range before what it counts.
    bool colon_scores_only = false;
    // Lower-case words that open a range with a joiner of their own; after
    // one, a hyphen joins a range as after a word of range_words.
    std::span<const RangeOpener> range_openers = {};
    // Said before a range that follows no word of range_openers ("3-5
    // giorni" is "da tre a cinque giorni"); empty: nothing is said.
    std::u32string_view range_opener = {};
    // Lower-case beginnings of words that begin like a word of score_words
    // but speak of no result ("persone" beside "perso").
    std::span<const std::u32string_view> not_score_words = {};
    // Lower-case beginnings of the nouns of counted things right after a
    // hyphen's pair ("κέρδισε 2-3 αγώνες"): before one, the pair is never a
    // score, whatever the sentence speaks of.
    std::span<const std::u32string_view> counted_after = {};
    // Whether two digits after a colon are always a clock's minutes ("το
    // ματς αρχίζει 21:45"), never a score.
    bool colon_two_digits_clock = false;
    // A sign apart by a space on each side that joins a score as a hyphen
    // does, where the sentence speaks of a result ("terminou 2 x 1");
    // none: only the hyphen, the en dash and the colon join one.
    char32_t spaced_score_sign = 0;
    // Whether numbers of up to seven digits end a range as smaller ones do
    // ("2.000-3.000 visitatori", whose groups the language joins first),
    // where longer ones are otherwise a range of years only.
    bool thousands_ranges = false;
};

// Two clock times joined by a hyphen or an en dash, spaced or not
// ("9:00-13:00", "14h00 – 16h00"), read as a range of hours: the words
// before the first that open the range and the joiner of its ends.
struct ClockRangeWords {
    // Lower-case words right before the first clock time (one word, or two
    // with a space between: "tra le") that open the range, with the joiner
    // of its ends and, where given, the words said in their place ("de" is
    // "de las" before "9:00").
    std::span<const RangeOpener> openers;
    // Said before a range that follows none of them, and its joiner
    // ("von ", " bis "); capitalised at the start of the text.
    std::u32string_view opener;
    std::u32string_view joiner;
    // Letters besides ":" between the hours and the minutes ("14h00"),
    // after which the minutes may be left out ("14h").
    std::u32string_view letter_separators = {};
    // Written after a clock time the language reads as one only with it
    // (" Uhr"): after the second unless one of unit_words follows it, and
    // after the first where its minutes are not zero.
    std::u32string_view unit = {};
    // Lower-case words right after the second clock time that name the
    // hours ("Uhr", "horas"); before one, and wherever unit is given, a
    // clock time at zero minutes is written as its hours alone ("von 9 bis
    // 11 Uhr", "das 9 às 13 horas"). Where unit is not given and the two
    // cannot be (minutes, or one o'clock), the word is left out, as each
    // clock time names its hours ("das 9:30 às 13:00").
    std::span<const std::u32string_view> unit_words = {};
    // The signs that join the two ("～" too in Japanese and Chinese), and
    // whether the first may follow any character but a digit, as in the
    // languages written without spaces ("営業時間は9:00-17:00").
    std::u32string_view signs = U"-\u2013";
    bool unspaced = false;
    // Plural articles said before an hour and their singular before one
    // o'clock ("las" and "la": "de la 1:00 a las 3:00"), where the opener or
    // joiner ends in one.
    std::span<const std::pair<std::u32string_view, std::u32string_view>> before_one = {};
};

// The text with each such pair written as a range of hours ("Geöffnet
// 9:00-11:00 Uhr" is "Geöffnet von 9 bis 11 Uhr"); none when there is none.
std::optional<CodePoints> join_clock_ranges(std::span<const char32_t> chars, const ClockRangeWords& words);

// The text with each such pair's sign replaced by its joiner and each such
// clock written as a clock time; none when there is none.
std::optional<CodePoints> join_scores_and_ranges(std::span<const char32_t> chars, const ScoreAndRangeWords& words);

// For languages written without spaces (Chinese, Japanese, Korean): two
// numbers of one or two digits joined by "-" where the sentence holds one
// of score_words or one of result_particles follows them ("3-1だった"), or
// by ":" with a one-digit second number, which no clock time has
// ("以2:1获胜"), with joiner in place of the sign; none when there is none.
std::optional<CodePoints> join_unspaced_scores(std::span<const char32_t> chars,
                                               std::span<const std::u32string_view> score_words,
                                               std::u32string_view joiner,
                                               std::span<const std::u32string_view> result_particles = {});

// For languages written without spaces: two numbers of one to three digits
// (or two years of four before 年 or 년) joined by a hyphen, an en dash or a
// tilde, the first the smaller, before a letter of those scripts ("3-5日",
// "10-20명", "1990-1995年") or right after one of
// counted_before ("ページ12-15"), with joiner in place of the sign; none
// when there is none. repeat, where given, returns the counter that follows
// the second number as the first must say it too ("명" for "10명에서
// 20명"), or an empty text. counts, where given, says whether what follows
// the second number counts it, so that numbers of four to seven digits
// join there too ("1500-1600명", where "1588-1234로" is a telephone number).
std::optional<CodePoints> join_unspaced_ranges(std::span<const char32_t> chars, std::u32string_view joiner,
                                               std::span<const std::u32string_view> counted_before = {},
                                               std::u32string_view (*repeat)(std::u32string_view after) = nullptr,
                                               bool (*counts)(std::u32string_view after) = nullptr);

} // namespace tavro::normaliser
