/*
 * Runs a ChangesetReviewCubit over a test project with two scenes and checks the accepted items,
 * the status and the files as change sets are applied and undone. The fixture also plays the
 * editor: it implements the document port, so the cubit's requests to save and reload land in it
 * and are recorded beside the callbacks. Applying first sets the status, then has the open
 * document saved, and only then writes files and reports the result. Most checks on files compare
 * the project's whole file map with an earlier copy, so a stray write to another file shows as
 * well.
 */
#include "tavro/bloc/changeset_review/changeset_review_cubit.hpp"

#include "../../editor/changeset_test_project.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace tavro::bloc {
namespace {

using editor::Changeset;
using editor::testing::TestProject;
using editor::testing::textEdit;
using editor::testing::waitUntilDone;

class ChangesetReviewTest : public ::testing::Test, public EditorDocumentPort {
 protected:
  void SetUp() override {
    // This scene is the one the fixture reports as open in the editor; "Beta" is changed by the
    // same sets but is never open.
    a = project.addScene("Alpha", {u"The cat sat."});
    b = project.addScene("Beta", {u"Cat and dog."});
    // Copied once both scenes exist. It is the measure for "nothing was changed" and the source
    // for putting files back between cases.
    before = project.files();
  }
  void TearDown() override {
    // There is no review if a test has already closed and reset its own.
    if (review) waitUntilDone(review->close());
  }

  Changeset changeset(bool incomplete = false) {
    // Each item names its scene and paragraph and carries the text before and after. The paragraph
    // id "a00000" occurs in both scenes, so it identifies a paragraph only together with its
    // scene.
    return Changeset{.id = "0123456789",
                     .request = "Replace 'cat' with 'dog'",
                     .scope = "draft",
                     .items = {textEdit("i0", a, "Alpha", "a00000", "The cat sat.", u"The dog sat."),
                               textEdit("i1", b, "Beta", "a00000", "Cat and dog.", u"Dog and dog.")},
                     .incomplete = incomplete};
  }

  ChangesetReviewCubit& open(Changeset set) {
    // The old cubit is closed before the assignment below destroys it. A reference returned by an
    // earlier call is dangling from then on, so use only the latest one.
    if (review) waitUntilDone(review->close());
    review = std::make_unique<ChangesetReviewCubit>(
        applier, std::move(set), [this] { ++reloads; }, *this,
        [this](editor::AppliedChangeset applied) -> Task<void> {
          appliedSeen.push_back(applied);
          co_return;
        },
        [this](editor::AppliedChangeset applied) -> Task<void> {
          undoneSeen.push_back(applied);
          co_return;
        },
        editor::DescribeContext{}, [this](bool applying) { applyingTold.push_back(applying); });
    return *review;
  }

  // EditorDocumentPort
  Task<void> flush() override {
    // Reads the current review, so a flush is valid only after open() has stored one. The recorded
    // status shows whether the cubit had already turned to applying when it asked for the save.
    statusAtFlush.push_back(review->state().status);
    if (flushFails) throw std::runtime_error("the document could not be saved");
    co_return;
  }
  std::optional<std::string> openDocId() const override { return a; }
  void reload(const std::string& docId) override {
    // A request for a document that is not open leaves no trace here, so the list tells about the
    // open scene alone.
    if (docId == openDocId()) reopened.push_back(docId);
  }

  TestProject project;
  // Built from the project and used by the review, so it has to stay between them in this order.
  editor::ChangesetApplier applier{project.database(), project};
  std::unique_ptr<ChangesetReviewCubit> review;
  std::string a, b;
  std::map<std::string, std::string> before;
  int reloads = 0;
  bool flushFails = false;
  std::vector<ReviewStatus> statusAtFlush;
  std::vector<std::string> reopened;
  std::vector<editor::AppliedChangeset> appliedSeen, undoneSeen;
  std::vector<bool> applyingTold;
};

TEST_F(ChangesetReviewTest, AcceptedSetFollowsTheSwitches) {
  ChangesetReviewCubit& cubit = open(changeset(true));
  // An incomplete change set starts with nothing accepted, and the author has to opt in. The
  // complete one at the end of this test starts with both items accepted.
  EXPECT_TRUE(cubit.state().accepted.empty());
  cubit.acceptAll();
  EXPECT_EQ(cubit.state().accepted.ids(), (std::set<std::string>{"i0", "i1"}));
  cubit.toggle("i0");
  EXPECT_EQ(cubit.state().accepted.ids(), (std::set<std::string>{"i1"}));
  // Puts i0 back, so that rejectAll has both items to clear.
  cubit.toggle("i0");
  cubit.rejectAll();
  EXPECT_TRUE(cubit.state().accepted.empty());
  // With nothing accepted, apply does no work: the status stays at reviewing and the editor is not
  // even asked to save.
  waitUntilDone(cubit.apply());
  EXPECT_EQ(cubit.state().status, ReviewStatus::reviewing);
  EXPECT_TRUE(statusAtFlush.empty());
  EXPECT_EQ(open(changeset()).state().accepted.ids(), (std::set<std::string>{"i0", "i1"}));
}

TEST_F(ChangesetReviewTest, AppliesThenUndoesWithReloads) {
  ChangesetReviewCubit& cubit = open(changeset());
  waitUntilDone(cubit.apply());
  EXPECT_EQ(statusAtFlush, std::vector<ReviewStatus>{ReviewStatus::applying});
  EXPECT_EQ(applyingTold, std::vector<bool>{true});
  EXPECT_EQ(cubit.state().status, ReviewStatus::applied);
  EXPECT_TRUE(cubit.state().canUndo);
  EXPECT_EQ(cubit.state().error, std::nullopt);
  ASSERT_TRUE(cubit.state().applied);
  EXPECT_EQ(cubit.state().applied->count, 2);
  ASSERT_EQ(appliedSeen.size(), 1u);
  EXPECT_EQ(reloads, 1);
  // Both scenes were rewritten, but only the open one has to be loaded again in the editor.
  EXPECT_EQ(reopened, std::vector<std::string>{a});
  EXPECT_NE(project.files(), before);

  EXPECT_TRUE(waitUntilDone(cubit.undo()));
  EXPECT_EQ(cubit.state().status, ReviewStatus::undone);
  EXPECT_FALSE(cubit.state().canUndo);
  // Undo hands its callback the same record that apply reported, so a listener can match the two.
  EXPECT_EQ(undoneSeen, appliedSeen);
  EXPECT_EQ(reloads, 2);
  EXPECT_EQ(project.files(), before);
}

// Apply pressed again, while the first press applies or once it has: the
// paragraphs land once and the review stays applied.
TEST_F(ChangesetReviewTest, ApplyPressedTwiceAppliesOnce) {
  for (const bool whileApplying : {false, true}) {
    SCOPED_TRACE(whileApplying ? "the second press while applying" : "the second press once applied");
    // Both passes use the same fixture, and the counts below are meant for one pass only.
    appliedSeen.clear();
    statusAtFlush.clear();
    const std::string scene = project.addScene(whileApplying ? "Early" : "Late", {u"First."});
    // The new scene's id also serves as the id of the set, which keeps the two passes from being
    // taken for the same change set. An insert with no paragraph to follow lands at the top of the
    // scene.
    ChangesetReviewCubit& cubit =
        open(Changeset{.id = scene,
                       .source = editor::ChangesetSource::ai,
                       .items = {editor::testing::insertItem("a0", scene, std::nullopt, {"Added."}, true)}});
    Task<void> first = cubit.apply();
    if (!whileApplying) waitUntilDone(std::move(first));
    // The loop has not run since the first press in the early case, so apply() must set its status
    // during the call itself and not once it is waited for.
    ASSERT_EQ(cubit.state().status, whileApplying ? ReviewStatus::applying : ReviewStatus::applied);
    Task<void> second = cubit.apply();
    waitUntilDone(std::move(second));
    // In the early case the first task is still pending and has to finish before the checks. In
    // the late case it was moved from and waited for above, so it must not be used again.
    if (whileApplying) waitUntilDone(std::move(first));
    EXPECT_EQ(statusAtFlush.size(), 1u) << "the second press takes no writer's turn of its own";
    EXPECT_EQ(cubit.state().status, ReviewStatus::applied);
    EXPECT_EQ(cubit.state().error, std::nullopt);
    EXPECT_EQ(appliedSeen.size(), 1u);
    // Applying twice would have left "Added." in the scene two times.
    EXPECT_EQ(project.text("text/" + scene + ".md").plainText(), u"Added.\nFirst.");
  }
}

// A replace of thousands of items stages in many slices of the loop: the
// states while applying tell how far it has come, rising, and the files
// are written only once every item has staged.
TEST_F(ChangesetReviewTest, ApplyingManyItemsTellsHowFarItHasCome) {
  constexpr int kParagraphs = 20'000;
  auto line = [](int i) { return "Line " + std::to_string(i) + " of words."; };
  std::vector<std::u16string> texts;
  for (int i = 0; i < kParagraphs; ++i) texts.push_back(platform::toUtf16(line(i)));
  const std::string scene = project.addScene("Long", texts);
  const std::string path = "text/" + scene + ".md";
  // Read back from the project because each edit needs the id its paragraph was given; item i
  // edits paragraph i.
  const format::DocumentText read = project.text(path);
  Changeset set{.id = "many", .request = "Replace 'words' with 'WORDS'"};
  for (int i = 0; i < kParagraphs; ++i) {
    std::string after = line(i);
    after.replace(after.find("words"), 5, "WORDS");
    set.items.push_back(textEdit("e" + std::to_string(i), scene, "Long", read.paragraphs()[i].id(), line(i),
                                 platform::toUtf16(after)));
  }
  const std::string unwritten = project.files().at(path);
  ChangesetReviewCubit& cubit = open(std::move(set));
  std::vector<int> told;
  bool writtenWhileStaging = false;
  const platform::Subscription states = cubit.stream().listen([&](const ChangesetReviewState& state) {
    // States before the first progress still have 0 percent, and the final state is no longer
    // applying; neither counts as progress told.
    if (state.status != ReviewStatus::applying || state.stagedPercent == 0) return;
    told.push_back(state.stagedPercent);
    // Once true this stays true, so a single early write is caught whichever state reveals it.
    writtenWhileStaging = writtenWhileStaging || project.files().at(path) != unwritten;
  });
  waitUntilDone(cubit.apply());
  EXPECT_EQ(cubit.state().status, ReviewStatus::applied);
  ASSERT_FALSE(told.empty()) << "nothing told while staging";
  // With less_equal, equal neighbours count as unsorted: 3, 5 passes but 3, 3 fails. Each
  // percentage may therefore be told only once.
  EXPECT_TRUE(std::ranges::is_sorted(told, std::less_equal<>())) << "rising";
  EXPECT_GT(told.front(), 0);
  EXPECT_LT(told.back(), 100);
  EXPECT_FALSE(writtenWhileStaging);
  EXPECT_NE(project.files().at(path), unwritten);
}

TEST_F(ChangesetReviewTest, UndoRefusedAfterAHandEdit) {
  ChangesetReviewCubit& cubit = open(changeset());
  waitUntilDone(cubit.apply());
  // Undo would overwrite this edit in "Beta". It refuses as a whole, so "Alpha" is not restored
  // either, and the review stays applied with undo no longer offered.
  project.editByHand("text/" + b + ".md", "Changed by hand.\n");
  EXPECT_FALSE(waitUntilDone(cubit.undo()));
  EXPECT_EQ(cubit.state().status, ReviewStatus::applied);
  EXPECT_FALSE(cubit.state().canUndo);
  EXPECT_EQ(cubit.state().error, ChangesetReviewCubit::kUndoRefused);
  EXPECT_TRUE(undoneSeen.empty());
}

TEST_F(ChangesetReviewTest, AnItemThatNoLongerFitsFailsAndCanBeLeftOut) {
  Changeset set = changeset();
  // "Alpha" has no paragraph with this id, while the other two items still fit.
  set.items.push_back(textEdit("i2", a, "Alpha", "a00009", "Gone.", u"Here."));
  ChangesetReviewCubit& cubit = open(set);
  waitUntilDone(cubit.apply());
  EXPECT_EQ(cubit.state().status, ReviewStatus::failed);
  EXPECT_EQ(cubit.state().error, "Could not apply \"Alpha\": the paragraph is gone. Nothing was changed.");
  EXPECT_EQ(cubit.state().accepted.size(), 3u);
  // The items that fit were not written either: a change set lands completely or not at all.
  EXPECT_EQ(project.files(), before);

  // The failed review keeps its accepted set, so leaving out the one bad item is enough to apply
  // the rest.
  cubit.toggle("i2");
  waitUntilDone(cubit.apply());
  EXPECT_EQ(cubit.state().status, ReviewStatus::applied);
  EXPECT_EQ(cubit.state().error, std::nullopt);
}

// Something other than a readable file where an item's scene should be:
// the review says what, in a sentence without the machine's paths.
TEST_F(ChangesetReviewTest, AFileInTheWayOfAnItemIsToldInASentence) {
  const std::string path = "text/" + b + ".md";
  struct Case {
    const char* name;
    std::function<void()> put;
    std::string reason;
  };
  const std::vector<Case> cases = {
      {"folder", [&] { project.folderByHand(path); }, "a folder is in the way, where its file must go"},
      {"link",
       [&] {
         // The folder from the previous case is still at this path and has to go before the link
         // can be made.
         project.removeByHand(path);
         // The target is relative to the text folder and so leads to the project's own
         // project.json. The link is refused although it points to an existing file inside the
         // project.
         std::filesystem::create_symlink("../project.json", project.root() / path);
       },
       "a path in it runs through a symbolic link, and Tavro never follows links inside a project folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.put();
    // Taken after the obstacle is in place, since the obstacle itself may change the listing.
    const auto files = project.files();
    ChangesetReviewCubit& cubit = open(changeset());
    waitUntilDone(cubit.apply());
    EXPECT_EQ(cubit.state().status, ReviewStatus::failed);
    EXPECT_EQ(cubit.state().error, "Could not apply \"Beta\": " + c.reason + ". Nothing was changed.");
    EXPECT_EQ(project.files(), files);
  }
}

TEST_F(ChangesetReviewTest, EveryOtherFailureEndsInAClearState) {
  // The status and canUndo vary separately: a set can be applied without being undoable here, and
  // the message then points to History.
  struct Case {
    const char* name;
    std::function<void()> arrange;
    ReviewStatus status;
    bool canUndo;
    std::string error;
    bool filesChanged;
  };
  const std::vector<Case> cases = {
      {"NoProjectOpen", [&] { project.closeProject(); }, ReviewStatus::failed, false,
       "Couldn\u2019t apply the changes: No project open. Nothing was changed.", false},
      {"EditorCannotSave", [&] { flushFails = true; }, ReviewStatus::failed, false,
       "Couldn\u2019t apply the changes: the document could not be saved. Nothing was changed.", false},
      {"RecordNotStored", [&] { project.failClock = true; }, ReviewStatus::applied, false,
       "The changes were applied, but they can only be undone from History (no time).", true},
      {"FollowUpFailed", [&] { project.failMarkChanged = true; }, ReviewStatus::applied, true,
       "The changes were applied, but something went wrong afterwards: the library is locked", true},
      {"RestoreAfterAFailedWriteFailed", [&] { project.backend().failContentWrite(2, true); }, ReviewStatus::applied,
       false,
       "The changes were applied, but they can only be undone from History (disk full writing text/" + a + ".md).",
       true},
  };
  // The cases share the fixture's project one after another, so each one
  // undoes what it did before the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every failure switch is reset before the next one is set, or a case would run into the
    // failure of the one before it. Reopening is needed because the first case closes the project.
    flushFails = false;
    project.failClock = false;
    project.failMarkChanged = false;
    project.backend().stopFailing();
    project.reopenProject();
    c.arrange();
    applyingTold.clear();
    // Each case's change set is one of its own: one recorded as applied is not applied again.
    Changeset set = changeset();
    set.id = c.name;
    ChangesetReviewCubit& cubit = open(std::move(set));
    waitUntilDone(cubit.apply());
    EXPECT_EQ(cubit.state().status, c.status);
    EXPECT_EQ(cubit.state().canUndo, c.canUndo);
    EXPECT_EQ(cubit.state().error, c.error);
    EXPECT_EQ(project.files() != before, c.filesChanged);
    // A review that ends without applying says so to whoever was told it began.
    const std::vector<bool> told =
        c.status == ReviewStatus::failed ? std::vector<bool>{true, false} : std::vector<bool>{true};
    EXPECT_EQ(applyingTold, told);
    if (c.filesChanged) {
      EXPECT_TRUE(cubit.state().applied);
      EXPECT_EQ(appliedSeen.size(), 1u);
      // Cleared only where something was applied. A failed case that reported an applied set would
      // leave an entry behind and break the count in the next case that applies.
      appliedSeen.clear();
      // Puts the saved texts back, so the next comparison with the starting files begins from
      // equality.
      for (const auto& [path, text] : before) project.editByHand(path, text);
    }
    // The review is gone before the next case tampers with the project, and open() and TearDown
    // then find nothing left to close.
    waitUntilDone(cubit.close());
    review.reset();
  }
}

}  // namespace
}  // namespace tavro::bloc
