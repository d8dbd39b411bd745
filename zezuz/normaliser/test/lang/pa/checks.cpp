// Punjabi for the shared language checks: the language object and the
// number words the oracles compare, in ASCII and in Gurmukhi digits.

#include "harness/language_checks.h"

#include "lang/pa/mod.h"
#include "lang/pa/number_words.h"

namespace tavro::normaliser::harness {
namespace {

// Thirteen digits are the most the number words read.
constexpr std::uint64_t largest_cardinal = 9'999'999'999'999;

std::optional<std::string> cardinal(std::uint64_t n)
{
    return pa::pa_number_text(std::to_string(n));
}

// The same number in Gurmukhi digits (U+0A66 to U+0A6F).
std::optional<std::string> gurmukhi_cardinal(std::uint64_t n)
{
    std::string written;
    for (const char digit : std::to_string(n))
        append_utf8(written, U'\u0A66' + static_cast<char32_t>(digit - '0'));
    return pa::pa_number_text(written);
}

} // namespace

const LanguageChecks& language_checks()
{
    static const LanguageChecks checks{
        "pa",
        pa::pa_language,
        OracleAdapter{
            {
                {"cardinal", cardinal, 0, largest_cardinal, "%spellout-cardinal"},
                {"cardinal-gurmukhi", gurmukhi_cardinal, 0, largest_cardinal, "%spellout-cardinal"},
            },
            largest_cardinal,
            "pa",
            20000,
        },
    };
    return checks;
}

} // namespace tavro::normaliser::harness
