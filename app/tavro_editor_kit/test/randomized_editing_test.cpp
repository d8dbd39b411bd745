// Random request sequences must keep the document sound and the selection
// inside it, the changes reported must bring a copy of the node order along,
// and undoing everything must give back the document the editor started
// with.
#include "support.hpp"

#include "tavro_text/utf.hpp"

#include <gtest/gtest.h>

#include <random>
#include <set>

namespace tavro::editor_kit {
namespace {

using namespace testing;

// An attribution whose id is the same for each speaker while equality depends on who_. Two
// different speakers therefore conflict: where their ranges meet, one has to give way to the
// other, and expectSound checks that no overlap is left.
class Speaker final : public Attribution {
 public:
  explicit Speaker(int who) : who_(who) {}
  const std::string& id() const override { return id_; }
  bool equals(const Attribution& other) const override {
    const auto* speaker = dynamic_cast<const Speaker*>(&other);
    return speaker != nullptr && speaker->who_ == who_;
  }

 private:
  std::string id_ = "spoken";
  int who_;
};

// Makes requests from a seeded generator, so a failing seed can be run again with the same build.
// The sequence may differ elsewhere, because the standard leaves open how the distribution maps
// numbers and in which order function arguments are evaluated.
class RandomEditor {
 public:
  explicit RandomEditor(std::uint32_t seed) : random_(seed) {}

  RequestPtr next(const Editor& editor) {
    const Document& document = editor.document();
    // Gives 0 to 10. Insertion has two of the eleven numbers, which helps the text to grow against
    // the deletions, and 10 falls to the default.
    switch (pick(11)) {
      case 0:
      case 1: return request<InsertTextRequest>(position(document), text(), attributions());
      case 2: return request<DeleteContentRequest>(DocumentRange{position(document), position(document)});
      case 3:
        // About one split in 20 asks for an id that is already taken, which the editor has to skip
        // without changing the document.
        return request<SplitParagraphRequest>(position(document), pick(20) == 0 ? document.nodeAt(0).id : newNodeId());
      case 4:
        return request<ChangeBlockTypeRequest>(document.nodeAt(pick(document.size())).id,
                                               pick(2) == 0 ? nullptr : named("header1"));
      case 5:
        return request<ToggleAttributionsRequest>(DocumentRange{position(document), position(document)},
                                                  attributions());
      case 6:
        return request<AddAttributionsRequest>(DocumentRange{position(document), position(document)},
                                               AttributionSet{std::make_shared<Speaker>(pick(2))});
      case 7:
        return request<RemoveAttributionsRequest>(DocumentRange{position(document), position(document)},
                                                  attributions());
      case 8: return request<ReplaceNodeRequest>(changedCopy(document.nodeAt(pick(document.size()))));
      case 9:
        return request<ChangeSelectionRequest>(DocumentSelection{position(document), position(document)},
                                               SelectionReason::userInteraction);
      default: return request<UndoBoundaryRequest>();
    }
  }

  // Gives 0 to bound - 1. The bound must be at least 1, as 0 would wrap around to the largest
  // size, so picking a node relies on the document never being empty.
  std::size_t pick(std::size_t bound) { return std::uniform_int_distribution<std::size_t>(0, bound - 1)(random_); }

 private:
  DocumentPosition position(const Document& document) {
    const Node& node = document.nodeAt(pick(document.size()));
    // Offsets anywhere, also inside surrogate pairs and past the end.
    return {node.id, static_cast<int>(pick(static_cast<std::size_t>(node.text.length()) + 2))};
  }
  // The node with some of its text taken out or some put in.
  Node changedCopy(const Node& node) {
    // The copy keeps its id, by which the replacement finds its node.
    Node copy = node;
    const int at = static_cast<int>(pick(static_cast<std::size_t>(node.text.length()) + 1));
    if (pick(2) == 0) {
      // Takes out 1 to 4 units from a start that may be the end of the text, so the range can
      // reach past it and can cut a surrogate pair. The validity check in expectSound covers what
      // becomes of that.
      copy.text.removeText(at, at + 1 + static_cast<int>(pick(4)));
    } else {
      copy.text.insertText(at, text(), attributions());
    }
    return copy;
  }
  std::u16string text() {
    static const std::vector<std::u16string> pieces = {u"a", u"bc", u" ", u"\U0001F600", u"é", u"\n", u"word"};
    return pieces[pick(pieces.size())];
  }
  AttributionSet attributions() {
    switch (pick(3)) {
      case 0: return {};
      case 1: return {styles::bold()};
      default: return {styles::italics(), std::make_shared<Speaker>(pick(2))};
    }
  }

  std::mt19937 random_;
};

// The ASSERT macros leave just this function, not the test that called it, so the caller has to
// ask HasFatalFailure before going on.
void expectSound(const Document& document) {
  std::set<std::string> ids;
  for (const auto& node : document.nodes()) {
    ASSERT_TRUE(ids.insert(node->id).second) << "duplicate id " << node->id;
    ASSERT_TRUE(text::isValidUtf16(node->text.text()));
    for (const auto& span : node->text.spans()) {
      ASSERT_LE(0, span.start);
      ASSERT_LE(span.start, span.end);
      // A span includes its end, so the end must be below the length: a text of 5 allows 4 at
      // most, and an empty paragraph can have no span.
      ASSERT_LT(span.end, node->text.length());
    }
    // Conflicting attributions never overlap.
    const auto& spans = node->text.spans();
    for (std::size_t i = 0; i < spans.size(); ++i) {
      for (std::size_t j = i + 1; j < spans.size(); ++j) {
        const bool overlap = spans[i].start <= spans[j].end && spans[j].start <= spans[i].end;
        const bool sameId = spans[i].attribution->id() == spans[j].attribution->id();
        ASSERT_FALSE(overlap && sameId) << "overlapping spans of " << spans[i].attribution->id();
      }
    }
  }
}

// The node order as a listener follows it: once from the insertions and
// removals one by one, once from the structure steps with the inserted nodes
// filled in from the touched ones.
class OrderCopy {
 public:
  explicit OrderCopy(const Document& document) {
    for (const auto& node : document.nodes()) {
      byEvents_.push_back(node->id);
      bySteps_.push_back(node->id);
    }
  }

  void follow(const Document& document, const std::vector<EditEvent>& changes) {
    // An index counts in the order as it stands after the events before it, so they have to be
    // applied one by one and in sequence.
    for (const auto& change : changes) {
      if (const auto* inserted = std::get_if<NodeInsertion>(&change)) {
        ASSERT_LE(inserted->index, byEvents_.size());
        byEvents_.insert(byEvents_.begin() + static_cast<std::ptrdiff_t>(inserted->index), inserted->nodeId);
      } else if (const auto* removed = std::get_if<NodeRemoval>(&change)) {
        ASSERT_LT(removed->index, byEvents_.size());
        ASSERT_EQ(byEvents_[removed->index], removed->nodeId);
        byEvents_.erase(byEvents_.begin() + static_cast<std::ptrdiff_t>(removed->index));
      }
    }
    for (const auto& step : structureSteps(changes)) {
      // Worked out afresh for each step, because inserting into or erasing from a vector
      // invalidates its iterators.
      const auto at = bySteps_.begin() + static_cast<std::ptrdiff_t>(step.index);
      if (step.insertion) {
        // A step tells how many nodes came in but not which, so empty strings hold their places
        // until the loop below.
        bySteps_.insert(at, step.count, std::string());
      } else {
        ASSERT_LE(step.index + step.count, bySteps_.size());
        bySteps_.erase(at, at + static_cast<std::ptrdiff_t>(step.count));
      }
    }
    for (const auto& id : touchedNodeIds(changes)) {
      // The document is already in its final state here. A touched node that has since been
      // removed has no index and is passed over, and a place left empty by mistake shows up in
      // expectMatches.
      if (const auto index = document.indexOf(id)) bySteps_.at(*index) = id;
    }
  }

  void expectMatches(const Document& document) const {
    std::vector<std::string> ids;
    for (std::size_t i = 0; i < document.size(); ++i) {
      ids.push_back(document.nodeAt(i).id);
      // Checks the lookup from id to index against the lookup from index to id, which could drift
      // apart after insertions and removals.
      ASSERT_EQ(document.indexOf(ids.back()), i) << "the index lost track of " << ids.back();
    }
    ASSERT_EQ(byEvents_, ids);
    ASSERT_EQ(bySteps_, ids);
  }

 private:
  std::vector<std::string> byEvents_;
  std::vector<std::string> bySteps_;
};

// The selection names nodes of the document at offsets inside their text.
void expectSelectionInside(const Editor& editor) {
  if (!editor.selection()) return;
  for (const DocumentPosition& end : {editor.selection()->base, editor.selection()->extent}) {
    const Node* node = editor.document().nodeById(end.nodeId);
    ASSERT_NE(node, nullptr) << "selection in a missing node " << end.nodeId;
    ASSERT_LE(0, end.offset);
    // The length itself is allowed, as a caret may stand behind the last character. A span may not
    // end there.
    ASSERT_LE(end.offset, node->text.length());
  }
}

TEST(RandomizedEditing, tenThousandSequencesStaySoundAndUndoBackToTheStart) {
  CapturedLog quiet;  // skipped requests are expected here
  platform::testing::FakeClock time;
  EditorOptions options;
  // The options keep a plain pointer, so the clock is declared before the editors that use it.
  // Time moves just by the advance below, up to 149 ms a step, so a run does not depend on the
  // speed of the machine.
  options.clock = &time;
  options.reactions = {std::make_shared<UpdateComposerStylesReaction>()};
  for (std::uint32_t seed = 0; seed < 10000; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    RandomEditor random(seed);
    Editor editor(paragraphs({u"Once \U0001F600 upon", u"", u"a time"}), options);
    // Copied before the first edit, to be compared after everything is undone.
    const Document initial = editor.document();
    OrderCopy order(initial);
    editor.addDocumentListener(
        [&](const std::vector<EditEvent>& changes) { order.follow(editor.document(), changes); });
    const std::size_t length = 1 + random.pick(12);
    for (std::size_t step = 0; step < length; ++step) {
      std::vector<RequestPtr> batch{random.next(editor)};
      // The second request is chosen before the first has run, so it may name a node or an offset
      // that is gone by its turn. Such a request has to be skipped or clamped.
      if (random.pick(3) == 0) batch.push_back(random.next(editor));
      editor.execute(batch);
      time.advance(std::chrono::milliseconds(random.pick(150)));
      expectSound(editor.document());
      expectSelectionInside(editor);
      order.expectMatches(editor.document());
      // Stops at the first failure, as the next steps would build on a broken state and bury the
      // cause.
      if (::testing::Test::HasFatalFailure()) return;
    }
    const Document edited = editor.document();
    while (editor.canUndo()) editor.undo();
    ASSERT_EQ(editor.document(), initial);
    // Undo and redo must tell the listener their changes as well, or the order it follows would
    // stay at the edited state.
    order.expectMatches(editor.document());
    while (editor.canRedo()) editor.redo();
    ASSERT_EQ(editor.document(), edited);
    order.expectMatches(editor.document());
  }
}

}  // namespace
}  // namespace tavro::editor_kit
