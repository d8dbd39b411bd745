// Odia for the shared language checks: the language object and the number
// words the oracles compare, read through the Odia tagger as a sentence
// would read them: of the candidates that span the whole number, the one
// the lattice takes (lowest weight, then lowest rank).

#include "harness/language_checks.h"

#include "lang/common/verbalisers.h"
#include "lang/or/mod.h"

#include <algorithm>

namespace tavro::normaliser::harness {
namespace {

// The cardinal words read at most thirteen digits.
constexpr std::uint64_t largest_cardinal = 9'999'999'999'999;

std::optional<std::string> read(const std::string& written)
{
    const Tagger& tagger = odia::or_tagger();
    const CodePoints chars = to_code_points(written);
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
    return basic_verbalize_token(items->front().front().children);
}

std::optional<std::string> cardinal(std::uint64_t n)
{
    return read(std::to_string(n));
}

// The same number in Odia digits.
std::optional<std::string> odia_cardinal(std::uint64_t n)
{
    std::string digits;
    for (char c : std::to_string(n))
        digits += std::string_view("୦୧୨୩୪୫୬୭୮୯").substr(static_cast<std::size_t>(c - '0') * 3, 3);
    return read(digits);
}

} // namespace

const LanguageChecks& language_checks()
{
    static const LanguageChecks checks{
        "or",
        odia::or_language,
        OracleAdapter{
            {
                {"cardinal", cardinal, 0, largest_cardinal, "%spellout-numbering"},
                {"cardinal-odia-digits", odia_cardinal, 0, largest_cardinal, "%spellout-numbering"},
            },
            largest_cardinal,
            "or",
            20000,
        },
    };
    return checks;
}

} // namespace tavro::normaliser::harness
