#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The pronouncing dictionary: one "word<TAB>phone text" entry a line. The
// text stays one string with the offsets of each entry's start and tab; a
// file in strictly ascending order of its words (UTF-16 code units) is
// searched in place, any other goes through a map where a later entry wins.
namespace tavro::tinyvoca {

class Lexicon {
 public:
  // Throws FormatException "lexicon line without a tab at OFFSET" for a
  // non-empty line without a tab, and for a text beyond 32-bit offsets.
  explicit Lexicon(std::u16string text);

  bool contains(std::u16string_view word) const;
  // The entry's phone text after its tab, without a final carriage return.
  std::optional<std::u16string_view> value(std::u16string_view word) const;
  std::size_t size() const;
  // Whether lookups search the sorted text rather than a map.
  bool searchesInPlace() const { return !byWord_; }

 private:
  int compareKey(std::size_t index, std::u16string_view word) const;
  std::u16string_view key(std::size_t index) const;
  std::u16string_view valueAt(std::size_t index) const;
  std::optional<std::size_t> find(std::u16string_view word) const;

  // On the heap so that the views into it survive moving the lexicon.
  std::unique_ptr<const std::u16string> source_;
  std::vector<std::uint32_t> lineStarts_;
  std::vector<std::uint32_t> tabPositions_;
  std::optional<std::unordered_map<std::u16string_view, std::u16string_view>> byWord_;
};

}  // namespace tavro::tinyvoca
