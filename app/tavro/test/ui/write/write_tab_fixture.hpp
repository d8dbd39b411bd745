#pragma once

// The write tab of the running application with a new project's first
// document open, and the helpers its tests share.
#include "../../app/app_start_fixture.hpp"
#include "../keyboard_walk.hpp"

#include <tavro/data/binder_repository.hpp>
#include <tavro/ui/write/write_screen.hpp>

#include <gtkmm/gesturelongpress.h>
#include <gtkmm/label.h>
#include <gtkmm/menu.h>
#include <gtkmm/menuitem.h>

namespace tavro::app {
namespace {

class WriteTab : public AppStart {
 protected:
  // A new project on the write tab, its first document ready in the view.
  editor_kit::view::DocumentView& openNewProject(TavroAppState& state) {
    enterShell(state, "Harbour Lights");
    EXPECT_TRUE(platform::testing::waitUntil([&] { return state.editor().state().status == bloc::EditorStatus::ready; },
                                             kLimit));
    waitFor("write.editor");
    return *dynamic_cast<editor_kit::view::DocumentView*>(findInAnyWindow("write.editor"));
  }

  static void type(editor_kit::view::DocumentView& view, const std::string& text) {
    for (char c : text) g_signal_emit_by_name(view.inputMethod(), "commit", std::string(1, c).c_str());
    platform::testing::runUntilIdle();
  }

  // The links of a second write screen over the running application's
  // state holders, given the doubles.
  static ui::write::WriteScreenLinks linksWith(TavroAppState& state, bloc::LaterHolders later) {
    auto& provider = state.provider();
    return ui::write::WriteScreenLinks{
        state.editor(),
        *state.services().session,
        state.settings(),
        state.planNotes(),
        state.messenger(),
        nullptr,
        ui::write::ProjectTitleLinks{state.shell(), nullptr, nullptr, [](const std::string&) {}},
        provider.read<data::BinderRepository>(),
        provider.read<bloc::AiStarters>(),
        later};
  }

  // A second write screen over those links, for a window of its own.
  std::unique_ptr<ui::write::WriteScreen> screenWith(TavroAppState& state, bloc::LaterHolders later) {
    return std::make_unique<ui::write::WriteScreen>(linksWith(state, later));
  }

  static bool showsIn(Gtk::Window& window, const std::string& key) {
    Gtk::Widget* widget = platform::ui::findKeyed(window, key);
    return widget && widget->get_mapped();
  }

  static std::string labelText(const std::string& key) {
    auto* label = dynamic_cast<Gtk::Label*>(findInAnyWindow(key));
    return label ? std::string(label->get_text()) : "(no label " + key + ")";
  }

  // The paragraph menu, through the events the display sends.
  // A right click on the character at offset, as the display sends it.
  static void rightClickAt(Gtk::TextView& text, int offset) {
    Gdk::Rectangle location;
    text.get_iter_location(text.get_buffer()->get_iter_at_offset(offset), location);
    int x = 0;
    int y = 0;
    text.buffer_to_window_coords(Gtk::TEXT_WINDOW_TEXT, location.get_x() + 2, location.get_y() + 2, x, y);
    GdkEvent* event = gdk_event_new(GDK_BUTTON_PRESS);
    event->button.window = GDK_WINDOW(g_object_ref(gtk_text_view_get_window(text.gobj(), GTK_TEXT_WINDOW_TEXT)));
    event->button.button = GDK_BUTTON_SECONDARY;
    event->button.x = x;
    event->button.y = y;
    gdk_event_set_device(event, gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default())));
    gtk_widget_event(GTK_WIDGET(text.gobj()), event);
    gdk_event_free(event);
    platform::testing::runUntilIdle();
  }

  // The edit toolbar over the selection, as a long press on the text opens it.
  static void openEditToolbar(editor_kit::view::DocumentView& view) {
    auto* gesture =
        static_cast<Glib::RefPtr<Gtk::GestureLongPress>*>(view.textView().get_data("tavro-edit-long-press"));
    ASSERT_NE(gesture, nullptr);
    g_signal_emit_by_name((*gesture)->gobj(), "pressed", 10.0, 10.0);
    // The toolbar maps with the window's next layout, which a loaded
    // machine may hold back past the idle loop.
    ASSERT_TRUE(platform::testing::waitUntil(
        [&] {
          ui::testing::layOutNow(view);
          return shows("write.toolbar");
        },
        kLimit));
  }

  // Escape, which the toolbar's buttons leave to it, closes it.
  void closeEditToolbar() {
    ui::testing::pressKeyIn(*window_, GDK_KEY_Escape);
    ASSERT_TRUE(platform::testing::waitUntil([] { return !shows("write.toolbar"); }, kLimit));
  }

  static std::string menuLabel(const std::string& key) {
    auto* item = dynamic_cast<Gtk::MenuItem*>(findInAnyWindow(key));
    if (!item || !item->get_mapped()) return "(no " + key + ")";
    std::vector<Gtk::Label*> labels;
    ui::testing::collect(*item, labels);
    return labels.empty() ? "(no label)" : std::string(labels.front()->get_text());
  }

  static bool menuItemEnabled(const std::string& key) {
    auto* item = findInAnyWindow(key);
    return item && item->get_sensitive();
  }

  static void chooseItem(const std::string& key) {
    auto* item = dynamic_cast<Gtk::MenuItem*>(findInAnyWindow(key));
    ASSERT_NE(item, nullptr) << key;
    auto* menu = static_cast<Gtk::Menu*>(item->get_parent());
    menu->select_item(*item);
    menu->activate_item(*item);
    platform::testing::runUntilIdle();
  }

  // A menu left open holds the pointer and keyboard from every later test.
  static void closeMenuOf(const std::string& key) {
    if (auto* item = findInAnyWindow(key)) static_cast<Gtk::Menu*>(item->get_parent())->popdown();
    platform::testing::runUntilIdle();
  }

  // A key press with Control held, as the window gets it from the display.
  void pressControl(guint keyval) { ui::testing::pressKeyIn(*window_, keyval, GDK_CONTROL_MASK); }

  // The opened document's text takes the focus once it shows.
  static void waitForTextFocus() {
    ASSERT_TRUE(platform::testing::waitUntil(
        [&] {
          auto* view = dynamic_cast<editor_kit::view::DocumentView*>(findInAnyWindow("write.editor"));
          return view && view->textView().is_focus();
        },
        kLimit));
  }

  static bool opened(TavroAppState& state, const std::string& id) {
    const auto& editor = state.editor().state();
    return editor.docId == id && editor.status == bloc::EditorStatus::ready;
  }

  // A new document "B" beside the one open, in the open project; its id.
  static std::string addDocumentBesideTheOpenOne(TavroAppState& state) {
    auto& session = *state.services().session;
    const std::string open = *state.editor().state().docId;
    data::BinderRepository binder(session);
    return services::testing::await(
        binder.createDocument(session.current()->structure.parentOf(open), open, std::string("B")));
  }

  // The text of that document once the screen shows it.
  static std::string textOnceShown(TavroAppState& state, ui::write::WriteScreen& screen, const std::string& docId) {
    EXPECT_TRUE(platform::testing::waitUntil([&] { return opened(state, docId) && screen.documentView(); }, kLimit));
    platform::testing::runUntilIdle();
    return screen.documentView() ? std::string(screen.documentView()->textView().get_buffer()->get_text()) : "";
  }

  // The .md files of the one project.
  std::vector<fs::path> documentFiles() const {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(home() + "/Tavro")) {
      if (entry.is_regular_file() && entry.path().extension() == ".md") files.push_back(entry.path());
    }
    return files;
  }
};

}  // namespace
}  // namespace tavro::app
