/*
 * Converts a saved voice to and from its JSON entry and checks the form of its id. Reading insists
 * on id, name, transcript and createdAt as text and throws without them, while a missing or
 * mistyped optional field keeps its default.
 */
#include "tavro/audio/voices/saved_voice.hpp"

#include <nlohmann/json.hpp>

#include <cmath>
#include <stdexcept>

namespace tavro::audio {

namespace {

const std::string& requiredText(const nlohmann::json& entry, const char* key) {
  const auto found = entry.find(key);
  if (found == entry.end() || !found->is_string()) {
    throw std::invalid_argument(std::string("A saved voice has no text under \"") + key + "\".");
  }
  return found->get_ref<const std::string&>();
}

}  // namespace

// Exactly ten characters from a to z and 0 to 9; capitals fail.
bool isSavedVoiceId(std::string_view id) {
  if (id.size() != 10) return false;
  for (char c : id) {
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

SavedVoice SavedVoice::fromJson(const nlohmann::json& entry) {
  if (!entry.is_object()) throw std::invalid_argument("A saved voice is not an object.");
  SavedVoice voice;
  voice.id = requiredText(entry, "id");
  voice.name = requiredText(entry, "name");
  voice.transcript = requiredText(entry, "transcript");
  if (auto d = entry.find("description"); d != entry.end() && d->is_string()) voice.description = d->get<std::string>();
  if (auto s = entry.find("seed"); s != entry.end() && s->is_number()) {
    const double seed = s->get<double>();
    // Converting a double outside the range of long long is undefined, so 9e18, just below that
    // range's end, is the limit. 7.9 becomes 7, and 1e19 becomes 0.
    voice.seed = std::isfinite(seed) && std::fabs(seed) < 9e18 ? static_cast<long long>(std::trunc(seed)) : 0;
  }
  voice.createdAt = format::parseUtcTime(requiredText(entry, "createdAt"));
  if (auto r = entry.find("readBy"); r != entry.end() && r->is_string()) voice.readBy = r->get<std::string>();
  return voice;
}

// The engine text is the same for each voice, and fromJson does not read it back.
nlohmann::json SavedVoice::toJson() const {
  nlohmann::json entry{{"id", id},
                       {"name", name},
                       {"description", description},
                       {"transcript", transcript},
                       {"seed", seed},
                       {"engine", "qwen3-tts-12hz"},
                       {"createdAt", format::formatUtcTime(createdAt)}};
  if (readBy) entry["readBy"] = *readBy;
  return entry;
}

}  // namespace tavro::audio
