#pragma once

#include "tavro_platform/async/task.hpp"
#include "tavro_scriv/model.hpp"
#include "tavro_scriv/preflight.hpp"
#include "tavro_scriv/storage.hpp"

#include <memory>
#include <optional>
#include <string>

// The single entry into a Scrivener project: finds and reads its binder,
// settles its file layout, attaches every item's files and runs the
// preflight checks. Nothing is ever written to the package.
namespace tavro::scriv {

struct ScrivTemplateInfo {
  std::string title;
  std::string category;
};

class ScrivPackage;

struct ScrivOpenResult {
  PreflightReport report;
  std::shared_ptr<const ScrivPackage> package;  // null when a blocker ended the opening
};

class ScrivPackage {
 public:
  // projectName is the package's name as the author knows it; it is only
  // compared with the project a lock file names. Errors of the storage end
  // the opening with that error; every expected problem is a preflight issue.
  static platform::Task<ScrivOpenResult> open(std::shared_ptr<ScrivStorage> storage, std::string projectName,
                                              PreflightOptions options = {});

  ScrivPackage(std::shared_ptr<ScrivStorage> storage, PackageIndex index, ScrivProject project)
      : storage_(std::move(storage)), index_(std::move(index)), project_(std::move(project)) {}

  ScrivStorage& storage() const { return *storage_; }
  const PackageIndex& index() const { return index_; }
  const ScrivProject& project() const { return project_; }

  // The bytes of the item's file; absent without files or without the file.
  platform::Task<std::optional<Bytes>> contentBytes(const ScrivItem& item) const;
  platform::Task<std::optional<Bytes>> notesBytes(const ScrivItem& item) const;
  platform::Task<std::optional<Bytes>> commentsBytes(const ScrivItem& item) const;
  // The Name in Settings/scriptformat.xml; absent on any failure.
  platform::Task<std::optional<std::string>> scriptFormatName() const;
  // Title and Category in Settings/templateinfo.xml; absent on any failure.
  platform::Task<std::optional<ScrivTemplateInfo>> templateInfo() const;

 private:
  platform::Task<std::optional<Bytes>> bytesOf(std::optional<ScrivFileRef> file) const;
  platform::Task<std::optional<SpanDocument>> settingsDocument(std::string path) const;

  std::shared_ptr<ScrivStorage> storage_;
  PackageIndex index_;
  ScrivProject project_;
};

}  // namespace tavro::scriv
