#pragma once

#include "tavro/audio/read_aloud/read_aloud_text.hpp"

#include <map>
#include <optional>
#include <string>

// Who reads a document: the narrating character (if any), the voice the
// narration is read in, the voice of every character whose lines are
// marked, and the engine of each reader.
namespace tavro::audio {

struct Narration {
  std::optional<std::string> narrator;  // codex id; none when nobody narrates
  std::optional<std::string> narratorVoice;
  // Codex id to voice; none where the narrator's voice reads its lines.
  std::map<std::string, std::optional<std::string>> voices;
  ReadingEngines engines;

  // A fingerprint of all of the above: when it changes, segments are made anew.
  std::string stamp() const;
  bool operator==(const Narration&) const = default;
};

}  // namespace tavro::audio
