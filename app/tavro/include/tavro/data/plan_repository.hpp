#pragma once

#include "tavro/data/project_session.hpp"

#include <tavro_format/codex_entry.hpp>
#include <tavro_format/document_text.hpp>
#include <tavro_format/mind_map.hpp>
#include <tavro_format/project_folder.hpp>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// The planning material of the open project: plan notes with their index,
// the codex of characters and places, and the mind map. Every change takes
// a snapshot first, runs in the session's change turn (so two changes
// issued together never both start from the same index or entry), and
// then signals the plan change and, for some, the project's last change.
namespace tavro::data {

// A plan note or codex entry that a change names but the project lacks.
class PlanItemNotFound : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class PlanRepository {
 public:
  using CodexChange = std::function<format::CodexEntry(const format::CodexEntry&)>;

  explicit PlanRepository(ProjectSession& session) : session_(session) {}

  Task<std::vector<format::PlanNoteRef>> notes();
  // The empty document for an id no note has.
  Task<format::DocumentText> readNote(std::string id);
  // Sorted by lower-case name; an entry that cannot be read is left out.
  Task<std::vector<format::CodexEntry>> codex();
  // The same, with a sentence for each entry left out, naming its file.
  Task<format::ProjectFolder::CodexRead> codexSkipping();
  // The entry a spoken or typed name means: a whole name or alias first,
  // then one word of a name.
  Task<std::optional<format::CodexEntry>> findByName(std::string name);
  Task<std::optional<format::MindMapNode>> mindMap();

  Task<std::string> createNote(std::string title, format::DocumentText text = {});
  // One body paragraph per line that is not blank.
  Task<void> setNoteText(std::string id, std::string text);
  Task<void> renameNote(std::string id, std::string title);
  Task<void> setStyleReference(std::string id, bool on);
  // Nothing happens when the note or its new place does not exist.
  Task<void> moveNote(std::string id, int offset);
  // Nothing happens for an id no note has.
  Task<void> deleteNote(std::string id);

  // "character", "place", ...: the body lists the headings of the kind's sheet.
  Task<std::string> createCodexEntry(std::string kind, std::string name);
  Task<void> updateCodexEntry(std::string id, CodexChange change);
  // Nothing happens for an id no entry has.
  Task<void> deleteCodexEntry(std::string id);
  // The characters take the palette's colours in turn.
  Task<void> spreadCharacterColors();
  // None deletes the mind map.
  Task<void> saveMindMap(std::optional<format::MindMapNode> root, std::string note);
  using MindMapChange = std::function<std::optional<format::MindMapNode>(const std::optional<format::MindMapNode>&)>;
  // Changes the map as stored, within the project's change turn, so a map
  // another writer saved meanwhile is changed rather than replaced; the
  // map saved (none deletes it).
  Task<std::optional<format::MindMapNode>> changeMindMap(MindMapChange change, std::string note);

  static std::optional<format::CodexEntry> entryNamed(const std::vector<format::CodexEntry>& entries,
                                                      std::string_view name);
  // The note's text as body paragraphs, blank lines left out.
  static format::DocumentText paragraphsOfLines(std::string_view text);

 private:
  using NoteChange = std::function<format::PlanNoteRef(const format::PlanNoteRef&)>;
  Task<void> changeNoteRef(std::string id, NoteChange change);
  Task<void> markChanged(std::string projectId);
  // Writes the map with a snapshot before it, within a turn held.
  Task<void> storeMindMap(const ProjectSession::ChangeTurn& turn, std::optional<format::MindMapNode> root,
                          std::string note);

  ProjectSession& session_;
};

}  // namespace tavro::data
