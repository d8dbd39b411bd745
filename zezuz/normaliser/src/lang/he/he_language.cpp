/*
 * Describes Hebrew to the shared normaliser: it collects the taggers, the punctuation matcher and
 * a preprocessing step in one LanguageDescription. he_language passes describe_he to
 * built_language and returns the Language that comes from it. The preprocessing step works on code
 * points and hands the Hebrew score words to the shared join_scores_and_ranges.
 */
#include "lang/he/he_language.h"

#include "lang/common/scores_ranges.h"
#include "lang/common/span_matcher.h"
#include "lang/common/verbalizers.h"
#include "lang/he/dispatch.h"
#include "make_language.h"

#include <array>

namespace tavro::normaliser::he {
namespace {

constexpr std::int64_t span_matcher_weight = 1'100'000;

// "ניצחו 3-0": two numbers after a word of results are a score, written
// with a colon, which reads "שלוש לאפס", never a range.
std::optional<CodePoints> join_scores(std::span<const char32_t> chars)
{
    // Static, like the words object built from them, so any view that object keeps of these arrays
    // stays valid after the first call.
    static constexpr std::array<std::u32string_view, 14> score_words = {
        U"ניצח", U"וניצח", U"הפסיד", U"משחק", U"המשחק", U"במשחק", U"תוצאה", U"התוצאה", U"בתוצאה", U"תיקו",
        U"הסתיים", U"נגמר", U"גבר", U"גמר"};
    static constexpr std::array<std::u32string_view, 1> time_words_before = {U"בשעה"};
    static const ScoreAndRangeWords words{score_words, {}, time_words_before, {}, U":", U"", {}, {},
                                          {},          {}, true, {},                true};
    return join_scores_and_ranges(chars, words);
}

LanguageDescription describe_he()
{
    LanguageDescription he("he", {2, 0}, basic_verbalize_token);
    // The order of this list is the order of he.taggers, with the word tagger after them. A new
    // HeKind has no tagger here until it is added to the list.
    for (const HeKind kind : {HeKind::whitelist, HeKind::date, HeKind::time, HeKind::roman, HeKind::money, HeKind::measure,
                              HeKind::electronic, HeKind::telephone, HeKind::serial, HeKind::fraction, HeKind::decimal,
                              HeKind::ordinal, HeKind::cardinal})
        he.taggers.push_back(std::make_unique<HeFunctionTagger>(kind));
    he.taggers.push_back(std::make_unique<HeWordTagger>());
    he.span_matcher = std::make_unique<SpanMatcher>(span_matcher_new_with_table(he_punctuation_text(), span_matcher_weight));
    he.preprocess = join_scores;
    return he;
}

} // namespace

const Language& he_language() { return built_language<describe_he>(); }

} // namespace tavro::normaliser::he
