/*
 * Works out which character narrates a document: the structure's setting for the document comes
 * first, and the project's narrator is the fallback. An id counts only while the codex has an
 * entry of kind "character" with it, so a leftover id names nobody.
 */
#include "tavro/bloc/shared/narrator_of.hpp"

#include <algorithm>

namespace tavro::bloc {

std::optional<std::string> narratorOf(const format::ProjectMeta& meta, const format::Structure& structure,
                                      const std::vector<format::CodexEntry>& codex,
                                      const std::optional<std::string>& docId) {
  const auto isCharacter = [&codex](const std::string& id) {
    return std::any_of(codex.begin(), codex.end(),
                       [&id](const format::CodexEntry& entry) { return entry.kind == "character" && entry.id == id; });
  };
  if (docId) {
    const auto set = structure.narratedBy(
        *docId, [&](const std::string& value) { return value == "outside" || isCharacter(value); });
    // An explicit "outside" ends the search with no narrator. Without this case such a document
    // would take the project's narrator.
    if (set) return *set == "outside" ? std::nullopt : set;
  }
  if (meta.narratedBy && isCharacter(*meta.narratedBy)) return meta.narratedBy;
  return std::nullopt;
}

}  // namespace tavro::bloc
