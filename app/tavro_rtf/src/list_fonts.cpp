/*
 * Finds a marker's font in two lookups, from override to list id and from there to the list's
 * levels, so overrides and lists may be added in either order.
 */
#include "list_fonts.hpp"

namespace tavro::rtf {

void ListFonts::addList(std::int64_t listId, const LevelFonts& levels) {
  // The first entry for an id stays; a repeated one changes nothing.
  if (lists_.size() < kMostLists) lists_.try_emplace(listId, levels);
}

void ListFonts::addOverride(std::int64_t override, std::int64_t listId) {
  if (overrides_.size() < kMostLists) overrides_.try_emplace(override, listId);
}

std::optional<std::int64_t> ListFonts::fontOf(std::int64_t override, std::int64_t level) const {
  if (level < 0 || level >= static_cast<std::int64_t>(kLevels)) return std::nullopt;
  const auto list = overrides_.find(override);
  if (list == overrides_.end()) return std::nullopt;
  const auto levels = lists_.find(list->second);
  if (levels == lists_.end()) return std::nullopt;
  return levels->second[static_cast<std::size_t>(level)];
}

}  // namespace tavro::rtf
