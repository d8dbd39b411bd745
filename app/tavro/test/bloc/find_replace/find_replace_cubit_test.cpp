/*
 * Drives a find and replace cubit over a small project kept in real files, from the query to the
 * files changed on disk and back. A search first awaits the flush it was given, then fills the
 * state with hits; the hits and the replacement become a changeset, which an applier writes and
 * can undo by its id. The first fixture passes a flush that only counts, while the second puts a
 * live editor behind it, so that typed text reaches the files before they are searched. Each cubit
 * and editor is closed and awaited before the objects it refers to are destroyed.
 */
#include "tavro/bloc/find_replace/find_replace_cubit.hpp"

#include "tavro/bloc/changeset_review/changeset_review_cubit.hpp"
#include "tavro/bloc/shared/editor_bloc_document_port.hpp"
#include "tavro/data/project_session.hpp"
#include "tavro/editor/changeset_applier.hpp"
#include "tavro/editor/changeset_session_port.hpp"

#include "../../editor/changeset_test_project.hpp"
#include "../../session_scene_project.hpp"
#include "../editor_bloc_fixture.hpp"

#include <gtest/gtest.h>

namespace tavro::bloc {
namespace {

namespace fs = std::filesystem;
using editor::testing::readFile;
using editor::testing::waitUntilDone;

// A project opened through the application's own session, with scenes
// holding "cat" in three documents.
class FindReplaceTest : public ::testing::Test, protected tavro::testing::SessionSceneProject {
 protected:
  FindReplaceTest() {
    search = std::make_unique<data::ProjectSearch>(*session);
    // Without regard to case the three scenes hold 1, 2 and 3 matches of "cat", 6 in all. As whole
    // words they hold 1, 1 and 2, since "cats" and "concat" drop out while "cat_" and "*cat*"
    // stay.
    addScene("one00001", "One", {u"The cat sat.", u"Nothing here."});
    addScene("two00002", "Two", {u"Cat naps; cats play."});
    addScene("three003", "Three", {u"A concat of cat_ and *cat*."});
    waitUntilDone(session->reload());
  }
  ~FindReplaceTest() override {
    // A test that never called open has no cubit to close.
    if (cubit) waitUntilDone(cubit->close());
  }

  FindReplaceCubit& open(std::optional<std::string> currentDocId = std::nullopt) {
    // The cubit of an earlier call is closed and then destroyed, so a reference returned before is
    // dead once open is called again.
    if (cubit) waitUntilDone(cubit->close());
    // The flush is read from the member at this moment, so a derived fixture must replace it
    // before its tests call open.
    cubit = std::make_unique<FindReplaceCubit>(*search, flush, std::move(currentDocId));
    return *cubit;
  }

  std::string scene(const std::string& id) { return readFile(fs::path(projectFolder) / "text" / (id + ".md")); }

  // Declared before the cubit, which refers to it, and so destroyed after it.
  std::unique_ptr<data::ProjectSearch> search;
  std::unique_ptr<FindReplaceCubit> cubit;
  int flushes = 0;
  // What the find calls before it searches; here it only counts.
  std::function<Task<void>()> flush = [this]() -> Task<void> {
    // The captured this lives in the function object and not in the coroutine, so the function
    // must outlive a task it has returned.
    ++flushes;
    co_return;
  };
};

TEST_F(FindReplaceTest, SearchesAfterFlushingAndCountsMatchesAndDocuments) {
  FindReplaceCubit& find = open();
  waitUntilDone(find.search());
  EXPECT_EQ(flushes, 0) << "an empty query searches nothing";
  EXPECT_FALSE(find.state().searched);

  find.setQuery("cat");
  waitUntilDone(find.search());
  EXPECT_EQ(flushes, 1);
  EXPECT_TRUE(find.state().searched);
  EXPECT_FALSE(find.state().searching);
  // A hit stands for one paragraph and carries all its matches. Each scene has one matching
  // paragraph here, hence 3 hits for 1 + 2 + 3 = 6 matches.
  ASSERT_EQ(find.state().hits.size(), 3u);
  EXPECT_EQ(find.state().total(), 6u);
  EXPECT_EQ(find.state().documentCount(), 3u);

  waitUntilDone(find.setOptions(data::SearchOptions{.caseSensitive = false, .wholeWords = true}));
  EXPECT_EQ(flushes, 2) << "a change of options searches again";
  EXPECT_EQ(find.state().total(), 4u) << "cats and concat are no whole words";

  find.setQuery("cats");
  EXPECT_FALSE(find.state().searched);
  EXPECT_EQ(find.state().hits.size(), 3u) << "the hits stay until the next search";
  // The new query made the hits stale, so there is no current result to refresh and the flush
  // count stays at 2.
  waitUntilDone(find.setScope(data::SearchScope::everything));
  EXPECT_EQ(flushes, 2) << "without current hits a change of scope only changes the state";
  EXPECT_EQ(find.state().scope, data::SearchScope::everything);
}

TEST_F(FindReplaceTest, SceneScopeSearchesOnlyTheOpenDocument) {
  FindReplaceCubit& find = open("two00002");
  find.setQuery("cat");
  waitUntilDone(find.setScope(data::SearchScope::scene));
  waitUntilDone(find.search());
  ASSERT_EQ(find.state().hits.size(), 1u);
  EXPECT_EQ(find.state().hits[0].docId, "two00002");

  // Without a current document the scene scope finds nothing. It does not fall back to the whole
  // draft, yet the search counts as done.
  FindReplaceCubit& none = open();
  none.setQuery("cat");
  waitUntilDone(none.setScope(data::SearchScope::scene));
  waitUntilDone(none.search());
  EXPECT_TRUE(none.state().searched);
  EXPECT_TRUE(none.state().hits.empty());
}

TEST_F(FindReplaceTest, ReplacementBecomesAChangeSetThatAppliesAndUndoes) {
  FindReplaceCubit& find = open();
  find.setQuery("cat");
  waitUntilDone(find.setOptions(data::SearchOptions{.caseSensitive = false, .wholeWords = true}));
  waitUntilDone(find.search());
  // The replacement is set after the search and leaves the hits current, so the changeset can be
  // built from them.
  find.setReplacement("dog");
  const editor::Changeset changeset = waitUntilDone(find.buildChangeset());

  EXPECT_EQ(changeset.id.size(), 10u);
  EXPECT_EQ(changeset.source, editor::ChangesetSource::findReplace);
  EXPECT_EQ(changeset.request, "Replace 'cat' with 'dog'");
  EXPECT_EQ(changeset.scope, "draft");
  ASSERT_EQ(changeset.items.size(), 3u);
  // Items are numbered from i0 in the order of the hits, so i1 is the scene "Two".
  EXPECT_EQ(changeset.items[0].id, "i0");
  EXPECT_EQ(changeset.items[2].id, "i2");
  EXPECT_EQ(changeset.items[0].reason, "1 match");
  EXPECT_EQ(changeset.items[2].reason, "2 matches");
  EXPECT_EQ(changeset.items[1].title, "Two");
  EXPECT_EQ(changeset.items[1].location, editor::ChangeLocation::manuscript);
  const auto* edit = changeset.items[1].as<editor::TextEditItem>();
  // The pointer is null for an item of another kind, so the test has to stop here before reading
  // through it.
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->expected, "Cat naps; cats play.");
  // The replacement takes the capital of the word it replaces: "Cat" becomes "Dog". "cats" is no
  // whole word and stays.
  EXPECT_EQ(edit->newText(), "Dog naps; cats play.");
  EXPECT_EQ(edit->path, "text/two00002.md");

  // Whole files are kept from before the apply, so the undo is held to giving back every byte and
  // not just the sentences.
  const std::string before[] = {scene("one00001"), scene("two00002"), scene("three003")};
  editor::SessionChangesetProject project(*session);
  editor::ChangesetApplier applier(*database, project);
  std::set<std::string> all = {"i0", "i1", "i2"};
  waitUntilDone(applier.apply(changeset, all));
  EXPECT_NE(scene("one00001").find("The dog sat."), std::string::npos);
  EXPECT_NE(scene("two00002").find("Dog naps; cats play."), std::string::npos);
  EXPECT_TRUE(waitUntilDone(applier.undo(changeset.id)));
  EXPECT_EQ(scene("one00001"), before[0]);
  EXPECT_EQ(scene("two00002"), before[1]);
  EXPECT_EQ(scene("three003"), before[2]);
}

// The same project with the application's editor open on the first scene:
// the find and the review flush it and reload it as the application does.
class FindReplaceInEditorTest : public FindReplaceTest {
 protected:
  FindReplaceInEditorTest() {
    // Set in the constructor body, after the base has written the scenes and before a test opens a
    // find. The counter of the base is no longer called, so flushes stays 0 in these tests.
    flush = [this] { return editor.flushNow(); };
    editor.add(EditorOpenRequested("one00001"));
    // Opening is an event handled later, so the fixture waits for ready. EXPECT is used because
    // ASSERT returns from its function, which a constructor does not allow.
    EXPECT_TRUE(testing::eventually([&] { return editor.state().status == EditorStatus::ready; }));
  }
  // Runs before the destructor of the base, so the editor is closed before the find is.
  ~FindReplaceInEditorTest() override { waitUntilDone(editor.close()); }

  // What the editor shows, paragraphs joined by line feeds.
  std::u16string shown() const { return editor.state().ops->flatten().text; }
  // A reload runs on after the call that asked for it, so this polls. The status is tested first
  // because shown reads through ops without a check.
  bool showsEventually(const std::u16string& text) {
    return testing::eventually([&] { return editor.state().status == EditorStatus::ready && shown() == text; });
  }
  void typeAtTheEnd(const std::u16string& text) { testing::typeAtTheEnd(editor, text); }

  data::DocumentRepository documents{*database, *session};
  editor::SessionAccess access{*session};
  editor::AiMarksRepository aiMarks{access};
  testing::FakePlan plan;
  testing::RepositoryBinder binder{*session};
  platform::testing::FakeClock clock;  // the editor saves only when flushed
  // Declared last because it refers to the members above: it is built after them and destroyed
  // before them.
  EditorBloc editor{aiMarks, binder, documents, plan, *session, clock};
};

TEST_F(FindReplaceInEditorTest, UnsavedTextIsFoundReplacedAndRestoredInTheOpenEditor) {
  typeAtTheEnd(u" A cat yawned.");
  ASSERT_EQ(editor.state().saveStatus, SaveStatus::dirty);
  // Makes sure that the hit on this sentence further down can only come from the flush.
  ASSERT_EQ(scene("one00001").find("yawned"), std::string::npos) << "the typed text is not saved yet";

  FindReplaceCubit& find = open("one00001");
  find.setQuery("cat");
  waitUntilDone(find.setOptions(data::SearchOptions{.caseSensitive = false, .wholeWords = true}));
  waitUntilDone(find.search());
  EXPECT_EQ(editor.state().saveStatus, SaveStatus::saved) << "the search flushed the editor first";
  // The scene "One" now matches in both its paragraphs, so it gives two hits and the other scenes
  // one each.
  ASSERT_EQ(find.state().hits.size(), 4u);
  EXPECT_EQ(find.state().hits[1].paragraph.plainText(), u"Nothing here. A cat yawned.");

  find.setReplacement("dog");
  editor::SessionChangesetProject project(*session);
  editor::ChangesetApplier applier(*database, project);
  // Through this port the review reaches the open editor, which would otherwise go on showing the
  // text from before the files changed.
  EditorBlocDocumentPort port(editor);
  ChangesetReviewCubit review(applier, waitUntilDone(find.buildChangeset()), {}, port);
  waitUntilDone(review.apply());
  EXPECT_EQ(review.state().status, ReviewStatus::applied);
  EXPECT_TRUE(showsEventually(u"The dog sat.\nNothing here. A dog yawned.")) << "shown: " << platform::toUtf8(shown());

  EXPECT_TRUE(waitUntilDone(review.undo()));
  // The undo gives back the typed sentence too, as the flush had saved it before the changeset was
  // built.
  EXPECT_TRUE(showsEventually(u"The cat sat.\nNothing here. A cat yawned.")) << "shown: " << platform::toUtf8(shown());
  // Closed while the applier, the port and the project it works with are still alive.
  waitUntilDone(review.close());
}

}  // namespace
}  // namespace tavro::bloc
