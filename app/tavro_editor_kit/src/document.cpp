/*
 * Keeps an ordered list of shared nodes and a map from id to place that is repaired lazily.
 * Inserting or removing a node leaves later map entries stale and lowers movedFrom_ to the first
 * place that may be wrong; entries before it are exact. indexOf() corrects what it finds stale, so
 * even const lookups write to the map. The mutators trust the index they are given.
 */
#include "tavro_editor_kit/document.hpp"

#include <algorithm>
#include <stdexcept>

namespace tavro::editor_kit {

Document::Document(std::vector<NodePtr> nodes) : nodes_(std::move(nodes)) {
  reindexFrom(0);
  movedFrom_ = nodes_.size();
  // Nodes with the same id share one map entry: three nodes with two distinct ids give a map of
  // size 2, and the document is rejected.
  if (index_.size() != nodes_.size()) throw std::invalid_argument("two nodes of a document share an id");
}

Document Document::ofNodes(std::vector<Node> nodes) {
  std::vector<NodePtr> pointers;
  pointers.reserve(nodes.size());
  for (auto& node : nodes) pointers.push_back(std::make_shared<const Node>(std::move(node)));
  return Document(std::move(pointers));
}

const Node* Document::nodeById(const std::string& id) const {
  const auto index = indexOf(id);
  return index ? nodes_[*index].get() : nullptr;
}

const Node* Document::textNode(const std::string& id) const {
  const Node* node = nodeById(id);
  return node != nullptr && node->isText ? node : nullptr;
}

std::optional<std::size_t> Document::indexOf(const std::string& id) const {
  const auto found = index_.find(id);
  if (found == index_.end()) return std::nullopt;
  // Ids are unique: a node with this id at the remembered place is this one.
  // Nodes removed or inserted just before it moved it by a few places.
  const std::size_t remembered = found->second;
  // With 10 remembered and two earlier nodes since removed, places 6 to 14 are searched and the
  // node turns up at 8, with no full reindex.
  constexpr std::size_t kNear = 4;
  const std::size_t from = remembered > kNear ? remembered - kNear : 0;
  for (std::size_t i = from; i < nodes_.size() && i <= remembered + kNear; ++i) {
    if (nodes_[i]->id == id) {
      found->second = i;
      return i;
    }
  }
  // Each id in the list already has an entry, so this only overwrites values and the iterator
  // found stays valid.
  reindexFrom(movedFrom_);
  movedFrom_ = nodes_.size();
  return found->second;
}

int Document::compare(const DocumentPosition& a, const DocumentPosition& b) const {
  const auto left = indexOf(a.nodeId);
  const auto right = indexOf(b.nodeId);
  if (!left || !right) throw std::invalid_argument("position in a node that is not in the document");
  if (*left != *right) return *left < *right ? -1 : 1;
  return a.offset == b.offset ? 0 : (a.offset < b.offset ? -1 : 1);
}

std::optional<DocumentRange> Document::ordered(const DocumentRange& range) const {
  // Checked first because compare() throws for a missing node.
  if (!indexOf(range.start.nodeId) || !indexOf(range.end.nodeId)) return std::nullopt;
  if (compare(range.start, range.end) <= 0) return range;
  return DocumentRange{range.end, range.start};
}

bool Document::operator==(const Document& other) const {
  if (nodes_.size() != other.nodes_.size()) return false;
  for (std::size_t i = 0; i < nodes_.size(); ++i) {
    // Nodes shared by both documents match by pointer, which spares comparing their contents.
    if (nodes_[i] != other.nodes_[i] && !(*nodes_[i] == *other.nodes_[i])) return false;
  }
  return true;
}

void Document::replaceAt(std::size_t index, NodePtr node) {
  if (nodes_[index]->id != node->id) {
    index_.erase(nodes_[index]->id);
    index_[node->id] = index;
  }
  nodes_[index] = std::move(node);
}

void Document::insertAt(std::size_t index, NodePtr node) {
  // The id is read before the node is moved into the list.
  index_[node->id] = index;
  nodes_.insert(nodes_.begin() + static_cast<std::ptrdiff_t>(index), std::move(node));
  movedFrom_ = std::min(movedFrom_, index + 1);
}

void Document::removeAt(std::size_t index) {
  index_.erase(nodes_[index]->id);
  nodes_.erase(nodes_.begin() + static_cast<std::ptrdiff_t>(index));
  movedFrom_ = std::min(movedFrom_, index);
}

void Document::reindexFrom(std::size_t index) const {
  for (std::size_t i = index; i < nodes_.size(); ++i) index_[nodes_[i]->id] = i;
}

}  // namespace tavro::editor_kit
