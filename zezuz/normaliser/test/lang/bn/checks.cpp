// Bengali for the shared language checks: the language object and the
// number words the oracles compare, each read through the Bengali tagger
// and token verbaliser, as a sentence would.

#include "harness/language_checks.h"

#include "lang/bn/mod.h"
#include "lang/bn/verbalisers.h"

namespace tavro::normaliser::harness {
namespace {

// The number words read at most thirteen digits.
constexpr std::uint64_t largest_cardinal = 9'999'999'999'999;

std::optional<std::string> read(const std::string& written)
{
    return harness::whole_reading(bn::bn_tagger(), written, bn::bn_verbalize_token);
}

std::optional<std::string> cardinal(std::uint64_t n)
{
    return read(std::to_string(n));
}

// The same number in Bengali digits.
std::optional<std::string> bengali_cardinal(std::uint64_t n)
{
    std::string digits;
    for (char c : std::to_string(n))
        digits += std::string_view("০১২৩৪৫৬৭৮৯").substr(static_cast<std::size_t>(c - '0') * 3, 3);
    return read(digits);
}

} // namespace

const LanguageChecks& language_checks()
{
    static const LanguageChecks checks{
        "bn",
        bn::bn_language,
        OracleAdapter{
            {
                {"cardinal", cardinal, 0, largest_cardinal, "%spellout-numbering"},
                {"cardinal-bengali-digits", bengali_cardinal, 0, largest_cardinal, "%spellout-numbering"},
            },
            largest_cardinal,
            "bn",
            20000,
        },
    };
    return checks;
}

} // namespace tavro::normaliser::harness
