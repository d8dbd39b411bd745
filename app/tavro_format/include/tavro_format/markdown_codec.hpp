#pragma once

#include "tavro_format/document_text.hpp"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Prose documents as small, line-oriented Markdown: one paragraph per block,
// blocks separated by a blank line, each ending in " <!-- p:<id> -->".
namespace tavro::format::markdown {

std::string encode(const DocumentText& document);
// One paragraph's block, as encode writes it.
std::string encodeBlock(const Paragraph& paragraph);
// Never fails; paragraphs without a usable id get new ones.
DocumentText decode(std::string_view text);
// decode a paragraph at a time, each handed to take as it is read and none
// kept; the count of paragraphs that got a new id (none in a file that
// reads the same each time).
std::size_t decodeEach(std::string_view text, const std::function<void(Paragraph&&)>& take);
// One line of inline Markdown to normalised runs.
std::vector<Run> parseInline(std::u16string_view text);

}  // namespace tavro::format::markdown
