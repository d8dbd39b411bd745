/*
 * Checks how speaker and spoken marks, stored as offsets into a paragraph, are moved when the
 * paragraph's text changes. The carrySpans tests compare a text before and after a change and
 * expect spans that still cover the same words, or their replacements. The carriedMarkFiles test
 * does the same one level up, on the JSON of the mark files, and expects back just the files whose
 * spans moved. Expected spans are mostly found by searching for the words, so the cases can be
 * read without counting offsets.
 */
#include "tavro/editor/mark_carry.hpp"

#include "tavro/editor/speaker_repository.hpp"
#include "tavro/editor/spoken_repository.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavro::editor {
namespace {

using ::testing::ElementsAreArray;

// Each paragraph gets a single run, so run borders play no part in these tests.
format::DocumentText paragraphs(const std::vector<std::pair<std::string, std::u16string>>& texts) {
  std::vector<format::Paragraph> made;
  for (const auto& [id, text] : texts) made.emplace_back(id, std::vector<format::Run>{format::Run{text}});
  return format::DocumentText(std::move(made));
}

// A span over the first time `words` stands in the paragraph's text.
SpeakerSpan over(const std::u16string& text, const std::u16string& words, const std::string& speaker,
                 const std::string& para = "p1") {
  // Offsets count UTF-16 units and the end is exclusive. When the words are missing, find gives
  // npos, which turns into -1 here and trips the check below. That check cannot be an ASSERT,
  // because the function returns a value.
  const auto at = static_cast<int>(text.find(words));
  EXPECT_GE(at, 0) << "the words are in the text";
  return SpeakerSpan{para, at, at + static_cast<int>(words.size()), speaker};
}

// Both lists hold words, not offsets, and over() takes the first match, so the words must not also
// occur earlier in the text.
struct CarryCase {
  const char* name;
  std::u16string before;
  std::u16string after;
  std::vector<std::pair<std::u16string, std::string>> marked;   // words before, by speaker
  std::vector<std::pair<std::u16string, std::string>> expected;  // words after, by speaker
};

// Each mark covers the same words after the change as it did before, or
// what replaced them; a mark whose words all went goes too.
TEST(CarrySpans, EachMarkFollowsItsWordsThroughTheChange) {
  // The quoted line covers 27 to 42 here. Replacing "midnight" (8 units) with "the twelfth hour"
  // (16) moves it to 35 to 50, and replacing it with "noon" (4) moves it to 23 to 38.
  const std::u16string line = u"At midnight the bell rang. \u201CWho is there?\u201D she asked.";
  const std::vector<CarryCase> cases = {
      {"a longer word before the mark moves it on",
       line,
       u"At the twelfth hour the bell rang. \u201CWho is there?\u201D she asked.",
       {{u"\u201CWho is there?\u201D", "tom"}},
       {{u"\u201CWho is there?\u201D", "tom"}}},
      {"a shorter word before the mark moves it back",
       line,
       u"At noon the bell rang. \u201CWho is there?\u201D she asked.",
       {{u"\u201CWho is there?\u201D", "tom"}},
       {{u"\u201CWho is there?\u201D", "tom"}}},
      {"a change after the mark leaves it",
       line,
       u"At midnight the bell rang. \u201CWho is there?\u201D he whispered.",
       {{u"\u201CWho is there?\u201D", "tom"}},
       {{u"\u201CWho is there?\u201D", "tom"}}},
      {"a word replaced inside the mark stays in it",
       line,
       u"At midnight the bell rang. \u201CWho goes there?\u201D she asked.",
       {{u"\u201CWho is there?\u201D", "tom"}},
       {{u"\u201CWho goes there?\u201D", "tom"}}},
      {"the mark's first word replaced stays in it",
       line,
       u"At midnight the bell rang. \u201CWhat is there?\u201D she asked.",
       {{u"\u201CWho is there?\u201D", "tom"}},
       {{u"\u201CWhat is there?\u201D", "tom"}}},
      {"words put in strictly inside the mark stay in it",
       line,
       u"At midnight the bell rang. \u201CWho is out there?\u201D she asked.",
       {{u"\u201CWho is there?\u201D", "tom"}},
       {{u"\u201CWho is out there?\u201D", "tom"}}},
      {"words put in at the mark's start stay out of it",
       u"Rain. Who is there? she asked.",
       u"Rain. Then: Who is there? she asked.",
       {{u"Who is there?", "tom"}},
       {{u"Who is there?", "tom"}}},
      {"words removed inside the mark shrink it",
       line,
       u"At midnight the bell rang. \u201CWho there?\u201D she asked.",
       {{u"\u201CWho is there?\u201D", "tom"}},
       {{u"\u201CWho there?\u201D", "tom"}}},
      {"the mark's words all removed drop it",
       u"Rain fell. Who is there? she asked.",
       u"Rain fell. she asked.",
       {{u"Who is there?", "tom"}},
       {}},
      {"two speakers' marks each follow their own words",
       u"Ann: Come in. Bob: No thanks.",
       u"Ann said: Come in now. Bob: No thanks.",
       {{u"Come in.", "ann"}, {u"No thanks.", "bob"}},
       {{u"Come in now.", "ann"}, {u"No thanks.", "bob"}}},
  };
  for (const CarryCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<SpeakerSpan> spans;
    for (const auto& [words, speaker] : c.marked) spans.push_back(over(c.before, words, speaker));
    std::vector<SpeakerSpan> expected;
    for (const auto& [words, speaker] : c.expected) expected.push_back(over(c.after, words, speaker));
    // ElementsAreArray compares order as well as content, so the carried spans must keep the order
    // in which they were passed in.
    EXPECT_THAT(carrySpans(paragraphs({{"p1", c.before}}), paragraphs({{"p1", c.after}}), spans),
                ElementsAreArray(expected));
  }
}

// A spoken mark is carried as a speaker's tag is: words put in inside it,
// between two of its words, are spoken with it, in one span.
TEST(CarrySpans, ASpokenMarkTakesWordsPutInInsideIt) {
  const std::u16string before = u"She said: Who is there? and waited.";
  const std::u16string after = u"She said: Who is out there? and waited.";
  // Used for its offsets alone, hence the empty speaker: the words cover 10 to 23 before the
  // change and 10 to 27 after it.
  const SpeakerSpan line = over(before, u"Who is there?", "");
  const SpeakerSpan grown = over(after, u"Who is out there?", "");
  const std::vector<SpokenSpan> spans = {{"p1", line.start, line.end, u"who is there", SpeechEmotion::whispering, "light"}};
  // The span grows by the 4 units of "out ", but its own text stays "who is there", and the
  // emotion and the last field are carried along unchanged.
  EXPECT_THAT(carrySpans(paragraphs({{"p1", before}}), paragraphs({{"p1", after}}), spans),
              ElementsAreArray(std::vector<SpokenSpan>{
                  {"p1", grown.start, grown.end, u"who is there", SpeechEmotion::whispering, "light"}}));
}

// Marks of paragraphs the change left alone stay as they are, even where
// they lie past the text; those of a paragraph that went are dropped.
TEST(CarrySpans, OnlyAChangedParagraphsMarksMoveAndAGoneParagraphsGo) {
  const format::DocumentText before = paragraphs({{"p1", u"Kept as it is."}, {"p2", u"Gone soon."}, {"p3", u"one two three"}});
  const format::DocumentText after = paragraphs({{"p1", u"Kept as it is."}, {"p3", u"zero one two three"}});
  // The text of p1 has 14 units, so its span to 40 shows that offsets are not clamped in an
  // unchanged paragraph. In p3 the added "zero " moves "two" from 4 to 9.
  const std::vector<SpeakerSpan> spans = {{"p1", 0, 40, "ann"}, {"p2", 0, 4, "bob"}, {"p3", 4, 7, "cy"}};
  EXPECT_THAT(carrySpans(before, after, spans),
              ElementsAreArray(std::vector<SpeakerSpan>{{"p1", 0, 40, "ann"}, {"p3", 9, 12, "cy"}}));
}

// The marks files move the spans of the changed documents only, and a file
// that moves nothing, or does not read as marks, is not written.
TEST(CarriedMarkFiles, OnlyFilesWhoseSpansMovedAreWritten) {
  const format::DocumentText before = paragraphs({{"p1", u"At midnight: Who?"}});
  const format::DocumentText after = paragraphs({{"p1", u"At the twelfth hour: Who?"}});
  // Covers "Who?" in the old text. The longer hour adds 8 units, which gives the 21 to 25 expected
  // below.
  const SpeakerSpan who{"p1", 13, 17, "tom"};
  const SpokenSpan spoken{"p1", 13, 17, u"who", std::nullopt, std::nullopt};
  // Both documents in the speaker file hold the same span, so a carry that ignored document ids
  // would move the one in "other" too.
  const std::map<std::string, std::optional<nlohmann::json>> files = {
      {SpeakerRepository::kFile,
       nlohmann::json{{"documents", {{"scene", {who.toJson()}}, {"other", {who.toJson()}}}}}},
      {SpokenRepository::kFile, nlohmann::json{{"documents", {{"other", {spoken.toJson()}}}}}},
  };
  const auto carried = carriedMarkFiles(files, {{"scene", before, after}});
  // Asserted because at() on the next line throws if the speaker file is not in the result.
  ASSERT_EQ(carried.size(), 1u) << "the spoken marks are of another document";
  const auto documents = SpeakerRepository::decodeAll(carried.at(SpeakerRepository::kFile));
  EXPECT_THAT(documents.at("scene"), ElementsAreArray(std::vector<SpeakerSpan>{{"p1", 21, 25, "tom"}}));
  // The returned file is complete: a document outside the change keeps its spans as they were, and
  // is not left out.
  EXPECT_THAT(documents.at("other"), ElementsAreArray(std::vector<SpeakerSpan>{who}));

  // The marks must be an object keyed by document. A number there gives an empty result, not an
  // exception.
  const std::map<std::string, std::optional<nlohmann::json>> notMarks = {
      {SpeakerRepository::kFile, nlohmann::json{{"documents", 3}}}};
  EXPECT_TRUE(carriedMarkFiles(notMarks, {{"scene", before, after}}).empty());
}

}  // namespace
}  // namespace tavro::editor
