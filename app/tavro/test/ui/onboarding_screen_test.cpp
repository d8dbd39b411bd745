/*
 * Drives the onboarding pages through a real router, shell and snack-bar messenger inside a GTK
 * window, pressing buttons found by key and reading back what is mapped, focused or written in
 * labels. The base fixture builds that window, and the sheet it hands to the page answers with a
 * preset title. A test sets its inputs first, then presses, waits for a condition with a time
 * limit, and checks the route, the settings and the widgets. The voice-step fixture adds a model
 * catalogue over a temporary folder and a downloader that writes local files, so its downloads end
 * as files on disk. The last test saves pictures of each theme and checks that the expected parts
 * have ink.
 */
#include "tavro/ui/onboarding_screen.hpp"

#include "../bloc/shell_test_library.hpp"
#include "tavro/ui/bundled_fonts.hpp"
#include "tavro/ui/home_shell.hpp"
#include "tavro/ui/speech/engine_tile.hpp"
#include "tavro/ui/tavro_theme.hpp"
#include "view_test_support.hpp"

#include <tavro/bloc/dictation/voice_models_cubit.hpp>
#include <tavro_dictation_testing/memory_preferences.hpp>
#include <tavro_dictation_testing/model_bytes.hpp>
#include <tavro_platform/testing/temp_folder.hpp>

#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>

#include <algorithm>
#include <fstream>

namespace tavro::ui {
namespace {

using bloc::testing::await;
using platform::ui::findKeyed;

// Stands in for the stored settings: a test sets voice before the page asks for it, and reads done
// afterwards to learn that the onboarding was completed. The chosen input mode is accepted and
// dropped, so no test here can check it.
class FakeSettings : public bloc::OnboardingSettings {
 public:
  bool voiceOn() const override { return voice; }
  platform::Task<void> completeOnboarding() override {
    done = true;
    co_return;
  }
  platform::Task<void> setPreferredInputMode(data::InputMode) override { co_return; }
  bool voice = true;
  bool done = false;
};

// The router starts at "/onboarding"; the tabs hold labels.
class OnboardingScreenTest : public ::testing::Test {
 protected:
  // Builds the routes first, then the router, then the widgets around it. The builders capture
  // this and read the fixture's fields when a page is built, so the fixture has to outlive the
  // router.
  void SetUp() override {
    std::vector<platform::ui::Route> branches;
    for (const char* path : {"/manage", "/plan", "/contents", "/write"}) {
      // Capturing the pointer by value is enough, because it points to a string literal that lives
      // as long as the program. The return type is spelled out so that the lambda yields a
      // Gtk::Widget* and not a Gtk::Label*.
      branches.push_back({path, [path](const platform::ui::RouteState&) -> Gtk::Widget* {
                            return Gtk::make_managed<Gtk::Label>(path);
                          }});
    }
    platform::ui::ShellRoute shellRoute{branches, [this](platform::ui::NavigationShell& navigation) {
                                          return Gtk::make_managed<HomeShell>(navigation, shell, &messenger);
                                        }};
    std::vector<platform::ui::Route> routes{{"/onboarding", [this](const platform::ui::RouteState& state) {
                                               OnboardingActions actions;
                                               // Each request for the sheet is logged with the
                                               // title it would start from, before the sheet
                                               // answers. The retry test reads this log.
                                               actions.newProjectSheet = [this](const std::string& initial) {
                                                 sheetStartedWith.push_back(initial);
                                                 return sheet();
                                               };
                                               // The page takes the router from the route state.
                                               // The router member is still empty until make_unique
                                               // returns, so it could not be used if a page were
                                               // built during construction.
                                               return Gtk::make_managed<OnboardingScreen>(
                                                   settings, shell, *state.router, messenger, actions, models);
                                             }}};
    router = std::make_unique<platform::ui::Router>(shellRoute, routes, "/onboarding");
    // The overlay holds the router's widget, and the messenger is attached to that same overlay,
    // so messages belong to the window and not to one page.
    host.add(router->widget());
    window.add(host);
    messenger.attach(host);
  }
  // Takes things down in dependency order: the messenger lets go of the overlay, the router goes,
  // and pending main-loop work runs while the shell is still open. Closing the shell is awaited
  // last, before the members it refers to are destroyed.
  void TearDown() override {
    messenger.detach();
    router.reset();
    platform::testing::runUntilIdle();
    await(shell.close());
  }

  // Answers as a user who fills in the sheet at once. The title is read when the coroutine body
  // runs, so a test has to set it before pressing the button.
  platform::Task<std::optional<NewProjectRequest>> sheet() {
    co_return NewProjectRequest{title, format::ProjectType::novel};
  }
  void press(const std::string& key) {
    // The cast is unchecked: the key must belong to a button. A missing key fails the assertion,
    // but that returns from press alone and the calling test carries on.
    auto* button = static_cast<Gtk::Button*>(findKeyed(window, key));
    ASSERT_NE(button, nullptr) << key;
    button->clicked();
  }
  bool shows(const std::string& key) {
    auto* widget = findKeyed(window, key);
    // A widget can exist without being on view, so being found is not enough; it must also be
    // mapped. A missing key counts as not shown.
    return widget && widget->get_mapped();
  }
  // The texts of the labels below a keyed widget, in order.
  std::vector<std::string> labelTexts(const std::string& key) {
    std::vector<Gtk::Label*> labels;
    // An unknown key gives an empty list and no failure, so callers check for emptiness before
    // they use front().
    if (auto* root = findKeyed(window, key)) testing::collect(*root, labels);
    std::vector<std::string> texts;
    for (Gtk::Label* label : labels) texts.push_back(label->get_text());
    return texts;
  }
  // A new project, "Talk", and the voice step.
  void toVoiceStep() {
    // Needs settings.voice left on, since with it off the first press leads straight to Write and
    // the later keys never show.
    testing::settleAt(window, 900, 700);
    press("onboarding.newProject");
    settleWhile([&] { return !shows("onboarding.howYouWrite"); });
    press("onboarding.style.talk");
    press("onboarding.continue");
    settleWhile([&] { return !shows("onboarding.voice"); });
  }
  // Lets the project be made on the database worker, then the views follow.
  void settleWhile(const std::function<bool()>& busy) {
    // The result of the wait is ignored: after ten seconds the test simply goes on, and the
    // expectation that follows reports the failure. The condition says what is still pending,
    // hence the negation.
    platform::testing::waitUntil([&] { return !busy(); }, std::chrono::seconds(10));
    // This also sets the size back to 900 by 700, so a test that wants another size has to ask for
    // it after this call.
    testing::settleAt(window, 900, 700);
  }

  // Declared first because members are initialised in order: GTK has to be ready before the window
  // and the overlay below are constructed. The comma expression turns the call into an
  // initialiser.
  bool gtkReady = (testing::ensureGtk(), true);
  bloc::testing::TestLibrary library;
  // Holds on to parts of the library, so it must stay below it: built after it and destroyed
  // before it.
  bloc::AppShellCubit shell{library.repository, library.session};
  FakeSettings settings;
  Gtk::Window window;
  Gtk::Overlay host;
  platform::ui::Messenger messenger{library.clock};
  std::unique_ptr<platform::ui::Router> router;
  std::string title = "My novel";
  std::vector<std::string> sheetStartedWith;
  // Null means that there is no catalogue. A derived fixture sets it in its constructor, which
  // runs before SetUp and so before a route builder can read it.
  bloc::VoiceModelsCubit* models = nullptr;  // the dictation models the voice step reads, if any
};

TEST_F(OnboardingScreenTest, PromiseOffersItsThreeWays) {
  testing::settleAt(window, 900, 700);
  for (const char* key :
       {"onboarding.promise", "onboarding.newProject", "onboarding.restore", "onboarding.scrivener"}) {
    EXPECT_TRUE(shows(key)) << key;
  }
}

TEST_F(OnboardingScreenTest, NewProjectLeadsToHowYouWriteAndThenToWrite) {
  testing::settleAt(window, 900, 700);
  press("onboarding.newProject");
  settleWhile([&] { return !shows("onboarding.howYouWrite"); });
  EXPECT_TRUE(shows("onboarding.howYouWrite"));
  // The page changes only once the project is open, so the summary can be read here; its title is
  // the one the sheet answered with.
  EXPECT_EQ(shell.state().summary->title, "My novel");
  auto texts = labelTexts("onboarding.howYouWrite");
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.front(), "Step 2");

  press("onboarding.style.type");
  // Lets the choice take effect before Continue acts on it.
  platform::testing::runUntilIdle();
  press("onboarding.continue");
  settleWhile([&] { return router->location() != "/write"; });
  EXPECT_EQ(router->location(), "/write");
  EXPECT_TRUE(settings.done);
  EXPECT_TRUE(shows("tab.write"));
}

// The ways of writing read to assistive tools as one group of choices:
// each a radio button, only the chosen one checked, whichever it is.
TEST_F(OnboardingScreenTest, TheWaysOfWritingAreRadioButtonsWithTheChosenOneChecked) {
  testing::settleAt(window, 900, 700);
  press("onboarding.newProject");
  settleWhile([&] { return !shows("onboarding.howYouWrite"); });
  const char* styles[] = {"onboarding.style.type", "onboarding.style.talk", "onboarding.style.both"};
  const auto checked = [&](const char* key) {
    // The call hands over a reference of its own, so the set is released below once the answer has
    // been copied out. The widget is looked up on each call and not kept across presses.
    AtkStateSet* states = atk_object_ref_state_set(findKeyed(window, key)->get_accessible()->gobj());
    const bool on = atk_state_set_contains_state(states, ATK_STATE_CHECKED);
    g_object_unref(states);
    return on;
  };
  EXPECT_TRUE(checked("onboarding.style.both")) << "the way in force before any choice";
  // Starting from "both", the order talk, type, both makes each press change the choice, and the
  // last one returns to the initial way.
  for (const char* chosen : {"onboarding.style.talk", "onboarding.style.type", "onboarding.style.both"}) {
    SCOPED_TRACE(chosen);
    press(chosen);
    platform::testing::runUntilIdle();
    for (const char* style : styles) {
      EXPECT_EQ(atk_object_get_role(findKeyed(window, style)->get_accessible()->gobj()), ATK_ROLE_RADIO_BUTTON)
          << style;
      EXPECT_EQ(checked(style), std::string(style) == chosen) << style;
      EXPECT_EQ(findKeyed(window, style)->get_style_context()->has_class("chosen"), std::string(style) == chosen)
          << style;
    }
  }
}

TEST_F(OnboardingScreenTest, VoiceOffGoesStraightToWrite) {
  // Set before the press that leads on. The test then never touches a way of writing: the one
  // press has to reach Write.
  settings.voice = false;
  testing::settleAt(window, 900, 700);
  press("onboarding.newProject");
  settleWhile([&] { return router->location() != "/write"; });
  EXPECT_EQ(router->location(), "/write");
}

TEST_F(OnboardingScreenTest, BlankTitleIsToldInASnackBar) {
  // Three spaces, not an empty string: a title made only of blanks has to be refused too, and the
  // promise page has to stay.
  title = "   ";
  testing::settleAt(window, 900, 700);
  press("onboarding.newProject");
  settleWhile([&] { return messenger.showing().empty(); });
  EXPECT_EQ(messenger.showing(), "Give your project a working title.");
  EXPECT_TRUE(shows("onboarding.promise"));
}

// The shell opening the last project while the promise shows (a start
// with a project but without the onboarding done) brings the next page,
// whole: every card and the button show, and the keyboard is in it.
TEST_F(OnboardingScreenTest, AProjectOpeningUnderThePromiseBringsTheNextPageWhole) {
  testing::settleAt(window, 900, 700);
  // Nothing is pressed here. The page has to react to the shell's change of state alone, and the
  // await makes sure that the project is open before the wait for the page begins.
  await(shell.openProject(library.create("Left after Create")));
  settleWhile([&] { return !shows("onboarding.howYouWrite"); });
  for (const char* key : {"onboarding.howYouWrite", "onboarding.style.type", "onboarding.style.talk",
                          "onboarding.style.both", "onboarding.continue"}) {
    EXPECT_TRUE(shows(key)) << key;
  }
  // The keyboard is on the chosen way, as in a group of radio buttons.
  EXPECT_EQ(window.get_focus(), findKeyed(window, "onboarding.style.both"));

  // Choosing a style marks it in place, and the keyboard goes with the choice.
  auto* talk = findKeyed(window, "onboarding.style.talk");
  static_cast<Gtk::Button*>(talk)->clicked();
  testing::settleAt(window, 900, 700);
  // Comparing pointers shows that the card is the same widget as before the click. A page rebuilt
  // on each choice would put a new one under this key and could lose the focus.
  EXPECT_EQ(findKeyed(window, "onboarding.style.talk"), talk);
  EXPECT_EQ(window.get_focus(), talk);
  EXPECT_TRUE(talk->get_style_context()->has_class("chosen"));
  EXPECT_FALSE(findKeyed(window, "onboarding.style.both")->get_style_context()->has_class("chosen"));
  EXPECT_EQ(labelTexts("onboarding.style.talk").back(), "✓");
  std::vector<Gtk::Label*> marks;
  // The mark is the card's last label and exists on unchosen cards too, only unmapped. That is why
  // this looks at the mapping and not at the text.
  testing::collect(*findKeyed(window, "onboarding.style.both"), marks);
  EXPECT_FALSE(marks.back()->get_mapped()) << "only the chosen card carries the check mark";
}

// A failed creation keeps the page and its button (with the focus) and the
// title: asking again starts from it.
TEST_F(OnboardingScreenTest, AskingAgainAfterAFailedCreationStartsFromTheTitle) {
  // Puts a plain file where the library's root folder was, so that no folder can be made below it.
  // The temporary stream closes at the end of its statement, before the creation starts.
  std::filesystem::remove_all(library.repository.root());
  std::ofstream(library.repository.root()) << "not a folder";
  title = "Doomed";
  testing::settleAt(window, 900, 700);
  // Kept to compare with the button found after the failure: the same pointer means that the page
  // was not rebuilt. The focus is given beforehand so that the later check shows it was retained.
  auto* newProject = findKeyed(window, "onboarding.newProject");
  newProject->grab_focus();
  press("onboarding.newProject");
  settleWhile([&] { return messenger.showing().empty(); });
  EXPECT_EQ(messenger.showing(), "Couldn't create “Doomed”: a folder it needs is missing.");
  EXPECT_EQ(findKeyed(window, "onboarding.newProject"), newProject);
  EXPECT_TRUE(newProject->is_sensitive());
  EXPECT_EQ(window.get_focus(), newProject);

  press("onboarding.newProject");
  // Waits for the second opening of the sheet. The first began with an empty title, the second
  // with the "Doomed" that could not be created.
  settleWhile([&] { return sheetStartedWith.size() < 2; });
  EXPECT_EQ(sheetStartedWith, (std::vector<std::string>{"", "Doomed"}));
}

// Without a catalogue of its own the voice step dictates with the desktop's
// recogniser, and its button goes on to Write.
TEST_F(OnboardingScreenTest, WithoutACatalogueTheVoiceStepOffersTheSystemRecogniser) {
  // The models pointer is still null in this fixture, and that is what selects the wording and the
  // button checked below.
  toVoiceStep();
  const auto texts = labelTexts("onboarding.voice");
  for (const char* line : {"Tavro takes dictation with your device's own speech recogniser. Where your device "
                           "supports it, recognition runs on the device; otherwise it may use a connection.",
                           "Tavro's own offline dictation models will be offered here as a free download in a "
                           "coming update."}) {
    // The whole text of a label has to match, so each sentence block must stand in one label and
    // not be split over several.
    EXPECT_NE(std::find(texts.begin(), texts.end(), line), texts.end()) << line;
  }
  EXPECT_FALSE(findKeyed(window, "onboarding.modelOffer"));
  EXPECT_FALSE(findKeyed(window, "onboarding.downloadModel"));
  auto* next = static_cast<Gtk::Button*>(findKeyed(window, "onboarding.useSystemVoice"));
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(std::string(next->get_label()), "Use the system recogniser");
  next->clicked();
  settleWhile([&] { return router->location() != "/write"; });
  EXPECT_EQ(router->location(), "/write");
  EXPECT_TRUE(settings.done);
}

// Writes every model file it is asked for, whole.
class WholeDownloads final : public dictation::ModelDownloader {
 public:
  explicit WholeDownloads(std::map<std::string, std::int64_t> sizes) : sizes_(std::move(sizes)) {}
  // Takes the file name from the last part of the address, notes it, and looks up its size; a name
  // missing from the map throws std::out_of_range. The coroutine finishes without waiting for
  // anything.
  platform::Task<void> download(std::string address, std::string target, platform::CancellationToken,
                                std::function<void(std::int64_t)> progress) override {
    const std::string name = std::filesystem::path(address).filename().string();
    fetched.push_back(name);
    const std::int64_t size = sizes_.at(name);
    // The temporary stream is closed when this statement ends, so the bytes are on disk before the
    // single progress report gives the full size.
    std::ofstream(target, std::ios::binary)
        << dictation::testing::modelFileBytes(name, static_cast<std::size_t>(size), 'm');
    progress(size);
    co_return;
  }
  std::vector<std::string> fetched;

 private:
  std::map<std::string, std::int64_t> sizes_;
};

// The voice step over a catalogue of two models, the recommended one
// 2,500,400 bytes: "3 MB", rounded.
class OnboardingVoiceStepTest : public OnboardingScreenTest {
 protected:
  // The cubit is already built when this body runs, so its address can be given to the base
  // fixture in time for SetUp.
  OnboardingVoiceStepTest() { models = &cubit; }
  // Runs after TearDown has removed the router, and before the members go: the cubit is closed
  // while the repository, the downloader and the folder still exist.
  ~OnboardingVoiceStepTest() override { platform::testing::runUntilDone(cubit.close()); }

  static std::vector<dictation::MoonshineModel> catalogue() {
    using moonshine::MoonshineArch;
    // The sizes test the rounding: 1,700,000 + 800,400 = 2,500,400 is just over the half and reads
    // "3 MB", while 400,000 reads "0 MB".
    return {{"small",
             "small-streaming-en",
             MoonshineArch::smallStreaming,
             {{"a.ort", 1'700'000}, {"b.ort", 800'400}},
             "Moonshine Small"},
            {"tiny", "tiny-streaming-en", MoonshineArch::tinyStreaming, {{"c.ort", 400'000}}, "Moonshine Tiny"}};
  }
  // Puts files of the catalogue's sizes where the repository looks for them, without using the
  // downloader. The id has to be in the catalogue, as the lookup is dereferenced unchecked. Call
  // it before the load that should find the model.
  void install(const std::string& id) {
    const dictation::MoonshineModel model = *repository.byId(id);
    std::filesystem::create_directories(repository.dirFor(model));
    for (const auto& file : model.files) {
      std::ofstream(repository.dirFor(model) + "/" + file.name) << std::string(file.size, 'm');
    }
  }
  std::string buttonLabel(const std::string& key) {
    auto* button = dynamic_cast<Gtk::Button*>(findKeyed(window, key));
    // A missing widget, or one of another kind, gives "(none)", so a comparison fails with a
    // readable value and no null is dereferenced. offerText does the same, and one test waits on
    // that value.
    return button ? std::string(button->get_label()) : "(none)";
  }
  std::string offerText() {
    auto* label = dynamic_cast<Gtk::Label*>(findKeyed(window, "onboarding.modelOffer"));
    return label ? std::string(label->get_text()) : "(none)";
  }

  // The order of these members matters: the repository is given the folder's path, the preferences
  // and the downloader, and the cubit is given the repository, so each comes after what it uses
  // and is destroyed before it.
  platform::testing::TempFolder temp;
  dictation::testing::MemoryPreferences preferences;
  WholeDownloads downloads{{{"a.ort", 1'700'000}, {"b.ort", 800'400}, {"c.ort", 400'000}}};
  dictation::VoiceModelsRepository repository{temp.path().string() + "/models", preferences, downloads,
                                              "https://models.example.org", catalogue()};
  bloc::VoiceModelsCubit cubit{repository,
                               [](std::string) -> platform::Task<std::optional<std::int64_t>> { co_return 1LL << 40; }};
};

TEST_F(OnboardingVoiceStepTest, OffersTheRecommendedModelWithItsSizeAndDownloadsItOnTheWayToWrite) {
  // Loaded before the step is reached, so the offer is there from the start; the next test covers
  // the other order.
  platform::testing::runUntilDone(cubit.load());
  toVoiceStep();
  EXPECT_EQ(offerText(),
            "Dictation here uses Tavro's own on-device dictation: a free 3 MB download, and nothing you say leaves "
            "this device.");
  auto* tile = dynamic_cast<speech::EngineTile*>(findKeyed(window, "engine.moonshine-small"));
  ASSERT_NE(tile, nullptr);
  EXPECT_TRUE(shows("engine.moonshine-small"));
  EXPECT_EQ(tile->subtitle(), "Moonshine Small \u00B7 3 MB \u00B7 free download") << "marked as one to download";
  // "Step 3" stays on one line beside Back.
  std::vector<Gtk::Label*> labels;
  ui::testing::collect(*findKeyed(window, "onboarding.voice"), labels);
  const auto step = std::find_if(labels.begin(), labels.end(), [](Gtk::Label* l) { return l->get_text() == "Step 3"; });
  ASSERT_NE(step, labels.end());
  // Counts the lines after wrapping, so a label squeezed by its neighbour would give more than
  // one.
  EXPECT_EQ((*step)->get_layout()->get_line_count(), 1);
  EXPECT_EQ(buttonLabel("onboarding.downloadModel"), "Download · 3 MB");
  EXPECT_FALSE(findKeyed(window, "onboarding.useSystemVoice")) << "the download is the only way on";
  const auto texts = labelTexts("onboarding.voice");
  EXPECT_EQ(
      std::count_if(texts.begin(), texts.end(),
                    [](const std::string& text) { return text.find("device's own speech") != std::string::npos; }),
      0);

  press("onboarding.downloadModel");
  settleWhile([&] { return router->location() != "/write"; });
  EXPECT_EQ(router->location(), "/write");
  EXPECT_TRUE(settings.done);
  // Reaching Write and finishing the download are waited for separately, since the page may move
  // on while files are still being written.
  ASSERT_TRUE(platform::testing::waitUntil([&] { return repository.isInstalled(*repository.byId("small")); },
                                           std::chrono::seconds(10)));
  // Only the recommended model is fetched, its files in catalogue order; "c.ort" of the other
  // model must not appear.
  EXPECT_EQ(downloads.fetched, (std::vector<std::string>{"a.ort", "b.ort"}));
}

// Before the catalogue has loaded the step waits with "Continue"; once a
// model is found installed it says so, shows that model and goes on.
TEST_F(OnboardingVoiceStepTest, FollowsTheCatalogueAsItLoadsAndShowsTheInstalledModel) {
  toVoiceStep();
  EXPECT_FALSE(findKeyed(window, "onboarding.modelOffer"));
  EXPECT_EQ(buttonLabel("onboarding.useSystemVoice"), "Continue");
  const auto waiting = labelTexts("onboarding.voice");
  EXPECT_NE(std::find(waiting.begin(), waiting.end(),
                      "Tavro's own offline dictation models will be offered here as a free download in a coming "
                      "update."),
            waiting.end());
  // Puts the focus on a widget that the coming load will replace, which sets up the focus check at
  // the end.
  findKeyed(window, "onboarding.back")->grab_focus();

  install("tiny");
  // The load happens while the step is on view, so the page has to follow the cubit's change
  // without being opened again.
  platform::testing::runUntilDone(cubit.load());
  settleWhile([&] { return offerText() == "(none)"; });
  EXPECT_EQ(offerText(), "Dictation runs entirely on this device, with:");
  EXPECT_TRUE(shows("engine.moonshine-tiny"));
  EXPECT_EQ(dynamic_cast<speech::EngineTile*>(findKeyed(window, "engine.moonshine-tiny"))->subtitle(),
            "Moonshine Tiny \u00B7 0 MB \u00B7 installed");
  EXPECT_FALSE(findKeyed(window, "engine.moonshine-small"));
  EXPECT_FALSE(findKeyed(window, "onboarding.downloadModel"));
  EXPECT_EQ(buttonLabel("onboarding.useSystemVoice"), "Continue");
  // The keyboard stays on the page: on its new Back.
  Gtk::Widget* focus = window.get_focus();
  ASSERT_NE(focus, nullptr);
  EXPECT_EQ(platform::ui::keyOf(*focus), "onboarding.back");
  // The offer appears only with the new contents, so a focused Back inside the offer's parent is
  // the new one and not a leftover of the old contents.
  EXPECT_TRUE(focus->is_ancestor(*findKeyed(window, "onboarding.modelOffer")->get_parent()));
  press("onboarding.useSystemVoice");
  settleWhile([&] { return router->location() != "/write"; });
  EXPECT_TRUE(settings.done);
  EXPECT_TRUE(downloads.fetched.empty());
}

// Pictures of the onboarding and the shell in each look, saved under the
// build folder's "view-pngs" to be looked at.
TEST_F(OnboardingScreenTest, PicturesOfEachLook) {
  registerBundledFonts(std::filesystem::path(TAVRO_TEST_DATA_DIR) / "fonts");
  for (auto kind : kAllThemeKinds) {
    applyTheme(buildTheme(kind));
    // Needed in each round, because the round before ended on "/write".
    router->go("/onboarding");
    testing::settleAt(window, 900, 700);
    SCOPED_TRACE(themeKindName(kind));
    // Each picture shows its content: ink where its texts and controls are.
    const auto expectInkIn = [&](const std::filesystem::path& picture, const char* key) {
      Gtk::Widget* part = findKeyed(window, key);
      ASSERT_NE(part, nullptr) << key;
      EXPECT_GT(testing::inkIn(picture, window, *part), 30) << key << " in " << picture;
    };
    auto onboarding = testing::savePng(window, "onboarding-" + std::string(themeKindName(kind)));
    expectInkIn(onboarding, "onboarding.promise");
    expectInkIn(onboarding, "onboarding.newProject");
    router->go("/write");
    testing::settleAt(window, 900, 700);
    auto wide = testing::savePng(window, "shell-rail-" + std::string(themeKindName(kind)));
    expectInkIn(wide, "shell.rail");
    // The same page at 600 wide has to show the bottom bar, where 900 gave the rail.
    testing::settleAt(window, 600, 700);
    auto narrow = testing::savePng(window, "shell-bar-" + std::string(themeKindName(kind)));
    expectInkIn(narrow, "shell.bottomBar");
  }
  // The loop leaves its last look applied; this puts paper back whichever came last.
  applyTheme(buildTheme(TavroThemeKind::paper));
}

}  // namespace
}  // namespace tavro::ui
