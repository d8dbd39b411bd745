#pragma once

#include "tavro_rtf/model.hpp"

#include <optional>
#include <string_view>

// The control words the decoder knows, by the role each plays.
namespace tavro::rtf::vocabulary {

// Document settings read before the body; they never start it.
bool isHeaderWord(std::string_view word);
// Groups opening with one of these are skipped whole.
bool isSkippedDestination(std::string_view word);
// The group that spells a list item's bullet or number, as the writer drew it.
bool isListMarker(std::string_view word);
// Starred groups read all the same, since their text is the document's: a
// list item's marker, which some writers star, and a nested table's row,
// which some writers write whole inside its properties.
bool isReadWhenStarred(std::string_view word);
// Groups that become one placeholder unit of the given kind.
std::optional<AtomKind> objectDestination(std::string_view word);
std::optional<char16_t> specialCharacter(std::string_view word);
// The character property a word sets; the view refers to static storage.
std::optional<std::string_view> characterPropertyKey(std::string_view word);
// par, sect, cell and nestcell.
bool isParagraphBreak(std::string_view word);
// Words that put something into the text: breaks, special characters and \u.
bool makesText(std::string_view word);

}  // namespace tavro::rtf::vocabulary
