#include "tavro/bloc/settings/settings_cubit.hpp"

#include <tavro_platform/testing/loop.hpp>
#include <tavro_platform/testing/temp_folder.hpp>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>

namespace tavro::bloc {
namespace {

using namespace std::chrono;
using services::AppSettings;
using services::PreferencesStore;

using platform::testing::await;

std::unique_ptr<PreferencesStore> openStore(const std::filesystem::path& folder) {
  return await(PreferencesStore::open(folder.string()));
}

nlohmann::json readJson(const std::filesystem::path& path) {
  std::ifstream in(path);
  return nlohmann::json::parse(in);
}

class SettingsCubitTest : public ::testing::Test {
 protected:
  nlohmann::json file() { return readJson(folder / PreferencesStore::fileName); }

  platform::testing::TempFolder folder;
  std::unique_ptr<PreferencesStore> store = openStore(folder.path());
  services::SettingsRepository repository{*store, false};
  SettingsCubit cubit{repository};
};

// What each bounded setter stores.
TEST_F(SettingsCubitTest, SettersClampToTheirBounds) {
  struct Case {
    std::function<platform::Task<void>(SettingsCubit&)> set;
    const char* key;
    double stored;
  };
  const std::vector<Case> cases = {
      {[](SettingsCubit& c) { return c.setFontScale(2.5); }, "fontScale", 2.0},
      {[](SettingsCubit& c) { return c.setFontScale(0.1); }, "fontScale", 0.8},
      {[](SettingsCubit& c) { return c.setPlaybackSpeed(0.5); }, "playbackSpeed", 1.0},
      {[](SettingsCubit& c) { return c.setAiWarnUsd(-1.0); }, "aiWarnUsd", 0.0},
      {[](SettingsCubit& c) { return c.setAiCapUsd(0.0); }, "aiCapUsd", 0.05},
      {[](SettingsCubit& c) { return c.setAiCapUsd(8.0); }, "aiCapUsd", 5.0},
      {[](SettingsCubit& c) { return c.setMicGain(4.0); }, "micGain", 4.0},
  };
  for (const Case& c : cases) {
    await(c.set(cubit));
    EXPECT_EQ(file()[c.key].get<double>(), c.stored) << c.key;
  }
}

TEST_F(SettingsCubitTest, ClearingOptionalFieldsRemovesTheirKeys) {
  await(cubit.setMindMapView(services::MindMapView::bubbles));
  await(cubit.setAppVoice("v", "engine"));
  EXPECT_EQ(file()["mindMapView"], "bubbles");
  EXPECT_EQ(file()["appVoiceEngine"], "engine");
  await(cubit.setMindMapView(std::nullopt));
  await(cubit.setAppVoice(std::nullopt, std::nullopt));
  EXPECT_FALSE(file().contains("mindMapView"));
  EXPECT_FALSE(file().contains("appVoice"));
  EXPECT_FALSE(file().contains("appVoiceEngine"));
  EXPECT_FALSE(cubit.state().mindMapView);
}

TEST_F(SettingsCubitTest, ChangesArePublishedAtOnceAndEqualValuesAreSavedWithoutANewState) {
  int states = 0;
  auto listening = cubit.stream().listen([&](const AppSettings&) { ++states; });
  platform::Task<void> saving = cubit.setTheme(ui::TavroThemeKind::dark);
  EXPECT_EQ(cubit.state().theme, ui::TavroThemeKind::dark) << "before the save ends";
  await(std::move(saving));
  std::filesystem::remove(folder / PreferencesStore::fileName);
  await(cubit.setTheme(ui::TavroThemeKind::dark));
  platform::testing::runUntilIdle();
  EXPECT_EQ(states, 1);
  EXPECT_EQ(file()["theme"], "dark") << "the same value is saved again";
}

// Changes made while a save runs are all stored; the store ends with the
// latest settings, not a mix of the two saves' keys.
TEST_F(SettingsCubitTest, OverlappingChangesEndWithTheLatestSettings) {
  platform::Task<void> cap = cubit.setAiCapUsd(0.1);
  platform::Task<void> warn = cubit.setAiWarnUsd(0.1);
  platform::Task<void> theme = cubit.setTheme(ui::TavroThemeKind::sepia);
  await(std::move(cap));
  await(std::move(warn));
  await(std::move(theme));
  auto reopened = openStore(folder.path());
  EXPECT_EQ(services::SettingsRepository(*reopened, false).load(), cubit.state());
  EXPECT_EQ(file()["aiCapUsd"], 0.1);
  EXPECT_EQ(file()["aiWarnUsd"], 0.1);
}

TEST_F(SettingsCubitTest, WritingDaysCountLocalCalendarDays) {
  const local_days march7 = local_days{2026y / March / 7};
  await(cubit.recordWritingDay(march7 + 23h + 59min));
  EXPECT_EQ(cubit.state().lastWritingDay, "2026-3-7");
  std::filesystem::remove(folder / PreferencesStore::fileName);
  await(cubit.recordWritingDay(march7 + 23h + 59min + 30s));
  EXPECT_FALSE(std::filesystem::exists(folder / PreferencesStore::fileName)) << "the same day saves nothing";
  await(cubit.recordWritingDay(march7 + 24h + 1min));
  EXPECT_EQ(cubit.state().writingDays, 2);
  EXPECT_EQ(file()["lastWritingDay"], "2026-3-8");
  await(cubit.recordWritingDay(march7 - 24h * 30));
  EXPECT_EQ(cubit.state().writingDays, 3) << "an earlier day counts as new";
  EXPECT_EQ(cubit.state().lastWritingDay, "2026-2-5");
}

TEST(SettingsCubitLocalTime, TheLocalCalendarOfAWallClockTime) {
  const auto now = system_clock::now();
  const std::time_t stamp = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&stamp, &local);
  EXPECT_EQ(SettingsCubit::dayText(SettingsCubit::localTimeOf(now)), std::to_string(local.tm_year + 1900) + "-" +
                                                                         std::to_string(local.tm_mon + 1) + "-" +
                                                                         std::to_string(local.tm_mday));
}

// Fires count setters without awaiting them; returns the last one's task.
platform::Task<void> fireSetters(SettingsCubit& cubit, int count) {
  for (int i = 0; i + 1 < count; ++i) {
    switch (i % 4) {
      // Gains a stored file keeps as they are (0.5 to 8.5), each unlike the one before.
      case 0: platform::detach(cubit.setMicGain(0.5 + (i / 4 % 17) * 0.5)); break;
      case 1: platform::detach(cubit.setAiModel("model-" + std::to_string(i))); break;
      case 2: platform::detach(cubit.setFontScale(0.8 + (i % 10) * 0.1)); break;
      default:
        platform::detach(cubit.setMindMapView(i % 8 == 3 ? std::nullopt : std::optional(services::MindMapView::list)));
    }
  }
  return cubit.setAiWarnUsd(0.5);
}

// A process that changes settings is killed at random moments; the store
// is always whole, and a run left to finish stores its last settings.
TEST(SettingsCubitCrashTest, AKilledWriterAlwaysLeavesAReadableStore) {
  platform::testing::TempFolder folder;
  std::mt19937 random(20260307);
  std::uniform_int_distribution<int> delayMicroseconds(0, 40000);
  for (int round = 0; round < 50; ++round) {
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
      auto store = openStore(folder.path());
      services::SettingsRepository repository(*store, false);
      SettingsCubit cubit(repository);
      platform::detach(fireSetters(cubit, 200));
      platform::testing::runUntilIdle();
      _exit(0);
    }
    usleep(delayMicroseconds(random));
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    const auto path = folder / PreferencesStore::fileName;
    if (std::filesystem::exists(path)) {
      EXPECT_NO_THROW(readJson(path)) << "round " << round;
    }
    EXPECT_FALSE(std::filesystem::exists(path + ".unreadable")) << "round " << round;
  }

  auto store = openStore(folder.path());
  services::SettingsRepository repository(*store, false);
  SettingsCubit cubit(repository);
  await(fireSetters(cubit, 200));
  auto reopened = openStore(folder.path());
  EXPECT_EQ(services::SettingsRepository(*reopened, false).load(), cubit.state());
  EXPECT_EQ(cubit.state().aiModelId, "model-197");
  EXPECT_EQ(cubit.state().micGain, 8.0) << "the gain of the last setter called with one, the 50th";
  EXPECT_EQ(cubit.state().aiWarnUsd, 0.5);
  EXPECT_FALSE(cubit.state().mindMapView) << "the last view change cleared it";
  EXPECT_FALSE(readJson(folder / PreferencesStore::fileName).contains("mindMapView"));
}

}  // namespace
}  // namespace tavro::bloc
