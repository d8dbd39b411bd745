/*
 * Holds samples with their rate, the engine error types and a cancel flag. Copies of a VoiceCancel
 * share one flag, whose address can also be handed out as an integer.
 */
#include "tavro_voices/voice_audio.hpp"

#include "tavro_voices/wav_file.hpp"

#include <atomic>
#include <cstdlib>
#include <new>

namespace tavro::voices {

VoiceAudio::VoiceAudio(std::vector<float> samples, int sampleRate)
    : samples_(std::move(samples)), sampleRate_(sampleRate) {
  // Keeps the division in duration valid.
  if (sampleRate <= 0) throw std::invalid_argument("A sample rate must be above zero.");
}

// In microseconds, rounded down: 12000 samples at 24000 Hz give 500000.
std::int64_t VoiceAudio::duration() const {
  return static_cast<std::int64_t>(samples_.size()) * 1'000'000 / sampleRate_;
}

std::vector<std::uint8_t> VoiceAudio::toWav() const { return encodeWav16(samples_, sampleRate_); }

VoiceEngineException::VoiceEngineException(const std::string& message)
    : std::runtime_error(message), message_(message) {}

std::string VoiceEngineException::toString() const { return "VoiceEngineException: " + message_; }

const VoiceEngineCancelled& voiceEngineCancelled() {
  static const VoiceEngineCancelled instance;
  return instance;
}

VoiceCancel::VoiceCancel() {
  // calloc zeroes the flag, which means not cancelled; the last owner frees it.
  auto* flag = static_cast<std::int32_t*>(std::calloc(1, sizeof(std::int32_t)));
  if (!flag) throw std::bad_alloc();
  flag_ = std::shared_ptr<std::int32_t>(flag, [](std::int32_t* p) { std::free(p); });
}

// Relaxed order is enough for the flag itself, but it publishes no other data.
void VoiceCancel::cancel() { std::atomic_ref<std::int32_t>(*flag_).store(1, std::memory_order_relaxed); }

bool VoiceCancel::isCancelled() const {
  return std::atomic_ref<std::int32_t>(*flag_).load(std::memory_order_relaxed) != 0;
}

// The number does not keep the flag alive; some VoiceCancel sharing it must outlast its use.
std::int64_t VoiceCancel::address() const {
  return static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(flag_.get()));
}

}  // namespace tavro::voices
