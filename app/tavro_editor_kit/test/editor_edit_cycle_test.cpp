// Transactions, reactions and listeners around each edit.
#include "support.hpp"

#include <gtest/gtest.h>

namespace tavro::editor_kit {
namespace {

using namespace testing;

// Records what it saw and can issue one follow-up request per edit.
class RecordingReaction final : public EditReaction {
 public:
  // The vector is held by reference and can be shared by several reactions, so it must outlive
  // them and the editor that holds them.
  RecordingReaction(std::string name, std::vector<std::string>& order) : name_(std::move(name)), order_(order) {}
  std::function<void(Editor&, const std::vector<EditEvent>&)> then;
  void react(Editor& editor, const std::vector<EditEvent>& changes) override {
    // Noted before then runs, so the count does not include changes made by the reaction's own
    // requests.
    order_.push_back(name_ + ":" + std::to_string(changes.size()));
    if (then) then(editor, changes);
  }

 private:
  std::string name_;
  std::vector<std::string>& order_;
};

// No standard handler knows this request; withFailingRequests() adds one whose command throws.
struct Failing : EditRequest {};

EditorOptions withFailingRequests(EditorOptions options = {}) {
  // Returns null for other requests, so that the tests can send ordinary ones to the same editor.
  options.handlers.push_back([](Editor&, const EditRequest& request) -> CommandPtr {
    if (dynamic_cast<const Failing*>(&request) == nullptr) return nullptr;
    struct Throws : EditCommand {
      void execute(EditContext&) override { throw std::runtime_error("disk on fire"); }
    };
    return std::make_shared<Throws>();
  });
  return options;
}

TEST(EditCycle, reactionsRunInOrderThenListenersAndTheirRequestsJoinTheUndoStep) {
  std::vector<std::string> order;
  auto first = std::make_shared<RecordingReaction>("first", order);
  auto second = std::make_shared<RecordingReaction>("second", order);
  // The first reaction turns a typed "!" into "?".
  first->then = [](Editor& editor, const std::vector<EditEvent>& changes) {
    for (const auto& change : changes) {
      const auto* insertion = std::get_if<TextInsertion>(&change);
      // The "?" put in below does not match, so the reaction cannot set itself off again.
      if (insertion == nullptr || insertion->text != u"!") continue;
      editor.execute({request<DeleteContentRequest>(range(at(insertion->nodeId, insertion->offset),
                                                          at(insertion->nodeId, insertion->offset + 1))),
                      request<InsertTextRequest>(at(insertion->nodeId, insertion->offset), u"?")});
    }
  };
  EditorOptions options;
  options.reactions = {first, second};
  Editor editor(paragraphs({u"Hi"}), options);
  editor.addDocumentListener(
      [&](const auto& changes) { order.push_back("listener:" + std::to_string(changes.size())); });

  // One typed character ends as three changes: the inserted "!", its deletion and the inserted
  // "?". The first reaction sees one of them, and it is not called again for the two it caused.
  editor.execute(request<InsertTextRequest>(at("p0", 2), u"!"));
  // The second reaction sees the first one's changes too.
  EXPECT_EQ(order, (std::vector<std::string>{"first:1", "second:3", "listener:3"}));
  EXPECT_EQ(editor.document().nodeAt(0).text.text(), u"Hi?");
  EXPECT_EQ(editor.historySize(), 1u);
  // A single undo takes back the typed character together with the reaction's edits, so the text
  // is "Hi" and not "Hi!".
  editor.undo();
  EXPECT_EQ(editor.document().nodeAt(0).text.text(), u"Hi");
}

TEST(EditCycle, aTransactionGroupsExecutionsIntoOneEdit) {
  std::vector<std::string> order;
  EditorOptions options;
  options.reactions = {std::make_shared<RecordingReaction>("reaction", order)};
  Editor editor(paragraphs({u""}), options);
  int notified = 0;
  editor.addDocumentListener([&](const auto&) { ++notified; });
  {
    // While this is open, executed requests change the document at once, but reactions and
    // listeners wait until commit() and then get both insertions together.
    Editor::Transaction transaction(editor);
    editor.execute(request<InsertTextRequest>(at("p0", 0), u"a"));
    editor.execute(request<InsertTextRequest>(at("p0", 1), u"b"));
    EXPECT_EQ(notified, 0);
    transaction.commit();
  }
  EXPECT_EQ(order, (std::vector<std::string>{"reaction:2"}));
  EXPECT_EQ(notified, 1);
  EXPECT_EQ(editor.historySize(), 1u);
}

TEST(EditCycle, aFailingStepClosesTheTransactionKeepsEarlierStepsAndRunsNoReactions) {
  std::vector<std::string> order;
  EditorOptions options = withFailingRequests();
  options.reactions = {std::make_shared<RecordingReaction>("reaction", order)};
  Editor editor(paragraphs({u"ab"}), options);
  int notified = 0;
  editor.addDocumentListener([&](const auto&) { ++notified; });

  // The insertion has already taken effect when the second request throws. It is kept and
  // listeners hear of it once, but reactions are left out.
  EXPECT_THROW(editor.execute({request<InsertTextRequest>(at("p0", 2), u"c"), request<Failing>()}), std::runtime_error);
  EXPECT_EQ(editor.document().nodeAt(0).text.text(), u"abc");
  EXPECT_TRUE(order.empty());
  EXPECT_EQ(notified, 1);
  // The transaction is closed: undo is allowed and a new edit stands alone.
  editor.undo();
  EXPECT_EQ(editor.document().nodeAt(0).text.text(), u"ab");

  // Here the caller throws with no commit() made. Unwinding destroys the transaction, which closes
  // it and keeps the inserted "x" rather than rolling it back.
  EXPECT_THROW(
      {
        Editor::Transaction transaction(editor);
        editor.execute(request<InsertTextRequest>(at("p0", 0), u"x"));
        throw std::runtime_error("caller failed");
      },
      std::runtime_error);
  EXPECT_EQ(editor.document().nodeAt(0).text.text(), u"xab");
  // The undo would take back more than "x" if the failed transaction had been merged with another
  // step; the text returns to "ab".
  EXPECT_NO_THROW(editor.undo());
  EXPECT_EQ(editor.document().nodeAt(0).text.text(), u"ab");
}

TEST(EditCycle, removedListenersAreNotCalled) {
  Editor editor(paragraphs({u""}));
  int calls = 0;
  // The returned id is what removal goes by. The second edit comes after it, so the count stays at
  // 1.
  const auto id = editor.addDocumentListener([&](const auto&) { ++calls; });
  editor.execute(request<InsertTextRequest>(at("p0", 0), u"a"));
  editor.removeDocumentListener(id);
  editor.execute(request<InsertTextRequest>(at("p0", 0), u"b"));
  EXPECT_EQ(calls, 1);
}

// Walks one caret through a user's move, a deletion before it and an insertion before it, and
// checks which of them give a notice and with what reason.
TEST(EditCycle, selectionListenersTellContentChangesFromUserMoves) {
  Editor editor(paragraphs({u"abc"}));
  std::vector<SelectionNotice> notices;
  editor.addSelectionListener([&](const SelectionNotice& notice) { notices.push_back(notice); });
  int documentCalls = 0;
  editor.addDocumentListener([&](const auto&) { ++documentCalls; });

  editor.execute(
      request<ChangeSelectionRequest>(DocumentSelection::collapsed(at("p0", 3)), SelectionReason::userInteraction));
  editor.execute(request<DeleteContentRequest>(range(at("p0", 0), at("p0", 1))));  // moves the caret
  editor.execute(request<InsertTextRequest>(at("p0", 0), u"z"));                   // leaves it
  // Deleting one letter before the caret moves it from 3 to 2, which is the second notice. The
  // insertion at 0 gives none, because InsertTextCommand does not remap the selection.
  ASSERT_EQ(notices.size(), 2u);
  EXPECT_EQ(notices[0].reason, SelectionReason::userInteraction);
  EXPECT_EQ(notices[1].reason, SelectionReason::contentChange);
  EXPECT_EQ(notices[1].selection, DocumentSelection::collapsed(at("p0", 2)));
  EXPECT_EQ(documentCalls, 2);  // a caret move alone is no document change
}

// Covers both ways the styles change: through the reaction when the caret moves, and directly
// through toggleComposerStyle().
TEST(EditCycle, composerStylesFollowTheTextBeforeTheCaret) {
  EditorOptions options;
  options.reactions = {std::make_shared<UpdateComposerStylesReaction>()};
  Editor editor(paragraphs({u"plain bold"}), options);
  // The range end 10 is exclusive, so letters 6 to 9, the word "bold", get both attributions.
  editor.execute(request<AddAttributionsRequest>(range(at("p0", 6), at("p0", 10)),
                                                 AttributionSet{styles::bold(), named("speaker-x")}));
  // With the caret at 8, letter 7 decides. It has both attributions, but the reaction passes on
  // only those it carries.
  editor.execute(
      request<ChangeSelectionRequest>(DocumentSelection::collapsed(at("p0", 8)), SelectionReason::userInteraction));
  // Only the styles that carry on to typed text, not marks like a speaker.
  ASSERT_EQ(editor.composerStyles().size(), 1u);
  EXPECT_EQ(editor.composerStyles()[0]->id(), "bold");
  editor.execute(
      request<ChangeSelectionRequest>(DocumentSelection::collapsed(at("p0", 3)), SelectionReason::userInteraction));
  // A caret at 3 reads letter 2, which is plain, so the styles are emptied instead of staying
  // bold.
  EXPECT_TRUE(editor.composerStyles().empty());
  // Toggling does not change the selection, so the reaction leaves the result alone, and a second
  // toggle takes the style out again.
  editor.toggleComposerStyle(styles::italics());
  EXPECT_EQ(editor.composerStyles().size(), 1u);
  editor.toggleComposerStyle(styles::italics());
  EXPECT_TRUE(editor.composerStyles().empty());
}

}  // namespace
}  // namespace tavro::editor_kit
