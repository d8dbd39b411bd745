/*
 * Builds the Dutch language object and the text rewriting that runs ahead of its taggers.
 * nl_preprocess chains three passes: marks for whole amounts are dropped, scores are joined, and
 * clock times before "uur" are put in one form. Each pass works on the result of the one before
 * it. An empty optional means that nothing changed, so the caller can go on with its own text, and
 * new passes must keep to that.
 */
#include "lang/nl/nl_language.h"

#include "lang/common/letters.h"
#include "lang/common/scores_ranges.h"
#include "lang/common/verbalizers.h"
#include "lang/nl/punctuation.h"
#include "lang/nl/tagger.h"
#include "make_language.h"

#include <array>

namespace tavro::normaliser::nl {
namespace {

bool nl_digit(char32_t c)
{
    return c >= U'0' && c <= U'9';
}

// A clock time before "uur" ("18.45 uur", "9:30 uur") written "18:45": the
// clock reader says "uur" itself, and a full stop would make a decimal.
std::optional<CodePoints> clock_before_uur(std::span<const char32_t> chars)
{
    constexpr std::u32string_view uur = U" uur";
    std::optional<CodePoints> out;
    std::size_t copied = 0;
    // A mark at index 0 has no hour before it, and two more characters must follow for the
    // minutes, so the bounds keep the reads below in range.
    for (std::size_t m = 1; m + 2 < chars.size(); ++m) {
        if ((chars[m] != U'.' && chars[m] != U':') || !nl_digit(chars[m + 1]) || !nl_digit(chars[m + 2]))
            continue;
        // Walks back to the first hour digit. In "18.45 uur" the mark is at 2, a ends at 0 and b
        // is 5, where " uur" has to begin.
        std::size_t a = m;
        while (a > 0 && nl_digit(chars[a - 1]))
            --a;
        const std::size_t b = m + 3;
        const std::u32string_view rest(chars.data() + b, chars.size() - b);
        if (a == m || m - a > 2 || (a > 0 && (nl_digit(chars[a - 1]) || chars[a - 1] == U'.' || chars[a - 1] == U':')) ||
            !rest.starts_with(uur) || (rest.size() > uur.size() && is_letter_any_script(rest[uur.size()])))
            continue;
        const unsigned hours = m - a == 1 ? static_cast<unsigned>(chars[a] - U'0')
                                          : static_cast<unsigned>((chars[a] - U'0') * 10 + (chars[a + 1] - U'0'));
        // Hour 24 is let through with any minutes up to 59, while "25.10 uur" and "18.75 uur" stay
        // as they were written.
        if (hours > 24 || chars[m + 1] > U'5')
            continue;
        if (!out)
            out.emplace();
        out->insert(out->end(), chars.begin() + static_cast<std::ptrdiff_t>(copied),
                    chars.begin() + static_cast<std::ptrdiff_t>(m));
        out->push_back(U':');
        out->insert(out->end(), chars.begin() + static_cast<std::ptrdiff_t>(m + 1),
                    chars.begin() + static_cast<std::ptrdiff_t>(b));
        copied = b + uur.size();
        m = copied - 1;
    }
    // Copies what follows the last time; without it the text would end there.
    if (out)
        out->insert(out->end(), chars.begin() + static_cast<std::ptrdiff_t>(copied), chars.end());
    return out;
}

// Beginnings of the words of a match or its result: "1-2" and "3:1" beside
// one are a score ("won met 1-2" is "een twee"), never a range or a clock.
constexpr std::array<std::u32string_view, 21> score_words = {
    U"won", U"wint", U"winn", U"gewonnen", U"verlo", U"verlies", U"verlie", U"gelijk", U"uitslag", U"eindstand",
    U"ruststand", U"stand", U"score", U"wedstrijd", U"duel", U"finale", U"nederlaag", U"zege", U"overwinning",
    U"remise", U"klopte"};
constexpr std::array<std::u32string_view, 8> time_words_before = {U"om", U"tot", U"vanaf", U"sinds", U"rond",
                                                                  U"omstreeks", U"tegen", U"na"};
constexpr std::array<std::u32string_view, 2> time_words_after = {U"uur", U"u"};

// A whole amount written with ",-" ("€ 2,-", "10,- euro") without it: the
// mark says no cents, and reads as nothing.
std::optional<CodePoints> drop_whole_amount_marks(std::span<const char32_t> chars)
{
    std::optional<CodePoints> out;
    std::size_t copied = 0;
    for (std::size_t i = 1; i + 1 < chars.size(); ++i) {
        // A hyphen, en dash or em dash counts as the mark, and a digit must stand before the
        // comma. A digit or second hyphen after the dash rules it out, so "2,-5" and "2,--" are
        // left alone.
        if (chars[i] != U',' || (chars[i + 1] != U'-' && chars[i + 1] != U'\u2013' && chars[i + 1] != U'\u2014') ||
            !nl_digit(chars[i - 1]) || (i + 2 < chars.size() && (nl_digit(chars[i + 2]) || chars[i + 2] == U'-')))
            continue;
        if (!out)
            out.emplace();
        out->insert(out->end(), chars.begin() + static_cast<std::ptrdiff_t>(copied),
                    chars.begin() + static_cast<std::ptrdiff_t>(i));
        // Copying resumes after the comma and dash, which turns "10,- euro" into "10 euro".
        copied = i + 2;
        ++i;
    }
    if (out)
        out->insert(out->end(), chars.begin() + static_cast<std::ptrdiff_t>(copied), chars.end());
    return out;
}

// Whole amounts' marks, scores, then clock times before "uur".
std::optional<CodePoints> nl_preprocess(std::span<const char32_t> original)
{
    // The span below may point into this result, so it has to stay alive and unchanged until the
    // last pass is done.
    const std::optional<CodePoints> unmarked = drop_whole_amount_marks(original);
    const std::span<const char32_t> input = unmarked ? std::span<const char32_t>(*unmarked) : original;
    static const ScoreAndRangeWords words{score_words, {}, time_words_before, time_words_after, U" ", U"", {}, {}};
    std::optional<CodePoints> scored = join_scores_and_ranges(input, words);
    // Carries the dropped marks forward when no score was joined; otherwise "€ 2,-" without a
    // clock time would be reported as unchanged.
    if (!scored && unmarked)
        scored = unmarked;
    // If scored is empty here, the first pass changed nothing either, and input is still the
    // original text.
    const std::optional<CodePoints> clocks = clock_before_uur(scored ? std::span<const char32_t>(*scored) : input);
    return clocks ? clocks : scored;
}

LanguageDescription describe_nl()
{
    LanguageDescription nl("nl", {2, 0}, basic_verbalize_token);
    nl.taggers.push_back(std::make_unique<NlTagger>());
    nl.span_matcher = std::make_unique<NlPunctuationTagger>();
    // The whole chain is installed here; setting clock_before_uur alone would lose the other two
    // passes.
    nl.preprocess = nl_preprocess;
    return nl;
}

} // namespace

const Language& nl_language() { return built_language<describe_nl>(); }

} // namespace tavro::normaliser::nl
