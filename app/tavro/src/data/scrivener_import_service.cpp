/*
 * Brings a Scrivener project into the app as a new project of its own. A picked folder or the
 * bytes of a zip first become a ScrivSource, check opens that source, and importAsNewProject takes
 * the source together with the result of the check. It writes into a newly made folder and
 * registers it only once the import is through.
 */
#include "tavro/data/scrivener_import_service.hpp"

#include <tavro_scriv/picked_folder.hpp>
#include <tavro_scriv/storage.hpp>
#include <tavro_scriv_import/importer.hpp>
#include <tavro_scriv_import/zip_storage.hpp>

#include <filesystem>

// Every Task is bound to a named local before co_await: g++ 12 mishandles
// temporaries that live across a suspension.
namespace tavro::data {

namespace fs = std::filesystem;

ScrivenerImportService::ScrivenerImportService(ProjectRepository& projects, NewProjectFolder newFolder)
    : projects_(projects), newFolder_(std::move(newFolder)) {
  // The fallback holds a reference to the repository, which therefore has to outlive this service.
  if (!newFolder_) newFolder_ = [&projects](std::string title) { return projects.newProjectFolder(std::move(title)); };
}

Task<ScrivSource> ScrivenerImportService::fromFolder(std::string folder) {
  Task<fs::path> finding = scriv::findPackageFolder(folder, reader_);
  fs::path package;
  // Only a failed pick is turned into a ScrivImportFailure, with its message kept; other
  // exceptions reach the caller unchanged.
  try {
    package = co_await finding;
  } catch (const scriv::ScrivPickException& failure) {
    throw ScrivImportFailure(failure.what());
  }
  co_return ScrivSource{std::make_shared<scriv::LocalScrivStorage>(package, reader_), package.filename().string(),
                        package.string()};
}

Task<ScrivSource> ScrivenerImportService::fromZip(std::string zipName, std::vector<std::uint8_t> zipBytes) {
  Task<std::shared_ptr<scriv::ZipScrivStorage>> opening =
      scriv::ZipScrivStorage::open(std::move(zipBytes), zipName, {}, reader_);
  std::shared_ptr<scriv::ZipScrivStorage> storage;
  try {
    storage = co_await opening;
  } catch (const scriv::ScrivZipException& failure) {
    throw ScrivImportFailure(failure.what());
  }
  // The name is read before the return, because a braced list is evaluated from left to right:
  // storage would already be moved from, and null, when asked for its name there.
  std::string packageName = storage->name();
  co_return ScrivSource{std::move(storage), std::move(packageName), std::move(zipName)};
}

Task<scriv::ScrivOpenResult> ScrivenerImportService::check(ScrivSource source) {
  Task<scriv::ScrivOpenResult> opening =
      scriv::ScrivPackage::open(source.storage, source.packageName, scriv::importPreflight());
  co_return co_await opening;
}

// Until the folder is registered, a failure removes it and is rethrown, except for a
// ScrivImportException, which leaves it alone. After registration nothing is rolled back: an error
// while saving the resume point or marking the change leaves the project in place.
Task<ScrivImported> ScrivenerImportService::importAsNewProject(ScrivSource source, scriv::ScrivOpenResult opened,
                                                               Progress progress, platform::CancellationToken cancel) {
  if (!opened.package) throw ScrivImportFailure("This Scrivener project can’t be read, so nothing was imported.");
  const std::string title = scriv::scrivProjectTitle(*opened.package, source.packageName);
  Task<std::string> making = newFolder_(title);
  const std::string folder = co_await making;

  // The exception is carried out of the handlers, so that one clean-up below serves each failure
  // that deletes the folder.
  std::exception_ptr failure;
  std::string firstDocumentId;
  std::optional<scriv::ScrivImportReport> report;
  std::optional<ProjectSummary> registered;
  try {
    scriv::ScrivImportRequest request{source.packageName, source.sourcePath,   title,
                                      opened.report,      std::move(progress), cancel};
    Task<scriv::ScrivImportResult> importing = scriv::ScrivImporter::importPackage(
        opened.package, std::make_shared<scriv::FreshFolderBackend>(folder), std::move(request));
    scriv::ScrivImportResult result = co_await importing;
    firstDocumentId = std::move(result.firstDocumentId);
    report = std::move(result.report);
    // Comes last in the try block, so without a failure both report and registered hold a value,
    // and the dereferences further down rely on it.
    Task<ProjectSummary> registering = projects_.registerFolder(folder);
    registered = co_await registering;
  } catch (const scriv::ScrivImportException&) {
    throw;  // the folder held a project before: it is not the import's to delete
  } catch (const scriv::ScrivImportTooLarge& tooLarge) {
    failure = std::make_exception_ptr(ScrivImportFailure(tooLarge.what()));
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    // Whatever went wrong, the half-made project goes, so nothing was imported.
    std::error_code ignored;
    // With an error_code, remove_all reports a file system error there instead of throwing, so a
    // failed removal does not hide why the import failed.
    fs::remove_all(folder, ignored);
    std::rethrow_exception(failure);
  }

  // An import that names no first document saves no document to resume at, rather than an empty
  // id.
  Task<void> resuming =
      projects_.saveResume(registered->id, firstDocumentId.empty() ? std::optional<std::string>()
                                                                   : std::optional<std::string>(firstDocumentId));
  co_await resuming;
  // A whole book from outside has no backup yet, as any the author writes.
  Task<void> marking = projects_.markChanged(registered->id);
  co_await marking;
  // Read again so that the summary includes what the two calls above stored; if the row is not
  // found, the one from registration serves.
  Task<std::optional<ProjectSummary>> reading = projects_.get(registered->id);
  std::optional<ProjectSummary> summary = co_await reading;
  co_return ScrivImported{summary.value_or(*registered), std::move(*report)};
}

}  // namespace tavro::data
