// Closing the window of the running application, opening another document
// or another project, while its newest text is held nowhere but there: a
// save that failed, and a recovery journal whose disk is full with no
// reserve and no crash copy to take the text.
#include "../../data/full_disk.hpp"
#include "write_tab_fixture.hpp"

#include <tavro/data/project_repository.hpp>

#include <gtkmm/window.h>

#include <optional>

namespace tavro::app {
namespace {

struct CloseCase {
  const char* name;
  bool folderInTheFilesPlace;  // the save fails
  bool diskFull;               // and the journal cannot take the text
  data::JournalSafety safety;
  bool asks;
};

const CloseCase closeCases[] = {
    {"Saved", false, false, data::JournalSafety::journal, false},
    {"InTheJournal", true, false, data::JournalSafety::journal, false},
    {"OnlyInTheWindow", true, true, data::JournalSafety::none, true},
    // The file written, the journal refused: saved, though not journalled.
    {"SavedNotJournalled", false, true, data::JournalSafety::none, false},
    // The same, with a runtime folder for the crash copy.
    {"SavedInACrashCopy", false, true, data::JournalSafety::crashCopy, false},
};

// The database's disk, made full by the test; the journal's reserve cannot
// be made, and with no runtime folder there is no crash copy either.
class TextOnlyInTheWindow : public WriteTab {
 protected:
  void SetUp() override {
    WriteTab::SetUp();
    disk_.emplace(home());
    fs::create_directories(support() + "/journal-reserve");
  }
  void TearDown() override {
    WriteTab::TearDown();
    // Before the disk goes, the database on it closes.
    if (app_) services::testing::await(app_->state().services().database->close());
  }

  std::optional<data::testing::FullDisk> disk_;
};

class WriteClose : public TextOnlyInTheWindow, public ::testing::WithParamInterface<CloseCase> {};

constexpr const char* kQuestion = "app.textOnlyHere";

TEST_P(WriteClose, TheWindowClosesAtOnceUnlessItHoldsTheOnlyCopyOfTheText) {
  const CloseCase& c = GetParam();
  if (c.safety == data::JournalSafety::crashCopy) {
    const fs::path runtime = folder_ / "runtime";  // on another disk than the full one
    fs::create_directories(runtime);
    environment_["XDG_RUNTIME_DIR"] = runtime.string();
  }
  TavroApp& app = start();
  TavroAppState& state = app.state();
  auto& view = openNewProject(state);
  const auto files = documentFiles();
  ASSERT_EQ(files.size(), 1u);
  if (c.folderInTheFilesPlace) {
    fs::remove(files.front());
    fs::create_directories(files.front() / "blocker");
  }
  if (c.diskFull) disk_->fill();

  type(view, "Gulls over the harbour.");
  services::testing::await(state.editor().flushNow());
  const auto& editor = state.editor().state();
  ASSERT_EQ(editor.saveStatus, c.folderInTheFilesPlace ? bloc::SaveStatus::failed : bloc::SaveStatus::saved);
  ASSERT_EQ(editor.journalSafety, c.safety);
  if (c.safety == data::JournalSafety::none && c.folderInTheFilesPlace) {
    waitFor("write.saveFailed");
    EXPECT_NE(labelText("write.saveFailed.text").find("Your newest text is only in this window"), std::string::npos);
  } else if (c.safety != data::JournalSafety::journal) {
    waitFor("write.notJournalled");
    EXPECT_FALSE(shows("write.saveFailed")) << "a save that wrote the file said to have failed";
    EXPECT_EQ(labelText("write.notJournalled.text"),
              "Saved. The recovery journal could not be written, so until each save, a moment after you stop typing, " +
                  std::string(c.safety == data::JournalSafety::none
                                  ? "your newest words are only in this window."
                                  : "your newest words are kept in a recovery copy that survives a crash of Tavro "
                                    "but not a restart of the computer."));
  } else {
    EXPECT_FALSE(shows("write.notJournalled"));
  }

  if (!c.asks) {
    closeWindow();
    EXPECT_FALSE(shows(kQuestion)) << "nothing is lost, so nothing is asked";
    if (!c.folderInTheFilesPlace) {
      EXPECT_TRUE(savedOnDisk("Gulls over the harbour."));
    }
    return;
  }

  gtk_window_close(window_->gobj());
  waitFor(kQuestion);
  auto& question = dynamic_cast<Gtk::Window&>(*findInAnyWindow(kQuestion));
  EXPECT_EQ(question.get_title(), "Your newest text isn't saved");
  EXPECT_EQ(dynamic_cast<Gtk::Button*>(findInAnyWindow(std::string(kQuestion) + ".cancel"))->get_label(),
            "Keep Tavro open");
  EXPECT_EQ(dynamic_cast<Gtk::Button*>(findInAnyWindow(std::string(kQuestion) + ".close"))->get_label(),
            "Close and lose the words");
  EXPECT_TRUE(findInAnyWindow(std::string(kQuestion) + ".cancel")->is_focus()) << "keeping it open is the default";
  EXPECT_FALSE(windowGone_);
  EXPECT_TRUE(window_->get_visible());
  // A second close while the question is up asks nothing more.
  gtk_window_close(window_->gobj());
  platform::testing::runUntilIdle();
  EXPECT_TRUE(window_->get_visible());

  click(std::string(kQuestion) + ".cancel");
  ASSERT_TRUE(platform::testing::waitUntil([&] { return !shows(kQuestion); }, kLimit));
  // The answer reaches the window once the dialog's click is over.
  platform::testing::runUntilIdle();
  EXPECT_FALSE(windowGone_);
  EXPECT_TRUE(window_->get_visible());
  EXPECT_EQ(view.textView().get_buffer()->get_text(), "Gulls over the harbour.");
  EXPECT_TRUE(state.editor().textOnlyHere());

  gtk_window_close(window_->gobj());
  click(std::string(kQuestion) + ".close");
  ASSERT_TRUE(platform::testing::waitUntil([&] { return windowGone_; }, kLimit));
}

// Leaving the text for another document or project asks the same, in its
// own words; staying keeps the text and the project as they were.
struct LeaveCase {
  const char* name;
  bool forAnotherProject;
  const char* stay;
  const char* lose;
};

const LeaveCase leaveCases[] = {
    {"ForTheNextDocument", false, "Stay with this document", "Open it and lose the words"},
    {"ForAnotherProject", true, "Stay in this project", "Leave it and lose the words"},
};

class WriteLeave : public TextOnlyInTheWindow, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(WriteLeave, AsksBeforeTheOnlyCopyOfTheTextGoesAndStayingKeepsIt) {
  const LeaveCase& c = GetParam();
  TavroApp& app = start();
  TavroAppState& state = app.state();
  auto& view = openNewProject(state);
  const std::string first = *state.editor().state().docId;
  const std::string project = state.services().session->current()->id();
  // Made while the disk still has room.
  data::BinderRepository binder(*state.services().session);
  const std::string next = services::testing::await(
      binder.createDocument(state.services().session->current()->structure.parentOf(first), first, std::string("B")));
  const data::ProjectSummary other =
      services::testing::await(state.services().projects->create("Other Shore", format::ProjectType::novel));
  const fs::path scene = fs::path(state.shell().state().summary->path) /
                         *state.services().session->current()->structure.find(first)->file;
  ASSERT_TRUE(fs::exists(scene));
  fs::remove(scene);
  fs::create_directories(scene / "blocker");
  disk_->fill();
  type(view, "Gulls over the harbour.");
  services::testing::await(state.editor().flushNow());
  ASSERT_TRUE(state.editor().textOnlyHere());

  const auto leave = [&] {
    if (c.forAnotherProject) {
      platform::detach(state.shell().switchTo(other.id));
    } else {
      click("write.nextScene");
    }
    waitFor(kQuestion);
  };
  leave();
  EXPECT_EQ(dynamic_cast<Gtk::Button*>(findInAnyWindow(std::string(kQuestion) + ".cancel"))->get_label(), c.stay);
  EXPECT_EQ(dynamic_cast<Gtk::Button*>(findInAnyWindow(std::string(kQuestion) + ".leave"))->get_label(), c.lose);
  EXPECT_TRUE(findInAnyWindow(std::string(kQuestion) + ".cancel")->is_focus()) << "staying is the default";
  click(std::string(kQuestion) + ".cancel");
  ASSERT_TRUE(platform::testing::waitUntil([&] { return !shows(kQuestion); }, kLimit));
  platform::testing::runUntilIdle();
  EXPECT_TRUE(opened(state, first));
  EXPECT_EQ(state.services().session->current()->id(), project);
  EXPECT_EQ(state.shell().state().summary->id, project);
  EXPECT_EQ(view.textView().get_buffer()->get_text(), "Gulls over the harbour.");
  EXPECT_TRUE(state.editor().textOnlyHere());

  leave();
  click(std::string(kQuestion) + ".leave");
  if (c.forAnotherProject) {
    EXPECT_TRUE(platform::testing::waitUntil(
        [&] { return state.services().session->current() && state.services().session->current()->id() == other.id; },
        kLimit));
  } else {
    EXPECT_TRUE(platform::testing::waitUntil([&] { return opened(state, next); }, kLimit));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, WriteClose, ::testing::ValuesIn(closeCases),
                         [](const ::testing::TestParamInfo<CloseCase>& info) { return info.param.name; });
INSTANTIATE_TEST_SUITE_P(Cases, WriteLeave, ::testing::ValuesIn(leaveCases),
                         [](const ::testing::TestParamInfo<LeaveCase>& info) { return info.param.name; });

}  // namespace
}  // namespace tavro::app
