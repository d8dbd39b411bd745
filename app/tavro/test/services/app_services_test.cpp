#include "services_test_support.hpp"

#include "../data/full_disk.hpp"

#include <tavro/bloc/settings/settings_cubit.hpp>
#include <tavro/services/app_services.hpp>
#include <tavro_dictation/moonshine_model.hpp>

#include <tavro_platform/sql/sql_database.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include <sys/stat.h>

namespace tavro::services {
namespace {

using testing::await;
using testing::TempFolder;

// A user's machine: a home folder, optionally with a documents folder.
class FirstStart : public ::testing::Test {
 protected:
  std::string home() const { return folder_ / "home"; }
  std::string support() const { return home() + "/.local/share/org.example.Test"; }

  void setDocuments(const std::string& belowHome) {
    testing::writeFile(home() + "/.config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/" + belowHome + "\"\n");
  }

  std::unique_ptr<AppServices> start() {
    ServiceOptions options;
    options.applicationId = "org.example.Test";
    options.environment = testing::fakeEnvironment({{"HOME", home()}});
    return await(createServices(std::move(options)));
  }

  static void close(std::unique_ptr<AppServices>& services) {
    await(services->database->close());
    services.reset();
  }

  TempFolder folder_;
};

std::int64_t userVersion(const std::string& path) {
  platform::SqlDatabase database(path, [](platform::SqlSession&) {});
  auto rows = await(database.query("PRAGMA user_version"));
  await(database.close());
  return std::get<std::int64_t>(rows.at(0)["user_version"]);
}

TEST_F(FirstStart, PinsTheProjectsRootInTheDocumentsFolderAndMakesIt) {
  setDocuments("Documents");
  auto services = start();
  std::string root = home() + "/Documents/Tavro";
  EXPECT_EQ(services->projects->root(), root);
  EXPECT_TRUE(std::filesystem::is_directory(root));
  EXPECT_EQ(services->preferences->getString("projectsRoot"), root);
  EXPECT_EQ(services->supportFolder, support());
  close(services);
  EXPECT_EQ(userVersion(support() + "/tavro.sqlite"), 2);

  // The documents folder moves; the library stays where it was pinned,
  // and is made again when it went missing.
  setDocuments("Papers");
  std::filesystem::remove_all(root);
  auto again = start();
  EXPECT_EQ(again->projects->root(), root);
  EXPECT_TRUE(std::filesystem::is_directory(root));
  close(again);
}

unsigned modeOf(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return 0;
  return info.st_mode & 07777;
}

// The journal of unsaved text is in the database: no other user reads it,
// whatever the umask, on a first start and on one over older, open files.
TEST_F(FirstStart, KeepsTheSupportFolderAndTheDatabaseToTheAuthor) {
  const mode_t umaskBefore = ::umask(0);
  auto services = start();
  EXPECT_EQ(modeOf(support()), 0700u);
  EXPECT_EQ(modeOf(support() + "/tavro.sqlite"), 0600u);
  // The journal's reserve for a full disk, its room taken at the start.
  EXPECT_EQ(modeOf(support() + "/journal-reserve"), 0600u);
  EXPECT_EQ(std::filesystem::file_size(support() + "/journal-reserve"), std::uintmax_t{4} << 20);
  // A write leaves the database's journal behind while the statement runs;
  // whatever SQLite makes beside the database takes the database's mode.
  await(services->database->custom("CREATE TABLE probe (x INTEGER)"));
  close(services);
  EXPECT_EQ(modeOf(support() + "/tavro.sqlite"), 0600u);

  std::filesystem::permissions(support(), std::filesystem::perms(0755));
  std::filesystem::permissions(support() + "/tavro.sqlite", std::filesystem::perms(0644));
  for (const char* suffix : {"-journal", "-wal"}) {
    std::ofstream(support() + "/tavro.sqlite" + suffix).close();
    std::filesystem::permissions(support() + "/tavro.sqlite" + suffix, std::filesystem::perms(0666));
  }
  auto again = start();
  ::umask(umaskBefore);
  EXPECT_EQ(modeOf(support()), 0700u);
  for (const char* suffix : {"", "-journal", "-wal"}) {
    EXPECT_EQ(modeOf(support() + "/tavro.sqlite" + suffix), 0600u) << suffix;
  }
  EXPECT_EQ(userVersion(support() + "/tavro.sqlite"), 2);
  close(again);
}

// The first start after the database gained a column, on a full disk: the
// start goes on with the library as it was, saying why it is not brought
// up to date; the next start with room does it.
TEST_F(FirstStart, ADatabaseOfTheFirstVersionOnAFullDiskStartsAndSaysWhy) {
  auto made = start();
  close(made);
  const std::string database = support() + "/tavro.sqlite";
  {
    platform::SqlDatabase first(database, nullptr);
    await(first.execute("ALTER TABLE journal_entries DROP COLUMN typed_on"));
    await(first.execute("PRAGMA user_version = 1"));
    await(first.close());
  }
  data::testing::FullDisk disk{home()};
  disk.fill();
  auto full = start();
  ASSERT_TRUE(full->startNotice);
  EXPECT_EQ(*full->startNotice, "Tavro couldn't bring its database " + database +
                                    " up to date for this version: the disk is full. Nothing in it is lost: make "
                                    "room on the disk and start Tavro again, and it will.");
  close(full);
  EXPECT_EQ(userVersion(database), 1);

  disk.free();
  auto roomy = start();
  EXPECT_FALSE(roomy->startNotice);
  close(roomy);
  EXPECT_EQ(userVersion(database), 2);
}

TEST_F(FirstStart, WithoutADocumentsFolderTheRootIsInHome) {
  auto services = start();
  EXPECT_EQ(services->projects->root(), home() + "/Tavro");
  close(services);
}

TEST_F(FirstStart, WithoutModelsDictationFallsToThePlaceholder) {
  auto services = start();
  const auto& registry = *services->platform.dictationEngines;
  EXPECT_TRUE(registry.preferred.empty());
  EXPECT_EQ(registry.choose()->id(), "system");
  std::vector<std::string> ids;
  for (const auto& engine : registry.engines()) ids.push_back(engine->id());
  EXPECT_EQ(ids, (std::vector<std::string>{"system", "moonshine-small", "moonshine-tiny"}));
  EXPECT_FALSE(services->settings->load().voiceOn);
  close(services);
}

TEST_F(FirstStart, AnInstalledModelLeadsTheDictationOrder) {
  const auto& tiny = dictation::moonshineCatalogue().at(1);
  const std::string folder = support() + "/models/moonshine-tiny";
  std::filesystem::create_directories(folder);
  for (const auto& file : tiny.files) {
    std::ofstream(folder + "/" + file.name).close();
    std::filesystem::resize_file(folder + "/" + file.name, static_cast<std::uintmax_t>(file.size));
  }
  auto services = start();
  const auto& registry = *services->platform.dictationEngines;
  EXPECT_EQ(registry.preferred, std::vector<std::string>{"moonshine-tiny"});
  EXPECT_EQ(registry.choose()->id(), "moonshine-tiny");
  EXPECT_EQ(registry.choose()->label(), "Light · fastest · Moonshine Tiny · on device");
  EXPECT_TRUE(services->settings->load().voiceOn);
  close(services);
}

std::vector<std::string> listedIds(AppServices& services) {
  std::vector<std::string> ids;
  for (const data::ProjectSummary& project : await(services.projects->list())) ids.push_back(project.id);
  std::sort(ids.begin(), ids.end());
  return ids;
}

// The copies set aside of the database named stem ("tavro", "tavro-2").
std::vector<std::string> damagedCopies(const std::string& folder, const std::string& stem = "tavro") {
  std::vector<std::string> found;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().filename().string().starts_with(stem + ".damaged-")) found.push_back(entry.path().string());
  }
  return found;
}

void runStatements(const std::string& path, const std::vector<std::string>& statements) {
  platform::SqlDatabase database(path, nullptr);
  for (const std::string& statement : statements) await(database.execute(statement));
  await(database.close());
}

// A library database cut short, overwritten or emptied once kept the author
// from every project, or hid them all: now the start sets a damaged file
// aside, whole, makes a new one and lists the project folders again.
TEST_F(FirstStart, ALostLibraryIsFoundAgainFromTheProjectFolders) {
  struct Damage {
    const char* name;
    std::function<void(const std::string&)> apply;
    bool setAside;
  };
  const std::vector<Damage> damages{
      {"cut in half",
       [](const std::string& path) { std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2); }, true},
      {"random bytes",
       [](const std::string& path) {
         std::string noise(200'000, '\0');
         std::uint32_t state = 12345;
         for (char& byte : noise) byte = static_cast<char>((state = state * 1103515245u + 12345u) >> 24);
         testing::writeFile(path, noise);
       },
       true},
      {"every table dropped",
       [](const std::string& path) {
         runStatements(path, {"DROP TABLE projects", "DROP TABLE journal_entries", "DROP TABLE writing_days",
                              "DROP TABLE name_terms", "DROP TABLE changesets"});
       },
       true},
      {"projects of another shape",
       [](const std::string& path) {
         runStatements(path, {"DROP TABLE projects", "CREATE TABLE projects (id TEXT PRIMARY KEY, name TEXT)"});
       },
       true},
      {"a version below the first", [](const std::string& path) { runStatements(path, {"PRAGMA user_version = -5"}); },
       true},
      {"emptied", [](const std::string& path) { std::filesystem::resize_file(path, 0); }, false},
  };
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.name);
    std::filesystem::remove_all(home());
    auto first = start();
    const std::string root = first->projects->root();
    std::vector<std::string> made{await(first->projects->create("Harbour Lights", format::ProjectType::novel)).id,
                                  await(first->projects->create("Salt", format::ProjectType::screenplay)).id};
    std::sort(made.begin(), made.end());
    // Backed up once, and never changed since.
    await(first->projects->markBackedUp(made.front()));
    for (const data::ProjectSummary& fresh : await(first->projects->list())) EXPECT_TRUE(fresh.backedUp());
    // A project kept elsewhere, linked into the library: not the library's own.
    const std::string elsewhere = home() + "/Elsewhere.tavro";
    std::filesystem::rename(await(first->projects->create("Far Shore", format::ProjectType::novel)).path, elsewhere);
    EXPECT_FALSE(first->startNotice);
    close(first);
    std::filesystem::create_directory_symlink(elsewhere, root + "/X.tavro");
    // A folder that is no project is left alone and not counted.
    std::filesystem::create_directories(root + "/Broken.tavro");
    testing::writeFile(root + "/Broken.tavro/project.json", "{");
    const std::string database = support() + "/tavro.sqlite";
    damage.apply(database);
    const std::string damagedBytes = testing::readFile(database);

    auto again = start();
    EXPECT_EQ(listedIds(*again), made);
    // No backup of a project found again is known, whatever the lost
    // library said.
    for (const data::ProjectSummary& found : await(again->projects->list())) {
      EXPECT_FALSE(found.backedUp()) << found.title;
      EXPECT_FALSE(found.lastBackupAt) << found.title;
    }
    const std::vector<std::string> copies = damagedCopies(support());
    ASSERT_EQ(copies.size(), damage.setAside ? 1u : 0u);
    std::string expected;
    if (damage.setAside) {
      EXPECT_EQ(testing::readFile(copies.front()), damagedBytes) << "the damaged copy is kept as it was";
      EXPECT_TRUE(copies.front().ends_with(".sqlite")) << copies.front();
      expected = "Tavro's list of projects could not be read, so it was set aside as \"" + copies.front() +
                 "\" and a new one was made: 2 projects in \"" + root + "\" are listed again.";
    } else {
      expected = "Tavro's list of projects was empty: 2 projects in \"" + root + "\" are listed again.";
    }
    expected += " 1 folder could not be read and is not listed: Broken.tavro.";
    EXPECT_EQ(again->startNotice.value_or("none"), expected);
    EXPECT_EQ(modeOf(database), 0600u);
    close(again);

    // The mended library is the library from now on: nothing more to say.
    std::filesystem::remove_all(root + "/Broken.tavro");
    auto third = start();
    EXPECT_EQ(listedIds(*third), made);
    EXPECT_FALSE(third->startNotice) << *third->startNotice;
    close(third);
  }
}

// A folder or a link to a device where the library database belongs once
// ended the start: it is left as it is, named, and the library is kept
// beside it from then on.
TEST_F(FirstStart, WhatIsNoFileInTheDatabasesPlaceIsLeftAndTheLibraryKeptBesideIt) {
  struct Standing {
    const char* name;
    std::function<void(const std::string&)> place;
  };
  const std::vector<Standing> standings{
      {"a folder",
       [](const std::string& path) {
         std::filesystem::create_directory(path);
         testing::writeFile(path + "/kept.txt", "the author's");
       }},
      {"a link to a device", [](const std::string& path) { std::filesystem::create_symlink("/dev/zero", path); }},
  };
  for (const Standing& standing : standings) {
    SCOPED_TRACE(standing.name);
    std::filesystem::remove_all(home());
    auto first = start();
    const std::string root = first->projects->root();
    const std::string made = await(first->projects->create("Harbour Lights", format::ProjectType::novel)).id;
    close(first);
    const std::string database = support() + "/tavro.sqlite";
    std::filesystem::remove(database);
    standing.place(database);
    const auto before = std::filesystem::symlink_status(database).type();

    auto again = start();
    EXPECT_EQ(listedIds(*again), std::vector<std::string>{made});
    const std::string beside = support() + "/tavro-2.sqlite";
    EXPECT_EQ(again->database->path(), beside);
    EXPECT_EQ(again->startNotice.value_or("none"),
              "Something that is not a file stands where Tavro keeps its list of projects, \"" + database +
                  "\", so it was left as it is and the list is kept beside it, in \"" + beside + "\": 1 project in \"" +
                  root + "\" is listed again.");
    close(again);
    EXPECT_EQ(std::filesystem::symlink_status(database).type(), before);
    EXPECT_EQ(modeOf(beside), 0600u);

    auto third = start();
    EXPECT_EQ(listedIds(*third), std::vector<std::string>{made});
    EXPECT_FALSE(third->startNotice) << *third->startNotice;
    close(third);

    // The library beside it damaged in turn: set aside, and both said.
    testing::writeFile(beside, std::string(70'000, '\x17'));
    auto fourth = start();
    EXPECT_EQ(listedIds(*fourth), std::vector<std::string>{made});
    EXPECT_TRUE(damagedCopies(support()).empty());
    const std::vector<std::string> copies = damagedCopies(support(), "tavro-2");
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(fourth->startNotice.value_or("none"),
              "Something that is not a file stands where Tavro keeps its list of projects, \"" + database +
                  "\", so it was left as it is and the list is kept beside it, in \"" + beside +
                  "\". Tavro's list of projects could not be read, so it was set aside as \"" + copies.front() +
                  "\" and a new one was made: 1 project in \"" + root + "\" is listed again.");
    close(fourth);
  }
}

// The preferences as a link once ended the start, whatever it led to: one
// to a file is read through, one to a device is set aside and said.
TEST_F(FirstStart, LinkedPreferencesStartAndWhatIsSetAsideIsSaid) {
  auto first = start();
  const std::string root = first->projects->root();
  close(first);
  const std::string file = support() + "/preferences.json";
  const std::string kept = home() + "/dotfiles/preferences.json";
  testing::writeFile(kept, testing::readFile(file));
  std::filesystem::remove(file);
  std::filesystem::create_symlink(kept, file);
  auto linked = start();
  EXPECT_FALSE(linked->startNotice) << *linked->startNotice;
  EXPECT_EQ(linked->preferences->getString("projectsRoot"), root);
  close(linked);

  std::filesystem::remove(file);
  std::filesystem::create_symlink("/dev/zero", file);
  auto device = start();
  EXPECT_EQ(device->startNotice.value_or("none"),
            "Tavro's preferences \"" + file +
                "\" could not be read, as it is a link to something that is not a file, so they were set aside as \"" +
                file + ".unreadable\" and the defaults apply.");
  close(device);
}

TEST_F(FirstStart, AFirstDayHasNothingToSay) {
  auto services = start();
  EXPECT_FALSE(services->startNotice);
  EXPECT_TRUE(listedIds(*services).empty());
  close(services);
}

TEST_F(FirstStart, FailsWithAMessageWhenTheFoldersCannotBeMade) {
  // A file where the support folder should be.
  testing::writeFile(support(), "in the way");
  EXPECT_THROW(start(), StartupError);
  std::filesystem::remove(support());

  // A file where the projects root should be.
  testing::writeFile(home() + "/Tavro", "in the way");
  EXPECT_THROW(start(), StartupError);
}

TEST_F(FirstStart, SettingsCubitStoresOnboardingAndInputMode) {
  auto services = start();
  {
    bloc::SettingsCubit settings(*services->settings);
    EXPECT_FALSE(settings.state().onboardingDone);
    EXPECT_TRUE(settings.state().planTabVisible);
    EXPECT_TRUE(settings.state().smartPunctuation);
    await(settings.completeOnboarding());
    await(settings.setPreferredInputMode(data::InputMode::dictated));
    EXPECT_TRUE(settings.state().onboardingDone);
    platform::testing::runUntilDone(settings.close());
  }
  close(services);
  auto again = start();
  AppSettings stored = again->settings->load();
  EXPECT_TRUE(stored.onboardingDone);
  EXPECT_EQ(stored.preferredInputMode, data::InputMode::dictated);
  EXPECT_EQ(again->preferences->getString("preferredInputMode"), "dictated");
  close(again);
}

}  // namespace
}  // namespace tavro::services
