#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// What the Markdown and Fountain codecs share: blocks, ids and white space.
namespace tavro::format::codec {

// The UTF-16 text of a file, with every "\r\n" made "\n"; throws
// FormatException when it is not UTF-8.
std::u16string fileText(std::string_view utf8);
// The text cut at every blank line ("\n", white space, "\n").
std::vector<std::u16string_view> splitBlocks(std::u16string_view text);
// The blocks of a file, as the codecs write them: a blank line between
// blocks and a line break at the end; nothing for no blocks.
std::string joinBlocks(const std::vector<std::string_view>& blocks);
// White space of the block separators and of run edges (no U+0085).
bool isPatternSpace(char16_t c);
// 4 to 12 characters of 0-9 and a-z.
bool isAcceptedId(std::u16string_view id);

// Hands out paragraph ids while decoding: a usable id the first time it is
// seen, a new one otherwise.
class IdAssigner {
 public:
  std::string assign(std::optional<std::u16string_view> id);

 private:
  std::set<std::string> taken_;
};

}  // namespace tavro::format::codec
