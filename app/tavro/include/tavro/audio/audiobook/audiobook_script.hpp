#pragma once

#include <optional>
#include <string>
#include <vector>

// The script of an audiobook: sections (the files or chapters), each a run
// of lines to speak.
namespace tavro::audio {

struct AudiobookLine {
  std::string text;                  // what the engine is given, style marker included
  std::optional<std::string> voice;  // a voice id; none for the narrator's voice
  double pause = 0;                  // seconds of silence after the line

  bool operator==(const AudiobookLine&) const = default;
};

struct AudiobookSection {
  std::string title;
  std::vector<AudiobookLine> lines;

  bool operator==(const AudiobookSection&) const = default;
};

}  // namespace tavro::audio
