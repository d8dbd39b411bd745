#pragma once

#include <tavro/editor/changeset_model.hpp>

#include <optional>
#include <string>
#include <string_view>

// What a reply may hold and still be shown for review: laying out megabytes
// of text, or one word of thousands of letters, holds the main loop for
// minutes. A reply past these bounds is refused with a message instead.
namespace tavro::bloc {

inline constexpr std::size_t kMaxSuggestionCharacters = 100'000;
inline constexpr std::size_t kMaxWordCharacters = 1'000;

// Why a paragraph suggestion cannot be shown, or none when it can.
std::optional<std::string> unshowableSuggestion(std::string_view text);
// Why a change set cannot be shown: a word too long in any of the texts the
// reply wrote in it.
std::optional<std::string> unshowableChangeset(const editor::Changeset& changeset);

}  // namespace tavro::bloc
