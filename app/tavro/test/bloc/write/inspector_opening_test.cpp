// One opening of the inspector: the save after the sheet closed and saves
// that fail.
#include "tavro/bloc/write/inspector_opening.hpp"

#include "../../generated_project.hpp"

#include <tavro_platform/testing/fake_clock.hpp>

#include <gtest/gtest.h>

namespace tavro::bloc {
namespace {

using namespace std::chrono_literals;
using tavro::testing::awaitTask;
using tavro::testing::eventually;

// One call of the report callback: the sentence shown to the author and the action that tries the
// save again. Tests run the action themselves, at the moment they choose.
struct Reported {
  std::string sentence;
  std::function<void()> retry;
};

class InspectorOpeningTest : public ::testing::Test {
 protected:
  void SetUp() override {
    library.create("Book", format::ProjectType::novel);
    manuscript = tavro::testing::generateManuscript(*library.session, {.chapters = 1, .scenesPerChapter = 2});
  }

  // Loads before returning, so edits made by a test apply to a loaded node. The callback writes to
  // the fixture's list, so an opening must not outlive the fixture.
  std::unique_ptr<InspectorOpening> open(const std::string& nodeId) {
    auto opening = std::make_unique<InspectorOpening>(repository, *library.session, nodeId, clock,
                                                      [this](std::string sentence, std::function<void()> retry) {
                                                        reported.push_back({sentence, retry});
                                                      });
    awaitTask(opening->load());
    return opening;
  }

  const format::BinderNode& stored(const std::string& id) { return *library.structure().find(id); }
  // The path is used both to block a save, by putting a directory there, and to check that the
  // notes file was written.
  std::string notesPath(const std::string& id) { return library.projectPath() + "/notes/" + id + ".md"; }

  // The clock comes before the library that takes it, and the library before the repository that
  // uses its session.
  platform::testing::FakeClock clock;
  tavro::testing::GeneratedLibrary library{clock};
  tavro::testing::GeneratedManuscript manuscript;
  data::BinderRepository repository{*library.session};
  std::vector<Reported> reported;
};

TEST_F(InspectorOpeningTest, ClosingSavesTheEditsAndClosesTheStateHolder) {
  const std::string scene = manuscript.sceneIds[0];
  auto opening = open(scene);
  opening->cubit().setTitle("  Low Tide ");
  opening->cubit().setSynopsis("The boat leaves.");
  // The clock has not moved since the edits, so the save comes from finish itself and not from the
  // 800 ms timer.
  awaitTask(opening->finish());
  EXPECT_EQ(stored(scene).title, "Low Tide");
  EXPECT_EQ(stored(scene).synopsis, "The boat leaves.");
  EXPECT_TRUE(opening->cubit().isClosed());
  EXPECT_TRUE(reported.empty());
}

// The edits outlive the sheet: the author is told, and Retry writes them once the way is clear.
TEST_F(InspectorOpeningTest, AFailedClosingSaveIsToldAndKeptForRetry) {
  const std::string scene = manuscript.sceneIds[0];
  auto opening = open(scene);
  opening->cubit().setTitle("Harbour");
  opening->cubit().setNotes("Check the tide tables.");
  // A directory stands where the notes file belongs, which makes the write fail. Its child keeps
  // it from being empty, so a plain remove or a rename over it fails too.
  std::filesystem::create_directories(notesPath(scene) + "/blocker");
  awaitTask(opening->finish());
  ASSERT_EQ(reported.size(), 1u);
  // Searching with rfind from position 0 matches only at the start, so this is a prefix check. The
  // title is the edited one, and the reason after the colon is left open because it depends on the
  // file system.
  EXPECT_EQ(reported[0].sentence.rfind("Couldn't save the changes to “Harbour”: ", 0), 0u) << reported[0].sentence;
  EXPECT_EQ(reported[0].sentence.back(), '.');

  // Still blocked: told again, with a retry of its own.
  reported[0].retry();
  // Retry returns nothing to await, so the second report is polled for. It carries a new action,
  // and that one is used below.
  ASSERT_TRUE(eventually([&] { return reported.size() == 2; }));

  std::filesystem::remove_all(notesPath(scene));
  reported[1].retry();
  // The failed attempts left the cubit open with its edits; it closes only after a save that
  // succeeds.
  ASSERT_TRUE(eventually([&] { return opening->cubit().isClosed(); })) << "closed once saved";
  const format::DocumentText notes = awaitTask(repository.readNotes(scene));
  ASSERT_EQ(notes.paragraphs().size(), 1u);
  EXPECT_EQ(notes.paragraphs()[0].plainText(), u"Check the tide tables.");
  EXPECT_EQ(reported.size(), 2u);
}

TEST_F(InspectorOpeningTest, AFailedTimerSaveIsToldAndItsRetrySavesTheKeptEdits) {
  const std::string scene = manuscript.sceneIds[0];
  auto opening = open(scene);
  // Put in place after the opening has loaded, so only the write meets the obstacle.
  std::filesystem::create_directories(notesPath(scene) + "/blocker");
  opening->cubit().setNotes("Bring rope.");
  // Exactly the wait after an edit, which makes the save due. The poll below gives it time to run
  // and fail.
  clock.advance(800ms);
  ASSERT_TRUE(eventually([&] { return reported.size() == 1; }));
  // Only the notes changed, so the sentence names the scene by its stored title.
  EXPECT_EQ(reported[0].sentence.rfind("Couldn't save the changes to “" + stored(scene).title + "”: ", 0), 0u)
      << reported[0].sentence;
  EXPECT_TRUE(opening->cubit().state().dirty);

  std::filesystem::remove_all(notesPath(scene));
  // The opening is still in use here, so a successful retry clears the dirty flag and leaves
  // closing to finish.
  reported[0].retry();
  ASSERT_TRUE(eventually([&] { return !opening->cubit().state().dirty; }));
  // A regular file at this path shows that the notes were written where the directory had been.
  EXPECT_TRUE(std::filesystem::is_regular_file(notesPath(scene)));
  // Nothing is unsaved by now, so finishing adds no second report.
  awaitTask(opening->finish());
  EXPECT_EQ(reported.size(), 1u);
}

// A synopsis longer than the longest text Tavro keeps is not saved: the
// sentence says why and the binder keeps what it held. One of exactly
// 40,000 characters saves.
TEST_F(InspectorOpeningTest, ASynopsisLongerThanTavroKeepsIsRefusedWithItsReason) {
  const std::string scene = manuscript.sceneIds[0];
  const std::string title = stored(scene).title;
  const std::string before = stored(scene).synopsis;
  auto opening = open(scene);
  // 4 << 20 is 4,194,304 characters, far over the limit of 40,000.
  opening->cubit().setSynopsis(std::string(4 << 20, 's'));
  awaitTask(opening->finish());
  ASSERT_EQ(reported.size(), 1u);
  // The whole sentence is compared this time, because the reason is Tavro's own text and not one
  // from the file system.
  EXPECT_EQ(reported[0].sentence,
            "Couldn't save the changes to “" + title +
                "”: its synopsis is longer than 40,000 characters, more than Tavro keeps as one.");
  EXPECT_EQ(stored(scene).synopsis, before);

  // A new opening loads the stored synopsis again, so the refused text plays no part in the second
  // half.
  auto again = open(scene);
  // The limit itself is allowed: 40,000 characters save, and the report count stays at the one
  // from the first half.
  again->cubit().setSynopsis(std::string(40'000, 's'));
  awaitTask(again->finish());
  EXPECT_EQ(reported.size(), 1u);
  EXPECT_EQ(stored(scene).synopsis.size(), 40'000u);
}

}  // namespace
}  // namespace tavro::bloc
