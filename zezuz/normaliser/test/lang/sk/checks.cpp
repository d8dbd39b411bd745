// Slovak for the shared language checks: the language object and the
// number words the oracles compare, each read through the tagger and the
// token verbaliser, as a sentence would.

#include "harness/language_checks.h"

#include "lang/common/verbalizers.h"
#include "lang/sk/sk_language.h"

namespace tavro::normaliser::harness {
namespace {

// The number words read at most twelve digits.
constexpr std::uint64_t largest_cardinal = 999'999'999'999;
// ICU has no Slovak ordinal rule set. Ten digits alone are read as a telephone number, so ICU is compared
// below them.
constexpr std::uint64_t largest_icu_compared = 999'999'999;

std::optional<std::string> read(const std::string& written)
{
    return whole_reading(sk::sk_tagger(), written, basic_verbalize_token);
}

} // namespace

const LanguageChecks& language_checks()
{
    static const LanguageChecks checks = checks_of("sk", sk::sk_language, largest_cardinal, {
        {"cardinal", written_digits(read), 0, largest_icu_compared, "%spellout-cardinal-masculine"},
        // Groups of three apart by spaces, as Slovak numbers are written.
        {"cardinal-grouped", written_grouped(read, " "), 1000, largest_icu_compared, "%spellout-cardinal-masculine"},
    });
    return checks;
}

} // namespace tavro::normaliser::harness
