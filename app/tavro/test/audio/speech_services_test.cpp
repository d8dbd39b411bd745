#include <tavro/audio/speech_services.hpp>

#include "audio_test_support.hpp"

#include <tavro/audio/process_audio_out.hpp>

namespace tavro::audio {
namespace {

TEST(SpeechServices, WithoutTheAudioLibraryTheDesktopPlayersPlayAndTheStudioFits) {
  platform::testing::TempFolder support;
  platform::testing::TempFolder runtime;
  setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
  auto prefs = testing::await(services::PreferencesStore::open(support.path().string()));
  SpeechOptions options;
  options.supportFolder = support.path().string();
  options.preferences = prefs.get();
  options.libDir = std::optional<std::string>((support.path() / "no-lib").string());
  auto speech = makeSpeechServices(std::move(options));
  ASSERT_TRUE(speech);
  EXPECT_NE(dynamic_cast<ProcessAudioOut*>(speech->audioOut.get()), nullptr);
  EXPECT_EQ(dynamic_cast<ProcessAudioOut*>(speech->audioOut.get())->nextFile().parent_path(),
            runtime.path() / "tavro");
  testing::await(fitSpeech(*speech));
  EXPECT_EQ(speech->basicVoice->knownAvailable(), false);
  EXPECT_EQ(speech->studio->engine(), nullptr);
  EXPECT_FALSE(speech->studio->readsAloud());
  EXPECT_EQ(speech->voicePacks->dir(), support.path() / "voices" / "models");
  speech.reset();
  unsetenv("XDG_RUNTIME_DIR");
}

}  // namespace
}  // namespace tavro::audio
