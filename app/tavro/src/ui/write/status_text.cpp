#include "tavro/ui/write/status_text.hpp"

namespace tavro::ui::write {

std::string groupedNumber(std::int64_t number) {
  const std::string digits = std::to_string(number < 0 ? -number : number);
  std::string grouped = number < 0 ? "-" : "";
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return grouped;
}

std::string countText(const bloc::EditorState& state) {
  if (state.isScript) {
    return state.scriptPages > 1 ? "About " + std::to_string(state.scriptPages) + " pages" : "About a page";
  }
  if (!state.sessionTarget) {
    return groupedNumber(state.wordCount) + (state.wordCount == 1 ? " word" : " words");
  }
  return groupedNumber(state.wordsToday) + " of " + groupedNumber(*state.sessionTarget) + " words today";
}

std::string recoveryQuestion(std::size_t words) {
  return "Recover " + std::to_string(words) + " unsaved " + (words == 1 ? "word" : "words") + " from the last session?";
}

}  // namespace tavro::ui::write
