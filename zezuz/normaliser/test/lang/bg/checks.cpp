// Bulgarian for the shared language checks: the language object and the
// number words the oracles compare, each read through the tagger's readings
// of that kind and the token verbaliser, as a sentence would.

#include "harness/language_checks.h"

#include "lang/bg/graph_utils.h"
#include "lang/bg/mod.h"

namespace tavro::normaliser::harness {
namespace {

// Above a billion a millions group of one has no reading (2 001 000 000),
// so the comparison stops below the billions.
constexpr std::uint64_t largest_cardinal = 999'999'999;
// Below a hundred: above it ICU leaves out the "и" before a teen or a
// whole ten ("сто десет", "хиляда дванайсет", "сто двайсети"), where the
// Bulgarian number words join them with "и" ("сто и десет"), and it writes
// "тристатен" for the ordinal "тристотен".
constexpr std::uint64_t largest_icu_compared = 99;

// The Bulgarian tagger with only the candidates of one kind.
class OneKind final : public Tagger {
public:
    explicit OneKind(std::int32_t kind) : kind_(kind) {}
    void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const override
    {
        std::vector<SpanCandidate> all;
        bg::bg_tagger().propose(chars, pos, all);
        for (SpanCandidate& c : all)
            if (c.rank == kind_)
                out.push_back(std::move(c));
    }
    void render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const override
    {
        bg::bg_tagger().render(chars, start, candidate);
    }

private:
    std::int32_t kind_;
};

std::optional<std::string> read_as(std::int32_t kind, const std::string& written)
{
    return harness::whole_reading(OneKind(kind), written, bg::bg_verbalize_token);
}

std::optional<std::string> cardinal(std::uint64_t n)
{
    return read_as(bg::bg_kind::cardinal, std::to_string(n));
}

// "5-ти": the masculine ordinal (the ending need not agree with the number).
std::optional<std::string> written_ordinal(std::uint64_t n)
{
    return read_as(bg::bg_kind::ordinal, std::to_string(n) + "-ти");
}

// "5-та": the feminine ordinal.
std::optional<std::string> feminine_ordinal(std::uint64_t n)
{
    return read_as(bg::bg_kind::ordinal, std::to_string(n) + "-та");
}

} // namespace

const LanguageChecks& language_checks()
{
    static const LanguageChecks checks{
        "bg",
        bg::bg_language,
        OracleAdapter{
            {
                {"cardinal", cardinal, 0, largest_icu_compared, "%spellout-cardinal-neuter"},
                {"written-ordinal", written_ordinal, 1, largest_icu_compared, "%spellout-ordinal-masculine"},
                {"feminine-ordinal", feminine_ordinal, 1, largest_icu_compared, "%spellout-ordinal-feminine"},
            },
            largest_cardinal,
            "bg",
            20000,
        },
    };
    return checks;
}

} // namespace tavro::normaliser::harness
