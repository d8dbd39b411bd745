/*
 * Drives an Editor through short editing sessions and checks which edits share a history step,
 * what undo and redo bring back, and who is told of them. The fixture's editor starts with one
 * empty paragraph, "p0", and reads a fake clock that the tests advance by hand, so merging by time
 * is exact to the millisecond. Tests that need another merge policy or transient attributions
 * replace the editor before they type.
 */
#include "support.hpp"

#include <gtest/gtest.h>

namespace tavro::editor_kit {
namespace {

using namespace testing;
using std::chrono::milliseconds;

class UndoHistory : public ::testing::Test {
 protected:
  platform::testing::FakeClock time;
  std::vector<std::string> reacted;
  // Must stay declared after time and reacted: makeEditor() hands the editor the clock's address
  // and a reaction that refers to the log. Members are destroyed in reverse order, so the editor
  // goes before both.
  std::unique_ptr<Editor> editor = makeEditor();

  std::unique_ptr<Editor> makeEditor(MergePolicyPtr policy = standardMergePolicy(),
                                     std::vector<std::string> transient = {}) {
    struct Counting : EditReaction {
      std::vector<std::string>& log;
      explicit Counting(std::vector<std::string>& l) : log(l) {}
      void react(Editor&, const std::vector<EditEvent>&) override { log.push_back("react"); }
    };
    EditorOptions options;
    options.clock = &time;
    options.mergePolicy = std::move(policy);
    options.reactions = {std::make_shared<Counting>(reacted)};
    options.transientAttributions = std::move(transient);
    return std::make_unique<Editor>(paragraphs({u""}), options);
  }

  // One keystroke: the letter and the caret after it.
  void type(char16_t letter) {
    // The letter goes to the paragraph's end wherever the caret stands: with "a" and the caret at
    // 0, typing 'c' gives "ac".
    const int offset = editor->document().nodeAt(0).text.length();
    // Both requests go through one execute, so a keystroke is a single transaction of two
    // commands.
    editor->execute({request<InsertTextRequest>(at("p0", offset), std::u16string(1, letter)),
                     request<ChangeSelectionRequest>(DocumentSelection::collapsed(at("p0", offset + 1)),
                                                     SelectionReason::userInteraction)});
  }
  void moveCaret(int offset) {
    editor->execute(request<ChangeSelectionRequest>(DocumentSelection::collapsed(at("p0", offset)),
                                                    SelectionReason::userInteraction));
  }
  std::u16string text() const { return editor->document().nodeAt(0).text.text(); }
};

TEST_F(UndoHistory, typingWithinTheWindowIsOneStepAndAPauseStartsAnother) {
  type(u'a');
  time.advance(milliseconds(100));
  type(u'b');
  // A gap of 100 ms still merges and one of 101 ms does not, so the steps are "ab" and "c".
  time.advance(milliseconds(101));
  type(u'c');
  EXPECT_EQ(editor->historySize(), 2u);
  editor->undo();
  EXPECT_EQ(text(), u"ab");
  editor->undo();
  EXPECT_EQ(text(), u"");
  EXPECT_FALSE(editor->canUndo());
}

// Keys typed over text with Insert are one run of typing, as keys typed
// between the letters are: one undo takes two of them back, not a step a key.
TEST_F(UndoHistory, keysTypedOverTextAreOneRunOfTyping) {
  // The gaps of 200 ms below are longer than the standard policy's window, so the merge has to
  // come from the typing-run policy in this chain.
  editor = makeEditor(std::make_shared<ChainedMergePolicy>(std::vector<MergePolicyPtr>{
      std::make_shared<UndoBoundaryMergePolicy>(), std::make_shared<MergeRepeatSelectionChangesPolicy>(),
      std::make_shared<MergeTypingRunPolicy>()}));
  type(u'a');
  type(u'b');
  type(u'c');
  // The pause and the caret move keep the overwriting apart from the first typing; otherwise the
  // undo below would take "abc" away as well.
  time.advance(milliseconds(1500));
  moveCaret(0);
  // As Insert's overwrite types: the character under the caret goes, the key takes its place.
  const auto typeOver = [&](int offset, char16_t letter) {
    editor->execute({request<DeleteContentRequest>(DocumentRange{at("p0", offset), at("p0", offset + 1)}),
                     request<InsertTextRequest>(at("p0", offset), std::u16string(1, letter)),
                     request<ChangeSelectionRequest>(DocumentSelection::collapsed(at("p0", offset + 1)),
                                                     SelectionReason::userInteraction)});
  };
  time.advance(milliseconds(200));
  // "abc" loses 'a' and becomes "Xbc"; the next call replaces 'b' at offset 1 and gives "XYc".
  typeOver(0, u'X');
  time.advance(milliseconds(200));
  typeOver(1, u'Y');
  EXPECT_EQ(text(), u"XYc");
  editor->undo();
  EXPECT_EQ(text(), u"abc");
  // A step that deletes more than it types (a selection typed over) stays a
  // step of its own.
  HistoryTransaction replaced;
  replaced.changes = {TextDeletion{"p0", 0, u"abc"}, TextInsertion{"p0", 0, u"Z"}};
  EXPECT_FALSE(replaced.isTypingOver());
  // One character out and one in at the same offset, the shape that typeOver's edits have.
  HistoryTransaction over;
  over.changes = {TextDeletion{"p0", 1, u"b"}, TextInsertion{"p0", 1, u"Z"}};
  EXPECT_TRUE(over.isTypingOver());
}

// A highlight that moves on its own ("lit") is no step of the author's.
TEST_F(UndoHistory, transientAttributionsMoveOutsideTheHistoryAndUndoNeverBringsThemBack) {
  editor = makeEditor(standardMergePolicy(), {"lit"});
  auto mark = [&](const char* id, int start, int end) {
    editor->execute(request<AddAttributionsRequest>(range(at("p0", start), at("p0", end)), AttributionSet{named(id)}));
  };
  auto lit = [&](int offset) { return editor->document().nodeAt(0).text.hasAttributionAt(*named("lit"), offset); };
  type(u'a');
  type(u'b');
  // Parts the typing from the bold mark, which makes the two steps counted below; "lit" adds no
  // third.
  time.advance(milliseconds(500));
  mark("bold", 0, 1);
  mark("lit", 0, 1);
  EXPECT_EQ(editor->historySize(), 2u);
  editor->undo();
  EXPECT_FALSE(editor->document().nodeAt(0).text.hasAttributionAt(*named("bold"), 0)) << "undo skips the highlight";
  EXPECT_TRUE(lit(0)) << "the unchanged text keeps its highlight";
  // Made between undo and redo, where an edit of the text would drop the redo. The redo must then
  // bring bold back and leave this newer highlight at offset 1.
  mark("lit", 1, 2);
  ASSERT_TRUE(editor->canRedo()) << "a highlight keeps the redo";
  editor->redo();
  EXPECT_TRUE(editor->document().nodeAt(0).text.hasAttributionAt(*named("bold"), 0));
  EXPECT_TRUE(lit(1));

  // Typing stores the highlighted text; undoing it gives no stale highlight.
  time.advance(milliseconds(500));
  type(u'c');
  // Covers all of "abc". The highlight was there when 'c' was typed, so an undo that simply put
  // back the earlier paragraph would show it again.
  editor->execute(request<RemoveAttributionsRequest>(range(at("p0", 0), at("p0", 3)), AttributionSet{named("lit")}));
  editor->undo();
  EXPECT_EQ(text(), u"ab");
  EXPECT_FALSE(lit(0) || lit(1));
}

TEST_F(UndoHistory, anUndoBoundaryIsNeverMergedWithTheStepsAroundIt) {
  type(u'a');
  // The boundary counts for the whole transaction it is sent in: "XY" joins neither the "a" before
  // it nor the "b" after it, which leaves three steps at one instant.
  editor->execute({request<UndoBoundaryRequest>(), request<InsertTextRequest>(at("p0", 1), u"XY")});
  type(u'b');  // no time passed at all
  EXPECT_EQ(editor->historySize(), 3u);
  editor->undo();
  EXPECT_EQ(text(), u"aXY");
  editor->undo();
  EXPECT_EQ(text(), u"a");
}

TEST_F(UndoHistory, repeatedCaretMovesMergeAndUndoTakesThemWithTheTypingBefore) {
  type(u'a');
  type(u'b');
  // Keeps the caret moves from joining the typing by time. The three moves merge with each other,
  // so the history holds "ab" and one caret step, and a single undo passes through both.
  time.advance(milliseconds(500));
  moveCaret(0);
  moveCaret(1);
  moveCaret(2);
  EXPECT_EQ(editor->historySize(), 2u);
  editor->undo();
  EXPECT_EQ(text(), u"");
  EXPECT_EQ(editor->selection(), std::nullopt);
  // Redo brings the text back and the caret to where it was last.
  editor->redo();
  EXPECT_EQ(text(), u"ab");
  EXPECT_EQ(editor->selection(), DocumentSelection::collapsed(at("p0", 2)));
  EXPECT_FALSE(editor->canRedo());
}

TEST_F(UndoHistory, theGroupingPolicyIsAskedAboutTheNewestAndThePreviousStep) {
  struct Spy : UndoMergePolicy {
    // Mutable because decide() is const and still has to record its calls.
    mutable std::vector<std::pair<std::size_t, std::size_t>> asked;
    MergeDecision decide(const HistoryTransaction& newest, const HistoryTransaction& previous) const override {
      asked.emplace_back(newest.commands.size(), previous.commands.size());
      return MergeDecision::doNotMerge;
    }
  };
  auto spy = std::make_shared<Spy>();
  editor = makeEditor(spy);
  type(u'a');
  editor->execute(request<UndoBoundaryRequest>());
  // The boundary alone has one command and the keystroke before it two. The single entry also
  // shows that the first step, with none before it, was not put to the policy.
  EXPECT_EQ(spy->asked, (std::vector<std::pair<std::size_t, std::size_t>>{{1, 2}}));
}

TEST_F(UndoHistory, undoAndRedoNotifyListenersButRunNoReactions) {
  type(u'a');
  // Typing has already run the reaction, so the log is emptied to show only what undo and redo
  // add.
  reacted.clear();
  std::vector<EditEvent> changes;
  std::vector<SelectionNotice> notices;
  // Keeps only the latest list of changes, while the selection notices below pile up: one after
  // the undo, two after the redo.
  editor->addDocumentListener([&](const auto& c) { changes = c; });
  editor->addSelectionListener([&](const SelectionNotice& n) { notices.push_back(n); });
  editor->undo();
  EXPECT_TRUE(reacted.empty());
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(std::get<NodeChange>(changes[0]).nodeId, "p0");
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].reason, SelectionReason::contentChange);
  editor->redo();
  EXPECT_TRUE(reacted.empty());
  EXPECT_EQ(text(), u"a");
  EXPECT_EQ(notices.size(), 2u);
}

TEST_F(UndoHistory, aNewEditClearsRedoButACaretMoveDoesNot) {
  type(u'a');
  time.advance(milliseconds(500));
  type(u'b');
  // Takes back only 'b', as the 500 ms pause made it a step of its own, and leaves "a" with one
  // step to redo.
  editor->undo();
  moveCaret(0);
  EXPECT_TRUE(editor->canRedo());
  type(u'c');
  EXPECT_FALSE(editor->canRedo());
  EXPECT_EQ(text(), u"ac");
}

TEST_F(UndoHistory, undoInsideAnOpenTransactionIsRefused) {
  type(u'a');
  Editor::Transaction transaction(*editor);
  EXPECT_THROW(editor->undo(), std::logic_error);
  // The transaction would otherwise stay open to the end of the test, and the second undo would be
  // refused too.
  transaction.commit();
  EXPECT_NO_THROW(editor->undo());
}

TEST_F(UndoHistory, undoRestoresSplitsJoinsAndNodeIds) {
  Editor structural(paragraphs({u"One two", u"Three"}));
  // A copy, since the editor's own document changes with the requests below.
  const Document initial = structural.document();
  structural.execute(request<SplitParagraphRequest>(at("p0", 3), newNodeId()));
  // The split leaves "One" in "p0" and " two" in a new node, while "Three" keeps the id "p1".
  // Deleting from offset 1 of "p0" to offset 2 of "p1" removes the new node and joins "O" and
  // "ree".
  structural.execute(request<DeleteContentRequest>(range(at("p0", 1), at("p1", 2))));
  structural.execute(request<ChangeBlockTypeRequest>("p0", named("header1")));
  while (structural.canUndo()) structural.undo();
  // The loop runs until nothing is left to undo, so the check holds however the three edits were
  // grouped into steps.
  EXPECT_EQ(structural.document(), initial);
  while (structural.canRedo()) structural.redo();
  EXPECT_EQ(textsOf(structural.document()), (std::vector<std::u16string>{u"Oree"}));
}

}  // namespace
}  // namespace tavro::editor_kit
