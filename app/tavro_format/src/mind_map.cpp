#include "tavro_format/mind_map.hpp"

#include "json_fields.hpp"

#include <algorithm>

namespace tavro::format {
namespace {

using nlohmann::json;
namespace fields = json_fields;

constexpr int maxMapDepth = 200;

MindMapNode mapNodeFromJson(const json& object, int depth) {
  fields::requireObject(object, "a mind map node");
  if (depth > maxMapDepth) throw FormatException("The mind map is nested too deeply.");
  MindMapNode node;
  node.id = fields::requiredString(object, "id");
  node.text = fields::stringOr(object, "text", "");
  if (const json* children = fields::optionalArray(object, "children")) {
    for (const json& child : *children) node.children.push_back(mapNodeFromJson(child, depth + 1));
  }
  if (const json* links = fields::optionalArray(object, "links")) {
    for (const json& link : *links) {
      fields::requireObject(link, "a mind map link");
      node.links.push_back({fields::requiredString(link, "kind"), fields::requiredString(link, "target")});
    }
  }
  return node;
}

void flattenInto(const MindMapNode& node, std::size_t depth,
                 std::vector<std::pair<const MindMapNode*, std::size_t>>& out) {
  out.emplace_back(&node, depth);
  for (const MindMapNode& child : node.children) flattenInto(child, depth + 1, out);
}

}  // namespace

json MindMapLink::toJson() const { return {{"kind", kind}, {"target", target}}; }

MindMapNode MindMapNode::fromJson(const json& object) { return mapNodeFromJson(object, 0); }

json MindMapNode::toJson() const {
  json childList = json::array(), linkList = json::array();
  for (const MindMapNode& child : children) childList.push_back(child.toJson());
  for (const MindMapLink& link : links) linkList.push_back(link.toJson());
  return {{"id", id}, {"text", text}, {"children", std::move(childList)}, {"links", std::move(linkList)}};
}

std::vector<std::pair<const MindMapNode*, std::size_t>> MindMapNode::flatten(std::size_t depth) const {
  std::vector<std::pair<const MindMapNode*, std::size_t>> out;
  flattenInto(*this, depth, out);
  return out;
}

std::size_t MindMapNode::depth() const {
  std::size_t deepest = 0;
  for (auto [node, below] : flatten()) deepest = std::max(deepest, below + 1);
  return deepest;
}

const MindMapNode* MindMapNode::find(const std::string& nodeId) const {
  for (auto [node, depth] : flatten()) {
    if (node->id == nodeId) return node;
  }
  return nullptr;
}

std::optional<std::string> MindMapNode::parentOf(const std::string& nodeId) const {
  for (auto [node, depth] : flatten()) {
    for (const MindMapNode& child : node->children) {
      if (child.id == nodeId) return node->id;
    }
  }
  return std::nullopt;
}

bool MindMapNode::isWithin(const std::string& nodeId, const std::string& ancestorId) const {
  const MindMapNode* ancestor = find(ancestorId);
  return ancestor && ancestor->find(nodeId) != nullptr;
}

MindMapNode MindMapNode::mapTree(const std::function<MindMapNode(MindMapNode)>& change) const {
  MindMapNode copy = *this;
  for (MindMapNode& child : copy.children) child = child.mapTree(change);
  return change(std::move(copy));
}

MindMapNode MindMapNode::update(const std::string& nodeId,
                                const std::function<MindMapNode(const MindMapNode&)>& change) const {
  if (!find(nodeId)) return *this;
  return mapTree([&](MindMapNode node) { return node.id == nodeId ? change(node) : node; });
}

MindMapNode MindMapNode::remove(const std::string& nodeId) const {
  if (nodeId == id) return *this;
  return mapTree([&](MindMapNode node) {
    std::erase_if(node.children, [&](const MindMapNode& child) { return child.id == nodeId; });
    return node;
  });
}

MindMapNode MindMapNode::insertAt(const std::string& parentId, MindMapNode node, std::size_t index) const {
  return update(parentId, [&](const MindMapNode& parent) {
    MindMapNode copy = parent;
    std::size_t at = std::min(index, copy.children.size());
    copy.children.insert(copy.children.begin() + static_cast<std::ptrdiff_t>(at), node);
    return copy;
  });
}

MindMapNode MindMapNode::addChild(const std::string& parentId, MindMapNode child,
                                  std::optional<std::size_t> index) const {
  return insertAt(parentId, std::move(child), index.value_or(SIZE_MAX));
}

static std::size_t indexAmongSiblings(const MindMapNode& parent, const std::string& nodeId) {
  for (std::size_t i = 0; i < parent.children.size(); ++i) {
    if (parent.children[i].id == nodeId) return i;
  }
  return parent.children.size();
}

MindMapNode MindMapNode::addSibling(const std::string& nodeId, MindMapNode node) const {
  auto parent = parentOf(nodeId);
  if (!parent) return addChild(id, std::move(node));
  return insertAt(*parent, std::move(node), indexAmongSiblings(*find(*parent), nodeId) + 1);
}

MindMapNode MindMapNode::indent(const std::string& nodeId) const {
  auto parent = parentOf(nodeId);
  if (!parent) return *this;
  const MindMapNode& parentNode = *find(*parent);
  std::size_t index = indexAmongSiblings(parentNode, nodeId);
  if (index == 0) return *this;
  std::string previousId = parentNode.children[index - 1].id;
  MindMapNode moved = parentNode.children[index];
  return remove(nodeId).addChild(previousId, std::move(moved));
}

MindMapNode MindMapNode::outdent(const std::string& nodeId) const {
  auto parent = parentOf(nodeId);
  if (!parent) return *this;
  auto grandparent = parentOf(*parent);
  if (!grandparent) return *this;
  MindMapNode moved = *find(nodeId);
  MindMapNode removed = remove(nodeId);
  return removed.insertAt(*grandparent, std::move(moved), indexAmongSiblings(*removed.find(*grandparent), *parent) + 1);
}

MindMapNode MindMapNode::shift(const std::string& nodeId, int delta) const {
  auto parent = parentOf(nodeId);
  if (!parent) return *this;
  std::size_t index = indexAmongSiblings(*find(*parent), nodeId);
  std::ptrdiff_t target = static_cast<std::ptrdiff_t>(index) + delta;
  if (target < 0 || target >= static_cast<std::ptrdiff_t>(find(*parent)->children.size())) return *this;
  return update(*parent, [&](const MindMapNode& node) {
    MindMapNode copy = node;
    std::swap(copy.children[index], copy.children[static_cast<std::size_t>(target)]);
    return copy;
  });
}

MindMapNode MindMapNode::moveUp(const std::string& nodeId) const { return shift(nodeId, -1); }
MindMapNode MindMapNode::moveDown(const std::string& nodeId) const { return shift(nodeId, +1); }

MindMapNode MindMapNode::wrap(const std::string& nodeId, MindMapNode wrapper) const {
  const MindMapNode* node = find(nodeId);
  if (!node) return *this;
  wrapper.children = {*node};
  if (nodeId == id) return wrapper;
  auto parent = *parentOf(nodeId);
  std::size_t index = indexAmongSiblings(*find(parent), nodeId);
  return remove(nodeId).insertAt(parent, std::move(wrapper), index);
}

MindMapNode MindMapNode::moveTo(const std::string& nodeId, const std::string& targetId) const {
  if (nodeId == id || !find(nodeId) || !find(targetId) || isWithin(targetId, nodeId)) return *this;
  MindMapNode moved = *find(nodeId);
  return remove(nodeId).addChild(targetId, std::move(moved));
}

MindMapNode MindMapNode::moveNextTo(const std::string& nodeId, const std::string& targetId, bool after) const {
  if (nodeId == targetId || nodeId == id || targetId == id || !find(nodeId) || !find(targetId) ||
      isWithin(targetId, nodeId)) {
    return *this;
  }
  MindMapNode moved = *find(nodeId);
  MindMapNode removed = remove(nodeId);
  auto parent = removed.parentOf(targetId);
  if (!parent) return *this;
  std::size_t index = indexAmongSiblings(*removed.find(*parent), targetId) + (after ? 1 : 0);
  return removed.insertAt(*parent, std::move(moved), index);
}

}  // namespace tavro::format
