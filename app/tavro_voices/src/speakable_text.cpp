/*
 * Reduces marked-up text to its spoken words in Unicode NFC, so a base letter plus combining
 * accent becomes one character; words GLib cannot normalise are returned as they are.
 */
#include "tavro_voices/speakable_text.hpp"

#include "tavro_voices/speech_markup.hpp"

#include <glib.h>

namespace tavro::voices {

std::string speakableWords(std::string_view text) {
  std::string words = SpeechMarkup::plain(text);
  gchar* composed = g_utf8_normalize(words.data(), static_cast<gssize>(words.size()), G_NORMALIZE_NFC);
  if (composed == nullptr) return words;
  std::string result(composed);
  g_free(composed);
  return result;
}

}  // namespace tavro::voices
