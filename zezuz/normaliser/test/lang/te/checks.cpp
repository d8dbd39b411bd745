// Telugu for the shared language checks: the language object and the
// number words the oracles compare, each read through the Telugu tagger and
// token verbaliser, as a sentence would.

#include "harness/language_checks.h"

#include "lang/te/mod.h"
#include "lang/te/verbalise.h"

namespace tavro::normaliser::harness {
namespace {

// The number words read at most eighteen digits.
constexpr std::uint64_t largest_cardinal = 999'999'999'999'999'999;

std::optional<std::string> read(const std::string& written)
{
    return harness::whole_reading(te::te_tagger(), written, te::te_verbalize_token);
}

std::optional<std::string> cardinal(std::uint64_t n)
{
    return read(std::to_string(n));
}

// The same number in Telugu digits.
std::optional<std::string> telugu_cardinal(std::uint64_t n)
{
    std::string digits;
    for (char c : std::to_string(n))
        digits += std::string_view("౦౧౨౩౪౫౬౭౮౯").substr(static_cast<std::size_t>(c - '0') * 3, 3);
    return read(digits);
}

} // namespace

const LanguageChecks& language_checks()
{
    static const LanguageChecks checks{
        "te",
        te::te_language,
        OracleAdapter{
            {
                {"cardinal", cardinal, 0, largest_cardinal, "%spellout-numbering"},
                {"cardinal-telugu-digits", telugu_cardinal, 0, largest_cardinal, "%spellout-numbering"},
            },
            largest_cardinal,
            "te",
            20000,
        },
    };
    return checks;
}

} // namespace tavro::normaliser::harness
