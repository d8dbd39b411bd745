#pragma once

#include <tavro/bloc/ai/ai_request_state.hpp>
#include <tavro/editor/changeset_model.hpp>
#include <tavro_format/mind_map.hpp>

#include <optional>
#include <set>
#include <string>
#include <vector>

// Ideas the AI proposed for one branch of the mind map, read from the AI
// request that was asked to flesh the branch out: they show provisionally
// under the branch until the author accepts or rejects them all. Only the
// mind map's add items of the request's change set are ideas.
namespace tavro::ui::plan {

// The inline tag of a request about a branch: "mindmap:" and its id.
std::string ghostTag(const std::string& branchId);

struct GhostIdeas {
  static constexpr const char* kGhostPrefix = "ghost:";

  std::string branchId;
  editor::Changeset changeset;
  // The add items the author did not reject, in change-set order.
  std::vector<editor::ChangesetItem> items;
  std::set<std::string> acceptedIds;

  // None unless the request ended in a change set for a branch with at
  // least one idea left; rejected holds indexes into the change set.
  static std::optional<GhostIdeas> of(const bloc::AiRequestState& request);

  // The ideas to show under a node: a ghost node's id for ideas that go
  // under another new idea; the branch's for the rest.
  std::vector<const editor::ChangesetItem*> childrenOf(const std::string& nodeId) const;
  // The map with the ideas under the branch as nodes whose ids begin with
  // "ghost:"; unchanged when the branch is not in it.
  format::MindMapNode withGhosts(const format::MindMapNode& root) const;
  // The item behind a ghost node's id, if it is one.
  const editor::ChangesetItem* itemOfNode(const std::string& nodeId) const;
  static std::string textOf(const editor::ChangesetItem& item);

  bool operator==(const GhostIdeas&) const = default;
};

}  // namespace tavro::ui::plan
