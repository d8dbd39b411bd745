#pragma once

#include "tavro/editor/document_mapping.hpp"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tavro::editor {

// Lays stored mark spans onto the editor's document: each span becomes an
// attribution (made by makeAttribution) over its paragraph's text, clamped
// to that text; nodes without spans are kept as they are. Where spans of one
// paragraph overlap and differ, the first one stands.
template <typename Span, typename MakeAttribution>
kit::Document withMarkSpans(const kit::Document& document,
                            const std::map<std::string, std::vector<const Span*>>& spansByNode,
                            MakeAttribution makeAttribution) {
  if (spansByNode.empty()) return document;
  std::vector<kit::NodePtr> nodes;
  for (const auto& node : document.nodes()) {
    const auto found = spansByNode.find(node->id);
    if (!node->isText || node->text.empty() || found == spansByNode.end()) {
      nodes.push_back(node);
      continue;
    }
    kit::Node changed = *node;
    const int n = changed.text.length();
    for (const Span* span : found->second) {
      const int start = std::clamp(span->start, 0, n - 1);
      const int end = std::clamp(span->end - 1, 0, n - 1);
      if (end < start) continue;
      changed.text.addAttribution(makeAttribution(*span), start, end);
    }
    nodes.push_back(std::make_shared<const kit::Node>(std::move(changed)));
  }
  return kit::Document(std::move(nodes));
}

}  // namespace tavro::editor
