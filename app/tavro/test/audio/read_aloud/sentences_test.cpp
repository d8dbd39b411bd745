#include <tavro/audio/read_aloud/sentences.hpp>
#include <tavro_platform/text/paragraph_length.hpp>
#include <tavro_platform/text/utf16.hpp>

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
    EXPECT_EQ(textsOf(c.text), c.expected) << std::string(c.text.begin(), c.text.end());
  }
}

// A paragraph as long as a paragraph may be, of one word or one sentence,
// splits as a short one does, where the splitter ran out of room for a run
// of a few thousand characters and the reading stopped.
TEST(SplitSentences, ASentenceAsLongAsAParagraphMayBeSplitsAsAShortOneDoes) {
  const std::size_t longest = platform::kMaxParagraphLength - 20;
  const auto repeated = [&](std::u16string_view piece) {
    std::u16string run;
    while (run.size() + piece.size() <= longest) run += piece;
    return run;
  };
  const std::u16string cases[] = {
      repeated(u"a"), u"www" + repeated(u"w"), repeated(u"𝐀"), repeated(u"word "), repeated(u"1.2"), repeated(u"á"),
  };
  for (const std::u16string& run : cases) {
    SCOPED_TRACE(platform::toUtf8(run.substr(0, 6)));
    try {
      EXPECT_EQ(textsOf(u"Said " + run + u" then. After."),
                (std::vector<std::u16string>{u"Said " + run + u" then.", u"After."}));
    } catch (const std::exception& error) {
      ADD_FAILURE() << error.what();
    }
  }
}

TEST(SplitSentences, OffsetsPointIntoTheUntrimmedTextInCodeUnits) {
  std::u16string text = u"  \U0001F600 First one.   Second\u00A0two.\n";
  auto sentences = splitSentences(text);
  ASSERT_EQ(sentences.size(), 2u);
  for (const auto& sentence : sentences) {
    EXPECT_EQ(text.substr(sentence.start, sentence.end - sentence.start), sentence.text);
  }
  EXPECT_EQ(sentences[0].start, 2u);
  EXPECT_EQ(sentences[0].text, u"\U0001F600 First one.");
  EXPECT_EQ(sentences[1].text, u"Second\u00A0two.");
}

TEST(SplitSentences, AJoinedSentenceKeepsTheSpaceBetweenItsPiecesAsWritten) {
  auto sentences = splitSentences(u"Dr.   Who came.");
  ASSERT_EQ(sentences.size(), 1u);
  EXPECT_EQ(sentences[0].text, u"Dr.   Who came.");
  EXPECT_EQ(sentences[0].start, 0u);
  EXPECT_EQ(sentences[0].end, 15u);
}

TEST(FirstClauseCut, CutsALongSentenceAfterItsFirstClauseAndLosesNothing) {
  struct Case {
    std::u16string sentence;
    std::u16string first;  // empty: the sentence stays whole
    std::u16string rest;
  };
  const std::vector<Case> cases{
      {u"The quick brown fox jumps over the lazy dog, and then it runs far away into the woods.",
       u"The quick brown fox jumps over the lazy dog,", u"and then it runs far away into the woods."},
      // A first clause under the least length goes on to the next mark.
      {u"Yes, I know that the ship came in late, but nobody told the harbour master.",
       u"Yes, I know that the ship came in late,", u"but nobody told the harbour master."},
      // Long enough in letters, but two words: no piece of three words is left.
      {u"Unfortunately, however, the ship came in late and nobody told the harbour master.", u"", u""},
      // A comma or colon inside a number or a time is no clause mark.
      {u"In 1,000 years the tower of the old town at 10:30 will still stand; nobody doubts it.",
       u"In 1,000 years the tower of the old town at 10:30 will still stand;", u"nobody doubts it."},
      // Closing quotes stay with the clause they close.
      {u"\u201CI know the ship is late,\u201D she said to the harbour master, \u201Cbut not why.\u201D",
       u"\u201CI know the ship is late,\u201D", u"she said to the harbour master, \u201Cbut not why.\u201D"},
      // French spaces its semicolons; the space before stays inside the first piece.
      {u"Il pleuvait depuis le matin sur la ville ; personne ne sortait plus de chez soi.",
       u"Il pleuvait depuis le matin sur la ville ;", u"personne ne sortait plus de chez soi."},
      {u"He came back to the harbour at dawn \u2014 too late for the ship, and for her.",
       u"He came back to the harbour at dawn \u2014", u"too late for the ship, and for her."},
      // A dash that joins two words is not cut.
      {u"He came back to the harbour at dawn\u2014too late for the ship and for her.", u"", u""},
      {u"\u4ECA\u65E5\u306F\u671D\u304B\u3089\u96E8\u304C\u964D\u3063\u3066\u3044\u305F\u306E\u3067\u3001"
       u"\u79C1\u305F\u3061\u306F\u4E00\u65E5\u4E2D\u5BB6\u3067\u53E4\u3044\u672C\u3092\u8AAD\u307F\u306A"
       u"\u304C\u3089\u9759\u304B\u306B\u904E\u3054\u3059\u3053\u3068\u306B\u3057\u307E\u3057\u305F\u3002",
       u"\u4ECA\u65E5\u306F\u671D\u304B\u3089\u96E8\u304C\u964D\u3063\u3066\u3044\u305F\u306E\u3067\u3001",
       u"\u79C1\u305F\u3061\u306F\u4E00\u65E5\u4E2D\u5BB6\u3067\u53E4\u3044\u672C\u3092\u8AAD\u307F\u306A"
       u"\u304C\u3089\u9759\u304B\u306B\u904E\u3054\u3059\u3053\u3068\u306B\u3057\u307E\u3057\u305F\u3002"},
      {u"\u867D\u7136\u5916\u9762\u4ECE\u65E9\u4E0A\u5F00\u59CB\u5C31\u4E00\u76F4\u4E0B\u7740\u5F88\u5927"
       u"\u5F88\u5927\u7684\u96E8\uFF0C\u6211\u4EEC\u8FD8\u662F\u51B3\u5B9A\u6309\u7167\u539F\u6765\u7684"
       u"\u8BA1\u5212\u53BB\u57CE\u91CC\u770B\u671B\u5E74\u8FC8\u7684\u7956\u7236\u6BCD\u548C\u53D4\u53D4"
       u"\u3002",
       u"\u867D\u7136\u5916\u9762\u4ECE\u65E9\u4E0A\u5F00\u59CB\u5C31\u4E00\u76F4\u4E0B\u7740\u5F88\u5927"
       u"\u5F88\u5927\u7684\u96E8\uFF0C",
       u"\u6211\u4EEC\u8FD8\u662F\u51B3\u5B9A\u6309\u7167\u539F\u6765\u7684\u8BA1\u5212\u53BB\u57CE\u91CC"
       u"\u770B\u671B\u5E74\u8FC8\u7684\u7956\u7236\u6BCD\u548C\u53D4\u53D4\u3002"},
      {u"\u0630\u0647\u0628 \u0627\u0644\u0648\u0644\u062F \u0625\u0644\u0649 \u0627\u0644\u0645\u062F\u0631"
       u"\u0633\u0629 \u0641\u064A \u0627\u0644\u0635\u0628\u0627\u062D \u0627\u0644\u0628\u0627\u0643\u0631"
       u"\u060C \u062B\u0645 \u0639\u0627\u062F \u0625\u0644\u0649 \u0627\u0644\u0628\u064A\u062A \u0628\u0639"
       u"\u062F \u0627\u0644\u0638\u0647\u0631.",
       u"\u0630\u0647\u0628 \u0627\u0644\u0648\u0644\u062F \u0625\u0644\u0649 \u0627\u0644\u0645\u062F\u0631"
       u"\u0633\u0629 \u0641\u064A \u0627\u0644\u0635\u0628\u0627\u062D \u0627\u0644\u0628\u0627\u0643\u0631"
       u"\u060C",
       u"\u062B\u0645 \u0639\u0627\u062F \u0625\u0644\u0649 \u0627\u0644\u0628\u064A\u062A \u0628\u0639\u062F "
       u"\u0627\u0644\u0638\u0647\u0631."},
      {u"\u039F \u03AE\u03BB\u03B9\u03BF\u03C2 \u03AD\u03B4\u03C5\u03B5 \u03C0\u03AF\u03C3\u03C9 \u03B1\u03C0"
       u"\u03CC \u03C4\u03B1 \u03B2\u03BF\u03C5\u03BD\u03AC\u0387 \u03BA\u03B1\u03BD\u03B5\u03AF\u03C2 \u03B4"
       u"\u03B5\u03BD \u03AE\u03BE\u03B5\u03C1\u03B5 \u03C4\u03B9 \u03B8\u03B1 \u03B3\u03B9\u03BD\u03CC\u03C4"
       u"\u03B1\u03BD \u03B1\u03CD\u03C1\u03B9\u03BF.",
       u"\u039F \u03AE\u03BB\u03B9\u03BF\u03C2 \u03AD\u03B4\u03C5\u03B5 \u03C0\u03AF\u03C3\u03C9 \u03B1\u03C0"
       u"\u03CC \u03C4\u03B1 \u03B2\u03BF\u03C5\u03BD\u03AC\u0387",
       u"\u03BA\u03B1\u03BD\u03B5\u03AF\u03C2 \u03B4\u03B5\u03BD \u03AE\u03BE\u03B5\u03C1\u03B5 \u03C4\u03B9 "
       u"\u03B8\u03B1 \u03B3\u03B9\u03BD\u03CC\u03C4\u03B1\u03BD \u03B1\u03CD\u03C1\u03B9\u03BF."},
      // A rest too short to stand alone, a short sentence and one with no mark stay whole.
      {u"The ship came into the harbour late in the evening, they said.", u"", u""},
      {u"Yes, she said, it is late.", u"", u""},
      {u"The ship came into the harbour late in the evening and nobody saw it.", u"", u""},
  };
  for (const auto& c : cases) {
    const std::string name(c.sentence.begin(), c.sentence.end());
    const std::optional<ClauseCut> cut = firstClauseCut(c.sentence);
    if (c.first.empty()) {
      EXPECT_EQ(cut, std::nullopt) << name;
      continue;
    }
    ASSERT_TRUE(cut) << name;
    EXPECT_EQ(c.sentence.substr(0, cut->firstEnd), c.first) << name;
    EXPECT_EQ(c.sentence.substr(cut->restStart), c.rest) << name;
    // Nothing but white space lies between the pieces, so nothing is lost or read twice.
    EXPECT_EQ(trimmedForSpeech(c.sentence.substr(cut->firstEnd, cut->restStart - cut->firstEnd)), u"") << name;
  }
}

TEST(EndsInAbbreviation, ListedWordsAndSingleCapitalsOnly) {
  const std::vector<std::pair<std::u16string, bool>> cases{
      {u"Ask Dr.", true},
      {u"a P.M.", true},
      {u"ask Ph.D.", true},
      {u"by J.", true},
      {u"ask dr.", false},
      {u"He paid 3.", false},
      {u"Done.", false},
      {u"Dr", false},
      {u"e.g.", true},
      {u"by j.", false},
      {u".", false},
      {u"it is v.", true},
      // Only the run of letters and stops at the end counts, however far
      // back it goes, and a capital beyond U+FFFF is one letter.
      {u"Ask Messrs.", true},
      {u"AskMessrs.", false},
      {u"A.Messrs.", false},
      {u"Say \U0001D400.", true},
      {u"A. A. A. A. A. A.", true},
      {u"A.A.A.A.A.A.", false},
      {u"Ask the.Messrs.", false},
  };
  for (const auto& [sentence, expected] : cases) {
    EXPECT_EQ(endsInAbbreviation(sentence), expected) << std::string(sentence.begin(), sentence.end());
  }
}

}  // namespace
}  // namespace tavro::audio
