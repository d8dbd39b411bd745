// The commands behind the standard requests.
#include "tavro_editor_kit/log.hpp"
#include "tavro_editor_kit/requests.hpp"
#include "tavro_text/offsets.hpp"

#include <algorithm>
#include <map>

namespace tavro::editor_kit {
namespace {

// The document holds nodes as shared const objects, so a command edits its own copy and hands it
// over when finished.
NodePtr share(Node node) { return std::make_shared<const Node>(std::move(node)); }

// Clamps before snapping, so an offset beyond the text, say 9 in a text of length 4, becomes 4 and
// never indexes past the end.
int clampToText(const Node& node, int offset) {
  return text::snapBack(node.text.text(), std::clamp(offset, 0, node.text.length()));
}

// Logs the warning itself, so a caller that gets null only has to return. The node stays the
// document's own; callers copy it before they change anything.
const Node* requireText(const EditContext& context, const std::string& id, const char* what) {
  const Node* node = context.document().textNode(id);
  if (node == nullptr) logWarning(std::string(what) + ": no paragraph \"" + id + "\"");
  return node;
}

// Moves every position of the selection through the mapping and sets the
// result when it changed, so the selection never points at removed text.
template <class Mapping>
void remapSelection(EditContext& context, const Mapping& map) {
  // Base and extent are mapped separately, so neither has to come first. Setting nothing when both
  // stay put spares selection listeners a notice for an edit that did not move the caret.
  const auto& selection = context.selection();
  if (!selection) return;
  const DocumentSelection moved{map(selection->base), map(selection->extent)};
  if (moved != *selection) context.setSelection(moved, SelectionReason::contentChange);
}

// Calls visit(node, start, end) for the text of each paragraph in the range,
// start inclusive, end exclusive, in document order.
template <class Visit>
void forEachTextPiece(const Document& document, const DocumentRange& ordered, const Visit& visit) {
  // Both ids must be in the document and start must not come after end: the optionals are read
  // unchecked and the loop runs forward. Callers pass a range that came from Document::ordered().
  const std::size_t first = *document.indexOf(ordered.start.nodeId);
  const std::size_t last = *document.indexOf(ordered.end.nodeId);
  for (std::size_t i = first; i <= last; ++i) {
    const Node& node = document.nodeAt(i);
    if (!node.isText) continue;
    // Only the first and last nodes are cut. From offset 2 of one paragraph to offset 3 of the
    // next but one, the pieces are 2..length, 0..length and 0..3.
    const int start = i == first ? clampToText(node, ordered.start.offset) : 0;
    const int end = i == last ? clampToText(node, ordered.end.offset) : node.text.length();
    visit(node, start, end);
  }
}

// Puts text into one paragraph. The selection is not remapped, so a caret behind the insertion
// keeps its offset, not its letter.
class InsertTextCommand final : public EditCommand {
 public:
  explicit InsertTextCommand(InsertTextRequest request) : request_(std::move(request)) {}
  void execute(EditContext& context) override {
    const Node* node = requireText(context, request_.at.nodeId, "insert text");
    if (node == nullptr || request_.text.empty()) return;
    Node changed = *node;
    // insertText() returns where the text really went, and the event must carry that offset, not
    // the requested one.
    const int offset =
        changed.text.insertText(clampToText(*node, request_.at.offset), request_.text, request_.attributions);
    context.replaceNode(share(std::move(changed)));
    context.report(TextInsertion{request_.at.nodeId, offset, request_.text});
  }

 private:
  InsertTextRequest request_;
};

// Removes the text between two paragraph positions. Ends in the same paragraph just shorten it;
// otherwise the remains are joined into the first paragraph and every node after it up to the last
// one goes, including nodes without text.
class DeleteContentCommand final : public EditCommand {
 public:
  explicit DeleteContentCommand(DeleteContentRequest request) : request_(std::move(request)) {}
  void execute(EditContext& context) override {
    const auto& document = context.document();
    const auto range = document.ordered(request_.range);
    // deleteInside() and deleteAcross() dereference both text nodes unchecked, so this test has to
    // come first.
    if (!range || !document.textNode(range->start.nodeId) || !document.textNode(range->end.nodeId)) {
      logWarning("delete: the range does not lie between two paragraphs");
      return;
    }
    if (range->start.nodeId == range->end.nodeId) {
      deleteInside(context, *range);
    } else {
      deleteAcross(context, *range);
    }
  }

 private:
  static void deleteInside(EditContext& context, const DocumentRange& range) {
    Node changed = *context.document().textNode(range.start.nodeId);
    // Kept for the event, because removeText() returns only offsets.
    const auto removedText = changed.text.text();
    // Named copies: clang 14 cannot capture structured bindings.
    const auto removed = changed.text.removeText(range.start.offset, range.end.offset);
    const int start = removed.first;
    const int end = removed.second;
    // Emptiness is judged on the returned offsets, which can differ from the requested ones. An
    // empty removal replaces and reports nothing.
    if (start >= end) return;
    // The next line moves from changed, while the event and the mapping still need the id.
    const std::string id = changed.id;
    context.replaceNode(share(std::move(changed)));
    context.report(TextDeletion{id, start, removedText.substr(start, end - start)});
    // With 2..5 removed, offset 1 stays, 4 falls to 2 and 7 becomes 4.
    remapSelection(context, [&](const DocumentPosition& p) {
      if (p.nodeId != id || p.offset <= start) return p;
      return DocumentPosition{id, p.offset >= end ? p.offset - (end - start) : start};
    });
  }

  // The first node keeps its id and metadata and takes over the last paragraph's tail; the last
  // node's metadata is dropped. The TextDeletion event carries just the part cut from the first
  // paragraph.
  static void deleteAcross(EditContext& context, const DocumentRange& range) {
    const auto& document = context.document();
    const Node& firstNode = *document.textNode(range.start.nodeId);
    const Node& lastNode = *document.textNode(range.end.nodeId);
    const int start = clampToText(firstNode, range.start.offset);
    // The start snaps back and the end forward, so a surrogate pair cut at either end is removed
    // whole.
    const int end = text::snapForward(lastNode.text.text(), range.end.offset);
    // Copied because firstNode and lastNode refer to nodes that are taken out of the document
    // below.
    const std::string firstId = firstNode.id;
    const std::string lastId = lastNode.id;

    Node joined = firstNode;
    const std::u16string removedText = joined.text.text().substr(static_cast<std::size_t>(start));
    joined.text = joined.text.copyText(0, start);
    joined.text.append(lastNode.text.copyText(end));

    std::vector<std::string> removed;
    const std::size_t first = *document.indexOf(firstId);
    const std::size_t last = *document.indexOf(lastId);
    // The ids are collected before any change, since removing nodes while walking by index would
    // shift the ones that follow. The last paragraph is on the list too, as its tail already lives
    // in the joined node.
    for (std::size_t i = first + 1; i <= last; ++i) removed.push_back(document.nodeAt(i).id);

    context.replaceNode(share(std::move(joined)));
    if (!removedText.empty()) context.report(TextDeletion{firstId, start, removedText});
    for (const auto& id : removed) context.removeNode(id);
    // When the cut starts at the end of the first paragraph, removedText is empty and this event
    // still tells of the join.
    context.report(NodeChange{firstId});
    remapSelection(context, [&](const DocumentPosition& p) {
      // With start 2 and end 3, offset 6 in the first paragraph becomes 2, offset 5 in the last
      // becomes 2 + 5 - 3 = 4, and a position in a node between them becomes 2. The tail case must
      // come before the list search, because the last paragraph is on that list as well.
      if (p.nodeId == firstId) return DocumentPosition{firstId, std::min(p.offset, start)};
      if (p.nodeId == lastId && p.offset > end) return DocumentPosition{firstId, start + p.offset - end};
      if (std::find(removed.begin(), removed.end(), p.nodeId) != removed.end()) return DocumentPosition{firstId, start};
      return p;
    });
  }

  DeleteContentRequest request_;
};

// Cuts a paragraph in two. The head keeps its id and metadata; the tail gets both from the request
// and is placed right after the head.
class SplitParagraphCommand final : public EditCommand {
 public:
  explicit SplitParagraphCommand(SplitParagraphRequest request) : request_(std::move(request)) {}
  void execute(EditContext& context) override {
    const Node* node = requireText(context, request_.at.nodeId, "split");
    if (node == nullptr) return;
    // Nodes are looked up by id, so a second one with the same id must not get in. The check runs
    // before any change, and a refusal leaves the document as it was.
    if (request_.newNodeId.empty() || context.document().nodeById(request_.newNodeId) != nullptr) {
      logWarning("split: the new paragraph's id \"" + request_.newNodeId + "\" is empty or taken");
      return;
    }
    // The offset, both halves, the index and the id are all read from node before replaceNode()
    // swaps it out of the document.
    const int offset = clampToText(*node, request_.at.offset);
    Node head = *node;
    head.text = node->text.copyText(0, offset);
    Node tail = Node::paragraph(request_.newNodeId, node->text.copyText(offset), request_.newMetadata);
    const std::size_t index = *context.document().indexOf(node->id);
    const std::string headId = head.id;
    context.replaceNode(share(std::move(head)));
    context.insertNode(index + 1, share(std::move(tail)));
    context.report(NodeChange{headId});
    remapSelection(context, [&](const DocumentPosition& p) {
      // A position exactly at the cut stays at the end of the head. Cutting at 3 keeps offset 3
      // there and sends 5 to offset 2 of the tail.
      if (p.nodeId != headId || p.offset <= offset) return p;
      return DocumentPosition{request_.newNodeId, p.offset - offset};
    });
  }

 private:
  SplitParagraphRequest request_;
};

// Adds a whole node after afterId, or at the front when afterId is empty. An unknown afterId is
// refused, not taken as the front or the end.
class InsertNodeCommand final : public EditCommand {
 public:
  explicit InsertNodeCommand(InsertNodeRequest request) : request_(std::move(request)) {}
  void execute(EditContext& context) override {
    const Document& document = context.document();
    if (request_.node.id.empty() || document.nodeById(request_.node.id) != nullptr) {
      logWarning("insert: the node's id \"" + request_.node.id + "\" is empty or taken");
      return;
    }
    std::size_t index = 0;
    if (!request_.afterId.empty()) {
      const std::optional<std::size_t> after = document.indexOf(request_.afterId);
      if (!after) {
        logWarning("insert: no node \"" + request_.afterId + "\"");
        return;
      }
      index = *after + 1;
    }
    context.insertNode(index, share(request_.node));
  }

 private:
  InsertNodeRequest request_;
};

class ChangeBlockTypeCommand final : public EditCommand {
 public:
  explicit ChangeBlockTypeCommand(ChangeBlockTypeRequest request) : request_(std::move(request)) {}
  void execute(EditContext& context) override {
    const Node* node = requireText(context, request_.nodeId, "change block type");
    // Asking for the type the paragraph already has ends here, so no event goes out.
    if (node == nullptr || sameAttribution(node->blockType(), request_.blockType)) return;
    Node changed = *node;
    // Without a type the key is erased rather than set to null: sameMetadata() compares sizes and
    // would tell such a paragraph from one that never had a type.
    if (request_.blockType) {
      changed.metadata[kBlockTypeKey] = request_.blockType;
    } else {
      changed.metadata.erase(kBlockTypeKey);
    }
    context.replaceNode(share(std::move(changed)));
    context.report(NodeChange{request_.nodeId});
  }

 private:
  ChangeBlockTypeRequest request_;
};

enum class AttributionChange { add, remove, toggle };

// Adds, removes or toggles attributions over the text of a range.
class RangeAttributionsCommand final : public EditCommand {
 public:
  RangeAttributionsCommand(DocumentRange range, AttributionSet attributions, AttributionChange change)
      : range_(std::move(range)), attributions_(std::move(attributions)), change_(change) {}
  // Each touched node is copied once, all attributions are applied to the copies, and only nodes
  // that end up different are replaced. The document stays unchanged while the loops read it, and
  // a node gets at most one replacement and one event.
  void execute(EditContext& context) override {
    const auto range = context.document().ordered(range_);
    if (!range) {
      logWarning("attributions: the range names a node that is not in the document");
      return;
    }
    std::map<std::string, Node> changed;
    std::vector<std::string> order;
    // The map finds a working copy by id but would return the nodes sorted by id; order keeps the
    // sequence in which they were first touched.
    auto nodeToChange = [&](const Node& node) -> Node& {
      auto found = changed.find(node.id);
      if (found == changed.end()) {
        order.push_back(node.id);
        found = changed.emplace(node.id, node).first;
      }
      return found->second;
    };
    for (const auto& attribution : attributions_) {
      // Toggle decides for each attribution over the whole range: bold on half of the text is
      // added to the rest, and it is removed only if all the text has it.
      const bool add = change_ == AttributionChange::add ||
                       (change_ == AttributionChange::toggle && !coveredThroughout(context, *range, *attribution));
      forEachTextPiece(context.document(), *range, [&](const Node& node, int start, int end) {
        // Attribution ranges include their end, so an empty piece such as 3..3 would turn into
        // 3..2 below.
        if (start >= end) return;
        Node& target = nodeToChange(node);
        if (add) {
          target.text.addAttribution(attribution, start, end - 1);
        } else {
          target.text.removeAttribution(*attribution, start, end - 1);
        }
      });
    }
    for (const auto& id : order) {
      Node& node = changed.at(id);
      // Adding what is already there, or removing what is not, leaves the copy equal and must not
      // report a change.
      if (node == *context.document().nodeById(id)) continue;
      context.replaceNode(share(std::move(node)));
      context.report(NodeChange{id});
    }
  }

 private:
  // Empty pieces do not count, so a range without text is covered; toggling it picks removal and
  // changes nothing.
  static bool coveredThroughout(const EditContext& context, const DocumentRange& range,
                                const Attribution& attribution) {
    bool covered = true;
    forEachTextPiece(context.document(), range, [&](const Node& node, int start, int end) {
      if (start < end && !node.text.hasAttributionThroughout(attribution, start, end - 1)) covered = false;
    });
    return covered;
  }

  DocumentRange range_;
  AttributionSet attributions_;
  AttributionChange change_;
};

// Sets or clears the selection. If either end names an unknown node, the old selection stays
// untouched.
class ChangeSelectionCommand final : public EditCommand {
 public:
  explicit ChangeSelectionCommand(ChangeSelectionRequest request) : request_(std::move(request)) {}
  void execute(EditContext& context) override {
    if (!request_.selection) {
      context.setSelection(std::nullopt, request_.reason);
      return;
    }
    const auto base = valid(context, request_.selection->base);
    const auto extent = valid(context, request_.selection->extent);
    if (!base || !extent) {
      logWarning("selection: a position names a node that is not in the document");
      return;
    }
    context.setSelection(DocumentSelection{*base, *extent}, request_.reason);
  }

 private:
  // Text offsets are clamped, while a node without text has position 0 only.
  static std::optional<DocumentPosition> valid(const EditContext& context, const DocumentPosition& position) {
    const Node* node = context.document().nodeById(position.nodeId);
    if (node == nullptr) return std::nullopt;
    return DocumentPosition{position.nodeId, node->isText ? clampToText(*node, position.offset) : 0};
  }

  ChangeSelectionRequest request_;
};

class ReplaceNodeCommand final : public EditCommand {
 public:
  explicit ReplaceNodeCommand(ReplaceNodeRequest request) : request_(std::move(request)) {}
  void execute(EditContext& context) override {
    const Node* node = context.document().nodeById(request_.node.id);
    if (node == nullptr) {
      logWarning("replace: no node \"" + request_.node.id + "\"");
      return;
    }
    context.replaceNode(share(request_.node));
    context.report(NodeChange{request_.node.id});
    // Keep the selection inside the new text.
    remapSelection(context, [&](const DocumentPosition& p) {
      // The clamp uses the new node's text: when "abcdef" gives way to "abc", offset 5 becomes 3.
      if (p.nodeId != request_.node.id) return p;
      return DocumentPosition{p.nodeId, request_.node.isText ? clampToText(request_.node, p.offset) : 0};
    });
  }

 private:
  ReplaceNodeRequest request_;
};

// The handler returns null for a request that is not a Request. Otherwise the command gets its own
// copy, so it does not depend on the caller's request object staying alive.
template <class Request, class Command>
RequestHandler handlerFor() {
  return [](Editor&, const EditRequest& request) -> CommandPtr {
    if (const auto* typed = dynamic_cast<const Request*>(&request)) return std::make_shared<Command>(*typed);
    return nullptr;
  };
}

template <class Request>
RequestHandler rangeHandlerFor(AttributionChange change) {
  // change is captured by value because the handler outlives this call.
  return [change](Editor&, const EditRequest& request) -> CommandPtr {
    if (const auto* typed = dynamic_cast<const Request*>(&request)) {
      return std::make_shared<RangeAttributionsCommand>(typed->range, typed->attributions, change);
    }
    return nullptr;
  };
}

}  // namespace

// A request type is served here only through its entry in this list, so a new command class needs
// one too.
std::vector<RequestHandler> standardRequestHandlers() {
  return {
      handlerFor<InsertTextRequest, InsertTextCommand>(),
      handlerFor<DeleteContentRequest, DeleteContentCommand>(),
      handlerFor<SplitParagraphRequest, SplitParagraphCommand>(),
      handlerFor<InsertNodeRequest, InsertNodeCommand>(),
      handlerFor<ChangeBlockTypeRequest, ChangeBlockTypeCommand>(),
      rangeHandlerFor<ToggleAttributionsRequest>(AttributionChange::toggle),
      rangeHandlerFor<AddAttributionsRequest>(AttributionChange::add),
      rangeHandlerFor<RemoveAttributionsRequest>(AttributionChange::remove),
      handlerFor<ChangeSelectionRequest, ChangeSelectionCommand>(),
      handlerFor<ReplaceNodeRequest, ReplaceNodeCommand>(),
      [](Editor&, const EditRequest& request) -> CommandPtr {
        if (dynamic_cast<const UndoBoundaryRequest*>(&request) == nullptr) return nullptr;
        return std::make_shared<UndoBoundaryCommand>();
      },
  };
}

}  // namespace tavro::editor_kit
