/*
 * Pins down where text is cut into sentences for speech, and which endings do not count as an end.
 * The cutting is tested on the texts alone first, then on the offsets, which must point into the
 * text as it was passed in. The abbreviation check is also tested by itself, since it decides
 * whether a full stop may end a sentence.
 */
#include <tavro/audio/sentences.hpp>

#include <gtest/gtest.h>

namespace tavro::audio {
namespace {

std::vector<std::u16string> textsOf(std::u16string_view text) {
  std::vector<std::u16string> texts;
  for (const auto& sentence : splitSentences(text)) texts.push_back(sentence.text);
  return texts;
}

TEST(SplitSentences, CutsWhereASentenceEnds) {
  struct Case {
    std::u16string text;
    std::vector<std::u16string> expected;
  };
  // A newline cuts even after an abbreviation, so "Dr." stands alone there. Closing quotes and
  // brackets stay with the sentence they close. An accented capital is no initial, so "É." ends a
  // sentence where "J." does not.
  const std::vector<Case> cases{
      {u"Mr. Smith arrived. He sat down.", {u"Mr. Smith arrived.", u"He sat down."}},
      {u"It was late. and dark.", {u"It was late. and dark."}},
      {u"Wait\u2026 what?", {u"Wait\u2026 what?"}},
      {u"Wait\u2026 What?", {u"Wait\u2026", u"What?"}},
      {u"Dr.\nWho", {u"Dr.", u"Who"}},
      {u"one\ntwo", {u"one", u"two"}},
      // A full stop between digits is part of a number, never an end.
      {u"He paid 3.50 today.", {u"He paid 3.50 today."}},
      {u"It cost 3.50. Then 4.", {u"It cost 3.50.", u"Then 4."}},
      {u"Version 2. Then more.", {u"Version 2.", u"Then more."}},
      {u"\u201CGo!\u201D she cried.", {u"\u201CGo!\u201D she cried."}},
      {u"\u201CGo!\u201D He left.", {u"\u201CGo!\u201D", u"He left."}},
      {u"(Really?) Yes.", {u"(Really?)", u"Yes."}},
      {u"See e.g. This one.", {u"See e.g. This one."}},
      {u"J. R. R. Tolkien wrote.", {u"J. R. R. Tolkien wrote."}},
      {u"At 9 A.M. Then more.", {u"At 9 A.M. Then more."}},
      {u"\u00C9. Zola wrote. \u00C9mile too.", {u"\u00C9. Zola wrote.", u"\u00C9mile too."}},
      // Lowercase letters of any script continue a sentence.
      {u"Stop. \u00E9t\u00E9 came.", {u"Stop. \u00E9t\u00E9 came."}},
      {u"Hi!!! Bye?!", {u"Hi!!!", u"Bye?!"}},
      {u"No end mark", {u"No end mark"}},
      {u"", {}},
      {u" \n\t ", {}},
  };
  for (const auto& c : cases) {
    // The message narrows each UTF-16 unit to a char, so accents and curly quotes come out
    // garbled. Only the printed text suffers, not the comparison.
    EXPECT_EQ(textsOf(c.text), c.expected) << std::string(c.text.begin(), c.text.end());
  }
}

TEST(SplitSentences, OffsetsPointIntoTheUntrimmedTextInCodeUnits) {
  std::u16string text = u"  \U0001F600 First one.   Second\u00A0two.\n";
  auto sentences = splitSentences(text);
  ASSERT_EQ(sentences.size(), 2u);
  for (const auto& sentence : sentences) {
    // Start and end bound the trimmed sentence, end exclusive, so cutting the original text there
    // must give the same characters.
    EXPECT_EQ(text.substr(sentence.start, sentence.end - sentence.start), sentence.text);
  }
  // Two leading spaces are skipped. The emoji takes two code units, so this sentence ends at 2 + 2
  // + 11 = 15; counting characters would give 14.
  EXPECT_EQ(sentences[0].start, 2u);
  EXPECT_EQ(sentences[0].text, u"\U0001F600 First one.");
  EXPECT_EQ(sentences[1].text, u"Second\u00A0two.");
}

TEST(SplitSentences, AJoinedSentenceKeepsTheSpaceBetweenItsPiecesAsWritten) {
  auto sentences = splitSentences(u"Dr.   Who came.");
  ASSERT_EQ(sentences.size(), 1u);
  EXPECT_EQ(sentences[0].text, u"Dr.   Who came.");
  EXPECT_EQ(sentences[0].start, 0u);
  // Three units for "Dr.", three spaces and nine for "Who came." Squeezing the spaces would break
  // the match with the offsets.
  EXPECT_EQ(sentences[0].end, 15u);
}

TEST(EndsInAbbreviation, ListedWordsAndSingleCapitalsOnly) {
  // Case matters: "Dr." is listed and "dr." is not, while "e.g." and "v." are listed in lowercase.
  // A word without its full stop never counts, nor does a full stop alone.
  const std::vector<std::pair<std::u16string, bool>> cases{
      {u"Ask Dr.", true},        {u"a P.M.", true},     {u"ask Ph.D.", true}, {u"by J.", true},
      {u"ask dr.", false},       {u"He paid 3.", false}, {u"Done.", false},    {u"Dr", false},
      {u"e.g.", true},           {u"by j.", false},     {u".", false},        {u"it is v.", true},
  };
  for (const auto& [sentence, expected] : cases) {
    EXPECT_EQ(endsInAbbreviation(sentence), expected) << std::string(sentence.begin(), sentence.end());
  }
}

}  // namespace
}  // namespace tavro::audio
