/*
 * Reads and changes the plan notes, codex entries and mind map in the folder of the open project.
 * Readers hold the session's folder and go straight to it. Changes first wait for a turn and keep
 * it until the coroutine ends, so the fresh read, the snapshot and the writes belong to one turn.
 * The snapshot comes before the first write and so keeps the state from before the change. Note
 * and codex changes end with planChanged, after their files are written.
 */
#include "tavro/data/plan_repository.hpp"

#include "white_space.hpp"

#include <tavro_format/ids.hpp>
#include <tavro_platform/text/text_case.hpp>
#include <tavro_platform/text/utf16.hpp>

#include <algorithm>
#include <set>

// Every Task is bound to a named local before co_await: g++ 12 mishandles
// temporaries that live across a suspension.
namespace tavro::data {

using format::CodexEntry;
using format::DocumentText;
using format::PlanNoteRef;
using format::SnapshotReason;
using Turn = ProjectSession::ChangeTurn;

namespace {

// Applied to stored names and aliases, so that they compare with entryNamed's lowered query
// regardless of case.
std::u16string lowered(std::string_view text) { return platform::toLowerCase(platform::toUtf16(text)); }

// Body paragraphs with plain text, each with an id the others do not have.
DocumentText bodyParagraphs(const std::vector<std::u16string>& texts) {
  // Each new id goes in here before the next one is drawn, because newParagraphId is told of the
  // earlier ones only through this set.
  std::set<std::string> taken;
  std::vector<format::Paragraph> paragraphs;
  for (const std::u16string& text : texts) {
    std::string id = format::newParagraphId(taken);
    taken.insert(id);
    paragraphs.emplace_back(std::move(id), std::vector<format::Run>{format::Run{text}});
  }
  // An empty list is fine and gives a document without paragraphs, as for a codex kind that has no
  // sheet.
  return DocumentText(std::move(paragraphs));
}

// Returns a copy rather than a pointer: readNote passes a list that is gone after the statement,
// and deleteNote erases the note from its list before using the copy. With duplicate ids the first
// one wins.
std::optional<PlanNoteRef> noteWithId(const std::vector<PlanNoteRef>& notes, const std::string& id) {
  auto found = std::find_if(notes.begin(), notes.end(), [&](const PlanNoteRef& note) { return note.id == id; });
  if (found == notes.end()) return std::nullopt;
  return *found;
}

// A copy for the same reason as in noteWithId, since the callers search a list that lives only for
// that one statement.
std::optional<CodexEntry> entryWithId(const std::vector<CodexEntry>& entries, const std::string& id) {
  auto found = std::find_if(entries.begin(), entries.end(), [&](const CodexEntry& entry) { return entry.id == id; });
  if (found == entries.end()) return std::nullopt;
  return *found;
}

}  // namespace

// Callers fix the id before their first write and pass it here, so the row that gets marked
// belongs to the project whose folder they wrote to.
Task<void> PlanRepository::markChanged(std::string projectId) {
  Task<void> marking = session_.repository().markChanged(std::move(projectId));
  co_await marking;
}

// ---- Reading ------------------------------------------------------------------------

Task<std::vector<PlanNoteRef>> PlanRepository::notes() {
  // The local shared_ptr keeps the folder alive while the read is suspended, even if the session
  // lets go of it meanwhile.
  const std::shared_ptr<format::ProjectFolder> folder = session_.heldFolder();
  Task<std::vector<PlanNoteRef>> reading = folder->readNotesIndex();
  co_return co_await reading;
}

// Finds the file through the index instead of building a path from the id. An id that is not
// listed gives an empty document, where setNoteText throws.
Task<DocumentText> PlanRepository::readNote(std::string id) {
  const std::shared_ptr<format::ProjectFolder> folder = session_.heldFolder();
  Task<std::vector<PlanNoteRef>> listing = folder->readNotesIndex();
  std::optional<PlanNoteRef> note = noteWithId(co_await listing, id);
  if (!note) co_return DocumentText{};
  Task<DocumentText> reading = folder->readText(note->file);
  co_return co_await reading;
}

// For readers only. Methods that change the codex read it through their turn's folder instead, so
// that what they read and what they write fall in the same turn.
Task<std::vector<CodexEntry>> PlanRepository::codex() {
  const std::shared_ptr<format::ProjectFolder> folder = session_.heldFolder();
  Task<std::vector<CodexEntry>> reading = folder->readCodex();
  co_return co_await reading;
}

Task<format::ProjectFolder::CodexRead> PlanRepository::codexSkipping() {
  const std::shared_ptr<format::ProjectFolder> folder = session_.heldFolder();
  Task<format::ProjectFolder::CodexRead> reading = folder->readCodexSkipping();
  co_return co_await reading;
}

Task<std::optional<format::MindMapNode>> PlanRepository::mindMap() {
  const std::shared_ptr<format::ProjectFolder> folder = session_.heldFolder();
  Task<std::optional<format::MindMapNode>> reading = folder->readMindMap();
  co_return co_await reading;
}

// The name is taken by value because it is used only after the codex has been read, when a
// caller's view might no longer be valid.
Task<std::optional<CodexEntry>> PlanRepository::findByName(std::string name) {
  Task<std::vector<CodexEntry>> reading = codex();
  co_return entryNamed(co_await reading, name);
}

// Looks through all entries for a whole name or alias before it tries single words of names. With
// "Anna Berg" listed before "Anna", the query " anna " finds "Anna", while "berg" falls through to
// the second pass and finds "Anna Berg". Only the query is trimmed, and words within an alias are
// not tried.
std::optional<CodexEntry> PlanRepository::entryNamed(const std::vector<CodexEntry>& entries, std::string_view name) {
  const std::u16string query = platform::toLowerCase(trimWhiteSpace(platform::toUtf16(name)));
  for (const CodexEntry& entry : entries) {
    // Name and aliases are checked together per entry, so an alias of an earlier entry beats the
    // name of a later one.
    if (lowered(entry.name) == query) return entry;
    for (const std::string& alias : entry.aliases) {
      if (lowered(alias) == query) return entry;
    }
  }
  for (const CodexEntry& entry : entries) {
    const std::u16string words = lowered(entry.name);
    // The bound is <= so that the last word, which ends at size(), is also seen. For "anna berg"
    // start goes 0, 5, 10: the words are [0,4) and [5,9), and 10 is past the size of 9 and ends
    // the loop.
    for (std::size_t start = 0; start <= words.size();) {
      std::size_t end = words.find(u' ', start);
      if (end == std::u16string::npos) end = words.size();
      if (std::u16string_view(words).substr(start, end - start) == query) return entry;
      start = end + 1;
    }
  }
  return std::nullopt;
}

// Makes one paragraph of each line that is not blank. Trailing white space is cut and leading
// white space kept, so "  one \n\ntwo" becomes "  one" and "two".
DocumentText PlanRepository::paragraphsOfLines(std::string_view text) {
  const std::u16string whole = platform::toUtf16(text);
  std::vector<std::u16string> lines;
  // A text that ends in a line break gives one more, empty line: for "a\n" start goes 0, 2, 3, and
  // the pass at 2 finds nothing between start and end.
  for (std::size_t start = 0; start <= whole.size();) {
    std::size_t end = whole.find(u'\n', start);
    if (end == std::u16string::npos) end = whole.size();
    std::size_t last = end;
    while (last > start && isWhiteSpace(whole[last - 1])) --last;
    // On a blank line last has moved back to start, so the line is dropped here.
    if (last > start) lines.push_back(whole.substr(start, last - start));
    start = end + 1;
  }
  return bodyParagraphs(lines);
}

// ---- Plan notes -----------------------------------------------------------------------

Task<std::string> PlanRepository::createNote(std::string title, DocumentText text) {
  Task<Turn> waiting = session_.takeTurn();
  Turn turn = co_await waiting;
  // Copied before any write, for markChanged at the end.
  const std::string projectId = session_.current(turn).id();
  format::ProjectFolder& folder = turn.folder();
  const std::string id = format::newId(8);
  // The path is built from the id and not from the title, so two notes may share a title and a
  // rename leaves the file where it is.
  PlanNoteRef note{id, std::move(title), "plan/notes/" + id + ".md", false};
  Task<format::SnapshotManifest> snapshot = folder.snapshots().create(SnapshotReason::structure, "New note");
  co_await snapshot;
  // The text is written before the index lists it. A failure in between leaves a file that no
  // index names, not a listed note without a file.
  Task<void> writing = folder.writeText(note.file, std::move(text));
  co_await writing;
  Task<std::vector<PlanNoteRef>> listing = folder.readNotesIndex();
  std::vector<PlanNoteRef> index = co_await listing;
  index.push_back(note);
  Task<void> writingIndex = folder.writeNotesIndex(std::move(index));
  co_await writingIndex;
  Task<void> marking = markChanged(projectId);
  co_await marking;
  session_.planChanged();
  co_return id;
}

Task<void> PlanRepository::setNoteText(std::string id, std::string text) {
  Task<Turn> waiting = session_.takeTurn();
  Turn turn = co_await waiting;
  const std::string projectId = session_.current(turn).id();
  format::ProjectFolder& folder = turn.folder();
  Task<std::vector<PlanNoteRef>> listing = folder.readNotesIndex();
  std::optional<PlanNoteRef> note = noteWithId(co_await listing, id);
  // Thrown before the snapshot, so an unknown id leaves the folder as it was.
  if (!note) throw PlanItemNotFound("No plan note " + id);
  Task<format::SnapshotManifest> snapshot = folder.snapshots().create(SnapshotReason::structure, "Edit " + note->title);
  co_await snapshot;
  // The paragraphs are built anew from the lines and get new ids; those of the former text are not
  // carried over.
  Task<void> writing = folder.writeText(note->file, paragraphsOfLines(text));
  co_await writing;
  Task<void> marking = markChanged(projectId);
  co_await marking;
  session_.planChanged();
}

// The shared path of renameNote and setStyleReference: it rewrites the index and leaves the note's
// text file alone. An unknown id is no error, and the index is written back unchanged.
Task<void> PlanRepository::changeNoteRef(std::string id, NoteChange change) {
  Task<Turn> waiting = session_.takeTurn();
  Turn turn = co_await waiting;
  format::ProjectFolder& folder = turn.folder();
  Task<format::SnapshotManifest> snapshot = folder.snapshots().create(SnapshotReason::structure, "Edit note");
  co_await snapshot;
  Task<std::vector<PlanNoteRef>> listing = folder.readNotesIndex();
  std::vector<PlanNoteRef> index = co_await listing;
  for (PlanNoteRef& note : index) {
    // The callback returns the whole ref, so it has to carry over the fields it does not mean to
    // change. That is why both callers start from a copy.
    if (note.id == id) note = change(note);
  }
  Task<void> writing = folder.writeNotesIndex(std::move(index));
  co_await writing;
  session_.planChanged();
}

Task<void> PlanRepository::renameNote(std::string id, std::string title) {
  Task<void> changing = changeNoteRef(std::move(id), [title](const PlanNoteRef& note) {
    PlanNoteRef renamed = note;
    renamed.title = title;
    return renamed;
  });
  co_await changing;
}

Task<void> PlanRepository::setStyleReference(std::string id, bool on) {
  Task<void> changing = changeNoteRef(std::move(id), [on](const PlanNoteRef& note) {
    PlanNoteRef changed = note;
    changed.styleReference = on;
    return changed;
  });
  co_await changing;
}

// Moves a note by offset places. An unknown id or a target outside the list ends the call before a
// snapshot is made.
Task<void> PlanRepository::moveNote(std::string id, int offset) {
  Task<Turn> waiting = session_.takeTurn();
  Turn turn = co_await waiting;
  format::ProjectFolder& folder = turn.folder();
  Task<std::vector<PlanNoteRef>> listing = folder.readNotesIndex();
  std::vector<PlanNoteRef> index = co_await listing;
  auto found = std::find_if(index.begin(), index.end(), [&](const PlanNoteRef& note) { return note.id == id; });
  if (found == index.end()) co_return;
  // Signed on purpose: the first note moved by -1 gives -1, which the range check catches. An
  // unsigned index would wrap round to a huge number.
  const long long from = found - index.begin();
  const long long to = from + offset;
  if (to < 0 || to >= static_cast<long long>(index.size())) co_return;
  // Copied out first, because erase invalidates found.
  PlanNoteRef moving = *found;
  index.erase(found);
  // The target counts places in the finished list, so it needs no correction for the erased note.
  // Moving a in [a, b, c] by 2 leaves [b, c] and inserts at 2, the end, giving [b, c, a].
  index.insert(index.begin() + to, std::move(moving));
  Task<format::SnapshotManifest> snapshot = folder.snapshots().create(SnapshotReason::move, "Reorder notes");
  co_await snapshot;
  Task<void> writing = folder.writeNotesIndex(std::move(index));
  co_await writing;
  session_.planChanged();
}

Task<void> PlanRepository::deleteNote(std::string id) {
  Task<Turn> waiting = session_.takeTurn();
  Turn turn = co_await waiting;
  format::ProjectFolder& folder = turn.folder();
  Task<std::vector<PlanNoteRef>> listing = folder.readNotesIndex();
  std::vector<PlanNoteRef> index = co_await listing;
  // This copy still supplies the title and the file name after the entry has left the index.
  std::optional<PlanNoteRef> note = noteWithId(index, id);
  if (!note) co_return;
  Task<format::SnapshotManifest> snapshot =
      folder.snapshots().create(SnapshotReason::trash, "Delete note " + note->title);
  co_await snapshot;
  std::erase_if(index, [&](const PlanNoteRef& other) { return other.id == id; });
  // The reverse of createNote: the index lets go of the note before its file is deleted, so a
  // failure in between does not leave a listed note without a file.
  Task<void> writing = folder.writeNotesIndex(std::move(index));
  co_await writing;
  Task<void> deleting = folder.deleteFile(note->file);
  co_await deleting;
  session_.planChanged();
}

// ---- Codex --------------------------------------------------------------------------------

Task<std::string> PlanRepository::createCodexEntry(std::string kind, std::string name) {
  Task<Turn> waiting = session_.takeTurn();
  Turn turn = co_await waiting;
  // A copy of the open project, since its sheets and id are needed after several suspensions.
  const OpenProject project = session_.current(turn);
  format::ProjectFolder& folder = turn.folder();
  Task<std::vector<CodexEntry>> reading = folder.readCodex();
  const std::vector<CodexEntry> entries = co_await reading;

  CodexEntry entry;
  entry.id = format::newId(8);
  entry.kind = kind;
  entry.name = std::move(name);
  // Only characters get a colour here. The colours of the existing ones are collected in codex
  // order, with an empty value for a character that has none, and nextCharacterColor chooses from
  // that list.
  if (kind == "character") {
    std::vector<std::optional<format::Argb>> colours;
    for (const CodexEntry& other : entries) {
      if (other.kind == "character") colours.push_back(other.color);
    }
    entry.color = format::nextCharacterColor(colours);
  }
  Task<format::SnapshotManifest> snapshot = folder.snapshots().create(SnapshotReason::structure, "New " + kind);
  co_await snapshot;
  std::vector<std::u16string> headings;
  // The project's sheet for this kind supplies the starting paragraphs: a heading "Age" becomes
  // the text "Age:". A kind without a sheet starts with an empty body.
  if (auto sheet = project.meta.sheets.find(kind); sheet != project.meta.sheets.end()) {
    for (const std::string& heading : sheet->second) headings.push_back(platform::toUtf16(heading + ":"));
  }
  entry.body = bodyParagraphs(headings);
  Task<void> writing = folder.writeCodexEntry(entry);
  co_await writing;
  Task<void> marking = markChanged(project.id());
  co_await marking;
  session_.planChanged();
  co_return entry.id;
}

Task<void> PlanRepository::updateCodexEntry(std::string id, CodexChange change) {
  Task<Turn> waiting = session_.takeTurn();
  Turn turn = co_await waiting;
  format::ProjectFolder& folder = turn.folder();
  Task<std::vector<CodexEntry>> reading = folder.readCodex();
  std::optional<CodexEntry> entry = entryWithId(co_await reading, id);
  if (!entry) throw PlanItemNotFound("No codex entry " + id);
  Task<format::SnapshotManifest> snapshot = folder.snapshots().create(SnapshotReason::structure, "Edit " + entry->name);
  co_await snapshot;
  Task<void> writing = folder.writeCodexEntry(change(*entry));
  // The change is applied to the entry as read within this turn, not to a copy the caller held
  // earlier, and its result is written whole.
  co_await writing;
  session_.planChanged();
}

Task<void> PlanRepository::deleteCodexEntry(std::string id) {
  Task<Turn> waiting = session_.takeTurn();
  Turn turn = co_await waiting;
  format::ProjectFolder& folder = turn.folder();
  Task<std::vector<CodexEntry>> reading = folder.readCodex();
  const std::optional<CodexEntry> entry = entryWithId(co_await reading, id);
  if (!entry) co_return;
  Task<format::SnapshotManifest> snapshot =
      folder.snapshots().create(SnapshotReason::trash, "Delete a character or place");
  co_await snapshot;
  // The path comes from the entry just read. Unlike a note, a codex entry has no index to update
  // here.
  Task<void> deleting = folder.deleteFile(entry->file);
  co_await deleting;
  session_.planChanged();
}

// Gives every character a colour anew in codex order, replacing those already set. Other kinds are
// left alone, and without characters no snapshot is made.
Task<void> PlanRepository::spreadCharacterColors() {
  Task<Turn> waiting = session_.takeTurn();
  Turn turn = co_await waiting;
  format::ProjectFolder& folder = turn.folder();
  Task<std::vector<CodexEntry>> reading = folder.readCodex();
  std::vector<CodexEntry> characters = co_await reading;
  std::erase_if(characters, [](const CodexEntry& entry) { return entry.kind != "character"; });
  if (characters.empty()) co_return;
  Task<format::SnapshotManifest> snapshot = folder.snapshots().create(SnapshotReason::structure, "Character colours");
  co_await snapshot;
  // One snapshot covers the whole loop, while the entries are written one at a time. The remainder
  // starts the palette again when it runs out: with n colours, characters 0 and n get the same
  // one.
  for (std::size_t i = 0; i < characters.size(); ++i) {
    characters[i].color = format::characterPalette[i % format::characterPalette.size()];
    Task<void> writing = folder.writeCodexEntry(characters[i]);
    co_await writing;
  }
  session_.planChanged();
}

// ---- Mind map --------------------------------------------------------------------------------

Task<void> PlanRepository::saveMindMap(std::optional<format::MindMapNode> root, std::string note) {
  // Replaces the map without looking at the stored one. A change that depends on the present map
  // belongs in changeMindMap.
  Task<Turn> waiting = session_.takeTurn();
  Turn turn = co_await waiting;
  Task<void> storing = storeMindMap(turn, std::move(root), std::move(note));
  co_await storing;
}

Task<std::optional<format::MindMapNode>> PlanRepository::changeMindMap(MindMapChange change, std::string note) {
  Task<Turn> waiting = session_.takeTurn();
  Turn turn = co_await waiting;
  // Read inside the turn that also stores the result, so the change works on the map it is going
  // to replace.
  Task<std::optional<format::MindMapNode>> reading = turn.folder().readMindMap();
  std::optional<format::MindMapNode> root = change(co_await reading);
  // The root is copied, not moved, because it is also the return value.
  Task<void> storing = storeMindMap(turn, root, std::move(note));
  co_await storing;
  co_return root;
}

// Works within the caller's turn instead of taking one, so changeMindMap can read and store under
// the same turn. The reference stays valid because both callers wait for this task with the turn
// in their own frame. The note here is the snapshot's label, not a plan note.
Task<void> PlanRepository::storeMindMap(const Turn& turn, std::optional<format::MindMapNode> root, std::string note) {
  const std::string projectId = session_.current(turn).id();
  format::ProjectFolder& folder = turn.folder();
  Task<format::SnapshotManifest> snapshot = folder.snapshots().create(SnapshotReason::structure, std::move(note));
  co_await snapshot;
  Task<void> writing = folder.writeMindMap(std::move(root));
  co_await writing;
  Task<void> marking = markChanged(projectId);
  co_await marking;
}

}  // namespace tavro::data
