#pragma once

#include "file_resolver.hpp"
#include "tavro_platform/async/task.hpp"
#include "tavro_scriv/model.hpp"
#include "tavro_scriv/preflight.hpp"
#include "tavro_scriv/storage.hpp"

#include <string>

namespace tavro::scriv {

// What the checks after the binder has been read look at.
struct CheckContext {
  ScrivStorage& storage;
  const PackageIndex& index;
  const ScrivProject& project;
  const std::string& scrivxPath;
  ScrivLayout layout;
  const FileResolver& resolver;
  const std::string& projectName;
  const PreflightOptions& options;
  PreflightIssues& issues;
};

// Lock, pending mobile changes, ids, root folders, item types, search
// index, readable content, orphan folders, unknown XML and size, in order.
platform::Task<> runPackageChecks(CheckContext context);
// Scrivener's search index: staleness and documents whose files are gone.
platform::Task<> runSearchIndexChecks(CheckContext context);

// Sync services' names for conflict copies, anywhere in the file name.
bool isSyncConflictName(std::string_view name);
// What the RTF reader reads as RTF: an optional UTF-8 byte-order mark, blanks,
// then "{\rtf".
bool looksLikeRtf(const Bytes& bytes);

}  // namespace tavro::scriv
