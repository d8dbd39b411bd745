#include "tavro/services/command_feedback.hpp"

namespace tavro::services {

namespace {

constexpr std::string_view kCheckMark = "✓";

bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

std::string confirmationText(std::string_view chipText) {
  std::string text;
  for (std::size_t at = 0; at < chipText.size();) {
    if (chipText.substr(at, kCheckMark.size()) == kCheckMark) {
      at += kCheckMark.size();
    } else {
      text += chipText[at++];
    }
  }
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && isSpace(text[begin])) ++begin;
  while (end > begin && isSpace(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

void giveFeedback(const CommandChip& chip, const AppSettings& settings, TtsService& voice) {
  if (!settings.spokenConfirmation || chip.kind == CommandChip::Kind::offer) return;
  platform::detach(voice.speak(confirmationText(chip.text), settings.playbackSpeed));
}

}  // namespace tavro::services
