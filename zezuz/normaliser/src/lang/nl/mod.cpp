/*
 * Sets up the Dutch language object from its tagger, its punctuation matcher and a step that
 * rewrites text before tagging. That step, clock_before_uur, scans for a mark between digits and
 * copies the input piece by piece around each time it accepts. It returns nothing when no time was
 * found.
 */
#include "lang/nl/mod.h"

#include "lang/common/letters.h"
#include "lang/common/verbalisers.h"
#include "lang/nl/punctuation.h"
#include "lang/nl/tagger.h"
#include "make_language.h"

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
    for (std::size_t m = 1; m + 2 < chars.size(); ++m) {
        if ((chars[m] != U'.' && chars[m] != U':') || !nl_digit(chars[m + 1]) || !nl_digit(chars[m + 2]))
            continue;
        std::size_t a = m;
        while (a > 0 && nl_digit(chars[a - 1]))
            --a;
        const std::size_t b = m + 3;
        const std::u32string_view rest(chars.data() + b, chars.size() - b);
        // Refuses hours of no digits or more than two, a mark right before them as in "1.18.45",
        // and a longer word after the time, as in "18.45 uurtje". The one or two digits this
        // guarantees are what the hour sum below relies on.
        if (a == m || m - a > 2 || (a > 0 && (nl_digit(chars[a - 1]) || chars[a - 1] == U'.' || chars[a - 1] == U':')) ||
            !rest.starts_with(uur) || (rest.size() > uur.size() && is_letter_any_script(rest[uur.size()])))
            continue;
        const unsigned hours = m - a == 1 ? static_cast<unsigned>(chars[a] - U'0')
                                          : static_cast<unsigned>((chars[a] - U'0') * 10 + (chars[a + 1] - U'0'));
        if (hours > 24 || chars[m + 1] > U'5')
            continue;
        if (!out)
            out.emplace();
        out->insert(out->end(), chars.begin() + static_cast<std::ptrdiff_t>(copied),
                    chars.begin() + static_cast<std::ptrdiff_t>(m));
        out->push_back(U':');
        out->insert(out->end(), chars.begin() + static_cast<std::ptrdiff_t>(m + 1),
                    chars.begin() + static_cast<std::ptrdiff_t>(b));
        // The " uur" is skipped as well and so drops out of the result. The loop's own step then
        // moves on to the first character not yet copied.
        copied = b + uur.size();
        m = copied - 1;
    }
    if (out)
        out->insert(out->end(), chars.begin() + static_cast<std::ptrdiff_t>(copied), chars.end());
    return out;
}

LanguageDescription describe_nl()
{
    LanguageDescription nl("nl", {2, 0}, basic_verbalize_token);
    nl.taggers.push_back(std::make_unique<NlTagger>());
    nl.span_matcher = std::make_unique<NlPunctuationTagger>();
    nl.preprocess = clock_before_uur;
    return nl;
}

} // namespace

const Language& nl_language() { return built_language<describe_nl>(); }

} // namespace tavro::normaliser::nl
