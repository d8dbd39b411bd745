// German for the shared language checks: the language object and the number
// words the oracles compare: cardinals from the number words, and ordinals
// as the ordinal verbaliser makes them from those words.

#include "harness/language_checks.h"

#include "lang/de/german.h"
#include "lang/de/taggers/cardinal.h"
#include "lang/de/verbalizers/verbalizers.h"

namespace tavro::normaliser::harness {
namespace {

constexpr std::uint64_t largest_cardinal = 999'999'999'999'999'999; // eighteen digits
// ICU agrees a one before a scale word inside a number ("zweihunderteine
// Milliarden", "eine Million"), where the German number words keep "eins"
// and correct only a leading one; ICU is compared below the first million,
// the Node and Python oracles over all eighteen digits.
constexpr std::uint64_t icu_largest = 999'999;

std::optional<std::string> cardinal(std::uint64_t n)
{
    return de::de_number_words(std::to_string(n));
}

std::optional<std::string> ordinal(std::uint64_t n)
{
    const auto words = cardinal(n);
    if (!words)
        return std::nullopt;
    const FieldList fields{TokenField{"integer", TokenField::Kind::text, *words, {}}};
    const auto spoken = de::de_verbalize_ordinal(fields);
    return spoken ? std::optional(spoken->text) : std::nullopt;
}

} // namespace

const LanguageChecks& language_checks()
{
    static const LanguageChecks checks{
        "de",
        de::de_language,
        OracleAdapter{
            {
                {"cardinal", cardinal, 0, icu_largest, "%spellout-numbering"},
                {"ordinal", ordinal, 0, icu_largest, "%spellout-ordinal"},
            },
            largest_cardinal,
            "de",
            0,
        },
    };
    return checks;
}

} // namespace tavro::normaliser::harness
