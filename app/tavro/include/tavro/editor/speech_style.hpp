#pragma once

#include <optional>
#include <string>
#include <string_view>

// How a passage is to be spoken: an optional emotion and an optional voice
// engine, and the marker that carries them in front of a text.
namespace tavro::editor {

enum class SpeechEmotion { happy, excited, tender, sad, afraid, angry, disgusted, surprised, whispering, shouting };

std::string_view speechEmotionName(SpeechEmotion emotion);
// The emotion of exactly that name; none for anything else.
std::optional<SpeechEmotion> speechEmotionByName(std::string_view name);

struct SpeechStyle {
  std::optional<SpeechEmotion> emotion;
  std::optional<std::string> engine;

  bool empty() const { return !emotion && !engine; }
  bool operator==(const SpeechStyle&) const = default;
};

// The text unchanged for the empty style; otherwise U+E000, "e=" emotion
// and/or "g=" engine (joined by ";"), U+E001, then the text.
std::u16string speechStyled(std::u16string_view text, const SpeechStyle& style);

}  // namespace tavro::editor
