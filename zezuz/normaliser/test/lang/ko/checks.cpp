// Korean for the shared language checks: the language object and the
// Sino-Korean cardinals the oracles compare, read through the Korean tagger
// and token verbaliser as a sentence would.

#include "harness/language_checks.h"

#include "lang/ko/ko_language.h"

namespace tavro::normaliser::harness {
namespace {

// Seventeen digits, the most the Korean reading takes.
constexpr std::uint64_t largest_cardinal = 99'999'999'999'999'999;

std::optional<std::string> cardinal(std::uint64_t n)
{
    return whole_reading(ko::KoreanTagger(), std::to_string(n), ko::ko_verbalize_token);
}

} // namespace

const LanguageChecks& language_checks()
{
    static const LanguageChecks checks = checks_of("ko", ko::ko_language, largest_cardinal, {
        {"cardinal", cardinal, 0, largest_cardinal, "%spellout-cardinal-sinokorean"},
    });
    return checks;
}

} // namespace tavro::normaliser::harness
