#include "speech_engine.h"

namespace tavro::zezuz {

std::string SpeechEngine::read_sticky_error() {
  std::lock_guard lock(mutex);
  return sticky_error;
}

void SpeechEngine::stop(std::string_view message) {
  std::lock_guard lock(mutex);
  if (sticky_error.empty()) sticky_error.assign(message);
}

void* SpeechEngine::normaliser() {
  std::lock_guard lock(normalizer_mutex);
  if (!normalizer) normalizer = normaliser_api->handle_new(nullptr, 0);
  return normalizer;
}

}  // namespace tavro::zezuz
