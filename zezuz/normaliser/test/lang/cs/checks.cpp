// Czech for the shared language checks: the language object and the number
// words the oracles compare, each read through the Czech tagger and the
// basic token verbaliser, as a sentence would: the cheapest candidate that
// spans the whole text.

#include "harness/language_checks.h"

#include "lang/common/verbalizers.h"
#include "lang/cs/cs_language.h"

namespace tavro::normaliser::harness {
namespace {

// Below a billion (10^12): from there the Czech number words read only the
// exact multiples.
constexpr std::uint64_t largest_cardinal = 999'999'999'999;
// ICU's Czech spell-out is compared below a thousand: from there it writes
// "jedna tisíc" for 1000, "dvě tisíce", "milión", "jeden miliarda" and "pět
// miliardů", where the Czech number words say "tisíc", "dva tisíce",
// "milion", "jedna miliarda" and "pět miliard"; no fragment rule can turn
// the bare "tisíc" of 1000 into "jedna tisíc" without doing so in "pět
// tisíc" too. ICU has no Czech ordinal rule set.
constexpr std::uint64_t largest_icu_compared = 999;

// The reading the lattice takes for the whole text.
std::optional<std::string> read(const std::string& written)
{
    return chosen_whole_reading(cs::cs_tagger(), written, basic_verbalize_token);
}

} // namespace

const LanguageChecks& language_checks()
{
    static const LanguageChecks checks = checks_of("cs", cs::cs_language, largest_cardinal, {
        // Written as Czech prints numbers: groups of three apart by no-break
        // spaces (nine plain digits would be a telephone number).
        {"cardinal", written_grouped(read, "\u00A0"), 0, largest_icu_compared, "%spellout-cardinal-masculine"},
    });
    return checks;
}

} // namespace tavro::normaliser::harness
