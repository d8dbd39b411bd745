// The inspector sheet over a real project: what it offers with AI on and
// off, how closing it saves, the synopsis it may ask for, the narrator row
// and its picker, and a save that fails after the sheet has gone.
#include "tavro/ui/inspector/inspector_sheet.hpp"

#include "../../bloc/recording_ai_requests.hpp"
#include "../../generated_project.hpp"
#include "../view_test_support.hpp"

#include <tavro/services/preferences_store.hpp>
#include <tavro/ui/safe_text_field.hpp>
#include <tavro_platform/testing/fake_clock.hpp>
#include <tavro_platform/testing/temp_folder.hpp>

#include <gtest/gtest.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/radiobutton.h>
#include <gtkmm/togglebutton.h>

namespace tavro::ui::inspector {
namespace {

using platform::testing::runUntilIdle;
using platform::testing::waitUntilDone;
using tavro::testing::awaitTask;
using testing::findInAnyWindow;

// The sheet and the narrator picker are looked for in all toplevels, not just in the fixture's
// window. Null means that no visible window holds the key, which the tests read both as not open
// yet and as closed.
Gtk::Window* windowHolding(const std::string& key) {
  for (Gtk::Window* window : Gtk::Window::list_toplevels()) {
    if (window->get_visible() && platform::ui::findKeyed(*window, key)) return window;
  }
  return nullptr;
}

// The window must be realized, and the event takes a reference to it that gdk_event_free gives
// back. Whether the key was handled is not reported; closeWithEscape waits for the sheet's task
// instead.
void pressEscape(Gtk::Window& window) {
  GdkEvent* event = gdk_event_new(GDK_KEY_PRESS);
  event->key.window = GDK_WINDOW(g_object_ref(window.get_window()->gobj()));
  event->key.keyval = GDK_KEY_Escape;
  gtk_widget_event(GTK_WIDGET(window.gobj()), event);
  gdk_event_free(event);
  runUntilIdle();
}

bool shows(const std::string& key) {
  Gtk::Widget* widget = findInAnyWindow(key);
  return widget && widget->get_mapped();
}

// The field with that key; its input carries the key.
SafeTextField& field(const std::string& key) {
  // Climbs from the input to the field around it. With no widget under the key the loop does not
  // run, and the throw below names the key.
  for (Gtk::Widget* at = findInAnyWindow(key); at; at = at->get_parent()) {
    if (auto* found = dynamic_cast<SafeTextField*>(at)) return *found;
  }
  throw std::runtime_error("no field " + key);
}

std::string labelText(const std::string& key) {
  auto* label = dynamic_cast<Gtk::Label*>(findInAnyWindow(key));
  return label ? std::string(label->get_text()) : "(no " + key + ")";
}

class InspectorSheetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::ensureGtk();
    library.create("Book", format::ProjectType::novel);
    manuscript = tavro::testing::generateManuscript(*library.session, {.chapters = 1, .scenesPerChapter = 2});
    window.add(overlay);
    overlay.add(page);
    messenger.attach(overlay);
    testing::settleAt(window, 800, 1000);
  }
  // Members go in reverse order, the overlay before the messenger, so the messenger lets go of the
  // overlay first; then work still queued runs while the members it may use exist.
  void TearDown() override {
    messenger.detach();
    runUntilIdle();
  }

  void setAi(services::AiMode mode) { awaitTask(settings.setAiMode(mode)); }

  // An ordinary function, not a coroutine: it starts the sheet, runs the loop until the sheet's
  // window shows, and hands back the task that ends when the sheet closes. The wait also stops
  // when the task is done, so a sheet that ends early does not cost the full five seconds. The
  // caller keeps the task for closeWithEscape.
  platform::Task<void> open(const std::string& nodeId) {
    auto task = showInspectorSheet(page, {*library.session, binder, settings, &requests, clock, messenger}, nodeId);
    platform::testing::waitUntil([&] { return windowHolding("inspector") != nullptr || task.isDone(); },
                                 std::chrono::seconds(5));
    runUntilIdle();
    return task;
  }
  // Closing is what saves. The task is waited for because edits that can be saved are stored by
  // the time it ends, so stored() can be read straight after. The sheet must be open.
  void closeWithEscape(platform::Task<void>& task) {
    pressEscape(*windowHolding("inspector"));
    waitUntilDone(task, std::chrono::seconds(10));
  }

  const format::BinderNode& stored(const std::string& id) { return *library.structure().find(id); }

  // Order matters from here on: the clock comes before the library and the messenger that take it,
  // and the folder, the store, the settings repository and the cubit each come before the one
  // built on them.
  platform::testing::FakeClock clock;
  tavro::testing::GeneratedLibrary library{clock};
  tavro::testing::GeneratedManuscript manuscript;
  data::BinderRepository binder{*library.session};
  platform::testing::TempFolder prefsFolder;
  std::unique_ptr<services::PreferencesStore> prefs = awaitTask(services::PreferencesStore::open(prefsFolder.path()));
  services::SettingsRepository settingsRepository{*prefs, false};
  bloc::SettingsCubit settings{settingsRepository};
  bloc::testing::RecordingAiRequests requests;
  platform::ui::Messenger messenger{clock};
  Gtk::Window window;
  Gtk::Overlay overlay;
  Gtk::Box page;
};

TEST_F(InspectorSheetTest, WithAiOffThereIsNoSuggestOrKeepOutOfAiAndEscapeSavesTheEdits) {
  const std::string scene = manuscript.sceneIds[0];
  auto task = open(scene);
  ASSERT_TRUE(shows("inspector.sheet"));
  EXPECT_FALSE(shows("inspector.suggest"));
  EXPECT_FALSE(shows("inspector.keepOutOfAi"));
  EXPECT_TRUE(shows("inspector.include"));
  EXPECT_TRUE(findInAnyWindow("inspector.title")->is_focus()) << "the keyboard starts in the title";
  EXPECT_EQ(field("inspector.title").text(), stored(scene).title);

  field("inspector.synopsis").setText("The ferry is late.");
  closeWithEscape(task);
  EXPECT_EQ(stored(scene).synopsis, "The ferry is late.");
  EXPECT_TRUE(requests.started.empty());
  EXPECT_EQ(windowHolding("inspector"), nullptr);
}

// With the AI on the sheet keeps its AI switch but offers no synopsis
// suggestion, a request about the whole node that the AI cannot carry out.
TEST_F(InspectorSheetTest, WithAiOnAChapterOffersNoSuggestionThatCannotRun) {
  setAi(services::AiMode::editing);
  const std::string chapter = manuscript.chapterIds[0];
  auto task = open(chapter);
  ASSERT_TRUE(shows("inspector.sheet"));
  EXPECT_TRUE(shows("inspector.keepOutOfAi"));
  EXPECT_FALSE(shows("inspector.suggest"));
  field("inspector.title").setText("Crossing");
  closeWithEscape(task);
  EXPECT_EQ(stored(chapter).title, "Crossing");
  EXPECT_TRUE(requests.started.empty());
}

TEST_F(InspectorSheetTest, LabelAndStatusChipsFollowTheProjectAndSetTheNode) {
  const std::string scene = manuscript.sceneIds[0];
  const auto& meta = library.session->current()->meta;
  ASSERT_FALSE(meta.labels.empty());
  ASSERT_FALSE(meta.statuses.empty());
  auto task = open(scene);
  auto* none = dynamic_cast<Gtk::ToggleButton*>(findInAnyWindow("inspector.label.none"));
  auto* label = dynamic_cast<Gtk::ToggleButton*>(findInAnyWindow("inspector.label." + meta.labels.back().id));
  auto* status = dynamic_cast<Gtk::ToggleButton*>(findInAnyWindow("inspector.status." + meta.statuses.back().id));
  ASSERT_TRUE(none && label && status);
  // The generated scene starts with no label, so the chip for none is the active one. Choosing a
  // label must turn it off, as the label chips act as one choice.
  EXPECT_TRUE(none->get_active());
  label->clicked();
  status->clicked();
  EXPECT_TRUE(label->get_active());
  EXPECT_FALSE(none->get_active());
  // Choosing the chosen chip again keeps it.
  label->clicked();
  EXPECT_TRUE(label->get_active());
  closeWithEscape(task);
  EXPECT_EQ(stored(scene).label, meta.labels.back().id);
  EXPECT_EQ(stored(scene).status, meta.statuses.back().id);
}

// Labels and a status named with 39,000 letters each, as a Scrivener
// project may bring them: each chip once asked for its name's whole width,
// and the sheet took the widest, past what the display could allocate.
TEST_F(InspectorSheetTest, ChipsNamedWithThousandsOfLettersKeepTheSheetWithinItsWindow) {
  awaitTask(library.session->updateMeta(
      [](const format::ProjectMeta& meta) {
        format::ProjectMeta named = meta;
        // The letters go round the alphabet: label 0 is all a, and label 399 is all j, since 399 %
        // 26 is 9.
        for (int i = 0; i < 400; ++i) {
          named.labels.push_back(
              {"long" + std::to_string(i), std::string(39'000, static_cast<char>('a' + i % 26)), 0xFF808080});
        }
        named.statuses.push_back({"longStatus", std::string(39'000, 's')});
        return named;
      },
      "long names"));
  auto task = open(manuscript.sceneIds[0]);
  Gtk::Window* sheet = windowHolding("inspector");
  ASSERT_NE(sheet, nullptr);
  EXPECT_LE(sheet->get_allocated_width(), window.get_allocated_width());
  for (const char* key :
       {"inspector.title", "inspector.label.long0", "inspector.label.long399", "inspector.status.longStatus"}) {
    Gtk::Widget* chip = findInAnyWindow(key);
    ASSERT_NE(chip, nullptr) << key;
    int x = 0;
    int y = 0;
    // Gives the widget's left edge in the sheet's coordinates, so that edge plus width can be held
    // against the sheet's width. Height does not matter here, so y goes unchecked.
    chip->translate_coordinates(*sheet, 0, 0, x, y);
    EXPECT_GE(x, 0) << key;
    EXPECT_LE(x + chip->get_allocated_width(), sheet->get_allocated_width()) << key;
  }
  closeWithEscape(task);
}

// The chapter gets a narrator and the scene has none of its own, so the row first names the
// chapter's. Choosing the same narrator for the scene must still change the row, from the
// inherited text to the plain one, which tells a value set on the node from one taken over.
TEST_F(InspectorSheetTest, TheNarratorRowInheritsFromTheChapterAndItsPickerSetsTheNode) {
  const std::string chapter = manuscript.chapterIds[0];
  const std::string scene = manuscript.sceneIds[0];
  awaitTask(binder.update(chapter, [](const format::BinderNode& node) {
    format::BinderNode changed = node;
    changed.narratedBy = "outside";
    return changed;
  }));
  auto task = open(scene);
  const std::string inherited = "Same as “" + stored(chapter).title + "” (An outside narrator)";
  ASSERT_TRUE(platform::testing::waitUntil([&] { return labelText("inspector.narratedBy.value") == inherited; },
                                           std::chrono::seconds(5)))
      << labelText("inspector.narratedBy.value");
  static_cast<Gtk::Button*>(findInAnyWindow("inspector.narratedBy"))->clicked();
  runUntilIdle();
  auto* unset = dynamic_cast<Gtk::RadioButton*>(findInAnyWindow("narrator.unset"));
  ASSERT_NE(unset, nullptr);
  EXPECT_EQ(std::string(unset->get_label()), inherited);
  EXPECT_TRUE(unset->get_active());
  static_cast<Gtk::Button*>(findInAnyWindow("narrator.outside"))->clicked();
  EXPECT_TRUE(platform::testing::waitUntil(
      [&] { return labelText("inspector.narratedBy.value") == "An outside narrator"; }, std::chrono::seconds(5)));
  EXPECT_EQ(windowHolding("narrator.sheet"), nullptr);
  closeWithEscape(task);
  EXPECT_EQ(stored(scene).narratedBy, "outside");
}

TEST_F(InspectorSheetTest, ResearchAndGoneNodesHaveNoNarratorRow) {
  const std::string research =
      awaitTask(binder.createDocument(library.structure().research().id, std::nullopt, std::string("Tides")));
  auto task = open(research);
  // That the title shows proves the sheet was filled, so the absent narrator row is not just a
  // sheet that has yet to load.
  EXPECT_TRUE(shows("inspector.title"));
  EXPECT_FALSE(shows("inspector.narratedBy"));
  closeWithEscape(task);

  auto gone = open("no-such-node");
  EXPECT_EQ(labelText("inspector.missing"), "This item is gone.");
  closeWithEscape(gone);
}

// The edits do not vanish with the sheet: a message bar tells why, and
// Retry writes them once the way is clear.
TEST_F(InspectorSheetTest, AFailedClosingSaveShowsRetryAndRetrySaves) {
  setAi(services::AiMode::editing);
  const std::string scene = manuscript.sceneIds[0];
  const std::string notes = library.projectPath() + "/notes/" + scene + ".md";
  auto task = open(scene);
  // A folder that is not empty stands where the notes file belongs, so the file can be neither
  // written nor renamed into place. It is made after the sheet has opened, so that the save is
  // what fails, not the opening.
  std::filesystem::create_directories(notes + "/blocker");
  field("inspector.title").setText("Harbour");
  field("inspector.notes").setText("Check the tides.");
  closeWithEscape(task);
  // rfind with position 0 is a test for a prefix; the reason after the colon is not compared. The
  // message names the node by its newly typed title, not the one it was opened with.
  EXPECT_EQ(messenger.showing().rfind("Couldn't save the changes to “Harbour”: ", 0), 0u) << messenger.showing();
  ASSERT_TRUE(shows("inspector.saveFailed.action"));

  std::filesystem::remove_all(notes);
  static_cast<Gtk::Button*>(findInAnyWindow("inspector.saveFailed.action"))->clicked();
  // The click gives no task to await, so the test watches the disk. A regular file is asked for,
  // so a folder at that path would not pass.
  ASSERT_TRUE(
      platform::testing::waitUntil([&] { return std::filesystem::is_regular_file(notes); }, std::chrono::seconds(5)));
  EXPECT_EQ(stored(scene).title, "Harbour");
}

}  // namespace
}  // namespace tavro::ui::inspector
