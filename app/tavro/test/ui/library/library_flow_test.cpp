/*
 * Drives the whole application through its windows: a test starts it, finds widgets by string
 * keys, clicks them or sends keys, then checks application state, messages shown and files on
 * disk. The fixture puts a fake in place of the file service, so the answer a picker or save
 * dialog would give is set on the fake before the click that asks for it. The interface settles
 * asynchronously, so a step that depends on an earlier one polls for its result with a time limit
 * instead of reading it straight away. Pictures of screens and sheets are saved along the way, in
 * the light and the dark theme.
 */
#include "../../app/app_start_fixture.hpp"

#include "../../bloc/fake_file_service.hpp"
#include "../../generated_project.hpp"
#include "../key_events.hpp"

#include <tavro/data/backup_service.hpp>
#include <tavro/data/plan_repository.hpp>
#include <tavro/editor/ai_marks_repository.hpp>
#include <tavro/editor/session_access.hpp>
#include <tavro/ui/write/project_title_button.hpp>
#include <tavro_platform/sql/sql_database.hpp>

#include <gmock/gmock.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/menu.h>
#include <gtkmm/menuitem.h>
#include <gtkmm/switch.h>
#include <gtkmm/textview.h>

#include <nlohmann/json.hpp>

#include <cstdlib>

namespace tavro::app {
namespace {

using bloc::testing::FakeFileService;

// A backup of a generated novel with three snapshots, made on another device.
std::string archiveOf(const std::string& title, const fs::path& folder) {
  // This library is local to the function and apart from the application's own, so a test that
  // restores the archive gets a project its application did not create.
  tavro::testing::GeneratedLibrary elsewhere;
  data::ProjectSummary project = elsewhere.create(title, format::ProjectType::novel);
  tavro::testing::generateManuscript(*elsewhere.session, {.chapters = 1, .scenesPerChapter = 2, .wordsPerScene = 50});
  tavro::testing::generateSnapshots(elsewhere.folder(), 3);
  data::BackupService backups(*elsewhere.projects);
  // The title becomes part of the file name: "Night Train" gives "Night Train.tavro.zip" inside
  // the folder.
  const std::string target = (folder / (title + ".tavro.zip")).string();
  // Waited for here, so the returned path names a finished archive and a test can hand it straight
  // to the picker.
  tavro::testing::awaitTask(backups.backupProject(project.id, target));
  return target;
}

// Looks once, without waiting, so callers that expect a change poll it through waitUntil. An
// absent widget counts as not visible. Being mapped is asked as well because a widget can be
// marked visible, with all its parents, and still not be on screen, as on a page of a stack that
// is not the one shown.
bool visibleNow(const std::string& key) {
  Gtk::Widget* widget = findInAnyWindow(key);
  return widget && widget->is_visible() && widget->get_mapped();
}

// Where pictures of the screens go: TAVRO_PNG_DIR when set, else the build's folder.
void picture(Gtk::Window& window, const std::string& name) {
  // savePng picks its own place, so the file is moved afterwards under the same file name. A
  // rename replaces a picture left there by an earlier run, and it needs the folder to be on the
  // same file system as the place savePng wrote to.
  if (const char* folder = std::getenv("TAVRO_PNG_DIR")) {
    fs::create_directories(folder);
    // One fixed size for all main window pictures, so that those of different screens and runs can
    // be laid side by side.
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
  // With no window holding the key nothing is saved and the test does not fail, so tests check or
  // wait for the sheet themselves. Unlike picture, this leaves the window at its own size.
  if (Gtk::Window* window = ui::testing::windowHolding(key)) {
    platform::testing::runUntilIdle();
    auto path = ui::testing::savePng(*window, name);
    if (const char* folder = std::getenv("TAVRO_PNG_DIR")) {
      fs::create_directories(folder);
      fs::rename(path, fs::path(folder) / path.filename());
    }
  }
}

// Shared by the tests below: it hands the application a fake file service and adds the gestures
// they repeat, which are waiting for a condition, choosing a menu entry and answering a prompt.
class LibraryFlow : public AppStart {
 protected:
  // GoogleTest runs this before the test body, so the fake is in place before start() is called.
  void SetUp() override {
    AppStart::SetUp();
    auto owned = std::make_unique<FakeFileService>();
    // The plain pointer has to be taken before the move on the next line, which leaves owned
    // empty. It stays usable for as long as the service moved into files_ lives.
    fake = owned.get();
    files_ = std::move(owned);
  }
  // Writes the preference file directly, so it must be called before start() for the application
  // to find the onboarding already done.
  void markOnboarded() {
    services::testing::writeFile(support() + "/preferences.json", nlohmann::json{{"onboardingDone", true}}.dump());
  }
  // The default for line is evaluated where the call stands, so a timeout names the waiting step
  // in the test and not this helper. A failed ASSERT returns from this function alone: the test
  // body goes on to its next statement after a timeout.
  void waitUntil(const std::function<bool()>& condition, int line = __builtin_LINE()) {
    ASSERT_TRUE(platform::testing::waitUntil(condition, kLimit)) << "waiting at line " << line;
  }
  // The menu must already be open or about to open, usually by a click on its button, since this
  // waits for the entry to exist. The entry is run through the menu that holds it, selected first
  // and then activated. The casts are unchecked, so the key has to belong to a menu item sitting
  // directly in a Gtk::Menu.
  void chooseMenuEntry(const std::string& key) {
    waitFor(key);
    auto& item = *static_cast<Gtk::MenuItem*>(findInAnyWindow(key));
    auto& menu = *static_cast<Gtk::Menu*>(item.get_parent());
    menu.select_item(item);
    menu.activate_item(item);
  }
  // Serves both kinds of prompt: the field is either a one-line entry or a text view taking
  // several lines, and the cast that fits decides how the text is set. The text replaces what the
  // field held, so a rename does not append to the old title.
  void answerPrompt(const std::string& text) {
    waitFor("prompt.field");
    Gtk::Widget* field = findInAnyWindow("prompt.field");
    if (auto* entry = dynamic_cast<Gtk::Entry*>(field)) entry->set_text(text);
    if (auto* view = dynamic_cast<Gtk::TextView*>(field)) view->get_buffer()->set_text(text);
    click("prompt.ok");
  }

  // Null until SetUp has run, and not owned here: files_ receives the ownership.
  FakeFileService* fake = nullptr;
};

// Goes from a first start, with no project at all, through the restore offered on the onboarding
// to the editor. It checks both the shell's state and the folder the restore left on disk.
TEST_F(LibraryFlow, RestoringABackupOnOnboardingOpensItInWrite) {
  fake->pickedPath = archiveOf("Night Train", folder_.path());
  TavroApp& app = start();
  waitFor("onboarding.promise");
  click("onboarding.restore");
  // The restored project is open; the onboarding goes on with how the author writes.
  waitFor("onboarding.howYouWrite");
  // The shell is ready while the onboarding still has a question to ask, so restoring does not
  // wait for the onboarding to end.
  EXPECT_EQ(app.state().shell().state().status, bloc::ShellStatus::ready);
  click("onboarding.style.type");
  click("onboarding.continue");
  waitUntil([&] { return app.state().router().location() == "/write"; });
  const auto& shell = app.state().shell().state();
  // Asserted, not just expected, because the lines below dereference the project.
  ASSERT_TRUE(shell.project);
  EXPECT_EQ(shell.project->meta.title, "Night Train");
  // A project that came out of a backup counts as backed up, though this library has not made a
  // backup of it.
  EXPECT_TRUE(shell.project->summary.lastBackupAt);
  // The folder is named after the title kept in the backup, under Tavro in the home folder.
  EXPECT_TRUE(fs::is_directory(home() + "/Tavro/Night Train.tavro"));
  // Opened with nothing to report as changed outside the application.
  EXPECT_TRUE(services::testing::await(app.state().services().session->folder().externalChanges()).empty());
}

// Uses the same button twice, first with a file that is no archive and then with a real one, so it
// also shows that a failed restore leaves the panel able to try again.
TEST_F(LibraryFlow, RestoringOnTheNoProjectPanelOpensItInWriteAndAFailureSaysWhy) {
  // Without this the application would begin with the onboarding, and the panel for having no
  // project would not be the screen under test.
  markOnboarded();
  const std::string junk = (folder_.path() / "notes.zip").string();
  services::testing::writeFile(junk, "not a zip");
  fake->pickedPath = junk;
  TavroApp& app = start();
  app.state().router().go("/manage");
  waitFor("manage.noProject");
  picture(*window_, "manage-no-project-light");
  click("manage.restoreBackup");
  // The message gives the file's name alone, "notes.zip", and not the folder it was picked from.
  waitUntil([&] { return app.state().messenger().showing() == "Couldn't read this backup: notes.zip"; });
  EXPECT_EQ(app.state().router().location(), "/manage");

  // The fake's answer can be changed between clicks because the path is asked for at the time of
  // the click.
  fake->pickedPath = archiveOf("Night Train", folder_.path());
  click("manage.restoreBackup");
  waitUntil([&] { return app.state().router().location() == "/write"; });
  EXPECT_EQ(app.state().shell().state().project->meta.title, "Night Train");
}

// Follows one project from edited to backed up, and checks that the strip on Manage and the dot on
// its tab change together.
TEST_F(LibraryFlow, TheBackupStripAndTheTabDotFollowEditsAndBackUps) {
  TavroApp& app = start();
  typeIntoNewProject(app.state(), "Lighthouse", u"The keeper climbed. ");
  // Saves the typed words now instead of waiting for the editor to do it in its own time; the
  // recorded change waited for next comes from that save.
  services::testing::await(app.state().editor().flushNow());
  const std::string id = app.state().shell().state().project->id();
  // The time of the last change is read back from the project's stored record, and polled because
  // it may arrive after the flush has finished.
  waitUntil(
      [&] { return services::testing::await(app.state().services().projects->get(id))->lastChangeAt.has_value(); });
  app.state().router().go("/write");
  // Looked for from Write: the dot has to be seen on the tab while another screen is open.
  waitUntil([] { return visibleNow("tab.manage.backupDot"); });
  app.state().router().go("/manage");
  waitFor("manage.backupState");
  waitUntil([] { return labelText("manage.backupState.text") == "Not backed up yet"; });
  picture(*window_, "manage-not-backed-up-light");

  const fs::path target = folder_.path() / "chosen" / "lighthouse.zip";
  // The chosen file lies in a folder that does not exist yet, so it is made first, as a folder
  // picked in a real dialog would already be there.
  fs::create_directories(target.parent_path());
  fake->savePath = target.string();
  click("manage.backUp");
  waitUntil([] { return labelText("manage.backupState.text") == "Backed up since your last change"; });
  // The strip and the dot are waited for separately, since nothing here says which of them is
  // updated first.
  waitUntil([] { return !visibleNow("tab.manage.backupDot"); });
  EXPECT_TRUE(fs::is_regular_file(target));
  EXPECT_EQ(app.state().messenger().showing(), "Backed up to " + target.string());
  picture(*window_, "manage-backed-up-light");
  services::testing::await(app.state().settings().setTheme(ui::TavroThemeKind::dark));
  picture(*window_, "manage-backed-up-dark");

  click("manage.backup");
  waitFor("backup.library");
  pictureOf("backup.library", "backup-sheet-dark");
  // The key goes to the window that holds the sheet, not to the main window, and the wait below
  // confirms that it closed.
  ui::testing::sendKey(*ui::testing::windowHolding("backup.library"), GDK_KEY_Escape);
  waitUntil([] { return !ui::testing::windowHolding("backup.library"); });
}

// A change Manage shows alike (here a setting shown elsewhere, the theme)
// leaves its rows the same widgets, so that a click landing on one is not
// lost to the row being made anew; so does a new backup state, which the
// first save after a backup brings while the author may be clicking.
TEST_F(LibraryFlow, ManageKeepsItsRowsThroughAChangeThatShowsAlike) {
  TavroApp& app = start();
  typeIntoNewProject(app.state(), "Lighthouse", u"The keeper climbed. ");
  services::testing::await(app.state().editor().flushNow());
  app.state().router().go("/manage");
  waitUntil([] { return labelText("manage.backupState.text") == "Not backed up yet"; });
  // Lets pending rebuilds finish before the pointers are taken; a row made anew after that would
  // make the comparisons below fail for the wrong reason.
  platform::testing::runUntilIdle();
  // The addresses are kept as identities. Finding the same pointer under the key later means the
  // row is the same widget, where an equal label would not tell it from a new one.
  Gtk::Widget* const settings = findInAnyWindow("manage.settings");
  Gtk::Widget* const backUp = findInAnyWindow("manage.backUp");

  services::testing::await(app.state().settings().setTheme(ui::TavroThemeKind::dark));
  platform::testing::runUntilIdle();
  EXPECT_EQ(findInAnyWindow("manage.settings"), settings);

  // The backup state changes in its strip: a click on any row meanwhile,
  // the strip's own button included, lands on the row it aimed at.
  const fs::path target = folder_.path() / "lighthouse.zip";
  fake->savePath = target.string();
  click("manage.backUp");
  waitUntil([] { return labelText("manage.backupState.text") == "Backed up since your last change"; });
  platform::testing::runUntilIdle();
  EXPECT_EQ(findInAnyWindow("manage.settings"), settings);
  EXPECT_EQ(findInAnyWindow("manage.backUp"), backUp);
  // The strip shows its state by style class as well as by text, so the new class must have come
  // and the old one gone on a strip that was updated in place.
  EXPECT_TRUE(findInAnyWindow("manage.backupState")->get_style_context()->has_class("green"));
  EXPECT_FALSE(findInAnyWindow("manage.backupState")->get_style_context()->has_class("amber"));
}

// Shows how the typed headings are cleaned and that the clean form reaches both the project's file
// and the row's accessible name.
TEST_F(LibraryFlow, TheCharacterSheetKeepsItsTrimmedHeadings) {
  TavroApp& app = start();
  enterShell(app.state(), "Sheets");
  app.state().router().go("/manage");
  click("manage.sheet.character");
  // Three lines go in: "Role:" loses its colon, the empty line is dropped, and "  Goal " loses its
  // spaces, which leaves Role and Goal.
  answerPrompt("Role:\n\n  Goal ");
  const std::string folder = app.state().shell().state().project->summary.path;
  // The file is read and parsed afresh on each poll, because the save may finish after the prompt
  // has closed.
  waitUntil([&] {
    auto meta = nlohmann::json::parse(services::testing::readFile(folder + "/project.json"));
    return meta["sheets"]["character"] == nlohmann::json::array({"Role", "Goal"});
  });
  waitUntil([] {
    auto* row = findInAnyWindow("manage.sheet.character");
    // The row can be missing for a moment while Manage updates, so the poll tests the pointer
    // before asking for its name. The name holds the headings too, which lets a screen reader say
    // them.
    return row && row->get_accessible()->get_name() == "Character sheet, New characters start with: Role, Goal";
  });
}

// Takes one project, the open one, through its menu: renamed, duplicated, deleted and restored.
// The steps build on each other, so their order matters.
TEST_F(LibraryFlow, TheProjectsScreenRenamesDuplicatesDeletesAndRestores) {
  TavroApp& app = start();
  enterShell(app.state(), "Older");
  enterShell(app.state(), "Newer");
  auto& state = app.state();
  // A copy, because the shell's summary changes under the test: the rename alters the title, and
  // the deletion puts another project in its place. The id and path are needed after both. Newer
  // was entered last, so it is the open one.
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
  // Read at the path noted before the rename, which shows that a new title leaves the project's
  // folder where it was.
  auto meta = nlohmann::json::parse(services::testing::readFile(newer.path + "/project.json"));
  EXPECT_EQ(meta["title"], "Night Train");
  // The title is held in three places, namely the project's file, the stored list of projects and
  // the open shell, and a rename has to reach all of them.
  EXPECT_EQ(services::testing::await(state.services().projects->get(newer.id))->title, "Night Train");
  EXPECT_EQ(labelText("manage.projectTitle"), "Night Train");
  auto* shellTitle = dynamic_cast<ui::write::ProjectTitleButton*>(findInAnyWindow("shell.projectTitle"));
  ASSERT_NE(shellTitle, nullptr);
  platform::testing::runUntilIdle();
  // The capitals and the arrow belong to the drawn text; the accessible name checked next keeps
  // the title as it was written.
  EXPECT_EQ(shellTitle->shownText(), "NIGHT TRAIN ▾");
  EXPECT_TRUE(std::string(shellTitle->get_accessible()->get_name()).starts_with("Project: Night Train. Open "));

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
  // Waits for a state that takes several steps to reach: for a while there may be no summary, or
  // one whose project is still loading. Either remaining project, Older or the copy, would satisfy
  // it.
  waitUntil([&] {
    return state.shell().state().summary && state.shell().state().summary->id != newer.id &&
           state.shell().state().status == bloc::ShellStatus::ready;
  });
  // The deleted project stays listed under its old id, which is what the restore button below is
  // keyed by.
  waitFor("deleted." + newer.id);
  picture(*window_, "projects-recently-deleted-light");

  click("deleted.restore." + newer.id);
  waitUntil([&] { return state.library().state().message == "Project restored"; });
  // The restored project was the only one deleted, so the list must now be empty.
  EXPECT_TRUE(state.library().state().deleted.empty());
}

// Covers the two ways to reach a project's menu without a mouse: the Menu key on the row, and Tab
// from the row to its button.
TEST_F(LibraryFlow, TheMenuKeyOpensAProjectsMenuAndTabReachesEveryRow) {
  TavroApp& app = start();
  enterShell(app.state(), "Keys");
  const std::string id = app.state().shell().state().summary->id;
  app.state().router().go("/manage");
  click("manage.switch");
  waitFor("project." + id);
  // Key events and focus go to the active window, so the window is made active before the row
  // takes the focus.
  ui::testing::activate(*window_);
  Gtk::Widget* row = findInAnyWindow("project." + id);
  row->grab_focus();
  ui::testing::sendKey(*row, GDK_KEY_Menu);
  waitFor("project.rename." + id);
  // The menu has no key of its own here, so it is reached as the parent of one of its entries. It
  // is closed again before focus is moved in the main window.
  auto& menu = *static_cast<Gtk::Menu*>(findInAnyWindow("project.rename." + id)->get_parent());
  menu.popdown();

  // Tab from the row goes on to its menu button.
  g_signal_emit_by_name(window_->gobj(), "move-focus", GTK_DIR_TAB_FORWARD);
  platform::testing::runUntilIdle();
  EXPECT_EQ(platform::ui::keyOf(*window_->get_focus()), "project.menu." + id);
}

}  // namespace
}  // namespace tavro::app

namespace tavro::app {
namespace {

// Makes two snapshots of one scene behind the interface, then uses the history screen to compare,
// restore and undo, first for the project and then for a single document.
TEST_F(LibraryFlow, HistoryComparesRestoresAndUndoes) {
  TavroApp& app = start();
  enterShell(app.state(), "Snapshots");
  auto& session = *app.state().services().session;
  auto& folder = session.folder();
  const auto& draft = session.current()->structure.draft();
  // Goes down the first child at each level until a node has a file, so it finds the first scene
  // however deeply the draft is nested. It also stops at a node with no children, which the
  // assertion below then catches.
  const format::BinderNode* scene = &draft;
  while (!scene->file && !scene->children.empty()) scene = &scene->children.front();
  ASSERT_TRUE(scene->file);
  // Copied out, because scene points into a structure that a restore replaces.
  const std::string path = *scene->file;
  const std::string sceneId = scene->id;  // the structure is read again after a restore
  auto write = [&](const std::string& text) {
    // Written through the project folder and not typed in the editor, so the text is on disk when
    // the snapshot is taken on the following line.
    services::testing::await(folder.writeText(path, format::ProjectFolder::decodeText(path, text)));
  };
  write("The first words.");
  services::testing::await(folder.snapshots().create(format::SnapshotReason::manual, "First"));
  write("The second words.");
  services::testing::await(folder.snapshots().create(format::SnapshotReason::session));

  app.state().router().go("/manage");
  click("manage.snapshots");
  waitFor("history.entry.0");
  picture(*window_, "history-light");
  click("history.entry.0");
  waitFor("history.restore");
  pictureOf("history.restore", "history-compare-light");
  click("history.restore");
  waitUntil([&] { return app.state().messenger().showing() == "Restored"; });
  waitUntil([] { return !ui::testing::windowHolding("history.restore"); });
  // Undo at once: its snack bar lasts four seconds of real time.
  waitFor("history.snack.action");
  click("history.snack.action");
  waitUntil([&] { return app.state().messenger().showing() == "Restore undone"; });
  services::testing::await(app.state().settings().setTheme(ui::TavroThemeKind::dark));
  picture(*window_, "history-dark");

  // With a document's id the same screen shows that document's history, and its entries open a
  // sheet with a compare key.
  app.state().router().go("/history?doc=" + sceneId);
  waitFor("history.entry.0");
  picture(*window_, "history-document-dark");
  click("history.entry.0");
  waitFor("history.compare");
  pictureOf("history.compare", "history-document-compare-dark");
  ui::testing::sendKey(*ui::testing::windowHolding("history.compare"), GDK_KEY_Escape);
  waitUntil([] { return !ui::testing::windowHolding("history.compare"); });
}

// Besides taking pictures, this checks the rules of the new project sheet: when a project can be
// created and when the hint shows.
TEST_F(LibraryFlow, PicturesOfTheLibraryInTheDarkLook) {
  TavroApp& app = start();
  enterShell(app.state(), "Dark");
  services::testing::await(app.state().settings().setTheme(ui::TavroThemeKind::dark));
  app.state().router().go("/manage");
  waitFor("manage.projectCard");
  picture(*window_, "manage-dark");
  click("manage.switch");
  waitFor("projects.new");
  picture(*window_, "projects-dark");
  click("projects.new");
  waitFor("newProject.title");
  pictureOf("newProject.title", "new-project-sheet-dark");
  auto* create = findInAnyWindow("newProject.create");
  auto* hint = dynamic_cast<Gtk::Label*>(findInAnyWindow("newProject.hint"));
  ASSERT_NE(hint, nullptr);
  // The title starts empty, so creating is off and the hint says what is missing.
  EXPECT_FALSE(create->is_sensitive());
  EXPECT_TRUE(hint->get_visible());
  EXPECT_EQ(hint->get_text(), "Give your project a working title.");
  // Three spaces count as no title: the button and the hint stay as they were for an empty field.
  dynamic_cast<Gtk::Entry*>(findInAnyWindow("newProject.title"))->set_text("   ");
  EXPECT_FALSE(create->is_sensitive());
  EXPECT_TRUE(hint->get_visible());
  // The outer spaces are accepted while typing and cut on creation: "  Second Book " becomes
  // "Second Book", checked at the end.
  dynamic_cast<Gtk::Entry*>(findInAnyWindow("newProject.title"))->set_text("  Second Book ");
  EXPECT_FALSE(hint->get_visible());
  click("newProject.type.screenplay");
  click("newProject.create");
  waitUntil([&] { return app.state().router().location() == "/write"; });
  EXPECT_EQ(app.state().shell().state().project->meta.title, "Second Book");
  EXPECT_EQ(app.state().shell().state().project->meta.type, format::ProjectType::screenplay);
}

}  // namespace
}  // namespace tavro::app

namespace tavro::app {
namespace {

// The keys focus reaches going forward with Tab from the widget with key from, once round.
std::vector<std::string> tabWalk(Gtk::Window& window, const std::string& from, std::size_t steps) {
  // Gives the walk its starting point; this widget is not added to the result unless the focus
  // comes back round to it.
  findInAnyWindow(from)->grab_focus();
  std::vector<std::string> reached;
  for (std::size_t i = 0; i < steps; ++i) {
    g_signal_emit_by_name(window.gobj(), "move-focus", GTK_DIR_TAB_FORWARD);
    platform::testing::runUntilIdle();
    // A step that leaves the window without a focused widget adds nothing, so the result can be
    // shorter than steps. A widget reached twice is listed twice.
    if (Gtk::Widget* focus = window.get_focus()) reached.push_back(platform::ui::keyOf(*focus));
  }
  return reached;
}

TEST_F(LibraryFlow, TabReachesEveryRowOfManageAndEnterActs) {
  TavroApp& app = start();
  enterShell(app.state(), "Keyboard");
  app.state().router().go("/manage");
  waitFor("manage.projectCard");
  ui::testing::activate(*window_);
  // Twelve steps for the eight rows asked about, which leaves room for other widgets in between.
  // The check is that each row is reached, not in which order.
  const auto reached = tabWalk(*window_, "manage.switch", 12);
  for (const char* key : {"manage.backUp", "manage.snapshots", "manage.author", "manage.sheet.character",
                          "manage.sheet.place", "manage.settings", "manage.backup", "manage.about"}) {
    EXPECT_THAT(reached, ::testing::Contains(key));
  }
  // Enter on a focused row runs it: the backup sheet opens, Escape closes it.
  Gtk::Widget* row = findInAnyWindow("manage.backup");
  row->grab_focus();
  // What the window's binding for Enter does.
  g_signal_emit_by_name(window_->gobj(), "activate-focus");
  waitFor("backup.restore");
  ui::testing::sendKey(*ui::testing::windowHolding("backup.restore"), GDK_KEY_Escape);
  waitUntil([] { return !ui::testing::windowHolding("backup.restore"); });
}

}  // namespace
}  // namespace tavro::app

namespace tavro::app {
namespace {

// The manual terms of the names table, as the sqlite3 tool reads them.
std::string manualTerms(const std::string& database) {
  // Reads the database file from a separate process, so it sees what was really stored and not
  // what the application holds in memory. The terms come one to a line: "Mara Vell" alone gives
  // "Mara Vell\n", and an empty table gives an empty string.
  std::string output;
  FILE* pipe = ::popen(("sqlite3 '" + database + "' \"select term from name_terms order by term\"").c_str(), "r");
  if (!pipe) return "(no sqlite3)";
  char buffer[512];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
  ::pclose(pipe);
  return output;
}

// Checks where the names row stands on Manage, then adds and removes a name in its sheet, looking
// at the database after both.
TEST_F(LibraryFlow, TheNamesDictionaryAddsAndRemovesTheAuthorsNames) {
  TavroApp& app = start();
  enterShell(app.state(), "Names");
  // Pronunciations is expected on Manage with voice on, so this is set before the screen is
  // opened.
  services::testing::await(app.state().settings().setVoice(true));
  app.state().router().go("/manage");
  waitFor("manage.names");
  {
    // With voice on, Pronunciations comes right before the names, each with
    // the line that says what it holds.
    std::vector<std::string> keys;
    // The rows are children of one container and come in the order they are shown, so the list of
    // keys can be used to check which row precedes which. Children without a key are left out.
    for (Gtk::Widget* row : findInAnyWindow("manage.names")->get_parent()->get_children()) {
      if (!platform::ui::keyOf(*row).empty()) keys.push_back(platform::ui::keyOf(*row));
    }
    const auto names = std::find(keys.begin(), keys.end(), "manage.names");
    // Also guards the next line: stepping back from the first element would be undefined.
    ASSERT_NE(names, keys.begin());
    EXPECT_EQ(*std::prev(names), "manage.pronunciations");
    for (const auto& [key, subtitle] :
         {std::pair{"manage.pronunciations", "Words read aloud differently from how they are written"},
          std::pair{"manage.names", "Character and place names that dictation should know"}}) {
      std::vector<Gtk::Label*> lines;
      // Gathers the labels found inside the row, since the title and the subtitle are separate
      // ones, and it is enough that one of them has the expected text.
      ui::testing::collect(*findInAnyWindow(key), lines);
      std::vector<std::string> texts;
      for (Gtk::Label* line : lines) texts.push_back(line->get_text());
      EXPECT_THAT(texts, ::testing::Contains(subtitle)) << key;
    }
  }
  click("manage.names");
  click("names.add");
  answerPrompt("Mara Vell");
  waitFor("names.remove.Mara Vell");
  pictureOf("names.add", "names-sheet-light");
  // The remove button's appearance was waited for above, so the name should be stored by the time
  // the table is read.
  EXPECT_EQ(manualTerms(support() + "/tavro.sqlite"), "Mara Vell\n");
  click("names.remove.Mara Vell");
  waitUntil([] { return !findInAnyWindow("names.remove.Mara Vell"); });
  EXPECT_EQ(manualTerms(support() + "/tavro.sqlite"), "");
  ui::testing::sendKey(*ui::testing::windowHolding("names.add"), GDK_KEY_Escape);
  waitUntil([] { return !ui::testing::windowHolding("names.add"); });
}

}  // namespace
}  // namespace tavro::app

namespace tavro::app {
namespace {

// The switch goes through three states: on with the chooser cancelled, on with a folder chosen,
// and off again. The setting must hold a folder after the second alone.
TEST_F(LibraryFlow, TheAutomaticBackupSwitchAsksForAFolderAndStoresOnlyAChosenOne) {
  TavroApp& app = start();
  enterShell(app.state(), "Automatic");
  app.state().router().go("/manage");
  auto& settings = app.state().settings();
  // Opens the sheet anew each time and turns the switch to the opposite of what it shows, so its
  // effect depends on the setting stored so far. The sheet is expected to close by itself after
  // the switch is turned, whichever way it went.
  auto flip = [&] {
    click("manage.backup");
    waitFor("backup.auto");
    auto* toggle = dynamic_cast<Gtk::Switch*>(findInAnyWindow("backup.auto"));
    ASSERT_TRUE(toggle);
    toggle->set_active(!toggle->get_active());
    waitUntil([] { return !ui::testing::windowHolding("backup.auto"); });
    platform::testing::runUntilIdle();
  };
  flip();  // the chooser is cancelled
  // Nothing was stored, so the switch shows off again and the next flip turns it on instead of
  // off.
  EXPECT_FALSE(settings.state().autoBackupFolder);

  const std::string folder = (folder_.path() / "auto").string();
  // Until now the fake had no folder to give, which stands for a cancelled chooser.
  fake->folder = folder;
  flip();
  waitUntil([&] { return settings.state().autoBackupFolder == folder; });
  flip();
  // Turning the switch off forgets the folder, not just the wish to back up.
  waitUntil([&] { return !settings.state().autoBackupFolder; });
}

}  // namespace
}  // namespace tavro::app

namespace tavro::app {
namespace {

// Adds nothing to LibraryFlow; it gives the import and export tests a suite name of their own, by
// which they can be run alone.
class ImportExportFlow : public LibraryFlow {};

// Sends a file in and the project out through the same fake: the import takes its picked path and
// bytes, the export its save path.
TEST_F(ImportExportFlow, ManageImportsAFileIntoTheOpenProjectAndExportsIt) {
  TavroApp& app = start();
  typeIntoNewProject(app.state(), "Lighthouse", u"The keeper climbed. ");
  app.state().router().go("/manage");
  waitFor("manage.import");

  const fs::path source = folder_.path() / "Notes.md";
  services::testing::writeFile(source.string(), "# Tide\n\nHigh water at six.\n\n# Wind\n\nFrom the west.\n");
  fake->pickedPath = source.string();
  // The fake carries the content as well as the path, so both are given the same text and the
  // import gets it whichever one it reads.
  fake->pickedBytes = {};
  for (char c : std::string("# Tide\n\nHigh water at six.\n\n# Wind\n\nFrom the west.\n"))
    fake->pickedBytes.push_back(c);
  click("manage.import");
  waitFor("import.current");
  click("import.current");
  // The two top headings, Tide and Wind, make two documents, which is the count the message gives.
  waitUntil([&] { return app.state().messenger().showing() == "Imported 2 documents from Notes.md"; });
  const format::BinderNode draft = app.state().services().session->current()->structure.draft();
  ASSERT_FALSE(draft.children.empty());
  // The import goes to the end of the draft as one group, titled after the file without its
  // extension: "Notes.md" gives "Imported: Notes".
  EXPECT_EQ(draft.children.back().title, "Imported: Notes");
  const std::string first = draft.children.back().children.at(0).id;
  // The first imported document opens in the editor by itself, with no click in between.
  waitUntil([&] { return app.state().editor().state().docId == first; });

  app.state().router().go("/manage");
  waitFor("manage.export");
  fake->savePath = (folder_.path() / "Lighthouse.docx").string();
  click("manage.export");
  waitFor("export.save");
  click("export.save");
  waitUntil([] { return labelText("export.message") == "Saved Lighthouse.docx"; });
  // The exported bytes are handed to the fake service, so they are looked for there and not at the
  // save path.
  EXPECT_FALSE(fake->savedBytes.empty());
}

}  // namespace
}  // namespace tavro::app

namespace tavro::app {
namespace {

TEST_F(LibraryFlow, TheCreditsRowShowsWhileTheAiIsOnAndOpensTheCreditsSheet) {
  // Has to come before start(), so that the application finds these preferences when it begins.
  writePreferencesWithRelay({});
  TavroApp& app = start();
  typeIntoNewProject(app.state(), "Lighthouse", u"The keeper climbed. ");
  app.state().router().go("/manage");
  waitFor("manage.settings");
  EXPECT_FALSE(visibleNow("manage.credits")) << "the AI is off";

  services::testing::await(app.state().settings().setAiMode(services::AiMode::editing));
  // Manage is already open when the AI is turned on, so the row must appear without the screen
  // being opened again.
  waitUntil([] { return visibleNow("manage.credits"); });
  click("manage.credits");
  waitFor("credits.sheet");
  EXPECT_TRUE(visibleNow("credits.balance"));
}

}  // namespace
}  // namespace tavro::app

namespace tavro::app {
namespace {

// With the AI on, the project card picks the Plan note whose voice the AI
// matches and clears the AI marks; with voice on, the rows of every project
// open the cheat sheet. Each row does what it names and says so.
TEST_F(LibraryFlow, StyleReferenceClearAiMarksAndWhatYouCanSayDoWhatTheyName) {
  TavroApp& app = start();
  TavroAppState& state = app.state();
  typeIntoNewProject(state, "Lighthouse", u"The keeper climbed.");
  services::testing::await(state.editor().flushNow());
  state.router().go("/manage");
  waitFor("manage.settings");
  // All three rows are absent at first; the steps below turn on voice and then the AI, and use
  // each row once its feature is on.
  for (const char* key : {"manage.style", "manage.clearMarks", "manage.help"}) {
    EXPECT_FALSE(visibleNow(key)) << key << " with the AI and voice off";
  }

  services::testing::await(state.settings().setVoice(true));
  click("manage.help");
  waitFor("cheatSheet");
  ui::testing::sendKey(*ui::testing::windowHolding("cheatSheet"), GDK_KEY_Escape);
  waitUntil([] { return !ui::testing::windowHolding("cheatSheet"); });

  // No notes yet: the sheet leads to Plan.
  services::testing::await(state.settings().setAiMode(services::AiMode::editing));
  click("manage.style");
  waitFor("project.style.empty");
  click("project.style.openPlan");
  waitUntil([&] { return state.router().location() == "/plan"; });

  auto& plan = state.provider().read<data::PlanRepository>();
  const std::string voice = services::testing::await(plan.createNote("Voice"));
  const std::string other = services::testing::await(plan.createNote("Other"));
  // Returns the ids of the notes marked as style reference, read again at each call, so it shows
  // what is stored now. Returning a list makes it possible to see that a new choice has cleared
  // the old one.
  const auto flagged = [&] {
    std::vector<std::string> ids;
    for (const auto& note : services::testing::await(plan.notes())) {
      if (note.styleReference) ids.push_back(note.id);
    }
    return ids;
  };
  // Each message is waited for alone, not behind the one before.
  const auto choose = [&](const std::string& row) {
    // Without clearing, a message left from the previous choice could still be showing when the
    // next one is waited for.
    state.messenger().clear();
    state.router().go("/manage");
    click("manage.style");
    waitFor(row);
    // Runs the button's own signal instead of going through the click helper. The sheet must then
    // close on its own.
    static_cast<Gtk::Button*>(findInAnyWindow(row))->clicked();
    waitUntil([] { return !ui::testing::windowHolding("project.style.list"); });
  };
  choose("project.style." + voice);
  waitUntil([&] { return state.messenger().showing() == "Style reference: Voice."; });
  EXPECT_EQ(flagged(), std::vector<std::string>{voice});
  choose("project.style." + other);
  waitUntil([&] { return state.messenger().showing() == "Style reference: Other."; });
  EXPECT_EQ(flagged(), std::vector<std::string>{other}) << "only one note is the style reference";
  choose("project.style.none");
  waitUntil([&] { return state.messenger().showing() == "No style reference."; });
  EXPECT_TRUE(flagged().empty());

  // The open document's marks go; the text stays.
  const auto& editor = state.editor().state();
  // Copied, since the document's id is used again after the editor's state has changed.
  const std::string docId = *editor.docId;
  // Marks are kept by the paragraph's id in the document, not by the editor's node id, so the
  // first node is translated through the mapping.
  const std::string paragraph = editor.mapping->paragraphIdOfNode(editor.ops->document().nodeAt(0).id);
  editor::SessionAccess access(*state.services().session);
  editor::AiMarksRepository marks(access);
  // The second mark belongs to another document and is there to be left alone: clearing the open
  // document must not touch it.
  services::testing::await(marks.add({{docId, {paragraph}}, {"elsewhere", {"p0000009"}}}));
  // The marks were added through a repository of the test's own, so the editor is told to read
  // them again before one can be expected in its state.
  state.editor().add(bloc::EditorAiMarksReloaded());
  waitUntil([&] { return state.editor().state().aiMarks.size() == 1; });
  state.messenger().clear();
  click("manage.clearMarks");
  waitFor("project.clearMarks.doc");
  EXPECT_TRUE(visibleNow("project.clearMarks.project"));
  click("project.clearMarks.doc");
  waitUntil([&] { return state.messenger().showing() == "AI marks cleared here."; });
  // The message and the editor's state are waited for apart; the stored marks are checked after
  // both.
  waitUntil([&] { return state.editor().state().aiMarks.empty(); });
  EXPECT_TRUE(services::testing::await(marks.marksFor(docId)).empty());
  EXPECT_EQ(services::testing::await(marks.marksFor("elsewhere")), std::set<std::string>{"p0000009"});
  EXPECT_EQ(state.editor().state().ops->flatten().text, u"The keeper climbed.");
}

// Two projects holding one file name with different text, as a duplicate
// and a backup restored beside its original do: each switch shows the text
// read from the open project's file, and what is typed is journalled and
// saved there alone, with a save of the other under way at the switch too.
TEST_F(LibraryFlow, ProjectsHoldingOneFileNameEachKeepTheirOwnTextThroughSwitches) {
  TavroApp& app = start();
  auto& state = app.state();
  typeIntoNewProject(state, "My Novel", u"Novel words. ");
  services::testing::await(state.editor().flushNow());
  const data::ProjectSummary novel = *state.shell().state().summary;
  const std::string scene = *state.editor().state().docId;
  // The path inside the project's folder, the same in both projects once the first is duplicated.
  // It is copied, as the session's structure changes with each switch.
  const std::string file = *state.services().session->current()->structure.find(scene)->file;
  const data::ProjectSummary other = services::testing::await(state.services().projects->duplicate(novel.id));
  // Gives the copy different text while it is not open, so the words on screen tell which
  // project's file was read.
  services::testing::writeFile(other.path + "/" + file, "Other first.\n\nOther second.\n");

  const auto shown = [&] {
    const auto& editor = state.editor().state();
    // Gives an empty string until the editor is ready, so a poll during a switch fails quietly and
    // does not reach into a missing document.
    return editor.status == bloc::EditorStatus::ready && editor.ops ? platform::toUtf8(editor.ops->flatten().text) : "";
  };
  const auto typeAtCaret = [&](const std::u16string& text) {
    auto& ops = *state.editor().state().ops;
    // Inserted at the caret as an edit request, so the editor treats it as a change by the author.
    // Waiting for the dirty status afterwards makes sure the following flush has something to
    // save.
    ops.editor().execute(std::make_shared<editor_kit::InsertTextRequest>(ops.caret(), text));
    waitUntil([&] { return state.editor().state().saveStatus == bloc::SaveStatus::dirty; });
  };

  services::testing::await(state.shell().switchTo(other.id));
  const auto holds = [](const std::string& text, std::initializer_list<const char*> words, const char* never) {
    // True when all the words are present and the forbidden one is not. With {"Novel words."} and
    // "Other", the text "BackInNovel Novel words." passes, while any trace of "WrittenInOther"
    // fails it.
    return std::all_of(words.begin(), words.end(), [&](const char* w) { return text.find(w) != std::string::npos; }) &&
           text.find(never) == std::string::npos;
  };
  waitUntil([&] { return holds(shown(), {"Other first.", "Other second."}, "Novel"); });
  typeAtCaret(u"WrittenInOther ");
  services::testing::await(state.editor().flushNow());

  // Back, while the last words typed in Other are being saved.
  typeAtCaret(u"InFlight ");
  // Both tasks are created before either is awaited, so the switch is asked for without first
  // waiting for the save to end. Awaiting the save before the switch would lose the overlap this
  // step is about.
  platform::Task<void> saving = state.editor().flushNow();
  platform::Task<void> switching = state.shell().switchTo(novel.id);
  services::testing::await(std::move(saving));
  services::testing::await(std::move(switching));
  // The novel's own words must be back and nothing of the other project left, which rules out the
  // editor still showing the text from before the switch.
  waitUntil([&] { return holds(shown(), {"Novel words."}, "Other"); });
  typeAtCaret(u"BackInNovel ");
  services::testing::await(state.editor().flushNow());

  const std::string novelText = services::testing::readFile(novel.path + "/" + file);
  const std::string otherText = services::testing::readFile(other.path + "/" + file);
  EXPECT_TRUE(holds(novelText, {"Novel words.", "BackInNovel"}, "Other")) << novelText;
  // "InFlight" names neither project, so the check for "Other" above would miss it if the late
  // save landed in the wrong file. It gets a check of its own, and must be found in the other
  // project's file below.
  EXPECT_EQ(novelText.find("InFlight"), std::string::npos) << novelText;
  EXPECT_TRUE(holds(otherText, {"Other first.", "Other second.", "WrittenInOther", "InFlight"}, "Novel")) << otherText;
  // Each journal entry is tested against the project it is filed under: one for the novel must not
  // contain "Other", and one for the other project must not contain "Novel". Typed words such as
  // "WrittenInOther" carry the project's mark for this purpose.
  for (const data::JournalEntry& entry :
       services::testing::await(state.services().database->journalEntries().select())) {
    EXPECT_THAT(entry.content, ::testing::Not(::testing::HasSubstr(entry.projectId == novel.id ? "Other" : "Novel")))
        << entry.projectId;
  }
}

}  // namespace
}  // namespace tavro::app
