#include "tavro_platform/text/character_length.hpp"

#include <gtest/gtest.h>

#include <tavro_platform/testing/repeated_text.hpp>

#include <string>

#include "tavro_text/utf.hpp"

namespace tavro::platform {
namespace {

using testing::repeated;

const std::string kAcute = "\u0301";
const std::size_t kMost = kLongestCharacter;

struct CharacterCase {
  const char* name;
  std::string text;
  bool tooLong;
};

class CharacterLengthTest : public ::testing::TestWithParam<CharacterCase> {};

// Both spellings of the text are read alike.
TEST_P(CharacterLengthTest, ACharacterOfMoreCodePointsThanTheMostIsFound) {
  EXPECT_EQ(holdsCharacterTooLong(GetParam().text), GetParam().tooLong);
  EXPECT_EQ(holdsCharacterTooLong(std::u16string_view(text::utf8ToUtf16(GetParam().text))), GetParam().tooLong);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, CharacterLengthTest,
    ::testing::Values(
        CharacterCase{"ALetterWithAsManyMarksAsMayBe", "She said a" + repeated(kAcute, kMost - 1) + " and left.",
                      false},
        CharacterCase{"ALetterWithOneMarkMore", "She said a" + repeated(kAcute, kMost) + " and left.", true},
        CharacterCase{"TheImportedParagraph", "She said a" + repeated(kAcute, 39'900) + " and left.", true},
        CharacterCase{"AsManyMarksWithNoLetterBeforeAsMayBe", repeated(kAcute, kMost), false},
        CharacterCase{"MarksWithNoLetterBefore", repeated(kAcute, kMost + 1), true},
        CharacterCase{"MarksOfManyKinds", "a" + repeated("\u0301\u0308\u20dd\u200d", kMost / 4 + 1), true},
        // A woman, then a woman joined to her by a zero width joiner, and so on.
        CharacterCase{"AnEmojiJoinedOfManyEmoji", "\U0001F469" + repeated("\u200d\U0001F469", kMost / 2 + 1), true},
        CharacterCase{"HangulJamoOfOneSyllable", repeated("\u1100", kMost + 1), true},
        CharacterCase{"ManyLettersEachWithMarks", repeated("a" + repeated(kAcute, 20), 2'000), false},
        CharacterCase{"ProseOfManyWords", repeated("The tide came in. ", 2'000), false},
        CharacterCase{"IdeographsWithoutSpaces", repeated("\u6f22\u5b57\u3002", 2'000), false},
        CharacterCase{"EmojiSideBySide", repeated("\U0001F469", 3'000), false},
        CharacterCase{"NotUtf8", std::string(kMost + 10, '\xcc'), false}),
    [](const ::testing::TestParamInfo<CharacterCase>& info) { return std::string(info.param.name); });

TEST(CharacterLengthTest, ALabelShowsEachLongCharacterCutAndTheRestAsItIs) {
  const std::string shown =
      withLongCharactersCut("She said a" + repeated(kAcute, 39'900) + " and " + repeated(kAcute, kMost + 5) + "left.");
  // The marks after a space are drawn over the space.
  EXPECT_EQ(shown, "She said a" + repeated(kAcute, kMost - 1) + " and " + repeated(kAcute, kMost - 1) + "left.");
  EXPECT_FALSE(holdsCharacterTooLong(shown));
  const std::string prose = "a" + repeated(kAcute, kMost - 1) + " moon";
  EXPECT_EQ(withLongCharactersCut(prose), prose);
}

}  // namespace
}  // namespace tavro::platform
