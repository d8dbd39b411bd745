/*
 * Tests the preferences store against real files: typed values across a reopen, what the folder
 * holds after saves, and what happens when the file's place holds something unusable. Tests open a
 * store on a temporary folder, write through it and then look at the disk or open a second store,
 * so that a value kept only in memory would not pass. Unusable contents are expected to be moved
 * aside under an added .unreadable name, with a notice, before new values are saved.
 */
#include "services_test_support.hpp"

#include <tavro/services/preferences_store.hpp>

#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <iterator>

namespace tavro::services {
namespace {

using testing::await;
using testing::TempFolder;

// Each call makes a separate store on the same folder, so a second call shows what the first one
// put on disk.
std::unique_ptr<PreferencesStore> openIn(const TempFolder& folder) {
  return await(PreferencesStore::open(folder.path().string()));
}

TEST(PreferencesStore, EveryTypeSurvivesAReopen) {
  TempFolder folder;
  {
    // The inner scope destroys this store before the reopen, so the values below can only come
    // from the file.
    auto store = openIn(folder);
    await(store->setString("projectsRoot", "/home/ada/Documents/Tavro"));
    await(store->setBool("onboardingDone", true));
    // This is -(2^53 + 1), which a double cannot hold exactly. Had it passed through one on the
    // way, it would come back as -9007199254740992.
    await(store->setInt("count", -9007199254740993LL));
    await(store->setDouble("playbackSpeed", 1.25));
    await(store->setDouble("whole", 2.0));
  }
  auto reopened = openIn(folder);
  EXPECT_EQ(reopened->getString("projectsRoot"), "/home/ada/Documents/Tavro");
  EXPECT_EQ(reopened->getBool("onboardingDone"), true);
  EXPECT_EQ(reopened->getInt("count"), -9007199254740993LL);
  EXPECT_EQ(reopened->getDouble("playbackSpeed"), 1.25);
  // A double that happens to be whole stays a double.
  EXPECT_EQ(reopened->getDouble("whole"), 2.0);
  EXPECT_EQ(reopened->getInt("whole"), std::nullopt);
}

TEST(PreferencesStore, ReadsOfAnotherTypeGiveNoneAndIntegersReadAsDoubles) {
  TempFolder folder;
  auto store = openIn(folder);
  // Widening goes one way: the integer 2 reads as the double 2.0, while a stored double is not
  // given out as an integer even when whole. Any other mismatch looks just like a missing key.
  await(store->setInt("fontScale", 2));
  await(store->setString("theme", "dark"));
  EXPECT_EQ(store->getDouble("fontScale"), 2.0);
  EXPECT_EQ(store->getBool("fontScale"), std::nullopt);
  EXPECT_EQ(store->getInt("theme"), std::nullopt);
  EXPECT_EQ(store->getString("missing"), std::nullopt);
}

TEST(PreferencesStore, TheFileIsAJsonObjectAndNoTemporaryFileStays) {
  TempFolder folder;
  auto store = openIn(folder);
  // Several saves of one key, so that a temporary file left by any of them would show in the
  // folder listing below. The last value written is 4.
  for (int i = 0; i < 5; ++i) await(store->setInt("n", i));
  await(store->setString("gone", "soon"));
  await(store->remove("gone"));

  auto document = nlohmann::json::parse(testing::readFile(folder / PreferencesStore::fileName));
  EXPECT_EQ(document, nlohmann::json({{"n", 4}}));
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
    names.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(names, std::vector<std::string>{PreferencesStore::fileName});
}

TEST(PreferencesStore, UnreadableFilesAreSetAsideNotOverwritten) {
  struct Case {
    const char* name;
    std::string content;
  };
  // The last two are well-formed JSON, so syntax is not what sets them aside. The large one is 9
  // bytes over the limit, as the text around the run of letters adds 7 bytes before it and 2
  // after.
  const std::vector<Case> cases{
      {"broken JSON", "{\"projectsRoot\": "},
      {"not an object", "[1, 2, 3]"},
      {"too large", "{\"x\": \"" + std::string(PreferencesStore::maxFileBytes, 'a') + "\"}"},
      {"nested too deeply", "{\"x\": " + std::string(200'000, '[') + std::string(200'000, ']') + "}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    testing::writeFile(folder / PreferencesStore::fileName, c.content);
    auto store = openIn(folder);
    EXPECT_FALSE(store->contains("projectsRoot"));
    EXPECT_TRUE(store->setAsideNotice());
    // This save creates a new preferences file, after which the copy set aside must still match
    // the original byte for byte.
    await(store->setBool("onboardingDone", false));
    EXPECT_EQ(testing::readFile(folder / "preferences.json.unreadable"), c.content);
  }
}

// A dotfiles manager keeps the file elsewhere and links it in: the link
// once ended every start. It is read through and written through, and
// stays a link.
TEST(PreferencesStore, ALinkToAFileIsReadAndWrittenThroughAndStays) {
  TempFolder folder;
  const std::string kept = folder / "dotfiles/tavro/preferences.json";
  testing::writeFile(kept, R"({"projectsRoot": "/home/author/Books"})");
  const std::string file = folder / "support/preferences.json";
  std::filesystem::create_directories(folder / "support");
  // A relative target counts from the folder that holds the link, so ../dotfiles leads from
  // support to the kept file. Resolving it against the working directory would miss it.
  std::filesystem::create_symlink("../dotfiles/tavro/preferences.json", file);
  auto store = await(PreferencesStore::open(folder / "support"));
  EXPECT_FALSE(store->setAsideNotice());
  EXPECT_EQ(store->getString("projectsRoot"), "/home/author/Books");
  await(store->setBool("onboardingDone", true));
  // Renaming a new file over the link would turn it into a plain file and leave the kept one out
  // of date; this line and the next rule out both.
  EXPECT_TRUE(std::filesystem::is_symlink(file));
  EXPECT_EQ(nlohmann::json::parse(testing::readFile(kept)).value("onboardingDone", false), true);
  EXPECT_EQ(await(PreferencesStore::open(folder / "support"))->getBool("onboardingDone"), true);
  // Nothing is left beside the file written or the link.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder / "dotfiles/tavro"), {}), 1);
  // The empty braces make a default directory_iterator, which is the end, so the distance is the
  // number of entries.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder / "support"), {}), 1);
}

// What cannot be read as a file of preferences in the file's place is set
// aside as it is, said in a sentence naming both places, and the defaults
// apply; what it leads to is left alone.
TEST(PreferencesStore, WhatIsNoFileInTheFilesPlaceIsSetAsideAndSaid) {
  // place puts something unusable where the file belongs; beside is the temporary folder above
  // support, where link targets can be made. why is the reason expected in the notice.
  struct Standing {
    const char* name;
    std::function<void(const std::string& file, const std::string& beside)> place;
    const char* why;
  };
  // The kind of entry has to be settled before reading: /dev/zero never ends, and opening a pipe
  // that has no writer can block for good.
  const std::vector<Standing> standings{
      {"a link to a device",
       [](const std::string& file, const std::string&) { std::filesystem::create_symlink("/dev/zero", file); },
       "it is a link to something that is not a file"},
      {"a link to nothing",
       [](const std::string& file, const std::string& beside) {
         // gone.json is never created, so the link dangles.
         std::filesystem::create_symlink(beside + "/gone.json", file);
       },
       "it is a link to something that is not a file"},
      {"a link to a folder",
       [](const std::string& file, const std::string& beside) {
         std::filesystem::create_directories(beside + "/settings");
         std::filesystem::create_symlink(beside + "/settings", file);
       },
       "it is a link to something that is not a file"},
      {"a link to unreadable text",
       [](const std::string& file, const std::string& beside) {
         testing::writeFile(beside + "/broken.json", "{\"projectsRoot\": ");
         std::filesystem::create_symlink(beside + "/broken.json", file);
       },
       "its text is not a set of preferences"},
      {"a named pipe", [](const std::string& file, const std::string&) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); },
       "it is not a file"},
      {"a folder", [](const std::string& file, const std::string&) { std::filesystem::create_directory(file); },
       "it is a folder"},
  };
  for (const Standing& standing : standings) {
    SCOPED_TRACE(standing.name);
    TempFolder folder;
    const std::string support = folder / "support";
    const std::string file = support + "/" + PreferencesStore::fileName;
    std::filesystem::create_directories(support);
    standing.place(file, folder.path().string());
    // symlink_status describes the entry itself and does not follow links. Comparing it with the
    // entry set aside shows that a link was moved as a link, not replaced by a copy of its target.
    const auto before = std::filesystem::symlink_status(file).type();
    // Only the row with unreadable text makes broken.json; for the others this stays empty and the
    // last check is skipped.
    const std::string broken =
        std::filesystem::exists(folder / "broken.json") ? testing::readFile(folder / "broken.json") : "";

    auto store = await(PreferencesStore::open(support));
    EXPECT_EQ(store->setAsideNotice().value_or("none"), "Tavro's preferences \"" + file + "\" could not be read, as " +
                                                            standing.why + ", so they were set aside as \"" + file +
                                                            ".unreadable\" and the defaults apply.");
    EXPECT_EQ(std::filesystem::symlink_status(file + ".unreadable").type(), before);
    await(store->setBool("onboardingDone", true));
    // Again without following links: the save must have made a real file here, not written through
    // to the old target.
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(file)));
    auto again = await(PreferencesStore::open(support));
    EXPECT_EQ(again->getBool("onboardingDone"), true);
    // The file is now sound, so the notice belongs only to the opening that set something aside.
    EXPECT_FALSE(again->setAsideNotice());
    if (!broken.empty()) {
      EXPECT_EQ(testing::readFile(folder / "broken.json"), broken);
    }
  }
}

// A folder where the file belongs once ended every start, as the first
// save could not replace it; an earlier copy set aside stays as it was.
TEST(PreferencesStore, AFolderInTheFilesPlaceIsSetAsideBesideEarlierCopies) {
  TempFolder folder;
  const std::string file = folder / PreferencesStore::fileName;
  // Takes the usual name for a copy set aside, so the folder has to go to the next one, ending in
  // -2. Neither the earlier copy nor what is inside the folder may be lost.
  testing::writeFile(folder / "preferences.json.unreadable", "{\"kept\": ");
  std::filesystem::create_directory(file);
  testing::writeFile(file + "/inside.txt", "the author's");
  auto store = openIn(folder);
  await(store->setBool("onboardingDone", true));
  EXPECT_EQ(openIn(folder)->getBool("onboardingDone"), true);
  EXPECT_EQ(testing::readFile(folder / "preferences.json.unreadable"), "{\"kept\": ");
  EXPECT_EQ(testing::readFile(folder / "preferences.json.unreadable-2/inside.txt"), "the author's");
}

// The file as a whole is a valid object, so unsupported values are dropped one by one and the
// string beside them still loads.
TEST(PreferencesStore, ValuesOfOtherJsonTypesAreSkipped) {
  TempFolder folder;
  testing::writeFile(folder / PreferencesStore::fileName,
                     R"({"list": [1], "object": {}, "nothing": null, "kept": "yes"})");
  auto store = openIn(folder);
  EXPECT_FALSE(store->contains("list"));
  EXPECT_FALSE(store->contains("nothing"));
  EXPECT_EQ(store->getString("kept"), "yes");
}

}  // namespace
}  // namespace tavro::services
