#pragma once

#include "tavro/bloc/voices/voice_takes_cubit.hpp"

#include <tavro/audio/voices/speaker_voices.hpp>

#include <memory>
#include <string>
#include <variant>

// The voices the voice screen can put on stage: a saved voice with its
// library, one of the two built-in voices, or a fresh voice made from a
// take or from a recording and its words.
namespace tavro::bloc {

struct SavedCandidate {
  audio::SavedVoice voice;
  std::shared_ptr<audio::VoiceLibrary> library;

  // The library's folder, "/" and the voice id.
  std::string key() const;
  bool operator==(const SavedCandidate& other) const { return key() == other.key() && voice.name == other.voice.name; }
};

struct BuiltinCandidate {
  std::string id;  // "builtin:m2" or "builtin:f2"
  bool operator==(const BuiltinCandidate&) const = default;
};

struct FreshCandidate {
  std::string key;  // "take:<number>:<seed>" or "recording:<clip>:<samples>:<hash>"
  std::string name;
  audio::NewSource source;

  // "Take <n>: <description>", named for the saved voice by voiceNameFrom.
  static FreshCandidate take(const VoiceTake& take);
  bool operator==(const FreshCandidate& other) const { return key == other.key && name == other.name; }
};

using VoiceCandidate = std::variant<SavedCandidate, BuiltinCandidate, FreshCandidate>;

std::string candidateKey(const VoiceCandidate& candidate);
std::string candidateName(const VoiceCandidate& candidate);
// The line under the candidate's name.
std::string candidateDescription(const VoiceCandidate& candidate);
// What the speaker voices make a voice from.
audio::VoiceSource sourceOf(const VoiceCandidate& candidate);

// A short voice name from a description: its first two words, the first
// letter upper-cased; "Voice" for none. «a gravelly Northern man» gives
// «A gravelly».
std::string voiceNameFrom(std::string_view text);

// A waiting time in words: «about 7 s», «about 15 s», «about a minute»,
// «about 3 minutes».
std::string aboutTime(int seconds);

}  // namespace tavro::bloc
