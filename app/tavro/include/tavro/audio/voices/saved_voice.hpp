#pragma once

#include <tavro_format/utc_time.hpp>

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <string_view>

// A saved voice: a short clip of someone speaking with its transcript, from
// which the engines imitate that voice.
namespace tavro::audio {

struct SavedVoice {
  std::string id;  // ten of a-z and 0-9; it names the voice's files
  std::string name;
  std::string description;
  std::string transcript;
  long long seed = 0;
  format::UtcTime createdAt{};
  std::optional<std::string> readBy;  // the engine kind chosen to read it

  bool operator==(const SavedVoice&) const = default;

  // Throws format::FormatException for a createdAt that is no date-time,
  // std::invalid_argument for an entry that is no object or lacks a text.
  static SavedVoice fromJson(const nlohmann::json& entry);
  nlohmann::json toJson() const;
};

// Exactly ten of a-z and 0-9: only such ids ever become file names.
bool isSavedVoiceId(std::string_view id);

}  // namespace tavro::audio
