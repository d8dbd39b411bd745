#pragma once

#include <string>
#include <vector>

// Guessing who speaks a quotation from the dialogue tag next to it.
namespace tavro::editor {

struct SpeakerGuess {
  int start = 0;
  int end = 0;  // exclusive; the quote marks belong to the range
  std::u16string name;
  bool operator==(const SpeakerGuess&) const = default;
};

// For each quotation of the paragraph, the first of the names that a tag
// such as ", said Anna" or "Anna asked:" names, within 40 code units.
std::vector<SpeakerGuess> guessSpeakers(const std::u16string& text, const std::vector<std::u16string>& names);

// Capitalised names that speak in the text but are not among the known
// names, in the order first met.
std::vector<std::u16string> unknownSpeakers(const std::u16string& text, const std::vector<std::u16string>& names);

}  // namespace tavro::editor
