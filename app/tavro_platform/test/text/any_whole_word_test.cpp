/*
 * Checks that a finder built from many words returns the first whole occurrence of any of them,
 * and the longest where several start at one place. The table runs the finder and firstOfEach,
 * which searches for one word at a time, against the same expected span, so the two ways of
 * searching are held to agree. Spans are half open and count UTF-16 code units.
 */
#include "tavro_platform/text/any_whole_word.hpp"

#include "tavro_platform/text/utf16.hpp"
#include "tavro_platform/text/whole_words.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavro::platform {
namespace {

// The first of the words' whole occurrences, each word looked for alone:
// the longest of those that start first.
std::optional<TextSpan> firstOfEach(std::u16string_view text, const std::vector<std::u16string>& words) {
  std::optional<TextSpan> first;
  for (const std::u16string& word : words) {
    const std::optional<TextSpan> found = findWholeWords(text, word);
    // An earlier start wins whatever the length; at equal starts the later end wins, so {3, 11}
    // replaces {3, 7}. The order of the words does not matter.
    if (found && (!first || found->start < first->start || (found->start == first->start && found->end > first->end))) {
      first = found;
    }
  }
  return first;
}

// Many words looked for together find what each looked for alone finds.
TEST(AnyWholeWordFinder, FindsTheFirstOfTheWordsAsEachIsFoundAlone) {
  // In the AstralLetters row the first letter takes two units: "x" and the word after it fill
  // units 0 to 4, the space is unit 5, and the whole occurrence is {6, 10}.
  const struct {
    const char* name;
    std::vector<std::u16string> words;
    std::u16string text;
    std::optional<TextSpan> first;
  } cases[] = {
      {"OneWord", {u"Aelith"}, u"Then Aelith came.", TextSpan{5, 11}},
      {"TheFirstInTheText", {u"Bram", u"Aelith"}, u"Aelith met Bram.", TextSpan{0, 6}},
      {"NoneWhole", {u"Aelith", u"Bram"}, u"Aelithan and Brams and xBram and Bram2", std::nullopt},
      {"CaseCounts", {u"Aelith"}, u"aelith AELITH", std::nullopt},
      {"TheLongestWhereSeveralStart", {u"Jean", u"Jean-Luc"}, u"So Jean-Luc said", TextSpan{3, 11}},
      {"ALongerOneStartingEarlierAndEndingLater", {u"Luc", u"Jean-Luc"}, u"Jean-Luc", TextSpan{0, 8}},
      {"PartOfALongerWordIsNone", {u"Jean-Luc"}, u"Jean-Lucas, Jean-Luc", TextSpan{12, 20}},
      {"EndingInAStop", {u"Dr."}, u"Dr.X then Dr. Who", TextSpan{10, 13}},
      {"WordsSharingAnEnd", {u"Anna-Maria", u"Maria"}, u"Anna-Mari, Maria", TextSpan{11, 16}},
      {"AfterALoneHalfOfAPair",
       {u"Aelith"},
       u"\xdc00"
       u"Aelith",
       TextSpan{1, 7}},
      {"BesideLettersOfOtherScripts", {u"Zoë"}, u"éZoë Zoëa Zoë", TextSpan{10, 13}},
      {"AstralLetters", {u"\U0001D400bc"}, u"x\U0001D400bc \U0001D400bc", TextSpan{6, 10}},
      {"ApostrophesAsWritten", {u"O'Dwyer"}, u"O\u2019Dwyer O'Dwyer", TextSpan{8, 15}},
      {"NotStartingWithALetter", {u"-Ab", u""}, u"x -Ab", std::nullopt},
      {"NoWords", {}, u"Aelith", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(AnyWholeWordFinder(c.words).first(c.text), c.first);
    // The finder finds nothing for an empty word or for one that does not start with a letter. The
    // search for a single word is not held to that, so this row skips it.
    if (std::string_view(c.name) != "NotStartingWithALetter") {
      EXPECT_EQ(firstOfEach(c.text, c.words), c.first);
    }
  }
}

// A name of thousands of words, as many over a text that names one of
// them late, finds it where it stands.
TEST(AnyWholeWordFinder, ThousandsOfWordsFindTheOneTheTextHolds) {
  std::vector<std::u16string> words;
  std::u16string text;
  for (int i = 0; i < 16'000; ++i) {
    // The letter before the number keeps the words apart from those in the text: word 12345 is
    // "Worv12345", as 12345 % 26 is 21, while the text has "Wor12345". So only the word appended
    // at the end can match.
    words.push_back(u"Wor" + std::u16string(1, static_cast<char16_t>(u'a' + i % 26)) + toUtf16(std::to_string(i)));
    text += u"Wor" + toUtf16(std::to_string(i)) + u" ";
  }
  const std::size_t at = text.size();
  text += words[12'345] + u".";
  EXPECT_EQ(AnyWholeWordFinder(words).first(text), (TextSpan{at, at + words[12'345].size()}));
}

}  // namespace
}  // namespace tavro::platform
