#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The summary of one import: its counts, and the lines that say where the
// new project differs from the Scrivener project.
namespace tavro::scriv {

struct ImportNote {
  std::string title;   // what the line is about, as a rule the node's title
  std::string reason;  // the sentence that says what happened
  // A package path, or for odd paragraphs the paragraph's snippet.
  std::optional<std::string> path;

  bool operator==(const ImportNote&) const = default;
  // "title: reason", then " (path)" when there is one.
  std::string toString() const;
  nlohmann::ordered_json toJson() const;
};

struct ScrivImportReport {
  std::string projectTitle;
  std::int64_t documents = 0;
  std::int64_t draftDocuments = 0;
  std::int64_t draftWords = 0;
  std::int64_t words = 0;
  std::int64_t folders = 0;
  std::vector<ImportNote> researchFiles;
  std::vector<ImportNote> skipped;
  std::vector<ImportNote> oddParagraphs;
  std::vector<ImportNote> unreadable;
  std::vector<ImportNote> images;
  std::int64_t notesCarried = 0;
  std::int64_t documentNotes = 0;
  std::int64_t objectsLeftOut = 0;
  std::int64_t snapshotsNotImported = 0;
  std::vector<std::string> preflightWarnings;
  std::vector<ImportNote> moved;
  std::vector<ImportNote> placeholders;
  std::int64_t characters = 0;
  std::int64_t places = 0;
  std::int64_t planNotes = 0;

  bool operator==(const ScrivImportReport&) const = default;
  // Every field under its own name, in the order above.
  nlohmann::ordered_json toJson() const;
};

// The note for a document whose bold and italic could not survive its
// file format, so that only its plain text was stored.
ImportNote plainTextNote(const std::string& title, const std::string& path);

}  // namespace tavro::scriv
