#pragma once

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Speech markup travels inside the text handed to a voice: a style marker
// (U+E000, items such as "e=happy;g=zezuz", U+E001) at the very start and
// sound tags such as "[laugh]" anywhere, so every layer can pass it on as a
// plain string.
namespace tavro::voices {

enum class SpeechEmotion { happy, excited, tender, sad, afraid, angry, disgusted, surprised, whispering, shouting };

// Every emotion, in order.
const std::vector<SpeechEmotion>& allSpeechEmotions();
std::string_view nameOf(SpeechEmotion emotion);
std::string_view labelOf(SpeechEmotion emotion);
// "SpeechEmotion." and the name.
std::string toString(SpeechEmotion emotion);
// The emotion with that name; none for none or an unknown name.
std::optional<SpeechEmotion> speechEmotionByName(std::optional<std::string_view> name);

enum class SpeechSound { laugh, sigh, breath, cough };

std::string_view nameOf(SpeechSound sound);
// The tag the editor inserts, such as "[laugh]".
std::string_view tagOf(SpeechSound sound);
std::string_view labelOf(SpeechSound sound);
std::string toString(SpeechSound sound);

// How a text wants to be spoken.
struct SpeechStyle {
  std::optional<SpeechEmotion> emotion;
  std::optional<std::string> engine;

  bool isEmpty() const { return !emotion && !engine; }
  bool operator==(const SpeechStyle&) const = default;
  // "SpeechStyle(" emotion name or "null", ", ", engine or "null", ")".
  std::string toString() const;
};

struct SpeechMarkup {
  // The leading marker's style and the text after it; the empty style and
  // the whole text when the text does not open with a marker.
  static std::pair<SpeechStyle, std::string> parse(std::string_view text);
  static SpeechStyle styleOf(std::string_view text);
  // The text with a marker for the style in front (none for the empty style).
  static std::string styled(std::string_view text, const SpeechStyle& style);
  // The text without markers and sound tags, trimmed. A tag and the white
  // space around it become one space, so the words beside it stay apart.
  static std::string plain(std::string_view text);
  // One sound per tag, in text order.
  static std::vector<SpeechSound> soundsIn(std::string_view text);
  // Markers removed and each tag replaced by soundText(sound), trimmed.
  static std::string withSounds(std::string_view text, const std::function<std::string(SpeechSound)>& soundText);
};

// The request the Ming bridge engine takes for a text: an emotion task, a
// free-form instruction or plain speech.
nlohmann::json mingRequest(std::string_view text);
// The text for the VoxCPM bridge engine: descriptors of the emotion and the
// sounds in parentheses, then the words.
std::string voxcpmText(std::string_view text);

}  // namespace tavro::voices
