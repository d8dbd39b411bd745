#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Older Word's paragraph numbering, a "{\*\pn ...}" group in a paragraph's
// properties: its bullet or number, for files that do not spell the marker
// out in a "\pntext" group before the paragraph's text.
namespace tavro::rtf {

struct OldNumbering {
  enum class Kind : std::uint8_t { none, bullet, number };
  enum class Format : std::uint8_t { decimal, upperLetter, lowerLetter, upperRoman, lowerRoman, ordinal };

  Kind kind = Kind::none;
  int level = 0;  // 0 for a simple list, 1 to 9 for an outline's levels
  Format format = Format::decimal;
  int start = 1;
  std::u16string before;  // "\pntxtb"
  std::u16string after;   // "\pntxta"

  bool operator==(const OldNumbering&) const = default;

  // Takes one control word of the group.
  void apply(std::string_view word, std::optional<std::int64_t> parameter);
};

// The count in the format: "12", "l", "XII".
std::u16string formattedCount(int n, OldNumbering::Format format);

// Counts numbered paragraphs as they come: a paragraph numbered as the one
// before it at its level goes on from it, deeper levels start again after
// a shallower one, and a paragraph with no numbering ends every list.
class OldNumberingCounter {
 public:
  // The marker of the next paragraph numbered so, with the space that sets
  // it off from the text; empty when it draws none.
  std::u16string next(const OldNumbering& numbering);
  void unnumbered();

 private:
  static constexpr std::size_t kLevels = 10;
  std::array<std::optional<OldNumbering>, kLevels> last_;
  std::array<int, kLevels> counts_{};
};

}  // namespace tavro::rtf
