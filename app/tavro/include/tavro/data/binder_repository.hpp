#pragma once

#include "tavro/data/project_session.hpp"

#include <tavro_format/document_text.hpp>
#include <tavro_format/structure.hpp>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Every change of the open project's binder: new documents and folders with
// their default titles, moves, the trash, merging and splitting, folder
// templates and the notes of a node. Each operation runs in the session's
// change turn from start to end, so two issued together never work from the
// same binder; documents are written before the binder points to them.
namespace tavro::data {

class BinderRepository {
 public:
  using NodeChange = std::function<format::BinderNode(const format::BinderNode&)>;

  struct CreatedFolder {
    std::string folderId;
    std::string sceneId;
  };

  explicit BinderRepository(ProjectSession& session) : session_(session) {}

  // After afterId (in its parent), else at the end of parentId, else of the
  // draft; titled with the next free document title unless given. Returns its id.
  Task<std::string> createDocument(std::optional<std::string> parentId = std::nullopt,
                                   std::optional<std::string> afterId = std::nullopt,
                                   std::optional<std::string> title = std::nullopt);
  // A folder holding one empty document, at the end of parentId.
  Task<CreatedFolder> createFolderWithScene(std::string parentId, std::string title);
  Task<void> rename(std::string id, std::string title);
  // Without a note, the snapshot is named by what the change made different.
  Task<void> update(std::string id, NodeChange change, std::string note = {}, bool snapshot = true);
  // The same within a turn already held.
  Task<void> update(const ProjectSession::ChangeTurn& turn, std::string id, NodeChange change, std::string note = {},
                    bool snapshot = true);
  // What a change of one node made different, as a snapshot names it:
  // "Rename", "Synopsis", "Status", ..., or "Info" for several at once.
  static std::string changeNote(const format::BinderNode& before, const format::BinderNode& after);
  // Sets, or with none clears, the document new pages in the folder start from.
  Task<void> setTemplate(std::string folderId, std::optional<std::string> templateId);
  // index is the drop position among the children of parentId (none: the
  // node's own parent) before the node is taken out.
  Task<void> reorder(std::string id, std::size_t index, std::optional<std::string> parentId = std::nullopt);
  Task<void> moveMany(std::vector<std::string> ids, std::string parentId);
  Task<void> moveUp(std::string id);
  Task<void> trash(std::vector<std::string> ids);
  Task<void> putBack(std::string id);
  // Deletes the trashed files once the binder without them is written.
  Task<void> emptyTrash();
  // Joins the documents into the first, trashing the others; returns its id.
  Task<std::string> merge(std::vector<std::string> ids);
  // The node keeps before; a new node right after it gets after. Returns its id.
  Task<std::string> split(std::string id, format::DocumentText before, format::DocumentText after);
  // Empty when the node has no notes yet.
  Task<format::DocumentText> readNotes(std::string id);
  Task<void> writeNotes(std::string id, format::DocumentText text);
  Task<void> writeNotes(const ProjectSession::ChangeTurn& turn, std::string id, format::DocumentText text);

  std::string nextLeafTitle(const std::string& parentId) const;
  std::string nextFolderTitle(const std::string& parentId) const;

  static std::string notesPath(const std::string& id) { return "notes/" + id + ".md"; }
  // The ids that name nodes, in the order of a walk of the whole binder.
  static std::vector<std::string> inBinderOrder(const format::Structure& structure,
                                                const std::vector<std::string>& ids);
  // word + " " + n: n is one more than the children of that kind, or than
  // the highest number of a child titled word + " " + number.
  static std::string nextTitle(const format::Structure& structure, const std::string& parentId, const std::string& word,
                               format::NodeKind kind);

 private:
  Task<void> changeStructure(ProjectSession::StructureChange change, format::SnapshotReason reason,
                             std::optional<std::string> note);
  Task<format::DocumentText> templateIn(const ProjectSession::ChangeTurn& turn, std::string parentId);

  ProjectSession& session_;
};

}  // namespace tavro::data
