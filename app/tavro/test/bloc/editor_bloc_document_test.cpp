// What the editor's state holder does to and learns about the open document
// as a whole: splitting it at the caret, its title and trashing from the
// binder, and the project's session target.
#include "editor_bloc_fixture.hpp"

namespace tavro::bloc::testing {
namespace {

std::vector<std::u16string> paragraphTexts(const format::DocumentText& text) {
  std::vector<std::u16string> texts;
  for (const auto& paragraph : text.paragraphs()) texts.push_back(paragraph.plainText());
  return texts;
}

format::DocumentText bodyText(const std::vector<std::pair<std::string, std::u16string>>& paragraphs) {
  std::vector<format::Paragraph> result;
  for (const auto& [id, text] : paragraphs) result.emplace_back(id, std::vector<format::Run>{{text}});
  return format::DocumentText(std::move(result));
}

TEST_F(EditorBlocTest, splittingSavesTheEditsCutsAtTheCaretAndOpensTheSecondPart) {
  await(documents.save(scene, bodyText({{"p00001", u"One."}, {"p00002", u"Two three."}})));
  openScene(scene);
  ops().restoreCaret("p00002", 4);
  type(u"more ");  // unsaved until the split
  bloc.add(EditorSplitRequested{});
  ASSERT_TRUE(eventually([&] {
    return bloc.state().status == EditorStatus::ready && bloc.state().docId && *bloc.state().docId != scene;
  }));
  const std::string second = *bloc.state().docId;
  EXPECT_EQ(binder.splits, 1);
  EXPECT_EQ(bloc.state().previousDocId, scene);

  // The binder holds the new part right after the old one, each with its half.
  const auto& structure = session.current()->structure;
  ASSERT_NE(structure.find(second), nullptr);
  EXPECT_EQ(paragraphTexts(await(documents.load(scene)).text), (std::vector<std::u16string>{u"One.", u"Two more "}));
  EXPECT_EQ(paragraphTexts(await(documents.load(second)).text), (std::vector<std::u16string>{u"three."}));
  EXPECT_EQ(bloc.state().ops->flatten().text, u"three.");
  EXPECT_EQ(bloc.state().saveStatus, SaveStatus::saved);
}

TEST_F(EditorBlocTest, theTitleFollowsARenameAndTrashingTheDocumentLeavesItMissing) {
  openScene(scene);
  await(binder.repository.rename(scene, "The storm"));
  ASSERT_TRUE(eventually([&] { return bloc.state().title == "The storm"; }));
  EXPECT_EQ(bloc.state().status, EditorStatus::ready);

  await(binder.repository.trash({scene}));
  ASSERT_TRUE(eventually([&] { return bloc.state().status == EditorStatus::missing; }));
  EXPECT_EQ(bloc.state().docId, scene);
}

TEST_F(EditorBlocTest, theSessionTargetIsStoredInTheProjectAndFollowsChangesMadeElsewhere) {
  openScene(scene);
  bloc.add(EditorSessionTargetSet(500));
  ASSERT_TRUE(eventually([&] { return bloc.state().sessionTarget == 500; }));
  EXPECT_EQ(session.current()->meta.sessionTarget, 500);
  // Read back from the folder, not from the session's copy.
  session.close();
  await(session.open(summary));
  EXPECT_EQ(session.current()->meta.sessionTarget, 500);

  await(session.updateMeta(
      [](const format::ProjectMeta& meta) {
        format::ProjectMeta changed = meta;
        changed.sessionTarget = 800;
        return changed;
      },
      "Target elsewhere"));
  ASSERT_TRUE(eventually([&] { return bloc.state().sessionTarget == 800; }));

  bloc.add(EditorSessionTargetSet(std::nullopt));
  ASSERT_TRUE(eventually([&] { return !bloc.state().sessionTarget.has_value(); }));
  EXPECT_FALSE(session.current()->meta.sessionTarget.has_value());
}

}  // namespace
}  // namespace tavro::bloc::testing
