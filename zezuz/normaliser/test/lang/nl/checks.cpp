// Dutch for the shared language checks: the language object and the
// number words the oracles compare, read as a sentence would read them:
// plain numbers through the Dutch tagger's cheapest reading and the token
// verbaliser, numbers grouped by full stops through the whole sentence.

#include "harness/language_checks.h"

#include "lang/common/verbalisers.h"
#include "lang/nl/mod.h"
#include "text/utf8.h"
#include "wrapper/normalise.h"

namespace tavro::normaliser::harness {
namespace {

// Twelve digits: no Dutch reading spells more.
constexpr std::uint64_t largest_cardinal = 999'999'999'999;

// A plain number's first reading is its cheapest: the cardinal.
std::optional<std::string> cardinal(std::uint64_t n)
{
    return whole_reading(*nl::nl_language().taggers().front(), std::to_string(n), basic_verbalize_token);
}

std::string grouped(std::uint64_t n)
{
    std::string digits = std::to_string(n);
    for (std::size_t at = digits.size(); at > 3; at -= 3)
        digits.insert(digits.begin() + static_cast<std::ptrdiff_t>(at - 3), '.');
    return digits;
}

// A grouped number has cheaper and dearer readings (a decimal, a serial
// code) over the same text: the sentence chooses.
std::optional<std::string> grouped_cardinal(std::uint64_t n)
{
    return normalize_sentence(nl::nl_language(), grouped(n));
}

} // namespace

const LanguageChecks& language_checks()
{
    static const LanguageChecks checks{
        "nl",
        nl::nl_language,
        OracleAdapter{
            {
                {"cardinal", cardinal, 0, largest_cardinal, "%spellout-cardinal"},
                {"cardinal-grouped", grouped_cardinal, 1000, largest_cardinal, "%spellout-cardinal"},
            },
            largest_cardinal,
            "nl",
            20000,
        },
    };
    return checks;
}

} // namespace tavro::normaliser::harness
