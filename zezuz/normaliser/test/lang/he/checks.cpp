// Hebrew for the shared language checks: the language object and the
// number words the oracles compare. The feminine cardinal is read through
// the cardinal tagger as a number alone in a sentence is; the masculine
// words have no written form of their own (units and money use them), so
// they are compared straight from the speller.

#include "harness/language_checks.h"

#include "lang/common/verbalizers.h"
#include "lang/he/cardinal.h"
#include "lang/he/dispatch.h"
#include "lang/he/he_language.h"

namespace tavro::normaliser::harness {
namespace {

// Twelve digits: the Hebrew cardinal words stop there.
constexpr std::uint64_t largest_cardinal = 999'999'999'999;
// Ordinals are written "1." to "10.".
constexpr std::uint64_t largest_written_ordinal = 10;

const Tagger& tagger_of(he::HeKind kind)
{
    for (const Tagger* tagger : he::he_language().taggers())
        if (const auto* function = dynamic_cast<const he::HeFunctionTagger*>(tagger); function && function->kind() == kind)
            return *tagger;
    throw std::logic_error("the Hebrew language has no such tagger");
}

std::optional<std::string> cardinal(std::uint64_t n)
{
    return whole_reading(tagger_of(he::HeKind::cardinal), std::to_string(n), basic_verbalize_token);
}

std::optional<std::string> masculine_cardinal(std::uint64_t n)
{
    return he::he_cardinal_words(std::to_string(n), true);
}

std::optional<std::string> written_ordinal(std::uint64_t n)
{
    return whole_reading(tagger_of(he::HeKind::ordinal), std::to_string(n) + ".", basic_verbalize_token);
}

} // namespace

const LanguageChecks& language_checks()
{
    static const LanguageChecks checks = checks_of("he", he::he_language, largest_cardinal, {
        {"cardinal", cardinal, 0, largest_cardinal, "%spellout-cardinal-feminine"},
        {"cardinal-masculine", masculine_cardinal, 0, largest_cardinal, "%spellout-cardinal-masculine"},
        {"written-ordinal", written_ordinal, 1, largest_written_ordinal, "%spellout-ordinal-masculine"},
    });
    return checks;
}

} // namespace tavro::normaliser::harness
