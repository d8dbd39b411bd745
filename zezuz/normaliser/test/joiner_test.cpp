/*
 * Pins down how spaces are set around punctuation, by exact comparison of strings. One set of
 * cases joins separate tokens into running text by language; the other respaces a text after the
 * marks of a second one.
 */
#include "moses.h"
#include "punct_post.h"
#include "support/text_cases.h"

#include <gtest/gtest.h>

namespace tavro::normaliser {
namespace {

using testing::TextCase;

class Detokenize : public ::testing::TestWithParam<TextCase> {};

TEST_P(Detokenize, JoinsWordsIntoRunningText)
{
    EXPECT_EQ(detokenize(GetParam().code, GetParam().input), GetParam().expected);
}

// Straight quotes alternate between opening and closing, so a third one opens again. Spaces
// between Chinese characters go for zh and ja, while Hangul keeps its spaces, even under zh.
INSTANTIATE_TEST_SUITE_P(
    Cases, Detokenize,
    ::testing::Values(TextCase{"en", "Hello , world !", "Hello, world!"},
                      TextCase{"en", "It costs $ 5 .", "It costs $5."},
                      TextCase{"en", "( see page 4 )", "(see page 4)"}, TextCase{"en", "do n't", "do n't"},
                      TextCase{"en", "John 's car", "John's car"}, TextCase{"en", "he wrote \" yes \" .", "he wrote \"yes\"."},
                      TextCase{"en", "the boys ' toys", "the boys' toys"}, TextCase{"en", "a '90s b", "a '90s b"},
                      TextCase{"en", "\" a \" b \" c", "\"a\" b \"c"}, TextCase{"en", "„ a “ b", "„a“ b"},
                      TextCase{"en", "well @-@ known", "well-known"}, TextCase{"en", ", start", ", start"},
                      TextCase{"en", "€ 5", "€5"}, TextCase{"en", "( [ word", "([word"},
                      TextCase{"zh", "北京 大学", "北京大学"}, TextCase{"ja", "北京 大学", "北京大学"},
                      TextCase{"ko", "한국 사람", "한국 사람"}, TextCase{"zh", "가 \uAC00x", "가 \uAC00x"},
                      TextCase{"en", "  a   b  ", "a b"}),
    testing::case_by_place);

TEST(PunctRestore, SpacesMarksAsTheOriginal)
{
    EXPECT_EQ(punct_restore("He wrote: ok", "He wrote : ok"), "He wrote: ok");
    // The words may differ, here "2" and "two", and the apostrophe still moves to where the first
    // text has it.
    EXPECT_EQ(punct_restore("the boys' toys 2", "the boys 'toys two"), "the boys' toys two");
    EXPECT_EQ(punct_restore("no marks here", "a  b   c"), "a b c");
    // A mark the first text lacks keeps its spacing.
    EXPECT_EQ(punct_restore("plain", "x ! y"), "x ! y");
    EXPECT_EQ(punct_restore("``hi''", "\"hi''"), "\"hi''");
    EXPECT_EQ(punct_restore("a, b, c", "a , b"), "a, b");
    // A space at the very start survives, although runs of spaces between words shrink to one.
    EXPECT_EQ(punct_restore(", a", " , a"), " , a");
}

} // namespace
} // namespace tavro::normaliser
