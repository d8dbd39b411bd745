#include "tavro_platform/text/long_runs.hpp"

#include <gtest/gtest.h>

#include <tavro_platform/testing/repeated_text.hpp>

#include <string>

namespace tavro::platform {
namespace {

using testing::repeated;

struct WrapCase {
  const char* name;
  std::string paragraph;
  bool tooLong;
};

class LongRunsTest : public ::testing::TestWithParam<WrapCase> {};

TEST_P(LongRunsTest, APlaceToBreakAtLeastEveryRunDecidesTheWrap) {
  EXPECT_EQ(holdsRunTooLongToWrapAtWords(GetParam().paragraph), GetParam().tooLong);
}

const std::size_t kRun = kLongestRunWrappedAtWords;

INSTANTIATE_TEST_SUITE_P(
    Paragraphs, LongRunsTest,
    ::testing::Values(WrapCase{"ProseOfManyWords", repeated("The tide came in. ", 2'000), false},
                      WrapCase{"AWordAsLongAsARunMayBe", "Then " + std::string(kRun, 'x') + " moon", false},
                      WrapCase{"AWordOneLetterLonger", "Then " + std::string(kRun + 1, 'x') + " moon", true},
                      WrapCase{"AWordAsLongAsARunMayBeAtTheEnd", "Then " + std::string(kRun, 'x'), false},
                      WrapCase{"AWordOfTheLongestParagraph", std::string(39'994, 'x') + " moon ", true},
                      // A space before a full stop is no place to break, nor the stop
                      // before a letter.
                      WrapCase{"SpacesWithNoPlaceToBreak", repeated("x .", 200), true},
                      // Nor are spaces after an opening bracket, before a letter.
                      WrapCase{"SpacesAfterOpeningBrackets", repeated("( x", 200), true},
                      WrapCase{"ProseWithBrackets", repeated("The (tide) came [in] ", 200), false},
                      WrapCase{"AHyphenatedRun", repeated("sea-", 200), false},
                      // Ideographs break between any two, so a paragraph without spaces
                      // keeps the rules that keep a full stop off a line's start.
                      WrapCase{"IdeographsWithoutSpaces", repeated("\u6f22\u5b57\u3002", 1'000), false},
                      WrapCase{"NotUtf8", std::string(kRun + 10, '\xff'), false}),
    [](const ::testing::TestParamInfo<WrapCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavro::platform
