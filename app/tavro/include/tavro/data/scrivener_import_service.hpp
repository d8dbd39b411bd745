#pragma once

#include "tavro/data/project_repository.hpp"

#include <tavro_platform/async/cancellation.hpp>
#include <tavro_platform/async/worker.hpp>
#include <tavro_scriv/package.hpp>
#include <tavro_scriv_import/report.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// The application's way into a Scrivener import: what the author picked
// becomes a source, the source is checked, and a checked package becomes a
// new project in the library. The Scrivener project is only ever read.
namespace tavro::data {

// A picked Scrivener project.
struct ScrivSource {
  std::shared_ptr<scriv::ScrivStorage> storage;
  std::string packageName;  // the .scriv folder's name, or the zip storage's
  std::string sourcePath;   // the folder path, or the zip file's name
};

// A failure shown to the author as it is.
class ScrivImportFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ScrivImported {
  ProjectSummary project;
  scriv::ScrivImportReport report;
};

class ScrivenerImportService {
 public:
  // Hands out the empty folder an import fills; the repository's own by default.
  using NewProjectFolder = std::function<Task<std::string>(std::string title)>;
  using Progress = std::function<void(std::int64_t done, std::int64_t total)>;

  explicit ScrivenerImportService(ProjectRepository& projects, NewProjectFolder newFolder = {});

  // The package in a picked folder: the folder itself when it holds a
  // .scrivx file, else its one .scriv sub-folder, else the folder (whose
  // check then says what is wrong), looked for off the loop.
  Task<ScrivSource> fromFolder(std::string folder);
  // The one project inside a picked zip file, its directory read off the loop.
  Task<ScrivSource> fromZip(std::string zipName, std::vector<std::uint8_t> zipBytes);
  // Opens the package and runs its preflight.
  Task<scriv::ScrivOpenResult> check(ScrivSource source);
  // Imports into a new folder and enters the project in the library. Any
  // failure, a cancellation included, deletes the folder the import made, so
  // nothing was imported; a folder that already held a project is left alone.
  Task<ScrivImported> importAsNewProject(ScrivSource source, scriv::ScrivOpenResult opened, Progress progress,
                                         platform::CancellationToken cancel = {});

 private:
  ProjectRepository& projects_;
  NewProjectFolder newFolder_;
  // Reads picked package folders and zips, so that a large one never holds up the loop.
  std::shared_ptr<platform::Worker> reader_ = std::make_shared<platform::Worker>("scrivener-reader");
};

}  // namespace tavro::data
