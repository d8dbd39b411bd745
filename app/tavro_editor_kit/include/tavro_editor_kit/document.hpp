#pragma once

#include "tavro_editor_kit/node.hpp"
#include "tavro_editor_kit/position.hpp"

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace tavro::editor_kit {

// An ordered list of nodes with unique ids.
class Document {
 public:
  Document() = default;
  // Throws std::invalid_argument when two nodes share an id.
  explicit Document(std::vector<NodePtr> nodes);
  static Document ofNodes(std::vector<Node> nodes);

  const std::vector<NodePtr>& nodes() const { return nodes_; }
  std::size_t size() const { return nodes_.size(); }
  bool empty() const { return nodes_.empty(); }
  const Node& nodeAt(std::size_t index) const { return *nodes_[index]; }
  const Node* nodeById(const std::string& id) const;
  // The node when it exists and holds text, else null.
  const Node* textNode(const std::string& id) const;
  std::optional<std::size_t> indexOf(const std::string& id) const;

  // Orders two positions in document order: negative, zero or positive.
  // Both must name nodes of this document.
  int compare(const DocumentPosition& a, const DocumentPosition& b) const;
  // The range with start before end; empty when a node is missing.
  std::optional<DocumentRange> ordered(const DocumentRange& range) const;

  bool operator==(const Document& other) const;

  // Used by the editor's commands and history only.
  void replaceAt(std::size_t index, NodePtr node);
  void insertAt(std::size_t index, NodePtr node);
  void removeAt(std::size_t index);

 private:
  void reindexFrom(std::size_t index) const;

  std::vector<NodePtr> nodes_;
  // Where each node was last seen. Inserting or removing a node moves the
  // ones after it; their places are brought up to date only when a lookup
  // finds a node moved, so an edit costs no pass over the document.
  mutable std::unordered_map<std::string, std::size_t> index_;
  mutable std::size_t movedFrom_ = 0;
};

}  // namespace tavro::editor_kit
