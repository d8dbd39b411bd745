// The Scrivener import from the onboarding, through the application's real
// root state in a window under Xvfb: the sheets as the author sees them
// (a picture of each), clicked with xdotool, and what an import leaves in
// the projects root and the library.
#include "../../app/app_start_fixture.hpp"
#include "package_fixture.hpp"
#include "zip_maker.hpp"

#include "../../bloc/fake_file_service.hpp"
#include "../pointer_input.hpp"

#include <gtkmm/label.h>

#include <cstdio>

namespace tavro::app {
namespace {

using scriv::test::item;

// One document and two folders in the Draft.
std::string novelBinder() {
  // The reports below count this binder as 1 document (A) and 2 folders (F1 and F2); the Draft,
  // Research and Trash folders themselves are not counted.
  return scriv::test::binderXml(item("DraftFolder", "D", "Draft",
                                     "<Children>" + item("Text", "A", "Chapter") + item("Folder", "F1", "Part One") +
                                         item("Folder", "F2", "Part Two") + "</Children>") +
                                item("ResearchFolder", "R", "Research") + item("TrashFolder", "T", "Trash"));
}

// Only standard output is kept and the exit status is dropped, so a command that fails can look
// like one that printed nothing. Tests that compare two outputs should first make sure one of them
// holds something.
std::string outputOf(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  pclose(pipe);
  return out;
}

// Waits for the widget, then clicks it with the X pointer.
void clickOnceShown(const std::string& key) {
  // The pointer needs a place on the screen to go to, so the widget must be there before the
  // click.
  waitFor(key);
  ui::testing::clickWithPointer(key);
}

// A picture of the window that holds the keyed widget.
void pictureOnceShown(const std::string& key, const std::string& name) {
  waitFor(key);
  Gtk::Widget* widget = findInAnyWindow(key);
  ASSERT_NE(widget, nullptr) << key;
  Gtk::Widget& top = *widget->get_toplevel();
  // The window is laid out first so that the picture shows the parts at their final sizes.
  ui::testing::layOutNow(top);
  ui::testing::savePng(top, name);
}

// The text must match in full, and the label must be mapped, so one on a hidden page or in a
// hidden window does not count. It looks once and does not wait; callers first wait for the sheet
// that holds the text.
bool labelShows(const std::string& text) {
  for (Gtk::Window* window : Gtk::Window::list_toplevels()) {
    std::vector<Gtk::Label*> labels;
    ui::testing::collect(*window, labels);
    for (Gtk::Label* label : labels) {
      if (label->get_text() == text && label->get_mapped()) return true;
    }
  }
  return false;
}

// Runs the application with a fake file service, so that a test decides which folder or zip the
// pickers return, and reads the projects root and the database from outside the application to see
// what an import left there.
class ScrivenerImportApp : public AppStart {
 protected:
  void SetUp() override {
    AppStart::SetUp();
    auto files = std::make_unique<bloc::testing::FakeFileService>();
    // The plain pointer is taken before ownership moves to files_; the object stays where it is,
    // so tests can still change its answers, even after the application has started.
    chosen = files.get();
    files_ = std::move(files);
  }

  std::string projectsRoot() const { return home() + "/Tavro"; }
  // The -A option lists hidden entries too, so a leftover whose name starts with a dot would also
  // change the listing.
  std::string rootListing() const { return outputOf("ls -A '" + projectsRoot() + "'"); }
  // Ordered by id, so that two readings of an unchanged table give the same text and can be
  // compared as strings.
  std::string projectsTable() const {
    return outputOf("sqlite3 '" + support() + "/tavro.sqlite' 'SELECT id, title, path FROM projects ORDER BY id'");
  }

  bloc::testing::FakeFileService* chosen = nullptr;
};

// The lock file names the host Studio, which brings up the confirm sheet and appears in its
// warning. The import goes on only after Continue is clicked.
TEST_F(ScrivenerImportApp, AFolderWithAWarningIsConfirmedImportedAndReported) {
  scriv::test::PackageFolder package;
  package.write("Novel.scrivx", novelBinder())
      .write("Files/Data/A/content.rtf", "{\\rtf1 The first words.}")
      .write("Files/user.lock", "host=Studio\nproject_path=" + package.root().string() + "\n");
  chosen->scrivenerProject = package.root().string();
  TavroApp& app = start();
  ASSERT_EQ(app.state().router().location(), "/onboarding");

  pictureOnceShown("onboarding.scrivener", "scrivener-onboarding");
  clickOnceShown("onboarding.scrivener");
  pictureOnceShown("scriv.source", "scrivener-source");
  clickOnceShown("scriv.source.folder");
  pictureOnceShown("scriv.sheet.confirm", "scrivener-confirm-lock");
  EXPECT_TRUE(labelShows(
      "Scrivener may have this project open on Studio. Tavro only reads it, but if Scrivener is saving right now the "
      "copy could miss the latest changes. Close Scrivener first if you can."));
  clickOnceShown("scriv.continue");

  pictureOnceShown("scriv.report", "scrivener-report");
  EXPECT_TRUE(labelShows("1 document and 2 folders, in Contents as in Scrivener"));
  EXPECT_TRUE(labelShows("Imported “Novel”"));
  // The shell holds a summary once the imported project is open; the title comes from
  // Novel.scrivx.
  ASSERT_TRUE(app.state().shell().state().summary.has_value());
  EXPECT_EQ(app.state().shell().state().summary->title, "Novel");
  EXPECT_EQ(app.state().router().location(), "/onboarding");  // onboarding imports do not go to Write
  clickOnceShown("scriv.report.done");
  ASSERT_TRUE(platform::testing::waitUntil([] { return findInAnyWindow("scriv.report") == nullptr; }, kLimit));
  // Closing the report puts the holder back to its default state, so nothing of this import is
  // carried into the next.
  EXPECT_EQ(app.state().scrivenerImport().state(), bloc::ScrivImportState{});
}

// The package lies one folder down, beside entries that macOS adds. One of them, ._Novel.scrivx,
// also ends in .scrivx and must not be taken for the project. With no lock file, the source sheet
// leads straight to the report.
TEST_F(ScrivenerImportApp, AZipImportsWithoutQuestions) {
  const auto zip = scriv::test::ZipMaker()
                       .add("Backups/Novel.scriv/Novel.scrivx", novelBinder())
                       .add("Backups/Novel.scriv/Files/Data/A/content.rtf", "{\\rtf1 Zipped.}")
                       .add("__MACOSX/Backups/Novel.scriv/._Novel.scrivx", "fork")
                       .add("Backups/.DS_Store", "view")
                       .bytes();
  chosen->pickedFile = services::PickedFile{"Novel backup.zip", zip};
  TavroApp& app = start();
  clickOnceShown("onboarding.scrivener");
  clickOnceShown("scriv.source.zip");
  pictureOnceShown("scriv.report", "scrivener-report-zip");
  EXPECT_TRUE(labelShows("1 document and 2 folders, in Contents as in Scrivener"));
  ASSERT_TRUE(app.state().shell().state().summary.has_value());
  // The picked file is called "Novel backup.zip", so this title shows that the name comes from the
  // package and not from the zip.
  EXPECT_EQ(app.state().shell().state().summary->title, "Novel");
  click("scriv.report.done");
  ASSERT_TRUE(platform::testing::waitUntil([] { return findInAnyWindow("scriv.report") == nullptr; }, kLimit));
}

TEST_F(ScrivenerImportApp, AFolderWithoutAProjectIsBlocked) {
  scriv::test::PackageFolder package;
  package.write("Chapter one.txt", "not a Scrivener project");
  chosen->scrivenerProject = package.root().string();
  TavroApp& app = start();
  // Listed after the start, so that whatever the application makes in the root on starting is not
  // put down to the import.
  const std::string rootBefore = rootListing();
  clickOnceShown("onboarding.scrivener");
  clickOnceShown("scriv.source.folder");
  pictureOnceShown("scriv.sheet.blocked", "scrivener-blocked");
  EXPECT_TRUE(
      labelShows("This folder isn’t a Scrivener project: it has no .scrivx file inside. Choose the folder "
                 "whose name ends in .scriv."));
  clickOnceShown("scriv.close");
  ASSERT_TRUE(platform::testing::waitUntil([] { return findInAnyWindow("scriv.sheet") == nullptr; }, kLimit));
  EXPECT_EQ(rootListing(), rootBefore);
  EXPECT_FALSE(app.state().shell().state().summary.has_value());
}

TEST_F(ScrivenerImportApp, AFailedImportLeavesTheRootAndTheLibraryAsTheyWere) {
  // The comments entry is damaged: the check passes, the import fails part-way.
  const auto zip = scriv::test::ZipMaker()
                       .stored()
                       .add("Novel.scriv/Novel.scrivx", novelBinder())
                       .add("Novel.scriv/Files/Data/A/content.rtf", "{\\rtf1 Words}")
                       .add("Novel.scriv/Files/Data/A/content.comments", "<Comments>DAMAGEHERE</Comments>")
                       .bytes();
  // The entries are stored uncompressed, so the marker stands in the archive as plain bytes where
  // the damage can be placed.
  chosen->pickedFile = services::PickedFile{"Novel.zip", scriv::test::damagedAt(zip, "DAMAGEHERE")};
  start();
  {
    // A project already in the library, made beside the running application.
    data::AppDatabase database(support() + "/tavro.sqlite");
    data::ProjectRepository projects(database, projectsRoot(), platform::systemClock());
    services::testing::await(projects.create("Earlier", format::ProjectType::novel));
    // This second database is closed before the listing and the table are read, so both readings
    // include the earlier project.
    services::testing::await(database.close());
  }
  const std::string rootBefore = rootListing();
  const std::string tableBefore = projectsTable();
  // An empty table text would equal another empty one, so this makes sure the comparison after the
  // import has something to compare.
  ASSERT_NE(tableBefore.find("Earlier"), std::string::npos);

  clickOnceShown("onboarding.scrivener");
  clickOnceShown("scriv.source.zip");
  pictureOnceShown("scriv.sheet.failed", "scrivener-failed");
  EXPECT_TRUE(labelShows("Novel.zip isn’t a zip file Tavro can read."));
  // The import had begun when it failed, so a project folder or a table row made on the way must
  // have been taken back.
  EXPECT_EQ(rootListing(), rootBefore);
  EXPECT_EQ(projectsTable(), tableBefore);
  clickOnceShown("scriv.close");
  ASSERT_TRUE(platform::testing::waitUntil([] { return findInAnyWindow("scriv.sheet") == nullptr; }, kLimit));
}

// Enough items that an import is still running when a test looks.
std::string longBinder() {
  std::string scenes;
  // Ids count from 0 and titles from 1: the first item is S0, "Scene 1", and the last is S1499,
  // "Scene 1500".
  for (int i = 0; i < 1500; ++i) scenes += item("Text", "S" + std::to_string(i), "Scene " + std::to_string(i + 1));
  return scriv::test::binderXml(item("DraftFolder", "D", "Draft", "<Children>" + scenes + "</Children>") +
                                item("ResearchFolder", "R", "Research") + item("TrashFolder", "T", "Trash"));
}

TEST_F(ScrivenerImportApp, CancellingWhileImportingLeavesNoProject) {
  scriv::test::PackageFolder package;
  package.write("Novel.scrivx", longBinder());
  chosen->scrivenerProject = package.root().string();
  TavroApp& app = start();
  const std::string rootBefore = rootListing();
  const std::string tableBefore = projectsTable();
  clickOnceShown("onboarding.scrivener");
  click("scriv.source.folder");
  // The loop is not run until idle here: that would let the import run to its end.
  waitFor("scriv.sheet.importing");
  // Makes sure that the import is still running; if it had ended, the cancel would prove nothing.
  EXPECT_EQ(app.state().scrivenerImport().state().phase, bloc::ScrivImportPhase::importing);
  click("scriv.cancel");
  ASSERT_TRUE(platform::testing::waitUntil([] { return findInAnyWindow("scriv.sheet") == nullptr; }, kLimit));
  // Cancelling must clear the holder as well as the sheet, and the checks below look for leftovers
  // in the root, the table and the shell.
  EXPECT_EQ(app.state().scrivenerImport().state(), bloc::ScrivImportState{});
  EXPECT_EQ(rootListing(), rootBefore);
  EXPECT_EQ(projectsTable(), tableBefore);
  EXPECT_FALSE(app.state().shell().state().summary.has_value());
}

// Escape as the sheet's window gets it; the loop is left alone, so that an
// import goes on no further than it would have.
void pressEscapeOn(const std::string& key) {
  Gtk::Widget* widget = findInAnyWindow(key);
  ASSERT_NE(widget, nullptr) << key;
  Gtk::Widget* window = widget->get_toplevel();
  GdkEvent* event = gdk_event_new(GDK_KEY_PRESS);
  // gdk_event_free drops a reference to the event's window, so the event needs one of its own;
  // without it the window would lose a reference it still depends on.
  event->key.window = GDK_WINDOW(g_object_ref(window->get_window()->gobj()));
  event->key.keyval = GDK_KEY_Escape;
  // The event is delivered directly and handled before the call returns, with no turn of the main
  // loop. The sheet's window must already be realized.
  gtk_widget_event(GTK_WIDGET(window->gobj()), event);
  gdk_event_free(event);
}

// Escape closes the sheet where Cancel or Close would, and leaves a running
// import alone.
TEST_F(ScrivenerImportApp, EscapeClosesTheSheetOnlyWhileNothingRuns) {
  // This package is both locked and long: the lock stops it at the confirm sheet, and its 1500
  // items keep the import running long enough to press Escape during it.
  scriv::test::PackageFolder lockedLong;
  lockedLong.write("Novel.scrivx", longBinder())
      .write("Files/user.lock", "host=Studio\nproject_path=" + lockedLong.root().string() + "\n");
  scriv::test::PackageFolder notAProject;
  notAProject.write("Chapter one.txt", "not a Scrivener project");
  TavroApp& app = start();
  const std::string rootBefore = rootListing();
  const auto sheetGone = [] {
    return platform::testing::waitUntil([] { return findInAnyWindow("scriv.sheet") == nullptr; }, kLimit);
  };

  // Each pass goes through the onboarding again with its own folder, up to a sheet that waits for
  // the author: blocked for the first, confirm for the second.
  for (const auto& [folder, phaseKey] : {std::pair{notAProject.root().string(), "scriv.sheet.blocked"},
                                         std::pair{lockedLong.root().string(), "scriv.sheet.confirm"}}) {
    chosen->scrivenerProject = folder;
    click("onboarding.scrivener");
    click("scriv.source.folder");
    waitFor(phaseKey);
    pressEscapeOn(phaseKey);
    ASSERT_TRUE(sheetGone()) << phaseKey;
    // The state must be back at its default here, as the next pass starts a new import with the
    // same holder.
    EXPECT_EQ(app.state().scrivenerImport().state(), bloc::ScrivImportState{}) << phaseKey;
  }
  EXPECT_EQ(rootListing(), rootBefore);

  chosen->scrivenerProject = lockedLong.root().string();
  click("onboarding.scrivener");
  click("scriv.source.folder");
  waitFor("scriv.sheet.confirm");
  click("scriv.continue");
  // The loop is not run until idle here: that would let the import run to its end.
  waitFor("scriv.sheet.importing");
  pressEscapeOn("scriv.sheet.importing");
  // Escape has been handled by now, so a sheet still showing and a phase still at importing mean
  // that it was ignored.
  EXPECT_TRUE(shows("scriv.sheet.importing"));
  EXPECT_EQ(app.state().scrivenerImport().state().phase, bloc::ScrivImportPhase::importing);
  // Cancel does what Escape must not: it ends the running import, and the root is then as it was
  // before.
  click("scriv.cancel");
  ASSERT_TRUE(sheetGone());
  EXPECT_EQ(rootListing(), rootBefore);
}

}  // namespace
}  // namespace tavro::app
