#pragma once

#include <cstdlib>
#include <variant>
#include <vector>

#include "tavro_export/model.hpp"

// What every reader promises of its documents, whatever the input: a title,
// and no scene break at the start or the end of a document.
namespace tavro::exporting::fuzz {

inline void checkDocuments(const std::vector<ImportedDocument>& documents) {
  for (const ImportedDocument& document : documents) {
    if (document.title.empty()) std::abort();
    if (!document.blocks.empty() && (std::holds_alternative<SceneBreakBlock>(document.blocks.front()) ||
                                     std::holds_alternative<SceneBreakBlock>(document.blocks.back()))) {
      std::abort();
    }
  }
}

}  // namespace tavro::exporting::fuzz
