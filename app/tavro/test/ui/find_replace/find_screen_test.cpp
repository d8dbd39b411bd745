/*
 * Drives the find screen through its real widgets and checks what it shows and what ends up in the
 * scene files. The tests open "/find", type a query, search, and wait on widget ids until the
 * outcome appears; the longest one goes on through the review at "/changeset", the apply and the
 * undo. Much of the arithmetic rests on three scenes that hold "cat" four times: "The cat sat.",
 * "Cat naps in the sun." and "A black cat. Two cats play.". Searches and edits finish some time
 * after the press that starts them, so each needs a wait before its result is read.
 */
#include "../find_review_fixture.hpp"

#include "tavro/ui/bundled_fonts.hpp"
#include "tavro/ui/tavro_theme.hpp"

#include <gtkmm/settings.h>
#include <sys/stat.h>
#include <tavro_platform/text/utf16.hpp>

#include <filesystem>
#include <fstream>
#include <functional>

namespace tavro::ui {
namespace {

using editor::DiffOp;
using editor::DiffSegment;
using testing::collect;

// Adds to the shared fixture the two steps these tests repeat: running a search to its end, and
// reading the diff a review card holds as segments, so that no test has to parse markup.
class FindScreenTest : public testing::FindReviewFixture {
 protected:
  // Needs the find screen open. The wait ends on a count, on "nothing found" or on an error alike,
  // so a search that fails returns too; each test then checks for the outcome it expects.
  void searchFor(const std::string& query) {
    type("find.query", query);
    press("find.search");
    settleUntil([&] { return shows("find.count") || shows("find.none") || shows("find.error"); });
  }
  // The diff drawn on the card of an item.
  std::vector<DiffSegment> cardDiff(const std::string& id) { return find<DiffText>("changeset.text." + id).segments(); }
};

// Find, review and apply replace "cat" by "dog" in three scenes; the snack
// bar's Undo puts every file back byte for byte, and the list shows the
// matches again.
TEST_F(FindScreenTest, ReplacesInThreeScenesAndUndoesByteForByte) {
  registerBundledFonts(std::filesystem::path(TAVRO_TEST_DATA_DIR) / "fonts");
  applyTheme(buildTheme(TavroThemeKind::paper));
  // Pictures show where the style transitions end.
  auto settings = Gtk::Settings::get_default();
  const bool animations = settings->property_gtk_enable_animations();
  // Switched off before the screen opens, so that no picture is taken in the middle of a
  // transition.
  settings->property_gtk_enable_animations() = false;
  // A shared_ptr runs its deleter even when it holds null, so the setting goes back when the test
  // ends, also when an ASSERT leaves it early. The setting belongs to the whole process and would
  // otherwise carry over into later tests.
  std::shared_ptr<void> restore(nullptr, [&](void*) { settings->property_gtk_enable_animations() = animations; });
  openAt("/find");
  // Taken before anything is edited: the hashes must differ from these after the apply and equal
  // them after the undo.
  const std::map<std::string, std::string> before = sceneHashes();

  // Set before the first search. It leaves out "cats" in the third scene, which brings four
  // matches down to three, one for each scene.
  find<Gtk::ToggleButton>("find.wholeWord").set_active(true);
  searchFor("cat");
  EXPECT_EQ(textOf("find.count"), "3 matches in 3 documents");
  type("find.replacement", "dog");
  settle();
  ASSERT_TRUE(shows("find.review"));
  EXPECT_EQ(find<Gtk::Button>("find.review").get_label(), "Review replacing 'cat' with 'dog'");
  testing::savePng(window, "find-results");

  press("find.review");
  settleUntil([&] { return shows("changeset.screen"); });
  EXPECT_EQ(router->location(), "/changeset");
  EXPECT_EQ(find<Gtk::Button>("changeset.apply").get_label(), "Apply 3 changes");
  EXPECT_EQ(cardDiff("i0"),
            (std::vector<DiffSegment>{
                {DiffOp::same, "The "}, {DiffOp::removed, "cat"}, {DiffOp::added, "dog"}, {DiffOp::same, " sat."}}));
  // The query "cat" also finds "Cat", and the replacement takes over its capital: "dog" goes in as
  // "Dog".
  EXPECT_EQ(cardDiff("i1"),
            (std::vector<DiffSegment>{
                {DiffOp::removed, "Cat"}, {DiffOp::added, "Dog"}, {DiffOp::same, " naps in the sun."}}));
  // Only the whole word changes; "cats" in the same paragraph stays inside an unchanged segment.
  EXPECT_EQ(cardDiff("i2"), (std::vector<DiffSegment>{{DiffOp::same, "A black "},
                                                      {DiffOp::removed, "cat"},
                                                      {DiffOp::added, "dog"},
                                                      {DiffOp::same, ". Two cats play."}}));
  // Items are numbered from i0, so three matches end at i2.
  EXPECT_FALSE(shows("changeset.item.i3"));
  testing::savePng(window, "changeset-review");

  press("changeset.apply");
  settleUntil([&] { return messenger.showing() == "Applied 3 changes"; });
  EXPECT_EQ(messenger.showing(), "Applied 3 changes");
  EXPECT_EQ(router->location(), "/find") << "the review closes once applied";
  EXPECT_EQ(binderReloads, 1);
  EXPECT_NE(scene(kOne).find("The dog sat."), std::string::npos);
  EXPECT_NE(scene(kTwo).find("Dog naps in the sun."), std::string::npos);
  EXPECT_NE(scene(kThree).find("A black dog. Two cats play."), std::string::npos);
  // Shows that the files really changed; without it, the comparison after the undo would also hold
  // if nothing had been written.
  EXPECT_NE(sceneHashes(), before);
  testing::savePng(window, "changeset-applied-snack");
  // The find screen searches again: what was replaced matches no more.
  settleUntil([&] { return shows("find.none"); });
  // "cats" is still in the third scene, but the whole-word option is still on, so it does not
  // count as a match.
  EXPECT_TRUE(shows("find.none"));
  EXPECT_FALSE(shows("find.review"));

  // The snack bar outlives both the return to the find screen and its new search, so Undo is
  // pressed from there.
  EXPECT_TRUE(shows("changeset.appliedSnack"));
  press("changeset.appliedSnack.undo");
  settleUntil([&] { return messenger.showing() == ChangesetScreen::kUndoneSnack; });
  EXPECT_EQ(messenger.showing(), ChangesetScreen::kUndoneSnack);
  EXPECT_EQ(sceneHashes(), before);
  // And again, once the texts are as they were: the matches are back.
  settleUntil([&] { return shows("find.count"); });
  EXPECT_EQ(textOf("find.count"), "3 matches in 3 documents");
  EXPECT_TRUE(shows("find.review"));
}

TEST_F(FindScreenTest, CountLineFollowsTheOptions) {
  struct Case {
    const char* name;
    bool matchCase;
    bool wholeWords;
    const char* count;
  };
  // Of the four matches, whole words drop "cats" and leave three; matching case as well drops
  // "Cat" in the second scene, which leaves one match each in the first and third.
  const Case cases[] = {
      {"AnyCaseInsideWords", false, false, "4 matches in 3 documents"},
      {"WholeWordsLeaveCatsOut", false, true, "3 matches in 3 documents"},
      {"MatchCaseLeavesCatOut", true, true, "2 matches in 2 documents"},
  };
  openAt("/find");
  // The only search started by hand. Both options begin switched off, so the first case changes
  // nothing and reads this result; each later case flips one option, and that flip starts the
  // search.
  searchFor("cat");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // After a search, a change of an option searches again at once.
    find<Gtk::ToggleButton>("find.matchCase").set_active(c.matchCase);
    find<Gtk::ToggleButton>("find.wholeWord").set_active(c.wholeWords);
    // A count is already on screen from the case before, so its presence alone proves nothing. The
    // wait also asks that no search is running, that the state holds this case's options and that
    // the text is the new one.
    settleUntil([&] {
      const auto& state = find<FindScreen>("find.screen").cubit().state();
      return !state.searching && state.options.caseSensitive == c.matchCase &&
             state.options.wholeWords == c.wholeWords && shows("find.count") && textOf("find.count") == c.count;
    });
    EXPECT_EQ(textOf("find.count"), c.count);
  }
}

TEST_F(FindScreenTest, TypingAfterASearchHidesResultsUntilTheNextSearch) {
  openAt("/find");
  EXPECT_FALSE(find<Gtk::Button>("find.search").get_sensitive()) << "nothing to find yet";
  searchFor("cat");
  EXPECT_TRUE(shows("find.results"));
  EXPECT_TRUE(shows("find.review"));

  type("find.query", "cats");
  settle();
  EXPECT_FALSE(shows("find.count"));
  EXPECT_FALSE(shows("find.results"));
  EXPECT_FALSE(shows("find.review"));

  // Searches from the entry itself this time rather than with the button.
  submit("find.query");
  settleUntil([&] { return shows("find.count"); });
  EXPECT_EQ(textOf("find.count"), "1 match in 1 document");
  // With no replacement typed the review is still offered, and the label shows the empty text as a
  // pair of quotes.
  EXPECT_EQ(find<Gtk::Button>("find.review").get_label(), "Review replacing 'cats' with ''");
}

// Something other than a readable file in one scene's place: the search
// says which scene, by its title, and why, without the machine's paths.
TEST_F(FindScreenTest, AScenesFileThatCannotBeReadIsNamedByItsTitle) {
  namespace fs = std::filesystem;
  const fs::path file = fs::path(projectFolder) / ("text/" + std::string(kTwo) + ".md");
  struct Case {
    const char* name;
    std::function<void()> put;
    std::string reason;
  };
  // Each entry puts its obstacle at the same path, so the path must be free before it runs. The
  // ASSERT in the pipe's entry leaves only that lambda, not the test.
  const std::vector<Case> cases = {
      {"folder", [&] { fs::create_directory(file); }, "a folder is in the way, where its file must go"},
      {"link", [&] { fs::create_symlink(fs::path(projectFolder) / "project.json", file); },
       "a path in it runs through a symbolic link, and Tavro never follows links inside a project folder"},
      {"pipe", [&] { ASSERT_EQ(mkfifo(file.c_str(), 0600), 0); },
       "one of its files is a pipe, a device or a socket rather than an ordinary file"},
      {"too large",
       [&] {
         // Creates the file empty, since resize_file needs one that exists; it is then stretched
         // to 300 MiB.
         std::ofstream{file};
         fs::resize_file(file, std::uintmax_t{300} << 20);  // sparse: no disk taken
       },
       "one of its files is larger than any project file can be"},
  };
  openAt("/find");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the scene's own file the first time and the previous obstacle after that. remove_all
    // deletes a link itself and not its target, so project.json survives the link case.
    fs::remove_all(file);
    c.put();
    searchFor("cat");
    // searchFor would also stop at a count, so this waits for the error in particular.
    settleUntil([&] { return shows("find.error"); });
    EXPECT_EQ(textOf("find.error"), "Couldn't search \u201CTwo\u201D: " + c.reason + ". Nothing else was searched.");
    type("find.query", "");
  }
}

TEST_F(FindScreenTest, ResultsListDocumentsInOrderWithTheirSnippets) {
  addScene("four0004", "Four", {u"Cat one.", u"And a second cat."});
  // The scene was added behind the open session, which has to read the project again before the
  // screen searches it.
  platform::testing::waitUntilDone(session->reload());
  openAt("/find");
  searchFor("cat");
  // Four matches from the three usual scenes and two from the new one.
  EXPECT_EQ(textOf("find.count"), "6 matches in 4 documents");

  std::vector<Gtk::Label*> labels;
  collect(find<Gtk::Widget>("find.results"), labels);
  std::vector<std::string> texts;
  for (Gtk::Label* label : labels) texts.push_back(label->get_text());
  EXPECT_EQ(texts, (std::vector<std::string>{"One", "The cat sat.", "Two", "Cat naps in the sun.", "Three",
                                             "A black cat. Two cats play.", "Four", "Cat one.", "And a second cat."}));

  // A hit opens its document in the editor and goes to Write.
  std::vector<Gtk::Button*> rows;
  collect(find<Gtk::Widget>("find.results"), rows);
  // One row for each matching paragraph, not for each match: the two matches in "Three" share a
  // row, so six matches make five rows.
  ASSERT_EQ(rows.size(), 5u);
  // Counted from zero, this is "Cat one.", the first hit under "Four"; titles are labels and not
  // buttons, so they take no index.
  rows[3]->clicked();
  settle();
  EXPECT_EQ(opened, std::vector<std::string>{"four0004"});
  EXPECT_EQ(router->location(), "/write");
}

// A scene of more matching paragraphs than the list shows, and a scene after
// it: the first ones are listed, in order, the later scene not even by its
// title, a line tells how many more there are, and the count and the review
// hold every one.
TEST_F(FindScreenTest, AListOfManyMatchingParagraphsStopsAtItsBoundAndSaysHowManyMore) {
  std::vector<std::u16string> paragraphs;
  // The 37 paragraphs past the bound and the one in the later scene make the 38 expected below.
  // The number in each text shows which paragraph a row stands for.
  for (std::size_t i = 0; i < kMostListedAtOnce + 37; ++i)
    paragraphs.push_back(u"A moon, " + platform::toUtf16(std::to_string(i)) + u".");
  addScene("moons005", "Moons", paragraphs);
  addScene("moons006", "Later moons", {u"A moon, later."});
  platform::testing::waitUntilDone(session->reload());
  openAt("/find");
  searchFor("moon");
  EXPECT_EQ(textOf("find.count"), matchCountText(kMostListedAtOnce + 38, 2));
  std::vector<Gtk::Button*> rows;
  collect(find<Gtk::Widget>("find.results"), rows);
  ASSERT_EQ(rows.size(), kMostListedAtOnce);
  std::vector<Gtk::Label*> last;
  collect(*rows.back(), last);
  ASSERT_EQ(last.size(), 1u);
  // Paragraphs are numbered from zero, so the last one listed carries the bound less one.
  EXPECT_EQ(last.front()->get_text(), "A moon, " + std::to_string(kMostListedAtOnce - 1) + ".");
  std::vector<Gtk::Label*> labels;
  collect(find<Gtk::Widget>("find.results"), labels);
  for (const Gtk::Label* label : labels) EXPECT_NE(label->get_text(), "Later moons") << "a header with no hit under it";
  EXPECT_EQ(textOf("find.more"), "38 more paragraphs with matches are not listed; the review holds them all.");
  EXPECT_EQ(unlistedHitsText(1), "1 more paragraph with matches is not listed; the review holds them all.");
  // The changeset is built from all the matches and not from the listed rows; each paragraph here
  // holds one match and gives one item.
  EXPECT_EQ(platform::testing::waitUntilDone(find<FindScreen>("find.screen").cubit().buildChangeset()).items.size(),
            kMostListedAtOnce + 38);
}

TEST_F(FindScreenTest, ScopesOfferTheDraftByItsTitleAndSayWhereNothingWasFound) {
  openAt("/find");
  EXPECT_TRUE(find<Gtk::ToggleButton>("find.scope.draft").get_active());
  EXPECT_EQ(find<Gtk::ToggleButton>("find.scope.draft").get_label(), session->current()->structure.draft().title);
  EXPECT_EQ(find<Gtk::ToggleButton>("find.scope.scene").get_label(), "This scene");

  // Before a search a scope only changes the state.
  find<Gtk::ToggleButton>("find.scope.scene").set_active(true);
  settle();
  // Choosing a scope before the first search must not make the editor write out its text, as no
  // search has begun.
  EXPECT_EQ(editor.flushes, 0);
  EXPECT_FALSE(shows("find.none"));

  // No document is open, so this scene holds nothing.
  searchFor("cat");
  EXPECT_EQ(textOf("find.none"), "No matches in this scene.");
  EXPECT_FALSE(shows("find.review"));

  // Once a search has run, a change of scope searches again by itself, so nothing is pressed here.
  find<Gtk::ToggleButton>("find.scope.everything").set_active(true);
  settleUntil([&] { return shows("find.count"); });
  EXPECT_EQ(textOf("find.count"), "4 matches in 3 documents");
}

TEST_F(FindScreenTest, AFailedSearchIsToldInTheResultArea) {
  openAt("/find");
  // Closed after the screen has opened, so the search itself is what meets the missing project.
  session->close();
  searchFor("cat");
  ASSERT_TRUE(shows("find.error"));
  EXPECT_EQ(textOf("find.error"), "Couldn\u2019t search: No project open");
  // A failed search must also end the searching state, or the screen would go on as if still at
  // work.
  EXPECT_FALSE(find<FindScreen>("find.screen").cubit().state().searching);
}

}  // namespace
}  // namespace tavro::ui
