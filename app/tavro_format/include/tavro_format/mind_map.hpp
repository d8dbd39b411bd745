#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The plan's mind map: one tree of short text nodes, kept in
// "plan/mindmap.json". Every operation is called on the root and returns a
// new root; one that cannot be carried out returns the tree unchanged.
namespace tavro::format {

struct MindMapLink {
  std::string kind;  // "note", "binder", ...
  std::string target;

  nlohmann::json toJson() const;
  bool operator==(const MindMapLink&) const = default;
};

struct MindMapNode {
  // The deepest the program lets a map grow, in ideas on a path from the
  // root (itself one): two levels of JSON an idea, its file then nests
  // well within what a JSON reader takes.
  static constexpr std::size_t maxDepth = 100;

  std::string id;
  std::string text;
  std::vector<MindMapNode> children;
  std::vector<MindMapLink> links;

  static MindMapNode fromJson(const nlohmann::json& json);
  nlohmann::json toJson() const;
  bool operator==(const MindMapNode&) const = default;

  std::vector<std::pair<const MindMapNode*, std::size_t>> flatten(std::size_t depth = 0) const;
  // The ideas on the longest path down from this one, itself included.
  std::size_t depth() const;
  const MindMapNode* find(const std::string& nodeId) const;
  std::optional<std::string> parentOf(const std::string& nodeId) const;
  bool isWithin(const std::string& nodeId, const std::string& ancestorId) const;

  MindMapNode update(const std::string& nodeId, const std::function<MindMapNode(const MindMapNode&)>& change) const;
  MindMapNode remove(const std::string& nodeId) const;
  MindMapNode addChild(const std::string& parentId, MindMapNode child,
                       std::optional<std::size_t> index = std::nullopt) const;
  MindMapNode addSibling(const std::string& nodeId, MindMapNode node) const;
  MindMapNode indent(const std::string& nodeId) const;
  MindMapNode outdent(const std::string& nodeId) const;
  MindMapNode moveUp(const std::string& nodeId) const;
  MindMapNode moveDown(const std::string& nodeId) const;
  MindMapNode wrap(const std::string& nodeId, MindMapNode wrapper) const;
  MindMapNode moveTo(const std::string& nodeId, const std::string& targetId) const;
  MindMapNode moveNextTo(const std::string& nodeId, const std::string& targetId, bool after) const;

 private:
  // Rebuilds bottom-up, passing every rebuilt node through change.
  MindMapNode mapTree(const std::function<MindMapNode(MindMapNode)>& change) const;
  MindMapNode shift(const std::string& nodeId, int delta) const;
  MindMapNode insertAt(const std::string& parentId, MindMapNode node, std::size_t index) const;
};

}  // namespace tavro::format
