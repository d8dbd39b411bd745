#pragma once

// The application started in a window of GTK's own, as the runner starts
// it, for a user with an empty home folder; and the helpers that find and
// press its keyed widgets.
#include "../services/memory_secret_store.hpp"
#include "../services/services_test_support.hpp"
#include "../ui/keyboard_walk.hpp"
#include "../ui/view_test_support.hpp"

#include <tavro/runtime/tavro_plugin_registry.h>
#include <tavro/runtime/tavro_view.h>
#include <tavro/ai/ai_root.hpp>
#include <tavro/app/tavro_app.hpp>
#include <tavro_format/local_fs_backend.hpp>
#include <tavro_platform/ui/keyed.hpp>

#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/menu.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <stdexcept>

namespace tavro::app {
namespace {

namespace fs = std::filesystem;
using services::testing::TempFolder;
using ui::testing::findInAnyWindow;

constexpr const char* kAppId = "org.tavro.StartTest";
constexpr auto kLimit = std::chrono::seconds(20);

bool shows(const std::string& key) {
  Gtk::Widget* widget = findInAnyWindow(key);
  return widget != nullptr && widget->is_visible() && widget->get_mapped();
}

// The keys of the widgets that show, to tell what came instead.
void collectShown(Gtk::Widget& widget, std::string& keys) {
  if (!widget.get_mapped()) return;
  if (std::string key = platform::ui::keyOf(widget); !key.empty()) keys += key + " ";
  if (auto* container = dynamic_cast<Gtk::Container*>(&widget)) {
    for (Gtk::Widget* child : container->get_children()) collectShown(*child, keys);
  }
}

std::string shownKeys() {
  std::string keys;
  for (Gtk::Window* window : Gtk::Window::list_toplevels()) collectShown(*window, keys);
  return keys;
}

// Whether the keyed widget inside root shows.
inline bool showsIn(Gtk::Widget& root, const std::string& key) {
  Gtk::Widget* widget = platform::ui::findKeyed(root, key);
  return widget != nullptr && widget->is_visible() && widget->get_mapped();
}

void waitFor(const std::string& key) {
  ASSERT_TRUE(platform::testing::waitUntil([&] { return shows(key); }, kLimit))
      << key << " never showed; showing: " << shownKeys();
}

// Closes the pop-up menu that holds the keyed entry, choosing nothing.
inline void closeMenuHolding(const std::string& entry) {
  dynamic_cast<Gtk::Menu*>(findInAnyWindow(entry)->get_parent())->cancel();
  ASSERT_TRUE(platform::testing::waitUntil([&] { return !shows(entry); }, kLimit));
}

// A keyed label's text; empty if none shows.
inline std::string labelText(const std::string& key) {
  auto* label = dynamic_cast<Gtk::Label*>(findInAnyWindow(key));
  return label ? label->get_text().raw() : "";
}

inline void click(const std::string& key) {
  waitFor(key);
  auto* button = dynamic_cast<Gtk::Button*>(findInAnyWindow(key));
  ASSERT_NE(button, nullptr) << key;
  button->clicked();
}

// The sheet, dialog or pop-up menu that holds the keyed control, walked with
// the keyboard alone: from that control, Tab and the arrows reach every
// control in it that can take the focus (in a menu, the arrows select every
// entry that can be chosen), and Escape closes it choosing nothing.
inline void expectKeyboardWalkThenEscapeCloses(const std::string& start) {
  waitFor(start);
  Gtk::Widget& from = *findInAnyWindow(start);
  auto& window = dynamic_cast<Gtk::Window&>(*from.get_toplevel());
  if (auto* menu = dynamic_cast<Gtk::Menu*>(from.get_parent())) {
    std::set<std::string> entries;
    for (Gtk::Widget* entry : menu->get_children()) {
      if (entry->get_visible() && entry->is_sensitive() && !platform::ui::keyOf(*entry).empty()) {
        entries.insert(platform::ui::keyOf(*entry));
      }
    }
    EXPECT_FALSE(entries.empty()) << start;
    std::set<std::string> selected;
    for (std::size_t press = 0; press <= entries.size(); ++press) {
      ui::testing::pressKeyIn(window, GDK_KEY_Down);
      if (GtkWidget* entry = gtk_menu_shell_get_selected_item(GTK_MENU_SHELL(menu->gobj()))) {
        selected.insert(platform::ui::keyOf(*Glib::wrap(entry)));
      }
    }
    EXPECT_EQ(selected, entries) << "the arrows select every entry of the menu holding " << start;
  } else {
    const std::set<std::string> focusable = ui::testing::focusableKeys(window);
    EXPECT_TRUE(focusable.count(start)) << start << " cannot take the focus";
    const std::set<std::string> reached = ui::testing::keysReachedByKeyboard(window, from);
    for (const std::string& key : focusable) {
      EXPECT_TRUE(reached.count(key)) << key << " is out of the keyboard's reach from " << start;
    }
  }
  ui::testing::pressKeyIn(window, GDK_KEY_Escape);
  EXPECT_TRUE(platform::testing::waitUntil([&] { return !shows(start); }, kLimit))
      << "Escape left " << start << " open";
}

// A user with an empty home folder starting the application in a window of
// its own, as the runner does.
class AppStart : public ::testing::Test {
 protected:
  // The folder of the program started: the built one, with its data and
  // library folders.
  virtual std::string programFolder() { return TAVRO_TEST_PROGRAM_DIR; }

  void SetUp() override {
    ui::testing::ensureGtk();
    // Pages appear at once, so pictures show them whole; the tests after
    // this one find the setting as it was.
    g_object_get(gtk_settings_get_default(), "gtk-enable-animations", &animationsBefore_, nullptr);
    g_object_set(gtk_settings_get_default(), "gtk-enable-animations", FALSE, nullptr);
    // A window of GTK's own, as the runner makes it.
    window_ = Glib::wrap(GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL)));
    TavroProject* project = tavro_project_new_for_folder(programFolder().c_str());
    view_ = tavro_view_new(project);
    g_object_unref(project);
    gtk_container_add(GTK_CONTAINER(window_->gobj()), GTK_WIDGET(view_));
    g_signal_connect(window_->gobj(), "destroy",
                     G_CALLBACK(+[](GtkWidget*, gpointer gone) { *static_cast<bool*>(gone) = true; }), &windowGone_);
  }

  void TearDown() override {
    if (!windowGone_) gtk_widget_destroy(GTK_WIDGET(window_->gobj()));
    // A write the test set going (a save it did not wait for, or a record
    // of the document last open in the library's database) finishes before
    // its folder is removed, instead of failing in the next test: SQLite
    // cannot end a transaction whose journal went with the folder. Once
    // seen quiet, it stays so: the check runs again after the wait.
    bool quiet = false;
    EXPECT_TRUE(platform::testing::waitUntil(
        [this, &quiet] {
          platform::testing::runUntilIdle();
          quiet = quiet || (format::LocalFsBackend::fileWorkIdle() && databaseIdle() &&
                            !g_main_context_pending(nullptr));
          return quiet;
        },
        kLimit))
        << "file or database work still under way at the end of the test";
    g_object_set(gtk_settings_get_default(), "gtk-enable-animations", animationsBefore_, nullptr);
  }

  // The application outlives its window, closed, so its database can be
  // asked after the window has gone.
  bool databaseIdle() const {
    if (!app_) return true;
    const auto& database = app_->state().services().database;
    return !database || database->idle();
  }

  std::string home() const { return folder_ / "home"; }
  std::string support() const { return home() + "/.local/share/" + kAppId; }

  // Stores the preferences with the relay at the address given, by default
  // one on this computer that nothing answers, so that a test with the AI on
  // never reaches the network.
  void writePreferencesWithRelay(nlohmann::json preferences,
                                 const std::string& relay = "http://127.0.0.1:9/api/tesseline") const {
    preferences[ai::kRelayChatBaseKey] = relay;
    preferences[ai::kRelayAccountBaseKey] = relay;
    services::testing::writeFile(support() + "/preferences.json", preferences.dump());
  }

  // The shell as a returning author sees it: a project in the library and
  // the write tab showing.
  void enterShell(TavroAppState& state, const std::string& title = "Returning") {
    services::testing::await(state.shell().createProject(title, format::ProjectType::novel));
    state.router().go("/write");
  }

  // Gives a binder node of the open project a synopsis, as the inspector does.
  static void giveSynopsis(TavroAppState& state, const std::string& id, const std::string& synopsis) {
    services::testing::await(state.provider().read<data::BinderRepository>().update(
        id,
        [synopsis](const format::BinderNode& node) {
          format::BinderNode planned = node;
          planned.synopsis = synopsis;
          return planned;
        },
        "Info"));
  }

  TavroApp& start(int width = 1100, int height = 760) {
    StartOptions options;
    options.services.applicationId = kAppId;
    std::map<std::string, std::string> variables = environment_;
    variables["HOME"] = home();
    options.services.environment = services::testing::fakeEnvironment(std::move(variables));
    options.onFailure = [this](const std::string& message) { failure_ = message; };
    if (files_) options.services.files = std::move(files_);
    options.services.speechData = speechData_;
    options.services.elevenLabsService = elevenLabsService_;
    auto starting = main(view_, std::move(options));
    TavroApp* app = platform::testing::waitUntilDone(starting, kLimit);
    if (!app) throw std::runtime_error("the application did not start: " + failure_);
    app_ = app;
    ui::testing::settleAt(*window_, width, height);
    return *app;
  }

  // Gives the window the desktop's secret store kept in memory, emptied.
  void keepSecretsInMemory() {
    services::testing::MemorySecretStore::clearAll();
    TavroPluginRegistrar* registrar =
        tavro_plugin_registry_get_registrar_for_plugin(tavro_view_get_plugin_registry(view_), "secret_store");
    tavro_plugin_registrar_provide_secret_store(registrar, &services::testing::MemorySecretStore::table);
    g_object_unref(registrar);
  }

  // Sets the automatic backup to the folder "backups" and returns the settings.
  services::AppSettings backUpInto(TavroAppState& state) {
    services::AppSettings settings = state.settings().state();
    settings.autoBackupFolder = folder_ / "backups";
    services::testing::await(state.settings().update(settings));
    return settings;
  }

  // Creates a project, waits for its first document in the editor and types
  // text into it, which is then not yet saved.
  void typeIntoNewProject(TavroAppState& state, const std::string& title, const std::u16string& text) {
    services::testing::await(state.shell().createProject(title, format::ProjectType::novel));
    auto& editor = state.editor();
    ASSERT_TRUE(
        platform::testing::waitUntil([&] { return editor.state().status == bloc::EditorStatus::ready; }, kLimit));
    auto& ops = *editor.state().ops;
    ops.editor().execute(std::make_shared<editor_kit::InsertTextRequest>(ops.caret(), text));
  }

  // Whether a document file of some project holds the text.
  bool savedOnDisk(const std::string& text) const {
    for (const auto& entry : fs::recursive_directory_iterator(home() + "/Tavro")) {
      if (entry.is_regular_file() && entry.path().extension() == ".md" &&
          services::testing::readFile(entry.path()).find(text) != std::string::npos) {
        return true;
      }
    }
    return false;
  }

  // Closes the window as the author does and waits until it is gone.
  void closeWindow() {
    gtk_window_close(window_->gobj());
    ASSERT_TRUE(platform::testing::waitUntil([&] { return windowGone_; }, kLimit));
  }

  TempFolder folder_;
  // The dialogs the application gets, when a test sets them before start().
  std::unique_ptr<services::FileService> files_;
  // Variables of the environment beside HOME, when a test sets them before start().
  std::map<std::string, std::string> environment_;
  // The speech services' stand-ins, when a test sets them before start().
  std::optional<std::string> speechData_;
  std::optional<std::string> elevenLabsService_;
  Gtk::Window* window_ = nullptr;
  TavroView* view_ = nullptr;
  TavroApp* app_ = nullptr;
  bool windowGone_ = false;
  gboolean animationsBefore_ = TRUE;
  std::string failure_;
};

}  // namespace
}  // namespace tavro::app
