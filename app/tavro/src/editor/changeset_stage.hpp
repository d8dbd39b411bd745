#pragma once

#include "staged_document.hpp"
#include "tavro/editor/changeset_model.hpp"

#include <nlohmann/json.hpp>
#include <tavro_format/project_folder.hpp>
#include <tavro_platform/async/task.hpp>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

// The staged state of one application: every file an item reads is read
// once and every change is kept here until all accepted items have staged;
// only then is anything written.
namespace tavro::editor {

using platform::Task;

// The binder's file within the project folder; writing it means the project reloads.
inline constexpr const char* kStructurePath = "structure.json";
inline constexpr const char* kMindMapPath = "plan/mindmap.json";

class ChangesetStage {
 public:
  ChangesetStage(format::ProjectFolder& folder, format::ProjectMeta meta, format::Structure structure);

  // Stages one item; throws ChangesetApplyException when it does not fit.
  Task<void> stage(ChangesetItem item);
  // Once every item has staged: each changed document is made whole, and
  // the marks of the documents whose text changed move with their words
  // (carryMarks); their files are written with the texts.
  Task<void> stageMarks();
  // Text paths, entry paths, deleted paths, the marks files, then
  // "structure.json" when the binder changed.
  std::vector<std::string> dirtyPaths() const;
  bool structureChanged() const { return structureChanged_; }
  Task<void> write();

  // The item that last staged a change to path, if any.
  const ChangesetItem* itemFor(const std::string& path) const;
  // The path being written when write() failed.
  const std::optional<std::string>& currentWritePath() const { return writePath_; }
  const std::map<std::string, std::set<std::string>>& aiMarks() const { return aiMarks_; }

 private:
  class OrderedPaths {
   public:
    void add(const std::string& path);
    void remove(const std::string& path);
    bool contains(const std::string& path) const;
    const std::vector<std::string>& paths() const { return paths_; }

   private:
    std::vector<std::string> paths_;
    std::set<std::string> members_;
  };

  Task<void> stageText(TextEditItem edit);
  Task<void> stageInsert(InsertParagraphsItem insert);
  Task<void> stageCodexUpdate(CodexUpdateItem update);
  Task<void> stageCodexEntry(CodexEntryItem entry);
  void stageLabelStatus(const LabelStatusItem& labels);
  Task<void> stageMindMap(MindMapEditItem idea);

  // A codex entry's body is staged in its entry, which other items read
  // whole; any other document as a StagedDocument, read once.
  Task<StagedDocument*> staged(std::string path);
  // Runs change on the document at path as staged and keeps the result.
  Task<void> changeText(std::string path, std::function<void(StagedDocument&)> change);
  Task<std::optional<format::CodexEntry>> entry(std::string path);
  Task<std::vector<format::CodexEntry>> storedCodex();
  // The file of the stored entry with this id, whatever it is named;
  // codex/<id>.md for one not stored.
  Task<std::string> entryPath(std::string entryId);
  // Every document id names the file its item writes; a pair found to is not looked up again.
  Task<void> checkDocument(std::string docId, std::string path);
  void keepEntry(const std::string& path, format::CodexEntry entry);
  std::vector<std::optional<format::Argb>> characterColours(const std::vector<format::CodexEntry>& stored) const;

  // Body paragraphs from texts: one per line that is not blank, with ids
  // that are not taken.
  static std::vector<format::Paragraph> paragraphsOf(const std::vector<std::string>& texts,
                                                     const std::unordered_set<std::string>& taken = {});
  static std::set<std::string> idsOf(const std::vector<format::Paragraph>& paragraphs);
  void bounded(const std::vector<format::Paragraph>& written) const;
  void mark(const std::string& docId, const std::set<std::string>& ids);
  void live(const std::string& id) const;
  // Id and display name, in the project's order.
  using Definitions = std::vector<std::pair<std::string, std::string>>;
  // A label or status value as an id: none for no change, "" to clear.
  std::optional<std::string> resolve(const std::optional<std::string>& value, const Definitions& definitions,
                                     const std::string& word) const;
  [[noreturn]] void fail(std::string message) const;

  format::ProjectFolder& folder_;
  format::ProjectMeta meta_;
  format::Structure structure_;
  bool structureChanged_ = false;
  std::map<std::string, StagedDocument> stagedTexts_;
  // The staged documents made whole, once every item has staged.
  std::map<std::string, format::DocumentText> texts_;
  OrderedPaths textPaths_;
  std::set<std::pair<std::string, std::string>> checkedDocuments_;
  // The texts as they were read, and the document each text path holds.
  std::map<std::string, format::DocumentText> readTexts_;
  // The files as the texts were read: what their writes may replace.
  std::map<std::string, format::WriteBase> readBases_;
  std::map<std::string, std::string> documentOfPath_;
  std::map<std::string, nlohmann::json> markFiles_;  // by meta file name
  std::map<std::string, std::optional<format::CodexEntry>> entries_;
  OrderedPaths entryPaths_;
  OrderedPaths deleted_;
  std::map<std::string, std::set<std::string>> aiMarks_;
  std::map<std::string, ChangesetItem> itemByPath_;
  std::optional<std::vector<format::CodexEntry>> storedCodex_;
  std::optional<std::vector<format::PlanNoteRef>> notes_;
  std::optional<ChangesetItem> current_;
  std::optional<std::string> writePath_;
  // The mind map as read once and changed by the items; written when set.
  std::optional<std::optional<format::MindMapNode>> mindMap_;
  bool mindMapChanged_ = false;
};

}  // namespace tavro::editor
