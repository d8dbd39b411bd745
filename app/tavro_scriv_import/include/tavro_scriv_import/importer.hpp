#pragma once

#include "tavro_scriv/package.hpp"
#include "tavro_scriv/preflight.hpp"
#include "tavro_scriv_import/fresh_folder_backend.hpp"
#include "tavro_scriv_import/import_cancelled.hpp"
#include "tavro_scriv_import/report.hpp"

#include <tavro_export/model.hpp>
#include <tavro_platform/text/paragraph_length.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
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

// A project that would make more documents, or more paragraphs in one
// document or in all, than an import makes; the message says which, and
// nothing is imported.
class ScrivImportTooLarge : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ScrivImportResult {
  std::string firstDocumentId;  // where writing resumes
  ScrivImportReport report;
};

// The most one import makes: documents, paragraphs of one document and of
// all, characters of one paragraph and of all it writes (texts and notes,
// and every title, synopsis, keyword, label and value of the binder), as a
// file's import does.
struct ScrivImportBounds {
  std::size_t documents = exporting::kMaxImportedDocuments;
  std::size_t documentParagraphs = exporting::kMaxImportedDocumentParagraphs;
  std::size_t paragraphs = exporting::kMaxImportedParagraphs;
  std::size_t paragraphLength = platform::kMaxParagraphLength;
  std::size_t characters = exporting::kMaxImportedCharacters;
  // Characters of each text a binder item carries beside its documents: a
  // title, a synopsis, a keyword, a value of its metadata.
  std::size_t textLength = platform::kMaxParagraphLength;
  // Levels of the binder, its top folders the first: a project's structure
  // file reads back 127 levels, and an import may set a folder a level
  // further down than it was.
  std::size_t depth = 100;
};

// Why a binder is past the bounds of an import, in the author's words: more
// documents than it makes, or folders nested deeper; none when it is not.
std::optional<std::string> binderBeyondBounds(const ScrivProject& project, const ScrivImportBounds& bounds = {});

// The opening of a package to import: its binder, once read, is refused past
// the bounds before the package's other files are read.
PreflightOptions importPreflight(ScrivImportBounds bounds = {});

struct ScrivImportRequest {
  std::string packageName;
  std::string sourcePath;  // the folder path, or the zip file's name
  std::string title;
  PreflightReport preflight;
  std::function<void(std::int64_t done, std::int64_t total)> progress;
  // Checked before each binder item and each copied file.
  platform::CancellationToken cancel;
  ScrivImportBounds bounds = {};
};

class ScrivImporter {
 public:
  // Throws ScrivImportException when the destination holds a project,
  // ScrivImportTooLarge past the bounds of an import (before anything is
  // written), WriteVerificationException when a file does not read back,
  // and ScrivImportCancelled once the request's token is cancelled; never
  // deletes what it wrote (the caller removes the folder).
  static platform::Task<ScrivImportResult> importPackage(std::shared_ptr<const ScrivPackage> package,
                                                         std::shared_ptr<FreshFolderBackend> destination,
                                                         ScrivImportRequest request);
};

// The new project's title: the .scrivx file's name at the top of the
// package, else the fallback.
std::string scrivProjectTitle(const ScrivPackage& package, const std::string& fallback);

}  // namespace tavro::scriv
