#pragma once

#include "tavro_editor_kit/command.hpp"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tavro::editor_kit {

class Editor;

// The requests every editor answers. Requests naming a node that does not
// exist, or one without text where text is needed, are logged and change nothing.

struct InsertTextRequest : EditRequest {
  InsertTextRequest(DocumentPosition at, std::u16string text, AttributionSet attributions = {})
      : at(std::move(at)), text(std::move(text)), attributions(std::move(attributions)) {}
  DocumentPosition at;
  std::u16string text;
  AttributionSet attributions;
};

// Deletes between two positions; across paragraphs the first paragraph stays
// (its id and metadata) and takes the rest of the last one.
struct DeleteContentRequest : EditRequest {
  explicit DeleteContentRequest(DocumentRange range) : range(std::move(range)) {}
  DocumentRange range;
};

// Moves the text after the offset into a new paragraph with the given id
// and metadata, placed right after the paragraph.
struct SplitParagraphRequest : EditRequest {
  SplitParagraphRequest(DocumentPosition at, std::string newNodeId, Metadata newMetadata = {})
      : at(std::move(at)), newNodeId(std::move(newNodeId)), newMetadata(std::move(newMetadata)) {}
  DocumentPosition at;
  std::string newNodeId;
  Metadata newMetadata;
};

// Puts the node right after the node `afterId`, or first when that is empty.
struct InsertNodeRequest : EditRequest {
  InsertNodeRequest(std::string afterId, Node node) : afterId(std::move(afterId)), node(std::move(node)) {}
  std::string afterId;
  Node node;
};

// Sets the paragraph's kind; null removes it (a plain paragraph).
struct ChangeBlockTypeRequest : EditRequest {
  ChangeBlockTypeRequest(std::string nodeId, AttributionPtr blockType)
      : nodeId(std::move(nodeId)), blockType(std::move(blockType)) {}
  std::string nodeId;
  AttributionPtr blockType;
};

// For each attribution: removed from the range when all of its text carries
// it, otherwise added over all of it.
struct ToggleAttributionsRequest : EditRequest {
  ToggleAttributionsRequest(DocumentRange range, AttributionSet attributions)
      : range(std::move(range)), attributions(std::move(attributions)) {}
  DocumentRange range;
  AttributionSet attributions;
};

struct AddAttributionsRequest : EditRequest {
  AddAttributionsRequest(DocumentRange range, AttributionSet attributions)
      : range(std::move(range)), attributions(std::move(attributions)) {}
  DocumentRange range;
  AttributionSet attributions;
};

struct RemoveAttributionsRequest : EditRequest {
  RemoveAttributionsRequest(DocumentRange range, AttributionSet attributions)
      : range(std::move(range)), attributions(std::move(attributions)) {}
  DocumentRange range;
  AttributionSet attributions;
};

struct ChangeSelectionRequest : EditRequest {
  ChangeSelectionRequest(std::optional<DocumentSelection> selection, SelectionReason reason)
      : selection(std::move(selection)), reason(reason) {}
  std::optional<DocumentSelection> selection;
  SelectionReason reason;
};

// Replaces the node with the same id.
struct ReplaceNodeRequest : EditRequest {
  explicit ReplaceNodeRequest(Node node) : node(std::move(node)) {}
  Node node;
};

// Changes nothing; a transaction that holds it is never merged with another.
struct UndoBoundaryRequest : EditRequest {};
class UndoBoundaryCommand final : public EditCommand {
 public:
  void execute(EditContext&) override {}
};

// A handler answers a request with a command, or with null to pass it on.
using RequestHandler = std::function<CommandPtr(Editor&, const EditRequest&)>;

// The handlers for the requests above, asked after the application's own.
std::vector<RequestHandler> standardRequestHandlers();

}  // namespace tavro::editor_kit
