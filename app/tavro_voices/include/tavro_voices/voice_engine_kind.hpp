#pragma once

#include <optional>
#include <string_view>
#include <vector>

// The kinds of speech engine, named by the ids that routes, speech markup
// and bridges use.
namespace tavro::voices {

enum class VoiceEngineKindId { qwen, voxcpm, ming, zezuz, elevenlabs, tinyvoca };

struct VoiceEngineKind {
  VoiceEngineKindId kind;
  std::string_view id;
  std::string_view label;
  std::string_view description;
  bool designsVoices;  // makes voices from a description
  bool readsAloud;

  // In declaration order, which is also the order byId searches.
  static const std::vector<VoiceEngineKind>& all();
  static std::optional<VoiceEngineKind> byId(std::optional<std::string_view> id);
  static const VoiceEngineKind& of(VoiceEngineKindId kind);
};

}  // namespace tavro::voices
