// Japanese for the shared language checks: the language object and the
// cardinals the oracles compare, read as a whole sentence (a number alone
// is a date with a bare year) and spoken by the token verbaliser.

#include "harness/language_checks.h"

#include "lang/ja/ja_language.h"
#include "lang/ja/taggers/sentence_tagger.h"
#include "lang/ja/verbalizers/verbalizers.h"

namespace tavro::normaliser::harness {
namespace {

// Twelve digits, the most a Japanese reading takes.
constexpr std::uint64_t largest_cardinal = 999'999'999'999;

std::optional<std::string> cardinal(std::uint64_t n)
{
    static const auto tagger = ja::ja_tagger_new();
    return whole_reading(*tagger, std::to_string(n), ja::ja_verbalize_token);
}

} // namespace

const LanguageChecks& language_checks()
{
    static const LanguageChecks checks = checks_of("ja", ja::ja_language, largest_cardinal, {
        {"cardinal", cardinal, 0, largest_cardinal, "%spellout-cardinal"},
    });
    return checks;
}

} // namespace tavro::normaliser::harness
