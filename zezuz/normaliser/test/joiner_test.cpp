#include "moses.h"
#include "punct_post.h"

#include <gtest/gtest.h>

namespace tavro::normaliser {
namespace {

struct JoinCase {
    const char* code;
    const char* input;
    const char* expected;
};

void PrintTo(const JoinCase& c, std::ostream* os)
{
    *os << c.code << ": \"" << c.input << "\"";
}

class Detokenize : public ::testing::TestWithParam<JoinCase> {};

TEST_P(Detokenize, JoinsWordsIntoRunningText)
{
    EXPECT_EQ(detokenize(GetParam().code, GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Detokenize,
    ::testing::Values(JoinCase{"en", "Hello , world !", "Hello, world!"},
                      JoinCase{"en", "It costs $ 5 .", "It costs $5."},
                      JoinCase{"en", "( see page 4 )", "(see page 4)"}, JoinCase{"en", "do n't", "do n't"},
                      JoinCase{"en", "John 's car", "John's car"}, JoinCase{"en", "he wrote \" yes \" .", "he wrote \"yes\"."},
                      JoinCase{"en", "the boys ' toys", "the boys' toys"}, JoinCase{"en", "a '90s b", "a '90s b"},
                      JoinCase{"en", "\" a \" b \" c", "\"a\" b \"c"}, JoinCase{"en", "„ a “ b", "„a“ b"},
                      JoinCase{"en", "well @-@ known", "well-known"}, JoinCase{"en", ", start", ", start"},
                      JoinCase{"en", "€ 5", "€5"}, JoinCase{"en", "( [ word", "([word"},
                      JoinCase{"zh", "北京 大学", "北京大学"}, JoinCase{"ja", "北京 大学", "北京大学"},
                      JoinCase{"ko", "한국 사람", "한국 사람"}, JoinCase{"zh", "가 \uAC00x", "가 \uAC00x"},
                      JoinCase{"en", "  a   b  ", "a b"}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(PunctRestore, SpacesMarksAsTheOriginal)
{
    EXPECT_EQ(punct_restore("He wrote: ok", "He wrote : ok"), "He wrote: ok");
    EXPECT_EQ(punct_restore("the boys' toys 2", "the boys 'toys two"), "the boys' toys two");
    EXPECT_EQ(punct_restore("no marks here", "a  b   c"), "a b c");
    EXPECT_EQ(punct_restore("plain", "x ! y"), "x ! y");
    EXPECT_EQ(punct_restore("``hi''", "\"hi''"), "\"hi''");
    EXPECT_EQ(punct_restore("a, b, c", "a , b"), "a, b");
    EXPECT_EQ(punct_restore(", a", " , a"), " , a");
}

} // namespace
} // namespace tavro::normaliser
