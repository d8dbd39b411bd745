#pragma once

#include "tavro_format/document_text.hpp"

#include <cstdint>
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
// The same added to the end of out.
void appendBlock(std::string& out, const Paragraph& paragraph);
// Never fails; paragraphs without a usable id get new ones.
DocumentText decode(std::string_view text);
// decode a paragraph at a time, each handed to take as it is read and none
// kept; the count of paragraphs that got a new id (none in a file that
// reads the same each time).
std::size_t decodeEach(std::string_view text, const std::function<void(Paragraph&&)>& take);
// A paragraph that decode reads as one run of plain text: the bytes
// [start, start + length) of the file, as they are, with its id.
struct PlainLine {
  std::size_t start = 0;
  std::size_t length = 0;
  // The id written after the line, or the one decode draws for a line
  // written without one.
  char idChars[12] = {};
  std::uint8_t idLength = 0;
  std::string_view id() const { return {idChars, idLength}; }
};
// Reads a file whose every paragraph is such a line, as encode writes plain
// prose or another editor writes it without ids, without decoding it:
// lines gets the paragraphs decode would give, in order. False, with lines
// left in any state, when some paragraph needs decode (marks, escapes,
// "<br>", more than one line or a "\r", white space at an end, a heading or
// scene break, a repeated or unusable id, blocks not one blank line apart)
// or the bytes are not UTF-8.
bool readPlainLines(std::string_view text, std::vector<PlainLine>& lines);
// decodeEach's paragraphs as their runs alone, which last until the next
// call: for a check that reads a long file's text back without making its
// paragraphs; the same count.
std::size_t readEachText(std::string_view text, const std::function<void(const std::vector<Run>&)>& take);

}  // namespace tavro::format::markdown
