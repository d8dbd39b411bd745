#pragma once

#include "tavro_editor_kit/attributed_text.hpp"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <variant>

namespace tavro::editor_kit {

using MetadataValue = std::variant<std::string, std::int64_t, bool, AttributionPtr>;
using Metadata = std::map<std::string, MetadataValue>;

// The metadata key that holds a paragraph's kind as a named attribution.
inline constexpr const char* kBlockTypeKey = "blockType";

// One node of a document. Paragraphs hold attributed text; other nodes (a
// horizontal rule, say) hold none. Nodes are immutable once in a document:
// an edit replaces a node by a changed copy.
struct Node {
  std::string id;
  bool isText = true;
  std::string kind = "paragraph";
  AttributedText text;
  Metadata metadata;

  static Node paragraph(std::string id, AttributedText text = {}, Metadata metadata = {});
  static Node block(std::string id, std::string kind);

  // The block type attribution in the metadata, or null.
  AttributionPtr blockType() const;
  // The block type's id, "paragraph" when there is none.
  std::string blockTypeId() const;

  bool operator==(const Node& other) const;
};

using NodePtr = std::shared_ptr<const Node>;

bool sameMetadata(const Metadata& a, const Metadata& b);

// A random version-4 UUID, the id of every node the editor creates.
std::string newNodeId();

}  // namespace tavro::editor_kit
