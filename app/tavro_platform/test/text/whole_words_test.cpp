/*
 * Checks the whole-word search in two ways: against spans written by hand, and against a regular
 * expression that states the same rule with look-arounds. Two helpers collect the spans from
 * either side so that the lists can be compared directly. Further tests cover what the pattern is
 * not asked: apostrophes, overlapping occurrences, the number of comparisons and words too long
 * for a pattern.
 */
#include "tavro_platform/text/whole_words.hpp"

#include "tavro_platform/text/regex.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavro::platform {
namespace {

// Every whole occurrence, left to right, without overlaps.
std::vector<TextSpan> allWholeWords(std::u16string_view text, std::u16string_view words, WholeWordOptions options) {
  // Each search starts where the last span ended, which rules out overlaps. The loop ends because
  // a span found is never empty: empty words give no span at all.
  std::vector<TextSpan> found;
  std::optional<TextSpan> span = findWholeWords(text, words, options);
  for (; span; span = findWholeWords(text, words, options, span->end)) found.push_back(*span);
  return found;
}

// What the pattern of the escaped words between the letter-and-digit
// look-arounds finds, where the library compiles it.
std::vector<TextSpan> byPattern(std::u16string_view text, std::u16string_view words, bool caseInsensitive) {
  // The look-arounds take up no text, so a match spans the words alone and two neighbours may
  // share one separator. Escaping keeps the full stop of "Dr." from matching any character. The
  // underscore is in neither class, so it bounds a word.
  const Regex pattern(u"(?<![\\p{L}\\p{N}])" + Regex::escape(words) + u"(?![\\p{L}\\p{N}])",
                      {.caseInsensitive = caseInsensitive});
  std::vector<TextSpan> found;
  for (const RegexMatch& match : pattern.allMatches(text)) found.push_back(match.span);
  return found;
}

TEST(WholeWords, FindWhatTheWholeWordPatternFinds) {
  struct Case {
    std::u16string text;
    std::u16string words;
    bool caseInsensitive;
    std::vector<TextSpan> expected;
  };
  // Spans count UTF-16 units, end exclusive. In "concat cat, cat2 _cat" the first cat follows a
  // letter and the third precedes a digit, which leaves 7 to 10 and 18 to 21. A Deseret letter
  // takes two units, so two of them span 0 to 4. In "aaab aab" the aab at 1 follows a letter, so
  // only the one at 5 counts.
  const std::vector<Case> cases{
      {u"Ann, Anna, ANN, 2ann.", u"ann", true, {{0, 3}, {11, 14}}},
      {u"Ann, Anna, ANN, 2ann.", u"Ann", false, {{0, 3}}},
      {u"concat cat, cat2 _cat", u"cat", false, {{7, 10}, {18, 21}}},
      {u"Dr.X and Dr. Y", u"Dr.", false, {{9, 12}}},
      {u"ÉLODIE élodie Élodies", u"élodie", true, {{0, 6}, {7, 13}}},
      {u"ΟΔΥΣΣΕΥΣ οδυσσευς", u"Οδυσσευς", true, {{0, 8}, {9, 17}}},
      {u"\u212Aate kate", u"Kate", true, {{0, 4}, {5, 9}}},
      {u"\U00010400\U00010428 \U0001D4D0nna Anna", u"\U00010428\U00010428", true, {{0, 4}}},
      {u"\U0001D4D0Anna Anna", u"Anna", false, {{7, 11}}},
      {u"\xD801 Anna\xDC00", u"Anna", false, {{2, 6}}},
      {u"Anna Berg and anna  berg", u"Anna Berg", true, {{0, 9}}},
      {u"a-b a-b-c", u"a-b", false, {{0, 3}, {4, 7}}},
      // Words that begin again inside themselves.
      {u"aaab aab", u"aab", false, {{5, 8}}},
      {u"ababab abab ababa", u"abab", false, {{7, 11}}},
      {u"ab-ab-abc ab-abcd", u"ab-abc", false, {{3, 9}}},
      {u"Nan nanNan NAN", u"nan", true, {{0, 3}, {11, 14}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.words.begin(), c.words.end()));
    const std::vector<TextSpan> found = allWholeWords(c.text, c.words, {.caseInsensitive = c.caseInsensitive});
    EXPECT_EQ(found, c.expected);
    EXPECT_EQ(found, byPattern(c.text, c.words, c.caseInsensitive)) << "where the pattern finds otherwise";
  }
}

TEST(WholeWords, AStraightApostropheMatchesACurlyOneOnlyWhenAsked) {
  const std::u16string text = u"It\u2019s worth noting. It's worth noting.";
  EXPECT_EQ(allWholeWords(text, u"it's worth noting", {.caseInsensitive = true, .anyApostrophe = true}),
            (std::vector<TextSpan>{{0, 17}, {19, 36}}));
  EXPECT_EQ(allWholeWords(text, u"it's worth noting", {.caseInsensitive = true}), (std::vector<TextSpan>{{19, 36}}));
  EXPECT_EQ(allWholeWords(text, u"it\u2019s", {.caseInsensitive = true, .anyApostrophe = true}),
            (std::vector<TextSpan>{{0, 4}}))
      << "a curly apostrophe in the words stays curly";
  // The first occurrence, 0 to 10, has a curly apostrophe where the words have a straight one, so
  // it is passed over even with the option set.
  EXPECT_EQ(allWholeWords(u"\u2019tis Ann\u2019s. \u2019tis Ann's.", u"\u2019tis Ann's",
                          {.caseInsensitive = true, .anyApostrophe = true}),
            (std::vector<TextSpan>{{12, 22}}))
      << "where the words write both, each stands for itself";
}

TEST(WholeWords, EveryOccurrenceIsFoundThoseThatOverlapToo) {
  const WholeWordsFinder finder(u"- -");
  // The spans 2 to 5 and 4 to 7 share the hyphen at 4. A search resumed at each span's end, as in
  // allWholeWords, would miss the second.
  EXPECT_EQ(finder.every(u"a - - - b -- -"), (std::vector<TextSpan>{{2, 5}, {4, 7}, {11, 14}}));
  EXPECT_EQ(finder.find(u"a - - - b -- -", 3), (TextSpan{4, 7}));
}

// Each character of the text is compared at most twice, however the words
// begin again inside themselves and however long they are.
TEST(WholeWords, ATextIsReadInTimeLinearInItsLengthAndTheWords) {
  struct Case {
    const char* name;
    std::u16string text;
    std::u16string words;
    WholeWordOptions options;
  };
  const auto repeated = [](std::u16string_view piece, std::size_t times) {
    std::u16string text;
    for (std::size_t i = 0; i < times; ++i) text += piece;
    return text;
  };
  // Each case matches far into the words and then fails, the costly road for a simple search. In
  // the first three, any run as long as the name has another letter beside it; in the last two,
  // the final letter of the words is nowhere in the text.
  const std::vector<Case> cases{
      {"a long name over a paragraph of its letter", repeated(u"a", 20'000), repeated(u"a", 2'000), {}},
      {"the name ignoring case", repeated(u"A", 20'000), repeated(u"a", 2'000), {.caseInsensitive = true}},
      {"astral letters", repeated(u"\U0001D41A", 10'000), repeated(u"\U0001D41A", 2'000), {}},
      {"a name that ends otherwise", repeated(u"ab", 10'000), repeated(u"ab", 1'000) + u"c", {}},
      {"apostrophes either way", repeated(u"\u2019", 20'000), repeated(u"'", 2'000) + u"x", {.anyApostrophe = true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const WholeWordsFinder finder(c.words, c.options);
    EXPECT_EQ(finder.every(c.text), std::vector<TextSpan>{});
    // Counting comparisons instead of time gives the same result on any machine. For 20,000 units
    // the bound is 40,000, while comparing all 2,000 letters afresh at each of 18,001 starts would
    // take about 36 million.
    EXPECT_LE(finder.comparisonsToReadWhole(c.text), 2 * c.text.size());
  }
}

TEST(WholeWords, WordsOfAnyLengthAreFoundWhereNoPatternOfThemCompiles) {
  std::u16string name = u"Tobias";
  while (name.size() < 39000) name += u"\u00e9tobias";
  // The name starts at 10, after "The rain. ". Its second occurrence runs on into an s and so is
  // no whole word.
  const std::u16string text = u"The rain. " + name + u" came in. " + name + u"s left.";
  EXPECT_THROW(byPattern(text, name, true), RegexError) << "the pattern compiles now: the case is no longer shown";
  EXPECT_EQ(allWholeWords(text, name, {.caseInsensitive = true}), (std::vector<TextSpan>{{10, 10 + name.size()}}));
  EXPECT_EQ(findWholeWords(text, u"", {}), std::nullopt);
  // Starting at 11 skips the beginning of the only whole occurrence.
  EXPECT_EQ(findWholeWords(text, name, {}, 11), std::nullopt);
}

}  // namespace
}  // namespace tavro::platform
