#include "tavro_voices/speakable_text.hpp"

#include "tavro_voices/speech_markup.hpp"

#include <glib.h>

namespace tavro::voices {

std::string composedText(std::string_view text) {
  gchar* composed = g_utf8_normalize(text.data(), static_cast<gssize>(text.size()), G_NORMALIZE_NFC);
  if (composed == nullptr) return std::string(text);
  std::string result(composed);
  g_free(composed);
  return result;
}

std::string speakableWords(std::string_view text) { return composedText(SpeechMarkup::plain(text)); }

}  // namespace tavro::voices
