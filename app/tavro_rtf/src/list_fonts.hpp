#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <unordered_map>

// The fonts that a document's lists set their levels' markers in: the list
// table's levels, by list id, and the overrides that paragraphs name ("\ls"),
// each of a list.
namespace tavro::rtf {

class ListFonts {
 public:
  // Levels run from 0 to 8, as Word's do.
  static constexpr std::size_t kLevels = 9;
  using LevelFonts = std::array<std::optional<std::int64_t>, kLevels>;

  void addList(std::int64_t listId, const LevelFonts& levels);
  void addOverride(std::int64_t override, std::int64_t listId);
  // The font the level of the override's list sets its marker in, when the
  // tables name one.
  std::optional<std::int64_t> fontOf(std::int64_t override, std::int64_t level) const;

 private:
  // Lists and overrides past these are none a document writes: a file
  // cannot make the tables grow without bound.
  static constexpr std::size_t kMostLists = 10'000;

  std::unordered_map<std::int64_t, LevelFonts> lists_;
  std::unordered_map<std::int64_t, std::int64_t> overrides_;
};

}  // namespace tavro::rtf
