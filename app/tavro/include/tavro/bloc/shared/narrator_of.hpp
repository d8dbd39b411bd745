#pragma once

#include <tavro_format/codex_entry.hpp>
#include <tavro_format/project_meta.hpp>
#include <tavro_format/structure.hpp>

#include <optional>
#include <string>
#include <vector>

// Who narrates a document: the nearest setting on it or above it that is
// "outside" or names a character of the codex, else the project's narrator
// when that is a character. An outside narrator is none.
namespace tavro::bloc {

std::optional<std::string> narratorOf(const format::ProjectMeta& meta, const format::Structure& structure,
                                      const std::vector<format::CodexEntry>& codex,
                                      const std::optional<std::string>& docId);

}  // namespace tavro::bloc
