/*
 * Edits the project's binder tree and keeps the document files in step with it. Each structure
 * change is a lambda that maps one Structure to the next and is run through
 * session_.mutateStructure. Operations that also read or write files take a ChangeTurn first and
 * pass that same turn to their later steps, so the titles, parents and paths they work out belong
 * to one sequence. Where a change spans several steps, the order is chosen so that a failure part
 * way leaves spare files or unchanged nodes, not lost text.
 */
#include "tavro/data/binder_repository.hpp"

#include "tavro/data/type_profile.hpp"
#include "white_space.hpp"

#include <tavro_format/errors.hpp>
#include <tavro_format/ids.hpp>
#include <tavro_platform/text/utf16.hpp>

#include <algorithm>
#include <charconv>
#include <climits>
#include <set>

// Every Task is bound to a named local before co_await: g++ 12 mishandles
// temporaries that live across a suspension.
namespace tavro::data {

using format::BinderNode;
using format::DocumentText;
using format::NodeKind;
using format::SnapshotReason;
using format::Structure;
using format::StructureException;

namespace {

const TypeProfile& profileOf(const OpenProject& project) { return TypeProfile::of(project.meta.type); }

// The number n of a title "<word> <n>", or none.
std::optional<long long> numberAfter(const std::string& title, const std::string& word) {
  // The title must be longer than the word plus one space, which also keeps title[word.size()] in
  // range. For the word "Scene", "Scene 12" passes with 8 > 6 and its digits start at index 6;
  // "Scene " has length 6 and gives none.
  if (title.size() <= word.size() + 1 || !title.starts_with(word) || title[word.size()] != ' ') return std::nullopt;
  const char* first = title.data() + word.size() + 1;
  const char* last = title.data() + title.size();
  // from_chars would accept a leading minus, so digits are checked first: "Scene -3" and "Scene
  // 3b" both give none.
  if (!std::all_of(first, last, [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
  long long number = 0;
  auto [end, error] = std::from_chars(first, last, number);
  // A run of digits too large for long long ends here as an error, and the title then counts as
  // having no number.
  if (error != std::errc() || end != last) return std::nullopt;
  return number;
}

// parentOf is empty both for a root and for an unknown id, so find decides which of the two
// messages is thrown.
std::string parentOrThrow(const Structure& structure, const std::string& id) {
  if (auto parent = structure.parentOf(id)) return *parent;
  throw StructureException(structure.find(id) ? "Cannot move a root folder" : "No node " + id);
}

BinderNode newDocumentNode(std::string id, std::string title, std::string path,
                           std::optional<std::string> status = "todo") {
  BinderNode node = BinderNode::make(std::move(id), NodeKind::text, std::move(title));
  node.file = std::move(path);
  node.status = std::move(status);
  return node;
}

// The documents' paragraphs in one list: a scene break before every
// further document that has paragraphs, and no paragraph id twice.
DocumentText joined(const std::vector<DocumentText>& documents) {
  // taken holds the ids of all the documents before any paragraph is placed, so a fresh id cannot
  // clash with one that comes later. used holds only the ids already placed. With ids [a, b] and
  // [b, c] the result is a, b, a break with a fresh id, the second b under another fresh id, then
  // c.
  std::set<std::string> taken;
  for (const DocumentText& document : documents) {
    for (const std::string& id : document.ids()) taken.insert(id);
  }
  std::set<std::string> used;
  std::vector<format::Paragraph> paragraphs;
  auto freshId = [&] {
    std::string id = format::newParagraphId(taken);
    taken.insert(id);
    used.insert(id);
    return id;
  };
  for (std::size_t d = 0; d < documents.size(); ++d) {
    const auto& next = documents[d].paragraphs();
    // Checking both sides keeps breaks off the start and the end and avoids doubled ones: three
    // documents with an empty middle one give a single break.
    if (d > 0 && !paragraphs.empty() && !next.empty()) {
      paragraphs.emplace_back(freshId(), std::vector<format::Run>{}, format::ParagraphKind::sceneBreak);
    }
    for (const format::Paragraph& paragraph : next) {
      // The first paragraph with an id keeps it; a later one with the same id keeps its runs and
      // kind but gets a fresh id.
      if (used.insert(paragraph.id()).second) {
        paragraphs.push_back(paragraph);
      } else {
        paragraphs.emplace_back(freshId(), paragraph.runs(), paragraph.kind());
      }
    }
  }
  return DocumentText(std::move(paragraphs));
}

}  // namespace

// ---- Titles and order -------------------------------------------------------------

std::string BinderRepository::nextTitle(const Structure& structure, const std::string& parentId,
                                        const std::string& word, NodeKind kind) {
  // Starts at one more than the number of children of this kind, then rises above the highest
  // number in use. Text children "Scene 1", "Scene 5" and "Prologue" give 4 from the count, then 6
  // from "Scene 5". A parent that is not found gives 1.
  long long next = 1;
  if (const BinderNode* parent = structure.find(parentId)) {
    next += std::count_if(parent->children.begin(), parent->children.end(),
                          [kind](const BinderNode& child) { return child.kind == kind; });
    // Children of both kinds are looked at here, so a folder titled "Scene 9" also pushes the next
    // scene to 10.
    for (const BinderNode& child : parent->children) {
      // LLONG_MAX is passed over because adding one to it would overflow.
      if (auto number = numberAfter(child.title, word); number && *number < LLONG_MAX)
        next = std::max(next, *number + 1);
    }
  }
  return word + " " + std::to_string(next);
}

// Uses the same nextTitle call as createDocument does when it is given no title, so both arrive at
// the same name while the structure is unchanged. Throws NoProjectOpen when the session has no
// project.
std::string BinderRepository::nextLeafTitle(const std::string& parentId) const {
  if (!session_.current()) throw NoProjectOpen();
  const OpenProject& project = *session_.current();
  return nextTitle(project.structure, parentId, profileOf(project).documentWord, NodeKind::text);
}

std::string BinderRepository::nextFolderTitle(const std::string& parentId) const {
  if (!session_.current()) throw NoProjectOpen();
  const OpenProject& project = *session_.current();
  return nextTitle(project.structure, parentId, profileOf(project).newFolderWord(), NodeKind::folder);
}

// Walks the binder and picks out the wanted ids, so the order of the argument does not matter,
// repeats collapse and unknown ids drop out. For a binder a, b, c the ids c, a, a, x give a, c.
std::vector<std::string> BinderRepository::inBinderOrder(const Structure& structure,
                                                         const std::vector<std::string>& ids) {
  const std::set<std::string> wanted(ids.begin(), ids.end());
  std::vector<std::string> ordered;
  for (const format::FlatNode& entry : structure.flatten()) {
    if (wanted.contains(entry.node->id)) ordered.push_back(entry.node->id);
  }
  return ordered;
}

// ---- Changes of the binder alone ----------------------------------------------------

Task<void> BinderRepository::changeStructure(ProjectSession::StructureChange change, SnapshotReason reason,
                                             std::optional<std::string> note) {
  // The change works on the Structure handed to it, so callers capture ids and values in their
  // lambdas, not pointers to nodes.
  Task<Structure> changing = session_.mutateStructure(std::move(change), reason, std::move(note));
  co_await changing;
}

// The fixed note "Rename" is not empty, so update skips the comparison in changeNote.
Task<void> BinderRepository::rename(std::string id, std::string title) {
  Task<void> updating = update(
      std::move(id),
      [title](const BinderNode& node) {
        BinderNode renamed = node;
        renamed.title = title;
        return renamed;
      },
      "Rename");
  co_await updating;
}

// One changed field gives its own name. Two or more give "Info", and so does a change only in a
// field not compared here, such as templateId.
std::string BinderRepository::changeNote(const BinderNode& before, const BinderNode& after) {
  std::vector<const char*> changed;
  if (before.title != after.title) changed.push_back("Rename");
  if (before.synopsis != after.synopsis) changed.push_back("Synopsis");
  if (before.label != after.label) changed.push_back("Label");
  if (before.status != after.status) changed.push_back("Status");
  if (before.keywords != after.keywords) changed.push_back("Keywords");
  if (before.includeInExport != after.includeInExport) changed.push_back("Include in export");
  if (before.keepOutOfAi != after.keepOutOfAi) changed.push_back("Keep out of AI");
  return changed.size() == 1 ? changed.front() : "Info";
}

// The turn is a local of this coroutine because the overload below holds it by reference; it has
// to live until that call has been awaited.
Task<void> BinderRepository::update(std::string id, NodeChange change, std::string note, bool snapshot) {
  Task<ProjectSession::ChangeTurn> waiting = session_.takeTurn();
  ProjectSession::ChangeTurn turn = co_await waiting;
  Task<void> updating = update(turn, std::move(id), std::move(change), std::move(note), snapshot);
  co_await updating;
}

Task<void> BinderRepository::update(const ProjectSession::ChangeTurn& turn, std::string id, NodeChange change,
                                    std::string note, bool snapshot) {
  // An empty note asks for one worked out from the change. The change then runs here on the
  // current node and again inside the mutation, so it must return the same result each time and
  // have no side effects.
  if (note.empty()) {
    const BinderNode* node = session_.current(turn).structure.find(id);
    note = node ? changeNote(*node, change(*node)) : "Info";
  }
  Task<Structure> changing = session_.mutateStructure(
      turn, [id, change](const Structure& s) { return s.updateNode(id, change); }, SnapshotReason::structure,
      std::move(note), snapshot);
  co_await changing;
}

// An empty templateId clears the folder's template. The note is passed explicitly because
// changeNote does not compare this field.
Task<void> BinderRepository::setTemplate(std::string folderId, std::optional<std::string> templateId) {
  const std::string note = templateId ? "Template for new pages" : "No template";
  Task<void> updating = update(
      std::move(folderId),
      [templateId](const BinderNode& node) {
        BinderNode changed = node;
        changed.templateId = templateId;
        return changed;
      },
      note);
  co_await updating;
}

Task<void> BinderRepository::reorder(std::string id, std::size_t index, std::optional<std::string> parentId) {
  // The argument of value_or is evaluated even when parentId is set, so a root or an unknown id
  // throws in both cases.
  Task<void> changing = changeStructure(
      [id, index, parentId](const Structure& s) { return s.move(id, parentId.value_or(parentOrThrow(s, id)), index); },
      SnapshotReason::move, std::nullopt);
  co_await changing;
}

Task<void> BinderRepository::moveMany(std::vector<std::string> ids, std::string parentId) {
  const std::string note = "Move " + std::to_string(ids.size()) + " items";
  Task<void> changing = changeStructure(
      [ids, parentId](const Structure& s) {
        Structure moved = s;
        // The order comes from the starting structure, so the nodes are moved in binder order
        // whatever order they were selected in.
        for (const std::string& id : inBinderOrder(s, ids)) {
          const auto above = moved.ancestorsOf(parentId);
          // A folder cannot go into itself or into something below it, so such an id is passed
          // over and the others still move. With B inside A, moving A and X into B moves only X.
          // When a folder and a document inside it are both selected, each is moved to the target,
          // so the document leaves the folder.
          if (id == parentId || std::find(above.begin(), above.end(), id) != above.end()) continue;
          moved = moved.move(id, parentId);
        }
        return moved;
      },
      SnapshotReason::move, note);
  co_await changing;
}

Task<void> BinderRepository::moveUp(std::string id) {
  Task<void> changing =
      changeStructure([id](const Structure& s) { return s.moveUp(id); }, SnapshotReason::move, std::nullopt);
  co_await changing;
}

Task<void> BinderRepository::trash(std::vector<std::string> ids) {
  const std::string note = "Move " + std::to_string(ids.size()) + " to Trash";
  Task<void> changing = changeStructure(
      [ids](const Structure& s) {
        Structure trashed = s;
        // A node inside a folder trashed just before is already in the trash.
        for (const std::string& id : inBinderOrder(s, ids)) {
          // The test reads the structure being built, not the starting one, so it sees the effect
          // of earlier rounds; nodes that were in the trash from the start are skipped too.
          if (!trashed.isInTrash(id)) trashed = trashed.trashNode(id);
        }
        return trashed;
      },
      SnapshotReason::trash, note);
  co_await changing;
}

Task<void> BinderRepository::putBack(std::string id) {
  Task<void> changing =
      changeStructure([id](const Structure& s) { return s.restoreFromTrash(id); }, SnapshotReason::trash, "Put back");
  co_await changing;
}

// ---- Changes that also write documents ------------------------------------------------

Task<DocumentText> BinderRepository::templateIn(const ProjectSession::ChangeTurn& turn, std::string parentId) {
  const Structure& structure = session_.current(turn).structure;
  const BinderNode* parent = structure.find(parentId);
  const BinderNode* model = parent && parent->templateId ? structure.find(*parent->templateId) : nullptr;
  // Empty text is the result when the parent is missing, names no template, names a node that is
  // gone, or names one without a file. A new document can therefore be made in each of these
  // cases.
  if (!model || !model->file) co_return DocumentText{};
  Task<DocumentText> reading = turn.folder().readText(*model->file);
  co_return co_await reading;
}

Task<std::string> BinderRepository::createDocument(std::optional<std::string> parentId,
                                                   std::optional<std::string> afterId,
                                                   std::optional<std::string> title) {
  Task<ProjectSession::ChangeTurn> waiting = session_.takeTurn();
  ProjectSession::ChangeTurn turn = co_await waiting;
  // This is a copy, not a reference into the session, because it is read on both sides of an
  // await.
  const OpenProject project = session_.current(turn);
  const std::string id = format::newId(8);
  const std::string path = format::ProjectTemplate::textPath(id, project.meta.type);
  std::string parent;
  // afterId takes precedence: with both ids given, parentId is ignored. With neither, the document
  // goes into the draft root. A root has no parent, so nothing can be inserted beside it.
  if (afterId) {
    auto afterParent = project.structure.parentOf(*afterId);
    if (!afterParent) {
      throw StructureException(project.structure.find(*afterId) ? "Cannot insert next to a root"
                                                                : "No node " + *afterId);
    }
    parent = *afterParent;
  } else {
    parent = parentId ? *parentId : project.structure.draft().id;
  }
  const std::string nodeTitle =
      title ? *title : nextTitle(project.structure, parent, profileOf(project).documentWord, NodeKind::text);

  // The template is read before the binder changes, so a failed read leaves no new node behind.
  Task<DocumentText> templating = templateIn(turn, parent);
  DocumentText text = co_await templating;

  BinderNode node = newDocumentNode(id, nodeTitle, path);
  // The node and its text go into one mutation, so no separate write follows for a document the
  // binder already lists.
  Task<Structure> inserting = session_.mutateStructure(
      turn,
      [node, parent, afterId](const Structure& s) {
        // When afterId is set, parent has served only for the title and the template; the position
        // comes from afterId alone.
        return afterId ? s.insertAfter(node, *afterId) : s.insert(node, parent);
      },
      SnapshotReason::structure, "New " + nodeTitle, true, {{path, std::move(text)}});
  co_await inserting;
  co_return id;
}

Task<BinderRepository::CreatedFolder> BinderRepository::createFolderWithScene(std::string parentId, std::string title) {
  Task<ProjectSession::ChangeTurn> waiting = session_.takeTurn();
  ProjectSession::ChangeTurn turn = co_await waiting;
  const OpenProject project = session_.current(turn);
  const TypeProfile& profile = profileOf(project);
  // Both ids are made up front because the scene's id also names its file. The scene is then
  // placed inside the folder before the insertion, so one mutation adds both nodes.
  CreatedFolder created{format::newId(8), format::newId(8)};
  const std::string path = format::ProjectTemplate::textPath(created.sceneId, project.meta.type);

  // A title of nothing but white space counts as none and is replaced by the next numbered folder
  // title; "  Part A " becomes "Part A".
  const std::string trimmed = platform::toUtf8(trimWhiteSpace(platform::toUtf16(title)));
  const std::string folderTitle =
      trimmed.empty() ? nextTitle(project.structure, parentId, profile.newFolderWord(), NodeKind::folder) : trimmed;
  BinderNode folder = BinderNode::make(created.folderId, NodeKind::folder, folderTitle);
  // The folder is new and has no other child, so the first number is written directly without a
  // call to nextTitle.
  folder.children.push_back(newDocumentNode(created.sceneId, profile.documentWord + " 1", path));
  Task<Structure> inserting = session_.mutateStructure(
      turn, [folder, parentId](const Structure& s) { return s.insert(folder, parentId); }, SnapshotReason::structure,
      "New " + folderTitle, true, {{path, DocumentText{}}});
  co_await inserting;
  co_return created;
}

Task<void> BinderRepository::emptyTrash() {
  Task<ProjectSession::ChangeTurn> waiting = session_.takeTurn();
  ProjectSession::ChangeTurn turn = co_await waiting;
  const Structure& before = session_.current(turn).structure;
  // The paths are collected before the mutation, since afterwards the nodes that name them are
  // gone from the binder.
  const std::set<std::string> trashed = before.filesUnder(before.trash().id);
  // The binder is changed before any file is deleted. If a deletion fails, what remains is a file
  // without a node, not a node whose text is missing.
  Task<Structure> emptying = session_.mutateStructure(
      turn, [](const Structure& s) { return s.emptyTrash(); }, SnapshotReason::emptyTrash, "Empty trash");
  const Structure after = co_await emptying;
  // A file that a node outside the trash also names stays.
  std::set<std::string> kept;
  // Gathers the files still named under each root of the emptied binder. If the trash named a and
  // b and a draft node also names b, only a is deleted below.
  for (const BinderNode& root : after.roots()) kept.merge(after.filesUnder(root.id));
  for (const std::string& path : trashed) {
    if (kept.contains(path)) continue;
    Task<void> deleting = turn.folder().deleteFile(path);
    co_await deleting;
  }
}

Task<std::string> BinderRepository::merge(std::vector<std::string> ids) {
  Task<ProjectSession::ChangeTurn> waiting = session_.takeTurn();
  ProjectSession::ChangeTurn turn = co_await waiting;
  // The node pointers below point into this copy. It must stay a local value: they are used after
  // several awaits, the last time for the returned id once the session's structure has changed.
  const Structure structure = session_.current(turn).structure;
  std::vector<const BinderNode*> nodes;
  for (const std::string& id : inBinderOrder(structure, ids)) {
    const BinderNode* node = structure.find(id);
    // find cannot fail here, since the ids were just taken from this same structure. Nodes without
    // a file, such as plain folders, are left out of the merge.
    if (node->file) nodes.push_back(node);
  }
  // Checked after the filtering and before anything is written: one document selected with a
  // folder is still refused.
  if (nodes.size() < 2) throw StructureException("Select two or more documents to merge");

  std::vector<DocumentText> documents;
  for (const BinderNode* node : nodes) {
    Task<DocumentText> reading = turn.folder().readText(*node->file);
    documents.push_back(co_await reading);
  }
  // The snapshot is taken by hand before the first write, so it precedes every change of the
  // merge. The mutation further down passes false and does not ask for a second one.
  Task<format::SnapshotManifest> snapshot = turn.folder().snapshots().create(
      SnapshotReason::structure, "Merge " + std::to_string(nodes.size()) + " documents");
  co_await snapshot;
  // The first document in binder order receives the joined text. The others are trashed only after
  // this write has succeeded, so a failed write leaves them where they were.
  Task<void> writing = turn.folder().writeText(*nodes.front()->file, joined(documents));
  co_await writing;

  std::vector<std::string> others;
  for (std::size_t i = 1; i < nodes.size(); ++i) others.push_back(nodes[i]->id);
  Task<Structure> trashing = session_.mutateStructure(
      turn,
      [others](const Structure& s) {
        Structure trashed = s;
        // Only the nodes go to the trash; their files are not deleted here and remain until
        // emptyTrash.
        for (const std::string& id : others) trashed = trashed.trashNode(id);
        return trashed;
      },
      SnapshotReason::structure, std::nullopt, false);
  co_await trashing;
  co_return nodes.front()->id;
}

// Gives the text in after to a new document placed behind the original and leaves before in the
// original's file. Both texts come from the caller and are written as given, without comparison
// with the stored text. Returns the id of the new document.
Task<std::string> BinderRepository::split(std::string id, DocumentText before, DocumentText after) {
  Task<ProjectSession::ChangeTurn> waiting = session_.takeTurn();
  ProjectSession::ChangeTurn turn = co_await waiting;
  const OpenProject project = session_.current(turn);
  const BinderNode* found = project.structure.find(id);
  if (!found) throw StructureException("No node " + id);
  if (!found->file) throw StructureException("Only a document can be split");
  const BinderNode node = *found;
  const std::string parent = parentOrThrow(project.structure, id);

  const std::string newId = format::newId(8);
  const std::string path = format::ProjectTemplate::textPath(newId, project.meta.type);
  // The new document takes the original's status but not its title: it gets the next numbered
  // title among its siblings.
  BinderNode second = newDocumentNode(
      newId, nextTitle(project.structure, parent, profileOf(project).documentWord, NodeKind::text), path, node.status);
  // The second half is in the binder before the first is cut from the
  // document: a refused or failed step leaves the whole text in the binder.
  Task<Structure> inserting = session_.mutateStructure(
      turn, [second, id](const Structure& s) { return s.insertAfter(second, id); }, SnapshotReason::structure,
      "Split " + node.title, true, {{path, std::move(after)}});
  co_await inserting;
  Task<void> writingBefore = turn.folder().writeText(*node.file, std::move(before));
  co_await writingBefore;
  co_return newId;
}

// ---- Notes of a node --------------------------------------------------------------------

Task<DocumentText> BinderRepository::readNotes(std::string id) {
  // Reading takes no turn. The shared pointer keeps the folder object alive until the read has
  // finished, even if the session lets go of its own.
  const std::shared_ptr<format::ProjectFolder> folder = session_.heldFolder();
  Task<DocumentText> reading = folder->readText(notesPath(id));
  co_return co_await reading;
}

Task<void> BinderRepository::writeNotes(std::string id, DocumentText text) {
  Task<ProjectSession::ChangeTurn> waiting = session_.takeTurn();
  ProjectSession::ChangeTurn turn = co_await waiting;
  Task<void> writing = writeNotes(turn, std::move(id), std::move(text));
  co_await writing;
}

// Takes a snapshot before each write and leaves the structure untouched. The id is used only to
// build the path and is not looked up in the binder.
Task<void> BinderRepository::writeNotes(const ProjectSession::ChangeTurn& turn, std::string id, DocumentText text) {
  Task<format::SnapshotManifest> snapshot = turn.folder().snapshots().create(SnapshotReason::structure, "Notes");
  co_await snapshot;
  Task<void> writing = turn.folder().writeText(notesPath(id), std::move(text));
  co_await writing;
}

}  // namespace tavro::data
