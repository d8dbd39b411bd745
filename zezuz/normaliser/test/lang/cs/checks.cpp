// Czech for the shared language checks: the language object and the number
// words the oracles compare, each read through the Czech tagger and the
// basic token verbaliser, as a sentence would: the cheapest candidate that
// spans the whole text.

#include "harness/language_checks.h"

#include "lang/common/verbalisers.h"
#include "lang/cs/mod.h"

#include <algorithm>

namespace tavro::normaliser::harness {
namespace {

// Below a billion (10^12): from there the Czech number words read only the
// exact multiples.
constexpr std::uint64_t largest_cardinal = 999'999'999'999;
// ICU's Czech spell-out is compared below a thousand: from there it writes
// "jedna tisíc" for 1000, "dvě tisíce", "milión", "jeden miliarda" and "pět
// miliardů", where the Czech number words say "tisíc", "dva tisíce",
// "milion", "jedna miliarda" and "pět miliard"; no fragment rule can turn
// the bare "tisíc" of 1000 into "jedna tisíc" without doing so in "pět
// tisíc" too. ICU has no Czech ordinal rule set.
constexpr std::uint64_t largest_icu_compared = 999;

std::optional<std::string> cheapest_reading(const std::string& written)
{
    const CodePoints chars = to_code_points(written);
    std::vector<SpanCandidate> proposed;
    cs::cs_tagger().propose(chars, 0, proposed);
    const auto best = std::min_element(proposed.begin(), proposed.end(), [&](const SpanCandidate& a, const SpanCandidate& b) {
        const bool a_whole = a.end == chars.size();
        const bool b_whole = b.end == chars.size();
        if (a_whole != b_whole)
            return a_whole;
        return a.weight != b.weight ? a.weight < b.weight : a.rank < b.rank;
    });
    if (best == proposed.end() || best->end != chars.size())
        return std::nullopt;
    SpanCandidate chosen = *best;
    cs::cs_tagger().render(chars, 0, chosen);
    const auto items = parse_token_text("tokens { " + chosen.text + " }");
    if (!items || items->size() != 1 || items->front().size() != 1)
        return std::nullopt;
    return basic_verbalize_token(items->front().front().children);
}

// Written as Czech prints numbers: groups of three apart by no-break
// spaces (nine plain digits would be a telephone number).
std::string grouped(std::uint64_t n)
{
    return grouped_digits(n, "\u00A0");
}

std::optional<std::string> cardinal(std::uint64_t n)
{
    return cheapest_reading(grouped(n));
}

} // namespace

const LanguageChecks& language_checks()
{
    static const LanguageChecks checks{
        "cs",
        cs::cs_language,
        OracleAdapter{
            {
                {"cardinal", cardinal, 0, largest_icu_compared, "%spellout-cardinal-masculine"},
            },
            largest_cardinal,
            "cs",
            20000,
        },
    };
    return checks;
}

} // namespace tavro::normaliser::harness
