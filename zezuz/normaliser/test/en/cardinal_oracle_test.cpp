// English number words against an independent speller: ICU's rule-based
// number format, with its hyphens and commas removed. Every difference must
// be listed, with its reason, in cardinal_oracle_allow.txt.

#include "lang/en/number_words.h"
#include "lang/en/word_tables.h"

#include "icu_oracle.h"

#include <gtest/gtest.h>

#include <random>

namespace tavro::normaliser::en {
namespace {

std::string without_and(std::string words)
{
    const std::size_t at = words.find(" and");
    if (at != std::string::npos)
        words.erase(at, 4);
    return words;
}

void compare(const Oracle& oracle, std::int64_t n, const std::set<std::string>& allowed, int& failures)
{
    const std::string digits = std::to_string(n);
    if (allowed.count(digits) != 0 || failures > 20)
        return;
    const std::string cardinal = oracle.spell(n, "%spellout-cardinal");
    const auto words = en_cardinal_words(digits);
    const auto with_and = en_cardinal_words_with_and(digits);
    const std::string ordinal = words ? en_ordinal_word(*words) : std::string();
    const bool same = words && *words == cardinal && with_and && without_and(with_and->words) == cardinal &&
                      ordinal == oracle.spell(n, "%spellout-ordinal");
    if (!same) {
        ++failures;
        ADD_FAILURE() << digits << ": " << words.value_or("<none>") << " / "
                      << (with_and ? with_and->words : "<none>") << " / " << ordinal << " against " << cardinal;
    }
}

TEST(CardinalOracle, EveryNumberUpToAMillion)
{
    const Oracle oracle;
    ASSERT_TRUE(oracle.ok());
    const auto allowed = allowed_differences();
    int failures = 0;
    for (std::int64_t n = 0; n <= 1000000; ++n)
        compare(oracle, n, allowed, failures);
}

TEST(CardinalOracle, RandomNumbersOfUpToFifteenDigits)
{
    const Oracle oracle;
    ASSERT_TRUE(oracle.ok());
    const auto allowed = allowed_differences();
    std::mt19937_64 random(20261217);
    int failures = 0;
    for (int i = 0; i < 100000; ++i) {
        const int length = 1 + static_cast<int>(random() % 15);
        std::int64_t limit = 1;
        for (int d = 0; d < length; ++d)
            limit *= 10;
        compare(oracle, static_cast<std::int64_t>(random() % static_cast<std::uint64_t>(limit)), allowed, failures);
    }
}

} // namespace
} // namespace tavro::normaliser::en
