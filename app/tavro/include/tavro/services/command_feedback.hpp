#pragma once

#include "tavro/services/app_settings.hpp"
#include "tavro/services/tts_service.hpp"

#include <string>
#include <string_view>

// What the author hears after a spoken command: its chip's text read back
// when spoken confirmation is on. The desktop has no click sound or haptics
// for the earcons, so they stay silent here.
namespace tavro::services {

struct CommandChip {
  enum class Kind { executed, offer, failed };
  Kind kind = Kind::executed;
  std::string text;
};

// The chip's text without its check marks, trimmed: what is read back.
std::string confirmationText(std::string_view chipText);

// Reads the chip back through voice (not awaited) when the settings ask for
// it; an offer is never read, it waits for the author's answer.
void giveFeedback(const CommandChip& chip, const AppSettings& settings, TtsService& voice);

}  // namespace tavro::services
