// Year words and the ordinal tagger's words against ICU's spell-out:
// every year from 1000 to 2999 against "%spellout-numbering-year", every
// written ordinal from 1st to 10,000th against "%spellout-ordinal". Reviewed
// differences are listed with their reasons in cardinal_oracle_allow.txt,
// keyed "year:N" and "ordinal:N".

#include "icu_oracle.h"
#include "lang/en/taggers/date_readers.h"
#include "lang/en/word_tables.h"
#include "tagger_support.h"

#include <gtest/gtest.h>

namespace tavro::normaliser::en::test {
namespace {

// The last two digits are tested first because 11, 12 and 13 take th in every hundred: 112 gives
// th, while 122 falls through to its last digit and gives nd.
std::string suffix_for(std::int64_t n)
{
    if (n % 100 >= 11 && n % 100 <= 13)
        return "th";
    switch (n % 10) {
    case 1: return "st";
    case 2: return "nd";
    case 3: return "rd";
    default: return "th";
    }
}

// Works from the right, so an inserted comma never shifts a place still to be handled: 10000 has
// five digits, the comma goes in at 2, and the loop stops at 2 with 10,000. Stopping at 3 keeps
// 100 free of a leading comma. The number must not be negative, as the sign would count as a
// digit.
std::string with_commas(std::int64_t n)
{
    std::string digits = std::to_string(n);
    for (std::size_t at = digits.size(); at > 3; at -= 3)
        digits.insert(at - 3, ",");
    return digits;
}

// The ordinal tagger's integer words for a written ordinal, or none.
std::optional<std::string> ordinal_words(const std::string& written)
{
    const CodePoints chars = to_code_points(written);
    for (const SpanCandidate& s : member_spans(member(ordinal_member), chars, 0, false)) {
        // Only a span that covers the whole input and holds nothing but the integer field counts.
        // The 3 taken off below is the length of the closing quote, space and brace.
        const std::string prefix = "ordinal { integer: \"";
        if (s.end == chars.size() && s.text.starts_with(prefix) && s.text.ends_with("\" }"))
            return s.text.substr(prefix.size(), s.text.size() - prefix.size() - 3);
    }
    return std::nullopt;
}

TEST(YearOracle, FourDigitYearsFromOneThousandToTwoThousandNineHundredNinetyNine)
{
    const Oracle oracle;
    ASSERT_TRUE(oracle.ok());
    const auto allowed = allowed_differences();
    int failures = 0;
    // The loop gives up after 20 differences, so that a broad breakage does not flood the log.
    for (std::int64_t n = 1000; n <= 2999 && failures < 20; ++n) {
        if (allowed.count("year:" + std::to_string(n)) != 0)
            continue;
        const CodePoints chars = to_code_points(std::to_string(n));
        const TaggingModeScope text_mode(false, std::nullopt, 0);
        // The predicate accepts every position, so it rules out no reading.
        const auto years = en_year_words(chars, 0, [](std::size_t) { return true; });
        // The first reading must use all four digits. Otherwise the marker takes its place, which
        // cannot equal the reference and so counts as a failure.
        const std::string ours = years.empty() || years[0].length != 4 ? "<none>" : years[0].words;
        const std::string reference = oracle.spell(n, "%spellout-numbering-year");
        if (ours != reference) {
            ++failures;
            ADD_FAILURE() << n << ": " << ours << " against " << reference;
        }
    }
}

TEST(OrdinalOracle, WrittenOrdinalsFromFirstToTenThousandth)
{
    const Oracle oracle;
    ASSERT_TRUE(oracle.ok());
    const auto allowed = allowed_differences();
    int failures = 0;
    for (std::int64_t n = 1; n <= 10000 && failures < 20; ++n) {
        if (allowed.count("ordinal:" + std::to_string(n)) != 0)
            continue;
        const std::string reference = oracle.spell(n, "%spellout-ordinal");
        // Below 1000 both spellings are the same text. From 1000 on, the plain and the comma form
        // must each give the reference words.
        for (const std::string& written : {std::to_string(n), with_commas(n)}) {
            const auto words = ordinal_words(written + suffix_for(n));
            // The tagger's field does not yet hold the final word, so en_ordinal_word is applied
            // before comparing with ICU.
            const std::string ours = words ? en_ordinal_word(*words) : "<none>";
            if (ours != reference) {
                ++failures;
                ADD_FAILURE() << written << suffix_for(n) << ": " << ours << " against " << reference;
            }
            // Only the suffix that agrees with the last digits reads.
            for (const char* other : {"st", "nd", "rd", "th"})
                if (other != suffix_for(n) && ordinal_words(written + other)) {
                    ++failures;
                    ADD_FAILURE() << written << other << " was read";
                }
        }
    }
}

} // namespace
} // namespace tavro::normaliser::en::test
