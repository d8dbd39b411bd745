// A new author's first steps by keyboard: the ways of writing, drawn as
// cards, are radio buttons to the keys too.
#include <gtest/gtest.h>

#include "tavro_desktop/desktop_driver.hpp"
#include "tavro_desktop/library.hpp"

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace {

using namespace tavro::desktop;

// The arrows choose the way they come to, the keyboard with it, round the
// group; Tab leaves the group from the chosen way, and comes back to it.
TEST(OnboardingJourney, TheWaysOfWritingTakeTheArrowsAndTabAsRadioButtons) {
  ScratchHome home;
  std::filesystem::create_directories(supportFolderOf(home.path()));
  std::ofstream(supportFolderOf(home.path()) + "/preferences.json") << R"({"voiceOn": true})";
  Program program(home);
  program.activate();
  program.click(Query::byId("onboarding.newProject"));
  program.waitForFocus(Query::byId("newProject.title"));
  input::type("The Lighthouse\n");

  const auto chosenAndFocused = [&](const std::string& way) {
    program.waitUntil(
        [&] {
          const std::optional<Element> focus = program.focus();
          if (!focus || focus->id() != way || !focus->checked()) return false;
          for (const char* other : {"onboarding.style.type", "onboarding.style.talk", "onboarding.style.both"}) {
            if (other != way && program.waitFor(Query::byId(other)).checked()) return false;
          }
          return true;
        },
        way + " chosen alone, with the keyboard");
  };
  // The page opens with the keyboard on the way chosen for a new author.
  chosenAndFocused("onboarding.style.both");
  const struct {
    const char* key;
    const char* way;
  } steps[] = {
      {"Up", "onboarding.style.talk"},   {"Up", "onboarding.style.type"},  {"Down", "onboarding.style.talk"},
      {"Right", "onboarding.style.both"}, {"Down", "onboarding.style.type"}, {"Left", "onboarding.style.both"},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(std::string(step.key) + " to " + step.way);
    input::press(step.key);
    chosenAndFocused(step.way);
  }
  input::press("Tab");
  program.waitForFocus(Query::byId("onboarding.continue"));
  input::press("shift+Tab");
  chosenAndFocused("onboarding.style.both");
  input::press("Down");
  chosenAndFocused("onboarding.style.type");
  input::press("shift+Tab");
  program.waitUntil(
      [&] {
        const std::optional<Element> focus = program.focus();
        return focus && !focus->id().starts_with("onboarding.style.");
      },
      "Shift+Tab to leave the ways of writing");
  EXPECT_EQ(program.close(), 0);
}

}  // namespace
