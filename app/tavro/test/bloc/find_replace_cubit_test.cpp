/*
 * Runs a find and replace cubit against a project in real files, with no editor open. A search
 * awaits a flush, which here only raises a counter, and then publishes its hits; together with the
 * replacement these become a changeset that an applier writes to the scenes and takes back by its
 * id. The counter tells whether a call really searched, since a search that runs flushes once. The
 * fixture keeps one cubit at a time and closes it before the next one or the end of the test.
 */
#include "tavro/bloc/find_replace_cubit.hpp"

#include "tavro/data/project_session.hpp"
#include "tavro/editor/changeset_applier.hpp"
#include "tavro/editor/changeset_session_port.hpp"

#include "../editor/changeset_test_project.hpp"
#include "../session_scene_project.hpp"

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
    // Matches of "cat" per scene are 1, 2 and 3 when case is ignored, and 1, 1 and 2 when only
    // whole words count.
    addScene("one00001", "One", {u"The cat sat.", u"Nothing here."});
    addScene("two00002", "Two", {u"Cat naps; cats play."});
    addScene("three003", "Three", {u"A concat of cat_ and *cat*."});
    waitUntilDone(session->reload());
  }
  ~FindReplaceTest() override {
    if (cubit) waitUntilDone(cubit->close());
  }


  FindReplaceCubit& open(std::optional<std::string> currentDocId = std::nullopt) {
    // Ends the cubit of the call before, so references to it must not be used after this.
    if (cubit) waitUntilDone(cubit->close());
    cubit = std::make_unique<FindReplaceCubit>(
        *search,
        [this]() -> Task<void> {
          // Reached through this, so the fixture has to outlive the cubit; the destructor awaits
          // its close while the counter still exists.
          ++flushes;
          co_return;
        },
        std::move(currentDocId));
    return *cubit;
  }

  std::string scene(const std::string& id) { return readFile(fs::path(projectFolder) / "text" / (id + ".md")); }

  // The cubit refers to this search, so it is declared first and destroyed last of the two.
  std::unique_ptr<data::ProjectSearch> search;
  std::unique_ptr<FindReplaceCubit> cubit;
  int flushes = 0;
};

TEST_F(FindReplaceTest, SearchesAfterFlushingAndCountsMatchesAndDocuments) {
  FindReplaceCubit& find = open();
  // The query is still empty, so the search ends before the flush and does not count as done.
  waitUntilDone(find.search());
  EXPECT_EQ(flushes, 0) << "an empty query searches nothing";
  EXPECT_FALSE(find.state().searched);

  find.setQuery("cat");
  waitUntilDone(find.search());
  EXPECT_EQ(flushes, 1);
  EXPECT_TRUE(find.state().searched);
  EXPECT_FALSE(find.state().searching);
  ASSERT_EQ(find.state().hits.size(), 3u);
  // The 1, 2 and 3 matches of the scenes add up to 6, grouped in one hit for each of them.
  EXPECT_EQ(find.state().total(), 6u);
  EXPECT_EQ(find.state().documentCount(), 3u);

  waitUntilDone(find.setOptions(data::SearchOptions{.caseSensitive = false, .wholeWords = true}));
  EXPECT_EQ(flushes, 2) << "a change of options searches again";
  // One match each in "One" and "Two" and two in "Three": the underscore and the asterisks end a
  // word.
  EXPECT_EQ(find.state().total(), 4u) << "cats and concat are no whole words";

  find.setQuery("cats");
  EXPECT_FALSE(find.state().searched);
  EXPECT_EQ(find.state().hits.size(), 3u) << "the hits stay until the next search";
  // A new query marks the hits as out of date, so this change has no result to refresh and runs no
  // search.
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

  // Replaces the cubit above. With no document given, the scene scope has nothing to search, and
  // the result is an empty one rather than the whole draft.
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
  find.setReplacement("dog");
  // Built from the hits of the last search and the replacement set after it, in the order of the
  // hits.
  const editor::Changeset changeset = find.buildChangeset();

  EXPECT_EQ(changeset.id.size(), 10u);
  EXPECT_EQ(changeset.source, editor::ChangesetSource::findReplace);
  EXPECT_EQ(changeset.request, "Replace 'cat' with 'dog'");
  EXPECT_EQ(changeset.scope, "draft");
  ASSERT_EQ(changeset.items.size(), 3u);
  EXPECT_EQ(changeset.items[0].id, "i0");
  EXPECT_EQ(changeset.items[2].id, "i2");
  EXPECT_EQ(changeset.items[0].reason, "1 match");
  EXPECT_EQ(changeset.items[2].reason, "2 matches");
  EXPECT_EQ(changeset.items[1].title, "Two");
  EXPECT_EQ(changeset.items[1].location, editor::ChangeLocation::manuscript);
  const auto* edit = changeset.items[1].as<editor::TextEditItem>();
  // An item of another kind gives null, which would make the reads below invalid.
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->expected, "Cat naps; cats play.");
  // "Cat" begins with a capital, so its replacement does too; "cats" is left alone as no whole
  // word.
  EXPECT_EQ(edit->newText(), "Dog naps; cats play.");
  EXPECT_EQ(edit->path, "text/two00002.md");

  // Copies of the files as they were, for an exact comparison after the undo.
  const std::string before[] = {scene("one00001"), scene("two00002"), scene("three003")};
  editor::SessionChangesetProject project(*session);
  editor::ChangesetApplier applier(*database, project);
  // The applier writes the items named here, which are all that the changeset holds.
  std::set<std::string> all = {"i0", "i1", "i2"};
  waitUntilDone(applier.apply(changeset, all));
  EXPECT_NE(scene("one00001").find("The dog sat."), std::string::npos);
  EXPECT_NE(scene("two00002").find("Dog naps; cats play."), std::string::npos);
  EXPECT_TRUE(waitUntilDone(applier.undo(changeset.id)));
  EXPECT_EQ(scene("one00001"), before[0]);
  EXPECT_EQ(scene("two00002"), before[1]);
  EXPECT_EQ(scene("three003"), before[2]);
}

}  // namespace
}  // namespace tavro::bloc
