/*
 * Turns the answer to an inline AI request into proposed ideas that can be drawn in the mind map
 * without being stored there. GhostIdeas::of() picks out the ideas still open to acceptance, and
 * withGhosts() returns a copy of the tree with them hung under the branch, asking childrenOf() at
 * each level. A ghost node's id is the ghost prefix plus the changeset item's id, which is how
 * itemOfNode() finds the item behind a node.
 */
#include "tavro/ui/plan/ghost_ideas.hpp"

#include <algorithm>

namespace tavro::ui::plan {

namespace {

// Written by ghostTag() and stripped by of(), so "mindmap:n7" gives back branch "n7".
constexpr const char* kTagPrefix = "mindmap:";

// of() keeps just the items that pass this test, which is why the other methods dereference its
// result unchecked.
const editor::MindMapEditItem* addedIdea(const editor::ChangesetItem& item) {
  const auto* idea = item.as<editor::MindMapEditItem>();
  return idea && idea->op == editor::MindMapOp::add ? idea : nullptr;
}

}  // namespace

std::string ghostTag(const std::string& branchId) { return kTagPrefix + branchId; }

std::optional<GhostIdeas> GhostIdeas::of(const bloc::AiRequestState& request) {
  if (request.phase != bloc::AiPhase::changeset || !request.inlineTag || !request.inlineTag->starts_with(kTagPrefix)) {
    return std::nullopt;
  }
  const editor::Changeset* changeset = request.changeset();
  if (!changeset) return std::nullopt;
  GhostIdeas ideas;
  ideas.branchId = request.inlineTag->substr(std::string(kTagPrefix).size());
  // The whole changeset is kept for the applier; acceptedIds says which of its items to apply.
  ideas.changeset = *changeset;
  for (std::size_t i = 0; i < changeset->items.size(); ++i) {
    const editor::ChangesetItem& item = changeset->items[i];
    // Rejections are indexes into the full changeset, so i must count the skipped items too.
    if (!addedIdea(item) || request.rejected.count(static_cast<int>(i)) > 0) continue;
    ideas.items.push_back(item);
    ideas.acceptedIds.insert(item.id);
  }
  // With no idea left the caller gets nullopt, never an empty set.
  if (ideas.items.empty()) return std::nullopt;
  return ideas;
}

// Under a ghost come the ideas naming its ideaId as parent; under the branch come those whose
// parent is no idea in the list. If B names A, B hangs under A, but once A is rejected B moves up
// to the branch. The pointers lead into items and last only while it is unchanged.
std::vector<const editor::ChangesetItem*> GhostIdeas::childrenOf(const std::string& nodeId) const {
  const auto underAnotherIdea = [this](const editor::MindMapEditItem& idea) {
    return std::any_of(items.begin(), items.end(),
                       [&](const editor::ChangesetItem& other) { return addedIdea(other)->ideaId == idea.parentId; });
  };
  std::vector<const editor::ChangesetItem*> children;
  const editor::ChangesetItem* parent = itemOfNode(nodeId);
  for (const editor::ChangesetItem& item : items) {
    const editor::MindMapEditItem& idea = *addedIdea(item);
    const bool under =
        parent ? idea.parentId == addedIdea(*parent)->ideaId : nodeId == branchId && !underAnotherIdea(idea);
    if (under) children.push_back(&item);
  }
  return children;
}

format::MindMapNode GhostIdeas::withGhosts(const format::MindMapNode& root) const {
  // The branch may no longer be in the tree; then the tree goes back as it came.
  if (!root.find(branchId)) return root;
  // Each ghost carries the ghosts that go under it; an idea naming itself
  // or its own descendant as parent is never reached, so cannot loop.
  const auto ghostOf = [this](const auto& self, const editor::ChangesetItem& item, int depth) -> format::MindMapNode {
    format::MindMapNode node{kGhostPrefix + item.id, textOf(item), {}, {}};
    // A second bound on the recursion: a chain of 3 ideas ends at depth 2, so the limit cuts no
    // real chain short.
    if (depth < static_cast<int>(items.size())) {
      for (const editor::ChangesetItem* child : childrenOf(node.id))
        node.children.push_back(self(self, *child, depth + 1));
    }
    return node;
  };
  return root.update(branchId, [&](const format::MindMapNode& branch) {
    format::MindMapNode changed = branch;
    for (const editor::ChangesetItem* item : childrenOf(branchId))
      changed.children.push_back(ghostOf(ghostOf, *item, 0));
    return changed;
  });
}

// Null for a node without the ghost prefix, which childrenOf() takes to mean that the node is not
// a proposal.
const editor::ChangesetItem* GhostIdeas::itemOfNode(const std::string& nodeId) const {
  if (!nodeId.starts_with(kGhostPrefix)) return nullptr;
  const std::string id = nodeId.substr(std::string(kGhostPrefix).size());
  for (const editor::ChangesetItem& item : items) {
    if (item.id == id) return &item;
  }
  return nullptr;
}

std::string GhostIdeas::textOf(const editor::ChangesetItem& item) {
  const auto* idea = item.as<editor::MindMapEditItem>();
  return idea ? idea->text : item.title;
}

}  // namespace tavro::ui::plan
