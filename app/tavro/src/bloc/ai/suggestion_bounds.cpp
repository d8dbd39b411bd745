#include "suggestion_bounds.hpp"

#include <nlohmann/json.hpp>

namespace tavro::bloc {
namespace {

bool startsCharacter(char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// The characters of the longest run without white space.
std::size_t longestWord(std::string_view text) {
  std::size_t longest = 0;
  std::size_t current = 0;
  for (const char c : text) {
    if (isBlank(c)) {
      current = 0;
    } else if (startsCharacter(c)) {
      longest = std::max(longest, ++current);
    }
  }
  return longest;
}

std::optional<std::string> longWord(std::string_view text) {
  if (longestWord(text) <= kMaxWordCharacters) return std::nullopt;
  return "The reply holds a word of more than 1,000 characters, too long to show. Try again?";
}

std::optional<std::string> longWordIn(const nlohmann::ordered_json& value) {
  if (value.is_string()) return longWord(value.get_ref<const std::string&>());
  if (value.is_structured()) {
    for (const auto& inner : value) {
      if (auto reason = longWordIn(inner)) return reason;
    }
  }
  return std::nullopt;
}

}  // namespace

static_assert(kMaxWordCharacters == 1'000 && kMaxSuggestionCharacters == 100'000, "the messages name the bounds");

std::optional<std::string> unshowableSuggestion(std::string_view text) {
  std::size_t characters = 0;
  for (const char c : text) characters += startsCharacter(c) ? 1 : 0;
  if (characters > kMaxSuggestionCharacters) {
    return "The suggestion is more than 100,000 characters long, too long to show. Ask for less at a time.";
  }
  return longWord(text);
}

std::optional<std::string> unshowableChangeset(const editor::Changeset& changeset) {
  return longWordIn(changeset.toJson());
}

}  // namespace tavro::bloc
