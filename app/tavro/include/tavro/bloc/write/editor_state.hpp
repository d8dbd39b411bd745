#pragma once

#include <tavro/data/journal_safety.hpp>
#include <tavro/editor/document_mapping.hpp>
#include <tavro/editor/editor_ops.hpp>
#include <tavro_format/document_text.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

// What the editor shows: the open document, its counts, how far it is saved,
// journal text to recover and the one-shot notices for the view.
namespace tavro::bloc {

enum class EditorStatus { initial, loading, ready, missing, failed };
enum class SaveStatus { saved, dirty, saving, failed };

// "EditorStatus.ready", "SaveStatus.dirty", ...
std::string toString(EditorStatus status);
std::string toString(SaveStatus status);

struct EditorState {
  EditorStatus status = EditorStatus::initial;
  // During a load still the previous document; a missing document's id stays.
  std::optional<std::string> docId;
  // The project the document is of: two projects hold the same document ids
  // whenever one is a duplicate or a restored copy of the other.
  std::optional<std::string> projectId;
  std::string title;
  // The open editor; neither takes part in equality.
  std::shared_ptr<editor::EditorOps> ops;
  std::shared_ptr<editor::DocumentMapping> mapping;
  std::int64_t docRevision = 0;
  std::int64_t wordCount = 0;
  std::int64_t scriptPages = 0;
  std::int64_t wordsToday = 0;
  std::optional<long long> sessionTarget;
  SaveStatus saveStatus = SaveStatus::saved;
  // Where the newest unsaved text is kept, as the last journal write found;
  // what the save-failed banner tells the author, and the saved document's
  // banner while the journal takes nothing.
  data::JournalSafety journalSafety = data::JournalSafety::journal;
  // With failed: what stands where the document's file should be, when
  // that is why (data::DocumentInTheWay), for the banner to name.
  std::optional<std::string> saveFailureReason;
  // Journal text offered for recovery, shared so that the state's copies and
  // comparisons on every edit never go over a novel; with its word count.
  std::shared_ptr<const format::DocumentText> recovery;
  std::size_t recoveryWords = 0;
  // The recovery was typed on a text that neither the file nor History
  // holds now: recovering brings that text back whole.
  bool recoveryOnLostText = false;
  std::optional<std::string> previousDocId;
  // Another document has been asked for and has not come yet (the one
  // shown still being saved, say): what the author types meanwhile is its.
  bool opening = false;
  // The opens asked for are numbered in order: the newest asked for, and the
  // newest that ended (its document shown, not there, or the open given up).
  // A key typed while an open is on its way is that open's.
  std::uint64_t openAsked = 0;
  std::uint64_t openEnded = 0;
  double initialScroll = 0.0;
  bool isScript = false;
  bool canUndo = false;
  bool canRedo = false;
  std::int64_t editRevision = 0;
  std::optional<std::string> notice;
  // Why the document could not be opened; with failed only.
  std::optional<std::string> failure;
  // The project is written by another window: edits are neither journalled
  // nor saved.
  bool readOnly = false;
  std::set<std::string> aiMarks;
  std::vector<std::string> unknownSpeakers;

  bool operator==(const EditorState& other) const;
};

}  // namespace tavro::bloc
