// Marathi for the shared language checks: the language object and the
// cardinal words the oracles compare, in ASCII and in Devanagari digits,
// each read through the tagger and the token verbaliser, as a sentence
// would.

#include "harness/contract_checker.h"
#include "harness/language_checks.h"

#include "lang/mr/mr_language.h"
#include "lang/mr/verbalize.h"

#include <gtest/gtest.h>

#include <string>

namespace tavro::normaliser::harness {
namespace {

// Thirteen digits are the most the speller reads as a cardinal.
constexpr std::uint64_t largest_cardinal = 9'999'999'999'999;

std::optional<std::string> read(const std::string& written)
{
    return whole_reading(mr::mr_tagger(), written, mr::mr_verbalize_token);
}

// The end of a long word belongs to its text: a text whose first word is
// short finds the end of its own long word, rather than the end of a
// longer word of the text before it.
TEST(MarathiTagger, ALongWordEndsInItsOwnText)
{
    const std::string long_word(300, 'a');
    const std::string shorter = "1 " + std::string(258, 'b');
    expect_no_problems(check_inputs(mr::mr_language(), {{"a word of 300", long_word}, {"one of 258 after a number", shorter}}));
}

} // namespace

const LanguageChecks& language_checks()
{
    static const LanguageChecks checks = checks_of("mr", mr::mr_language, largest_cardinal, {
        {"cardinal", written_digits(read), 0, largest_cardinal, "%spellout-cardinal"},
        // The same number in Devanagari digits (U+0966 to U+096F).
        {"cardinal-devanagari", written_in_script(read, U'\u0966'), 0, largest_cardinal, "%spellout-cardinal"},
    });
    return checks;
}

} // namespace tavro::normaliser::harness
