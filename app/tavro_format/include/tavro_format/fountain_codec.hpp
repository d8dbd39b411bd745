#pragma once

#include "tavro_format/document_text.hpp"

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Scripts as plain Fountain: one element per line, each ending in a note
// " [[p:<id>]]" (or " [[p:<id> <kind>]]" where the kind must be stated),
// its emphasis in Fountain's "*" marks and the author's own "*", "_" and
// "\" escaped with a backslash.
namespace tavro::format::fountain {

// Blocks of lines separated by a blank line, each line a paragraph.
std::string encode(const DocumentText& document);
// Whether a paragraph of kind current goes in the block of the one before
// it: dialogue and parentheticals stay with their cue.
bool joinsPrevious(ParagraphKind previous, ParagraphKind current);
// One block's lines, as encode writes them: a paragraph and those that join it.
std::string encodeBlock(std::span<const Paragraph* const> block);
// The same after out, for a file's bytes made a block at a time.
void appendBlock(std::string& out, std::span<const Paragraph* const> block);
// Never fails; files of other tools read by the Fountain conventions.
DocumentText decode(std::string_view text);
// decode a paragraph at a time, each handed to take as it is read and none
// kept; the count of paragraphs that got a new id (none in a file that
// reads the same each time).
std::size_t decodeEach(std::string_view text, const std::function<void(Paragraph&&)>& take);
// decodeEach's paragraphs as their runs alone, which last until the next
// call: for a check that reads a long file's text back without making its
// paragraphs; the same count.
std::size_t readEachText(std::string_view text, const std::function<void(const std::vector<Run>&)>& take);
// The plain text that `decode(encode(document))` gives: the document's,
// with each parenthetical that the author bracketed without its outer
// brackets (a parenthetical is written in brackets once, and reading takes
// them off).
std::u16string readBackText(const DocumentText& document);
// The same for one paragraph.
std::u16string readBackText(const Paragraph& paragraph);

}  // namespace tavro::format::fountain
