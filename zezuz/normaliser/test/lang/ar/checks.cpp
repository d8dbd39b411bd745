// Arabic for the shared language checks: the language object and the
// number words the oracles compare, read through the Arabic taggers and the
// Arabic verbaliser, as a sentence would.

#include "harness/language_checks.h"

#include "lang/ar/ar_language.h"
#include "lang/ar/number_words.h"

namespace tavro::normaliser::harness {
namespace {

// The ordinals' place in the tagger list.
constexpr std::size_t ordinal_tagger = 5;

// A number alone, read by the cardinal tagger (the list's first) and
// spoken by the Arabic token verbaliser.
std::optional<std::string> cardinal(std::uint64_t n)
{
    return whole_reading(*ar::ar_language().taggers().front(), std::to_string(n), ar::ar_verbalize_token);
}

// The article and the digits ("ال21"), read by the ordinal tagger.
std::optional<std::string> definite_ordinal(std::uint64_t n)
{
    return whole_reading(*ar::ar_language().taggers()[ordinal_tagger], "ال" + std::to_string(n), ar::ar_verbalize_token);
}

} // namespace

const LanguageChecks& language_checks()
{
    static const LanguageChecks checks = checks_of("ar", ar::ar_language, ar::largest_spoken_number, {
        {"cardinal", cardinal, 0, ar::largest_spoken_number, "%spellout-cardinal-masculine"},
        {"ordinal", definite_ordinal, 1, 999, "%spellout-ordinal-masculine"},
    });
    return checks;
}

} // namespace tavro::normaliser::harness
