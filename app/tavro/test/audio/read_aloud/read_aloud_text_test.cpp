/*
 * Checks the path from a page of paragraphs to the pieces of text that voices are given. A page is
 * built with its speaker and spoken marks, cut into sentences, and sentences that share a mark are
 * joined. Each result is then split wherever the voice or the style changes, and engine tags and
 * pronunciations go into the text. The helpers find marks by quoting a part of the paragraph, so a
 * test seldom has to count offsets. Short tests at the end cover engine choice, trimming and the
 * keys of speakers.
 */
#include <tavro/audio/read_aloud/page_ops.hpp>
#include <tavro/audio/read_aloud/read_aloud_text.hpp>
#include <tavro/audio/voices/voice_subject.hpp>

#include <tavro_platform/text/utf16.hpp>

#include <gtest/gtest.h>

namespace tavro::audio {
namespace {

using editor::SpeakerSpan;
using editor::SpokenSpan;
using Piece = VoicedPiece<std::string>;

// A paragraph equal to this once its outer blanks are trimmed is a scene separator and is not
// read.
const std::u16string kSceneBreakText = u"* * *";

format::DocumentText documentOf(const std::vector<std::pair<std::string, std::u16string>>& paragraphs) {
  std::vector<format::Paragraph> list;
  // Each paragraph is a single run, so offsets into the text given here hold for the whole
  // paragraph.
  for (const auto& [id, text] : paragraphs) list.emplace_back(id, std::vector<format::Run>{format::Run{text}});
  return format::DocumentText(std::move(list));
}

// Offsets of the first occurrence of a part of the paragraph's text.
std::pair<int, int> spanOf(const std::u16string& text, const std::u16string& part) {
  // Offsets count UTF-16 code units, and the end is exclusive.
  const auto at = text.find(part);
  EXPECT_NE(at, std::u16string::npos);
  return {static_cast<int>(at), static_cast<int>(at + part.size())};
}

SpeakerSpan speaker(const std::string& para, const std::u16string& text, const std::u16string& part,
                    const std::string& who) {
  const auto [start, end] = spanOf(text, part);
  return SpeakerSpan{para, start, end, who};
}

// With neither emotion nor engine the mark is plain and its words are swapped inside the
// surrounding piece. Either one makes the marked part a piece of its own.
SpokenSpan spoken(const std::string& para, const std::u16string& text, const std::u16string& part, std::u16string say,
                  std::optional<editor::SpeechEmotion> emotion = std::nullopt,
                  std::optional<std::string> engine = std::nullopt) {
  const auto [start, end] = spanOf(text, part);
  return SpokenSpan{para, start, end, std::move(say), emotion, std::move(engine)};
}

// Characters "ann" and "bob" have voices of their own; "cat" has none.
std::optional<std::string> castOfAnnAndBob(const std::string& who) {
  if (who == "ann") return "voiceann";
  if (who == "bob") return "voicebob";
  // Without a voice here, a speaker's words go to the narrator.
  return std::nullopt;
}

// Runs the steps in the order reading needs: cut, join over marks, then assign voices. The joining
// comes first so that a mark lies within one sentence when the pieces are cut. The default engines
// name none, so pieces then carry no engine tag.
std::vector<Piece> piecesOf(editor::EditorOps& ops, const ReadingEngines& engines = {},
                            const Pronunciations& pronunciations = {}, std::vector<PieceRange>* ranges = nullptr) {
  const auto sentences = keepMarksWhole(ops, sentencesOf(ops));
  return voicedPieces<std::string>(ops, sentences, "narrator", engines, pronunciations, castOfAnnAndBob, ranges);
}

std::vector<std::u16string> textsOf(const std::vector<Sentence>& sentences) {
  std::vector<std::u16string> texts;
  for (const auto& sentence : sentences) texts.push_back(sentence.text);
  return texts;
}

TEST(SentencesOf, BlankParagraphsAndSceneSeparatorsGiveNoSentence) {
  const auto ops = pageOps(documentOf({{"pa01", u"First one. Second one."},
                                       {"pa02", u"   "},
                                       {"pa03", u"  * * * "},
                                       {"pa04", u"After the break."}}),
                           kSceneBreakText, {}, {});
  const auto all = sentencesOf(*ops);
  EXPECT_EQ(textsOf(all), (std::vector<std::u16string>{u"First one.", u"Second one.", u"After the break."}));
  // "First one." takes 10 units and the space one more, so the second sentence starts at 11 and,
  // being 11 long, ends at 22.
  EXPECT_EQ(all[1], (Sentence{"pa01", 11, 22, u"Second one."}));
  EXPECT_EQ(all[2].nodeId, "pa04");

  // Starting on the separator still reads what follows it.
  EXPECT_EQ(textsOf(sentencesOf(*ops, "pa03")), (std::vector<std::u16string>{u"After the break."}));
  // An unknown start gives nothing, where one might expect the whole page.
  EXPECT_TRUE(sentencesOf(*ops, "nosuch").empty());
}

TEST(KeepMarksWhole, AMarkOverThreeSentencesMergesAllThree) {
  const std::u16string text = u"One. Two. Three. Four.";
  const auto ops = pageOps(documentOf({{"pa01", text}, {"pa02", u"Five."}}), kSceneBreakText, {},
                           {spoken("pa01", text, u"One. Two. Three", u"one two three")});
  const auto merged = keepMarksWhole(*ops, sentencesOf(*ops));
  ASSERT_EQ(merged.size(), 3u);
  // The mark ends at 15, before the full stop, but whole sentences are joined, so the result runs
  // on to 16.
  EXPECT_EQ(merged[0], (Sentence{"pa01", 0, 16, u"One. Two. Three."}));
  EXPECT_EQ(merged[1].text, u"Four.");
  EXPECT_EQ(merged[2].text, u"Five.");
}

TEST(VoicedPieces, AQuotationMarkedForACharacterIsSplitFromTheNarration) {
  const std::u16string text = u"\u201CRun!\u201D she cried.";
  const auto ops =
      pageOps(documentOf({{"pa01", text}}), kSceneBreakText, {speaker("pa01", text, u"\u201CRun!\u201D", "ann")}, {});
  ASSERT_EQ(sentencesOf(*ops).size(), 1u);  // the lower-case continuation joins
  std::vector<PieceRange> ranges;
  const auto pieces = piecesOf(*ops, {}, {}, &ranges);
  // The first number is the index of the sentence, so both pieces carry 0.
  EXPECT_EQ(pieces, (std::vector<Piece>{{0, "Run!", "voiceann"}, {0, "she cried.", "narrator"}}));
  // Ranges cover the page text before trimming: the quotes belong to 0 to 6, and the space before
  // "she" to 6 to 17. They meet without a gap although the spoken texts have lost those
  // characters.
  EXPECT_EQ(ranges, (std::vector<PieceRange>{{"pa01", 0, 6}, {"pa01", 6, 17}}));
}

TEST(VoicedPieces, RunsAreCutDownOnlyWhenASentenceHasSeveral) {
  struct Case {
    const char* what;
    std::u16string text;
    std::vector<std::pair<std::u16string, std::string>> marks;
    std::vector<Piece> expected;
  };
  // What counts is the number of runs after voices are resolved. Cat has no voice, so that
  // sentence is one narrator run and keeps its quotes. In the row before it, Bob has a voice, but
  // his run holds only a comma and a quote, so no piece comes of it.
  const std::vector<Case> cases{
      {"a single run keeps its quotes",
       u"  \u201CHello there.\u201D  ",
       {},
       {{0, "\u201CHello there.\u201D", "narrator"}}},
      {"a whole line in one voice keeps its quotes",
       u"\u201CHello there.\u201D",
       {{u"\u201CHello there.\u201D", "ann"}},
       {{0, "\u201CHello there.\u201D", "voiceann"}}},
      {"a run of only a comma and a quote gives nothing",
       u"\u201CStop,\u201D said Ann.",
       {{u"\u201CStop", "ann"}, {u",\u201D", "bob"}},
       {{0, "Stop", "voiceann"}, {0, "said Ann.", "narrator"}}},
      {"a speaker without a voice reads as the narrator and joins the narration",
       u"\u201CStop,\u201D said Cat.",
       {{u"\u201CStop,\u201D", "cat"}},
       {{0, "\u201CStop,\u201D said Cat.", "narrator"}}},
  };
  for (const auto& c : cases) {
    std::vector<SpeakerSpan> spans;
    for (const auto& [part, who] : c.marks) spans.push_back(speaker("pa01", c.text, part, who));
    const auto ops = pageOps(documentOf({{"pa01", c.text}}), kSceneBreakText, spans, {});
    EXPECT_EQ(piecesOf(*ops), c.expected) << c.what;
  }
}

TEST(VoicedPieces, AStyledSpokenMarkCutsItsRunAndAPlainOneIsSpokenInPlace) {
  const std::u16string text = u"She said hello to him quietly.";
  const auto ops = pageOps(
      documentOf({{"pa01", text}, {"pa02", text}, {"pa03", u"He laughed."}}), kSceneBreakText, {},
      {spoken("pa01", text, u"hello", u"HELLO", editor::SpeechEmotion::happy), spoken("pa02", text, u"hello", u"hullo"),
       spoken("pa03", u"He laughed.", u"laughed", u"[laugh]", editor::SpeechEmotion::happy)});
  const std::string happy = "\uE000e=happy\uE001";
  // The happy marks in pa01 and pa03 split their sentences, with the tag in front of the
  // replacement. The plain mark in pa02 leaves one piece with "hullo" in it.
  EXPECT_EQ(piecesOf(*ops), (std::vector<Piece>{{0, "She said", "narrator"},
                                                {0, happy + "HELLO", "narrator"},
                                                {0, "to him quietly.", "narrator"},
                                                {1, "She said hullo to him quietly.", "narrator"},
                                                {2, "He", "narrator"},
                                                {2, happy + "[laugh]", "narrator"},
                                                {2, ".", "narrator"}}));
}

TEST(VoicedPieces, EnginesAndPronunciationsGoIntoThePieceText) {
  const std::u16string text = u"\u201CAelith waits,\u201D said Mara.";
  // The mark on Mara replaces the word with itself, so the engine is all it changes.
  const auto ops = pageOps(documentOf({{"pa01", text}}), kSceneBreakText,
                           {speaker("pa01", text, u"\u201CAelith waits,\u201D", "ann")},
                           {spoken("pa01", text, u"Mara", u"Mara", std::nullopt, "ming")});
  // The first engine is the default for characters, the second the narrator's, and the map holds
  // choices by character. Ann therefore gets "ming", the narration "voxcpm", and Mara's mark
  // outranks the narrator's engine.
  ReadingEngines engines{"zezuz", "voxcpm", {{"ann", "ming"}}};
  const Pronunciations say(std::vector<data::Pronunciation>{{"Aelith", "Ay-lith"}});
  EXPECT_EQ(piecesOf(*ops, engines, say), (std::vector<Piece>{{0, "\uE000g=ming\uE001Ay-lith waits", "voiceann"},
                                                              {0, "\uE000g=voxcpm\uE001said", "narrator"},
                                                              {0, "\uE000g=ming\uE001Mara", "narrator"}}));
}

TEST(ReadingEnginesOf, FallsBackToTheDefaultAndOnlyNamesEnginesThatRead) {
  // A character with no choice ("bob") and one not in the map ("new") both get the default. A
  // choice that cannot read, such as "qwen", gives no engine at all and does not fall back to the
  // default.
  const ReadingEngines engines{
      "zezuz",
      "ming",
      {{"ann", "voxcpm"}, {"bob", std::nullopt}, {"qin", "qwen"}, {"eve", "elevenlabs"}, {"odd", "nosuch"}}};
  const std::vector<std::pair<std::optional<std::string>, std::optional<std::string>>> cases{
      {std::nullopt, "ming"}, {"ann", "voxcpm"},     {"bob", "zezuz"},     {"new", "zezuz"},
      {"qin", std::nullopt},  {"eve", std::nullopt}, {"odd", std::nullopt}};
  for (const auto& [who, expected] : cases) EXPECT_EQ(engines.of(who), expected) << who.value_or("narrator");
  EXPECT_EQ(ReadingEngines{}.of(std::nullopt), std::nullopt);
}

TEST(SpokenPart, DropsQuotesAndCommasAndKeepsOnlyWhatHasWords) {
  // Digits count as words, so "42" stays, while a lone dash or a comma with a quote leaves
  // nothing. The no-break space and the ideographic space are trimmed like plain ones.
  const std::vector<std::pair<std::u16string, std::u16string>> cases{
      {u"  \u201CWell,\u201D  ", u"Well"},   {u" \u2013 ", u""}, {u",\u201D", u""}, {u"'Yes', ", u"Yes"},
      {u"\u00A0said he,\u3000", u"said he"}, {u"\"42\"", u"42"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(spokenPart(text), expected) << platform::toUtf8(text);
}

TEST(VoiceSubjectKey, NamesEachKindOfSpeaker) {
  EXPECT_EQ(subjectKey(ShelfVoice{"abcdefghij"}), "shelf:abcdefghij");
  // A shelf voice without an id still needs a key, and gets "new" in its place.
  EXPECT_EQ(subjectKey(ShelfVoice{}), "shelf:new");
  EXPECT_EQ(subjectKey(TavroVoice{}), "tavro");
  EXPECT_EQ(subjectKey(NarratorVoice{}), "narrator");
  EXPECT_EQ(subjectKey(CharacterVoice{"c1"}), "character:c1");
}

}  // namespace
}  // namespace tavro::audio
