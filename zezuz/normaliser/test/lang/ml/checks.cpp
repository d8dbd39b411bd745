// Malayalam for the shared language checks: the language object and the
// number words the oracles compare, each read through the Malayalam matcher
// and token verbaliser, as a sentence would.

#include "harness/language_checks.h"

#include "lang/ml/mod.h"
#include "lang/ml/verbalize.h"

namespace tavro::normaliser::harness {
namespace {

// A digit string is read as one number up to eighteen digits.
constexpr std::uint64_t largest_cardinal = 999'999'999'999'999'999;

std::optional<std::string> read(const std::string& written)
{
    return harness::whole_reading(ml::ml_matcher(), written, ml::ml_verbalize_fields);
}

std::optional<std::string> cardinal(std::uint64_t n)
{
    return read(std::to_string(n));
}

// The same number in Malayalam digits.
std::optional<std::string> malayalam_cardinal(std::uint64_t n)
{
    std::string digits;
    for (char c : std::to_string(n))
        digits += std::string_view("൦൧൨൩൪൫൬൭൮൯").substr(static_cast<std::size_t>(c - '0') * 3, 3);
    return read(digits);
}

} // namespace

const LanguageChecks& language_checks()
{
    static const LanguageChecks checks{
        "ml",
        ml::ml_language,
        OracleAdapter{
            {
                {"cardinal", cardinal, 0, largest_cardinal, "%spellout-numbering"},
                {"cardinal-malayalam-digits", malayalam_cardinal, 0, largest_cardinal, "%spellout-numbering"},
            },
            largest_cardinal,
            "ml",
            20000,
        },
    };
    return checks;
}

} // namespace tavro::normaliser::harness
