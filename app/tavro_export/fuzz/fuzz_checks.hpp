#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <variant>
#include <vector>

#include "tavro_export/model.hpp"
#include "tavro_platform/text/utf16.hpp"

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

// Reads the text with the reader and checks its documents; a refusal with a
// format error (a file past the readers' bounds) is an answer too.
template <typename Reader>
void checkTextReader(const std::uint8_t* data, std::size_t size, Reader read) {
  const std::u16string text = platform::toUtf16(std::string_view(reinterpret_cast<const char*>(data), size));
  try {
    checkDocuments(read(text, u"fuzz"));
  } catch (const ImportFormatError&) {
  }
}

}  // namespace tavro::exporting::fuzz
