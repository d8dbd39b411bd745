#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// The binder: the tree of folders and documents of a project, stored in
// "structure.json". Values: every change returns a new Structure; a refused
// change throws StructureException.
namespace tavro::format {

enum class NodeKind { draftRoot, frontMatterRoot, backMatterRoot, researchRoot, trashRoot, folder, text };

// "draft", "front", "back", "research", "trash", "folder", "text".
std::string_view nodeKindWire(NodeKind kind);
// Unknown names read as text.
NodeKind nodeKindFromWire(std::string_view wire);
bool isRoot(NodeKind kind);
bool isMatterRoot(NodeKind kind);

struct BinderNode {
  std::string id;
  NodeKind kind = NodeKind::text;
  std::string title;
  std::optional<std::string> file;
  std::string synopsis;
  std::optional<std::string> label;
  std::optional<std::string> status;
  bool includeInExport = true;
  bool keepOutOfAi = false;
  std::optional<std::string> role;
  std::vector<BinderNode> children;
  std::optional<std::string> trashedFrom;
  std::vector<std::string> keywords;
  std::optional<std::string> templateId;  // "template" in the file
  std::optional<std::string> narratedBy;

  // A node with the other fields at their defaults.
  static BinderNode make(std::string id, NodeKind kind, std::string title);

  // Reads one node object; throws for values of the wrong JSON type and for
  // a "file" outside the project's document folders.
  static BinderNode fromJson(const nlohmann::json& json);
  nlohmann::json toJson() const;

  bool operator==(const BinderNode&) const = default;
};

std::string toString(const BinderNode& node);

// Refuses a node whose title, synopsis or a keyword is longer than a
// paragraph may be (Pango would lay it on one line as it would such a
// paragraph) with NodeTextTooLongException.
void requireTextsWithinBound(const BinderNode& node);

struct FlatNode {
  const BinderNode* node;
  std::size_t depth;
  std::optional<std::string> parentId;
  std::size_t index;
};

// A node of structure.json left out as it names a file outside the
// document folders (the file as written there), or one of its texts left
// out as it is longer than a paragraph may be (its part: "title",
// "synopsis" or "keyword"; the title then as a sentence shows it).
struct BinderNodeLeftOut {
  std::string id;
  std::string title;
  std::string file;
  std::string part = "";

  bool operator==(const BinderNodeLeftOut&) const = default;
};

class Structure {
 public:
  Structure() = default;
  explicit Structure(std::vector<BinderNode> roots) : roots_(std::move(roots)) {}

  // Adds the front and back matter roots around the draft when missing.
  static Structure withMatter(std::vector<BinderNode> roots);
  // A node naming a file outside the document folders is refused, or, given
  // leftOut, left out with the nodes below it and named there; given
  // leftOut, a title, synopsis or keyword longer than a paragraph may be is
  // left out of its node and named there too.
  static Structure fromJson(const nlohmann::json& json, std::vector<BinderNodeLeftOut>* leftOut = nullptr);
  nlohmann::json toJson() const;

  const std::vector<BinderNode>& roots() const { return roots_; }
  // The first root of each kind; throw std::out_of_range when missing.
  const BinderNode& draft() const;
  const BinderNode& frontMatter() const;
  const BinderNode& backMatter() const;
  const BinderNode& research() const;
  const BinderNode& trash() const;

  // Pre-order walk of the whole tree, or of the nodes below `under`.
  std::vector<FlatNode> flatten(const BinderNode* under = nullptr) const;
  const BinderNode* find(const std::string& id) const;
  std::optional<std::string> parentOf(const std::string& id) const;
  std::vector<std::string> ancestorsOf(const std::string& id) const;
  // Throws StructureException for an unknown id.
  std::size_t indexOf(const std::string& id) const;
  std::optional<std::string> narratedBy(const std::string& id,
                                        const std::function<bool(const std::string&)>& accept) const;
  bool isInDraft(const std::string& id) const;
  bool isInMatter(const std::string& id) const;
  bool isInTrash(const std::string& id) const;
  std::vector<const BinderNode*> documentsUnder(const std::string& id) const;
  std::set<std::string> filesUnder(const std::string& id) const;

  Structure updateNode(const std::string& id, const std::function<BinderNode(const BinderNode&)>& change) const;
  Structure insert(BinderNode node, const std::string& parentId, std::optional<std::size_t> index = std::nullopt) const;
  Structure insertAfter(BinderNode node, const std::string& siblingId) const;
  Structure move(const std::string& id, const std::string& newParentId,
                 std::optional<std::size_t> index = std::nullopt) const;
  Structure indent(const std::string& id) const;
  Structure outdent(const std::string& id) const;
  Structure moveUp(const std::string& id) const;
  Structure moveDown(const std::string& id) const;
  Structure trashNode(const std::string& id) const;
  Structure restoreFromTrash(const std::string& id) const;
  Structure emptyTrash() const;

  bool operator==(const Structure&) const = default;

 private:
  const BinderNode& rootOf(NodeKind kind) const;
  bool hasAncestorOfKind(const std::string& id, NodeKind kind) const;
  // The parent's id; throws StructureException for a root or an unknown id.
  std::string requireParent(const std::string& id) const;

  std::vector<BinderNode> roots_;
};

}  // namespace tavro::format
