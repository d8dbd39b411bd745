/*
 * Checks how the editor bloc marks text written by AI and finds the paragraph an AI request is
 * about. Marks live in two places, the bloc's state and the marks repository, and the tests
 * compare both after accepting, undoing, removing, clearing and saving. Events added to the bloc
 * take effect through the loop, so the tests wait for the state to change before they read the
 * stored marks.
 */
#include "../editor_bloc_fixture.hpp"

namespace tavro::bloc::testing {
namespace {

// Starts each test with a stored scene of two paragraphs with known ids, p00001 "Old line" and
// p00002 "Next".
class EditorAiTextTest : public EditorBlocTest {
 protected:
  void SetUp() override {
    EditorBlocTest::SetUp();
    // Saved before the scene is opened, so the editor loads these paragraphs and ids.
    await(documents.save(scene, format::DocumentText({format::Paragraph("p00001", {{u"Old line"}}),
                                                      format::Paragraph("p00002", {{u"Next"}})})));
    openScene(scene);
  }
  std::set<std::string> stored() { return await(aiMarks.marksFor(scene)); }
};

TEST_F(EditorAiTextTest, acceptedLinesAreMarkedAndUndoAndRedoTakeTheMarksAwayAndBack) {
  // The second argument is the text the AI was asked about. It no longer matches the paragraph, so
  // nothing is accepted and the next call still finds "Old line".
  EXPECT_FALSE(bloc.acceptAiText("p00001", u"Changed meanwhile", u"New", false, true));
  ASSERT_TRUE(bloc.acceptAiText("p00001", u"Old line", u"First\nSecond", false, true));
  // Two lines give two marks: one stays with p00001, the other goes to a second paragraph.
  ASSERT_TRUE(eventually([&] { return bloc.state().aiMarks.size() == 2; }));
  EXPECT_EQ(stored(), bloc.state().aiMarks);
  EXPECT_TRUE(bloc.state().aiMarks.count("p00001"));

  bloc.add(EditorUndoRequested{});
  ASSERT_TRUE(eventually([&] { return bloc.state().aiMarks.empty(); }));
  EXPECT_EQ(ops().flatten().text, u"Old line\nNext");
  bloc.add(EditorRedoRequested{});
  ASSERT_TRUE(eventually([&] { return bloc.state().aiMarks.size() == 2; }));

  // A mark the author removed stays removed through undo and redo.
  bloc.add(EditorAiMarkRemoved("p00001"));
  ASSERT_TRUE(eventually([&] { return bloc.state().aiMarks.size() == 1; }));
  bloc.add(EditorUndoRequested{});
  bloc.add(EditorRedoRequested{});
  platform::testing::runUntilIdle();
  // Compares state and store only once they agree, then checks that the redo brought back one mark
  // and not two.
  ASSERT_TRUE(eventually([&] { return stored() == bloc.state().aiMarks; }));
  EXPECT_EQ(bloc.state().aiMarks.count("p00001"), 0u);
  EXPECT_EQ(bloc.state().aiMarks.size(), 1u);
}

// From a blank paragraph (white space only counts as blank) the caret's
// paragraph is the nearest one above with text, even where one below is
// nearer; only with none above is it the nearest below.
TEST_F(EditorAiTextTest, theCaretParagraphSkipsBlankOnesUpwardsFirst) {
  {
    const editor::FlatView view = ops().flatten();
    // Makes six paragraphs: 0 empty, 1 a space, 2 "Old line", 3 and 4 empty, 5 "Next". From 4,
    // "Next" is one step down and "Old line" two steps up, and the upper one is chosen.
    ops().applyFlat(view, u"\n \nOld line\n\n\nNext", 0);
  }
  ASSERT_EQ(ops().document().size(), 6u);
  struct Case {
    const char* what;
    std::size_t caret;  // the paragraph the caret is in
    std::u16string found;
  };
  const Case cases[] = {
      {"a paragraph with text is its own", 5, u"Next"},
      {"above first, though the one below is nearer", 4, u"Old line"},
      {"the next above with text, past a blank one", 3, u"Old line"},
      {"below when none above has text, past white space", 0, u"Old line"},
      {"white space alone is blank", 1, u"Old line"},
  };
  for (const Case& c : cases) {
    ops().restoreCaret(ops().document().nodeAt(c.caret).id, 0);
    const auto found = bloc.caretParagraph();
    ASSERT_TRUE(found) << c.what;
    EXPECT_EQ(found->second, c.found) << c.what;
  }
}

TEST_F(EditorAiTextTest, aTargetParagraphIsTheSameChangedOrGone) {
  // The id is looked up first and the text compared after: a known id with other words is changed,
  // while an unknown id is gone even if the words occur elsewhere.
  EXPECT_EQ(bloc.aiTarget("p00002", u"Next"), AiTarget::same);
  EXPECT_EQ(bloc.aiTarget("p00002", u"Other"), AiTarget::changed);
  EXPECT_EQ(bloc.aiTarget("zzzzzz", u"Next"), AiTarget::gone);
}

TEST_F(EditorAiTextTest, clearingTheWholeProjectEmptiesEveryDocumentsMarks) {
  // Marks a document that is not open, so clearing must reach past the editor's own state.
  await(aiMarks.add({{"other-doc", {"aaaa01"}}}));
  ASSERT_TRUE(bloc.insertAiTextAtCaret(u"Inserted", true));
  ASSERT_TRUE(eventually([&] { return bloc.state().aiMarks.size() == 1; }));
  bloc.add(EditorAiMarksCleared(true));
  ASSERT_TRUE(eventually([&] { return bloc.state().aiMarks.empty(); }));
  EXPECT_TRUE(await(aiMarks.marksFor("other-doc")).empty());
  EXPECT_EQ(fileText(".tavro/local/ai_marks.json"), "{}\n");
}

TEST_F(EditorAiTextTest, aSaveThatRemovesMarkedParagraphsPrunesTheirMarks) {
  ASSERT_TRUE(bloc.acceptAiText("p00002", u"Next", u"Marked", false, true));
  ASSERT_TRUE(eventually([&] { return bloc.state().aiMarks.size() == 1; }));
  {
    const editor::FlatView view = ops().flatten();
    // Drops the marked second paragraph from the text. The caret goes to 8, the end of "Old line".
    ops().applyFlat(view, u"Old line", 8);
  }
  // The save is what prunes: afterwards the mark is gone from both the state and the store.
  await(bloc.flushNow());
  EXPECT_TRUE(bloc.state().aiMarks.empty());
  EXPECT_TRUE(stored().empty());
}

}  // namespace
}  // namespace tavro::bloc::testing
