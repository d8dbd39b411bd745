// Every full-screen page opens from the shell the ways the program offers,
// and every one of them is left again by its back arrow and by Escape (and
// Alt+Left), each step back showing the page it came from, the last one
// the shell.
#include <gtest/gtest.h>

#include "tavro_desktop/desktop_driver.hpp"
#include "tavro_desktop/library.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace tavro::desktop;

// One press on the way to a page: the control clicked and the page it
// opens. Where a field is to be filled first (a search, for one), `typed`
// goes into the page's first text field and `submit` is pressed once it
// can be, before the click.
struct Step {
  std::string click;
  std::string opens;
  std::string typed = {};
  std::string submit = {};
  bool clickIsPrefix = false;  // the first control whose key starts so
};

// A way into one route: the tab it starts from (its shortcut and page) and
// the presses that reach the route's page.
struct Way {
  std::string name;  // for the test's name
  std::string route;
  std::string tab;
  std::string tabPage;
  std::vector<Step> steps;
};

std::ostream& operator<<(std::ostream& out, const Way& way) { return out << way.route << " by " << way.name; }

const Step kSettings{"manage.settings", "settings.screen"};
const Step kSpeech{"settings.speech", "speech.screen"};

// Every route the router opens above the shell, each the ways a tab leads
// there (the first-start pages are not reached from the shell).
const std::vector<Way> kWays = {
    {"ManageSwitch", "/projects", "alt+1", "manage.screen", {{"manage.switch", "projects.screen"}}},
    {"ManageSnapshots", "/history", "alt+1", "manage.screen", {{"manage.snapshots", "history.screen"}}},
    {"WriteClock", "/history?doc=", "alt+4", "write.screen", {{"write.history", "history.screen"}}},
    {"ManageSettings", "/settings", "alt+1", "manage.screen", {kSettings}},
    {"ManageAbout", "/about", "alt+1", "manage.screen", {{"manage.about", "about.screen"}}},
    {"SettingsPrivacy", "/about", "alt+1", "manage.screen", {kSettings, {"settings.privacy", "about.screen"}}},
    {"SettingsSpeech", "/settings/speech", "alt+1", "manage.screen", {kSettings, kSpeech}},
    {"SpeechCommandWords", "/settings/commands", "alt+1", "manage.screen",
     {kSettings, kSpeech, {"speech.commandWords", "commandWords.screen"}}},
    {"SpeechMyVoices", "/settings/speech/voices", "alt+1", "manage.screen",
     {kSettings, kSpeech, {"speech.myVoices", "myVoices.screen"}}},
    {"MyVoicesNew", "/voice", "alt+1", "manage.screen",
     {kSettings, kSpeech, {"speech.myVoices", "myVoices.screen"}, {"myVoices.new", "voice.screen"}}},
    {"SpeechEngines", "/settings/speech/engines", "alt+1", "manage.screen",
     {kSettings, kSpeech, {"speech.engines", "speech.engines.screen"}}},
    {"SettingsApiKeys", "/settings/api-keys", "alt+1", "manage.screen",
     {kSettings, {"settings.ai.apiKeys", "apiKeys.screen"}}},
    {"SettingsWritingRules", "/settings/writing-rules", "alt+1", "manage.screen",
     {kSettings, {"settings.ai.editRules", "rules.screen"}}},
    {"SettingsAiCommands", "/settings/ai-commands", "alt+1", "manage.screen",
     {kSettings, {"settings.ai.commands", "commands.screen"}}},
    {"AiCommandsEdit", "/settings/ai-commands/edit", "alt+1", "manage.screen",
     {kSettings, {"settings.ai.commands", "commands.screen"}, {"commands.", "commands.edit", {}, {}, true}}},
    {"PlanSteps", "/steps", "alt+2", "plan.screen", {{"plan.steps", "steps.screen"}}},
    {"PlanWorkflows", "/workflows", "alt+2", "plan.screen", {{"plan.workflows", "workflows.screen"}}},
    {"ContentsFind", "/find", "alt+3", "contents.screen", {{"contents.find", "find.screen"}}},
    {"FindReview", "/changeset", "alt+3", "contents.screen",
     {{"contents.find", "find.screen"}, {"find.review", "changeset.screen", "harbour", "find.search"}}},
    {"ExportAudiobook", "/audiobook", "alt+1", "manage.screen",
     {{"manage.export", "export.sheet"}, {"export.audiobook", "audiobook.screen"}}},
};

class EveryRoute : public ::testing::TestWithParam<Way> {
 protected:
  // One program for every way: each leaves it at the shell, as it started.
  static void SetUpTestSuite() {
    home_ = std::make_unique<ScratchHome>();
    const LibraryProject library = makeLibraryWithProject(home_->path(), "Harbour Lights");
    // Full AI shows the plan's steps and workflows; the writing rules show
    // their editor; dictation shows its command words.
    std::ofstream(library.supportFolder + "/preferences.json", std::ios::trunc)
        << R"({"onboardingDone": true, "projectsRoot": ")" << home_->path() << R"(/Tavro", )"
        << R"("aiMode": "full", "aiHumanising": true, "voiceOn": true})";
    program_ = std::make_unique<Program>(*home_);
    program_->activate();
    Element editor = program_->waitFor(Query::byIdPrefix("doc-"));
    input::clickAtCharacter(editor, 0);
    program_->waitForFocus(Query::byIdPrefix("doc-"));
    input::type("The harbour lights went out.");
    program_->waitForText(editor, "The harbour lights went out.");
  }

  // A way that failed may leave a page or a sheet open: the next way starts
  // from a program started afresh.
  void TearDown() override {
    if (!HasFailure()) return;
    program_->kill();
    program_ = std::make_unique<Program>(*home_);
    program_->activate();
    program_->waitFor(Query::byId("shell.rail"));
  }

  static void TearDownTestSuite() {
    if (program_ && program_->running()) {
      EXPECT_EQ(program_->close(), 0);
    }
    program_.reset();
    home_.reset();
  }

  Program& program() { return *program_; }

  void clickControl(const Step& step, const std::string& page) {
    program().clickInView(step.clickIsPrefix ? Query::byIdPrefix(step.click).withRole("push button")
                                             : Query::byId(step.click),
                          page);
  }

  // The page's first text field: what is typed there makes `submit`
  // pressable.
  void fill(const std::string& page, const Step& step) {
    const Element pageShown = program().waitFor(Query::byId(page));
    const Element field = *pageShown.find(Query::byRole("text"));
    // The page may be laid out again as it settles: the field is clicked
    // once it stays where it is.
    program().waitUntil([&] { return field.box().y >= pageShown.box().y; }, "the field on its page");
    const Box box = program().waitUntilSettled(field, "the field");
    const Element submit = program().waitFor(Query::byId(step.submit));
    // A page just opened may still be taking the keyboard to its own first
    // field: what was typed too early is typed again, a few times at most.
    for (int attempt = 0; attempt < 3 && !submit.sensitive(); ++attempt) {
      input::click(box.centre());
      input::press("ctrl+a");
      input::type(step.typed);
      try {
        program().waitUntil([&] { return submit.sensitive(); }, step.submit + " pressable", Deadline{3000});
      } catch (const DesktopError&) {
      }
    }
    program().waitUntil([&] { return submit.sensitive(); },
                        step.submit + " pressable once typed into the field at " + std::to_string(box.x) + "," +
                            std::to_string(box.y) + " " + std::to_string(box.width) + "x" +
                            std::to_string(box.height));
    input::click(submit);
  }

  // Opens the way's pages one after another from its tab.
  void open(const Way& way) {
    input::press(way.tab);
    program().waitFor(Query::byId(way.tabPage));
    std::string page = way.tabPage;
    for (const Step& step : way.steps) {
      if (!step.typed.empty()) fill(page, step);
      clickControl(step, page);
      program().waitFor(Query::byId(step.opens));
      page = step.opens;
    }
  }

  // Closes the way's pages one by one, each showing the page it came from.
  // A sheet on the way has closed as the page it leads to opened.
  void leave(const Way& way, const std::function<void()>& goBack) {
    std::vector<std::string> pages{way.tabPage};
    for (const Step& step : way.steps) {
      if (!step.opens.ends_with(".sheet")) pages.push_back(step.opens);
    }
    for (std::size_t i = pages.size() - 1; i > 0; --i) {
      goBack();
      program().waitUntilGone(Query::byId(pages[i]));
      program().waitFor(Query::byId(pages[i - 1]));
    }
    program().waitFor(Query::byId("shell.rail"));
  }

  static inline std::unique_ptr<ScratchHome> home_;
  static inline std::unique_ptr<Program> program_;
};

TEST_P(EveryRoute, OpensFromTheShellAndIsLeftByBackAndByTheKeyboard) {
  const Way& way = GetParam();
  open(way);
  leave(way, [&] { program().click(Query::byName("Back").withRole("push button")); });
  // The top page by Alt+Left, the pages below it by Escape.
  open(way);
  bool top = true;
  leave(way, [&] {
    input::press(top ? "alt+Left" : "Escape");
    top = false;
  });
}

INSTANTIATE_TEST_SUITE_P(FromTheShell, EveryRoute, ::testing::ValuesIn(kWays),
                         [](const ::testing::TestParamInfo<Way>& info) { return info.param.name; });

}  // namespace

namespace {

using namespace tavro::desktop;

// The rows of Manage that open a sheet or a dialog rather than a page: the
// cheat sheet, the style reference (which, with no Plan notes, leads to
// Plan) and clearing the AI marks, which empties the project's marks file.
TEST(ManageRows, WhatYouCanSayStyleReferenceAndClearAiMarksDoWhatTheyName) {
  ScratchHome home;
  const LibraryProject library = makeLibraryWithProject(home.path(), "Harbour Lights");
  const std::vector<std::string> scenes = fillDraft(library, 1, 2);
  resumeAt(library, scenes[0]);
  std::ofstream(library.supportFolder + "/preferences.json", std::ios::trunc)
      << R"({"onboardingDone": true, "projectsRoot": ")" << home.path() << R"(/Tavro", )"
      << R"("aiMode": "editing", "voiceOn": true})";
  // The second scene's first paragraph was written by the AI.
  const std::string marks = library.projectFolder + "/.tavro/local/ai_marks.json";
  std::filesystem::create_directories(std::filesystem::path(marks).parent_path());
  std::ofstream(marks) << R"({")" << scenes[1] << R"(": ["p0000001"]})";

  Program program(home);
  program.activate();
  program.waitFor(Query::byIdPrefix("doc-"));
  input::press("alt+1");
  program.clickInView(Query::byId("manage.help"), "manage.screen");
  program.waitFor(Query::byId("cheatSheet"));
  input::press("Escape");
  program.waitUntilGone(Query::byId("cheatSheet"));

  program.clickInView(Query::byId("manage.style"), "manage.screen");
  program.click(Query::byId("project.style.openPlan"));
  program.waitFor(Query::byId("plan.screen"));

  input::press("alt+1");
  program.clickInView(Query::byId("manage.clearMarks"), "manage.screen");
  program.waitFor(Query::byId("project.clearMarks.dialog"));
  ASSERT_NE(readFile(marks).value_or("").find(scenes[1]), std::string::npos) << "the marks are there until cleared";
  program.click(Query::byId("project.clearMarks.project"));
  program.waitUntilGone(Query::byId("project.clearMarks.dialog"));
  program.waitUntil([&] { return readFile(marks).value_or("").find(scenes[1]) == std::string::npos; },
                    "the marks file without the second scene's marks");
  EXPECT_EQ(program.close(), 0);
}

}  // namespace
