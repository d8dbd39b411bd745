#pragma once

#include "tavro_format/document_text.hpp"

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
// One line of inline Markdown to normalised runs.
std::vector<Run> parseInline(std::u16string_view text);

}  // namespace tavro::format::markdown
