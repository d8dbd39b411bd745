#pragma once

#include "tavro/bloc/voices/random_voice_description.hpp"

#include <tavro/services/preferences_store.hpp>
#include <tavro_platform/async/clock.hpp>
#include <tavro_platform/state/cubit.hpp>
#include <tavro_voices/voice_engine.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Takes of new voices made from a written description, three at a time, for
// one voice screen at a time. There is one for the whole application, so a
// run goes on when the author leaves the screen; takes that finish unseen
// are announced through the ready callback.
namespace tavro::bloc {

// One made voice: the fixed sentence said in a voice that fits the description.
struct VoiceTake {
  int number = 0;  // 1 for a screen's first take, counting on across runs
  std::string description;
  int seed = 0;
  std::string line;
  std::string engine;                                      // the engine kind that made it
  voices::VoiceAudio audio{std::vector<float>{}, 24'000};  // loudness-normalised

  bool operator==(const VoiceTake& other) const {
    return number == other.number && description == other.description && seed == other.seed && engine == other.engine;
  }
};

struct VoiceTakesState {
  std::optional<std::string> takesKey;  // the screen the takes belong to
  std::vector<VoiceTake> takes;         // oldest first
  std::string description;              // as typed on that screen
  int making = 0;                       // takes in the running run, 0 when idle
  int made = 0;                         // takes finished in the running run
  bool stopping = false;                // stop after the take in progress
  std::optional<std::string> error;

  bool operator==(const VoiceTakesState&) const = default;
};

struct VoiceTakesParts {
  // The studio's engine graph, none while nothing on this computer makes voices.
  std::function<std::shared_ptr<voices::VoiceEngine>()> engineGraph;
  // The background prerenderer yields from hold to release.
  std::function<void()> hold;
  std::function<void()> release;
  // The number of takes a run made while its screen was closed.
  std::function<void(int)> ready;
  services::PreferencesStore* preferences = nullptr;
  platform::Clock* clock = nullptr;
  RandomBelow random;
};

class VoiceTakesCubit : public platform::Cubit<VoiceTakesState> {
 public:
  static constexpr const char* kMadeWithKey = "voiceMadeWith";
  static constexpr const char* kTakeSecondsKey = "voiceTakeSeconds.";  // + engine kind id
  static constexpr int kTakesPerRun = 3;
  static constexpr const char* kNoEngineGraph =
      "The takes couldn\u2019t be made. (Nothing on this computer can make voices yet.)";

  // What the ready callback tells the author about takes made unseen.
  static std::string readyMessage(int count);

  explicit VoiceTakesCubit(VoiceTakesParts parts);
  ~VoiceTakesCubit() override;

  // The screen filed under this takes key opens or closes.
  void enter(const std::string& key);
  void leave(const std::string& key);
  // Whether the takes on display belong to that screen.
  bool shows(const std::string& key) const { return state().takesKey == key; }
  void describe(const std::string& key, std::string text);
  // Makes three takes of the fixed sentence for the screen of the key.
  platform::Task<void> make(std::string key, std::string description, std::string engine);
  // Stops after the take in progress.
  void stop();

  std::optional<std::string> madeWith() const;
  platform::Task<void> setMadeWith(std::string kind);
  // Whole seconds the last take with that engine took here.
  std::optional<int> secondsPerTake(const std::string& kind) const;

 private:
  VoiceTakesState freshFor(std::optional<std::string> key) const;
  void failWith(std::string message);

  VoiceTakesParts parts_;
  bool shown_ = false;
  // A run holds the prerenderer; a holder that goes mid-run releases it.
  bool holding_ = false;
  // Runs outlive neither the holder nor its closing: they look here after each wait.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace tavro::bloc
