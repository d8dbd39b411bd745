#pragma once

#include "tavro_scriv_import/convert.hpp"
#include "tavro_scriv_import/import_cancelled.hpp"
#include "tavro_scriv_import/importer.hpp"
#include "tavro_scriv_import/report.hpp"

#include <tavro_format/codex_entry.hpp>
#include <tavro_format/project_folder.hpp>
#include <tavro_format/project_meta.hpp>
#include <tavro_format/structure.hpp>
#include <tavro_scriv/package.hpp>

#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The working state of one import: converts binder items into nodes with
// their texts and notes, and keeps what the report and the import record
// need. It writes nothing; the importer writes what it collected.
namespace tavro::scriv {

enum class ImportArea { draft, research, trash };

using ImportProgress = std::function<void(std::int64_t done, std::int64_t total)>;

// Lets the event loop run (redraw the progress) before going on.
platform::Task<void> letLoopRun();

// Runs job on the import's own thread, one job at a time, and resumes on the
// loop once it is done. The awaiting coroutine is suspended meanwhile, so
// the job may use what that coroutine holds.
platform::Task<void> offLoop(std::function<void()> job);

class ImportRun {
 public:
  // The run stops with ScrivImportCancelled at the first item after cancel,
  // and with ScrivImportTooLarge at the first text past the bounds.
  ImportRun(const ScrivPackage& package, format::ProjectType type, ImportProgress progress,
            platform::CancellationToken cancel = {}, ScrivImportBounds bounds = {});

  // The children of a root folder as nodes; the folder's own text, when it
  // has some, becomes their first document.
  platform::Task<std::vector<format::BinderNode>> children(const ScrivItem& folder, ImportArea area,
                                                           std::function<bool(const ScrivItem&)> skip = {});
  // One item and, first, everything below it.
  platform::Task<format::BinderNode> node(const ScrivItem& item, ImportArea area);
  // The items below a Characters or Places folder as codex entries of kind
  // "character" or "place"; pictures and files found there go to a folder
  // appended to extraFolders.
  platform::Task<void> planObjects(const ScrivItem& folder, std::string kind,
                                   std::vector<format::BinderNode>& extraFolders);
  // The items below a Notes folder as plan notes, likewise.
  platform::Task<void> notesFrom(const ScrivItem& folder, std::vector<format::BinderNode>& extraFolders);
  // Eight hexadecimal digits not yet used in this run.
  std::string newNodeId();
  // Counts a text the import writes beside the documents (a title, a
  // synopsis, a keyword, a label's name), refusing it past the length of
  // one such text and the import past its characters. what names it in
  // the refusal: "The synopsis of “Scene 1”".
  void countText(const std::string& what, std::string_view text);
  // Every text of an entry of the import record, keys and values, the ids
  // the import drew apart.
  void countRecord(const std::string& owner, const nlohmann::ordered_json& entry);

  std::map<std::int64_t, std::string> labelIds;
  std::map<std::int64_t, std::string> statusIds;
  // Text and notes files to write, in the order they were made.
  std::vector<std::pair<std::string, format::DocumentText>> texts;
  std::map<std::string, std::string> nodeIds;  // Scrivener item id to node id
  nlohmann::ordered_json items = nlohmann::ordered_json::object();
  std::set<std::string> placeholderNodeIds;
  std::vector<format::CodexEntry> codexEntries;
  std::vector<std::pair<format::PlanNoteRef, format::DocumentText>> planNotes;
  ScrivImportReport report;  // the lists and counters the run fills

 private:
  void tick();
  // Counts a document (or an item's notes) about to be kept, refusing the
  // import once it would pass the bounds of one.
  void count(const std::string& title, const format::DocumentText& text, bool isDocument = true);
  [[noreturn]] void refuseLongDocument(const std::string& title) const;
  [[noreturn]] void refuseLongParagraph(const std::string& title) const;
  [[noreturn]] void refuseLongCharacter(const std::string& title) const;
  [[noreturn]] void refuseLongText(const std::string& what) const;
  void addCharacters(std::size_t count);
  // The synopsis of an item, refused when it is past the length of one.
  std::string synopsisOf(const ScrivItem& item, const std::string& title) const;
  // Lets the loop run once this turn has gone on for a while.
  platform::Task<void> pauseIfLong();
  // An item's text as converted, and as the document it becomes.
  struct ReadText {
    ConvertedText converted;
    format::DocumentText document;
  };
  platform::Task<std::optional<ReadText>> read(const ScrivItem& item);
  platform::Task<std::optional<format::DocumentText>> notes(const ScrivItem& item,
                                                            const std::vector<CarriedNote>& carried);
  format::DocumentText placeholder(const ScrivItem& item);
  void recordItem(const ScrivItem& item, const std::string& nodeId);
  // What one item read from a role folder becomes.
  using MakeFromItem = std::function<platform::Task<void>(const ScrivItem&, format::DocumentText, ConvertedText)>;
  platform::Task<void> walkRoleFolder(const ScrivItem& folder, const std::string& keptTitle,
                                      std::vector<format::BinderNode>& extraFolders, const MakeFromItem& make);
  platform::Task<void> walkRoleItem(const ScrivItem& item, std::vector<format::BinderNode>& kept,
                                    const MakeFromItem& make);
  platform::Task<void> makeCodexEntry(const ScrivItem& item, std::string kind, format::DocumentText text,
                                      ConvertedText converted);
  platform::Task<void> makePlanNote(const ScrivItem& item, format::DocumentText text, ConvertedText converted);

  const ScrivPackage& package_;
  format::ProjectType type_;
  ImportProgress progress_;
  platform::CancellationToken cancel_;
  ScrivImportBounds bounds_;
  std::int64_t total_ = 0;
  std::int64_t done_ = 0;
  std::chrono::steady_clock::time_point turnStarted_ = std::chrono::steady_clock::now();
  std::set<std::string> usedNodeIds_;
  std::size_t documents_ = 0;
  std::size_t paragraphs_ = 0;
  std::size_t characters_ = 0;
};

// Paragraphs with fresh ids, unique within the document, and normalised runs.
format::DocumentText freshDocument(const std::vector<format::Paragraph>& paragraphs);

// A title in quotes as a refusal names it: a title of thousands of letters
// is cut short.
std::string quotedTitle(const std::string& title);

}  // namespace tavro::scriv
