#pragma once

// The ElevenLabs voice-design service as a server on this machine answers:
// three previews of 16-bit PCM at 24 kHz per request.
#include <glib.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace tavro::audio::testing {

inline constexpr const char* kVoiceDesignPath = "/v1/text-to-voice/design";

// Three previews of one second, each a quiet tone.
inline std::string voiceDesignReply() {
  nlohmann::json previews = nlohmann::json::array();
  for (int preview = 0; preview < 3; ++preview) {
    std::string pcm;
    for (int i = 0; i < 24'000; ++i) {
      const std::int16_t sample = static_cast<std::int16_t>((i % 48 < 24 ? 300 : -300) * (preview + 1));
      pcm.push_back(static_cast<char>(sample & 0xFF));
      pcm.push_back(static_cast<char>((sample >> 8) & 0xFF));
    }
    gchar* encoded = g_base64_encode(reinterpret_cast<const guchar*>(pcm.data()), pcm.size());
    previews.push_back({{"audio_base_64", encoded}, {"media_type", "audio/pcm"}, {"generated_voice_id", "v"}});
    g_free(encoded);
  }
  return nlohmann::json{{"previews", previews}}.dump();
}

}  // namespace tavro::audio::testing
