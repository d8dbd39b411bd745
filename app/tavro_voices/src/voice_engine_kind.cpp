/*
 * Keeps the fixed list of voice engines and finds an entry by its text id or its enum value.
 */
#include "tavro_voices/voice_engine_kind.hpp"

namespace tavro::voices {

const std::vector<VoiceEngineKind>& VoiceEngineKind::all() {
  // The order must follow VoiceEngineKindId, because of uses the enum value as an index; a new
  // kind needs its row at the matching place.
  static const std::vector<VoiceEngineKind> kinds{
      {VoiceEngineKindId::qwen, "qwen", "Qwen3-TTS", "Fast: for reading as you write", true, true},
      {VoiceEngineKindId::voxcpm, "voxcpm", "VoxCPM2", "30 languages; style as a description", true, true},
      {VoiceEngineKindId::ming, "ming", "Ming-3.0-tts", "The most expressive: emotions, laughs and sighs", false, true},
      {VoiceEngineKindId::zezuz, "zezuz", "ZEZUZ3-Mini", "Light: reads saved voices on most phones", false, true},
      {VoiceEngineKindId::elevenlabs, "elevenlabs", "ElevenLabs",
       "Your ElevenLabs account: new voices from a description", true, false},
      {VoiceEngineKindId::tinyvoca, "tinyvoca", "Basic voice",
       "vezu-ruvu, built in: a male and a female voice, no download", false, true},
  };
  return kinds;
}

// A missing id and an unknown one both give nullopt; the comparison is exact and case-sensitive.
// The result is a copy, whereas of returns a reference into the static list.
std::optional<VoiceEngineKind> VoiceEngineKind::byId(std::optional<std::string_view> id) {
  if (!id) return std::nullopt;
  for (const auto& kind : all()) {
    if (kind.id == *id) return kind;
  }
  return std::nullopt;
}

const VoiceEngineKind& VoiceEngineKind::of(VoiceEngineKindId kind) { return all()[static_cast<std::size_t>(kind)]; }

}  // namespace tavro::voices
