#pragma once

#include "tavro_scriv/package.hpp"
#include "tavro_scriv/preflight.hpp"
#include "tavro_scriv_import/fresh_folder_backend.hpp"
#include "tavro_scriv_import/import_cancelled.hpp"
#include "tavro_scriv_import/report.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

// Turns an opened Scrivener package into a new project in an empty folder.
// The project is built and checked in memory first, then copied file by
// file with a read-back; the package itself is only read.
namespace tavro::scriv {

class ScrivImportException : public std::runtime_error {
 public:
  ScrivImportException() : std::runtime_error("The destination already holds a project; nothing was imported.") {}
};

struct ScrivImportResult {
  std::string firstDocumentId;  // where writing resumes
  ScrivImportReport report;
};

struct ScrivImportRequest {
  std::string packageName;
  std::string sourcePath;  // the folder path, or the zip file's name
  std::string title;
  PreflightReport preflight;
  std::function<void(std::int64_t done, std::int64_t total)> progress;
  // Checked before each binder item and each copied file.
  platform::CancellationToken cancel;
};

class ScrivImporter {
 public:
  // Throws ScrivImportException when the destination holds a project,
  // WriteVerificationException when a file does not read back, and
  // ScrivImportCancelled once the request's token is cancelled; never
  // deletes what it wrote (the caller removes the folder).
  static platform::Task<ScrivImportResult> importPackage(std::shared_ptr<const ScrivPackage> package,
                                                         std::shared_ptr<FreshFolderBackend> destination,
                                                         ScrivImportRequest request);
};

// The new project's title: the .scrivx file's name at the top of the
// package, else the fallback.
std::string scrivProjectTitle(const ScrivPackage& package, const std::string& fallback);

}  // namespace tavro::scriv
