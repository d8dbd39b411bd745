// The marks read-aloud shows in the open editor: the sentence being read and
// the passages that have prepared audio. They are never stored.
#include "tavro/editor/speaker_marks.hpp"

#include <algorithm>
#include <map>

namespace tavro::editor {
namespace {

bool carries(const kit::AttributedText& text, const std::string& id) {
  return std::any_of(text.spans().begin(), text.spans().end(),
                     [&](const kit::AttributionSpan& span) { return span.attribution->id() == id; });
}

// The range is inclusive, hence length - 1; callers pass over empty texts first, where that would
// be -1.
void removeEverywhere(kit::AttributedText& text, const std::string& id) {
  text.removeAttributions([&](const kit::Attribution& attribution) { return attribution.id() == id; }, 0,
                          text.length() - 1);
}

// Takes a half-open range and stores an inclusive one: 3 to 8 in a text of 20 marks offsets 3 to
// 7. The text must not be empty, or the upper bound of the clamp falls below the lower.
void addClamped(kit::AttributedText& text, const std::string& id, int start, int end) {
  const int n = text.length();
  text.addAttribution(kit::named(id), std::clamp(start, 0, n - 1), std::clamp(end - 1, 0, n - 1));
}

// A node that ends up equal to what it was is neither replaced nor reported, so setting the same
// marks again causes no change events.
void replaceChanged(kit::EditContext& context, const kit::Node& before, kit::Node after) {
  if (after == before) return;
  // Copied out first, because after is moved from on the next line.
  const std::string id = after.id;
  context.replaceNode(std::make_shared<const kit::Node>(std::move(after)));
  context.report(kit::NodeChange{id});
}

class SetReadingCommand final : public kit::EditCommand {
 public:
  explicit SetReadingCommand(SetReadingRequest request) : request_(std::move(request)) {}
  void execute(kit::EditContext& context) override {
    // A copy of the node list, since replaceNode changes the document while the loop runs.
    const auto nodes = context.document().nodes();
    for (const auto& node : nodes) {
      if (!node->isText || node->text.empty()) continue;
      // An empty or reversed range makes no node the target, so such a request only clears the
      // mark.
      const bool target = node->id == request_.nodeId && request_.start < request_.end;
      // Nodes that neither get the mark nor hold it are left before the costlier copy.
      if (!target && !carries(node->text, kReadingAttribution)) continue;
      kit::Node changed = *node;
      removeEverywhere(changed.text, kReadingAttribution);
      if (target) addClamped(changed.text, kReadingAttribution, request_.start, request_.end);
      replaceChanged(context, *node, std::move(changed));
    }
  }

 private:
  SetReadingRequest request_;
};

// The request holds the full set of passages: a node without an entry loses its old marks, and a
// node with entries has them rebuilt from nothing.
class SetRenderedCommand final : public kit::EditCommand {
 public:
  explicit SetRenderedCommand(SetRenderedRequest request) : request_(std::move(request)) {}
  void execute(kit::EditContext& context) override {
    std::map<std::string, std::vector<const RenderedEntry*>> byNode;
    // The pointers refer to request_.entries, which stays untouched while the command runs.
    for (const auto& entry : request_.entries) byNode[entry.nodeId].push_back(&entry);
    const auto nodes = context.document().nodes();
    for (const auto& node : nodes) {
      if (!node->isText || node->text.empty()) continue;
      const auto found = byNode.find(node->id);
      if (found == byNode.end() && !carries(node->text, "rendered0") && !carries(node->text, "rendered1")) continue;
      kit::Node changed = *node;
      removeEverywhere(changed.text, "rendered0");
      removeEverywhere(changed.text, "rendered1");
      if (found != byNode.end()) {
        for (const RenderedEntry* entry : found->second) {
          if (entry->end <= entry->start) continue;
          // Alternating ids keep neighbouring passages apart: index 4 gets rendered0 and index 5
          // rendered1.
          addClamped(changed.text, entry->index % 2 == 0 ? "rendered0" : "rendered1", entry->start, entry->end);
        }
      }
      replaceChanged(context, *node, std::move(changed));
    }
  }

 private:
  SetRenderedRequest request_;
};

}  // namespace

// A null result means the request is of another type.
kit::CommandPtr setReadingHandler(kit::Editor&, const kit::EditRequest& request) {
  if (const auto* typed = dynamic_cast<const SetReadingRequest*>(&request)) {
    return std::make_shared<SetReadingCommand>(*typed);
  }
  return nullptr;
}

kit::CommandPtr setRenderedHandler(kit::Editor&, const kit::EditRequest& request) {
  if (const auto* typed = dynamic_cast<const SetRenderedRequest*>(&request)) {
    return std::make_shared<SetRenderedCommand>(*typed);
  }
  return nullptr;
}

}  // namespace tavro::editor
