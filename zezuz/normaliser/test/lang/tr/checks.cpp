// Turkish for the shared language checks: the language object and the
// number words the oracles compare, each read through the Turkish tagger
// and the basic token verbaliser, as a sentence would.

#include "harness/language_checks.h"

#include "lang/common/verbalisers.h"
#include "lang/tr/mod.h"

namespace tavro::normaliser::harness {
namespace {

// The number words read at most fifteen digits.
constexpr std::uint64_t largest_cardinal = 999'999'999'999'999;
constexpr std::uint64_t largest_ordinal = 999'999;

std::optional<std::string> read(const std::string& written)
{
    return harness::whole_reading(tr::tr_tagger(), written, basic_verbalize_token);
}

// The cardinal words of a number, as the tagger reads its digits.
std::optional<std::string> tr_spell_cardinal(std::uint64_t n)
{
    return read(std::to_string(n));
}

// Groups of three apart by spaces, as Turkish numbers are also written.
std::optional<std::string> grouped_cardinal(std::uint64_t n)
{
    std::string digits = grouped_digits(n, " ");
    return read(digits);
}

// An ordinal written with its full stop ("5.").
std::optional<std::string> written_ordinal(std::uint64_t n)
{
    return read(std::to_string(n) + ".");
}

} // namespace

const LanguageChecks& language_checks()
{
    static const LanguageChecks checks{
        "tr",
        tr::tr_language,
        OracleAdapter{
            {
                {"cardinal", tr_spell_cardinal, 0, largest_cardinal, "%spellout-cardinal"},
                {"cardinal-grouped", grouped_cardinal, 1000, largest_cardinal, "%spellout-cardinal"},
                {"written-ordinal", written_ordinal, 0, largest_ordinal, "%spellout-ordinal"},
            },
            largest_cardinal,
            "tr",
            20000,
        },
    };
    return checks;
}

} // namespace tavro::normaliser::harness
