/*
 * Flattens a narration's narrator, voices and engines into one comparable text, with the word null
 * for a missing value.
 */
#include "tavro/audio/voices/narration.hpp"

namespace tavro::audio {

namespace {

std::string orNull(const std::optional<std::string>& value) { return value.value_or("null"); }

}  // namespace

std::string Narration::stamp() const {
  // No narrator and voice v1 start the stamp as n:null|v:v1.
  std::string stamp = "n:" + orNull(narrator) + "|v:" + orNull(narratorVoice);
  for (const auto& [id, voice] : voices) stamp += "|" + id + "=" + orNull(voice);
  stamp += "|e:" + orNull(engines.defaultEngine) + "/" + orNull(engines.narratorEngine);
  for (const auto& [id, engine] : engines.characters) stamp += "|" + id + "=" + orNull(engine);
  return stamp;
}

}  // namespace tavro::audio
