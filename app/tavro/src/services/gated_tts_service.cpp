#include "tavro/services/gated_tts_service.hpp"

namespace tavro::services {

platform::Task<void> GatedTtsService::speak(std::string text, std::optional<double> rate) {
  gate_.begin();
  try {
    co_await voice_.speak(std::move(text), rate);
  } catch (...) {
    gate_.end();
    throw;
  }
  gate_.end();
}

}  // namespace tavro::services
