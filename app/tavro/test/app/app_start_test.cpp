#include "app_start_fixture.hpp"

#include <tavro/app/app_version.hpp>
#include <tavro/editor/smart_punctuation.hpp>
#include <tavro/ui/home_shell.hpp>
#include <tavro/ui/settings/about_screen.hpp>
#include <tavro_platform/sql/sql_database.hpp>
#include <tavro_platform/testing/repeated_text.hpp>
#include <tavro_platform/testing/small_disk.hpp>
#include <tavro_platform/text/paragraph_length.hpp>

#include "../ui/key_events.hpp"

#include <gtkmm/entry.h>

#include <nlohmann/json.hpp>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

namespace tavro::app {
namespace {

std::int64_t userVersion(const std::string& path) {
  platform::SqlDatabase database(path, [](platform::SqlSession&) {});
  auto rows = services::testing::await(database.query("PRAGMA user_version"));
  services::testing::await(database.close());
  return std::get<std::int64_t>(rows.at(0)["user_version"]);
}

std::vector<fs::path> projectFolders(const std::string& root) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(root)) {
    if (entry.path().extension() == ".tavro") found.push_back(entry.path());
  }
  return found;
}

TEST_F(AppStart, FirstStartLeadsThroughOnboardingToTheWriteTab) {
  TavroApp& app = start();
  EXPECT_EQ(app.state().router().location(), "/onboarding");
  waitFor("onboarding.promise");

  click("onboarding.newProject");
  waitFor("newProject.title");
  dynamic_cast<Gtk::Entry*>(findInAnyWindow("newProject.title"))->set_text("The Lighthouse");
  click("newProject.create");
  // Without dictation models the voice is off, so the writing steps are
  // skipped and the new project opens on the write tab.
  ASSERT_TRUE(platform::testing::waitUntil([&] { return app.state().router().location() == "/write"; }, kLimit));
  waitFor("shell.rail");
  ASSERT_TRUE(app.state().shell().state().summary.has_value());
  EXPECT_EQ(app.state().shell().state().summary->title, "The Lighthouse");
  EXPECT_TRUE(app.state().settings().state().onboardingDone);

  std::string root = home() + "/Tavro";
  auto preferences = nlohmann::json::parse(services::testing::readFile(support() + "/preferences.json"));
  EXPECT_EQ(preferences["projectsRoot"], root);
  EXPECT_EQ(preferences["onboardingDone"], true);
  EXPECT_EQ(userVersion(support() + "/tavro.sqlite"), 2);
  ASSERT_TRUE(fs::is_directory(root));
  EXPECT_EQ(projectFolders(root).size(), 1u);
}

// Restoring backups is not in this version: its button says so, and the
// onboarding stays where it is.
// A disk of its own, of 1 MB unless said otherwise, for the projects root
// or the whole home: a tmpfs mounted for the test, read-only or to be
// filled. Mounting needs root; elsewhere the test says so and is skipped.
class SmallDisk {
 public:
  SmallDisk(fs::path at, bool readOnly, const char* size = "size=1m") : at_(std::move(at)) {
    fs::create_directories(at_);
    if (::mount("tmpfs", at_.c_str(), "tmpfs", readOnly ? MS_RDONLY : 0, size) == 0) {
      mounted_ = true;
    } else {
      failure_ = std::strerror(errno);
    }
  }
  ~SmallDisk() {
    if (mounted_) ::umount2(at_.c_str(), MNT_DETACH);
  }
  bool mounted() const { return mounted_; }
  const std::string& failure() const { return failure_; }
  // Takes every free byte.
  void fill() const {
    std::ofstream filler(at_ / "filler", std::ios::binary);
    std::string block(4096, 'x');
    while (filler.write(block.data(), block.size())) {
    }
  }

 private:
  fs::path at_;
  bool mounted_ = false;
  std::string failure_;
};

// Every message the author is shown must be theirs to read: never a staged
// file's name, never the system's own prefix.
void expectAuthorsTerms(const std::string& message) {
  EXPECT_EQ(message.find("tavro-tmp"), std::string::npos) << message;
  EXPECT_EQ(message.find("filesystem error:"), std::string::npos) << message;
  EXPECT_EQ(message.find('/'), std::string::npos) << "a path: " << message;
}

// Asks for a new project called title from the onboarding, as the author
// does, and returns the sentence the failure shows.
std::string failToCreate(TavroApp& app, const std::string& title) {
  auto& messenger = app.state().messenger();
  click("onboarding.newProject");
  waitFor("newProject.title");
  dynamic_cast<Gtk::Entry*>(findInAnyWindow("newProject.title"))->set_text(title);
  click("newProject.create");
  EXPECT_TRUE(platform::testing::waitUntil([&] { return !messenger.showing().empty(); }, kLimit));
  return messenger.showing();
}

// After a failed creation the whole page is back, and asking again starts
// from the title.
void expectOnboardingBackWithTitle(TavroApp& app, const std::string& title) {
  EXPECT_EQ(app.state().router().location(), "/onboarding");
  for (const char* key :
       {"onboarding.promise", "onboarding.newProject", "onboarding.restore", "onboarding.scrivener"}) {
    EXPECT_TRUE(shows(key)) << key << "; showing: " << shownKeys();
  }
  EXPECT_TRUE(findInAnyWindow("onboarding.newProject")->is_sensitive());
  click("onboarding.newProject");
  waitFor("newProject.title");
  EXPECT_EQ(dynamic_cast<Gtk::Entry*>(findInAnyWindow("newProject.title"))->get_text(), title);
  ui::testing::sendKey(*ui::testing::windowHolding("newProject.title"), GDK_KEY_Escape);
  EXPECT_TRUE(platform::testing::waitUntil([] { return !ui::testing::windowHolding("newProject.title"); }, kLimit));
}

TEST_F(AppStart, CreatingInAProjectsRootThatCannotBeWrittenGivesTheOnboardingBackWithASentence) {
  fs::path root = folder_ / "read-only";
  // Root writes anywhere a permission allows nothing; a read-only disk
  // stops it too.
  std::optional<SmallDisk> disk;
  if (geteuid() == 0) {
    disk.emplace(root, true);
    if (!disk->mounted()) GTEST_SKIP() << "a read-only tmpfs cannot be mounted here: " << disk->failure();
  } else {
    fs::create_directories(root);
    fs::permissions(root, fs::perms::owner_read | fs::perms::owner_exec);
  }
  services::testing::writeFile(support() + "/preferences.json", nlohmann::json{{"projectsRoot", root}}.dump());
  TavroApp& app = start();
  waitFor("onboarding.promise");

  std::string message = failToCreate(app, "No Room");
  EXPECT_EQ(message, geteuid() == 0 ? "Couldn't create “No Room”: the disk can only be read, not written."
                                    : "Couldn't create “No Room”: Tavro isn't allowed to write to its folder.");
  expectAuthorsTerms(message);
  ui::testing::settleAt(*window_, 1100, 760);
  ui::testing::savePng(*window_, "create-fails-read-only-root");
  expectOnboardingBackWithTitle(app, "No Room");
  if (!disk) fs::permissions(root, fs::perms::owner_all);
}

TEST_F(AppStart, CreatingOnAFullDiskGivesTheOnboardingBackWithASentence) {
  fs::path root = folder_ / "full";
  SmallDisk disk(root, false);
  if (!disk.mounted()) GTEST_SKIP() << "a 1 MB tmpfs cannot be mounted here (it needs root): " << disk.failure();
  services::testing::writeFile(support() + "/preferences.json", nlohmann::json{{"projectsRoot", root}}.dump());
  TavroApp& app = start();
  waitFor("onboarding.promise");
  disk.fill();

  std::string message = failToCreate(app, "No Room");
  EXPECT_EQ(message, "Couldn't create “No Room”: the disk is full.");
  expectAuthorsTerms(message);
  ui::testing::settleAt(*window_, 1100, 760);
  ui::testing::savePng(*window_, "create-fails-full-disk");
  expectOnboardingBackWithTitle(app, "No Room");
}

// A start with 8 KB left on the disk: the library can be read but not
// written. The project that cannot be opened says why, and the library is
// not shown as empty.
TEST_F(AppStart, AStartOnAFullDiskSaysSoAndShowsNoEmptyLibrary) {
  SmallDisk disk(home(), false, "size=16m");
  if (!disk.mounted()) GTEST_SKIP() << "a tmpfs cannot be mounted here (it needs root): " << disk.failure();
  {
    services::ServiceOptions options;
    options.applicationId = kAppId;
    options.environment = services::testing::fakeEnvironment({{"HOME", home()}});
    auto services = services::testing::await(services::createServices(std::move(options)));
    services::testing::await(services->projects->create("My Novel", format::ProjectType::novel));
    // Last opened a minute ago: this start has a time of its own to record.
    services::testing::await(services->database->custom("UPDATE projects SET last_opened_at = last_opened_at - 60"));
    services::testing::await(services->preferences->setBool("onboardingDone", true));
    services::testing::await(services->database->close());
  }
  platform::testing::fillDisk(home(), 8 * 1024);

  TavroApp& app = start();
  waitFor("shell.problem.message");
  EXPECT_EQ(labelText("shell.problem.message"), "Couldn't open \"My Novel\": the disk is full.");
  app.state().router().go("/manage");
  waitFor("manage.noProject.title");
  EXPECT_EQ(labelText("manage.noProject.title"), "No project is open.");
  ui::testing::settleAt(*window_, 1100, 760);
  ui::testing::savePng(*window_, "start-on-a-full-disk");
  click("manage.openAnother");
  waitFor("project." + services::testing::await(app.state().services().projects->list()).at(0).id);
}

TEST_F(AppStart, WideWindowsShowTheRailNarrowOnesTheBottomBar) {
  TavroApp& app = start(1000, 700);
  enterShell(app.state());
  waitFor("shell.rail");
  EXPECT_FALSE(shows("shell.bottomBar"));
  ui::testing::savePng(*window_, "app-start-wide");

  ui::testing::settleAt(*window_, 600, 700);
  waitFor("shell.bottomBar");
  EXPECT_FALSE(shows("shell.rail"));
  ui::testing::savePng(*window_, "app-start-narrow");
}

TEST_F(AppStart, AChangeRightBeforeClosingTheWindowIsSaved) {
  TavroApp& app = start();
  ASSERT_NO_FATAL_FAILURE(typeIntoNewProject(app.state(), "Saved on close", u"Typed a moment before closing"));

  closeWindow();

  // The application is gone with its window; the file is what counts.
  EXPECT_TRUE(savedOnDisk("Typed a moment before closing"));
}

// A damaged database is set aside and the start goes on; one a later
// version of the program wrote is no damage, and is left for it.
TEST_F(AppStart, AFailureToStartIsReportedWithItsMessage) {
  std::filesystem::create_directories(support());
  {
    platform::SqlDatabase later(support() + "/tavro.sqlite", nullptr);
    services::testing::await(later.execute("PRAGMA user_version = 7"));
    services::testing::await(later.close());
  }
  StartOptions options;
  options.services.applicationId = kAppId;
  options.services.environment = services::testing::fakeEnvironment({{"HOME", home()}});
  options.onFailure = [this](const std::string& message) { failure_ = message; };
  auto starting = main(view_, std::move(options));
  EXPECT_EQ(platform::testing::waitUntilDone(starting, kLimit), nullptr);
  EXPECT_NE(failure_.find("tavro.sqlite"), std::string::npos) << failure_;
  EXPECT_NE(failure_.find("schema version 7"), std::string::npos) << failure_;
  EXPECT_EQ(TavroApp::of(view_), nullptr);
}

TEST_F(AppStart, PausingFlushesTheEditorBeforeTheAutomaticBackup) {
  TavroApp& app = start();
  auto& state = app.state();
  services::AppSettings settings = backUpInto(state);
  ASSERT_NO_FATAL_FAILURE(typeIntoNewProject(state, "Backed up", u"Before the backup"));
  auto& editor = state.editor();

  std::vector<std::string> backups;
  bloc::SaveStatus atBackup = bloc::SaveStatus::dirty;
  state.autoBackup = [&](std::string into) -> platform::Task<void> {
    backups.push_back(into);
    atBackup = editor.state().saveStatus;
    co_return;
  };
  services::testing::await(state.lifecycleChanged(AppLifecycle::paused));
  EXPECT_EQ(backups, std::vector<std::string>{folder_ / "backups"});
  EXPECT_EQ(atBackup, bloc::SaveStatus::saved);

  // Without a folder only the flush runs.
  settings.autoBackupFolder.reset();
  services::testing::await(state.settings().update(settings));
  services::testing::await(state.lifecycleChanged(AppLifecycle::paused));
  EXPECT_EQ(backups.size(), 1u);
}

// The real automatic backup: the saved text is in the day's archive and the
// shell shows the project backed up.
TEST_F(AppStart, PausingBacksUpTheChangedProjectIntoTheFolder) {
  TavroApp& app = start();
  auto& state = app.state();
  backUpInto(state);
  std::filesystem::create_directories(folder_ / "backups");
  ASSERT_NO_FATAL_FAILURE(typeIntoNewProject(state, "Backed up", u"Before the backup"));
  ASSERT_TRUE(platform::testing::waitUntil([&] { return state.editor().state().saveStatus != bloc::SaveStatus::saved; },
                                           kLimit));

  services::testing::await(state.lifecycleChanged(AppLifecycle::paused));
  std::vector<std::filesystem::path> archives;
  for (const auto& entry : std::filesystem::directory_iterator(folder_ / "backups")) archives.push_back(entry.path());
  ASSERT_EQ(archives.size(), 1u);
  EXPECT_TRUE(archives[0].filename().string().starts_with("Backed up "));
  EXPECT_EQ(
      std::system(("unzip -p '" + archives[0].string() + "' 'project/text/*' | grep -q 'Before the backup'").c_str()),
      0);
  EXPECT_TRUE(state.shell().state().summary->backedUp());
}

// A change of the window's state, as the window system reports it.
void reportWindowState(Gtk::Window& window, GdkWindowState changed, GdkWindowState now) {
  GdkEvent* event = gdk_event_new(GDK_WINDOW_STATE);
  event->window_state.window = GDK_WINDOW(g_object_ref(window.get_window()->gobj()));
  event->window_state.send_event = TRUE;
  event->window_state.changed_mask = changed;
  event->window_state.new_window_state = now;
  gdk_event_put(event);
  gdk_event_free(event);
}

// Minimising the window pauses the application: the editor saves, then the
// automatic backup runs. Other changes of the window's state, restoring it
// from the task bar included, pause nothing. (Xvfb has no window manager to
// minimise a window, so the test reports the change as one would.)
TEST_F(AppStart, MinimisingTheWindowPausesTheApplication) {
  TavroApp& app = start();
  auto& state = app.state();
  backUpInto(state);
  ASSERT_NO_FATAL_FAILURE(typeIntoNewProject(state, "Minimised", u"Typed before minimising"));
  int backups = 0;
  bloc::SaveStatus atBackup = bloc::SaveStatus::dirty;
  state.autoBackup = [&](std::string) -> platform::Task<void> {
    ++backups;
    atBackup = state.editor().state().saveStatus;
    co_return;
  };

  // Any pause these wrongly caused would run its backup before the one of
  // the minimising that follows them.
  reportWindowState(*window_, GDK_WINDOW_STATE_MAXIMIZED, GDK_WINDOW_STATE_MAXIMIZED);
  reportWindowState(*window_, GDK_WINDOW_STATE_ICONIFIED, GdkWindowState(0));
  reportWindowState(*window_, GDK_WINDOW_STATE_ICONIFIED, GDK_WINDOW_STATE_ICONIFIED);
  ASSERT_TRUE(platform::testing::waitUntil([&] { return backups > 0; }, kLimit));
  platform::testing::runUntilIdle();
  EXPECT_EQ(backups, 1);
  EXPECT_EQ(atBackup, bloc::SaveStatus::saved);
  EXPECT_TRUE(savedOnDisk("Typed before minimising"));
}

TEST_F(AppStart, TheVoiceEnginesScreenOpensOnceAndOnlyWithTheVoiceOn) {
  TavroApp& app = start();
  auto& state = app.state();
  enterShell(state);
  state.openVoiceModels();
  platform::testing::runUntilIdle();
  EXPECT_EQ(state.router().location(), "/write");

  services::AppSettings settings = state.settings().state();
  settings.voiceOn = true;
  services::testing::await(state.settings().update(settings));
  state.openVoiceModels();
  state.openVoiceModels();
  platform::testing::runUntilIdle();
  EXPECT_EQ(state.router().location(), "/settings/speech/engines");
  state.router().pop();
  platform::testing::runUntilIdle();
  EXPECT_EQ(state.router().location(), "/write");
}

TEST_F(AppStart, AboutShowsThePrivacyPromiseAndTheLicences) {
  TavroApp& app = start();
  enterShell(app.state());
  auto about = app.state().router().push("/about");
  waitFor("about.screen");
  // The version, as the Manage tab gives it after the name.
  auto* version = dynamic_cast<Gtk::Label*>(findInAnyWindow("about.version"));
  ASSERT_NE(version, nullptr);
  EXPECT_EQ(version->get_text().raw(), "Version " + AppVersion::current);
  EXPECT_FALSE(AppVersion::current.empty());
  ui::testing::settleAt(*window_, 1100, 760);
  ui::testing::savePng(*window_, "about-screen");
  click("about.licences");
  waitFor("licences.page");
  click("about.back");
  ASSERT_TRUE(platform::testing::waitUntil([&] { return about.isDone(); }, kLimit));
  EXPECT_EQ(app.state().router().location(), "/write");
  closeWindow();
  EXPECT_EQ(findInAnyWindow("licences.page"), nullptr) << "the licences outlive the window they were opened over";
}

TEST_F(AppStart, EachOpenedProjectOpensItsFirstDocumentOnce) {
  TavroApp& app = start();
  auto& state = app.state();
  auto& editor = state.editor();
  auto openedIn = [&](const std::string& projectId) {
    return platform::testing::waitUntil(
        [&] {
          return editor.state().status == bloc::EditorStatus::ready && state.services().session->current() &&
                 state.services().session->current()->id() == projectId;
        },
        kLimit);
  };
  auto first = services::testing::await(state.shell().createProject("First", format::ProjectType::novel));
  ASSERT_TRUE(first && openedIn(first->id));
  std::optional<std::string> firstDoc = editor.state().docId;
  ASSERT_TRUE(firstDoc.has_value());

  // A new row of the same project (its summary refreshed) does not reopen
  // the document: the editor keeps its revision.
  auto revision = editor.state().docRevision;
  services::testing::await(state.shell().refreshSummary());
  platform::testing::runUntilIdle();
  EXPECT_EQ(editor.state().docRevision, revision);

  auto second = services::testing::await(state.shell().createProject("Second", format::ProjectType::novel));
  ASSERT_TRUE(second && openedIn(second->id));
  ASSERT_TRUE(platform::testing::waitUntil([&] { return editor.state().docId != firstDoc; }, kLimit));
}

// The binder, plan, mind map and steps holders follow the project the shell
// opens, opening it counts a writing day, and closing the window closes them.
TEST_F(AppStart, TheProjectHoldersFollowTheOpenedProject) {
  TavroApp& app = start();
  TavroAppState& state = app.state();
  enterShell(state, "Harbour");
  const auto& binder = state.binder();
  ASSERT_TRUE(platform::testing::waitUntil(
      [&] { return binder.state().meta && binder.state().meta->title == "Harbour"; }, kLimit));
  EXPECT_TRUE(binder.state().expanded.count(binder.state().structure->draft().id));
  ASSERT_TRUE(platform::testing::waitUntil(
      [&] { return !state.planNotes().state().loading && !state.mindMap().state().loading; }, kLimit));
  EXPECT_FALSE(state.mindMap().state().root);
  services::testing::await(state.steps().load());
  EXPECT_EQ(state.steps().state().statuses.size(), 7u);
  ASSERT_TRUE(platform::testing::waitUntil([&] { return state.settings().state().writingDays == 1; }, kLimit));
  EXPECT_TRUE(state.settings().state().lastWritingDay);
  state.refreshBinder();
  closeWindow();
}

TEST_F(AppStart, SmartPunctuationFollowsItsSetting) {
  TavroApp& app = start();
  auto& settings = app.state().settings();
  EXPECT_TRUE(editor::smartPunctuationEnabled()());
  services::AppSettings changed = settings.state();
  changed.smartPunctuation = false;
  services::testing::await(settings.update(changed));
  EXPECT_FALSE(editor::smartPunctuationEnabled()());
}

}  // namespace
}  // namespace tavro::app

namespace tavro::app {
namespace {

// A project that cannot be opened says so where the project would be, and
// a document that cannot be opened in its place in Write under its own
// title, the project's bar left out; each says what the author can do, and
// each case is saved as a picture.
struct Unopenable {
  const char* name;
  bool document;  // the document is damaged, else the project
  std::function<void(const fs::path& project, const std::string& docFile)> damage;
  const char* reason;
};

class AppUnopenable : public AppStart, public ::testing::WithParamInterface<Unopenable> {};

TEST_P(AppUnopenable, theShellShowsWhyAndWhatCanBeDone) {
  const Unopenable& c = GetParam();
  TavroApp& app = start();
  auto& state = app.state();
  auto summary = services::testing::await(state.shell().createProject("Damaged", format::ProjectType::novel));
  ASSERT_TRUE(summary);
  state.router().go("/write");
  ASSERT_TRUE(
      platform::testing::waitUntil([&] { return state.editor().state().status == bloc::EditorStatus::ready; }, kLimit));
  const std::string docId = *state.editor().state().docId;
  const std::string docFile = *state.services().session->current()->structure.find(docId)->file;
  EXPECT_FALSE(shows("shell.problem"));
  c.damage(summary->path, docFile);
  if (c.document) {
    state.editor().add(bloc::EditorOpenRequested(docId));
  } else {
    services::testing::await(state.shell().openProject(*summary));
  }
  const std::string where = c.document ? "write.failed" : "shell.problem";
  waitFor(where + ".message");
  auto* message = dynamic_cast<Gtk::Label*>(findInAnyWindow(where + ".message"));
  ASSERT_NE(message, nullptr);
  EXPECT_NE(message->get_text().find(c.reason), std::string::npos) << message->get_text();
  EXPECT_TRUE(shows(where + ".advice"));
  EXPECT_TRUE(shows(c.document ? "write.failed.openContents" : "shell.problem.openAnother"));
  if (c.document) {
    EXPECT_FALSE(shows("shell.problem"));
    auto* title = dynamic_cast<Gtk::Label*>(findInAnyWindow("write.title"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->get_text(), state.services().session->current()->structure.find(docId)->title);
  }
  ui::testing::settleAt(*window_, 1100, 760);
  ui::testing::savePng(*window_, std::string("unopenable-") + c.name);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AppUnopenable,
    ::testing::Values(Unopenable{"projectFileNotJson", false,
                                 [](const fs::path& project, const std::string&) {
                                   services::testing::writeFile(project / "project.json", "this is not JSON");
                                 },
                                 "project.json"},
                      Unopenable{"projectFolderMissing", false,
                                 [](const fs::path& project, const std::string&) { fs::remove_all(project); },
                                 "its folder is missing"},
                      Unopenable{"documentNotUtf8", true,
                                 [](const fs::path& project, const std::string& docFile) {
                                   services::testing::writeFile(project / docFile, "Caf\xe9 \xff\n");
                                 },
                                 "is not valid UTF-8"},
                      Unopenable{"documentIsALink", true,
                                 [](const fs::path& project, const std::string& docFile) {
                                   const fs::path outside = project.parent_path().parent_path() / "outside.md";
                                   services::testing::writeFile(outside, "Elsewhere\n");
                                   fs::remove(project / docFile);
                                   fs::create_symlink(outside, project / docFile);
                                 },
                                 "is a symbolic link"},
                      Unopenable{"documentParagraphTooLong", true,
                                 [](const fs::path& project, const std::string& docFile) {
                                   services::testing::writeFile(
                                       project / docFile,
                                       std::string(platform::kMaxParagraphLength + 1, 'z') + " <!-- p:000001 -->\n");
                                 },
                                 "holds a paragraph of more than 40,000 characters, more than Tavro lays out as "
                                 "one paragraph."},
                      Unopenable{"documentCharacterTooLong", true,
                                 [](const fs::path& project, const std::string& docFile) {
                                   services::testing::writeFile(
                                       project / docFile, "She said a" + platform::testing::repeated("\u0301", 39'900) +
                                                              " and left. <!-- p:000001 -->\n");
                                 },
                                 "holds characters of more letters and marks than Tavro lays out in time: one of "
                                 "more than 1,000 (a letter with as many accents over it), or many of hundreds "
                                 "each."}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavro::app
