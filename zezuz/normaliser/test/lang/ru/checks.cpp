// Russian for the shared language checks: the language object and the
// number words the oracles compare, each read through the tagger's reader
// of that class and the token verbaliser, as a sentence would.

#include "harness/language_checks.h"

#include "lang/ru/mod.h"
#include "lang/ru/verbalise.h"

namespace tavro::normaliser::harness {
namespace {

// The number reader spells at most twelve digits.
constexpr std::uint64_t largest_cardinal = 999'999'999'999;
// ICU's Russian ordinal rules spell nothing from 21,001 on (it writes the
// digits and a full stop).
constexpr std::uint64_t largest_ordinal = 20'999;

// The Russian tagger with only the candidates of one class code band.
class OneClass final : public Tagger {
public:
    explicit OneClass(std::int32_t band) : band_(band) {}
    void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const override
    {
        std::vector<SpanCandidate> all;
        ru::ru_tagger().propose(chars, pos, all);
        for (SpanCandidate& c : all)
            if (c.rank >= band_ && c.rank < band_ + 1000)
                out.push_back(std::move(c));
    }
    void render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const override
    {
        ru::ru_tagger().render(chars, start, candidate);
    }

private:
    std::int32_t band_;
};

constexpr std::int32_t cardinal_band = 7000;
constexpr std::int32_t ordinal_band = 8000;

std::optional<std::string> read_as(std::int32_t band, const std::string& written)
{
    return harness::whole_reading(OneClass(band), written, ru::ru_verbalize_token);
}

std::optional<std::string> cardinal(std::uint64_t n)
{
    return read_as(cardinal_band, std::to_string(n));
}

// Groups of three apart by spaces, as Russian numbers are written.
std::optional<std::string> grouped_cardinal(std::uint64_t n)
{
    std::string digits = grouped_digits(n, " ");
    return read_as(cardinal_band, digits);
}

// "5-й": the masculine nominative ordinal.
std::optional<std::string> written_ordinal(std::uint64_t n)
{
    return read_as(ordinal_band, std::to_string(n) + "-й");
}

// "5-го": the masculine genitive ordinal.
std::optional<std::string> genitive_ordinal(std::uint64_t n)
{
    return read_as(ordinal_band, std::to_string(n) + "-го");
}

} // namespace

const LanguageChecks& language_checks()
{
    static const LanguageChecks checks{
        "ru",
        ru::ru_language,
        OracleAdapter{
            {
                {"cardinal", cardinal, 0, 999'999'999, "%spellout-cardinal-masculine"},
                {"cardinal-grouped", grouped_cardinal, 1000, 999'999'999, "%spellout-cardinal-masculine"},
                {"written-ordinal", written_ordinal, 1, largest_ordinal, "%spellout-ordinal-masculine"},
                {"genitive-ordinal", genitive_ordinal, 1, largest_ordinal, "%spellout-ordinal-masculine-genitive"},
            },
            largest_cardinal,
            "ru",
            20000,
        },
    };
    return checks;
}

} // namespace tavro::normaliser::harness
