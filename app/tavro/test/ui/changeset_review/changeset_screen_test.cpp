#include "../find_review_fixture.hpp"

#include "tavro/ui/changeset_review/review_comparisons.hpp"

#include <atomic>
#include <thread>

#include <gtkmm/scrolledwindow.h>
#include <gtkmm/switch.h>
#include <tavro_platform/text/utf16.hpp>

namespace tavro::ui {
namespace {

using bloc::ReviewStatus;
using editor::Changeset;
using editor::ChangesetItem;
using editor::DiffOp;
using editor::DiffSegment;
using testing::collect;

ChangesetItem edit(const std::string& id, const std::string& sceneId, const std::string& title,
                   const std::string& expected, const std::u16string& replacement,
                   const std::string& para = "b00000") {
  return ChangesetItem{.id = id,
                       .location = editor::ChangeLocation::manuscript,
                       .title = title,
                       .reason = "1 match",
                       .detail = editor::TextEditItem{.docId = sceneId,
                                                      .path = "text/" + sceneId + ".md",
                                                      .para = para,
                                                      .expected = expected,
                                                      .newRuns = {format::Run{replacement}}}};
}

class ChangesetScreenTest : public testing::FindReviewFixture {
 protected:
  // Three edits; the third expects a text its scene does not hold.
  Changeset withAStaleItem() {
    return Changeset{.id = "0123456789",
                     .request = "Replace 'cat' with 'dog'",
                     .scope = "draft",
                     .items = {edit("i0", kOne, "One", "The cat sat.", u"The dog sat."),
                               edit("i1", kTwo, "Two", "Cat naps in the sun.", u"Dog naps in the sun."),
                               edit("i2", kThree, "Three", "A grey cat.", u"A grey dog.")}};
  }
  Gtk::Switch& toggle(const std::string& id) { return find<Gtk::Switch>("changeset.toggle." + id); }
  bool enabled(const std::string& key) { return find<Gtk::Widget>(key).get_sensitive(); }
  bloc::ChangesetReviewCubit& review() { return find<ChangesetScreen>("changeset.screen").cubit(); }
};

TEST_F(ChangesetScreenTest, FailedApplyShowsWhyAndLetsTheAuthorLeaveTheItemOut) {
  const std::map<std::string, std::string> before = sceneHashes();
  openAt("/changeset", withAStaleItem());
  EXPECT_EQ(textOf("changeset.acceptedCount"), "3 of 3 accepted");
  EXPECT_FALSE(enabled("changeset.acceptAll"));
  EXPECT_TRUE(enabled("changeset.rejectAll"));
  EXPECT_FALSE(shows("changeset.error"));

  press("changeset.apply");
  settleUntil([&] { return review().state().status == ReviewStatus::failed; });
  ASSERT_TRUE(shows("changeset.error"));
  const std::string error = textOf("changeset.error");
  EXPECT_EQ(error.rfind("Could not apply \"Three\": ", 0), 0u) << error;
  EXPECT_TRUE(error.ends_with(" Nothing was changed.")) << error;
  EXPECT_EQ(sceneHashes(), before);
  // The author may decide again and apply what still fits.
  EXPECT_TRUE(enabled("changeset.toggle.i2"));
  EXPECT_EQ(find<Gtk::Button>("changeset.apply").get_label(), "Apply 3 changes");
  EXPECT_TRUE(enabled("changeset.apply"));

  toggle("i2").set_active(false);
  settle();
  EXPECT_EQ(textOf("changeset.acceptedCount"), "2 of 3 accepted");
  EXPECT_EQ(find<Gtk::Button>("changeset.apply").get_label(), "Apply 2 changes");
  EXPECT_TRUE(enabled("changeset.acceptAll"));

  press("changeset.apply");
  // A review that was not pushed goes to Write once applied.
  settleUntil([&] { return router->location() == "/write"; });
  EXPECT_EQ(messenger.showing(), "Applied 2 changes");
  EXPECT_NE(scene(kOne).find("The dog sat."), std::string::npos);
  EXPECT_NE(scene(kTwo).find("Dog naps in the sun."), std::string::npos);
  EXPECT_EQ(sceneHashes()[kThree], before.at(kThree));
}

// The author left the review as soon as Apply was pressed (Escape): the
// Apply that fails then says why where the author went, not nothing.
TEST_F(ChangesetScreenTest, AnApplyFailingAfterTheReviewWasLeftSaysWhyWhereTheAuthorIs) {
  openAt("/changeset", withAStaleItem());
  press("changeset.apply");
  router->go("/write");
  settleUntil([&] { return !messenger.showing().empty(); });
  EXPECT_TRUE(shows("write.page"));
  const std::string told = messenger.showing();
  EXPECT_EQ(told.rfind("Could not apply \"Three\": ", 0), 0u) << told;
  EXPECT_TRUE(told.ends_with(" Nothing was changed.")) << told;
}

// The files were written but the record could not be stored: the screen
// still closes, and the snack bar says so instead of offering an Undo that
// could not work.
TEST_F(ChangesetScreenTest, AppliedButUnrecordedPointsToHistory) {
  class UnrecordableProject : public editor::SessionChangesetProject {
   public:
    using SessionChangesetProject::SessionChangesetProject;
    data::DbTime now() override { throw std::runtime_error("the clock failed"); }
  };
  changesetProject = std::make_unique<UnrecordableProject>(*session);
  applier = std::make_unique<editor::ChangesetApplier>(*database, *changesetProject);
  Changeset set = withAStaleItem();
  set.items.pop_back();
  openAt("/changeset", set);
  press("changeset.apply");
  settleUntil([&] { return router->location() == "/write"; });
  EXPECT_EQ(messenger.showing().rfind("The changes were applied, but they can only be undone from History", 0), 0u)
      << messenger.showing();
  EXPECT_NE(scene(kOne).find("The dog sat."), std::string::npos);
}

TEST_F(ChangesetScreenTest, BulkChoicesAndSwitchesFollowTheAcceptedSet) {
  Changeset incomplete = withAStaleItem();
  incomplete.incomplete = true;
  openAt("/changeset", incomplete);
  EXPECT_EQ(textOf("changeset.incomplete"), "Incomplete: stopped at your cost cap");
  EXPECT_EQ(textOf("changeset.acceptedCount"), "0 of 3 accepted");
  EXPECT_FALSE(enabled("changeset.apply"));
  EXPECT_FALSE(enabled("changeset.rejectAll"));
  EXPECT_FALSE(toggle("i0").get_active());

  press("changeset.acceptAll");
  settle();
  EXPECT_EQ(textOf("changeset.acceptedCount"), "3 of 3 accepted");
  EXPECT_FALSE(enabled("changeset.acceptAll"));
  EXPECT_TRUE(toggle("i2").get_active());

  toggle("i1").set_active(false);
  settle();
  EXPECT_EQ(review().state().accepted.ids(), (std::set<std::string>{"i0", "i2"}));
  EXPECT_EQ(find<Gtk::Button>("changeset.apply").get_label(), "Apply 2 changes");

  press("changeset.rejectAll");
  settle();
  EXPECT_FALSE(enabled("changeset.apply"));
  EXPECT_FALSE(enabled("changeset.rejectAll"));
  EXPECT_FALSE(toggle("i0").get_active());
}

TEST_F(ChangesetScreenTest, KindsOtherThanTextEditsShowTheirSummary) {
  Changeset set{
      .id = "abcdef0123",
      .request = "Add a scene ending",
      .items = {
          edit("i0", kOne, "One", "The cat sat.", u"The dog sat."),
          ChangesetItem{.id = "i1",
                        .title = "Two",
                        .detail = editor::InsertParagraphsItem{.docId = kTwo,
                                                               .path = std::string("text/") + kTwo + ".md",
                                                               .after = "b00000",
                                                               .paragraphs = {"It rained.", "Then sun."}}},
          ChangesetItem{
              .id = "i2", .title = "Three", .detail = editor::LabelStatusItem{.docIds = {kThree}, .status = "Done"}}}};
  openAt("/changeset", set);
  EXPECT_FALSE(shows("changeset.summary.i0")) << "a text edit shows only its diff";
  EXPECT_TRUE(shows("changeset.text.i0"));
  EXPECT_TRUE(shows("changeset.summary.i1"));
  EXPECT_EQ(find<DiffText>("changeset.text.i1").segments(),
            (std::vector<DiffSegment>{{DiffOp::added, "It rained.\nThen sun."}}));
  EXPECT_TRUE(shows("changeset.summary.i2"));
  EXPECT_FALSE(shows("changeset.text.i2"));
  EXPECT_EQ(textOf("changeset.summary.i2"), set.items[2].describe(describeContextOf(*session)));
}

TEST_F(ChangesetScreenTest, EmptyChangeSetProposesNothing) {
  openAt("/changeset", Changeset{.id = "abcdef0123", .request = "Replace 'x' with 'y'"});
  EXPECT_EQ(textOf("changeset.empty"), "No changes proposed");
  EXPECT_FALSE(shows("changeset.acceptAll"));
  EXPECT_FALSE(enabled("changeset.apply"));
}

// A scene of a matching paragraph more than twice over the cards shown at
// once, and the change set replacing each match.
class ManyItemsReviewTest : public ChangesetScreenTest {
 protected:
  static constexpr std::size_t kItems = 2 * kMostListedAtOnce + 50;
  static constexpr const char* kMoons = "moons005";

  ManyItemsReviewTest() {
    std::vector<std::u16string> paragraphs;
    for (std::size_t i = 0; i < kItems; ++i) paragraphs.push_back(platform::toUtf16(moon(i)));
    addScene(kMoons, "Moons", paragraphs);
    platform::testing::waitUntilDone(session->reload());
  }
  static std::string moon(std::size_t i) { return "A moon, " + std::to_string(i) + "."; }
  static std::string sun(std::size_t i) { return "A sun, " + std::to_string(i) + "."; }
  Changeset moonsToSuns() {
    Changeset set{.id = "7b7b7b7b7b", .request = "Replace 'moon' with 'sun'", .scope = "draft"};
    for (std::size_t i = 0; i < kItems; ++i) {
      set.items.push_back(edit("i" + std::to_string(i), kMoons, "Moons", moon(i), platform::toUtf16(sun(i)),
                               "b0000" + std::to_string(i)));
    }
    return set;
  }
  std::vector<std::string> cardKeys() {
    std::vector<ChangesetItemCard*> cards;
    collect(find<Gtk::Widget>("changeset.screen"), cards);
    std::vector<std::string> keys;
    for (ChangesetItemCard* card : cards) keys.push_back(platform::ui::keyOf(*card));
    return keys;
  }
  static std::vector<std::string> keysOfItems(std::size_t from, std::size_t to) {
    std::vector<std::string> keys;
    for (std::size_t i = from; i < to; ++i) keys.push_back("changeset.item.i" + std::to_string(i));
    return keys;
  }
};

// The review shows the cards of its first items, says how many more it
// holds, and shows them a batch at a time, in their order, each compared.
TEST_F(ManyItemsReviewTest, ShowsTheFirstCardsAndTheRestABatchAtATime) {
  openAt("/changeset", moonsToSuns());
  EXPECT_EQ(textOf("changeset.acceptedCount"), "450 of 450 accepted");
  EXPECT_EQ(find<Gtk::Button>("changeset.apply").get_label(), "Apply 450 changes");
  struct Step {
    std::size_t cards;
    const char* more;
    const char* button;
  };
  const Step steps[] = {
      {200, "250 more changes are not shown; Accept all, Reject all and Apply take them all.", "Show the next 200 changes"},
      {400, "50 more changes are not shown; Accept all, Reject all and Apply take them all.", "Show the next 50 changes"},
      {450, nullptr, nullptr}};
  for (const Step& step : steps) {
    EXPECT_EQ(cardKeys(), keysOfItems(0, step.cards));
    if (step.more) {
      ASSERT_TRUE(shows("changeset.more"));
      EXPECT_EQ(textOf("changeset.more"), step.more);
      ASSERT_TRUE(shows("changeset.showMore"));
      EXPECT_EQ(find<Gtk::Button>("changeset.showMore").get_label(), step.button);
      press("changeset.showMore");
      settle();
    } else {
      EXPECT_FALSE(shows("changeset.more"));
      EXPECT_FALSE(shows("changeset.showMore"));
    }
  }
  EXPECT_EQ(find<DiffText>("changeset.text.i449").segments(), itemDiff(moonsToSuns().items.back()));
  EXPECT_TRUE(find<Gtk::Switch>("changeset.toggle.i449").get_active());
  EXPECT_EQ(unshownChangesText(1), "1 more change is not shown; Accept all, Reject all and Apply take them all.");
}

// The screen opens with its first cards only, so that making and laying
// out a batch of long paragraphs' cards does not hold the window; the rest
// come on later turns of the loop, in their order, each with its own
// comparison and the switch the state gives it by then.
TEST_F(ManyItemsReviewTest, TheFirstCardsComeWithTheScreenAndTheRestOnLaterTurns) {
  auto* screen = Gtk::make_managed<ChangesetScreen>(
      moonsToSuns(),
      ChangesetReviewServices{.applier = *applier, .editor = editor, .onReload = [] {}, .messenger = nullptr},
      nullptr);
  window.add(*screen);
  const std::vector<std::string> withTheScreen = cardKeys();
  ASSERT_FALSE(withTheScreen.empty()) << "the review opens with no card";
  EXPECT_LT(withTheScreen.size(), kMostListedAtOnce / 4) << "every card made before the window could draw";
  EXPECT_EQ(withTheScreen, keysOfItems(0, withTheScreen.size()));
  EXPECT_FALSE(screen->allCompared());
  // A choice made before the rest come reaches them.
  screen->cubit().rejectAll();
  settle();
  EXPECT_EQ(cardKeys(), keysOfItems(0, kMostListedAtOnce));
  const Changeset set = moonsToSuns();
  for (std::size_t i : {std::size_t{0}, withTheScreen.size(), kMostListedAtOnce - 1}) {
    const std::string id = "i" + std::to_string(i);
    EXPECT_EQ(find<DiffText>("changeset.text." + id).segments(), itemDiff(set.items[i])) << id;
    EXPECT_FALSE(toggle(id).get_active()) << id;
  }
  EXPECT_EQ(textOf("changeset.more"), unshownChangesText(kItems - kMostListedAtOnce));
}

// "Accept all", "Reject all", the count and Apply take every item, the
// ones without a card as well.
TEST_F(ManyItemsReviewTest, BulkChoicesAndApplyTakeTheItemsNotShown) {
  Changeset set = moonsToSuns();
  set.incomplete = true;  // starts with nothing accepted
  openAt("/changeset", set);
  ASSERT_EQ(platform::ui::findKeyed(window, "changeset.item.i449"), nullptr) << "the last item shows no card";
  EXPECT_EQ(textOf("changeset.acceptedCount"), "0 of 450 accepted");
  press("changeset.acceptAll");
  settle();
  EXPECT_EQ(textOf("changeset.acceptedCount"), "450 of 450 accepted");
  press("changeset.rejectAll");
  settle();
  EXPECT_EQ(textOf("changeset.acceptedCount"), "0 of 450 accepted");
  press("changeset.acceptAll");
  settle();
  toggle("i0").set_active(false);
  settle();
  EXPECT_EQ(find<Gtk::Button>("changeset.apply").get_label(), "Apply 449 changes");

  press("changeset.apply");
  settleUntil([&] { return router->location() == "/write"; });
  EXPECT_EQ(messenger.showing(), "Applied 449 changes");
  const std::string text = scene(kMoons);
  EXPECT_NE(text.find(moon(0)), std::string::npos) << "left out";
  for (std::size_t i = 1; i < kItems; ++i) {
    EXPECT_EQ(text.find(moon(i)), std::string::npos) << i;
    EXPECT_NE(text.find(sun(i)), std::string::npos) << i;
  }
}

// One word of 40,000 letters to a paragraph, "moon" at its end replaced.
Changeset ofLongWords(std::size_t paragraphs) {
  Changeset set{.id = "5a5a5a5a5a", .request = "Replace 'moon' with 'sun'", .scope = "draft"};
  const std::string word(39'996, 'x');
  for (std::size_t i = 0; i < paragraphs; ++i) {
    set.items.push_back(
        edit("i" + std::to_string(i), "one00001", "One", word + "moon", platform::toUtf16(word + "sun")));
  }
  return set;
}

// The review of many long words shows each item's own diff, compared away
// from the window, and lays out only the pieces near the view: the rest
// wait, at about their height, until the view comes to them.
TEST_F(ChangesetScreenTest, ManyLongWordsShowTheirDiffsAndOnlyThoseNearTheViewAreLaidOut) {
  const Changeset set = ofLongWords(12);
  openAt("/changeset", set);
  std::size_t pieces = 0, drawn = 0;
  for (const ChangesetItem& item : set.items) {
    const auto& text = find<DiffText>("changeset.text." + item.id);
    const ItemTexts texts = itemTexts(item);
    EXPECT_EQ(text.segments(), editor::diffWords(*texts.oldText, *texts.newText)) << item.id;
    pieces += text.pieceCount();
    drawn += text.piecesDrawn();
  }
  EXPECT_EQ(textOf("changeset.acceptedCount"), "12 of 12 accepted");
  EXPECT_GT(find<DiffText>("changeset.text.i0").piecesDrawn(), 0u) << "the first item shows";
  EXPECT_LT(drawn, pieces / 4) << "laid out far from the view";
  EXPECT_EQ(find<DiffText>("changeset.text.i11").piecesDrawn(), 0u);

  auto* scroller =
      dynamic_cast<Gtk::ScrolledWindow*>(find<Gtk::Widget>("changeset.text.i0").get_ancestor(GTK_TYPE_SCROLLED_WINDOW));
  ASSERT_NE(scroller, nullptr);
  const Glib::RefPtr<Gtk::Adjustment> scrolled = scroller->get_vadjustment();
  // The pieces that come into view take their heights, so the end moves:
  // the view goes to the end until it stays there.
  const auto& last = find<DiffText>("changeset.text.i11");
  for (int pass = 0; pass < 10 && !last.pieceDrawn(last.pieceCount() - 1); ++pass) {
    scrolled->set_value(scrolled->get_upper() - scrolled->get_page_size());
    settle();
  }
  EXPECT_TRUE(last.pieceDrawn(last.pieceCount() - 1)) << "the end of the last item shows once in view";
  EXPECT_FALSE(last.pieceDrawn(0)) << "its start, a window and more above the view, waits";
  EXPECT_LT(find<DiffText>("changeset.text.i5").piecesDrawn(), find<DiffText>("changeset.text.i5").pieceCount() / 2)
      << "the view passed over the middle without laying it out";
}

// The items are compared on a worker a batch at a time and handed over in
// their order, each with its own diff and switch name; dropping the work
// (as the screen does when it closes) ends it after the batch under way,
// with nothing handed over after.
TEST(ReviewComparisonsTest, EachItemComesInOrderAndDroppingStopsTheWork) {
  const std::string word(ReviewComparisons::kBatchBytes / 2, 'x');
  std::vector<ChangesetItem> items;
  for (int i = 0; i < 3; ++i) {
    items.push_back(edit("i" + std::to_string(i), "one00001", "One", word + " moon " + std::to_string(i),
                         platform::toUtf16(word + " sun " + std::to_string(i))));
  }
  for (const bool dropped : {false, true}) {
    std::vector<std::size_t> handed;
    bool ended = false;
    std::unique_ptr<ReviewComparisons> comparisons;
    comparisons = std::make_unique<ReviewComparisons>(
        items,
        [&](std::size_t index, ItemComparison comparison) {
          handed.push_back(index);
          EXPECT_EQ(comparison.diff, itemDiff(items[index]));
          EXPECT_EQ(comparison.acceptName, acceptName(items[index]));
          EXPECT_EQ(comparison.spoken, DiffText::spokenText(comparison.diff));
          if (dropped) comparisons.reset();  // the review closes
        },
        [&] { ended = true; });
    ASSERT_TRUE(platform::testing::waitUntil([&] { return ended; }, std::chrono::seconds(20)));
    const std::vector<std::size_t> expected = dropped ? std::vector<std::size_t>{0} : std::vector<std::size_t>{0, 1, 2};
    EXPECT_EQ(handed, expected) << (dropped ? "dropped after the first" : "left to end");
  }
}

// Dropping the work while a batch of many short items is on the worker ends
// that batch at the item being compared, not after every item of it.
TEST(ReviewComparisonsTest, DroppingEndsTheBatchUnderWay) {
  std::vector<ChangesetItem> items;
  for (int i = 0; i < 50; ++i) {
    items.push_back(edit("i" + std::to_string(i), "one00001", "One", "moon " + std::to_string(i),
                         platform::toUtf16("sun " + std::to_string(i))));
  }
  std::atomic<int> compared = 0;
  std::atomic<bool> dropped = false;
  bool ended = false;
  auto comparisons = std::make_unique<ReviewComparisons>(
      items, [](std::size_t, ItemComparison) {}, [&] { ended = true; },
      [&](const ChangesetItem& item) {
        if (++compared == 1) {
          while (!dropped) std::this_thread::yield();  // the review closes while this item is compared
        }
        return compareItem(item);
      });
  ASSERT_TRUE(platform::testing::waitUntil([&] { return compared > 0; }, std::chrono::seconds(20)));
  comparisons.reset();
  dropped = true;
  ASSERT_TRUE(platform::testing::waitUntil([&] { return ended; }, std::chrono::seconds(20)));
  EXPECT_EQ(compared, 1) << "items compared after the review was dropped";
}

// Shown outside the router, the screen stays after applying and offers its
// own Undo; it is refused once a touched file changed by hand.
class ChangesetScreenAloneTest : public ChangesetScreenTest {
 protected:
  ChangesetScreen& show(Changeset set) {
    auto* screen = Gtk::make_managed<ChangesetScreen>(
        std::move(set),
        ChangesetReviewServices{.applier = *applier, .editor = editor, .onReload = [] {}, .messenger = nullptr},
        nullptr);
    window.add(*screen);
    settle();
    return *screen;
  }
  void applyAll(ChangesetScreen& screen) {
    screen.cubit().toggle("i2");  // the stale item stays out
    press("changeset.apply");
    settleUntil([&] { return screen.cubit().state().status == ReviewStatus::applied; });
  }
};

TEST_F(ChangesetScreenAloneTest, UndoChangesetPutsTheFilesBack) {
  const std::map<std::string, std::string> before = sceneHashes();
  ChangesetScreen& screen = show(withAStaleItem());
  applyAll(screen);
  EXPECT_TRUE(shows("changeset.undo"));
  EXPECT_TRUE(shows("changeset.done"));
  EXPECT_FALSE(shows("changeset.apply"));
  EXPECT_FALSE(shows("changeset.toggle.i0"));
  EXPECT_EQ(textOf("changeset.outcome.i0"), "\u2713 Applied");
  EXPECT_EQ(textOf("changeset.outcome.i2"), "Skipped");

  press("changeset.undo");
  settleUntil([&] { return screen.cubit().state().status == ReviewStatus::undone; });
  EXPECT_EQ(sceneHashes(), before);
  EXPECT_EQ(textOf("changeset.undone"), ChangesetScreen::kUndoneBanner);
  EXPECT_EQ(textOf("changeset.outcome.i0"), "Undone");
  EXPECT_FALSE(shows("changeset.undo"));
  EXPECT_TRUE(shows("changeset.done"));
}

TEST_F(ChangesetScreenAloneTest, UndoIsRefusedAfterAHandEdit) {
  ChangesetScreen& screen = show(withAStaleItem());
  applyAll(screen);
  std::ofstream(scenePath(kTwo), std::ios::binary) << "Changed by hand.\n";
  press("changeset.undo");
  settleUntil([&] { return !screen.cubit().state().canUndo; });
  EXPECT_EQ(textOf("changeset.error"), bloc::ChangesetReviewCubit::kUndoRefused);
  EXPECT_FALSE(enabled("changeset.undo"));
  EXPECT_EQ(screen.cubit().state().status, ReviewStatus::applied);
}

}  // namespace
}  // namespace tavro::ui
