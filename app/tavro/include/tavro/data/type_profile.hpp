#pragma once

#include <tavro_format/project_meta.hpp>

#include <string>
#include <utility>
#include <vector>

// The words a project type uses for its binder and its codex: new folders
// take the last folder word, new documents the document word.
namespace tavro::data {

struct CodexSection {
  std::string kind;     // "character", "place", "source", "topic"
  std::string heading;  // as the plan screens show it: "Characters", "Locations", ...
  bool operator==(const CodexSection&) const = default;
};

struct TypeProfile {
  std::vector<std::string> folderWords;
  std::string documentWord;
  std::vector<CodexSection> codexSections;

  const std::string& newFolderWord() const { return folderWords.back(); }

  static const TypeProfile& of(format::ProjectType type);
  bool operator==(const TypeProfile&) const = default;
};

}  // namespace tavro::data
