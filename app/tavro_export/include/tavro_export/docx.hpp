#pragma once

#include <chrono>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "tavro_export/model.hpp"

// Word documents (Office Open XML) laid out as a standard manuscript.
namespace tavro::exporting {

// The bytes of the DOCX file; now stamps the core properties and the entries.
std::string exportDocx(const ExportManuscript& manuscript, std::chrono::system_clock::time_point now);

}  // namespace tavro::exporting

namespace tavro::exporting {

// Headings of levels 1 and 2 start documents; deeper headings, scene breaks,
// script paragraphs and paragraphs with emphasis become blocks. Footnotes
// and endnotes stay as " [Footnote: …]" text where they are referenced.
// Throws ImportFormatError for a file that is no DOCX, has no main part, is
// malformed or is too large.
std::vector<ImportedDocument> importDocx(std::string_view bytes, std::u16string_view fallbackTitle);
// The same, handing each document to the sink as it is read; the sink's
// checkpoint is called all through, so that it can stop a long reading.
void importDocxTo(std::string_view bytes, std::u16string_view fallbackTitle, ImportSink& sink);

}  // namespace tavro::exporting
