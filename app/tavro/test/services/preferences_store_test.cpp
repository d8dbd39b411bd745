#include "services_test_support.hpp"

#include <tavro/services/preferences_store.hpp>

#include <nlohmann/json.hpp>

namespace tavro::services {
namespace {

using testing::await;
using testing::TempFolder;

std::unique_ptr<PreferencesStore> openIn(const TempFolder& folder) {
  return await(PreferencesStore::open(folder.path().string()));
}

TEST(PreferencesStore, EveryTypeSurvivesAReopen) {
  TempFolder folder;
  {
    auto store = openIn(folder);
    await(store->setString("projectsRoot", "/home/ada/Documents/Tavro"));
    await(store->setBool("onboardingDone", true));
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
    await(store->setBool("onboardingDone", false));
    EXPECT_EQ(testing::readFile(folder / "preferences.json.unreadable"), c.content);
  }
}

// A folder where the file belongs once ended every start, as the first
// save could not replace it; an earlier copy set aside stays as it was.
TEST(PreferencesStore, AFolderInTheFilesPlaceIsSetAsideBesideEarlierCopies) {
  TempFolder folder;
  const std::string file = folder / PreferencesStore::fileName;
  testing::writeFile(folder / "preferences.json.unreadable", "{\"kept\": ");
  std::filesystem::create_directory(file);
  testing::writeFile(file + "/inside.txt", "the author's");
  auto store = openIn(folder);
  await(store->setBool("onboardingDone", true));
  EXPECT_EQ(openIn(folder)->getBool("onboardingDone"), true);
  EXPECT_EQ(testing::readFile(folder / "preferences.json.unreadable"), "{\"kept\": ");
  EXPECT_EQ(testing::readFile(folder / "preferences.json.unreadable-2/inside.txt"), "the author's");
}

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
