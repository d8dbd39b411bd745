/*
 * Sets up a voice screen whose surroundings the test controls and can look into. screenFor()
 * builds a VoiceScreenCubit linked to the real speakers and libraries and to a ScriptedStudio,
 * whose answers come from plain fields. The engines and the sound output note what they are given,
 * and can be held or made to fail. The links count holds, releases and changes, so a test can
 * check that they balance. The destructor closes the screens before anything they are linked to
 * goes away.
 */
#pragma once

#include <tavro/audio/voices/speaker_voices.hpp>
#include <tavro/audio/voices/voice_libraries.hpp>
#include <tavro/bloc/voices/voice_screen_cubit.hpp>
#include <tavro/data/plan_repository.hpp>

#include "../generated_project.hpp"
#include "voice_design_doubles.hpp"

#include <tavro_platform/testing/temp_folder.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

// The voice screen over real speaker voices and voice libraries in a
// generated project, with the engines, the sound output and the catalogue
// played by the test.
namespace tavro::bloc::testing {

struct HeardCall {
  std::string text;
  std::string reference;
};

// Waits until the test completes the hold, when one is set.
inline platform::Task<void> heldBy(std::optional<platform::Completer<void>> hold) {
  // The hold comes in by value, so the wait keeps its own copy even if the test resets the field
  // in the meantime.
  if (!hold) co_return;
  platform::Task<void> waiting = hold->task();
  co_await waiting;
}

// Speaks with audio of a second, at once or once the test lets its hold
// go, or fails as told; notes each call.
class NotingVoiceEngine final : public voices::VoiceEngine {
 public:
  platform::Task<voices::VoiceAudio> speak(std::string text, voices::VoiceReference reference, int, std::string,
                                           std::optional<voices::VoiceCancel>) override {
    // Noted before the wait, so a test can look at a call that is still held; failed calls are
    // counted too.
    calls.push_back({std::move(text), reference.id});
    platform::Task<void> waiting = heldBy(hold);
    co_await waiting;
    // Read after the wait, so a test can decide on the failure while the call is held. The failure
    // stays set for later calls until the test clears it.
    if (failure) std::rethrow_exception(failure);
    co_return quietSpeech(1.0);
  }
  platform::Task<voices::VoiceAudio> design(std::string, int, std::string, std::string) override {
    throw voices::VoiceEngineException("This engine makes no voices.");
  }
  platform::Task<void> releaseDesign() override { co_return; }
  platform::Task<void> close() override { co_return; }

  std::vector<HeardCall> calls;
  std::exception_ptr failure;
  std::optional<platform::Completer<void>> hold;
};

// Plays a sound at once, or once the test lets its hold go.
class NotingAudioOut final : public audio::AudioOut {
 public:
  platform::Task<void> play(std::vector<std::uint8_t> wav) override {
    played.push_back(std::move(wav));
    platform::Task<void> waiting = heldBy(hold);
    co_await waiting;
  }
  platform::Task<void> playAudio(voices::VoiceAudio, audio::Micros, audio::PlayProgress, double) override { co_return; }
  platform::Task<void> playParts(platform::Stream<voices::VoiceAudio>, double) override { co_return; }
  // Only counts. A held play() goes on until its hold is completed, unlike in HeldAudioOut, where
  // stopping ends the clip.
  platform::Task<void> stop() override {
    ++stops;
    co_return;
  }
  std::vector<std::vector<std::uint8_t>> played;
  int stops = 0;
  std::optional<platform::Completer<void>> hold;
};

// Makes a catalogue row whose label is simply its id. Fields not set here keep their defaults.
inline audio::EngineInfo engineRow(std::string id, std::optional<voices::VoiceEngineKindId> kind,
                                   std::set<audio::EngineRole> roles, audio::EngineState state,
                                   std::optional<audio::VoicePack> pack = std::nullopt) {
  audio::EngineInfo row;
  row.id = std::move(id);
  row.label = row.id;
  row.kind = kind;
  row.roles = std::move(roles);
  row.state = state;
  row.pack = pack;
  return row;
}

// Each answer is read from the fields at the time of the call, so a test can change a field after
// the screen is built and the next question gets the new value.
class ScriptedStudio final : public VoiceScreenStudio {
 public:
  platform::Task<bool> hasElevenLabsKey() override { co_return elevenLabsKey; }
  bool zezuzReady() override { return false; }
  platform::Task<std::optional<std::vector<float>>> speakerEmbedding(voices::VoiceReference) override {
    co_return std::nullopt;
  }
  audio::AudioOut& audioOut() override { return *output; }
  std::shared_ptr<voices::VoiceEngine> builtinEngine() override { return builtin; }
  std::shared_ptr<voices::VoiceEngine> engineGraph() override { return graph; }
  bool engineGraphHere() override { return graphHere; }
  bool readsWithZezuz() override { return zezuzReads; }
  std::optional<double> liveSpeedFactor() override { return liveFactor; }
  std::optional<double> zezuzSpeedFactor() override { return zezuzFactor; }
  // The scripted rows come first, then elevenlabs and system, so tests leave those two out of
  // engines. The state of elevenlabs follows the argument and not the elevenLabsKey field: with
  // zezuz scripted and no key, the rows are zezuz, elevenlabs needing a key, and system.
  std::vector<audio::EngineInfo> catalogue(bool key) override {
    std::vector<audio::EngineInfo> rows = engines;
    rows.push_back(engineRow("elevenlabs", voices::VoiceEngineKindId::elevenlabs, {audio::EngineRole::makesVoices},
                             key ? audio::EngineState::keyAdded : audio::EngineState::needsKey));
    rows.push_back(engineRow("system", std::nullopt, {audio::EngineRole::reads}, audio::EngineState::builtIn));
    return rows;
  }
  std::optional<audio::VoicePack> speakPack() override { return speak; }
  std::optional<audio::VoicePack> designPack() override { return design; }
  std::optional<std::string> deviceReadEngine() override { return deviceRead; }
  std::optional<std::string> deviceLineEngine() override { return lineEngine; }
  // Picks the last kind, so qwen and elevenlabs give elevenlabs. The list must not be empty.
  voices::VoiceEngineKindId defaultDesignEngine(const std::vector<voices::VoiceEngineKindId>& kinds) override {
    return kinds.back();
  }

  bool elevenLabsKey = false;
  NotingAudioOut out;
  // audioOut() dereferences this, so it must point at an output that lives as long as the screens
  // do.
  audio::AudioOut* output = &out;  // another output a test plays through
  // Empty until a test sets them; an empty pointer means the studio has no such engine. The
  // concrete type lets tests read the calls.
  std::shared_ptr<NotingVoiceEngine> builtin;
  std::shared_ptr<NotingVoiceEngine> graph;
  bool graphHere = true;  // false: no pack here, so nothing but the built-in voices reads
  bool zezuzReads = false;
  std::optional<double> liveFactor;
  std::optional<double> zezuzFactor;
  std::vector<audio::EngineInfo> engines;
  std::optional<audio::VoicePack> speak;
  std::optional<audio::VoicePack> design;
  std::optional<std::string> deviceRead;
  std::optional<std::string> lineEngine;
};

class VoiceScreenFixture : public ::testing::Test {
 protected:
  VoiceScreenFixture() {
    // The project has to be there before the character can be added to its codex.
    projects.create("Voices", format::ProjectType::novel);
    anna = tavro::testing::awaitTask(plan.createCodexEntry("character", "Anna"));
    // This hook is static and shared by the whole program while the lambda points at this fixture,
    // which is why the destructor takes it away again.
    audio::BuiltinVoices::setHere([this] { return builtinsHere; });
  }
  ~VoiceScreenFixture() override {
    // Screens are closed and destroyed first, while the studio, speakers and libraries they point
    // to still exist.
    for (auto& screen : screens) tavro::testing::awaitTask(screen->close());
    screens.clear();
    audio::BuiltinVoices::setHere(nullptr);
  }

  // The reference stays good when more screens are made, since the vector holds pointers and only
  // those move. Pass false for load to watch the screen before or during its loading.
  VoiceScreenCubit& screenFor(audio::VoiceSubject subject, bool load = true) {
    screens.push_back(
        std::make_unique<VoiceScreenCubit>(VoiceScreenLinks{.hold = [this] { ++holds; },
                                                            .release = [this] { ++releases; },
                                                            .project = projects.session.get(),
                                                            .voices = &speakers,
                                                            .libraries = &libraries,
                                                            .studio = &studio,
                                                            .onChanged = [this]() -> platform::Task<void> {
                                                              ++changes;
                                                              co_return;
                                                            }},
                                           std::move(subject)));
    if (load) tavro::testing::awaitTask(screens.back()->load());
    return *screens.back();
  }
  audio::SavedVoice onShelf(const std::string& name, std::optional<std::string> readBy = std::nullopt) {
    return tavro::testing::awaitTask(
        libraries.shelf().save(name, "calm", "Hello there.", 4, quietSpeech(3.0), std::move(readBy)));
  }
  // Makes a candidate with three seconds of audio that exists only in memory; nothing is saved to
  // the shelf.
  FreshCandidate fresh(const std::string& key, const std::string& name) {
    return FreshCandidate{key, name, audio::NewSource{name, "made here", "Words.", quietSpeech(3.0), 7}};
  }

  platform::testing::TempFolder support;
  tavro::testing::GeneratedLibrary projects;
  // The plan, the libraries and the speakers all refer to the session in projects, so they are
  // declared after it.
  data::PlanRepository plan{*projects.session};
  audio::VoiceLibraries libraries{support.path(), *projects.session, platform::systemClock()};
  // Holds the app's own voice in place of a settings store: the speakers read and replace it
  // through the two lambdas below.
  audio::VoiceAssignment appVoice;
  audio::SpeakerVoices speakers{libraries, *projects.session, plan, [this] { return appVoice; },
                                [this](audio::VoiceAssignment assignment) { appVoice = std::move(assignment); }};
  ScriptedStudio studio;
  bool builtinsHere = true;
  std::string anna;
  int holds = 0;
  int releases = 0;
  int changes = 0;
  std::vector<std::unique_ptr<VoiceScreenCubit>> screens;
};

}  // namespace tavro::bloc::testing
