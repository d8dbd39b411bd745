#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// The values every voice engine exchanges with its callers.
namespace tavro::voices {

// A piece of mono audio. Every engine delivers 24 000 Hz.
class VoiceAudio {
 public:
  // Throws std::invalid_argument for a sample rate of 0 or less, which would
  // make every duration a division by zero.
  VoiceAudio(std::vector<float> samples, int sampleRate);

  const std::vector<float>& samples() const { return samples_; }
  int sampleRate() const { return sampleRate_; }
  // In microseconds, truncated.
  std::int64_t duration() const;
  // A 16-bit PCM WAV file of the samples.
  std::vector<std::uint8_t> toWav() const;

 private:
  std::vector<float> samples_;
  int sampleRate_;
};

// The voice to speak with.
struct VoiceReference {
  std::string id;
  std::vector<float> samples;  // the recording, mono at 24 kHz; empty when none
  std::string refText;         // its transcript; "" when none
  std::optional<std::vector<float>> embedding;
  std::optional<std::string> embeddingPath;  // where a computed embedding is kept (.npy)
};

// A failure of an engine, its message meant for the author as it stands.
class VoiceEngineException : public std::runtime_error {
 public:
  explicit VoiceEngineException(const std::string& message);
  const std::string& message() const { return message_; }
  // "VoiceEngineException: " and the message.
  std::string toString() const;

 private:
  std::string message_;
};

// The one cancellation error; callers test for it before other failures.
class VoiceEngineCancelled : public VoiceEngineException {
 public:
  VoiceEngineCancelled() : VoiceEngineException("Cancelled.") {}
};

// An engine's worker process ended before it was ready; its message says
// why, in the process's own words where it gave any.
class BridgeStartFailed : public VoiceEngineException {
 public:
  using VoiceEngineException::VoiceEngineException;
};

// The shared instance every engine raises.
const VoiceEngineCancelled& voiceEngineCancelled();

// A cancel flag native code can read: one 32-bit integer from the C
// allocator, set once from 0 to 1. Copies share the flag, which is freed
// when the last copy goes, so a request that received its address keeps a
// copy until it ends.
class VoiceCancel {
 public:
  VoiceCancel();

  void cancel();
  bool isCancelled() const;
  // The flag's address as a number, for workers and native libraries.
  std::int64_t address() const;

 private:
  std::shared_ptr<std::int32_t> flag_;
};

}  // namespace tavro::voices
