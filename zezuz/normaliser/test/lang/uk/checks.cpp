// Ukrainian for the shared language checks: the language object and the
// cardinal words the oracles compare, each read through the tagger's
// number readings and the token verbaliser, as a sentence would.

#include "harness/language_checks.h"

#include "lang/common/verbalisers.h"
#include "lang/uk/mod.h"

namespace tavro::normaliser::harness {
namespace {

// The cardinal words spell at most fifteen digits.
constexpr std::uint64_t largest_cardinal = 999'999'999'999'999;

// The Ukrainian tagger with only the candidates of the number kinds: the
// plain integer it reads itself and the number-shaped readings.
class NumberKinds final : public Tagger {
public:
    void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const override
    {
        std::vector<SpanCandidate> all;
        uk::uk_tagger().propose(chars, pos, all);
        for (SpanCandidate& c : all)
            if (c.rank >= uk::uk_integer_kind && c.rank < uk::uk_integer_kind + 1000)
                out.push_back(std::move(c));
    }
    void render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const override
    {
        uk::uk_tagger().render(chars, start, candidate);
    }
};

std::optional<std::string> cardinal(std::uint64_t n)
{
    return harness::whole_reading(NumberKinds(), std::to_string(n), basic_verbalize_token);
}

// Groups of three apart by spaces, as Ukrainian numbers are written.
std::optional<std::string> grouped_cardinal(std::uint64_t n)
{
    std::string digits = grouped_digits(n, " ");
    return harness::whole_reading(NumberKinds(), digits, basic_verbalize_token);
}

} // namespace

const LanguageChecks& language_checks()
{
    static const LanguageChecks checks{
        "uk",
        uk::uk_language,
        OracleAdapter{
            {
                {"cardinal", cardinal, 0, largest_cardinal, "%spellout-cardinal-masculine"},
                {"cardinal-grouped", grouped_cardinal, 1000, largest_cardinal, "%spellout-cardinal-masculine"},
            },
            largest_cardinal,
            "uk",
            20000,
        },
    };
    return checks;
}

} // namespace tavro::normaliser::harness
