#pragma once

#include <tavro_format/project_meta.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

// The package's .scrivx: a blank Scrivener 3 project with the binder, the
// labels, statuses, keywords and targets of the exported project put in.
namespace tavro::scriv_export {

struct BinderEntry {
  std::string uuid;
  std::string type;  // "DraftFolder", "ResearchFolder", "TrashFolder", "Folder" or "Text"
  std::string title;
  std::vector<std::unique_ptr<BinderEntry>> children;
  bool includeInCompile = true;
  bool scriptMode = false;
  std::optional<int> labelId;
  std::optional<int> statusId;
  std::vector<int> keywordIds;
  std::optional<std::string> defaultChildTemplate;
};

struct BinderFile {
  std::string identifier;  // two new UUIDs
  std::string modId;
  std::string time;  // every date of the export
  const std::vector<std::unique_ptr<BinderEntry>>* binder = nullptr;
  const format::ProjectMeta* meta = nullptr;
  std::vector<std::string> keywords;
  std::optional<std::string> templateFolder;
};

std::string writeBinderFile(const BinderFile& file);

}  // namespace tavro::scriv_export
