// Kannada for the shared language checks: the language object and the
// number words the oracles compare, each read through the Kannada tagger
// and token verbaliser, as a sentence would.

#include "harness/language_checks.h"

#include "lang/kn/mod.h"
#include "lang/kn/verbalize.h"

namespace tavro::normaliser::harness {
namespace {

// Eighteen digits: the Kannada number readers stop there.
constexpr std::uint64_t largest_cardinal = 999'999'999'999'999'999ULL;
// Ordinals are read with their ending up to seven digits.
constexpr std::uint64_t largest_ordinal = 9'999'999;

std::optional<std::string> whole_reading(const std::string& written)
{
    return harness::whole_reading(kn::kn_tagger(), written, kn::kn_verbalize_token);
}

std::optional<std::string> cardinal(std::uint64_t n) { return whole_reading(std::to_string(n)); }

// The same value in Kannada digits.
std::optional<std::string> kannada_digit_cardinal(std::uint64_t n)
{
    std::string written;
    for (const char digit : std::to_string(n))
        written += std::string_view("೦೧೨೩೪೫೬೭೮೯").substr(static_cast<std::size_t>(digit - '0') * 3, 3);
    return whole_reading(written);
}

// The same value with Indian grouping commas: the last three digits, then twos.
std::optional<std::string> indian_grouped_cardinal(std::uint64_t n)
{
    std::string digits = std::to_string(n);
    if (digits.size() > 3) {
        std::size_t at = digits.size() - 3;
        while (at > 0) {
            digits.insert(at, ",");
            at = at > 2 ? at - 2 : 0;
        }
    }
    return whole_reading(digits);
}

std::optional<std::string> ordinal(std::uint64_t n) { return whole_reading(std::to_string(n) + "ನೇ"); }

} // namespace

const LanguageChecks& language_checks()
{
    static const LanguageChecks checks{
        "kn",
        kn::kn_language,
        OracleAdapter{
            {
                {"cardinal", cardinal, 0, largest_cardinal, "%spellout-cardinal"},
                {"cardinal-kannada-digits", kannada_digit_cardinal, 0, largest_cardinal, ""},
                {"cardinal-indian-grouped", indian_grouped_cardinal, 1000, largest_cardinal, ""},
                {"ordinal", ordinal, 1, largest_ordinal, ""},
            },
            largest_cardinal,
            "kn",
            20000,
        },
    };
    return checks;
}

} // namespace tavro::normaliser::harness
