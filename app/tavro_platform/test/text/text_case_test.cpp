/*
 * Pins the case mappings and the word-character test to fixed samples from several scripts, with
 * no state shared between the two suites.
 */
#include "tavro_platform/text/text_case.hpp"
#include "tavro_platform/text/word_characters.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace tavro::platform {
namespace {

TEST(TextCase, MapsEveryScriptAndKeepsWhatHasNoCase) {
  // Upper case can lengthen a text: the six units of straße become the seven of STRASSE.
  EXPECT_EQ(toUpperCase(u"straße ẞ émile \U0001F600"), u"STRASSE ẞ ÉMILE \U0001F600");
  EXPECT_EQ(toLowerCase(u"ÉMILE ΣΟΦΊΑ Дом"), u"émile σοφία дом");
  EXPECT_EQ(toUpperCase(u"\U00010428"), u"\U00010400") << "Deseret letters lie above U+FFFF";
  EXPECT_EQ(toUpperCase(std::u16string(u"a\0b", 3)), std::u16string(u"A\0B", 3));
}

TEST(WordCharacters, LettersAndNumbersOfEveryScript) {
  for (char32_t c : {U'a', U'Z', U'é', U'ß', U'Σ', U'д', U'漢', U'ー', U'7', U'٣', U'Ⅻ', U'½', char32_t(0x10428)}) {
    EXPECT_TRUE(isWordCharacter(c)) << std::hex << static_cast<unsigned>(c);
  }
  // The last of these, U+0301, is a combining accent: a mark, neither letter nor number.
  for (char32_t c :
       {U' ', U'-', U'_', U'\'', U'’', U'.', U'—', char32_t(0x00A0), char32_t(0x1F600), char32_t(0x0301)}) {
    EXPECT_FALSE(isWordCharacter(c)) << std::hex << static_cast<unsigned>(c);
  }
}

}  // namespace
}  // namespace tavro::platform
