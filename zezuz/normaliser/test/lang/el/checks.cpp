// Greek for the shared language checks: the language object and the number
// words the oracles compare. The neuter cardinal is read through the Greek
// classifier as a sentence would read a number alone; the feminine and
// masculine forms and the ordinals through the Greek number words in
// words mode, as the readers that agree with a noun use them.

#include "harness/contract_checker.h"
#include "harness/language_checks.h"

#include "lang/common/verbalizers.h"
#include "lang/el/el_language.h"
#include "lang/el/number.h"

#include <gtest/gtest.h>

#include <string>

namespace tavro::normaliser::harness {
namespace {

// Fifteen digits: the Greek number words stop there.
constexpr std::uint64_t largest_cardinal = 999'999'999'999'999;
// The ordinal words stop at a hundred (and a thousand, which the check
// below a hundred and one leaves out).
constexpr std::uint64_t largest_ordinal = 100;

// The end of a long word belongs to its text: a text of the same length as
// the one before, whose first word is short, ends its long word at its own
// blank, not at the end of the text before's long word.
TEST(GreekClassifier, ALongWordEndsInItsOwnText)
{
    const std::string one_word = "a " + std::string(198, 'x');
    const std::string two_words = "b " + std::string(80, 'y') + " " + std::string(117, 'z');
    expect_no_problems(check_inputs(el::el_language(), {{"two long words", two_words},
                                                        {"one long word of the same length", one_word},
                                                        {"two long words again", two_words}}));
}

std::optional<std::string> cardinal(std::uint64_t n)
{
    return whole_reading(el::el_classifier(), std::to_string(n), basic_verbalize_token);
}

std::optional<std::string> gendered(std::uint64_t n, bool masculine)
{
    const el::ElWordsScope words_mode;
    const auto words = el::el_number_words(std::to_string(n));
    if (!words)
        return std::nullopt;
    return el::el_gendered_number_words(*words, masculine);
}

std::optional<std::string> feminine(std::uint64_t n) { return gendered(n, false); }
std::optional<std::string> masculine(std::uint64_t n) { return gendered(n, true); }

std::optional<std::string> masculine_ordinal(std::uint64_t n)
{
    const el::ElWordsScope words_mode;
    return el::el_ordinal_words(n, "ος");
}

} // namespace

const LanguageChecks& language_checks()
{
    static const LanguageChecks checks = checks_of("el", el::el_language, largest_cardinal, {
        {"cardinal", cardinal, 0, largest_cardinal, "%spellout-cardinal-neuter"},
        {"feminine", feminine, 0, largest_cardinal, "%spellout-cardinal-feminine"},
        {"masculine", masculine, 0, largest_cardinal, "%spellout-cardinal-masculine"},
        {"ordinal", masculine_ordinal, 1, largest_ordinal, "%spellout-ordinal-masculine"},
    });
    return checks;
}

} // namespace tavro::normaliser::harness
