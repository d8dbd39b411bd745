#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

// The two built-in voices, in their fixed order: the worker names a voice
// by its place, the model by its voice number.
namespace tavro::tinyvoca {

struct TinyVocaVoice {
  std::string_view id;
  int index;
  std::int64_t modelNumber;

  static const TinyVocaVoice f2;
  static const TinyVocaVoice m2;
  static const std::array<TinyVocaVoice, 2>& all();
  static std::optional<TinyVocaVoice> byId(std::string_view id);
};

inline constexpr TinyVocaVoice TinyVocaVoice::f2{"f2", 0, 0};
inline constexpr TinyVocaVoice TinyVocaVoice::m2{"m2", 1, 1};

inline const std::array<TinyVocaVoice, 2>& TinyVocaVoice::all() {
  static constexpr std::array<TinyVocaVoice, 2> voices{f2, m2};
  return voices;
}

inline std::optional<TinyVocaVoice> TinyVocaVoice::byId(std::string_view id) {
  for (const TinyVocaVoice& voice : all()) {
    if (voice.id == id) return voice;
  }
  return std::nullopt;
}

}  // namespace tavro::tinyvoca
