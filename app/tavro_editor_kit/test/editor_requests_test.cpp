/*
 * Runs edit requests through an Editor and checks what they leave behind: the text, the node
 * order, the styles, the selection, the undo history and the events told to listeners. The
 * EditorRequests tests share a fixture of three paragraphs, named p0, p1 and p2 by position, whose
 * listener keeps the events of the latest notification. The tests of bounds build an editor for
 * each case, since the bounds go in through EditorOptions at construction, and expect a refusal to
 * arrive as an exception with the earlier state intact. Offsets count UTF-16 code units
 * throughout. The last two tests check new node ids and duplicate ids without an editor.
 */
#include "support.hpp"

#include <gtest/gtest.h>

#include <tavro_platform/text/character_length.hpp>

namespace tavro::editor_kit {
namespace {

using namespace testing;

// Gives each test a fresh editor, so no test sees the edits or undo steps of another. Members are
// initialized in the order they are declared, and the listener has to stay below the editor it
// registers with.
class EditorRequests : public ::testing::Test {
 protected:
  Editor editor{paragraphs({u"Hello world", u"Second", u"Third one"})};
  // Overwritten at each notification, not appended to. After several calls of execute it holds the
  // events of the last one that told the listener, so a test must look at it before it edits
  // further.
  std::vector<EditEvent> lastChanges;
  ListenerId listener = editor.addDocumentListener([this](const auto& changes) { lastChanges = changes; });
};

TEST_F(EditorRequests, insertTextReportsTheInsertionAndCarriesItsAttributions) {
  // Offset 5 lies between the "o" at 4 and the space. The comma takes index 5 and pushes the space
  // to 6, which is why bold is expected at 5 and not at 6: the style belongs to the inserted text
  // and must not spread to what follows.
  editor.execute(request<InsertTextRequest>(at("p0", 5), u",", AttributionSet{styles::bold()}));
  const Node& node = editor.document().nodeAt(0);
  EXPECT_EQ(node.text.text(), u"Hello, world");
  EXPECT_TRUE(node.text.hasAttributionAt(*styles::bold(), 5));
  EXPECT_FALSE(node.text.hasAttributionAt(*styles::bold(), 6));
  ASSERT_EQ(lastChanges.size(), 1u);
  const auto& insertion = std::get<TextInsertion>(lastChanges[0]);
  EXPECT_EQ(insertion.nodeId, "p0");
  EXPECT_EQ(insertion.offset, 5);
  EXPECT_EQ(insertion.text, u",");
}

TEST_F(EditorRequests, deleteAcrossParagraphsKeepsTheFirstParagraphsIdAndKind) {
  editor.execute(request<ChangeBlockTypeRequest>("p0", named("header1")));
  // A range leaves out its end, so 0 to 5 covers the letters 0 to 4, "Third". The
  // hasAttributionThroughout checks include both ends, so the same letters would be 0 to 4 there.
  editor.execute(request<AddAttributionsRequest>(range(at("p2", 0), at("p2", 5)), AttributionSet{styles::italics()}));
  editor.execute(
      request<ChangeSelectionRequest>(DocumentSelection::collapsed(at("p2", 7)), SelectionReason::userInteraction));
  // The range runs from p0 at 6 to p2 at 2 once put in order. "Hello " (6 units) stays from p0 and
  // "ird one" from p2, while p1 goes entirely.
  editor.execute(request<DeleteContentRequest>(range(at("p2", 2), at("p0", 6))));  // given backwards

  EXPECT_EQ(idsOf(editor.document()), (std::vector<std::string>{"p0"}));
  const Node& joined = editor.document().nodeAt(0);
  // Text kept from p2 moves by 6 - 2 = 4. The italic letters left there, 2 to 4, land on 6 to 8,
  // and the caret at 7 lands on 11.
  EXPECT_EQ(joined.text.text(), u"Hello ird one");
  EXPECT_EQ(joined.blockTypeId(), "header1");
  // The surviving italic letters of the last paragraph keep their style.
  EXPECT_TRUE(joined.text.hasAttributionThroughout(*styles::italics(), 6, 8));
  EXPECT_FALSE(joined.text.hasAttributionAt(*styles::italics(), 9));
  // The caret that was in the last paragraph follows its text.
  EXPECT_EQ(editor.selection(), DocumentSelection::collapsed(at("p0", 11)));
  // Two removals are expected, p1 and p2. The first paragraph must survive as the same node and
  // not be reported as removed and inserted again, or a listener would lose track of it.
  int removals = 0;
  for (const auto& change : lastChanges) removals += std::holds_alternative<NodeRemoval>(change) ? 1 : 0;
  EXPECT_EQ(removals, 2);
}

TEST_F(EditorRequests, deleteInsideAParagraphShiftsTheCaretBehindIt) {
  editor.execute(
      request<ChangeSelectionRequest>(DocumentSelection::collapsed(at("p0", 11)), SelectionReason::userInteraction));
  // Removes the 6 units "Hello " in front of the caret, so the caret goes from 11 to 5, still at
  // the end of the text.
  editor.execute(request<DeleteContentRequest>(range(at("p0", 0), at("p0", 6))));
  EXPECT_EQ(editor.document().nodeAt(0).text.text(), u"world");
  EXPECT_EQ(editor.selection(), DocumentSelection::collapsed(at("p0", 5)));
  // The event carries the removed text itself, which can no longer be read from the document by
  // the time the listener is told.
  const auto& deletion = std::get<TextDeletion>(lastChanges.at(0));
  EXPECT_EQ(deletion.text, u"Hello ");
}

TEST_F(EditorRequests, splitMovesTheTailIntoANewParagraphWithTheGivenId) {
  // Bold covers the letters 4 to 7, "o wo", so that the split at 6 cuts through the span. Letters
  // 4 and 5 stay in p0, and 6 and 7 become 0 and 1 of the new paragraph.
  editor.execute(request<AddAttributionsRequest>(range(at("p0", 4), at("p0", 8)), AttributionSet{styles::bold()}));
  editor.execute(request<SplitParagraphRequest>(at("p0", 6), "fresh"));
  // The new paragraph comes directly behind the one it was split from, and the nodes after it keep
  // their ids.
  EXPECT_EQ(idsOf(editor.document()), (std::vector<std::string>{"p0", "fresh", "p1", "p2"}));
  EXPECT_EQ(textsOf(editor.document())[0], u"Hello ");
  const Node& tail = *editor.document().nodeById("fresh");
  EXPECT_EQ(tail.text.text(), u"world");
  EXPECT_TRUE(tail.text.hasAttributionThroughout(*styles::bold(), 0, 1));
  EXPECT_FALSE(tail.text.hasAttributionAt(*styles::bold(), 2));
}

TEST_F(EditorRequests, insertNodePutsTheNodeAfterTheGivenOneOrFirst) {
  // An empty id asks for the first place, while an id that names no node is an error, as the test
  // of missing nodes shows. Both requests go in one execute, so they share one notification and
  // one undo step.
  editor.execute({request<InsertNodeRequest>("p1", Node::paragraph("after", AttributedText(u"After"))),
                  request<InsertNodeRequest>("", Node::paragraph("first", AttributedText(u"First")))});
  EXPECT_EQ(idsOf(editor.document()), (std::vector<std::string>{"first", "p0", "p1", "after", "p2"}));
  EXPECT_EQ(editor.document().nodeById("after")->text.text(), u"After");
  // Both insertions are found in lastChanges because the batch is told at once. Two notifications
  // would leave just the second one there.
  int insertions = 0;
  for (const auto& change : lastChanges) insertions += std::holds_alternative<NodeInsertion>(change) ? 1 : 0;
  EXPECT_EQ(insertions, 2);
  // A single undo has to take back both nodes, since they came from the same execute.
  editor.undo();
  EXPECT_EQ(idsOf(editor.document()), (std::vector<std::string>{"p0", "p1", "p2"}));
}

TEST_F(EditorRequests, requestsForMissingNodesOrTakenIdsAreLoggedAndChangeNothing) {
  CapturedLog log;
  // A copy, not a reference, so that the comparison below is with the state before the requests
  // ran.
  const Document before = editor.document();
  // Each request has one thing wrong with it: a missing node to insert into, a new id already held
  // by p1, a range with one missing end, a caret in a missing node, a missing node to insert
  // behind, and a node whose id p2 is taken. Each is skipped with one log message, hence 6, and a
  // skipped request does not stop the ones after it.
  editor.execute(
      {request<InsertTextRequest>(at("gone", 0), u"x"), request<SplitParagraphRequest>(at("p0", 2), "p1"),
       request<DeleteContentRequest>(range(at("p0", 0), at("gone", 1))),
       request<ChangeSelectionRequest>(DocumentSelection::collapsed(at("gone", 0)), SelectionReason::userInteraction),
       request<InsertNodeRequest>("gone", Node::paragraph("n", AttributedText(u"x"))),
       request<InsertNodeRequest>("p0", Node::paragraph("p2", AttributedText(u"x")))});
  EXPECT_EQ(editor.document(), before);
  EXPECT_EQ(log.messages.size(), 6u);
  // A batch in which nothing happened must leave no undo step, or the next undo would appear to do
  // nothing.
  EXPECT_FALSE(editor.canUndo());
}

TEST_F(EditorRequests, blockTypeIsSetAndClearedInTheMetadata) {
  editor.execute(request<ChangeBlockTypeRequest>("p1", named("sceneBreak")));
  EXPECT_EQ(editor.document().nodeAt(1).blockTypeId(), "sceneBreak");
  // A null block type takes the entry out of the metadata instead of storing a name for the
  // default. blockTypeId then falls back to "paragraph", and the empty metadata shows that nothing
  // was left behind.
  editor.execute(request<ChangeBlockTypeRequest>("p1", nullptr));
  EXPECT_EQ(editor.document().nodeAt(1).blockTypeId(), "paragraph");
  EXPECT_TRUE(editor.document().nodeAt(1).metadata.empty());
}

TEST_F(EditorRequests, toggleAddsUnlessTheWholeRangeCarriesTheStyle) {
  // Spans two paragraphs: "world" in p0 (letters 6 to 10) and "Sec" in p1 (letters 0 to 2).
  const auto across = range(at("p0", 6), at("p1", 3));
  // Makes just the p0 part bold. The range is then partly styled, so the first toggle must add
  // bold to the rest. After that all of it is bold and the second toggle takes it off in both
  // paragraphs.
  editor.execute(request<AddAttributionsRequest>(range(at("p0", 6), at("p0", 11)), AttributionSet{styles::bold()}));
  editor.execute(request<ToggleAttributionsRequest>(across, AttributionSet{styles::bold()}));
  EXPECT_TRUE(editor.document().nodeAt(0).text.hasAttributionThroughout(*styles::bold(), 6, 10));
  EXPECT_TRUE(editor.document().nodeAt(1).text.hasAttributionThroughout(*styles::bold(), 0, 2));
  editor.execute(request<ToggleAttributionsRequest>(across, AttributionSet{styles::bold()}));
  EXPECT_TRUE(editor.document().nodeAt(0).text.spans().empty());
  EXPECT_TRUE(editor.document().nodeAt(1).text.spans().empty());
}

TEST_F(EditorRequests, selectionIsClampedToTheTextAndKeptOffSurrogateHalves) {
  // The text is 3 units long: "a" at 0 and the two halves of the emoji at 1 and 2. Offset 2 falls
  // between the halves and moves back to 1, and 99 is cut down to the length, 3.
  Editor emoji(paragraphs({u"a\U0001F600"}));
  emoji.execute(
      request<ChangeSelectionRequest>(DocumentSelection{at("p0", 2), at("p0", 99)}, SelectionReason::userInteraction));
  EXPECT_EQ(emoji.selection(), (DocumentSelection{at("p0", 1), at("p0", 3)}));
}

TEST_F(EditorRequests, replaceNodeSwapsTheWholeNodeAndKeepsTheCaretInside) {
  editor.execute(
      request<ChangeSelectionRequest>(DocumentSelection::collapsed(at("p1", 6)), SelectionReason::userInteraction));
  // The node is found by its own id, p1. The caret stood at 6, the end of "Second", and "Two" is 3
  // long, so it comes to rest at 3.
  editor.execute(request<ReplaceNodeRequest>(Node::paragraph("p1", AttributedText(u"Two"))));
  EXPECT_EQ(editor.document().nodeAt(1).text.text(), u"Two");
  EXPECT_EQ(editor.selection(), DocumentSelection::collapsed(at("p1", 3)));
}

// A request type that neither the standard handlers nor the one in the next test knows. It serves
// to show that a request nobody handles makes execute throw, unlike a known request that names a
// missing node, which is logged and skipped.
struct Shout : EditRequest {
  std::string nodeId;
  explicit Shout(std::string id) : nodeId(std::move(id)) {}
};

TEST_F(EditorRequests, applicationHandlersAreAskedBeforeTheStandardOnes) {
  std::vector<std::string> asked;
  EditorOptions options;
  // A handler answers with a command to take the request over, or with null to pass it on to the
  // next handler. It is asked once for each request, so the batch of two below leaves two entries
  // in asked.
  options.handlers.push_back([&](Editor&, const EditRequest& request) -> CommandPtr {
    asked.push_back("application");
    // Takes over text insertion: everything it inserts is upper case.
    const auto* insert = dynamic_cast<const InsertTextRequest*>(&request);
    // The block type request takes this way out and still reaches the standard handler, which is
    // why header2 is set in the end.
    if (insert == nullptr) return nullptr;
    std::u16string upper = insert->text;
    // Changes the letters a to z and leaves other characters alone: "x" is 120 and becomes 88,
    // "X". The cast is needed because the arithmetic is done in int.
    for (auto& c : upper) c = static_cast<char16_t>(c >= u'a' && c <= u'z' ? c - 32 : c);
    struct Upper : EditCommand {
      // Holds a request of its own, so the command does not depend on the reference the handler
      // was given.
      InsertTextRequest inner;
      explicit Upper(InsertTextRequest r) : inner(std::move(r)) {}
      void execute(EditContext& context) override {
        // Works on a copy of the node and hands the result to replaceNode. Nodes are shared as
        // pointers to const, so the change has to go through the context and not into the node in
        // place.
        Node node = *context.document().textNode(inner.at.nodeId);
        node.text.insertText(inner.at.offset, inner.text);
        context.replaceNode(std::make_shared<const Node>(std::move(node)));
      }
    };
    return std::make_shared<Upper>(InsertTextRequest(insert->at, upper));
  });
  Editor custom(paragraphs({u"ab"}), options);
  custom.execute(
      {request<InsertTextRequest>(at("p0", 1), u"x"), request<ChangeBlockTypeRequest>("p0", named("header2"))});
  EXPECT_EQ(custom.document().nodeAt(0).text.text(), u"aXb");
  EXPECT_EQ(custom.document().nodeAt(0).blockTypeId(), "header2");
  EXPECT_EQ(asked.size(), 2u);
  EXPECT_THROW(custom.execute(request<Shout>("p0")), std::invalid_argument);
}

// An edit that would split the document into more paragraphs than the
// editor's bound is refused whole, with a sentence saying so: neither its
// text nor its caret move happens, and no undo step or listener call comes
// of it. An edit that reaches the bound exactly, or adds no paragraph, is
// done.
TEST(ParagraphLimit, anEditThatWouldPassTheBoundIsRefusedWholeAndChangesNothing) {
  // With 3 paragraphs and a bound of 4, one split reaches 4 and is done, 2 splits would make 5 and
  // 40 would make 43, both refused.
  struct Case {
    const char* name;
    int splits;
    bool refused;
  };
  for (const Case& edit : {Case{"one paragraph too many", 2, true}, Case{"many too many", 40, true},
                           Case{"up to the bound", 1, false}, Case{"text alone", 0, false}}) {
    SCOPED_TRACE(edit.name);
    EditorOptions options;
    options.maxParagraphs = 4;
    Editor editor{paragraphs({u"One", u"Two", u"Three"}), options};
    int told = 0;
    editor.addDocumentListener([&](const auto&) { ++told; });
    // Comes first in the batch so that a refusal has something to take back: the text would
    // already read "Three more" if the splits alone were dropped.
    std::vector<RequestPtr> requests{request<InsertTextRequest>(at("p2", 5), u" more", AttributionSet{})};
    for (int i = 0; i < edit.splits; ++i) {
      // Each split is made at the same place of p2. The first leaves "Th" there, so later ones
      // split at its end and add empty paragraphs. The offset stays valid however many are made,
      // and the numbered ids keep them apart.
      requests.push_back(request<SplitParagraphRequest>(at("p2", 2), "n" + std::to_string(i)));
    }
    requests.push_back(
        request<ChangeSelectionRequest>(DocumentSelection::collapsed(at("p0", 1)), SelectionReason::userInteraction));
    if (!edit.refused) {
      editor.execute(requests);
      EXPECT_EQ(editor.document().size(), 3u + static_cast<std::size_t>(edit.splits));
      // The whole batch is told in one call of the listener, however many requests it holds.
      EXPECT_EQ(told, 1);
      continue;
    }
    // Caught by hand instead of with EXPECT_THROW so that the limit and the sentence can be read
    // from the exception. ADD_FAILURE reports the case in which nothing was thrown.
    try {
      editor.execute(requests);
      ADD_FAILURE() << "the edit was done";
    } catch (const ParagraphLimitReached& refusal) {
      EXPECT_EQ(refusal.limit(), 4u);
      EXPECT_STREQ(refusal.what(),
                   "Nothing was added: the document would hold more than 4 paragraphs, more than Tavro opens as one "
                   "document. Add them in a new scene or chapter instead.");
    }
    EXPECT_EQ(textsOf(editor.document()), (std::vector<std::u16string>{u"One", u"Two", u"Three"}));
    // An editor starts without a selection, so nullopt shows that the caret move at the end of the
    // batch did not happen either.
    EXPECT_EQ(editor.selection(), std::nullopt);
    EXPECT_FALSE(editor.canUndo());
    EXPECT_EQ(told, 0);
  }
}

// A document already over the bound (opened before it was set) takes edits
// that add no paragraph, and no edit that adds one.
TEST(ParagraphLimit, aDocumentOverTheBoundTakesTextButNoNewParagraph) {
  EditorOptions options;
  options.maxParagraphs = 2;
  // Construction accepts 3 paragraphs under a bound of 2. The bound is applied to edits, so a long
  // document can still be opened.
  Editor editor{paragraphs({u"One", u"Two", u"Three"}), options};
  editor.execute(request<InsertTextRequest>(at("p0", 3), u"!", AttributionSet{}));
  EXPECT_EQ(editor.document().nodeAt(0).text.text(), u"One!");
  EXPECT_THROW(editor.execute(request<SplitParagraphRequest>(at("p0", 1), "n")), ParagraphLimitReached);
  // Inserting a node counts against the bound just as a split does, though it reaches the document
  // by another request.
  EXPECT_THROW(editor.execute(request<InsertNodeRequest>("p0", Node::paragraph("n", AttributedText(u"New")))),
               ParagraphLimitReached);
  EXPECT_EQ(editor.document().size(), 3u);
}

// The bound's sentence writes large numbers as authors read them.
TEST(ParagraphLimit, theSentenceGivesTheBoundWithItsThousands) {
  // Builds the exception directly, since a document of that size is not needed to read its
  // sentence. The two numbers cover one separator and more than one.
  EXPECT_NE(std::string(ParagraphLimitReached(200'000).what()).find("more than 200,000 paragraphs"), std::string::npos);
  EXPECT_NE(std::string(ParagraphLimitReached(1'234'567).what()).find("more than 1,234,567 paragraphs"),
            std::string::npos);
}

// A paragraph too long to lay out once came of a paste of one long line:
// an edit that would leave a paragraph past the editor's longest, and
// longer than it was, is refused whole, all it did taken back, the
// selection too; one that leaves every paragraph within it is done, even
// when a paragraph is longer on its way (a paste grows a paragraph and then
// splits it).
TEST(ParagraphLength, anEditThatWouldLeaveAParagraphPastTheBoundIsTakenBack) {
  struct Case {
    const char* name;
    std::vector<RequestPtr> requests;
    // The texts expected afterwards, with an empty list standing for a refusal. This works because
    // a document in these cases always keeps at least one paragraph.
    std::vector<std::u16string> done;  // none when refused
  };
  const auto insert = [](const char* id, int offset, std::u16string text) {
    return request<InsertTextRequest>(at(id, offset), std::move(text), AttributionSet{});
  };
  // "Hello" and "Third" have 5 characters and "world!" has 6, against a bound of 10. Typing 6 onto
  // "Hello" gives 11 and typing 5 gives 10. Joining "Hello" with "world!" gives 11, and with
  // "Third" 10. The split paste takes p0 to 11 for a moment but ends with 5 and 6, so lengths
  // count at the end of the execution. In the last case the new paragraph n, empty after the
  // split, ends with 11.
  const Case cases[] = {
      {"typing past the bound", {insert("p0", 5, u"123456")}, {}},
      {"typing up to the bound", {insert("p0", 5, u"12345")}, {u"Hello12345", u"world!", u"Third"}},
      {"a join past the bound", {request<DeleteContentRequest>(range(at("p0", 5), at("p1", 0)))}, {}},
      {"a join up to the bound", {request<DeleteContentRequest>(range(at("p0", 5), at("p2", 0)))}, {u"HelloThird"}},
      {"a paste split within the bound",
       {insert("p0", 5, u"123456"), request<SplitParagraphRequest>(at("p0", 5), "n")},
       {u"Hello", u"123456", u"world!", u"Third"}},
      {"a paste whose new paragraph is past the bound",
       {request<SplitParagraphRequest>(at("p0", 5), "n"), insert("n", 0, u"12345678901")},
       {}},
  };
  for (const Case& edit : cases) {
    SCOPED_TRACE(edit.name);
    EditorOptions options;
    options.maxParagraphLength = 10;
    Editor editor{paragraphs({u"Hello", u"world!", u"Third"}), options};
    int told = 0;
    editor.addDocumentListener([&](const auto&) { ++told; });
    // Copied because the cases are const and the caret move has to be added at the end.
    std::vector<RequestPtr> requests = edit.requests;
    requests.push_back(
        request<ChangeSelectionRequest>(DocumentSelection::collapsed(at("p0", 1)), SelectionReason::userInteraction));
    if (!edit.done.empty()) {
      editor.execute(requests);
      EXPECT_EQ(textsOf(editor.document()), edit.done);
      EXPECT_EQ(told, 1);
      continue;
    }
    try {
      editor.execute(requests);
      ADD_FAILURE() << "the edit was done";
    } catch (const ParagraphTooLong& refusal) {
      EXPECT_EQ(refusal.limit(), 10u);
      EXPECT_STREQ(refusal.what(),
                   "Nothing was changed: a paragraph would hold more than 10 characters, more than Tavro lays out as "
                   "one paragraph. Break the text into shorter paragraphs first.");
    }
    EXPECT_EQ(textsOf(editor.document()), (std::vector<std::u16string>{u"Hello", u"world!", u"Third"}));
    // The ids are compared too, because a join taken back must bring back p1 itself and not a new
    // paragraph with its text.
    EXPECT_EQ(idsOf(editor.document()), (std::vector<std::string>{"p0", "p1", "p2"}));
    EXPECT_EQ(editor.selection(), std::nullopt);
    EXPECT_FALSE(editor.canUndo());
    EXPECT_EQ(told, 0);
  }
}

// A character (a letter and the marks over it) longer than a view lays out
// in time came of marks typed or pasted onto a letter, or of two paragraphs
// joined: such an edit is refused whole and taken back; one that keeps every
// character within the longest is done, and so is an edit of a paragraph
// that held such a character before it. Unasked, the editor refuses none.
TEST(CharacterLength, anEditThatWouldLeaveACharacterPastTheBoundIsTakenBack) {
  // Length is counted in code units, the letter included. One "a" with most - 1 marks is therefore
  // exactly as long as allowed, and one more mark is too many.
  const std::size_t most = platform::kLongestCharacter;
  const std::u16string marks(most - 1, u'\u0301');  // the most a letter may carry
  struct Case {
    const char* name;
    std::vector<std::u16string> texts;
    // The same request object is executed by two editors, one for each value of asked below.
    RequestPtr request;
    bool refused;
  };
  const auto insert = [](const char* id, int offset, std::u16string text) {
    return request<InsertTextRequest>(at(id, offset), std::move(text), AttributionSet{});
  };
  // The offset behind the letter and all its marks, which is the end of p0 in the first two cases.
  const auto end = static_cast<int>(marks.size()) + 1;
  // Letters of 159 marks: 39 cost together what the longest does.
  const auto longLetters = [](std::size_t letters) {
    std::u16string text;
    for (std::size_t i = 0; i < letters; ++i) text += u"a" + std::u16string(159, u'\u0301');
    return text;
  };
  // The join deletes no text, just the break between the paragraphs, and the marks of p1 then
  // attach to the letter in p0: for a longest of 1,000 that is 1 + 500 + 500 = 1,001. The
  // paragraph that held a character too long before gets an "x" in front, which leaves that
  // character as it was. Each long letter has 160 units, well within the bound by itself, so 40 of
  // them are refused for what they cost together.
  const Case cases[] = {
      {"a mark typed onto the longest", {u"a" + marks, u"b"}, insert("p0", end, u"\u0301"), true},
      {"a letter typed after the longest", {u"a" + marks, u"b"}, insert("p0", end, u"c"), false},
      {"the marks pasted onto a letter", {u"a", u"b"}, insert("p0", 1, marks + u"\u0301"), true},
      {"as many marks pasted as it may carry", {u"a", u"b"}, insert("p0", 1, marks), false},
      {"a join that makes one character of two",
       {u"a" + marks.substr(0, most / 2), marks.substr(0, most / 2)},
       request<DeleteContentRequest>(range(at("p0", static_cast<int>(most / 2) + 1), at("p1", 0))),
       true},
      {"an edit of a paragraph that held one", {u"a" + marks + u"\u0301\u0301", u"b"}, insert("p0", 0, u"x"), false},
      {"long letters pasted that cost more than the longest", {u"a", u"b"}, insert("p0", 1, longLetters(40)), true},
      {"long letters pasted that cost as much", {u"a", u"b"}, insert("p0", 1, longLetters(39)), false},
  };
  for (const Case& edit : cases) {
    // Runs each case a second time with the check turned off, where the edits refused before must
    // go through.
    for (const bool asked : {true, false}) {
      SCOPED_TRACE(std::string(edit.name) + (asked ? "" : ", unasked"));
      EditorOptions options;
      options.refuseLongCharacters = asked;
      Editor editor{paragraphs(edit.texts), options};
      if (!edit.refused || !asked) {
        editor.execute(edit.request);
        // An undo step is the sign that the edit was done and not skipped.
        EXPECT_TRUE(editor.canUndo());
        continue;
      }
      try {
        editor.execute(edit.request);
        ADD_FAILURE() << "the edit was done";
      } catch (const CharacterTooLong& refusal) {
        EXPECT_STREQ(refusal.what(),
                     "Nothing was changed: a paragraph would hold characters of more letters and marks than Tavro "
                     "lays out in time: one of more than 1,000 (a letter with as many accents over it), or many of "
                     "hundreds each.");
      }
      EXPECT_EQ(textsOf(editor.document()), edit.texts);
      EXPECT_FALSE(editor.canUndo());
    }
  }
}

// A NUL, which the view cannot show, is refused whatever the editor is
// asked to refuse, where it would come into a paragraph: typed, pasted or
// joined from the next one; a paragraph that holds one (opened so) may be
// edited.
TEST(UnshowableCharacter, anEditThatWouldBringANulIntoAParagraphIsTakenBack) {
  using namespace std::string_literals;
  struct Case {
    const char* name;
    std::vector<std::u16string> texts;
    RequestPtr request;
    bool refused;
  };
  const auto insert = [](const char* id, int offset, std::u16string text) {
    return request<InsertTextRequest>(at(id, offset), std::move(text), AttributionSet{});
  };
  // The s suffix builds each string with the length of its literal. Without it the literal would
  // be read up to its first NUL, so u"\0" would be empty and u"a\0b" just "a", and the cases would
  // test nothing. The replacement character shows that NUL itself is refused and not the sign
  // often put in its place.
  const Case cases[] = {
      {"a NUL typed", {u"ab", u"c"}, insert("p0", 1, u"\0"s), true},
      {"words holding one pasted", {u"ab", u"c"}, insert("p0", 2, u" j1\0 j2"s), true},
      {"a join with a paragraph that holds one",
       {u"ab", u"c\0"s},
       request<DeleteContentRequest>(range(at("p0", 2), at("p1", 0))),
       true},
      {"an edit of a paragraph that held one", {u"a\0b"s, u"c"}, insert("p0", 0, u"x"), false},
      {"the replacement character typed", {u"ab", u"c"}, insert("p0", 1, u"\uFFFD"), false},
  };
  for (const Case& edit : cases) {
    SCOPED_TRACE(edit.name);
    // Default options: no bound has to be set for a NUL to be refused.
    Editor editor{paragraphs(edit.texts)};
    if (!edit.refused) {
      editor.execute(edit.request);
      EXPECT_TRUE(editor.canUndo());
      continue;
    }
    try {
      editor.execute(edit.request);
      ADD_FAILURE() << "the edit was done";
    } catch (const UnshowableCharacter& refusal) {
      EXPECT_STREQ(refusal.what(),
                   "Nothing was changed: the text holds a NUL character (U+0000), which no text can show.");
    }
    EXPECT_EQ(textsOf(editor.document()), edit.texts);
    EXPECT_FALSE(editor.canUndo());
  }
}

// Inside a transaction only the refused execution is taken back; a
// paragraph already past the bound (opened before it was set) may shrink
// but not grow.
TEST(ParagraphLength, aRefusalTakesBackItsOwnExecutionAndAnOverLongParagraphMayShrink) {
  EditorOptions options;
  options.maxParagraphLength = 10;
  Editor editor{paragraphs({u"Hello", u"Far too long"}), options};
  {
    Editor::Transaction transaction(editor);
    editor.execute(request<InsertTextRequest>(at("p0", 5), u"!", AttributionSet{}));
    // Offset 6 is the end of "Hello!", so this counts on the insertion before it. Five more
    // characters would make 11. The refusal must leave the "!" in place and the transaction
    // usable, so that commit still keeps it.
    EXPECT_THROW(editor.execute(request<InsertTextRequest>(at("p0", 6), u"12345", AttributionSet{})), ParagraphTooLong);
    transaction.commit();
  }
  EXPECT_EQ(textsOf(editor.document()), (std::vector<std::u16string>{u"Hello!", u"Far too long"}));
  // "Far too long" has 12 characters already and would grow to 13. Deleting "Far " next brings it
  // to 8, back within the bound.
  EXPECT_THROW(editor.execute(request<InsertTextRequest>(at("p1", 0), u"x", AttributionSet{})), ParagraphTooLong);
  editor.execute(request<DeleteContentRequest>(range(at("p1", 0), at("p1", 4))));
  EXPECT_EQ(editor.document().nodeAt(1).text.text(), u"too long");
}

// A paragraph of 12 opened under a bound of 10: an edit that leaves it
// shorter, or no longer, than it was is done though it stays past the
// bound; one that makes it longer is refused.
TEST(ParagraphLength, anEditOfAParagraphPastTheBoundIsDoneUnlessItGrows) {
  struct Case {
    const char* name;
    std::vector<RequestPtr> requests;
    std::u16string done;  // empty: refused
  };
  // Puts the deletion and the insertion into one batch, as typing over a selected word does. The
  // length is compared with the 12 from before the batch, not with the 8 left after the deletion:
  // otherwise "big", which ends at 11, would count as growth past 10 and be refused.
  const auto replaceLastWord = [](const std::u16string& word) {
    return std::vector<RequestPtr>{request<DeleteContentRequest>(range(at("p1", 8), at("p1", 12))),
                                   request<InsertTextRequest>(at("p1", 8), word, AttributionSet{})};
  };
  // The results are 11, 11, 12 and 13 characters long. Each is past the bound of 10, and just the
  // last is longer than the 12 it began with.
  const std::vector<Case> cases = {
      {"one character deleted", {request<DeleteContentRequest>(range(at("p1", 0), at("p1", 1)))}, u"ar too long"},
      {"a word replaced by a shorter one", replaceLastWord(u"big"), u"Far too big"},
      {"a word replaced by one as long", replaceLastWord(u"wide"), u"Far too wide"},
      {"a word replaced by a longer one", replaceLastWord(u"large"), u""},
  };
  for (const Case& edit : cases) {
    SCOPED_TRACE(edit.name);
    EditorOptions options;
    options.maxParagraphLength = 10;
    Editor editor{paragraphs({u"Hello", u"Far too long"}), options};
    if (edit.done.empty()) {
      EXPECT_THROW(editor.execute(edit.requests), ParagraphTooLong);
      EXPECT_EQ(editor.document().nodeAt(1).text.text(), u"Far too long");
    } else {
      editor.execute(edit.requests);
      EXPECT_EQ(editor.document().nodeAt(1).text.text(), edit.done);
    }
  }
}

TEST(NodeIds, newNodeIdsAreVersionFourUuids) {
  // The text form has 32 hexadecimal digits and 4 hyphens. The digit at index 14 gives the
  // version, and the one at 19 holds the variant, whose top bits 10 allow 8, 9, a or b. The search
  // expects lower case.
  const std::string id = newNodeId();
  ASSERT_EQ(id.size(), 36u);
  EXPECT_EQ(id[8], '-');
  EXPECT_EQ(id[14], '4');
  EXPECT_NE(std::string("89ab").find(id[19]), std::string::npos);
  EXPECT_NE(newNodeId(), id);
}

TEST(Documents, duplicateIdsAreRefused) {
  // Ids are how requests and selections find a node, so a document with two equal ones is refused
  // when it is built.
  EXPECT_THROW(Document::ofNodes({Node::paragraph("a"), Node::paragraph("a")}), std::invalid_argument);
}

}  // namespace
}  // namespace tavro::editor_kit
