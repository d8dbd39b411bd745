// Thai for the shared language checks: the language object and the number
// words the oracles compare, each read through the Thai tagger and the
// token verbaliser, as a sentence would.

#include "harness/language_checks.h"

#include "lang/common/verbalisers.h"
#include "lang/th/mod.h"

namespace tavro::normaliser::harness {
namespace {

// The number words read at most eighteen digits.
constexpr std::uint64_t largest_cardinal = 999'999'999'999'999'999;

std::optional<std::string> read(const std::string& written)
{
    return harness::whole_reading(th::th_tagger(), written, basic_verbalize_token);
}

std::optional<std::string> cardinal(std::uint64_t n)
{
    return read(std::to_string(n));
}

// Groups of three apart by commas.
std::optional<std::string> grouped_cardinal(std::uint64_t n)
{
    std::string digits = grouped_digits(n, ",");
    return read(digits);
}

// The same number in Thai digits.
std::optional<std::string> thai_digit_cardinal(std::uint64_t n)
{
    std::string written;
    for (const char d : std::to_string(n))
        written += std::string("\xE0\xB9") + static_cast<char>(0x90 + (d - '0'));
    return read(written);
}

} // namespace

const LanguageChecks& language_checks()
{
    static const LanguageChecks checks{
        "th",
        th::th_language,
        OracleAdapter{
            {
                {"cardinal", cardinal, 0, largest_cardinal, "%spellout-cardinal"},
                {"cardinal-grouped", grouped_cardinal, 1000, largest_cardinal, "%spellout-cardinal"},
                {"cardinal-thai-digits", thai_digit_cardinal, 0, largest_cardinal, "%spellout-cardinal"},
            },
            largest_cardinal,
            "th",
            20000,
        },
    };
    return checks;
}

} // namespace tavro::normaliser::harness
