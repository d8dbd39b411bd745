#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

// A word-by-word comparison of two texts, for showing what an edit changes.
namespace tavro::editor {

enum class DiffOp { same, added, removed };

struct DiffSegment {
  DiffOp op = DiffOp::same;
  std::string text;  // UTF-8, never empty in a result

  bool operator==(const DiffSegment&) const = default;
};

std::string_view diffOpName(DiffOp op);
// The operation's name followed by the quoted text: same("the ").
std::string toString(const DiffSegment& segment);
void PrintTo(const DiffSegment& segment, std::ostream* out);

// Above this many cells (old middle tokens times new middle tokens) the
// middle is reported as one removal and one addition instead of being
// compared token by token.
inline constexpr std::size_t kWordDiffCellCap = 4'000'000;

// The segments that stayed, were removed and were added, in reading order.
// The same and removed texts join to oldText, the same and added texts to
// newText. The tokens are runs of white space, runs of word characters (an
// apostrophe between letters included) and each punctuation mark or symbol
// on its own, so that "lamp," to "lantern," changes only the word.
std::vector<DiffSegment> diffWords(std::string_view oldText, std::string_view newText);

}  // namespace tavro::editor
