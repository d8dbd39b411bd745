#include "tavro/editor/speech_style.hpp"

#include <tavro_platform/text/utf16.hpp>

#include <array>

namespace tavro::editor {
namespace {

constexpr std::array<std::pair<SpeechEmotion, std::string_view>, 10> kEmotions{{
    {SpeechEmotion::happy, "happy"},
    {SpeechEmotion::excited, "excited"},
    {SpeechEmotion::tender, "tender"},
    {SpeechEmotion::sad, "sad"},
    {SpeechEmotion::afraid, "afraid"},
    {SpeechEmotion::angry, "angry"},
    {SpeechEmotion::disgusted, "disgusted"},
    {SpeechEmotion::surprised, "surprised"},
    {SpeechEmotion::whispering, "whispering"},
    {SpeechEmotion::shouting, "shouting"},
}};

}  // namespace

std::string_view speechEmotionName(SpeechEmotion emotion) {
  for (const auto& [value, name] : kEmotions) {
    if (value == emotion) return name;
  }
  return {};
}

std::optional<SpeechEmotion> speechEmotionByName(std::string_view name) {
  for (const auto& [value, known] : kEmotions) {
    if (known == name) return value;
  }
  return std::nullopt;
}

std::u16string speechStyled(std::u16string_view text, const SpeechStyle& style) {
  if (style.empty()) return std::u16string(text);
  std::string marker;
  if (style.emotion) marker += "e=" + std::string(speechEmotionName(*style.emotion));
  if (style.engine) marker += (marker.empty() ? "g=" : ";g=") + *style.engine;
  return u"\uE000" + platform::toUtf16(marker) + u"\uE001" + std::u16string(text);
}

}  // namespace tavro::editor
