/*
 * Drives the running application through its project library: restoring backups, backing up,
 * setting a sheet's headings, and renaming, duplicating, deleting and bringing back projects. The
 * tests find widgets by key, click them and then wait on the application's state, a label or the
 * route, because the work behind a click ends later on the event loop. Results are checked on disk
 * as well as in state. Paths that a file dialog would give come from a FakeFileService, installed
 * in SetUp and told its answer before the click that asks for it.
 */
#include "app_start_fixture.hpp"

#include "../bloc/fake_file_service.hpp"
#include "../generated_project.hpp"
#include "../ui/key_events.hpp"

#include <tavro/data/backup_service.hpp>
#include <tavro_platform/sql/sql_database.hpp>

#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/menu.h>
#include <gtkmm/menuitem.h>
#include <gtkmm/textview.h>

#include <nlohmann/json.hpp>

#include <cstdlib>

namespace tavro::app {
namespace {

using bloc::testing::FakeFileService;

// A backup of a generated novel with three snapshots, made on another device.
std::string archiveOf(const std::string& title, const fs::path& folder) {
  // The project is built in a library of its own, so the application under test knows nothing of
  // it until the zip is restored.
  tavro::testing::GeneratedLibrary elsewhere;
  data::ProjectSummary project = elsewhere.create(title, format::ProjectType::novel);
  tavro::testing::generateManuscript(*elsewhere.session, {.chapters = 1, .scenesPerChapter = 2, .wordsPerScene = 50});
  tavro::testing::generateSnapshots(elsewhere.folder(), 3);
  data::BackupService backups(*elsewhere.projects);
  // The title becomes the file name: "Night Train" gives "Night Train.tavro.zip" in the folder.
  const std::string target = (folder / (title + ".tavro.zip")).string();
  // Awaited, so the zip is complete before its path is handed out.
  tavro::testing::awaitTask(backups.backupProject(project.id, target));
  return target;
}

std::string labelText(const std::string& key) {
  // A dynamic_cast of null is null, so a missing widget and one that isn't a label both read as
  // "". That lets a waitUntil on a label's text keep polling while the label doesn't exist yet.
  auto* label = dynamic_cast<Gtk::Label*>(findInAnyWindow(key));
  return label ? label->get_text().raw() : "";
}

bool visibleNow(const std::string& key) {
  Gtk::Widget* widget = findInAnyWindow(key);
  // A page hidden by its container can still count as visible, so the widget must be mapped too. A
  // missing widget gives false, which means that waiting for !visibleNow also ends when the widget
  // is gone.
  return widget && widget->is_visible() && widget->get_mapped();
}

// Where pictures of the screens go: TAVRO_PNG_DIR when set, else the build's folder.
void picture(Gtk::Window& window, const std::string& name) {
  if (const char* folder = std::getenv("TAVRO_PNG_DIR")) {
    fs::create_directories(folder);
    // Both branches settle the window at the same size, so a picture looks alike wherever it is
    // stored.
    ui::testing::settleAt(window, 1100, 760);
    auto path = ui::testing::savePng(window, name);
    fs::rename(path, fs::path(folder) / path.filename());
    return;
  }
  ui::testing::settleAt(window, 1100, 760);
  ui::testing::savePng(window, name);
}

// A sheet's or a dialog's window, for pictures of it.
void pictureOf(const std::string& key, const std::string& name) {
  // Without a window for the key there is no picture and no failure, so callers wait for the key
  // first.
  if (Gtk::Window* window = ui::testing::windowHolding(key)) {
    // Only lets the loop run dry and sets no size, unlike picture(), so the dialog is taken at the
    // size it has.
    platform::testing::runUntilIdle();
    auto path = ui::testing::savePng(*window, name);
    if (const char* folder = std::getenv("TAVRO_PNG_DIR")) {
      fs::create_directories(folder);
      fs::rename(path, fs::path(folder) / path.filename());
    }
  }
}

// AppStart with a file service that the test controls, and helpers for menus and prompts.
class LibraryFlow : public AppStart {
 protected:
  void SetUp() override {
    AppStart::SetUp();
    auto owned = std::make_unique<FakeFileService>();
    // The plain pointer is taken before the move, which leaves owned empty. files_ then owns the
    // service, and fake is valid only as long as that object lives.
    fake = owned.get();
    files_ = std::move(owned);
  }
  void markOnboarded() {
    // Has to be written before start() to count for that start. It doesn't choose the first page
    // of an empty library: decideStartLocation answers /onboarding there even when the flag is
    // stored.
    services::testing::writeFile(support() + "/preferences.json", nlohmann::json{{"onboardingDone", true}}.dump());
  }
  // The default argument is evaluated where the call stands, so a timeout names the line of the
  // waiting test and not this helper. ASSERT_TRUE needs a function that returns void and leaves
  // only this one; the test body runs on after a timeout.
  void waitUntil(const std::function<bool()>& condition, int line = __builtin_LINE()) {
    ASSERT_TRUE(platform::testing::waitUntil(condition, kLimit)) << "waiting at line " << line;
  }
  // Activates an entry through the menu that holds it. The key must belong to a menu item directly
  // inside a Gtk::Menu, since the casts aren't checked, and the wait comes first because the
  // lookup is dereferenced.
  void chooseMenuEntry(const std::string& key) {
    waitFor(key);
    auto& item = *static_cast<Gtk::MenuItem*>(findInAnyWindow(key));
    auto& menu = *static_cast<Gtk::Menu*>(item.get_parent());
    menu.select_item(item);
    menu.activate_item(item);
  }
  // The field may be a one-line entry or a text view; the cast that fits does the work and the
  // other gives null. Setting the text replaces whatever the prompt was filled with.
  void answerPrompt(const std::string& text) {
    waitFor("prompt.field");
    Gtk::Widget* field = findInAnyWindow("prompt.field");
    if (auto* entry = dynamic_cast<Gtk::Entry*>(field)) entry->set_text(text);
    if (auto* view = dynamic_cast<Gtk::TextView*>(field)) view->get_buffer()->set_text(text);
    click("prompt.ok");
  }

  FakeFileService* fake = nullptr;
};

TEST_F(LibraryFlow, RestoringABackupOnOnboardingOpensItInWrite) {
  // The answer is in place before the click on restore asks for a file.
  fake->pickedPath = archiveOf("Night Train", folder_.path());
  TavroApp& app = start();
  waitFor("onboarding.promise");
  click("onboarding.restore");
  // The restored project is open; the onboarding goes on with how the author writes.
  waitFor("onboarding.howYouWrite");
  // The project is already ready while the onboarding still shows its last questions; only
  // finishing them leads to /write.
  EXPECT_EQ(app.state().shell().state().status, bloc::ShellStatus::ready);
  click("onboarding.style.type");
  click("onboarding.continue");
  waitUntil([&] { return app.state().router().location() == "/write"; });
  const auto& shell = app.state().shell().state();
  ASSERT_TRUE(shell.project);
  EXPECT_EQ(shell.project->meta.title, "Night Train");
  // A project that came from a backup counts as backed up, so its summary already has a time.
  EXPECT_TRUE(shell.project->summary.lastBackupAt);
  // The folder is named after the title and lies in the library under the home folder.
  EXPECT_TRUE(fs::is_directory(home() + "/Tavro/Night Train.tavro"));
  // Opened with nothing to report as changed outside the application.
  EXPECT_TRUE(services::testing::await(app.state().services().session->folder().externalChanges()).empty());
}

TEST_F(LibraryFlow, RestoringOnTheNoProjectPanelOpensItInWriteAndAFailureSaysWhy) {
  markOnboarded();
  const std::string junk = (folder_.path() / "notes.zip").string();
  // The name looks like an archive but the content isn't one, so the restore fails on reading. The
  // message then names the file without its folder.
  services::testing::writeFile(junk, "not a zip");
  fake->pickedPath = junk;
  TavroApp& app = start();
  // An empty library starts on the onboarding, so the test goes to the panel itself.
  app.state().router().go("/manage");
  waitFor("manage.noProject");
  picture(*window_, "manage-no-project-light");
  click("manage.restoreBackup");
  waitUntil([&] { return app.state().messenger().showing() == "Couldn't read this backup: notes.zip"; });
  EXPECT_EQ(app.state().router().location(), "/manage");

  // The same button works again after the failure; only the picked file differs.
  fake->pickedPath = archiveOf("Night Train", folder_.path());
  click("manage.restoreBackup");
  waitUntil([&] { return app.state().router().location() == "/write"; });
  EXPECT_EQ(app.state().shell().state().project->meta.title, "Night Train");
}

TEST_F(LibraryFlow, TheBackupStripAndTheTabDotFollowEditsAndBackUps) {
  TavroApp& app = start();
  typeIntoNewProject(app.state(), "Lighthouse", u"The keeper climbed. ");
  // Writes the typed text now, without waiting for a later save to do it.
  services::testing::await(app.state().editor().flushNow());
  const std::string id = app.state().shell().state().project->id();
  // The library's record of the change can arrive after the flush, so it is read anew on each
  // poll.
  waitUntil([&] { return services::testing::await(app.state().services().projects->get(id))->lastChangeAt.has_value(); });
  app.state().router().go("/write");
  // The dot is looked for from the write page: the tab itself shows that there are changes without
  // a backup.
  waitUntil([] { return visibleNow("tab.manage.backupDot"); });
  app.state().router().go("/manage");
  waitFor("manage.backupState");
  waitUntil([] { return labelText("manage.backupState.text") == "Not backed up yet"; });
  picture(*window_, "manage-not-backed-up-light");

  const fs::path target = folder_.path() / "chosen" / "lighthouse.zip";
  fs::create_directories(target.parent_path());
  fake->savePath = target.string();
  click("manage.backUp");
  waitUntil([] { return labelText("manage.backupState.text") == "Backed up since your last change"; });
  waitUntil([] { return !visibleNow("tab.manage.backupDot"); });
  EXPECT_TRUE(fs::is_regular_file(target));
  EXPECT_EQ(app.state().messenger().showing(), "Backed up to " + target.string());
  picture(*window_, "manage-backed-up-light");
  // Awaited so that the next picture is taken with the dark theme stored.
  services::testing::await(app.state().settings().setTheme(ui::TavroThemeKind::dark));
  picture(*window_, "manage-backed-up-dark");

  click("manage.backup");
  waitFor("backup.library");
  pictureOf("backup.library", "backup-sheet-dark");
  ui::testing::sendKey(*ui::testing::windowHolding("backup.library"), GDK_KEY_Escape);
  // The window is looked up on each poll, because a pointer kept from before the Escape key could
  // outlive it.
  waitUntil([] { return !ui::testing::windowHolding("backup.library"); });
}

TEST_F(LibraryFlow, TheCharacterSheetKeepsItsTrimmedHeadings) {
  TavroApp& app = start();
  enterShell(app.state(), "Sheets");
  app.state().router().go("/manage");
  click("manage.sheet.character");
  // "Role:" loses its colon, the empty line is dropped and "  Goal " loses its spaces, which
  // leaves Role and Goal.
  answerPrompt("Role:\n\n  Goal ");
  const std::string folder = app.state().shell().state().project->summary.path;
  waitUntil([&] {
    auto meta = nlohmann::json::parse(services::testing::readFile(folder + "/project.json"));
    return meta["sheets"]["character"] == nlohmann::json::array({"Role", "Goal"});
  });
  // The row's accessible name lists the headings too, so a screen reader reads out what new
  // characters start with.
  waitUntil([] {
    auto* row = findInAnyWindow("manage.sheet.character");
    return row && row->get_accessible()->get_name() == "Character sheet, New characters start with: Role, Goal";
  });
}

TEST_F(LibraryFlow, TheProjectsScreenRenamesDuplicatesDeletesAndRestores) {
  TavroApp& app = start();
  enterShell(app.state(), "Older");
  // The project created last is the open one, so the renaming and deleting below act on the open
  // project.
  enterShell(app.state(), "Newer");
  auto& state = app.state();
  // A copy, since the shell's summary changes to another project once this one is deleted, while
  // its id is still needed for the keys.
  const data::ProjectSummary newer = *state.shell().state().summary;
  app.state().router().go("/manage");
  click("manage.switch");
  waitFor("project." + newer.id);
  picture(*window_, "projects-light");

  // Renaming the open project shows on Manage at once.
  click("project.menu." + newer.id);
  chooseMenuEntry("project.rename." + newer.id);
  answerPrompt("Night Train");
  waitUntil([&] { return state.shell().state().project->meta.title == "Night Train"; });
  // The new title has to reach three places: the project's own file, the library's record and the
  // label on Manage.
  auto meta = nlohmann::json::parse(services::testing::readFile(newer.path + "/project.json"));
  EXPECT_EQ(meta["title"], "Night Train");
  EXPECT_EQ(services::testing::await(state.services().projects->get(newer.id))->title, "Night Train");
  EXPECT_EQ(labelText("manage.projectTitle"), "Night Train");

  click("project.menu." + newer.id);
  chooseMenuEntry("project.duplicate." + newer.id);
  waitUntil([&] { return state.library().state().message == "Made \"Night Train (copy)\""; });

  // Deleting the open project asks first, then opens the next one.
  click("project.menu." + newer.id);
  chooseMenuEntry("project.delete." + newer.id);
  waitFor("project.delete.confirm");
  pictureOf("project.delete.confirm", "projects-delete-confirm-light");
  click("project.delete.confirm");
  waitUntil([&] { return state.library().state().message == "Moved to Recently deleted"; });
  // The message can show before the next project is open. The summary may be missing in between,
  // so it is tested before its id is read.
  waitUntil([&] {
    return state.shell().state().summary && state.shell().state().summary->id != newer.id &&
           state.shell().state().status == bloc::ShellStatus::ready;
  });
  waitFor("deleted." + newer.id);
  picture(*window_, "projects-recently-deleted-light");

  click("deleted.restore." + newer.id);
  waitUntil([&] { return state.library().state().message == "Project restored"; });
  // Restoring takes the project off the deleted list; it isn't left in both.
  EXPECT_TRUE(state.library().state().deleted.empty());
}

TEST_F(LibraryFlow, TheMenuKeyOpensAProjectsMenuAndTabReachesEveryRow) {
  TavroApp& app = start();
  enterShell(app.state(), "Keys");
  const std::string id = app.state().shell().state().summary->id;
  app.state().router().go("/manage");
  click("manage.switch");
  waitFor("project." + id);
  ui::testing::activate(*window_);
  Gtk::Widget* row = findInAnyWindow("project." + id);
  row->grab_focus();
  ui::testing::sendKey(*row, GDK_KEY_Menu);
  waitFor("project.rename." + id);
  auto& menu = *static_cast<Gtk::Menu*>(findInAnyWindow("project.rename." + id)->get_parent());
  // Closed before the focus moves, so that Tab acts on the window and not on an open menu.
  menu.popdown();

  // Tab from the row goes on to its menu button.
  g_signal_emit_by_name(window_->gobj(), "move-focus", GTK_DIR_TAB_FORWARD);
  platform::testing::runUntilIdle();
  EXPECT_EQ(platform::ui::keyOf(*window_->get_focus()), "project.menu." + id);
}

}  // namespace
}  // namespace tavro::app
