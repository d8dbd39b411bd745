#pragma once

#include <string>
#include <vector>

// What the script bar shows for the caret's paragraph: its element's label
// and the character cues that complete what is typed there.
namespace tavro::bloc {

// Act headings are the editor's "header1" paragraphs; "heading1" is read
// the same way. Any element without a label of its own reads "Action".
std::string scriptElementLabel(const std::string& element);

// The elements the picker offers, in its order, with their labels.
struct ScriptElementChoice {
  std::string element;
  std::string label;
};
const std::vector<ScriptElementChoice>& pickableScriptElements();

// Up to two character names, in capitals and codex order, that begin with
// the cue typed so far and are not it already.
std::vector<std::string> cueSuggestions(const std::vector<std::string>& characterNames, const std::string& caretText);

}  // namespace tavro::bloc
