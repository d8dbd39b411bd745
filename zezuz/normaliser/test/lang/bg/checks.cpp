// Bulgarian for the shared language checks: the language object and the
// number words the oracles compare, each read through the tagger's readings
// of that kind and the token verbaliser, as a sentence would.

#include "harness/language_checks.h"

#include "lang/bg/graph_utils.h"
#include "lang/bg/bg_language.h"

namespace tavro::normaliser::harness {
namespace {

// Above a billion a millions group of one has no reading (2 001 000 000),
// so the comparison stops below the billions.
constexpr std::uint64_t largest_cardinal = 999'999'999;
// Below a hundred: above it ICU leaves out the "и" before a teen or a
// whole ten ("сто десет", "хиляда дванайсет", "сто двайсети"), where the
// Bulgarian number words join them with "и" ("сто и десет"), and it writes
// "тристатен" for the ordinal "тристотен".
constexpr std::uint64_t largest_icu_compared = 99;

// The Bulgarian tagger's readings of one kind only.
Reader read_as(std::int32_t kind)
{
    return [kind](const std::string& written) {
        return whole_reading(RanksOnly(bg::bg_tagger(), kind, kind + 1), written, bg::bg_verbalize_token);
    };
}

const Reader cardinals = read_as(bg::bg_kind::cardinal);
const Reader ordinals = read_as(bg::bg_kind::ordinal);

} // namespace

const LanguageChecks& language_checks()
{
    static const LanguageChecks checks = checks_of("bg", bg::bg_language, largest_cardinal, {
        {"cardinal", written_digits(cardinals), 0, largest_icu_compared, "%spellout-cardinal-neuter"},
        // "5-ти": the masculine ordinal (the ending need not agree with the number).
        {"written-ordinal", written_digits(ordinals, "", "-ти"), 1, largest_icu_compared,
         "%spellout-ordinal-masculine"},
        // "5-та": the feminine ordinal.
        {"feminine-ordinal", written_digits(ordinals, "", "-та"), 1, largest_icu_compared,
         "%spellout-ordinal-feminine"},
    });
    return checks;
}

} // namespace tavro::normaliser::harness
