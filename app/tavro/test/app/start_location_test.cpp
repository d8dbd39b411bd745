#include "tavro/app/start_location.hpp"

#include "../bloc/shell_test_library.hpp"

#include <tavro/services/preferences_store.hpp>

#include <gtest/gtest.h>

namespace tavro::app {
namespace {

using bloc::testing::await;

// The first page follows what exists: a library with a project opens the
// shell and the onboarding counts as done from then on, whatever was
// stored; an empty library opens the onboarding.
TEST(StartLocation, FollowsTheLibraryAndMarksTheOnboardingDoneWhenAProjectExists) {
  struct Case {
    bool project;
    bool storedDone;
    const char* location;
    bool doneAfter;
  };
  const Case cases[] = {
      {false, false, "/onboarding", false},
      {false, true, "/onboarding", true},
      {true, false, "/write", true},
      {true, true, "/write", true},
  };
  for (const Case& c : cases) {
    bloc::testing::TestLibrary library;
    if (c.project) library.create("Left after Create");
    std::filesystem::create_directories(library.folder / "support");
    auto preferences = await(services::PreferencesStore::open((library.folder / "support").string()));
    services::SettingsRepository settings(*preferences, false);
    services::AppSettings stored = settings.load();
    stored.onboardingDone = c.storedDone;
    await(settings.save(stored));

    std::string location = await(decideStartLocation(library.repository, settings));
    EXPECT_EQ(location, c.location) << c.project << c.storedDone;
    EXPECT_EQ(settings.load().onboardingDone, c.doneAfter) << c.project << c.storedDone;
    // Stored, so the next start reads it too.
    auto reopened = await(services::PreferencesStore::open((library.folder / "support").string()));
    EXPECT_EQ(services::SettingsRepository(*reopened, false).load().onboardingDone, c.doneAfter);
  }
}

}  // namespace
}  // namespace tavro::app
