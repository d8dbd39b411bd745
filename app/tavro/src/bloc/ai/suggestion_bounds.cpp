#include "suggestion_bounds.hpp"

#include <type_traits>
#include <variant>
#include <vector>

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

// The new words of an item, which the review lays out wrapped. Its title,
// the text it replaces, paths and ids are the project's own, which a long
// scene title or paragraph fills without the reply holding a word; its
// reason, which may quote a title, is shown on one line, cut.
std::vector<std::string> writtenByTheReply(const editor::ChangesetItem& item) {
  std::vector<std::string> texts;
  std::visit(
      [&](const auto& detail) {
        using Detail = std::decay_t<decltype(detail)>;
        if constexpr (std::is_same_v<Detail, editor::TextEditItem>) {
          texts.push_back(detail.newText());
        } else if constexpr (std::is_same_v<Detail, editor::InsertParagraphsItem>) {
          texts.insert(texts.end(), detail.paragraphs.begin(), detail.paragraphs.end());
        } else if constexpr (std::is_same_v<Detail, editor::CodexEntryItem>) {
          for (const auto& text : {detail.name, detail.text}) texts.push_back(text.value_or(""));
        } else if constexpr (std::is_same_v<Detail, editor::LabelStatusItem>) {
          for (const auto& text : {detail.label, detail.status}) texts.push_back(text.value_or(""));
        } else {
          texts.push_back(detail.text);  // a codex entry's or a mind map idea's new text
        }
      },
      item.detail);
  return texts;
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
  for (const editor::ChangesetItem& item : changeset.items) {
    for (const std::string& text : writtenByTheReply(item)) {
      if (auto reason = longWord(text)) return reason;
    }
  }
  return std::nullopt;
}

}  // namespace tavro::bloc
