// What the editor's state holder does to and learns about the open document
// as a whole: splitting it at the caret, its title and trashing from the
// binder, and the project's session target.
#include "../editor_bloc_fixture.hpp"

#include <tavro/bloc/shared/editor_bloc_document_port.hpp>
#include <tavro/data/plan_repository.hpp>
#include <tavro_platform/text/paragraph_length.hpp>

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

// Keys typed while the two parts are written, and the save they bring due,
// never write the whole text over the first part.
TEST_F(EditorBlocTest, aSaveFallingDueWhileSplittingLeavesTheFirstPartAsCut) {
  await(documents.save(scene, bodyText({{"p00001", u"One."}, {"p00002", u"Two three."}})));
  openScene(scene);
  ops().restoreCaret("p00002", 4);
  binder.afterSplit = [&] {
    type(u" Late");
    advance(EditorBloc::kSaveCeiling);
  };
  bloc.add(EditorSplitRequested{});
  ASSERT_TRUE(eventually([&] {
    return bloc.state().status == EditorStatus::ready && bloc.state().docId && *bloc.state().docId != scene;
  }));
  advance(EditorBloc::kSaveCeiling);
  settle();

  EXPECT_EQ(paragraphTexts(await(documents.load(scene)).text), (std::vector<std::u16string>{u"One.", u"Two "}));
  EXPECT_EQ(paragraphTexts(await(documents.load(*bloc.state().docId)).text), (std::vector<std::u16string>{u"three."}));
}

// A long document is cut off the main loop: every paragraph lands in one of
// the two parts, in order, the caret's paragraph cut where the caret is.
TEST_F(EditorBlocTest, splittingALongDocumentKeepsEveryParagraphInOrder) {
  const format::DocumentText saved = longText(3000, u"Saved");
  await(documents.save(scene, saved));
  openScene(scene);
  ops().restoreCaret("p0001500", 5);
  type(u"typed ");
  bloc.add(EditorSplitRequested{});
  ASSERT_TRUE(eventually([&] {
    return bloc.state().status == EditorStatus::ready && bloc.state().docId && *bloc.state().docId != scene;
  }));

  std::vector<std::u16string> expectedFirst;
  std::vector<std::u16string> expectedSecond;
  for (std::size_t i = 0; i < saved.paragraphs().size(); ++i) {
    const std::u16string text = saved.paragraphs()[i].plainText();
    if (i < 1500) expectedFirst.push_back(text);
    if (i == 1500) {
      expectedFirst.push_back(text.substr(0, 5) + u"typed ");
      expectedSecond.push_back(text.substr(5));
    }
    if (i > 1500) expectedSecond.push_back(text);
  }
  EXPECT_EQ(paragraphTexts(await(documents.load(scene)).text), expectedFirst);
  EXPECT_EQ(paragraphTexts(await(documents.load(*bloc.state().docId)).text), expectedSecond);
}

// The AI is given the text as it stood when it asked, built off the main
// loop while the author goes on editing: every paragraph in order with its
// unsaved edits, and nothing done after the request.
TEST_F(EditorBlocTest, theCurrentTextOfALongDocumentIsTheTextWhenAskedWhileEditsGoOn) {
  const format::DocumentText saved = longText(3000, u"Saved");
  await(documents.save(scene, saved));
  openScene(scene);
  ops().restoreCaret("p0001500", 5);
  type(u"typed ");
  std::vector<format::Paragraph> asked = saved.paragraphs();
  const std::u16string typedInto = asked[1500].plainText();
  asked[1500] = format::Paragraph("p0001500", {format::Run{typedInto.substr(0, 5) + u"typed " + typedInto.substr(5)}});

  platform::Task<std::optional<format::DocumentText>> asking = bloc.current(scene);
  // Edits in flight: paragraphs 100 to 199 joined into one, one cut in two
  // and a word typed at the start.
  editor().execute(std::make_shared<kit::DeleteContentRequest>(kit::DocumentRange{{"p0000100", 3}, {"p0000199", 3}}));
  editor().execute(std::make_shared<kit::SplitParagraphRequest>(kit::DocumentPosition{"p0002000", 4}, "cut"));
  ops().restoreCaret("p0000000", 0);
  type(u"Later ");
  const std::optional<format::DocumentText> whenAsked = await(std::move(asking));
  ASSERT_TRUE(whenAsked);
  EXPECT_EQ(whenAsked->paragraphs(), asked);

  const std::optional<format::DocumentText> now = await(bloc.current(scene));
  ASSERT_TRUE(now);
  EXPECT_EQ(now->paragraphs().size(), asked.size() - 99 + 1);
  EXPECT_EQ(now->paragraphs().front().plainText().substr(0, 6), u"Later ");
  EXPECT_FALSE(await(bloc.current("another-document")));
}

// A writer that wrote the open scene has given it back, and the editor has
// not yet shown the file again: the editor answers no text of its own, so
// the AI reads the file the writer wrote, not the text from before it (a
// scene it had just drafted read as still blank and was drafted again).
TEST_F(EditorBlocTest, whileAWritersRewriteWaitsToShowTheEditorGivesNoTextOfItsOwn) {
  openScene(scene);
  ASSERT_TRUE(await(bloc.current(scene)));
  EditorBlocDocumentPort port{bloc};
  WriterTurn turn(port, DocumentSet({scene}));
  await(turn.take());
  await(session.folder().writeText(path(scene), bodyText({{"p00001", u"Drafted."}})));
  const int revision = bloc.state().docRevision;
  plan.holdNext = true;  // the reopen asks for the codex's colours
  turn.giveBack(DocumentSet({scene}));
  ASSERT_TRUE(eventually([&] { return !plan.held.empty(); }));
  EXPECT_FALSE(await(bloc.current(scene)));

  plan.releaseHeld();
  ASSERT_TRUE(eventually([&] { return bloc.state().docRevision > revision; }));
  const std::optional<format::DocumentText> shown = await(bloc.current(scene));
  ASSERT_TRUE(shown);
  EXPECT_EQ(paragraphTexts(*shown), std::vector<std::u16string>{u"Drafted."});
}

// A new character's sheet opens with the caret after its first heading,
// where the author starts filling it in.
TEST_F(EditorBlocTest, aNewCharacterSheetOpensAtItsFirstField) {
  data::PlanRepository plan{session};
  const std::string id = "codex:" + await(plan.createCodexEntry("character", "Mara"));
  openScene(id);
  ASSERT_GT(editor().document().size(), 1u);
  const kit::Node& first = editor().document().nodeAt(0);
  EXPECT_EQ(first.text.text(), u"Role:");
  EXPECT_EQ(ops().caret(), (kit::DocumentPosition{first.id, 5}));
}

TEST_F(EditorBlocTest, theTitleFollowsARenameAndTrashingTheDocumentLeavesItMissingUntilItIsPutBack) {
  openScene(scene);
  await(binder.repository.rename(scene, "The storm"));
  ASSERT_TRUE(eventually([&] { return bloc.state().title == "The storm"; }));
  EXPECT_EQ(bloc.state().status, EditorStatus::ready);
  type(u"Kept ");

  await(binder.repository.trash({scene}));
  ASSERT_TRUE(eventually([&] { return bloc.state().status == EditorStatus::missing; }));
  EXPECT_EQ(bloc.state().docId, scene);

  // Put back, it opens again with what was typed before it went.
  await(binder.repository.putBack(scene));
  ASSERT_TRUE(eventually([&] { return bloc.state().status == EditorStatus::ready && bloc.state().ops != nullptr; }));
  EXPECT_EQ(bloc.state().docId, scene);
  EXPECT_EQ(bloc.state().title, "The storm");
  const std::optional<format::DocumentText> text = await(bloc.current(scene));
  ASSERT_TRUE(text);
  EXPECT_EQ(text->paragraphs().front().plainText().substr(0, 5), u"Kept ");
}

// A document asked for that is gone is named by its own title or by none,
// never by the title of the document shown before it.
TEST_F(EditorBlocTest, aDocumentGoneWhenAskedForIsNotNamedByTheOneShownBefore) {
  data::PlanRepository plan{session};
  const std::string entryId = await(plan.createCodexEntry("character", "Mara"));
  const std::string entry = "codex:" + entryId;
  const std::string file = "codex/" + entryId + ".md";
  const std::string entryText = fileText(file);
  await(binder.repository.rename(scene, "The storm"));
  const struct {
    const char* what;
    std::string before;
    std::string asked;
    std::string title;
  } cases[] = {
      {"an id the project does not hold", scene, "n9999999", ""},
      {"a codex entry whose file another program deleted", scene, entry, ""},
      {"the open codex entry, asked for again once its file is gone", entry, entry, "Mara"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::ofstream(summary.path + "/" + file, std::ios::binary) << entryText;
    openScene(c.before);
    fs::remove(summary.path + "/" + file);
    bloc.add(EditorOpenRequested(c.asked));
    ASSERT_TRUE(eventually([&] { return bloc.state().status == EditorStatus::missing && bloc.state().docId == c.asked; }));
    EXPECT_EQ(bloc.state().title, c.title);
  }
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

namespace tavro::bloc::testing {
namespace {

// A document whose file cannot be read as text ends the open in a failure
// that says why, named by its own title, not that of the document open
// before it; nothing is written over the file or what it points to.
struct UnopenableCase {
  const char* name;
  std::function<void(const fs::path& file, const fs::path& outside)> damage;
  const char* reason;  // part of the message
};

class EditorUnopenableTest : public EditorBlocTest, public ::testing::WithParamInterface<UnopenableCase> {};

TEST_P(EditorUnopenableTest, theOpenEndsFailedWithTheReason) {
  const UnopenableCase& c = GetParam();
  const fs::path file = fs::path(summary.path) / path(scene);
  const fs::path outside = temp.path() / "outside.md";
  { std::ofstream(outside) << "Words kept elsewhere.\n"; }
  const std::string before = addScene("harbour", "Harbour");
  { std::ofstream(fs::path(summary.path) / path(before)) << "Rain on the harbour.\n"; }
  openScene(before);
  ASSERT_EQ(bloc.state().title, "Harbour");
  c.damage(file, outside);
  bloc.add(EditorOpenRequested(scene));
  ASSERT_TRUE(eventually([&] { return bloc.state().status == EditorStatus::failed; })) << toString(bloc.state().status);
  EXPECT_EQ(bloc.state().title, session.current()->structure.find(scene)->title);
  ASSERT_TRUE(bloc.state().failure);
  EXPECT_NE(bloc.state().failure->find(path(scene)), std::string::npos) << *bloc.state().failure;
  EXPECT_NE(bloc.state().failure->find(c.reason), std::string::npos) << *bloc.state().failure;
  EXPECT_EQ(bloc.state().docId, scene);
  EXPECT_FALSE(bloc.state().ops);
  await(bloc.flushNow());
  std::ifstream in(outside);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "Words kept elsewhere.\n");
}

INSTANTIATE_TEST_SUITE_P(Files, EditorUnopenableTest,
                         ::testing::Values(UnopenableCase{"notUtf8",
                                                          [](const fs::path& file, const fs::path&) {
                                                            std::ofstream(file, std::ios::binary)
                                                                << "Caf\xe9 \xff\xfe\n";
                                                          },
                                                          "is not valid UTF-8"},
                                           UnopenableCase{"link",
                                                          [](const fs::path& file, const fs::path& outside) {
                                                            fs::remove(file);
                                                            fs::create_symlink(outside, file);
                                                          },
                                                          "is a symbolic link"},
                                           UnopenableCase{"folderIsALink",
                                                          [](const fs::path& file, const fs::path& outside) {
                                                            const fs::path elsewhere =
                                                                outside.parent_path() / "elsewhere";
                                                            fs::rename(file.parent_path(), elsewhere);
                                                            fs::create_symlink(elsewhere, file.parent_path());
                                                          },
                                                          "which is a symbolic link"},
                                           UnopenableCase{"paragraphTooLong",
                                                          [](const fs::path& file, const fs::path&) {
                                                            std::ofstream(file, std::ios::binary)
                                                                << std::string(platform::kMaxParagraphLength + 1, 'z')
                                                                << " <!-- p:000001 -->\n";
                                                          },
                                                          "holds a paragraph of more than 40,000 characters"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A second editor over the project another session writes: it shows the
// document, but neither journals nor saves what is typed.
TEST_F(EditorBlocTest, anEditorOverAReadOnlyProjectJournalsAndSavesNothing) {
  // The writing window has journal text it has not saved yet: it is not
  // offered to the read-only one.
  openScene(scene);
  type(u"Unsaved in the other window");
  advance(300ms);
  ASSERT_TRUE(eventually([&] { return journalRows().size() == 1; }));
  const auto journalled = journalRows();
  EditorOverLibrary second(temp.path());
  ASSERT_TRUE(await(second.session.open(summary)).readOnly);
  second.bloc.add(EditorOpenRequested(scene));
  ASSERT_TRUE(eventually([&] { return second.bloc.state().status == EditorStatus::ready; }));
  EXPECT_TRUE(second.bloc.state().readOnly);
  EXPECT_FALSE(second.bloc.state().recovery);
  const std::string before = fileText(path(scene));
  auto& ops = *second.bloc.state().ops;
  ops.editor().execute(std::make_shared<kit::InsertTextRequest>(ops.caret(), u"Not mine to save"));
  platform::testing::runUntilIdle();
  second.clock.advance(6s);
  platform::testing::runUntilIdle();
  await(second.bloc.flushNow());
  const auto rows = journalRows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].content, journalled[0].content);
  EXPECT_EQ(fileText(path(scene)), before);
  await(second.bloc.close());
  await(second.database.close());
}

}  // namespace
}  // namespace tavro::bloc::testing
