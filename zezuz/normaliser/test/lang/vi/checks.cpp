// Vietnamese for the shared language checks: the language object and the
// number words the oracles compare, read through tn_normalize as a sentence
// would read them.

#include "harness/golden_tables.h"
#include "harness/language_checks.h"

#include "lang/vi/vi_language.h"

namespace tavro::normaliser::harness {
namespace {

// The comparison counts in signed 64 bits; ICU's rules spell numbers below
// 10^18 only. The cardinal reading goes on to 21 digits.
constexpr std::uint64_t largest_compared = 9'223'372'036'854'775'807ULL;
constexpr std::uint64_t largest_icu_spells = 999'999'999'999'999'999ULL;
// ICU's ordinal rules give "thứ" and the cardinal; compared to a million.
constexpr std::uint64_t largest_ordinal = 1'000'000;

const Normalise& vietnamese()
{
    static const Normalise normalise = through_c_entry("vi");
    return normalise;
}

std::optional<std::string> cardinal(std::uint64_t n) { return vietnamese()(std::to_string(n)); }

std::optional<std::string> ordinal(std::uint64_t n) { return vietnamese()("thứ " + std::to_string(n)); }

} // namespace

const LanguageChecks& language_checks()
{
    static const LanguageChecks checks = checks_of("vi", vi::vi_language, largest_compared, {
        {"cardinal", cardinal, 0, largest_icu_spells, "%spellout-cardinal"},
        {"ordinal", ordinal, 1, largest_ordinal, "%spellout-ordinal"},
    });
    return checks;
}

} // namespace tavro::normaliser::harness
