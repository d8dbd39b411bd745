/*
 * Drives an inspector cubit for one scene of a generated two-scene book and checks what its edits
 * leave in the binder, the notes and the snapshot list. Edits go in through the setters and reach
 * storage either through an explicit save or through a save that starts 800 ms after the last
 * edit. A fake clock stands in for real time, so a test has to move it and then let the queued
 * tasks run. Load comes before any edit and close comes last, and failures of timed saves collect
 * in a list that the fixture owns.
 */
#include "tavro/bloc/write/inspector_cubit.hpp"

#include "../../generated_project.hpp"

#include <tavro_format/errors.hpp>
#include <tavro_platform/testing/fake_clock.hpp>
#include <tavro_platform/text/utf16.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tavro::bloc {
namespace {

using namespace std::chrono_literals;
using tavro::testing::awaitTask;
using tavro::testing::eventually;

class InspectorTimingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    library.create("Book", format::ProjectType::novel);
    manuscript = tavro::testing::generateManuscript(*library.session, {.chapters = 1, .scenesPerChapter = 2});
    scene = manuscript.sceneIds[0];
    inspector =
        std::make_unique<InspectorCubit>(repository, *library.session, scene, clock, [this](std::exception_ptr e) {
          try {
            std::rethrow_exception(e);
          } catch (const format::StructureException& refused) {
            failures.push_back(refused.message());
          }
        });
    awaitTask(inspector->load());
  }
  void TearDown() override { awaitTask(inspector->close()); }
  // Moving the clock only makes timers due; the tasks they queue run in the second step. Both are
  // needed before a test can look at the result.
  void run(platform::Duration step) {
    clock.advance(step);
    platform::testing::runUntilIdle();
  }

  // Each note goes in at the front, so the result is the reverse of the order list() gives. A
  // snapshot without a note shows as "-", which keeps it in the count.
  std::vector<std::string> snapshotNotes() {
    std::vector<std::string> notes;
    for (const auto& m : awaitTask(library.folder().snapshots().list()))
      notes.insert(notes.begin(), m.note.value_or("-"));
    return notes;
  }
  // Dereferences the lookup unchecked, so the scene must still be in the binder. The test that
  // empties the trash therefore doesn't call it afterwards.
  const format::BinderNode& stored() { return *library.structure().find(scene); }

  // The order of these fields matters: the library takes the clock and the repository takes the
  // library's session. The inspector uses all three and is declared last, so it is destroyed
  // first.
  platform::testing::FakeClock clock;
  tavro::testing::GeneratedLibrary library{clock};
  tavro::testing::GeneratedManuscript manuscript;
  std::string scene;
  data::BinderRepository repository{*library.session};
  std::vector<std::string> failures;
  std::unique_ptr<InspectorCubit> inspector;
};

TEST_F(InspectorTimingTest, EditsHalfASecondApartSaveOnceWithOneInfoSnapshot) {
  inspector->setTitle("  New title ");
  run(500ms);
  inspector->setSynopsis("  What happens.  ");
  // The second edit starts the wait again: 500 + 799 = 1299 ms have passed since the title
  // changed, but only 799 ms since the synopsis did.
  run(799ms);
  EXPECT_TRUE(snapshotNotes().empty()) << "nothing before 800 ms after the last edit";
  EXPECT_TRUE(inspector->state().dirty);
  run(1ms);
  // The timer started this save and no task is at hand to await, so the test polls the dirty flag
  // instead.
  ASSERT_TRUE(eventually([&] { return !inspector->state().dirty; }));
  EXPECT_EQ(stored().title, "New title");
  EXPECT_EQ(stored().synopsis, "What happens.");
  EXPECT_EQ(inspector->state().title, "  New title ") << "the field keeps what was typed";
  EXPECT_THAT(snapshotNotes(), ::testing::ElementsAre("Info"));

  inspector->setLabel("l1");
  run(800ms);
  ASSERT_TRUE(eventually([&] { return !inspector->state().dirty; }));
  EXPECT_EQ(stored().label, "l1");
  EXPECT_THAT(snapshotNotes(), ::testing::ElementsAre("Info")) << "only the first save takes a snapshot";
  // The notes were not edited, so neither save created a notes file.
  EXPECT_FALSE(std::filesystem::exists(library.projectPath() + "/notes/" + scene + ".md"));
}

TEST_F(InspectorTimingTest, NotesKeepTheirSpacesAndLeaveOutBlankLines) {
  // Three lines go in and two paragraphs come out: the empty middle line is dropped, while the
  // spaces around "b" stay, unlike those around a title.
  inspector->setNotes("a\n\n  b ");
  awaitTask(inspector->save());
  const format::DocumentText notes = awaitTask(repository.readNotes(scene));
  ASSERT_EQ(notes.paragraphs().size(), 2u);
  EXPECT_EQ(notes.paragraphs()[0].plainText(), u"a");
  EXPECT_EQ(notes.paragraphs()[1].plainText(), u"  b ");
  EXPECT_THAT(snapshotNotes(), ::testing::ElementsAre("Info", "Notes"));
}

TEST_F(InspectorTimingTest, AnEditDuringASaveStaysDirtyAndIsWrittenNext) {
  inspector->setTitle("First");
  // The task is held rather than awaited, so the next edit falls between the start of the save and
  // its end. The save writes the title it started with, and finishing it must not clear the dirty
  // flag of the newer edit.
  platform::Task<void> saving = inspector->save();
  inspector->setTitle("Second");
  awaitTask(std::move(saving));
  EXPECT_EQ(stored().title, "First");
  EXPECT_TRUE(inspector->state().dirty);
  run(800ms);
  ASSERT_TRUE(eventually([&] { return !inspector->state().dirty; }));
  EXPECT_EQ(stored().title, "Second");
}

TEST_F(InspectorTimingTest, ABlankTitleKeepsTheStoredOneAndClearingRemovesTheLabel) {
  const std::string before = stored().title;
  // Spaces alone trim to nothing and leave the stored title as it was, whereas nullopt for the
  // label is a real value that clears it.
  inspector->setTitle("   ");
  inspector->setLabel(std::nullopt);
  inspector->setNarratedBy("outside");
  awaitTask(inspector->save());
  EXPECT_EQ(stored().title, before);
  EXPECT_EQ(stored().label, std::nullopt);
  EXPECT_EQ(stored().narratedBy, "outside");
}

// A save the timer started has nobody to tell but the owner's callback;
// the edits stay unsaved in the state.
TEST_F(InspectorTimingTest, AFailedTimerSaveGoesToTheCallbackAndStaysDirty) {
  // Trashing the scene and emptying the trash in one change removes the node under an inspector
  // that has already loaded it, so the coming save has nothing to update.
  awaitTask(
      library.session->mutateStructure([this](const format::Structure& s) { return s.trashNode(scene).emptyTrash(); },
                                       format::SnapshotReason::emptyTrash));
  inspector->setTitle("Lost node");
  run(800ms);
  ASSERT_TRUE(eventually([&] { return !failures.empty(); }));
  EXPECT_THAT(failures, ::testing::ElementsAre("No node " + scene));
  EXPECT_TRUE(inspector->state().dirty);
}

TEST_F(InspectorTimingTest, OpeningAndClosingWithoutEditsWritesNothing) {
  awaitTask(inspector->save());
  EXPECT_TRUE(snapshotNotes().empty());
  // An unknown id is a state, not an error: load completes, and a later edit and save take no
  // snapshot. TearDown closes only the fixture's inspector, so this one is closed by hand.
  InspectorCubit missing(repository, *library.session, "nosuchid", clock, nullptr);
  awaitTask(missing.load());
  EXPECT_TRUE(missing.state().missing);
  EXPECT_FALSE(missing.state().loading);
  missing.setTitle("x");
  awaitTask(missing.save());
  EXPECT_TRUE(snapshotNotes().empty());
  awaitTask(missing.close());
}

}  // namespace
}  // namespace tavro::bloc
