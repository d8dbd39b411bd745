/*
 * Builds the full set of speech services from options, as the app would, and checks what they
 * settle on. With no audio library in the given folder, playback goes through the desktop's player
 * programs and no engine is offered. With the library, the voice assets and a private sound
 * server, the basic voice reads a short text through to the sink. In both tests fitSpeech has to
 * finish before the studio is asked what it can do.
 */
#include <tavro/audio/speech_services.hpp>

#include "audio_test_support.hpp"
#include "pulse_server.h"
#include "speech_doubles.hpp"
#include "voice_models.hpp"

#include <tavro/audio/engines/basic_voice.hpp>
#include <tavro/audio/playback/process_audio_out.hpp>
#include <tavro/audio/playback/stream_audio_out.hpp>

#include <tavro_voices/stream_player.hpp>

namespace tavro::audio {
namespace {

TEST(SpeechServices, WithoutTheAudioLibraryTheDesktopPlayersPlayAndTheStudioFits) {
  platform::testing::TempFolder support;
  platform::testing::TempFolder runtime;
  // Points the runtime folder at a temporary one, because the player writes its sound files there.
  // The variable belongs to the whole process, so it is unset at the end, after the services are
  // gone.
  setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
  auto prefs = testing::await(services::PreferencesStore::open(support.path().string()));
  SpeechOptions options;
  options.supportFolder = support.path().string();
  options.preferences = prefs.get();
  // This folder is never created, so no library can be found in it.
  options.libDir = std::optional<std::string>((support.path() / "no-lib").string());
  auto speech = makeSpeechServices(std::move(options));
  ASSERT_TRUE(speech);
  EXPECT_NE(dynamic_cast<ProcessAudioOut*>(speech->audioOut.get()), nullptr);
  EXPECT_EQ(dynamic_cast<ProcessAudioOut*>(speech->audioOut.get())->nextFile().parent_path(), runtime.path() / "tavro");
  testing::await(fitSpeech(*speech));
  EXPECT_EQ(speech->basicVoice->knownAvailable(), false);
  EXPECT_EQ(speech->studio->engine(), nullptr);
  EXPECT_FALSE(speech->studio->readsAloud());
  EXPECT_EQ(speech->voicePacks->dir(), support.path() / "voices" / "models");
  speech.reset();
  unsetenv("XDG_RUNTIME_DIR");
}

TEST(SpeechServices, WithTheVoiceAssetsTheBasicVoiceReadsAScene) {
  TINYVOCA_REQUIRE_MODELS();
  // Declared before the services so that it outlives them, as the player stays connected to it.
  PulseServer server;
  const std::string problem = server.start();
  // An empty problem means that the server started.
  TAVRO_REQUIRE_TOOL(problem.empty(), "a private PulseAudio server: " + problem);
  platform::testing::TempFolder support;
  platform::testing::TempFolder data;
  tinyvoca::test::installVoiceAssets(data.path());
  auto prefs = testing::await(services::PreferencesStore::open(support.path().string()));
  SpeechOptions options;
  options.supportFolder = support.path().string();
  options.preferences = prefs.get();
  // The option takes the folder, while the build supplies the path of the library file.
  options.libDir = std::optional<std::string>(std::filesystem::path(TAVRO_ONNXRUNTIME).parent_path().string());
  options.dataFolder = data.path().string();
  auto speech = makeSpeechServices(std::move(options));
  ASSERT_TRUE(speech->streamPlayer);
  testing::await(fitSpeech(*speech));
  EXPECT_EQ(speech->basicVoice->knownAvailable(), true);
  EXPECT_TRUE(speech->studio->basicReads());

  testing::RecordingVoice system;
  std::vector<std::string> errors;
  // These are plain pointers into the services and to locals, so the reader must not speak after
  // the services are reset below.
  auto tts = basicVoiceTts({.basicVoice = speech->basicVoice.get(),
                            .savedVoice = nullptr,
                            .description = nullptr,
                            .onError = [&errors](const std::string& error) { errors.push_back(error); },
                            .out = speech->audioOut.get(),
                            .reads = [] { return true; },
                            .systemSpeech = &system},
                           platform::systemClock());
  auto reading = tts->speak("The door opened. Nobody came in. She waited by the window.", 1.0);
  // Real synthesis on a slow machine takes a while, hence the generous limit.
  platform::testing::waitUntilDone(reading, std::chrono::seconds(120));
  // The system voice is the fallback. Had it been given any text, the test would have heard the
  // wrong voice and proved nothing about the basic one.
  EXPECT_TRUE(system.spoken.empty());
  EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front());
  // The sink took the voice's samples.
  EXPECT_TRUE(
      platform::testing::waitUntil([&] { return speech->streamPlayer->position() > 0; }, std::chrono::seconds(60)));
  // The engine is closed and awaited first, so it has finished before the services that own it go.
  testing::await(speech->basicVoice->engine()->close());
  speech.reset();
}

}  // namespace
}  // namespace tavro::audio
