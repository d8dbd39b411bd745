// Chinese for the shared language checks: the language object and the
// cardinals the oracles compare, read through the Chinese tagger as a
// sentence would read them: of the candidates that span the whole number,
// the one the lattice takes (lowest weight, then lowest rank).

#include "harness/language_checks.h"

#include "lang/zh/mod.h"
#include "lang/zh/verbalizers/verbalize.h"

#include <algorithm>

namespace tavro::normaliser::harness {
namespace {

// Twelve digits, the most the number reading takes.
constexpr std::uint64_t largest_cardinal = 999'999'999'999;

std::optional<std::string> cardinal(std::uint64_t n)
{
    const Tagger& tagger = zh::zh_tagger();
    const CodePoints chars = to_code_points(std::to_string(n));
    std::vector<SpanCandidate> proposed;
    tagger.propose(chars, 0, proposed);
    std::erase_if(proposed, [&](const SpanCandidate& c) { return c.end != chars.size(); });
    if (proposed.empty())
        return std::nullopt;
    SpanCandidate chosen = *std::min_element(proposed.begin(), proposed.end(), [](const auto& a, const auto& b) {
        return a.weight != b.weight ? a.weight < b.weight : a.rank < b.rank;
    });
    tagger.render(chars, 0, chosen);
    const auto items = parse_token_text("tokens { " + chosen.text + " }");
    if (!items || items->size() != 1 || items->front().size() != 1)
        return std::nullopt;
    return zh::zh_verbalize_token(items->front().front().children);
}

} // namespace

const LanguageChecks& language_checks()
{
    static const LanguageChecks checks{
        "zh",
        zh::zh_language,
        OracleAdapter{
            {
                {"cardinal", cardinal, 0, largest_cardinal, "%spellout-cardinal"},
                {"cardinal-liang", cardinal, 0, largest_cardinal, "%spellout-cardinal-alternate2"},
            },
            largest_cardinal,
            "zh",
            20000,
        },
    };
    return checks;
}

} // namespace tavro::normaliser::harness
