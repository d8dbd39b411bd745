#pragma once

#include <tavro_export/model.hpp>

#include <string_view>

// A document file of a Tavro project, copied out of it and imported as
// Markdown or as Fountain: read as the project reads it, so that its
// paragraphs' id comments and notes are no text and its scene breaks and
// headings stay what they were.
namespace tavro::data {

// Whether the file is such a document: its first paragraph ends in the id
// comment the project writes.
bool isOwnMarkdown(std::string_view utf8);
// Its paragraphs as one document titled fallbackTitle, handed to builder.
void readOwnMarkdown(std::string_view utf8, std::u16string_view fallbackTitle, exporting::ImportBuilder& builder);

// The same for a script's document: every line of its first block ends in
// the id note the project writes.
bool isOwnFountain(std::string_view utf8);
void readOwnFountain(std::string_view utf8, std::u16string_view fallbackTitle, exporting::ImportBuilder& builder);

}  // namespace tavro::data
