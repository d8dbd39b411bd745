#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tavro_export/model.hpp"

// Fountain, the plain-text screenplay form, with a title page.
namespace tavro::exporting {

std::u16string exportFountain(const ExportManuscript& manuscript);

// Sections and scene headings start documents; every element becomes a
// script block.
std::vector<ImportedDocument> importFountain(std::u16string_view source, std::u16string_view fallbackTitle);
// The same, each document handed to sink as it is read.
void importFountainTo(std::u16string_view source, std::u16string_view fallbackTitle, ImportSink& sink);

}  // namespace tavro::exporting
