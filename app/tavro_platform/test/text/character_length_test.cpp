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
const std::size_t kLong = kLongCharacter;

// A letter with so many acute accents over it.
std::string accented(std::size_t marks) { return "a" + repeated(kAcute, marks); }

// A letter with thirty marks of as many kinds, as a generator of such text
// heaps them over, under and through it.
std::string heaped() {
  std::string marks;
  for (char32_t mark = U'\u0300'; mark < U'\u0300' + 30; ++mark) marks += text::utf32ToUtf8(std::u32string(1, mark));
  return "Z" + marks;
}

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
        // Consonants joined by a virama and a zero width joiner, or by a
        // joiner alone, make one character of them all.
        CharacterCase{"DevanagariJoinedAsLongAsMayBe", repeated("\u0915\u094d\u200d", kMost / 3) + "\u0915", false},
        CharacterCase{"DevanagariJoinedLonger", repeated("\u0915\u094d\u200d", kMost / 3 + 1), true},
        CharacterCase{"DevanagariOfAWholeParagraph", repeated("\u0915\u094d\u200d", 13'000), true},
        CharacterCase{"DevanagariJoinedWithoutAVirama", repeated("\u0915\u200c", kMost / 2 + 1), true},
        CharacterCase{"SinhalaJoined", repeated("\u0d9a\u0dca\u200d", kMost / 3 + 1), true},
        CharacterCase{"TamilJoined", repeated("\u0b95\u200d", kMost / 2 + 1), true},
        CharacterCase{"LatinLettersBetweenJoiners", repeated("a\u200d", 3'000), false},
        CharacterCase{"ManyLettersEachWithMarks", repeated("a" + repeated(kAcute, 20), 2'000), false},
        // Long characters cost as one of the most code points does.
        CharacterCase{"ManyLettersOfHundredsOfMarks", repeated(accented(999), 39), true},
        CharacterCase{"LongLettersCostingAsMuchAsTheLongest", repeated(accented(159), 39), false},
        CharacterCase{"LongLettersCostingMore", repeated(accented(159), 40), true},
        CharacterCase{"TheLongestBesideALongOne", accented(kMost - 1) + " " + accented(kLong), true},
        CharacterCase{"TheLongestBesideOneNotLong", accented(kMost - 1) + " " + accented(kLong - 1), false},
        CharacterCase{"AParagraphOfLettersNotLong", repeated(accented(kLong - 1), 1'250), false},
        // Real text of many marks, as long as a paragraph may be.
        CharacterCase{"HeapedMarks", repeated(heaped() + " ", 1'200), false},
        CharacterCase{"Tibetan", repeated("\u0f56\u0f66\u0f92\u0fb2\u0f74\u0f56\u0f66\u0f0b", 4'500), false},
        CharacterCase{"Devanagari", repeated("\u0915\u094d\u0937\u0924\u094d\u0930\u093f\u092f ", 4'000), false},
        CharacterCase{"HangulJamo", repeated("\u1112\u119e\u11ab\u1100\u1161\u11a8", 6'000), false},
        CharacterCase{"EmojiAndFlags",
                      repeated("\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466\U0001F1EC\U0001F1E7"
                               "\U0001F3F4\U000E0067\U000E0062\U000E0065\U000E006E\U000E0067\U000E007F",
                               1'000),
                      false},
        CharacterCase{
            "VowelledArabic",
            repeated("\u0628\u0650\u0633\u0652\u0645\u0650 \u0671\u0644\u0644\u064e\u0651\u0670\u0647\u0650 ", 2'500),
            false},
        CharacterCase{"PersianWordsWithNonJoiners",
                      repeated("\u0645\u06cc\u200c\u062e\u0648\u0627\u0647\u0645 ", 4'000), false},
        CharacterCase{"Vietnamese", repeated("Tie\u0302\u0301ng Vie\u0323\u0302t ", 3'000), false},
        CharacterCase{"ProseOfManyWords", repeated("The tide came in. ", 2'000), false},
        CharacterCase{"IdeographsWithoutSpaces", repeated("\u6f22\u5b57\u3002", 2'000), false},
        CharacterCase{"EmojiSideBySide", repeated("\U0001F469", 3'000), false},
        CharacterCase{"NotUtf8", std::string(kMost + 10, '\xcc'), false}),
    [](const ::testing::TestParamInfo<CharacterCase>& info) { return std::string(info.param.name); });

TEST(CharacterLengthTest, ALabelShowsEachLongCharacterCutAndTheRestAsItIs) {
  const std::string shown =
      withLongCharactersCut("She said a" + repeated(kAcute, 39'900) + " and " + repeated(kAcute, kMost + 5) + "left.");
  // The marks after a space are drawn over the space.
  EXPECT_EQ(shown, "She said a" + repeated(kAcute, kLong - 1) + " and " + repeated(kAcute, kLong - 1) + "left.");
  EXPECT_FALSE(holdsCharacterTooLong(shown));
  const std::string manyLong = repeated(accented(999), 39) + " " + accented(kLong - 1);
  EXPECT_EQ(withLongCharactersCut(manyLong), repeated(accented(kLong - 1), 39) + " " + accented(kLong - 1));
  const std::string prose = "a" + repeated(kAcute, kMost - 1) + " moon";
  EXPECT_EQ(withLongCharactersCut(prose), prose);
}

}  // namespace
}  // namespace tavro::platform
