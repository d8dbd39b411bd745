// One opening of the inspector: the save after the sheet closed, the
// synopsis request that may follow it, and saves that fail.
#include "tavro/bloc/write/inspector_opening.hpp"

#include "../generated_project.hpp"
#include "recording_ai_requests.hpp"

#include <tavro_platform/testing/fake_clock.hpp>

#include <gtest/gtest.h>

namespace tavro::bloc {
namespace {

using namespace std::chrono_literals;
using tavro::testing::awaitTask;
using tavro::testing::eventually;

// What the opening told the author, with the function that tries the save again. Tests call retry
// long after finish has returned, so the opening must still be alive then.
struct Reported {
  std::string sentence;
  std::function<void()> retry;
};

class InspectorOpeningTest : public ::testing::Test {
 protected:
  void SetUp() override {
    library.create("Book", format::ProjectType::novel);
    // Two scenes in one chapter, so that both kinds of node exist and sceneIds[1] is valid.
    manuscript = tavro::testing::generateManuscript(*library.session, {.chapters = 1, .scenesPerChapter = 2});
  }

  // Opens the sheet on a node and waits until it is loaded, so a test can edit at once. A null ai
  // stands for a program with AI turned off.
  std::unique_ptr<InspectorOpening> open(const std::string& nodeId, AiRequestHolder* ai) {
    auto opening = std::make_unique<InspectorOpening>(
        repository, *library.session, nodeId, clock, ai,
        [this](std::string sentence, std::function<void()> retry) { reported.push_back({sentence, retry}); });
    awaitTask(opening->load());
    return opening;
  }

  // Looks the node up anew at each call, so it shows what was saved. The id must still be in the
  // structure, since the result of find is used without a check.
  const format::BinderNode& stored(const std::string& id) { return *library.structure().find(id); }
  std::string notesPath(const std::string& id) { return library.projectPath() + "/notes/" + id + ".md"; }

  // Declared before the library, which is built with it. The opening of each test uses the same
  // clock, so its timers move only when a test advances it.
  platform::testing::FakeClock clock;
  tavro::testing::GeneratedLibrary library{clock};
  tavro::testing::GeneratedManuscript manuscript;
  data::BinderRepository repository{*library.session};
  testing::RecordingAiRequests requests;
  std::vector<Reported> reported;
};

// The request is started after the save, so it reads the node as edited.
TEST_F(InspectorOpeningTest, SuggestAsksForASynopsisOfTheSavedNodeByItsKind) {
  struct Case {
    std::string node;
    const char* command;
    ai::ScopeKind scope;
  };
  for (const Case& c : {Case{manuscript.chapterIds[0], "summariseChapter", ai::ScopeKind::chapter},
                        Case{manuscript.sceneIds[1], "summariseScene", ai::ScopeKind::scene}}) {
    SCOPED_TRACE(c.command);
    // The cases share the fixture, so the request of the chapter must not be counted for the
    // scene.
    requests.started.clear();
    auto opening = open(c.node, &requests);
    // The spaces around the title are dropped by the save. The request below quotes “Low Tide”
    // without them, so it shows the title as saved.
    opening->cubit().setTitle("  Low Tide ");
    awaitTask(opening->finish(true));
    EXPECT_EQ(stored(c.node).title, "Low Tide");
    ASSERT_EQ(requests.started.size(), 1u);
    const AiStart& request = requests.started[0];
    EXPECT_EQ(request.text, ai::aiCommand(c.command).fill({{"title", "“Low Tide”"}}));
    EXPECT_EQ(request.docId, c.node);
    EXPECT_EQ(request.scope, c.scope);
    EXPECT_TRUE(request.send);
    ASSERT_TRUE(request.command.has_value());
    EXPECT_EQ(request.command->id, c.command);
    EXPECT_TRUE(opening->cubit().isClosed());
  }
}

TEST_F(InspectorOpeningTest, ClosingWithoutSuggestOrWithoutAiSavesAndAsksNothing) {
  const std::string scene = manuscript.sceneIds[0];
  auto escaped = open(scene, &requests);
  escaped->cubit().setSynopsis("The boat leaves.");
  awaitTask(escaped->finish(false));
  EXPECT_EQ(stored(scene).synopsis, "The boat leaves.");

  auto aiOff = open(scene, nullptr);
  aiOff->cubit().setSynopsis("The boat returns.");
  // Asks for a synopsis, yet without AI the call saves and ends there.
  awaitTask(aiOff->finish(true));
  EXPECT_EQ(stored(scene).synopsis, "The boat returns.");
  EXPECT_TRUE(requests.started.empty());
  EXPECT_TRUE(reported.empty());
}

// A node that is gone by the time the request starts is asked about by the
// title typed in the sheet.
TEST_F(InspectorOpeningTest, ANodeGoneAfterTheSaveIsAskedAboutByTheTypedTitle) {
  const std::string scene = manuscript.sceneIds[0];
  auto opening = open(scene, &requests);
  opening->cubit().setTitle(" Gone Scene ");
  // Saved while the node still exists, so finish has no edit left to write to a node that is gone.
  awaitTask(opening->cubit().save());
  // Trashing alone would keep the node in the structure, so the trash is emptied in the same
  // change.
  awaitTask(library.session->mutateStructure(
      [&](const format::Structure& s) { return s.trashNode(scene).emptyTrash(); }, format::SnapshotReason::emptyTrash));
  awaitTask(opening->finish(true));
  ASSERT_EQ(requests.started.size(), 1u);
  EXPECT_EQ(requests.started[0].text, ai::aiCommand("summariseScene").fill({{"title", "“Gone Scene”"}}));
}

// The edits outlive the sheet: the author is told, no synopsis is asked
// for, and Retry writes them once the way is clear.
TEST_F(InspectorOpeningTest, AFailedClosingSaveIsToldAndKeptForRetryAndAsksNothing) {
  const std::string scene = manuscript.sceneIds[0];
  auto opening = open(scene, &requests);
  opening->cubit().setTitle("Harbour");
  opening->cubit().setNotes("Check the tide tables.");
  // A folder with something in it stands where the notes file belongs, so the write of the notes
  // fails until the folder is removed.
  std::filesystem::create_directories(notesPath(scene) + "/blocker");
  awaitTask(opening->finish(true));
  ASSERT_EQ(reported.size(), 1u);
  // Finding the text at position 0 tests that the sentence starts with it. The reason that follows
  // is left open, but has to end in a full stop.
  EXPECT_EQ(reported[0].sentence.rfind("Couldn't save the changes to “Harbour”: ", 0), 0u) << reported[0].sentence;
  EXPECT_EQ(reported[0].sentence.back(), '.');
  EXPECT_TRUE(requests.started.empty());

  // Still blocked: told again, with a retry of its own.
  reported[0].retry();
  // The retry returns nothing to await, so its outcome is polled for.
  ASSERT_TRUE(eventually([&] { return reported.size() == 2; }));

  std::filesystem::remove_all(notesPath(scene));
  reported[1].retry();
  // The cubit stays open through both failures, as it holds the only copy of the edits, and closes
  // when the retry has written them.
  ASSERT_TRUE(eventually([&] { return opening->cubit().isClosed(); })) << "closed once saved";
  const format::DocumentText notes = awaitTask(repository.readNotes(scene));
  ASSERT_EQ(notes.paragraphs().size(), 1u);
  EXPECT_EQ(notes.paragraphs()[0].plainText(), u"Check the tide tables.");
  EXPECT_EQ(reported.size(), 2u);
  // The first finish asked for a synopsis, but the failed save dropped that wish and the later
  // success does not bring it back.
  EXPECT_TRUE(requests.started.empty());
}

TEST_F(InspectorOpeningTest, AFailedTimerSaveIsToldAndItsRetrySavesTheKeptEdits) {
  const std::string scene = manuscript.sceneIds[0];
  auto opening = open(scene, &requests);
  std::filesystem::create_directories(notesPath(scene) + "/blocker");
  opening->cubit().setNotes("Bring rope.");
  // Moves the clock far enough for the timed save to fall due, while the sheet is still open.
  clock.advance(800ms);
  ASSERT_TRUE(eventually([&] { return reported.size() == 1; }));
  EXPECT_EQ(reported[0].sentence.rfind("Couldn't save the changes to “" + stored(scene).title + "”: ", 0), 0u)
      << reported[0].sentence;
  // The edit still counts as unsaved after the failure, which is what lets the retry write it.
  EXPECT_TRUE(opening->cubit().state().dirty);

  std::filesystem::remove_all(notesPath(scene));
  reported[0].retry();
  // The clock is not moved again, so it is the retry that saves and not another timer.
  ASSERT_TRUE(eventually([&] { return !opening->cubit().state().dirty; }));
  EXPECT_TRUE(std::filesystem::is_regular_file(notesPath(scene)));
  awaitTask(opening->finish(false));
  // Nothing was left to save on closing, so no second failure is told.
  EXPECT_EQ(reported.size(), 1u);
}

}  // namespace
}  // namespace tavro::bloc
