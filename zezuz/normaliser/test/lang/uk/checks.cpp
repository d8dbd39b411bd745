// Ukrainian for the shared language checks: the language object and the
// cardinal words the oracles compare, each read through the tagger's
// number readings and the token verbaliser, as a sentence would.

#include "harness/language_checks.h"

#include "lang/common/verbalizers.h"
#include "lang/uk/uk_language.h"

namespace tavro::normaliser::harness {
namespace {

// The cardinal words spell at most fifteen digits.
constexpr std::uint64_t largest_cardinal = 999'999'999'999'999;

// The Ukrainian tagger with only the candidates of the number kinds: the
// plain integer it reads itself and the number-shaped readings.
std::optional<std::string> read(const std::string& written)
{
    return whole_reading(RanksOnly(uk::uk_tagger(), uk::uk_integer_kind, uk::uk_integer_kind + 1000), written,
                         basic_verbalize_token);
}

} // namespace

const LanguageChecks& language_checks()
{
    static const LanguageChecks checks = checks_of("uk", uk::uk_language, largest_cardinal, {
        {"cardinal", written_digits(read), 0, largest_cardinal, "%spellout-cardinal-masculine"},
        // Groups of three apart by spaces, as Ukrainian numbers are written.
        {"cardinal-grouped", written_grouped(read, " "), 1000, largest_cardinal, "%spellout-cardinal-masculine"},
    });
    return checks;
}

} // namespace tavro::normaliser::harness
