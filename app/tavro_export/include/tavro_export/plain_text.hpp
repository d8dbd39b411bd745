#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tavro_export/model.hpp"

// Plain text: paragraphs separated by blank lines under a title header.
namespace tavro::exporting {

std::u16string exportPlainText(const ExportManuscript& manuscript);

// A new document at each chapter, part or book heading line.
std::vector<ImportedDocument> importPlainText(std::u16string_view source, std::u16string_view fallbackTitle);
// The same, each document handed to sink as it is read.
void importPlainTextTo(std::u16string_view source, std::u16string_view fallbackTitle, ImportSink& sink);

}  // namespace tavro::exporting
