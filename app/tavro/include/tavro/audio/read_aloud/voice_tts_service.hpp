#pragma once

#include "tavro/audio/playback/audio_out.hpp"
#include "tavro/audio/playback/voice_take.hpp"

#include <tavro/services/tts_service.hpp>
#include <tavro_platform/async/clock.hpp>
#include <tavro_voices/voice_engine.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Reading aloud with a voice engine: one take per sentence (a long first
// sentence made from nothing taken as its first clause and its rest), the
// next one made while the current one plays, waits for audio bounded, and the rest of
// the text handed to a fallback voice when the engine fails or falls behind.
namespace tavro::audio {

class VoiceTtsService : public services::TtsService {
 public:
  using EngineGetter = std::function<std::shared_ptr<voices::VoiceEngine>()>;
  using ReferenceGetter = std::function<platform::Task<std::optional<voices::VoiceReference>>()>;
  using TextDuration = std::function<platform::Duration(const std::string&)>;

  static constexpr platform::Duration kLaterWait = std::chrono::seconds(4);
  static constexpr platform::Duration kDefaultPrebuffer = std::chrono::milliseconds(800);
  static constexpr std::size_t kMaxPrepared = 4;

  struct Voice {
    // Asked afresh at every speak and prepare; none when nothing can speak.
    EngineGetter engine;
    services::TtsService* fallback = nullptr;
    // The engine's (or the output's) message when the fallback takes over.
    std::function<void(const std::string&)> onError;
    AudioOut* out = nullptr;
    ReferenceGetter reference;
    TextDuration firstWait;  // defaultFirstWait when not given
    std::function<void()> onTooSlow;
    TextDuration prebuffer;  // 800 ms when not given
  };

  VoiceTtsService(Voice voice, platform::Clock& clock);

  platform::Task<void> speak(std::string text, std::optional<double> rate) override;
  platform::Task<void> stop() override;
  void prepare(const std::string& text) override;
  platform::Stream<services::TtsProgress> progress() const override { return progress_.stream(); }

  // How long the first sentence may take to come: 1.5 s for every 2.5
  // words, at least 5 s.
  static platform::Duration defaultFirstWait(const std::string& text);

  // The texts prepared, oldest first (for the voice screens and tests).
  std::vector<std::string> preparedTexts() const;

 private:
  using TakeTask = platform::Task<std::shared_ptr<VoiceTake>>;
  // The cancel flags of the takes still being made, shared with their ends.
  struct Active {
    std::uint64_t next = 0;
    std::map<std::uint64_t, voices::VoiceCancel> flags;
    void cancelAll();
  };

  std::shared_ptr<VoiceTake> make(const std::shared_ptr<voices::VoiceEngine>& engine, const std::string& text,
                                  const voices::VoiceReference& reference);
  TakeTask takeOf(const std::string& sentence, bool onlySentence, const std::string& whole,
                  std::shared_ptr<voices::VoiceEngine> engine, voices::VoiceReference reference);
  bool isPrepared(const std::string& text) const;
  std::optional<TakeTask> removePrepared(const std::string& text);
  // False when there was no engine or reference to speak with.
  platform::Task<bool> speakWithEngine(std::u16string text, std::uint64_t generation, std::size_t& resume);
  void dropAll();

  Voice voice_;
  platform::Clock& clock_;
  platform::StreamController<services::TtsProgress> progress_;
  std::uint64_t generation_ = 0;
  double playbackRate_ = 1.0;
  std::vector<std::pair<std::string, TakeTask>> prepared_;
  std::shared_ptr<Active> active_ = std::make_shared<Active>();
  std::shared_ptr<VoiceTake> waitingOn_;
};

}  // namespace tavro::audio
