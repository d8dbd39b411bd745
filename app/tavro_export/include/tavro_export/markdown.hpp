#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tavro_export/model.hpp"

// Markdown as the plain interchange form of a manuscript: a small front
// matter with the title and author, then one Markdown block per block.
namespace tavro::exporting {

std::u16string exportMarkdown(const ExportManuscript& manuscript);

// One document per level-1 or level-2 heading; text before the first one, and
// headings without text, take the fallback title (the file's name).
std::vector<ImportedDocument> importMarkdown(std::u16string_view source, std::u16string_view fallbackTitle);
// The same, each document handed to sink as it is read.
void importMarkdownTo(std::u16string_view source, std::u16string_view fallbackTitle, ImportSink& sink);

}  // namespace tavro::exporting
