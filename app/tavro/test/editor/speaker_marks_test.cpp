/*
 * Checks the marks that tie passages to characters: tagging, clearing and collecting speakers, the
 * moving reading mark, the alternating rendered marks, the lines drawn for them, and the guessing
 * of speakers from the prose. Marks are attributions on the text of a node, set by requests
 * executed on the editor and read back as spans through SpeakerOps. Ranges are counted in UTF-16
 * units and end before their end offset. A DocumentMapping translates between node ids and the
 * paragraph ids under which spans are stored.
 */
#include "tavro/editor/speaker_marks.hpp"

#include "tavro/editor/speaker_guessing.hpp"
#include "tavro/editor/spoken_marks.hpp"

#include "editor_test_support.hpp"

#include <gtest/gtest.h>

namespace tavro::editor {
namespace {

using testing::OpenEditor;
using testing::paragraph;

constexpr Argb kRed = 0xFFFF0000;
constexpr Argb kBlue = 0xFF0000FF;

// Gives the document's marks as plain spans of paragraph, range and speaker id. The colour is not
// part of a span, so comparisons made with this ignore it.
std::vector<SpeakerSpan> speakerSpansOf(OpenEditor& open) {
  DocumentMapping mapping(u"\u2042");
  return SpeakerOps(open.ops).collectSpeakers(mapping);
}

// A null speaker sends a request without an attribution, which clears the range instead of marking
// it.
void setSpeaker(OpenEditor& open, const std::string& node, int start, int end, const char* speaker, Argb color = kRed) {
  open.editor().execute(std::make_shared<SetSpeakerRequest>(
      node, start, end, speaker ? std::make_shared<SpeakerAttribution>(speaker, color) : nullptr));
}

TEST(SpeakerTargetTest, aSelectionInOneParagraphIsTaggedInAscendingOrder) {
  OpenEditor open({paragraph("aaaa", u"0123456789"), paragraph("bbbb", u"\"Quoted,\" said Anna.")});
  // The selection is made backwards, from 8 to 2. The target must still have its start before its
  // end, and the text in between.
  open.select({"aaaa", 8}, {"aaaa", 2});
  SpeakerOps speakers(open.ops);
  EXPECT_EQ(speakers.speakerTarget(), (SpeakerTarget{"aaaa", 2, 8, u"234567"}));
  // Across paragraphs the quote at the caret is tagged instead.
  open.select({"aaaa", 2}, {"bbbb", 3});
  EXPECT_EQ(speakers.speakerTarget(), (SpeakerTarget{"bbbb", 0, 9, u"\"Quoted,\""}));
}

TEST(SpeakerTargetTest, fromAnEmptyParagraphTheLastQuoteOfTheParagraphAbove) {
  struct Case {
    std::u16string text;
    SpeakerTarget target;
  };
  // The caret paragraph holds only spaces and the one above it only the asterism; both are passed
  // over to reach "aaaa". Of two quotations the later one is taken, here from 12 to 18. Without a
  // quotation the whole paragraph is the target, and a quotation that is not closed runs to the
  // end of the paragraph.
  const Case cases[] = {
      {u"\u201COne.\u201D Then \u201CTwo.\u201D", {"aaaa", 12, 18, u"\u201CTwo.\u201D"}},
      {u"No quotes here", {"aaaa", 0, 14, u"No quotes here"}},
      {u"She said \"unclosed", {"aaaa", 9, 18, u"\"unclosed"}},
  };
  for (const auto& c : cases) {
    OpenEditor open({paragraph("aaaa", c.text), paragraph("bbbb", u"\u2042"), paragraph("cccc", u"  ")});
    open.caretAt("cccc", 0);
    EXPECT_EQ(SpeakerOps(open.ops).speakerTarget(), c.target);
  }
  // A blank paragraph with nothing above it gives no target at all.
  OpenEditor nothing({paragraph("aaaa", u" ")});
  nothing.caretAt("aaaa", 0);
  EXPECT_FALSE(SpeakerOps(nothing.ops).speakerTarget());
}

TEST(SpeakerMarksTest, taggingInsideAnotherPassageSplitsItAndAnEmptyRangeMarksOneCharacter) {
  OpenEditor open({paragraph("aaaa", u"abcdefghij")});
  setSpeaker(open, "aaaa", 0, 10, "anna");
  // The new mark replaces the old one within its range, so a character of text has one speaker.
  // What is left of the first passage survives on both sides as separate spans.
  setSpeaker(open, "aaaa", 3, 6, "ben", kBlue);
  EXPECT_EQ(speakerSpansOf(open),
            (std::vector<SpeakerSpan>{{"aaaa", 0, 3, "anna"}, {"aaaa", 3, 6, "ben"}, {"aaaa", 6, 10, "anna"}}));
  // The empty range at 8 marks the character from 8 to 9. That cuts Anna's last span, 6 to 10, and
  // leaves 9 to 10 as its end.
  setSpeaker(open, "aaaa", 8, 8, "ben", kBlue);
  EXPECT_EQ(speakerSpansOf(open).back(), (SpeakerSpan{"aaaa", 9, 10, "anna"}));
  setSpeaker(open, "aaaa", 0, 10, nullptr);
  EXPECT_TRUE(speakerSpansOf(open).empty());
}

TEST(SpeakerMarksTest, adjacentRangesMergeOnlyForTheSameCharacter) {
  OpenEditor same({paragraph("aaaa", u"abcdefghij")});
  // The colours differ on purpose: the speaker's id alone decides whether neighbouring marks count
  // as one. Below, two speakers in the same colour stay apart.
  setSpeaker(same, "aaaa", 0, 4, "anna", kRed);
  setSpeaker(same, "aaaa", 4, 8, "anna", kBlue);
  EXPECT_EQ(speakerSpansOf(same), (std::vector<SpeakerSpan>{{"aaaa", 0, 8, "anna"}}));
  OpenEditor two({paragraph("aaaa", u"abcdefghij")});
  setSpeaker(two, "aaaa", 0, 4, "anna");
  setSpeaker(two, "aaaa", 4, 8, "ben");
  EXPECT_EQ(speakerSpansOf(two).size(), 2u);
}

TEST(SpeakerMarksTest, typingInsideAMarkJoinsItButAtItsEdgeDoesNot) {
  OpenEditor open({paragraph("aaaa", u"say word now")});
  setSpeaker(open, "aaaa", 4, 8, "anna");
  open.caretAt("aaaa", 6);
  // A letter typed within the mark extends it from 8 to 9. The next one goes in exactly at that
  // end and stays outside, so text written after a tagged quotation does not become part of it.
  open.type(u"x");
  EXPECT_EQ(speakerSpansOf(open), (std::vector<SpeakerSpan>{{"aaaa", 4, 9, "anna"}}));
  open.caretAt("aaaa", 9);
  open.type(u"y");
  EXPECT_EQ(speakerSpansOf(open), (std::vector<SpeakerSpan>{{"aaaa", 4, 9, "anna"}}));
}

TEST(SpeakerMarksTest, tagAndClearAtTheCaretAndTheSpeakerThere) {
  OpenEditor open({paragraph("aaaa", u"\"Hi,\" she said. \"Bye.\"")});
  open.caretAt("aaaa", 2);
  SpeakerOps speakers(open.ops);
  ASSERT_TRUE(speakers.tagSpeakerAtCaret("anna", kRed));
  // The caret is in "Hi,", yet the last quotation of the paragraph is the one tagged, from 16 to
  // 22. Tagging uses the speaker target and not the quotation around the caret.
  EXPECT_EQ(speakerSpansOf(open), (std::vector<SpeakerSpan>{{"aaaa", 16, 22, "anna"}}));
  // Reading and clearing do go by the caret's own offset, so it has to move into the tagged words
  // first.
  open.caretAt("aaaa", 18);
  ASSERT_TRUE(speakers.speakerAtCaret());
  EXPECT_EQ(speakers.speakerAtCaret()->speakerId(), "anna");
  speakers.clearSpeakerAtCaret();
  EXPECT_TRUE(speakerSpansOf(open).empty());
  EXPECT_FALSE(speakers.speakerAtCaret());
}

TEST(SpeakerMarksTest, storedSpansLoadClampedAndComeBackUnderTheirParagraphIds) {
  const std::string uuid = kit::newNodeId();
  DocumentMapping mapping(u"\u2042");
  const auto document = kit::Document::ofNodes({kit::Node::paragraph(uuid, kit::AttributedText(u"new words")),
                                                kit::Node::paragraph("bbbb", kit::AttributedText(u"short"))});
  // The stored id for a node with a generated id comes from the mapping. The same mapping has to
  // be used for loading and collecting, so that the span returns under the id it was stored with.
  const std::string paragraphId = mapping.paragraphIdFor(uuid, {});
  const auto loaded =
      withSpeakers(document, {{paragraphId, 0, 3, "anna"}, {"bbbb", 2, 99, "ben"}, {"bbbb", 0, 1, "nobody"}}, mapping,
                   {{"anna", kRed}, {"ben", kBlue}});
  OpenEditor open({*loaded.nodes()[0], *loaded.nodes()[1]});
  EXPECT_EQ(SpeakerOps(open.ops).collectSpeakers(mapping),
            (std::vector<SpeakerSpan>{{paragraphId, 0, 3, "anna"}, {"bbbb", 2, 5, "ben"}}));
}

TEST(SpeakerMarksTest, runsCoverTheRangeAndEndWhereTheSpeakerChanges) {
  OpenEditor open({paragraph("aaaa", u"abcdefghij")});
  setSpeaker(open, "aaaa", 2, 5, "anna");
  // The runs cover the requested range without gaps, including the part without a speaker. They
  // are cut to the range, so the mark from 2 to 5 appears as 3 to 5. An empty range gives no runs.
  EXPECT_EQ(SpeakerOps(open.ops).speakerRuns("aaaa", 3, 8),
            (std::vector<SpeakerRun>{{3, 5, "anna"}, {5, 8, std::nullopt}}));
  EXPECT_TRUE(SpeakerOps(open.ops).speakerRuns("aaaa", 5, 5).empty());
}

TEST(ReadingMarksTest, theReadingMarkMovesWithoutATraceAndRenderedMarksAlternate) {
  OpenEditor open({paragraph("aaaa", u"One. Two."), paragraph("bbbb", u"Three.")});
  auto carries = [&](std::size_t node, const char* id, int offset) {
    return open.node(node).text.hasAttributionAt(*kit::named(id), offset);
  };
  open.editor().execute(std::make_shared<SetReadingRequest>("aaaa", 0, 4));
  EXPECT_TRUE(carries(0, "reading", 0));
  // Setting the mark in another paragraph also removes it from the first, so there is one reading
  // place in the document.
  open.editor().execute(std::make_shared<SetReadingRequest>("bbbb", 0, 6));
  EXPECT_FALSE(carries(0, "reading", 0));
  EXPECT_TRUE(carries(1, "reading", 5));

  // The last number of an entry picks one of two marks in turn: 0 and 2 give "rendered0", 1 gives
  // "rendered1". Neighbouring passages can so be told apart.
  open.editor().execute(std::make_shared<SetRenderedRequest>(
      std::vector<RenderedEntry>{{"aaaa", 0, 4, 0}, {"aaaa", 5, 9, 1}, {"bbbb", 0, 6, 2}}));
  EXPECT_TRUE(carries(0, "rendered0", 0));
  EXPECT_TRUE(carries(0, "rendered1", 6));
  EXPECT_TRUE(carries(1, "rendered0", 0));
  // Each request replaces the whole set of rendered marks, so an empty list removes them from
  // every paragraph.
  open.editor().execute(std::make_shared<SetRenderedRequest>(std::vector<RenderedEntry>{}));
  EXPECT_FALSE(carries(0, "rendered0", 0));
  EXPECT_FALSE(carries(0, "rendered1", 6));
  EXPECT_FALSE(carries(1, "rendered0", 0));
}

TEST(MarkStyleTest, speakerUnderlineAndSpokenOverlineShareTheSpeakersColourDotted) {
  const kit::AttributionSet both{std::make_shared<SpeakerAttribution>("anna", 0xFF336699),
                                 std::make_shared<SpokenAttribution>(u"Doctor", SpeechStyle{})};
  const MarkColor body{0.1, 0.1, 0.1, 1};
  // The speaker style is applied first and its result handed on, so the underline is kept while
  // the overline is added. Both lines take the speaker's colour at 0.75 opacity.
  const MarkStyle style = applySpokenStyle(both, applySpeakerStyle(both, {}, true), body);
  const MarkLine expected{MarkColor{0x33 / 255.0, 0x66 / 255.0, 0x99 / 255.0, 0.75}, 2.0, true};
  EXPECT_EQ(style.underline, expected);
  EXPECT_EQ(style.overline, expected);

  const kit::AttributionSet spokenOnly{std::make_shared<SpokenAttribution>(u"Doctor", SpeechStyle{})};
  // Without a speaker the overline falls back to the colour of the body text, with its opacity
  // unchanged.
  EXPECT_EQ(applySpokenStyle(spokenOnly, {}, body), (MarkStyle{std::nullopt, MarkLine{body, 2.0, true}}));
  // With the flag off, the speaker mark draws nothing, though the attribution is still in the set.
  EXPECT_EQ(applySpeakerStyle(both, {}, false), MarkStyle{});
  EXPECT_EQ(applySpokenStyle({kit::styles::bold()}, {}, body), MarkStyle{});
}

TEST(SpeakerGuessingTest, theTagNextToAQuoteNamesItsSpeaker) {
  const std::vector<std::u16string> names{u"Anna", u"Ben"};
  const std::u16string quote = u"\u201CWe should go.\u201D";
  const int end = static_cast<int>(quote.size());
  struct Case {
    std::u16string text;
    std::vector<SpeakerGuess> guesses;
  };
  // Names match regardless of case, and the guess returns the spelling from the list: "anna ASKED"
  // gives "Anna". A tag may also come first; "Anna asked: " is 12 characters long, so that
  // quotation starts at 12. Forty-one spaces put the tag too far away, and "Clara" is not guessed
  // because the list does not have her.
  const Case cases[] = {
      {quote + u", said Anna.", {{0, end, u"Anna"}}},         {quote + u" Ben told her.", {{0, end, u"Ben"}}},
      {quote + u" anna ASKED.", {{0, end, u"Anna"}}},         {u"Anna asked: " + quote, {{12, 12 + end, u"Anna"}}},
      {quote + std::u16string(41, u' ') + u"said Anna.", {}}, {quote + u", said Clara.", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(guessSpeakers(c.text, names), c.guesses);
}

// A character's name from a file may be of any length: one longer than a
// tag beside a quotation can hold is left out, and the others are guessed.
TEST(SpeakerGuessingTest, aNameTooLongForATagLeavesTheOthersGuessed) {
  std::u16string longName = u"Tobias";
  while (longName.size() < 39000) longName += u"tobias";
  const std::u16string quote = u"\u201CHi.\u201D";
  const std::u16string text = quote + u" said Anna. " + quote + u" said " + longName + u".";
  // The long name stands first in the list, so leaving it out must not end the search before
  // "Anna" is tried. The second quotation gets no guess, although "said Anna." stands right before
  // it.
  EXPECT_EQ(guessSpeakers(text, {longName, u"Anna"}),
            (std::vector<SpeakerGuess>{{0, static_cast<int>(quote.size()), u"Anna"}}));
}

TEST(SpeakerGuessingTest, unknownSpeakersAreCapitalisedNamesThatAreNotKnownOrPronouns) {
  const std::vector<std::u16string> known{u"anna"};
  struct Case {
    std::u16string text;
    std::vector<std::u16string> unknown;
  };
  // The known name is written in small letters and still rules out "Anna". A capital alone is not
  // enough, as "The man" shows. Dora has two tags but is listed once, and after Eli, although her
  // first tag opens the text; the comparison includes that order.
  const Case cases[] = {
      {u"\u201CHi,\u201D said Clara.", {u"Clara"}},
      {u"\u201CHi,\u201D she said.", {}},
      {u"\u201CHi,\u201D said The man.", {}},
      {u"\u201CHi,\u201D Anna said.", {}},
      {u"Dora asked, \"Who?\" \"Me,\" Eli replied. \"You,\" Dora said.", {u"Eli", u"Dora"}},
  };
  for (const auto& c : cases) EXPECT_EQ(unknownSpeakers(c.text, known), c.unknown);
}

}  // namespace
}  // namespace tavro::editor
