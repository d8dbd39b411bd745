#pragma once

#include <tavro_format/structure.hpp>

#include <optional>
#include <string>

// A text whose title is a heading of the manuscript, as a heading of an
// imported file makes it: compile prints the title as a heading of its level
// before the text, as it prints a folder's. The level is the node's role
// ("heading1", "heading2"), which a version that knows no such role reads
// and writes back unchanged, and exports as before.
namespace tavro::data {

inline std::string headingRole(int level) { return level >= 2 ? "heading2" : "heading1"; }

inline std::optional<int> headingRoleLevel(const format::BinderNode& node) {
  if (node.kind != format::NodeKind::text || !node.role) return std::nullopt;
  if (*node.role == "heading1") return 1;
  if (*node.role == "heading2") return 2;
  return std::nullopt;
}

}  // namespace tavro::data
