// Turkish for the shared language checks: the language object and the
// number words the oracles compare, each read through the Turkish tagger
// and the basic token verbaliser, as a sentence would.

#include "harness/language_checks.h"

#include "lang/common/verbalizers.h"
#include "lang/tr/tr_language.h"

namespace tavro::normaliser::harness {
namespace {

// The number words read at most fifteen digits.
constexpr std::uint64_t largest_cardinal = 999'999'999'999'999;
constexpr std::uint64_t largest_ordinal = 999'999;

std::optional<std::string> read(const std::string& written)
{
    return whole_reading(tr::tr_tagger(), written, basic_verbalize_token);
}

} // namespace

const LanguageChecks& language_checks()
{
    static const LanguageChecks checks = checks_of("tr", tr::tr_language, largest_cardinal, {
        // The cardinal words of a number, as the tagger reads its digits.
        {"cardinal", written_digits(read), 0, largest_cardinal, "%spellout-cardinal"},
        // Groups of three apart by spaces, as Turkish numbers are also written.
        {"cardinal-grouped", written_grouped(read, " "), 1000, largest_cardinal, "%spellout-cardinal"},
        // An ordinal written with its full stop ("5.").
        {"written-ordinal", written_digits(read, "", "."), 0, largest_ordinal, "%spellout-ordinal"},
    });
    return checks;
}

} // namespace tavro::normaliser::harness
