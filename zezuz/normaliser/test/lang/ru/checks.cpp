// Russian for the shared language checks: the language object and the
// number words the oracles compare, each read through the tagger's reader
// of that class and the token verbaliser, as a sentence would.

#include "harness/language_checks.h"

#include "lang/ru/ru_language.h"
#include "lang/ru/verbalize.h"

namespace tavro::normaliser::harness {
namespace {

// The number reader spells at most twelve digits.
constexpr std::uint64_t largest_cardinal = 999'999'999'999;
// ICU's Russian ordinal rules spell nothing from 21,001 on (it writes the
// digits and a full stop).
constexpr std::uint64_t largest_ordinal = 20'999;

constexpr std::int32_t cardinal_band = 7000;
constexpr std::int32_t ordinal_band = 8000;

// The Russian tagger's readings of one class code band only.
Reader read_as(std::int32_t band)
{
    return [band](const std::string& written) {
        return whole_reading(RanksOnly(ru::ru_tagger(), band, band + 1000), written, ru::ru_verbalize_token);
    };
}

const Reader cardinals = read_as(cardinal_band);
const Reader ordinals = read_as(ordinal_band);

} // namespace

const LanguageChecks& language_checks()
{
    static const LanguageChecks checks = checks_of("ru", ru::ru_language, largest_cardinal, {
        {"cardinal", written_digits(cardinals), 0, 999'999'999, "%spellout-cardinal-masculine"},
        // Groups of three apart by spaces, as Russian numbers are written.
        {"cardinal-grouped", written_grouped(cardinals, " "), 1000, 999'999'999, "%spellout-cardinal-masculine"},
        // "5-й": the masculine nominative ordinal.
        {"written-ordinal", written_digits(ordinals, "", "-й"), 1, largest_ordinal, "%spellout-ordinal-masculine"},
        // "5-го": the masculine genitive ordinal.
        {"genitive-ordinal", written_digits(ordinals, "", "-го"), 1, largest_ordinal,
         "%spellout-ordinal-masculine-genitive"},
    });
    return checks;
}

} // namespace tavro::normaliser::harness
