#pragma once

#include "tavro/editor/editor_ops.hpp"

#include <tavro_platform/testing/fake_clock.hpp>

#include <memory>
#include <string>
#include <vector>

// Editors over small documents for the editor core's tests.
namespace tavro::editor::testing {

inline kit::Node paragraph(std::string id, std::u16string text, const std::string& kind = "paragraph") {
  kit::Metadata metadata;
  if (kind != "paragraph") metadata[kit::kBlockTypeKey] = kit::named(kind);
  return kit::Node::paragraph(std::move(id), kit::AttributedText(std::move(text)), std::move(metadata));
}

// An open document: the editor with the application's handlers and
// reactions, its operations and a fake clock for undo grouping.
struct OpenEditor {
  explicit OpenEditor(std::vector<kit::Node> nodes, std::u16string separator = u"\u2042")
      : ops(EditorOps::createEditor(kit::Document::ofNodes(std::move(nodes)), clock), std::move(separator)) {}

  kit::Editor& editor() { return ops.editor(); }
  const kit::Document& document() { return ops.document(); }
  const kit::Node& node(std::size_t index) { return document().nodeAt(index); }
  std::vector<std::u16string> texts() {
    std::vector<std::u16string> all;
    for (const auto& each : document().nodes()) all.push_back(each->text.text());
    return all;
  }
  std::vector<std::string> kinds() {
    std::vector<std::string> all;
    for (const auto& each : document().nodes()) all.push_back(each->blockTypeId());
    return all;
  }
  void caretAt(const std::string& id, int offset) {
    editor().execute(std::make_shared<kit::ChangeSelectionRequest>(kit::DocumentSelection::collapsed({id, offset}),
                                                                   kit::SelectionReason::userInteraction));
  }
  void select(kit::DocumentPosition base, kit::DocumentPosition extent) {
    editor().execute(std::make_shared<kit::ChangeSelectionRequest>(kit::DocumentSelection{base, extent},
                                                                   kit::SelectionReason::userInteraction));
  }
  // Typing as the view does it: replace the selection, move the caret after.
  void type(const std::u16string& text) {
    const auto at = editor().selection()->extent;
    editor().execute({std::make_shared<kit::InsertTextRequest>(at, text, editor().composerStyles()),
                      std::make_shared<kit::ChangeSelectionRequest>(
                          kit::DocumentSelection::collapsed({at.nodeId, at.offset + static_cast<int>(text.size())}),
                          kit::SelectionReason::userInteraction)});
  }

  platform::testing::FakeClock clock;  // before ops, whose editor reads it
  EditorOps ops;
};

}  // namespace tavro::editor::testing
