/*
 * Queries and edits a tree of binder nodes held as a list of roots. Edits leave the structure they
 * are called on unchanged and return a new one, rebuilt by copying. Lookups flatten the tree in
 * reading order and take the first node with the id. Moving, indenting, trashing and restoring all
 * go through move, which checks the target, drops the node and inserts it again. Node pointers
 * handed out point into the structure that was asked, so they last no longer than it does.
 */
#include "tavro_format/structure.hpp"

#include "tavro_format/errors.hpp"

#include <algorithm>
#include <stdexcept>

namespace tavro::format {
namespace {

// Lists each node before its children, with its depth, its parent's id and its position among its
// siblings. Entries point at the nodes themselves, so the vectors walked must outlive the result.
void walk(const std::vector<BinderNode>& nodes, std::size_t depth, const std::optional<std::string>& parentId,
          std::vector<FlatNode>& out) {
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    out.push_back(FlatNode{&nodes[i], depth, parentId, i});
    walk(nodes[i].children, depth + 1, nodes[i].id, out);
  }
}

// Rebuilds bottom-up, passing every rebuilt node through change.
std::vector<BinderNode> mapNodes(const std::vector<BinderNode>& nodes,
                                 const std::function<BinderNode(BinderNode)>& change) {
  std::vector<BinderNode> out;
  out.reserve(nodes.size());
  for (const BinderNode& node : nodes) {
    BinderNode copy = node;
    copy.children = mapNodes(node.children, change);
    out.push_back(change(std::move(copy)));
  }
  return out;
}

// A dropped node takes its whole subtree with it, and every node that repeats the id goes too.
std::vector<BinderNode> dropId(const std::vector<BinderNode>& nodes, const std::string& id) {
  std::vector<BinderNode> out;
  for (const BinderNode& node : nodes) {
    if (node.id == id) continue;
    BinderNode copy = node;
    copy.children = dropId(node.children, id);
    out.push_back(std::move(copy));
  }
  return out;
}

// No index, or one past the end, appends.
void insertClamped(std::vector<BinderNode>& list, BinderNode node, std::optional<std::size_t> index) {
  std::size_t at = std::min(index.value_or(list.size()), list.size());
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), std::move(node));
}

}  // namespace

// Adds the front and back matter roots where they are lacking, on either side of the draft:
// [draft, trash] becomes [front matter, draft, back matter, trash]. Without a draft root there is
// no place to put them, so the roots stay as given.
Structure Structure::withMatter(std::vector<BinderNode> roots) {
  auto isDraft = [](const BinderNode& n) { return n.kind == NodeKind::draftRoot; };
  auto hasKind = [&](NodeKind kind) {
    return std::any_of(roots.begin(), roots.end(), [&](const BinderNode& n) { return n.kind == kind; });
  };
  auto draft = std::find_if(roots.begin(), roots.end(), isDraft);
  if (draft == roots.end()) return Structure(std::move(roots));
  if (!hasKind(NodeKind::backMatterRoot)) {
    // Inserting may reallocate the vector and invalidate draft, so it is set again from the
    // returned iterator, one step back from the new root.
    draft = roots.insert(draft + 1, BinderNode::make("backmatter", NodeKind::backMatterRoot, "Back matter")) - 1;
  }
  if (!hasKind(NodeKind::frontMatterRoot)) {
    roots.insert(draft, BinderNode::make("frontmatter", NodeKind::frontMatterRoot, "Front matter"));
  }
  return Structure(std::move(roots));
}

// A missing root throws std::out_of_range, not the StructureException that the edits throw for a
// bad id.
const BinderNode& Structure::rootOf(NodeKind kind) const {
  for (const BinderNode& root : roots_) {
    if (root.kind == kind) return root;
  }
  throw std::out_of_range("The structure has no " + std::string(nodeKindWire(kind)) + " root.");
}

const BinderNode& Structure::draft() const { return rootOf(NodeKind::draftRoot); }
const BinderNode& Structure::frontMatter() const { return rootOf(NodeKind::frontMatterRoot); }
const BinderNode& Structure::backMatter() const { return rootOf(NodeKind::backMatterRoot); }
const BinderNode& Structure::research() const { return rootOf(NodeKind::researchRoot); }
const BinderNode& Structure::trash() const { return rootOf(NodeKind::trashRoot); }

// Given a node, lists only what lies below it: the node itself is left out and its children have
// depth 0.
std::vector<FlatNode> Structure::flatten(const BinderNode* under) const {
  std::vector<FlatNode> out;
  if (under) {
    walk(under->children, 0, under->id, out);
  } else {
    walk(roots_, 0, std::nullopt, out);
  }
  return out;
}

const BinderNode* Structure::find(const std::string& id) const {
  for (const FlatNode& entry : flatten()) {
    if (entry.node->id == id) return entry.node;
  }
  return nullptr;
}

// Empty both for a root and for an unknown id; a caller that must tell them apart also asks find.
std::optional<std::string> Structure::parentOf(const std::string& id) const {
  for (const FlatNode& entry : flatten()) {
    if (entry.node->id == id) return entry.parentId;
  }
  return std::nullopt;
}

// Nearest parent first, ending with the root; empty for a root or an unknown id.
std::vector<std::string> Structure::ancestorsOf(const std::string& id) const {
  std::vector<std::string> ancestors;
  for (auto parent = parentOf(id); parent; parent = parentOf(*parent)) {
    // A malformed file can repeat ids; never walk in a circle.
    if (std::find(ancestors.begin(), ancestors.end(), *parent) != ancestors.end()) break;
    ancestors.push_back(*parent);
  }
  return ancestors;
}

std::size_t Structure::indexOf(const std::string& id) const {
  for (const FlatNode& entry : flatten()) {
    if (entry.node->id == id) return entry.index;
  }
  throw StructureException("No node " + id);
}

// The node's own value comes first, then that of its nearest ancestor. A value that accept turns
// down does not end the search, which goes on upwards.
std::optional<std::string> Structure::narratedBy(const std::string& id,
                                                 const std::function<bool(const std::string&)>& accept) const {
  std::vector<std::string> chain{id};
  for (std::string& ancestor : ancestorsOf(id)) chain.push_back(std::move(ancestor));
  for (const std::string& nodeId : chain) {
    const BinderNode* node = find(nodeId);
    if (node && node->narratedBy && accept(*node->narratedBy)) return node->narratedBy;
  }
  return std::nullopt;
}

// The node itself does not count, so the draft root is not in the draft, nor the trash root in the
// trash.
bool Structure::hasAncestorOfKind(const std::string& id, NodeKind kind) const {
  for (const std::string& ancestor : ancestorsOf(id)) {
    const BinderNode* node = find(ancestor);
    if (node && node->kind == kind) return true;
  }
  return false;
}

bool Structure::isInDraft(const std::string& id) const { return hasAncestorOfKind(id, NodeKind::draftRoot); }
bool Structure::isInTrash(const std::string& id) const { return hasAncestorOfKind(id, NodeKind::trashRoot); }
bool Structure::isInMatter(const std::string& id) const {
  return hasAncestorOfKind(id, NodeKind::frontMatterRoot) || hasAncestorOfKind(id, NodeKind::backMatterRoot);
}

std::vector<const BinderNode*> Structure::documentsUnder(const std::string& id) const {
  std::vector<const BinderNode*> documents;
  const BinderNode* node = find(id);
  if (!node) return documents;
  // A root's own file is not counted as a document here, whereas filesUnder does include it.
  if (node->file && !isRoot(node->kind)) documents.push_back(node);
  for (const FlatNode& entry : flatten(node)) {
    if (entry.node->file) documents.push_back(entry.node);
  }
  return documents;
}

std::set<std::string> Structure::filesUnder(const std::string& id) const {
  std::set<std::string> files;
  const BinderNode* node = find(id);
  if (!node) return files;
  if (node->file) files.insert(*node->file);
  for (const FlatNode& entry : flatten(node)) {
    if (entry.node->file) files.insert(*entry.node->file);
  }
  return files;
}

Structure Structure::updateNode(const std::string& id,
                                const std::function<BinderNode(const BinderNode&)>& change) const {
  if (!find(id)) throw StructureException("No node " + id);
  return Structure(mapNodes(roots_, [&](BinderNode node) { return node.id == id ? change(node) : node; }));
}

Structure Structure::insert(BinderNode node, const std::string& parentId, std::optional<std::size_t> index) const {
  if (!find(parentId)) throw StructureException("No parent " + parentId);
  // mapNodes visits every node, so the flag keeps the new node from being inserted twice when the
  // parent's id is repeated.
  bool inserted = false;
  return Structure(mapNodes(roots_, [&](BinderNode parent) {
    if (parent.id == parentId && !inserted) {
      insertClamped(parent.children, node, index);
      inserted = true;
    }
    return parent;
  }));
}

std::string Structure::requireParent(const std::string& id) const {
  if (!find(id)) throw StructureException("No node " + id);
  auto parent = parentOf(id);
  if (!parent) throw StructureException("Cannot move a root folder");
  return *parent;
}

Structure Structure::insertAfter(BinderNode node, const std::string& siblingId) const {
  auto parent = parentOf(siblingId);
  if (!parent) throw StructureException("Cannot insert next to a root");
  return insert(std::move(node), *parent, indexOf(siblingId) + 1);
}

// The index counts positions in the target's children as they are before the move, with the node
// still in place. Without an index the node goes last.
Structure Structure::move(const std::string& id, const std::string& newParentId,
                          std::optional<std::size_t> index) const {
  const BinderNode* node = find(id);
  if (!node) throw StructureException("No node " + id);
  if (isRoot(node->kind)) throw StructureException("Cannot move a root folder");
  if (newParentId == id) throw StructureException("Cannot move a folder into itself");
  // A target inside the moved node would be dropped along with it, leaving no parent to insert
  // under.
  auto targetAncestors = ancestorsOf(newParentId);
  if (std::find(targetAncestors.begin(), targetAncestors.end(), id) != targetAncestors.end()) {
    throw StructureException("Cannot move a folder into itself");
  }
  // Dropping the node shifts its later siblings down by one. Moving A to index 2 in [A, B, C]
  // leaves [B, C], so it goes in at 1 and gives [B, A, C].
  if (index && parentOf(id) == newParentId && indexOf(id) < *index) *index -= 1;
  BinderNode moved = *node;
  return Structure(dropId(roots_, id)).insert(std::move(moved), newParentId, index);
}

// The node becomes the last child of the sibling just before it; a first child has none and stays
// put.
Structure Structure::indent(const std::string& id) const {
  auto parent = requireParent(id);
  std::size_t index = indexOf(id);
  if (index == 0) return *this;
  return move(id, find(parent)->children[index - 1].id);
}

// The node lands right after its old parent. Directly under a root there is no grandparent, so
// nothing changes.
Structure Structure::outdent(const std::string& id) const {
  auto parent = requireParent(id);
  auto grandparent = parentOf(parent);
  if (!grandparent) return *this;
  return move(id, *grandparent, indexOf(parent) + 1);
}

Structure Structure::moveUp(const std::string& id) const {
  auto parent = requireParent(id);
  std::size_t index = indexOf(id);
  if (index == 0) return *this;
  return move(id, parent, index - 1);
}

Structure Structure::moveDown(const std::string& id) const {
  auto parent = requireParent(id);
  std::size_t index = indexOf(id);
  if (index + 1 >= find(parent)->children.size()) return *this;
  // Two more, not one, because move counts the node itself: from 0 the target is 2, which move
  // lowers to 1.
  return move(id, parent, index + 2);
}

Structure Structure::trashNode(const std::string& id) const {
  // Read before the move, since afterwards the parent is the trash root and the way back would be
  // lost.
  auto parent = parentOf(id);
  if (!parent) throw StructureException(find(id) ? "Cannot trash a root" : "No node " + id);
  return move(id, trash().id).updateNode(id, [&](const BinderNode& node) {
    BinderNode trashed = node;
    trashed.trashedFrom = *parent;
    return trashed;
  });
}

Structure Structure::restoreFromTrash(const std::string& id) const {
  const BinderNode* node = find(id);
  if (!node) throw StructureException("No node " + id);
  const auto& from = node->trashedFrom;
  // The old parent must still exist outside the trash. isInTrash is false for the trash root
  // itself, hence the check of its kind. Failing this, the node goes to the draft root; in both
  // cases it is appended, as its old position is not recorded.
  bool backToParent = from && find(*from) && !isInTrash(*from) && find(*from)->kind != NodeKind::trashRoot;
  return move(id, backToParent ? *from : draft().id).updateNode(id, [](const BinderNode& restored) {
    BinderNode copy = restored;
    copy.trashedFrom.reset();
    return copy;
  });
}

// Only the children go: the root stays, because trash() throws without it and trashNode needs it
// as a target.
Structure Structure::emptyTrash() const {
  std::string trashId = trash().id;
  return updateNode(trashId, [](const BinderNode& node) {
    BinderNode emptied = node;
    emptied.children.clear();
    return emptied;
  });
}

}  // namespace tavro::format
