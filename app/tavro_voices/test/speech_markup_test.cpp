/*
 * Checks the text form in which a speaking style and sound tags travel, and the requests made from
 * it for two voice models. A style is a marker at the start of the text, holding e= for the
 * emotion and g= for the engine between two special characters, while sounds are bracketed words
 * anywhere in it. The cases go from parsing and writing markers, through removing or replacing
 * tags, to the requests that combine both. The last test pins the names that the other forms are
 * built from.
 */
#include "tavro_voices/speech_markup.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace tavro::voices {
namespace {

// The markers use code points from Unicode's private use area, which have no standard meaning and
// so do not clash with ordinary written text.
const std::string open = "\uE000";
const std::string close = "\uE001";

SpeechStyle style(std::optional<SpeechEmotion> emotion, std::optional<std::string> engine) {
  SpeechStyle made;
  made.emotion = emotion;
  made.engine = std::move(engine);
  return made;
}

TEST(SpeechMarkup, ParseReadsTheLeadingMarkerOnly) {
  struct Case {
    std::string text;
    SpeechStyle style;
    std::string rest;
  };
  // A repeated key takes its last value, and an unknown emotion or key is ignored though its
  // marker is still removed. An empty g= gives an empty engine name, which differs from no engine.
  // A marker that is unclosed, or that stands after other text, is left in the text as it is.
  const std::vector<Case> cases{
      {open + "e=happy;g=zezuz" + close + "Hello", style(SpeechEmotion::happy, "zezuz"), "Hello"},
      {open + "e=happy;e=sad" + close + "x", style(SpeechEmotion::sad, std::nullopt), "x"},
      {open + "e=glum;x=1" + close + "x", style(std::nullopt, std::nullopt), "x"},
      {open + "g=" + close + "x", style(std::nullopt, ""), "x"},
      {"Hi " + open + "e=sad" + close + "there", style(std::nullopt, std::nullopt),
       "Hi " + open + "e=sad" + close + "there"},
      {open + "e=sad no close", style(std::nullopt, std::nullopt), open + "e=sad no close"},
      {"plain", style(std::nullopt, std::nullopt), "plain"},
  };
  for (const auto& c : cases) {
    const auto [style, rest] = SpeechMarkup::parse(c.text);
    EXPECT_EQ(style, c.style) << c.text;
    EXPECT_EQ(rest, c.rest) << c.text;
  }
}

TEST(SpeechMarkup, StyledRoundTripsThroughParse) {
  // An empty style adds no marker at all, so unstyled text passes through unchanged.
  EXPECT_EQ(SpeechMarkup::styled("Hello", {}), "Hello");
  const SpeechStyle style{SpeechEmotion::happy, "zezuz"};
  const std::string text = SpeechMarkup::styled("Hello", style);
  EXPECT_EQ(text, open + "e=happy;g=zezuz" + close + "Hello");
  EXPECT_EQ(SpeechMarkup::parse(text), std::make_pair(style, std::string("Hello")));
  EXPECT_EQ(SpeechMarkup::styled("a", {std::nullopt, "elevenlabs"}), open + "g=elevenlabs" + close + "a");
  EXPECT_EQ(SpeechMarkup::styleOf(SpeechMarkup::styled("a", {SpeechEmotion::shouting, std::nullopt})),
            (SpeechStyle{SpeechEmotion::shouting, std::nullopt}));
}

TEST(SpeechMarkup, PlainDropsMarkersAndTagsKeepingWordsApart) {
  // A removed tag leaves one space where two words would otherwise touch, but a removed marker
  // leaves nothing, so a and b around a marker become ab. Bracketed words outside the known list
  // stay, and the ends are trimmed.
  const std::vector<std::pair<std::string, std::string>> cases{
      {"[Laughs] Well[sigh]fine", "Well fine"},
      {open + "e=sad" + close + "[cough] " + open + "g=x" + close + " [SIGH]", ""},
      {"She laughed[laughter]and left", "She laughed and left"},
      {"a" + open + "g=x" + close + "b", "ab"},
      {"[giggle] stays", "[giggle] stays"},
      {"[laughing] stays", "[laughing] stays"},
      {"  spaced  ", "spaced"},
  };
  for (const auto& [text, plain] : cases) EXPECT_EQ(SpeechMarkup::plain(text), plain) << text;
}

TEST(SpeechMarkup, SoundsInMapsEveryTagWord) {
  using enum SpeechSound;
  // Letter case does not matter, singular and plural forms give the same sound, and repeats are
  // kept in text order.
  EXPECT_EQ(SpeechMarkup::soundsIn("[LAUGHTER] then [coughs]"), (std::vector{laugh, cough}));
  EXPECT_EQ(SpeechMarkup::soundsIn("[laugh][laughs][sigh][sighs][breath][breathes][cough][Cough][giggle]"),
            (std::vector{laugh, laugh, sigh, sigh, breath, breath, cough, cough}));
  EXPECT_TRUE(SpeechMarkup::soundsIn("none here").empty());
}

TEST(SpeechMarkup, WithSoundsReplacesEachTag) {
  const auto named = [](SpeechSound sound) { return "<" + std::string(nameOf(sound)) + ">"; };
  // The replacement gets a space before "there", where the tag touched the word, but none is
  // doubled before "Hi".
  EXPECT_EQ(SpeechMarkup::withSounds("[laugh] Hi [sigh]there", named), "<laugh> Hi <sigh> there");
  EXPECT_EQ(SpeechMarkup::withSounds(open + "e=sad" + close + "Oh [breath]", named), "Oh <breath>");
}

TEST(SpeechMarkup, BridgeRequestsFollowTheEmotionTable) {
  // The emotion decides the kind of request: none gives TTS, sad gives EMOTION with a control
  // value, and whispering gives FREEFORM with a written instruction. The sounds stay in place,
  // respelled as [Laughter] or [Sigh], and the engine name "x" does not appear in the request.
  EXPECT_EQ(mingRequest("[laugh] Hi"), (nlohmann::json{{"task", "TTS"}, {"text", "[Laughter] Hi"}}));
  EXPECT_EQ(mingRequest(SpeechMarkup::styled("Go [sigh]", {SpeechEmotion::sad, std::nullopt})),
            (nlohmann::json{{"task", "EMOTION"}, {"text", "Go [Sigh]"}, {"controls", {{"emotion", "悲伤"}}}}));
  EXPECT_EQ(
      mingRequest(SpeechMarkup::styled("Psst", {SpeechEmotion::whispering, "x"})),
      (nlohmann::json{
          {"task", "FREEFORM"}, {"text", "Psst"}, {"instruction", "Whisper, hushed, as if someone might overhear."}}));

  // Here sounds cannot stay where they stood. They join the emotion's description in the leading
  // parentheses, each named once although laughing is tagged twice.
  EXPECT_EQ(voxcpmText(SpeechMarkup::styled("[laugh] No [cough] really [laughs]", {SpeechEmotion::sad, {}})),
            "(sad, quiet, holding back tears, laughing, coughing)No really");
  EXPECT_EQ(voxcpmText("Just words"), "Just words");
}

TEST(SpeechMarkup, EnumerationsKeepTheirNamesAndOrder) {
  EXPECT_EQ(allSpeechEmotions().size(), 10u);
  // Each name must lead back to its own emotion, since markers carry the name as text. The lookup
  // is case-sensitive, so "Happy" finds nothing.
  for (SpeechEmotion emotion : allSpeechEmotions()) EXPECT_EQ(speechEmotionByName(nameOf(emotion)), emotion);
  EXPECT_EQ(speechEmotionByName(std::nullopt), std::nullopt);
  EXPECT_EQ(speechEmotionByName("Happy"), std::nullopt);
  EXPECT_EQ(toString(SpeechEmotion::disgusted), "SpeechEmotion.disgusted");
  EXPECT_EQ(labelOf(SpeechEmotion::whispering), "Whispering");
  EXPECT_EQ(tagOf(SpeechSound::breath), "[breath]");
  EXPECT_EQ(toString(SpeechSound::cough), "SpeechSound.cough");
  EXPECT_EQ((SpeechStyle{SpeechEmotion::tender, std::nullopt}).toString(), "SpeechStyle(tender, null)");
  EXPECT_EQ((SpeechStyle{std::nullopt, "zezuz"}).toString(), "SpeechStyle(null, zezuz)");
}

}  // namespace
}  // namespace tavro::voices
