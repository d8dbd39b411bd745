/*
 * Checks how text with signs is rewritten before tagging, through one table of language code,
 * input and expected output. Each row runs as its own test, which looks up the language's words
 * and passes them with the text to prepare_math_text. Rows whose output equals their input matter
 * as much as the others, since they pin down where a sign or point must be left alone. Two plain
 * tests cover the word lookup and the case-insensitive comparison.
 */
#include "support/text_cases.h"
#include "text/utf8.h"
#include "wrapper/math_words.h"
#include "wrapper/text_steps.h"

#include <gtest/gtest.h>

namespace tavro::normaliser {
namespace {

using testing::TextCase;

class MathText : public ::testing::TestWithParam<TextCase> {};

TEST_P(MathText, PreparesForTheTaggers)
{
    const TextCase& c = GetParam();
    const MathWords* words = math_words_for(c.code);
    // The words are dereferenced on the next line, so a missing language has to end the test here.
    ASSERT_NE(words, nullptr);
    EXPECT_EQ(prepare_math_text(c.input, c.code, *words), c.expected);
}

// Near-identical rows mark the limits of a rule. "2+3+4cm" becomes "2 plus 3+4cm", because the
// second plus has "4cm" on its right. A lone "10 - 3" stays, yet "10 - 3 + 1" becomes "10 min 3
// plus 1". Hungarian picks its article by the exponent: "az 5." but "a 3." and "a 10.". A Czech
// point stays on "5. května" but is split off in "5. Pak".
INSTANTIATE_TEST_SUITE_P(
    Cases, MathText,
    ::testing::Values(
        TextCase{"nl", "2+3=5", "2 plus 3 is gelijk aan 5"}, TextCase{"nl", "2 × 3", "2 maal 3"},
        TextCase{"nl", "10 - 3 + 1", "10 min 3 plus 1"}, TextCase{"nl", "#5", "nummer 5"},
        TextCase{"nl", "2^8", "2 tot de macht 8"}, TextCase{"nl", "geen tekens hier", "geen tekens hier"},
        TextCase{"nl", "2+3cm", "2+3cm"}, TextCase{"nl", "2+3+4cm", "2 plus 3+4cm"},
        TextCase{"nl", "1/2+1", "1/2+1"}, TextCase{"nl", "3.5*2", "3.5 maal 2"},
        TextCase{"nl", "1,000+1", "1,000 plus 1"}, TextCase{"nl", "5-3 en 5 -3", "5-3 en 5 -3"},
        TextCase{"nl", "10 - 3", "10 - 3"}, TextCase{"nl", "a2+3", "a2+3"}, TextCase{"nl", "x=2+3", "x=2 plus 3"},
        TextCase{"nl", "#5+3", "nummer 5+3"}, TextCase{"nl", "&#39;s C#5", "&#39;s C#5"},
        TextCase{"nl", "−5", "-5"}, TextCase{"nl", "x−5", "x−5"}, TextCase{"nl", "−US$20", "-US$20"},
        TextCase{"nl", "−ABCD$1", "−ABCD$1"}, TextCase{"nl", "−Rs. 500", "-Rs. 500"},
        TextCase{"nl", "5 − 3", "5 − 3"}, TextCase{"sv", "2+3=5", "2+3=5"}, TextCase{"sv", "2+3", "2 plus 3"},
        TextCase{"hi", "2^10", "2^10"}, TextCase{"hi", "2 ^ 10", "2 की घात 10"},
        TextCase{"hu", "2^5", "2 az 5. hatványon"}, TextCase{"hu", "2^3", "2 a 3. hatványon"},
        TextCase{"hu", "2^10", "2 a 10. hatványon"}, TextCase{"ar", "٣٫٥", "3.5"},
        TextCase{"ar", "١٬٠٠٠", "1000"}, TextCase{"cs", "Bylo to 5. května", "Bylo to 5. května"},
        TextCase{"cs", "Přišlo 5. Pak", "Přišlo 5 . Pak"}, TextCase{"cs", "3.", "3."},
        TextCase{"cs", "2020.", "2020 ."}, TextCase{"cs", "0999.", "0999."}, TextCase{"sv", "kapitel 3.", "kapitel 3 ."},
        TextCase{"hu", "a 3.", "a 3."}, TextCase{"hu", "május 5.", "május 5."}, TextCase{"hu", "MÁJUS 5.", "MÁJUS 5."},
        TextCase{"hu", "(5.", "(5 ."}, TextCase{"hu", "ez 1848. 15.", "ez 1848. 15."},
        TextCase{"cs", "10 000. lidí", "10 000. lidí"}, TextCase{"cs", "1000 000. lidí", "1000 000 . lidí"},
        TextCase{"cs", "5.\u201D Then", "5 .\u201D Then"}, TextCase{"cs", "5. IV. kapitola", "5. IV. kapitola"},
        TextCase{"ru", "было 5. Потом", "было 5 . Потом"}, TextCase{"hi", "5।", "5 ।"},
        TextCase{"ru", "5.5", "5.5"}, TextCase{"ru", "x\uE013y", "x.y"}),
    testing::case_by_place);

TEST(MathWords, BelongToTheThirtyFourLanguages)
{
    // "nld" is here because a longer code that begins with a known one, "nl", must not find that
    // language's words.
    for (std::string_view code : {"en", "de", "es", "fr", "it", "pt", "ja", "ko", "zh", "xx", "nld"})
        EXPECT_EQ(math_words_for(code), nullptr) << code;
    EXPECT_EQ(math_words_for("tl")->word(MathOperation::power), "na may eksponenteng");
    EXPECT_EQ(math_words_for("ur")->word(MathOperation::number_sign), "نمبر");
}

TEST(MathWords, CaseInsensitiveMatchAllowsLongSAndDotlessI)
{
    const CodePoints run{U'S', 0x017F, U'I', 0x0131};
    EXPECT_TRUE(matches_ignoring_case(run, U"ssii"));
    // An empty run matches nothing, not even an empty word, so a caller cannot take "no
    // characters" for a hit.
    EXPECT_FALSE(matches_ignoring_case({}, U""));
    EXPECT_FALSE(matches_ignoring_case(CodePoints{U'a'}, U"ab"));
}

} // namespace
} // namespace tavro::normaliser
