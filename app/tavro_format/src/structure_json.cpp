/*
 * Turns binder nodes into JSON and back, and checks the length of their texts. Both fromJson
 * functions go through nodeFromJson, which calls itself for the children one level deeper. The
 * leftOut list travels with that recursion and sets the mode: without it a file path that is not
 * allowed ends the reading with an exception, with it the reader records what it drops and goes
 * on. toJson walks the same tree the other way, writing the keys that nodeFromJson reads.
 * requireTextsWithinBound applies the same length bound to nodes already in memory, but throws
 * instead of clearing.
 */
#include "tavro_format/structure.hpp"

#include "json_fields.hpp"
#include "tavro_format/errors.hpp"
#include "tavro_format/paths.hpp"

#include <tavro_platform/text/paragraph_length.hpp>
#include <tavro_text/offsets.hpp>

#include <algorithm>
#include <array>

namespace tavro::format {
namespace {

using nlohmann::json;
namespace fields = json_fields;

// Indexed by the value of NodeKind, in both directions, so the order here must follow the enum's:
// a new kind needs its word at the matching place. The words themselves are stored in files, and
// changing one makes older files read that kind as text.
constexpr std::array<std::string_view, 7> kindWires = {"draft", "front", "back", "research", "trash", "folder", "text"};

// Nodes sit at most this deep; a deeper file is not a binder.
constexpr int maxDepth = 200;

bool pastBound(std::string_view text) { return text::utf16Length(text) > platform::kMaxParagraphLength; }

// A title, synopsis or keyword that no view lays out in time, as a project
// once held from an import without bounds: left out of the node, which
// opens without it, and named.
void leaveOutLongTexts(BinderNode& node, std::vector<BinderNodeLeftOut>& leftOut) {
  // Each entry copies the title as it is at that moment, which is why the title is checked last:
  // cleared earlier, it would be missing from the entries for the synopsis and the keywords.
  const auto leave = [&](const char* part) {
    leftOut.push_back({node.id, platform::shownInSentence(node.title), node.file.value_or(""), part});
  };
  if (pastBound(node.synopsis)) {
    leave("synopsis");
    node.synopsis.clear();
  }
  // Only the keywords past the bound go, the others keep their order. Several removed from one
  // node still give a single entry.
  if (std::erase_if(node.keywords, pastBound) > 0) leave("keyword");
  if (pastBound(node.title)) {
    leave("title");
    node.title.clear();
  }
}

// A node naming a file outside the document folders is refused, or, with
// leftOut, left out with what is below it and named there.
std::optional<BinderNode> nodeFromJson(const json& object, int depth, std::vector<BinderNodeLeftOut>* leftOut) {
  fields::requireObject(object, "a binder node");
  // Roots are read at depth 0, so depth 200 is still accepted and 201 throws. This also bounds the
  // recursion, and it holds with leftOut too: too deep a file is refused as a whole, not trimmed.
  if (depth > maxDepth) throw FormatException("The binder is nested too deeply.");
  BinderNode node;
  node.id = fields::requiredString(object, "id");
  node.kind = nodeKindFromWire(fields::requiredString(object, "kind"));
  node.title = fields::stringOr(object, "title", "");
  node.file = fields::optionalString(object, "file");
  // Checked before the children are read, so a node left out takes its subtree with it unread:
  // nothing below it is checked or gets an entry of its own. A node without a file passes.
  if (node.file && !isDocumentPath(*node.file)) {
    if (!leftOut) {
      throw FormatException("The binder node " + quotedPart(node.id) + " names a file outside the document folders.");
    }
    leftOut->push_back({node.id, node.title, *node.file});
    return std::nullopt;
  }
  node.synopsis = fields::stringOr(object, "synopsis", "");
  node.label = fields::optionalString(object, "label");
  node.status = fields::optionalString(object, "status");
  node.role = fields::optionalString(object, "role");
  node.trashedFrom = fields::optionalString(object, "trashedFrom");
  node.keywords = fields::stringList(object, "keywords");
  // Without leftOut nothing could tell the caller what was dropped, so long texts then stay in the
  // node as they are. The title has to be read before this, since the entries show it.
  if (leftOut) leaveOutLongTexts(node, *leftOut);
  node.templateId = fields::optionalString(object, "template");
  node.narratedBy = fields::optionalString(object, "narratedBy");
  if (const json* flags = fields::find(object, "flags")) {
    fields::requireObject(*flags, "flags");
    // A flags object that lacks a key gives true for the export and false for keepOutOfAi. Without
    // a flags object the node keeps the values it was constructed with.
    node.includeInExport = fields::optionalBool(*flags, "includeInExport").value_or(true);
    node.keepOutOfAi = fields::optionalBool(*flags, "keepOutOfAi").value_or(false);
  }
  if (const json* children = fields::optionalArray(object, "children")) {
    for (const json& child : *children) {
      // An empty result means the child was left out and already recorded; its siblings are still
      // read and keep their order.
      if (std::optional<BinderNode> read = nodeFromJson(child, depth + 1, leftOut)) {
        node.children.push_back(std::move(*read));
      }
    }
  }
  return node;
}

}  // namespace

std::string_view nodeKindWire(NodeKind kind) { return kindWires[static_cast<std::size_t>(kind)]; }

NodeKind nodeKindFromWire(std::string_view wire) {
  for (std::size_t i = 0; i < kindWires.size(); ++i) {
    if (kindWires[i] == wire) return static_cast<NodeKind>(i);
  }
  // An unknown word is no error: the node is read as text, and toJson then writes "text" in place
  // of the word that was there.
  return NodeKind::text;
}

// Defined by exclusion, so a kind added to the enum counts as a root unless it is named here.
bool isRoot(NodeKind kind) { return kind != NodeKind::folder && kind != NodeKind::text; }

bool isMatterRoot(NodeKind kind) { return kind == NodeKind::frontMatterRoot || kind == NodeKind::backMatterRoot; }

BinderNode BinderNode::make(std::string id, NodeKind kind, std::string title) {
  BinderNode node;
  node.id = std::move(id);
  node.kind = kind;
  node.title = std::move(title);
  return node;
}

// The result can be dereferenced unchecked because nodeFromJson returns empty only when it has a
// leftOut list; with nullptr it throws instead.
BinderNode BinderNode::fromJson(const json& object) { return *nodeFromJson(object, 0, nullptr); }

json BinderNode::toJson() const {
  json object = {
      {"id", id},
      {"kind", nodeKindWire(kind)},
      {"title", title},
      {"synopsis", synopsis},
      {"flags", {{"includeInExport", includeInExport}, {"keepOutOfAi", keepOutOfAi}}},
  };
  // An absent value writes no key at all, whereas a present but empty string is written, so the
  // two stay distinct in the file.
  const auto setIf = [&](const char* key, const std::optional<std::string>& value) {
    if (value) object[key] = *value;
  };
  setIf("file", file);
  setIf("label", label);
  setIf("status", status);
  setIf("role", role);
  setIf("trashedFrom", trashedFrom);
  setIf("template", templateId);
  setIf("narratedBy", narratedBy);
  if (!keywords.empty()) object["keywords"] = keywords;
  if (!children.empty()) {
    json list = json::array();
    for (const BinderNode& child : children) list.push_back(child.toJson());
    object["children"] = std::move(list);
  }
  return object;
}

// Goes parent first, then the children in order, and stops at the first text past the bound. The
// exception names the part and carries the node's title, also when the synopsis or a keyword is at
// fault.
void requireTextsWithinBound(const BinderNode& node) {
  if (pastBound(node.title)) throw NodeTextTooLongException("title", node.title);
  if (pastBound(node.synopsis)) throw NodeTextTooLongException("synopsis", node.title);
  if (std::ranges::any_of(node.keywords, pastBound)) throw NodeTextTooLongException("keyword", node.title);
  for (const BinderNode& child : node.children) requireTextsWithinBound(child);
}

std::string toString(const BinderNode& node) {
  return "BinderNode(" + node.id + ", " + std::string(nodeKindWire(node.kind)) + ", \"" + node.title + "\", " +
         std::to_string(node.children.size()) + " children)";
}

// With leftOut null, one node with a path that is not allowed makes the whole structure fail;
// otherwise a root can be left out like any other node. Malformed JSON shapes and too deep nesting
// throw either way. Entries are appended, so what the list already held stays.
Structure Structure::fromJson(const json& object, std::vector<BinderNodeLeftOut>* leftOut) {
  fields::requireObject(object, "structure.json");
  std::vector<BinderNode> roots;
  if (const json* list = fields::optionalArray(object, "roots")) {
    for (const json& root : *list) {
      if (std::optional<BinderNode> read = nodeFromJson(root, 0, leftOut)) roots.push_back(std::move(*read));
    }
  }
  return withMatter(std::move(roots));
}

json Structure::toJson() const {
  json list = json::array();
  for (const BinderNode& root : roots_) list.push_back(root.toJson());
  return {{"roots", std::move(list)}};
}

}  // namespace tavro::format
