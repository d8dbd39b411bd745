/*
 * Checks how a page's text is cut into segments to be spoken, each with a voice and a pause after
 * it, and how the keys of stored takes are made. Small helpers build paragraphs of known lengths,
 * so the expected cuts can be worked out by hand. The key test computes the same digests with the
 * sha1sum tool instead of trusting the code's own hashing. The last test reads a page of the
 * fixture book through its session, with the speaker marks and pronunciations kept there.
 */
#include <tavro/audio/rendered/audio_segments.hpp>

#include "../fixture_book.hpp"
#include "sound_tools.hpp"

#include <tavro_platform/testing/temp_folder.hpp>
#include <tavro_platform/text/utf16.hpp>
#include <tavro_testing/required_tool.hpp>

#include <gtest/gtest.h>

#include <fstream>

namespace tavro::audio {
namespace {

using editor::SpeakerSpan;
using editor::SpokenSpan;

const std::u16string kSeparator = u"* * *";

// A sentence of exactly length characters: a capital, small letters, a full stop.
std::string sentenceOf(std::size_t length, char letter = 'a') {
  return std::string(1, static_cast<char>(letter - 'a' + 'A')) + std::string(length - 2, letter) + ".";
}

// Each sentence gets the next letter, so no two are alike. The spaces between them count too: four
// of 200 make 803 characters.
std::string paragraphOf(const std::vector<std::size_t>& lengths) {
  std::string text;
  char letter = 'a';
  for (const std::size_t length : lengths) text += (text.empty() ? "" : " ") + sentenceOf(length, letter++);
  return text;
}

// Paragraph ids follow the position, pa01 for the first, and the speaker and spoken spans in the
// tests refer to them.
format::DocumentText documentOf(const std::vector<std::string>& paragraphs) {
  std::vector<format::Paragraph> list;
  for (std::size_t i = 0; i < paragraphs.size(); ++i) {
    list.emplace_back("pa0" + std::to_string(i + 1),
                      std::vector<format::Run>{format::Run{platform::toUtf16(paragraphs[i])}});
  }
  return format::DocumentText(std::move(list));
}

// Only ann has a voice of her own.
std::optional<std::string> castOfAnn(const std::string& who) {
  if (who == "ann") return "voiceann";
  return std::nullopt;
}

// Segments with the narrator voice "narrator" and the cast above, leaving the tests to vary only
// the text and its marks.
std::vector<AudioSegment> segmentsOfText(const std::vector<std::string>& paragraphs,
                                         const std::vector<SpeakerSpan>& speakers = {},
                                         const std::vector<SpokenSpan>& spoken = {}) {
  return segmentsOf(documentOf(paragraphs), {}, "narrator", {}, kSeparator, speakers, spoken, castOfAnn);
}

// Counts full stops, which is right only for texts that have one at the end of each sentence and
// nowhere else.
std::vector<std::size_t> sentencesPerSegment(const std::vector<AudioSegment>& segments) {
  std::vector<std::size_t> counts;
  for (const auto& segment : segments) counts.push_back(std::count(segment.text.begin(), segment.text.end(), '.'));
  return counts;
}

TEST(SegmentsOf, LongGroupsAreSplitEvenlyNearSixHundredCharacters) {
  struct Case {
    const char* what;
    std::vector<std::size_t> lengths;
    // The number of sentences expected in each segment, in order.
    std::vector<std::size_t> perSegment;
  };
  const std::vector<Case> cases{
      {"four of 200 (803 joined) give two and two", {200, 200, 200, 200}, {2, 2}},
      {"seven of 100 (706 joined) give four and three", {100, 100, 100, 100, 100, 100, 100}, {4, 3}},
      {"three of 300: each pair would be 601", {300, 300, 300}, {1, 1, 1}},
      {"one of 900 stays whole", {900}, {1}},
      {"exactly 600 joined stays one", {199, 200, 199}, {3}},
  };
  for (const auto& c : cases) {
    const auto segments = segmentsOfText({paragraphOf(c.lengths)});
    EXPECT_EQ(sentencesPerSegment(segments), c.perSegment) << c.what;
    // Chunks within a paragraph are followed by the pause between sentences.
    for (std::size_t i = 0; i + 1 < segments.size(); ++i) EXPECT_EQ(segments[i].pauseAfter, 0.35) << c.what;
    // The last segment of the whole text gets the long closing pause.
    EXPECT_EQ(segments.back().pauseAfter, 1.5) << c.what;
  }
}

TEST(SplitEvenly, NeverCutsATextAndKeepsTheOrder) {
  // The 250 and the 700 cannot share a chunk, and the 700 is over the limit alone but stays whole.
  // The 10 and the 100 join to 111 characters.
  const std::vector<std::string> texts{std::string(250, 'a'), std::string(700, 'b'), std::string(10, 'c'),
                                       std::string(100, 'd')};
  const auto chunks = splitEvenly(texts);
  ASSERT_EQ(chunks.size(), 3u);
  EXPECT_EQ(chunks[0], (std::vector<std::string>{texts[0]}));
  EXPECT_EQ(chunks[1], (std::vector<std::string>{texts[1]}));
  EXPECT_EQ(chunks[2], (std::vector<std::string>{texts[2], texts[3]}));
  // No texts give one empty chunk, not an empty list.
  EXPECT_EQ(splitEvenly({}), (std::vector<std::vector<std::string>>{{}}));
}

TEST(SegmentsOf, PausesFollowHowTheNextSegmentBegins) {
  const std::string mixed = "\u201CCome,\u201D she said, \u201Cnow.\u201D Then she left.";
  const std::u16string wide = platform::toUtf16(mixed);
  // Finds the offsets in the UTF-16 text, which is how spans count. In UTF-8 each curly quote
  // takes three bytes and would shift them.
  auto marked = [&](const std::u16string& part, int from = 0) {
    const auto at = wide.find(part, static_cast<std::size_t>(from));
    return SpeakerSpan{"pa01", static_cast<int>(at), static_cast<int>(at + part.size()), "ann"};
  };
  const auto segments =
      segmentsOfText({mixed, "Another paragraph."}, {marked(u"\u201CCome,\u201D"), marked(u"\u201Cnow.\u201D")});
  ASSERT_EQ(segments.size(), 5u);
  // Quotes and the comma at the edge are left out of the spoken text. The next segment begins with
  // a small letter, so the sentence goes on and the pause is short.
  EXPECT_EQ(segments[0], (AudioSegment{"pa01", "Come", "voiceann", 0.15}));
  EXPECT_EQ(segments[1], (AudioSegment{"pa01", "she said", "narrator", 0.15}));
  // "Then" has a capital, so a new sentence begins: 0.35. The end of a paragraph gives 0.7 and the
  // end of the text 1.5.
  EXPECT_EQ(segments[2], (AudioSegment{"pa01", "now.", "voiceann", 0.35}));
  EXPECT_EQ(segments[3], (AudioSegment{"pa01", "Then she left.", "narrator", 0.7}));
  EXPECT_EQ(segments[4], (AudioSegment{"pa02", "Another paragraph.", "narrator", 1.5}));
}

TEST(SegmentsOf, AnotherEngineStartsASegmentAndBlankTextHasNone) {
  const std::string text = "He spoke softly and then loudly.";
  // A byte offset serves here because the text is plain ASCII, where it equals the UTF-16 offset.
  const auto at = text.find("softly");
  const auto segments = segmentsOfText(
      {text}, {},
      {SpokenSpan{"pa01", static_cast<int>(at), static_cast<int>(at + 6), u"softly", std::nullopt, "ming"}});
  ASSERT_EQ(segments.size(), 3u);
  // The engine's name travels inside the text as markup before the words, while the voice stays
  // the same.
  EXPECT_EQ(segments[1].text, "\uE000g=ming\uE001softly");
  EXPECT_EQ(segments[0].voice, segments[1].voice);
  EXPECT_EQ(segments[0].pauseAfter, 0.15);

  EXPECT_TRUE(segmentsOfText({"   ", ""}).empty());
  // Without a narrator voice the segment has none and is read by the narrator.
  const auto unvoiced = segmentsOf(documentOf({"Hello."}), {}, std::nullopt, {}, kSeparator, {}, {}, castOfAnn);
  ASSERT_EQ(unvoiced.size(), 1u);
  EXPECT_EQ(unvoiced[0].voice, std::nullopt);
  EXPECT_EQ(unvoiced[0].toString(), "AudioSegment(pa01, narrator, Hello.)");
}

// The expected values come from files holding the same bytes that should be hashed.
TEST(SegmentKeys, AreTheSha1OfTheVoiceKeyANulAndTheText) {
  TAVRO_REQUIRE_TOOL(voices::testing::run("sha1sum --version").status == 0, "sha1sum, to check the digest");
  platform::testing::TempFolder folder;
  const std::vector<float> samples{0.5f, -0.25f, 1.0f / 3.0f, 0.0f};
  {
    std::ofstream out(folder.path() / "samples.raw", std::ios::binary);
    // Writes the floats as they lie in memory, four bytes each, since the digest is taken over the
    // raw samples.
    out.write(reinterpret_cast<const char*>(samples.data()), static_cast<std::streamsize>(samples.size() * 4));
  }
  const auto sum = voices::testing::run("sha1sum " + voices::testing::quoted((folder.path() / "samples.raw").string()));
  ASSERT_EQ(sum.status, 0);
  const std::string voiceKey = voiceKeyOf("abcdefghij", samples);
  // Only the first 8 hex digits go into the voice key, after the voice's id and a colon.
  EXPECT_EQ(voiceKey, "abcdefghij:" + sum.output.substr(0, 8));
  EXPECT_EQ(voiceKeyOf("builtin:m2", {}), "builtin:m2:da39a3ee");  // the digest of nothing

  const std::string text = "\uE000e=happy\uE001Caf\u00E9 at noon.";
  {
    std::ofstream out(folder.path() / "key.raw", std::ios::binary);
    // Streaming the character '\0' writes a real NUL byte, which keeps the voice key and the text
    // apart. The block closes the file before sha1sum reads it.
    out << voiceKey << '\0' << text;
  }
  const auto keySum = voices::testing::run("sha1sum " + voices::testing::quoted((folder.path() / "key.raw").string()));
  ASSERT_EQ(keySum.status, 0);
  // The key is the first 20 hex digits, with the text's markup hashed along with its words.
  EXPECT_EQ(keyOf(text, voiceKey), keySum.output.substr(0, 20));

  // Another voice, or the same voice with another clip, gives another key.
  EXPECT_NE(keyOf(text, voiceKeyOf("klmnopqrst", samples)), keyOf(text, voiceKey));
  EXPECT_NE(keyOf(text, voiceKeyOf("abcdefghij", std::vector<float>{0.5f})), keyOf(text, voiceKey));
  EXPECT_EQ(keyOf(text, voiceKey), keyOf(text, voiceKey));
}

TEST(DocumentSegments, ReadTheStoredPageWithItsMarksAndPronunciations) {
  testing::FixtureBook book;
  auto& session = *book.library.session;
  const auto& structure = book.library.structure();
  Narration narration;
  narration.narratorVoice = "narrator00";
  // Mara has a voice other than the narrator's, so her words are cut from the narration in the
  // same paragraph.
  narration.voices[book.mara] = "maravoice0";
  data::PronunciationRepository repository(session);
  const auto pronunciations = tavro::testing::awaitTask(loadPronunciations(repository));
  const auto segments =
      tavro::testing::awaitTask(documentSegments(session, *structure.find(book.scenes[0]), narration, pronunciations));
  // "Run!" ends a sentence, yet its pause is 0.15, because what counts is that "she" goes on with
  // a small letter.
  EXPECT_EQ(segments, (std::vector<AudioSegment>{{"ar01", "Run!", "maravoice0", 0.15},
                                                 {"ar01", "she cried. Ay-lith was waiting.", "narrator00", 0.7},
                                                 {"ar02", "The lamps went out one by one.", "narrator00", 1.5}}));

  // A folder has no file and so no segments; without a project there is nothing to read.
  EXPECT_TRUE(
      tavro::testing::awaitTask(documentSegments(session, *structure.find(book.excluded), narration, {})).empty());
  // Copied while the session is still open, so that the exception comes from reading the page and
  // not from looking it up.
  const format::BinderNode page = *structure.find(book.scenes[0]);
  session.close();
  EXPECT_THROW(tavro::testing::awaitTask(documentSegments(session, page, narration, {})), format::StateException);
}

}  // namespace
}  // namespace tavro::audio
