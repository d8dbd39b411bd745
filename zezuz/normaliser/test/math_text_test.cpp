#include "text/utf8.h"
#include "wrapper/math_words.h"
#include "wrapper/text_steps.h"

#include <gtest/gtest.h>

namespace tavro::normaliser {
namespace {

struct MathCase {
    const char* code;
    const char* input;
    const char* expected;
};

void PrintTo(const MathCase& c, std::ostream* os)
{
    *os << c.code << ": \"" << c.input << "\"";
}

class MathText : public ::testing::TestWithParam<MathCase> {};

TEST_P(MathText, PreparesForTheTaggers)
{
    const MathCase& c = GetParam();
    const MathWords* words = math_words_for(c.code);
    ASSERT_NE(words, nullptr);
    EXPECT_EQ(prepare_math_text(c.input, c.code, *words), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MathText,
    ::testing::Values(
        MathCase{"nl", "2+3=5", "2 plus 3 is gelijk aan 5"}, MathCase{"nl", "2 × 3", "2 maal 3"},
        MathCase{"nl", "10 - 3 + 1", "10 min 3 plus 1"}, MathCase{"nl", "#5", "nummer 5"},
        MathCase{"nl", "2^8", "2 tot de macht 8"}, MathCase{"nl", "geen tekens hier", "geen tekens hier"},
        MathCase{"nl", "2+3cm", "2+3cm"}, MathCase{"nl", "2+3+4cm", "2 plus 3+4cm"},
        MathCase{"nl", "1/2+1", "1/2+1"}, MathCase{"nl", "3.5*2", "3.5 maal 2"},
        MathCase{"nl", "1,000+1", "1,000 plus 1"}, MathCase{"nl", "5-3 en 5 -3", "5-3 en 5 -3"},
        MathCase{"nl", "10 - 3", "10 - 3"}, MathCase{"nl", "a2+3", "a2+3"}, MathCase{"nl", "x=2+3", "x=2 plus 3"},
        MathCase{"nl", "#5+3", "nummer 5+3"}, MathCase{"nl", "&#39;s C#5", "&#39;s C#5"},
        MathCase{"nl", "−5", "-5"}, MathCase{"nl", "x−5", "x−5"}, MathCase{"nl", "−US$20", "-US$20"},
        MathCase{"nl", "−ABCD$1", "−ABCD$1"}, MathCase{"nl", "−Rs. 500", "-Rs. 500"},
        MathCase{"nl", "5 − 3", "5 − 3"}, MathCase{"sv", "2+3=5", "2+3=5"}, MathCase{"sv", "2+3", "2 plus 3"},
        MathCase{"hi", "2^10", "2^10"}, MathCase{"hi", "2 ^ 10", "2 की घात 10"},
        MathCase{"hu", "2^5", "2 az 5. hatványon"}, MathCase{"hu", "2^3", "2 a 3. hatványon"},
        MathCase{"hu", "2^10", "2 a 10. hatványon"}, MathCase{"ar", "٣٫٥", "3.5"},
        MathCase{"ar", "١٬٠٠٠", "1000"}, MathCase{"cs", "Bylo to 5. května", "Bylo to 5. května"},
        MathCase{"cs", "Přišlo 5. Pak", "Přišlo 5 . Pak"}, MathCase{"cs", "3.", "3."},
        MathCase{"cs", "2020.", "2020 ."}, MathCase{"cs", "0999.", "0999."}, MathCase{"sv", "kapitel 3.", "kapitel 3 ."},
        MathCase{"hu", "a 3.", "a 3."}, MathCase{"hu", "május 5.", "május 5."}, MathCase{"hu", "MÁJUS 5.", "MÁJUS 5."},
        MathCase{"hu", "(5.", "(5 ."}, MathCase{"hu", "ez 1848. 15.", "ez 1848. 15."},
        MathCase{"cs", "10 000. lidí", "10 000. lidí"}, MathCase{"cs", "1000 000. lidí", "1000 000 . lidí"},
        MathCase{"cs", "5.\u201D Then", "5 .\u201D Then"}, MathCase{"cs", "5. IV. kapitola", "5. IV. kapitola"},
        MathCase{"ru", "было 5. Потом", "было 5 . Потом"}, MathCase{"hi", "5।", "5 ।"},
        MathCase{"ru", "5.5", "5.5"}, MathCase{"ru", "x\uE013y", "x.y"}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(MathWords, BelongToTheThirtyFourLanguages)
{
    for (std::string_view code : {"en", "de", "es", "fr", "it", "pt", "ja", "ko", "zh", "xx", "nld"})
        EXPECT_EQ(math_words_for(code), nullptr) << code;
    EXPECT_EQ(math_words_for("tl")->word(MathOperation::power), "na may eksponenteng");
    EXPECT_EQ(math_words_for("ur")->word(MathOperation::number_sign), "نمبر");
}

TEST(MathWords, CaseInsensitiveMatchAllowsLongSAndDotlessI)
{
    const CodePoints run{U'S', 0x017F, U'I', 0x0131};
    EXPECT_TRUE(matches_ignoring_case(run, U"ssii"));
    EXPECT_FALSE(matches_ignoring_case({}, U""));
    EXPECT_FALSE(matches_ignoring_case(CodePoints{U'a'}, U"ab"));
}

} // namespace
} // namespace tavro::normaliser
