#include "tavro/bloc/write/script_bar_model.hpp"

#include "../shared/trimmed_text.hpp"

#include <tavro_platform/text/text_case.hpp>
#include <tavro_platform/text/utf16.hpp>

#include <map>

namespace tavro::bloc {

namespace {

std::string upper(const std::string& text) { return platform::toUtf8(platform::toUpperCase(platform::toUtf16(text))); }

}  // namespace

std::string scriptElementLabel(const std::string& element) {
  static const std::map<std::string, std::string> labels = {
      {"sceneHeading", "Scene heading"},
      {"action", "Action"},
      {"character", "Character"},
      {"parenthetical", "Parenthetical"},
      {"dialogue", "Dialogue"},
      {"transition", "Transition"},
      {"shot", "Shot"},
      {"header1", "Act heading"},
      {"heading1", "Act heading"},
  };
  const auto found = labels.find(element);
  return found == labels.end() ? "Action" : found->second;
}

const std::vector<ScriptElementChoice>& pickableScriptElements() {
  static const std::vector<ScriptElementChoice> choices = {
      {"sceneHeading", "Scene heading"},
      {"action", "Action"},
      {"character", "Character"},
      {"parenthetical", "Parenthetical"},
      {"dialogue", "Dialogue"},
      {"transition", "Transition"},
      {"shot", "Shot"},
  };
  return choices;
}

std::vector<std::string> cueSuggestions(const std::vector<std::string>& characterNames, const std::string& caretText) {
  const std::string typed = upper(trimmedText(caretText));
  std::vector<std::string> suggestions;
  for (const auto& name : characterNames) {
    const std::string cue = upper(name);
    if (cue.rfind(typed, 0) == 0 && cue != typed) suggestions.push_back(cue);
    if (suggestions.size() == 2) break;
  }
  return suggestions;
}

}  // namespace tavro::bloc
