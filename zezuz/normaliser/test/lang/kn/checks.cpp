// Kannada for the shared language checks: the language object and the
// number words the oracles compare, each read through the Kannada tagger
// and token verbaliser, as a sentence would.

#include "harness/language_checks.h"

#include "lang/kn/kn_language.h"
#include "lang/kn/verbalize.h"

namespace tavro::normaliser::harness {
namespace {

// Eighteen digits: the Kannada number readers stop there.
constexpr std::uint64_t largest_cardinal = 999'999'999'999'999'999ULL;
// Ordinals are read with their ending up to seven digits.
constexpr std::uint64_t largest_ordinal = 9'999'999;

std::optional<std::string> read(const std::string& written)
{
    return whole_reading(kn::kn_tagger(), written, kn::kn_verbalize_token);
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
    return read(digits);
}

} // namespace

const LanguageChecks& language_checks()
{
    static const LanguageChecks checks = checks_of("kn", kn::kn_language, largest_cardinal, {
        {"cardinal", written_digits(read), 0, largest_cardinal, "%spellout-cardinal"},
        // The same value in Kannada digits.
        {"cardinal-kannada-digits", written_in_script(read, U'\u0CE6'), 0, largest_cardinal, ""},
        {"cardinal-indian-grouped", indian_grouped_cardinal, 1000, largest_cardinal, ""},
        {"ordinal", written_digits(read, "", "ನೇ"), 1, largest_ordinal, ""},
    });
    return checks;
}

} // namespace tavro::normaliser::harness
