/*
 * Checks how the basic voice is chosen, from a description or from the stored preference, and what
 * happens with and without its model files. Without them a reading passes to the system voice;
 * with them the engine speaks for real, so that test needs the models installed. Doubles for the
 * output, the system voice and the clock keep the fallback test free of sound and waiting.
 */
#include <tavro/audio/basic_voice.hpp>

#include "speech_doubles.hpp"
#include "voice_models.hpp"

#include <tavro_platform/testing/fake_clock.hpp>
#include <tavro_platform/testing/loop.hpp>
#include <tavro_platform/testing/temp_folder.hpp>

#include <tavro_tinyvoca/tiny_voca/assets.hpp>

#include <gtest/gtest.h>

namespace tavro::audio {
namespace {

TEST(BasicVoiceForDescription, CountsWholeWordsOfEachList) {
  // Matching ignores case and takes whole words, so "manly and heroic" does not count as "man" or
  // "hero". "her brother" has a word from either side and keeps the given voice, as does a text
  // with no such word. A hyphen, an apostrophe or a letter outside ASCII must not hide the word
  // after it.
  const std::vector<std::pair<std::optional<std::string>, std::string>> cases{
      {"A gruff old king with a deep bass voice", "m2"},
      {"She speaks softly", "f2"},
      {"warm and calm", "given"},
      {std::nullopt, "given"},
      {"", "given"},
      {"her brother", "given"},
      {"manly and heroic", "given"},
      {"Hero", "m2"},
      {"Anne-Marie's mother", "f2"},
      {"na\u00EFve queen", "f2"},
  };
  for (const auto& [description, expected] : cases) {
    EXPECT_EQ(BasicVoice::forDescription(description, "given"), expected) << description.value_or("(none)");
  }
}

TEST(BasicVoice, ChoosesTheStoredVoiceElseTheMaleOneAndIsNotAvailableWithoutItsModels) {
  platform::testing::TempFolder folder;
  auto prefs = platform::testing::waitUntilDone(services::PreferencesStore::open(folder.path().string()));
  EXPECT_EQ(BasicVoice(*prefs).voice(), "m2");
  platform::testing::waitUntilDone(prefs->setString("basicVoice", "x9"));
  // A stored name that is not one of the voices counts as none.
  EXPECT_EQ(BasicVoice(*prefs).voice(), "m2");
  platform::testing::waitUntilDone(prefs->setString("basicVoice", "f2"));
  // Made after the preference is stored, like the temporaries above, so the test does not depend
  // on a change reaching an existing object.
  BasicVoice basic(*prefs);
  EXPECT_EQ(basic.voice(), "f2");
  EXPECT_FALSE(basic.knownAvailable());
  EXPECT_FALSE(platform::testing::waitUntilDone(basic.available()));
  EXPECT_EQ(basic.knownAvailable(), false);

  // Without its models every reading goes to the system voice.
  platform::testing::FakeClock clock;
  testing::RecordingOut out;
  testing::RecordingVoice system;
  // The reader gets plain pointers to basic, out and system. They are declared before it and so
  // are destroyed after it.
  auto tts = basicVoiceTts({.basicVoice = &basic,
                            .savedVoice = nullptr,
                            .description = nullptr,
                            .onError = nullptr,
                            .out = &out,
                            .reads = [] { return true; },
                            .systemSpeech = &system},
                           clock);
  auto speaking = tts->speak("Hello there.", 1.2);
  platform::testing::runUntilIdle();
  // The clock is not moved forward, so the reading has to finish without waiting for time to pass.
  ASSERT_TRUE(speaking.isDone());
  // The rate of 1.2 is handed on together with the text.
  EXPECT_EQ(system.spoken, (std::vector<std::pair<std::string, std::optional<double>>>{{"Hello there.", 1.2}}));
}

TEST(BasicVoice, WithItsAssetsInTheDataFolderItsEngineReads) {
  TINYVOCA_REQUIRE_MODELS();
  platform::testing::TempFolder data;
  tinyvoca::test::installVoiceAssets(data.path());
  platform::testing::TempFolder folder;
  auto prefs = platform::testing::waitUntilDone(services::PreferencesStore::open(folder.path().string()));
  // The last argument is the folder that holds the ONNX Runtime library, not the library itself.
  BasicVoice basic(*prefs, data.path().string(), std::filesystem::path(TAVRO_ONNXRUNTIME).parent_path().string());
  EXPECT_TRUE(platform::testing::waitUntilDone(basic.available()));
  ASSERT_TRUE(basic.engine());
  auto speaking = basic.engine()->speak("Hello world.", BasicVoice::reference(BasicVoice::female), 1, "en", std::nullopt);
  // A real model computes this speech, hence the long limit. The checks below stop at the rate and
  // at there being samples, and do not compare the sound.
  const voices::VoiceAudio audio = platform::testing::waitUntilDone(speaking, std::chrono::seconds(120));
  EXPECT_EQ(audio.sampleRate(), 24000);
  EXPECT_FALSE(audio.samples().empty());

  // Without the speech model the voice is not offered.
  std::filesystem::remove(tinyvoca::TinyVocaAssets::root(data.path()) / "model" / "vezu-ruvu.ort");
  // A new object looks at the folder afresh, while the first one has already found its models
  // there.
  BasicVoice withoutModel(*prefs, data.path().string());
  EXPECT_FALSE(platform::testing::waitUntilDone(withoutModel.available()));
  // The engine is null then, so callers have to check it before use, as the assertion above does.
  EXPECT_EQ(withoutModel.engine(), nullptr);
}

}  // namespace
}  // namespace tavro::audio
